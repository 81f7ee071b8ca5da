/*
 * Reuses the DSI dialog with the CSI settings table, hides its DCS box, then translates it. The
 * three named combo boxes are handed to the translation, and one that is not found is skipped.
 */
#include "plugins/csi_lp/cMipiCSIDlg.h"

#include "plugins/dsi_lp/VkMipiDSI.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(cMipiCSIDlg, ":/csi_lp/lang/csi_lp_")

cMipiCSIDlg::cMipiCSIDlg(DecodeDataSetting* context, QWidget* parent)
    : cMipiDSIDlg(context, dsi::kCsiSettings, parent) {
    setObjectName(QStringLiteral("cMipiCSIDlg"));
    dcsBox()->hide();
    QList<QComboBox*> lists;
    for (const char* name : {"direction", "rangeFrom", "rangeTo"})
        if (auto* box = findChild<QComboBox*>(QLatin1String(name)))
            lists.append(box);
    vqplugin::translateDialogTexts(this, translator(), "cMipiCSIDlg", lists);
}
