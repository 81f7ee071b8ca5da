#include "plugins/wiegand/WiegandDlg.h"

#include "plugins/wiegand/VkWiegand.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QFont>
#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(WiegandDlg, ":/wiegand/lang/wiegand_")

WiegandDlg::WiegandDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, wiegand::kSettings, parent) {
    setObjectName(QStringLiteral("WiegandDlg"));
    useSectionFrame();
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    translateDialogTexts(translator(), "WiegandDlg", "Wiegand Settings");
}
