#include "plugins/cec/CECDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/cec/VqCEC_Analysis.h"
#include "widgets/plugins/CColorPicker.h"

#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace cec;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
// Bit positions of the six colours in the colour-and-format word.
const int kCecColourShifts[6] = {0, 4, 8, 12, 16, 21};
} // namespace

CECDlg::CECDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("CEC Settings"), {0, 3, 5, 8}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "Setting the channel of LA of CEC", "channel", "channelLabel", &m_channel,
                  &m_channelLabel);
    addRadioPair(m_left, "Report Format", {"Default", "formatDefault", &m_default},
                 {"Advanced", "formatAdvanced", &m_advanced});
    m_left->addStretch();
    addColourRows(addColourGrid(m_right), 0,
                  {{"Start Bit", "colourStart", &m_start},
                   {"Header Block", "colourHeader", &m_header},
                   {"Data Block", "colourData", &m_data},
                   {"EOM Bit", "colourEom", &m_eom},
                   {"ACK Bit", "colourAck", &m_ack},
                   {"OPCode Block", "colourOpcode", &m_opcode}});
    endRightColumn();
    load();
}

void CECDlg::loadDefaults(DecodeDataSetting* context) {
    writeDefaults(context);
}

void CECDlg::showColours(uint32_t format) {
    CColorPicker* const pickers[6] = {m_start, m_header, m_data, m_eom, m_ack, m_opcode};
    for (int i = 0; i < 6; ++i)
        selectIndex(pickers[i], int((format >> kCecColourShifts[i]) & 0xF));
}

void CECDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return;
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const uint32_t format = uint32_t(c->settingWords[kWordFormat]);
    showColours(format);
    m_advanced->setChecked((format & kAdvancedFlag) != 0);
    m_default->setChecked(!(format & kAdvancedFlag));
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
}

void CECDlg::onDefault() {
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    showColours(kDefaultFormat);
    m_default->setChecked(true);
    m_advanced->setChecked(false);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

void CECDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->settingsFlags = 1;
        CColorPicker* const pickers[6] = {m_start, m_header, m_data, m_eom, m_ack, m_opcode};
        uint32_t format = m_advanced->isChecked() ? kAdvancedFlag : 0u;
        for (int i = 0; i < 6; ++i)
            format |= uint32_t(selectedIndex(pickers[i])) << kCecColourShifts[i];
        c->settingWords[kWordFormat] = int32_t(format);
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        c->roleChannels[0] = m_channel->value();
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}

void CECDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paintSectionFrame();
}
