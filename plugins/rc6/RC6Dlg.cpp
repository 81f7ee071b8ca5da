#include "plugins/rc6/RC6Dlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/rc6/VkRC6.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace rc6;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

RC6Dlg::RC6Dlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("RC-6 Settings"), {1, 2, 3, 4}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "RC-6 Channel", "channel", "channelLabel", &m_channel, &m_channelLabel);
    cg->addWidget(new QLabel(QStringLiteral("Addr&&Cmd Bits"), this), 1, 0);
    m_width = vqplugin::namedList(this, "width", {"8 Bits", "16 Bits"});
    cg->addWidget(m_width, 1, 1, 1, 2);
    m_noIdle = named(new QCheckBox(QStringLiteral("Display without idle in report"), this),
                     QStringLiteral("noIdle"));
    cg->addWidget(m_noIdle, 2, 0, 1, 3);
    addRadioPair(m_left, "Encoding Method", {"Mancherster", "envelope", &m_envelope},
                 {"Mancherster with carrier", "carrier", &m_carrier});
    m_left->addStretch();
    addColourRows(addColourGrid(m_right), 0,
                  {{"Leader", "colourLeader", &m_colours[0]},
                   {"Start Bit", "colourStart", &m_colours[1]},
                   {"Mode Bits", "colourMode", &m_colours[2]},
                   {"Toggle Bit", "colourToggle", &m_colours[3]},
                   {"Control", "colourControl", &m_colours[4]},
                   {"Information", "colourInformation", &m_colours[5]}});
    endRightColumn();
    load();
}

void RC6Dlg::load() {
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
    const uint32_t widthWord = uint32_t(c->settingWords[kWordWidth]);
    selectIndex(m_width, fieldWidthOf(widthWord) == 16 ? 1 : 0);
    m_noIdle->setChecked((c->settingsFlags & kFlagNoIdleRows) != 0);
    const uint32_t colour = uint32_t(c->settingWords[kWordColour]);
    for (int i = 0; i < 6; ++i)
        selectIndex(m_colours[i], int((colour >> (4 * i)) & 0xF));
    const uint32_t method = (widthWord >> 8) & 0xF;
    const uint32_t threshold = (c->settingsFlags & kFlagNewNumbering) ? 1 : 2;
    m_carrier->setChecked(method == threshold);
    m_envelope->setChecked(method != threshold);
}

void RC6Dlg::onDefault() {
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_width->setCurrentIndex(0);
    m_noIdle->setChecked(true);
    for (int i = 0; i < 6; ++i)
        selectIndex(m_colours[i], i + 1);
    m_envelope->setChecked(true);
    m_carrier->setChecked(false);
}

void RC6Dlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->settingsFlags =
            uint16_t(kFlagValid | (m_noIdle->isChecked() ? kFlagNoIdleRows : 0) | kFlagNewNumbering);
        c->roleChannels[0] = m_channel->value();
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        c->settingWords[kWordWidth] =
            int32_t(uint32_t(selectedIndex(m_width)) | uint32_t(m_carrier->isChecked()) << 8);
        uint32_t colour = 0;
        for (int i = 0; i < 6; ++i)
            colour |= uint32_t(selectedIndex(m_colours[i])) << (4 * i);
        c->settingWords[kWordColour] = int32_t(colour);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
