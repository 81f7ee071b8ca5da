/*
 * Builds the settings dialog from the declared rows and keeps two things in step with the data
 * bits box: whether the Data 8 and Data 9 controls are enabled, and the role count that is stored.
 */
#include "plugins/bt656/VqITU656Dlg.h"

#include "plugins/bt656/VkITU656.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(VqITU656Dlg, ":/bt656/lang/bt656_")

VqITU656Dlg::VqITU656Dlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, bt656::kSettings, parent) {
    translateDialogTexts(translator(), "VqITU656Dlg", "ITU-R BT.656 (CCIR656) Settings");
    connect(findChild<QComboBox*>(QStringLiteral("dataBits")),
            QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] { updateWidth(); });
    // The signal comes only with a change, so the state shown at opening is set here.
    updateWidth();
}

void VqITU656Dlg::updateWidth() {
    const bool ten = vqplugin::selectedIndex(findChild<QComboBox*>(QStringLiteral("dataBits"))) == 1;
    for (const char* line : {"data8", "data9"}) {
        findChild<QSpinBox*>(QLatin1String(line) + QLatin1String("Channel"))->setEnabled(ten);
        findChild<QLabel*>(QLatin1String(line) + QLatin1String("Text"))->setEnabled(ten);
    }
}

void VqITU656Dlg::adjustStored(std::vector<int32_t>& values) const {
    // Index 1 is 10 bits: the stored count becomes 11 in place of the declared 9.
    if (values[bt656::kRowDataBits] == 1)
        values[bt656::kRowRoleCount] = bt656::kRoleCount;
}
