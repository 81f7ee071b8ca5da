#include "plugins/peci/VqPECIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/peci/VkPECI.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace peci;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

VqPECIDlg::VqPECIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("PECI Settings"), {8, 0, 2, 3}, parent) {
    QGridLayout* cg = channelGroup("Channel");
    addChannelRow(cg, 0, "Data", "channel", "channelLabel", &m_channel, &m_channelLabel);
    addRadioPair(m_left, "Report mode", {"Normal", "normal", &m_normal}, {"Advance", "advance", &m_advance});
    m_noSync = new QCheckBox(QStringLiteral("Do not detect SYNC frame"), this);
    m_noSync->setObjectName(QStringLiteral("noSync"));
    m_noSyncCompare = new QCheckBox(QStringLiteral("Do not compare SYNC packets"), this);
    m_noSyncCompare->setObjectName(QStringLiteral("noSyncCompare"));
    m_left->addWidget(m_noSync);
    m_left->addWidget(m_noSyncCompare);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Sync", "colourSync", &m_sync},
                   {"Address", "colourAddress", &m_address},
                   {"WL / RL", "colourLength", &m_length},
                   {"FCS", "colourFcs", &m_fcs},
                   {"Data", "colourData", &m_data}});
    endRightColumn();
    load();
}

void VqPECIDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return;
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    const uint32_t option = uint32_t(c->settingWords[kWordOption]);
    selectIndex(m_from, int(option & 0xF));
    selectIndex(m_to, int((option >> 4) & 0xF));
    const uint32_t colour = uint32_t(c->settingWords[kWordColour]);
    CColorPicker* const pickers[] = {m_sync, m_address, m_length, m_fcs, m_data};
    for (int i = 0; i < 5; ++i)
        selectIndex(pickers[i], int((colour >> (4 * i)) & 0xF));
    m_advance->setChecked((option & kOptionAdvanceReport) != 0);
    m_normal->setChecked(!(option & kOptionAdvanceReport));
    m_noSync->setChecked((option & kOptionNoSync) != 0);
    m_noSyncCompare->setChecked((option & kOptionNoSyncCompare) != 0);
}

void VqPECIDlg::onDefault() {
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    m_noSync->setChecked(false);
    m_noSyncCompare->setChecked(false);
    CColorPicker* const pickers[] = {m_sync, m_address, m_length, m_fcs, m_data};
    for (int i = 0; i < 5; ++i)
        selectIndex(pickers[i], int((kDefaultColours >> (4 * i)) & 0xF));
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_normal->setChecked(true);
    m_advance->setChecked(false);
}

void VqPECIDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        c->roleChannels[0] = m_channel->value();
        c->settingsFlags = uint16_t(c->settingsFlags | 1u);
        uint32_t option = uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4;
        if (!m_normal->isChecked())
            option |= kOptionAdvanceReport;
        if (m_noSync->isChecked())
            option |= kOptionNoSync;
        if (m_noSyncCompare->isChecked())
            option |= kOptionNoSyncCompare;
        c->settingWords[kWordOption] = int32_t(option);
        uint32_t colour = 0;
        CColorPicker* const pickers[] = {m_sync, m_address, m_length, m_fcs, m_data};
        for (int i = 0; i < 5; ++i)
            colour |= uint32_t(selectedIndex(pickers[i])) << (4 * i);
        c->settingWords[kWordColour] = int32_t(colour);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
