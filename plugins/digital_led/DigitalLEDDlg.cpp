/*
 * Builds the DigitalLED settings dialog: the shared base class gets the declared settings, then
 * the constructor sets the object name and font and translates the texts.
 */
#include "plugins/digital_led/DigitalLEDDlg.h"

#include "plugins/digital_led/VkDigitalLED.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(DigitalLEDDlg, ":/digitalled/lang/digitalled_")

DigitalLEDDlg::DigitalLEDDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, digitalled::kSettings, parent) {
    setObjectName(QStringLiteral("DigitalLEDDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    translateDialogTexts(translator(), "DigitalLEDDlg", "DigitalLED Settings");
}
