/*
 * Builds the SMI settings dialog from the rows of smi::kSettings, then passes its texts through
 * the plug-in's translator.
 */
#include "plugins/smi/SmiDlg.h"

#include "plugins/smi/VkSMI.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(SmiDlg, ":/smi/lang/smi_")

SmiDlg::SmiDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, smi::kSettings, parent) {
    setObjectName(QStringLiteral("SmiDlg"));
    translateDialogTexts(translator(), "SmiDlg", "SMI Settings");
}
