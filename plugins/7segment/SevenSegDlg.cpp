/*
 * Builds the dialog from the declared settings rows, then adds what the rows cannot express: the
 * decimal point's box switches its channel controls, and the values are adjusted before they are
 * stored.
 */
#include "plugins/7segment/SevenSegDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/7segment/VkSevenSeg.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QSpinBox>
#include <QTranslator>

using namespace sevenseg;

VQ_PLUGIN_DIALOG_TRANSLATOR(SevenSegDlg, ":/sevenseg/lang/sevenseg_")

SevenSegDlg::SevenSegDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, sevenseg::kSettings, parent) {
    setObjectName(QStringLiteral("SevenSegDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));
    translateDialogTexts(translator(), "SevenSegDlg", "7-Segment Settings");
    auto* dp = findChild<QCheckBox*>(QStringLiteral("dpInUse"));
    connect(dp, &QCheckBox::toggled, this, [this](bool on) { enableDp(on); });
    // The signal comes only when the box changes, so the loaded state is applied once by hand.
    enableDp(dp->isChecked());
}

void SevenSegDlg::enableDp(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(findChild<QSpinBox*>(QStringLiteral("channelDP"))),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("labelDP")))})
        w->setEnabled(on);
}

void SevenSegDlg::adjustStored(std::vector<int32_t>& values) const {
    if (values[kRowDpInUse]) {
        // The role count's row is declared with the seven segments; the decimal point makes it
        // eight.
        values[kRowRoleCount] = kRoles;
    } else if (m_context) {
        values[kRowDpChannel] = m_context->roleChannels[kDpRole]; // DP cleared: its channel stays
    }
}
