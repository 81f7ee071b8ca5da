#include "plugins/7segment/SevenSegDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/7segment/VkSevenSeg.h"
#include "widgets/plugins/CColorPicker.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>

using namespace sevenseg;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VQ_PLUGIN_DIALOG_TRANSLATOR(SevenSegDlg, ":/sevenseg/lang/sevenseg_")

SevenSegDlg::SevenSegDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("7-Segment Settings"), {1, 0, 2, 3}, parent) {
    setObjectName(QStringLiteral("SevenSegDlg"));
    setFont(vqplugin::dialogFont("MS Shell Dlg", 8));

    QGridLayout* cg = channelGroup("Channel");
    for (int r = 0; r < kRoles; ++r) {
        const QByteArray spin = QByteArray("channel") + kRoleNames[r];
        const QByteArray label = QByteArray("label") + kRoleNames[r];
        addChannelRow(cg, r, r == kDpRole ? "" : kRoleNames[r], spin.constData(), label.constData(),
                      &m_channels[r], &m_labels[r]);
    }
    // DP's caption is the box that puts it in use.
    m_dp = new QCheckBox(QStringLiteral("DP"), cg->parentWidget());
    m_dp->setObjectName(QStringLiteral("dpInUse"));
    cg->addWidget(m_dp, kDpRole, 0);
    addRadioPair(m_left, "", {"Common cathode", "commonCathode", &m_cathode},
                 {"Common anode", "commonAnode", &m_anode});
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0, {{"Set color of data", "colourData", &m_colour}});
    endRightColumn();
    translateDialogTexts(translator(), "SevenSegDlg", "7-Segment Settings");

    connect(m_dp, &QCheckBox::clicked, this, [this](bool on) { enableDp(on); });
    load();
}

void SevenSegDlg::enableDp(bool on) {
    m_channels[kDpRole]->setEnabled(on);
    m_labels[kDpRole]->setEnabled(on);
}

void SevenSegDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c)
        return;
    const bool dp = dpInUse(c);
    m_dp->setChecked(dp);
    enableDp(dp);
    for (int r = 0; r < kRoles; r += 2)
        setChannelRange(m_channels[r], m_channels[r + 1]);
    for (int r = 0; r < (dp ? kRoles : kSegments); ++r)
        m_channels[r]->setValue(c->roleChannels[r]);
    const bool anode = (uint32_t(c->settingWords[kWordPolarity]) & 0xF) != 0;
    m_anode->setChecked(anode);
    m_cathode->setChecked(!anode);
    if (!(c->settingsFlags & kFlagStored)) {
        onDefault();
        return;
    }
    for (int r = 0; r < kRoles; ++r)
        updateChannelLabel(m_channels[r], m_labels[r]);
    selectIndex(m_colour, int(uint32_t(c->settingWords[kWordColour]) & 0xF));
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
}

void SevenSegDlg::onDefault() {
    m_dp->setChecked(false);
    enableDp(false);
    for (int r = 0; r < kRoles; ++r) {
        m_channels[r]->setValue(r);
        updateChannelLabel(m_channels[r], m_labels[r]);
    }
    m_cathode->setChecked(true);
    m_anode->setChecked(false);
    selectIndex(m_colour, 0);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

void SevenSegDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        const bool dp = m_dp->isChecked();
        c->settingsFlags = uint16_t(kFlagStored | (dp ? kFlagDp : 0));
        c->roleCount = dp ? kRoles : kSegments;
        for (int r = 0; r < c->roleCount; ++r)
            c->roleChannels[r] = m_channels[r]->value();
        c->settingWords[kWordColour] = selectedIndex(m_colour);
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        c->settingWords[kWordPolarity] = m_cathode->isChecked() ? 0 : 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
