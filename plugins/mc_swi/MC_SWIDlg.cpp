#include "plugins/mc_swi/MC_SWIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/mc_swi/VkMC_SWI.h"
#include "widgets/plugins/CColorPicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

MC_SWIDlg::MC_SWIDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("Microchip_SWI Settings"), {2, 5, 7, 11}, parent) {
    QGridLayout* cg = channelGroup("Parameter");
    addChannelRow(cg, 0, "SWI", "channel", "channelLabel", &m_channel, &m_channelLabel);
    auto* sheet = new QGridLayout;
    sheet->addWidget(new QLabel(QStringLiteral("Data Sheet"), this), 0, 0);
    m_dataSheet = new QComboBox(this);
    m_dataSheet->setObjectName(QStringLiteral("dataSheet"));
    m_dataSheet->addItem(QStringLiteral("ATECC608B"));
    sheet->addWidget(m_dataSheet, 0, 1);
    m_left->addLayout(sheet);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"From Crypto Device", "colourFromDevice", &m_fromDevice},
                   {"To Crypto Device", "colourToDevice", &m_toDevice}});
    endRightColumn();
    load();
}

void MC_SWIDlg::load() {
    setChannelRange(m_channel, m_channel);
    const DecodeDataSetting* c = m_context;
    const uint32_t mode = c ? uint32_t(c->settingWords[mcswi::kModeWord]) : 0;
    // Stored by this dialog: bit 27 set, bits 28-31 clear.
    if (!c || (mode >> 27) != 1) {
        onDefault();
        return;
    }
    m_channel->setValue(c->roleChannels[0]);
    updateChannelLabel(m_channel, m_channelLabel);
    selectIndex(m_from, int((mode >> 16) & 0xF));
    selectIndex(m_to, int((mode >> 20) & 0xF));
    selectIndex(m_dataSheet, int(mode & 1));
    const uint32_t colour = uint32_t(c->settingWords[mcswi::kColourWord]);
    selectIndex(m_fromDevice, int(colour & 0xF));
    selectIndex(m_toDevice, int((colour >> 4) & 0xF));
}

void MC_SWIDlg::onDefault() {
    if (m_context)
        m_context->roleCount = 1;
    m_channel->setValue(0);
    updateChannelLabel(m_channel, m_channelLabel);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
    m_dataSheet->setCurrentIndex(0);
    selectIndex(m_fromDevice, int(mcswi::kDefaultColourWord & 0xF));
    selectIndex(m_toDevice, int((mcswi::kDefaultColourWord >> 4) & 0xF));
}

void MC_SWIDlg::accept() {
    if (DecodeDataSetting* c = m_context) {
        c->roleCount = 1;
        c->roleChannels[0] = m_channel->value();
        c->settingWords[mcswi::kModeWord] =
            int32_t(uint32_t(selectedIndex(m_from)) << 16 | uint32_t(selectedIndex(m_to)) << 20 |
                    mcswi::kModeStored | (uint32_t(selectedIndex(m_dataSheet)) & 1));
        c->settingWords[mcswi::kSpareWord] = 0;
        c->settingWords[mcswi::kColourWord] =
            int32_t(uint32_t(selectedIndex(m_fromDevice)) | uint32_t(selectedIndex(m_toDevice)) << 4);
        c->settingsFlags = uint16_t(c->settingsFlags | 1u);
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
