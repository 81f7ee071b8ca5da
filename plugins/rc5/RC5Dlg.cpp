#include "plugins/rc5/RC5Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/rc5/VqRC5Analysis.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace rc5;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

CVqPhilipRC5Dlg::CVqPhilipRC5Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("RC-5 Settings"), {1, 2, 3, 4}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "RC-5 Channel", "channel", "channelLabel", &m_channel, &m_channelLabel);
    m_extended = named(new QCheckBox(QStringLiteral("Extended mode"), this), QStringLiteral("extended"));
    cg->addWidget(m_extended, 1, 0, 1, 3);
    m_noIdle = named(new QCheckBox(QStringLiteral("Display without idle in report"), this),
                     QStringLiteral("noIdle"));
    cg->addWidget(m_noIdle, 2, 0, 1, 3);
    addRadioPair(m_left, "Encoding Method", {"Mancherster", "envelope", &m_envelope},
                 {"Mancherster with carrier", "carrier", &m_carrier});
    m_left->addStretch();
    addColourRows(addColourGrid(m_right), 0,
                  {{"S1", "colourS1", &m_colours[0]},
                   {"S2", "colourS2", &m_colours[1]},
                   {"Toggle 0", "colourToggle0", &m_colours[2]},
                   {"Toggle 1", "colourToggle1", &m_colours[3]},
                   {"Address", "colourAddress", &m_colours[4]},
                   {"Command", "colourCommand", &m_colours[5]}});
    endRightColumn();
    load();
}

void CVqPhilipRC5Dlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c) {
        onDefault();
        return;
    }
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    m_extended->setChecked((c->settingsFlags & kFlagExtended) != 0);
    m_noIdle->setChecked((c->settingsFlags & kFlagNoIdleRows) != 0);
    const uint32_t colour = uint32_t(c->settingWords[kWordColour]);
    for (int i = 0; i < 6; ++i)
        selectIndex(m_colours[i], int((colour >> (4 * i)) & 0xF));
    const bool carrier = methodOf(c->settingsFlags, uint32_t(c->settingWords[kWordMethod])) == 2;
    m_carrier->setChecked(carrier);
    m_envelope->setChecked(!carrier);
}

void CVqPhilipRC5Dlg::onDefault() {
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_extended->setChecked(false);
    m_noIdle->setChecked(true);
    for (int i = 0; i < 6; ++i)
        selectIndex(m_colours[i], i + 1);
    m_envelope->setChecked(true);
    m_carrier->setChecked(false);
}

void CVqPhilipRC5Dlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->settingsFlags = uint16_t(kFlagValid | (m_extended->isChecked() ? kFlagExtended : 0) |
                                    (m_noIdle->isChecked() ? kFlagNoIdleRows : 0) | kFlagNewNumbering);
        c->roleChannels[0] = m_channel->value();
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        c->settingWords[kWordMethod] = m_carrier->isChecked() ? 1 : 0;
        uint32_t colour = 0;
        for (int i = 0; i < 6; ++i)
            colour |= uint32_t(selectedIndex(m_colours[i])) << (4 * i);
        c->settingWords[kWordColour] = int32_t(colour);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
