#include "plugins/qi/cVqQIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/qi/VkQi.h"
#include "widgets/plugins/CColorPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace qi;
using vqplugin::selectedIndex;
using vqplugin::selectIndex;

cVqQIDlg::cVqQIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("QI Parameter Settings"), {0, 1, 2, 3}, parent) {
    QGridLayout* cg = channelGroup("Parameter Setting");
    addChannelRow(cg, 0, "QI Channel", "channel", "channelLabel", &m_channel, &m_channelLabel);
    m_advanced = new QCheckBox(QStringLiteral("Advanced Decode"), this);
    m_advanced->setObjectName(QStringLiteral("advancedDecode"));
    m_left->addWidget(m_advanced);
    m_left->addStretch();
    addColourRows(addColourGrid(m_right), 0,
                  {{"Preamble", "colourPreamble", &m_pickers[0]},
                   {"Head", "colourHead", &m_pickers[1]},
                   {"Message", "colourMessage", &m_pickers[2]},
                   {"CheckSum", "colourCheckSum", &m_pickers[3]},
                   {"Start", "colourStart", &m_pickers[4]},
                   {"Parity", "colourParity", &m_pickers[5]},
                   {"Stop", "colourStop", &m_pickers[6]}});
    endRightColumn();
    m_to->setItemText(0, QStringLiteral("Buffer End"));
    load();
}

void cVqQIDlg::showColours(uint32_t colours) {
    for (int i = 0; i < 7; ++i)
        selectIndex(m_pickers[i], int((colours >> (4 * i)) & 0xFu));
}

void cVqQIDlg::load() {
    const DecodeDataSetting* c = storedSettings();
    if (!c)
        return; // the defaults are shown
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    showColours(uint32_t(c->settingWords[kWordColours]));
    const uint32_t range = uint32_t(c->settingWords[kWordRange]);
    selectIndex(m_from, int(range & 0xFu));
    selectIndex(m_to, int((range >> 4) & 0xFu));
    m_advanced->setChecked((uint32_t(c->settingWords[kWordOptions]) & kAdvancedDecode) != 0);
}

void cVqQIDlg::onDefault() {
    setChannelRange(m_channel, m_channel);
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    showColours(kDefaultColours);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_advanced->setChecked(false);
}

void cVqQIDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        uint32_t colours = 0;
        for (int i = 0; i < 7; ++i)
            colours |= uint32_t(selectedIndex(m_pickers[i]) & 0xF) << (4 * i);
        c->settingWords[kWordColours] = int32_t(colours);
        c->roleChannels[0] = m_channel->value();
        c->settingWords[kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from) & 0xF) | uint32_t(selectedIndex(m_to) & 0xF) << 4);
        c->settingWords[kWordOptions] = m_advanced->isChecked() ? int32_t(kAdvancedDecode) : 0;
        c->settingsFlags |= 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
