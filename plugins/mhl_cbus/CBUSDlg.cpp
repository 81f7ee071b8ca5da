#include "plugins/mhl_cbus/CBUSDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/mhl_cbus/VkCBUS.h"
#include "widgets/plugins/CColorPicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

namespace {
// The Default button's choices, nibble order SYNC .. Arbitration.
const int kDefaultPicks[8] = {0, 1, 2, 3, 4, 5, 6, 9};
} // namespace

CBUSDlg::CBUSDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("CBUS Settings"), {0, 1, 2, 9}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    QWidget* channel = cg->parentWidget();
    m_channel = new QComboBox(channel);
    m_channel->setObjectName(QStringLiteral("channel"));
    if (context && context->channelCount > 0)
        addChannelItems(m_channel, context->displayFlags, context->channelCount, true);
    cg->addWidget(new QLabel(QStringLiteral("CBUS"), channel), 0, 0);
    cg->addWidget(m_channel, 0, 1);
    m_left->addStretch();

    auto* colours = addColourGrid(m_right);
    addColourRows(colours, 0,
                  {{"SYNC", "colourSync", &m_pickers[0]},
                   {"HEADER", "colourHeader", &m_pickers[1]},
                   {"cPacket", "colourCPacket", &m_pickers[2]},
                   {"dPacket", "colourDPacket", &m_pickers[3]},
                   {"CMD / DATA", "colourCmdData", &m_pickers[4]},
                   {"PARITY", "colourParity", &m_pickers[5]},
                   {"ACK", "colourAck", &m_pickers[6]},
                   {"Arbitration", "colourArbitration", &m_pickers[7]}});
    endRightColumn();
    load();
}

void CBUSDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return;
    // A stored choice past a list selects its first entry.
    selectIndex(m_channel, c->roleChannels[0]);
    const uint32_t range = uint32_t(c->settingWords[cbus::kWordRange]);
    selectIndex(m_from, int(range & 0xF));
    selectIndex(m_to, int((range >> 4) & 0xF));
    const uint32_t colours = uint32_t(c->settingWords[cbus::kWordColour]);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_pickers[i], int((colours >> (4 * i)) & 0xF));
}

void CBUSDlg::onDefault() {
    if (m_context)
        m_context->roleCount = 0;
    selectIndex(m_channel, 0);
    for (int i = 0; i < 8; ++i)
        selectIndex(m_pickers[i], kDefaultPicks[i]);
    selectIndex(m_from, 0);
    selectIndex(m_to, 0);
}

void CBUSDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->settingsFlags = 1;
        c->settingWords[cbus::kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4);
        uint32_t colours = 0;
        for (int i = 0; i < 8; ++i)
            colours |= uint32_t(selectedIndex(m_pickers[i]) & 0xF) << (4 * i);
        c->settingWords[cbus::kWordColour] = int32_t(colours);
        c->settingWords[cbus::kWordMode] = 0;
        c->roleCount = 1;
        c->roleChannels[0] = selectedIndex(m_channel);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
