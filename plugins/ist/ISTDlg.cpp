#include "plugins/ist/ISTDlg.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/ist/VkIST.h"
#include "widgets/plugins/CColorPicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

ISTDlg::ISTDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("IST Manchester Settings"), {8, 3, 5, 13}, parent) {
    m_left->addLayout(headingRow(0, "Parameters"));
    auto* channelGrid = new QGridLayout;
    channelGrid->addWidget(new QLabel(QStringLiteral("OUTPUT"), this), 0, 0);
    m_channel = new QComboBox(this);
    m_channel->setObjectName(QStringLiteral("channel"));
    channelGrid->addWidget(m_channel, 0, 1);
    m_left->addLayout(channelGrid);

    m_left->addLayout(headingRow(2, "Decode Range"));
    m_left->addWidget(rangeGroup());
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"SYNC", "colourSync", &m_colours[0]},
                   {"R/W", "colourReadWrite", &m_colours[1]},
                   {"Address", "colourAddress", &m_colours[2]},
                   {"Dummy", "colourDummy", &m_colours[3]},
                   {"Data", "colourData", &m_colours[4]},
                   {"CRC OK", "colourCrcOk", &m_colours[5]},
                   {"CRC Err", "colourCrcErr", &m_colours[6]}});
    m_right->addStretch();
    addButtons();

    load();
}

void ISTDlg::load() {
    const DecodeDataSetting* c = m_context;
    if (!c) {
        onDefault();
        return;
    }
    addChannelItems(m_channel, c->displayFlags, c->channelCount);
    const uint32_t range = uint32_t(c->settingWords[ist::kRangeWord]);
    // A stored channel the capture does not have opens on the first one.
    selectIndex(m_channel, int(range & 0xFF));
    selectIndex(m_from, int((range >> 8) & 0xF));
    selectIndex(m_to, int((range >> 12) & 0xF));
    const uint32_t colours = uint32_t(c->settingWords[ist::kColourWord]);
    if ((colours >> 28) == 1) {
        for (int k = 0; k < 7; ++k)
            selectIndex(m_colours[k], int((colours >> (4 * k)) & 0xF));
    } else {
        onDefault();
    }
}

void ISTDlg::onDefault() {
    static const int defaults[7] = {8, 3, 5, 6, 13, 10, 8};
    selectIndex(m_channel, 0);
    selectIndex(m_from, 0);
    selectIndex(m_to, 0);
    for (int k = 0; k < 7; ++k)
        selectIndex(m_colours[k], defaults[k]);
}

void ISTDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const uint32_t channel = uint32_t(selectedIndex(m_channel)) & 0xFF;
        c->settingsFlags = 0x2000;
        c->roleCount = 1;
        c->roleChannels[0] = int32_t(channel);
        c->settingWords[ist::kRangeWord] =
            int32_t(channel | uint32_t(selectedIndex(m_from)) << 8 | uint32_t(selectedIndex(m_to)) << 12);
        uint32_t colours = ist::kColoursStored;
        for (int k = 0; k < 7; ++k)
            colours |= (uint32_t(selectedIndex(m_colours[k])) & 0xF) << (4 * k);
        c->settingWords[ist::kColourWord] = int32_t(colours);
        c->settingsFlags |= 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
