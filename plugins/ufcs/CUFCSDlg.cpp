#include "plugins/ufcs/CUFCSDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/ufcs/VkUFCS.h"
#include "widgets/plugins/CColorPicker.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using vqplugin::selectedIndex;
using vqplugin::selectIndex;

CUFCSDlg::CUFCSDlg(DecodeDataSetting* context, QWidget* parent)
    : PluginSettingsDlg(context, QStringLiteral("UFCS Settings"), {2, 3, 2, 3}, parent) {
    QGridLayout* cg = channelGroup("Channel Settings");
    if (auto* frame = qobject_cast<QGroupBox*>(cg->parentWidget()))
        frame->setTitle(QString());
    addChannelRow(cg, 0, "Tx", "txChannel", "txChannelLabel", &m_tx, &m_txLabel);
    addChannelRow(cg, 1, "Rx", "rxChannel", "rxChannelLabel", &m_rx, &m_rxLabel);
    QWidget* frame = cg->parentWidget();
    cg->addWidget(new QLabel(QStringLiteral("Waveform Decode"), frame), 2, 0);
    m_decode = vqplugin::namedList(frame, "waveformDecode", {"Tx", "Rx"});
    cg->addWidget(m_decode, 2, 1, 1, 2);
    m_left->addStretch();

    addColourRows(addColourGrid(m_right), 0,
                  {{"Tx", "colourTx", &m_txColour}, {"Rx", "colourRx", &m_rxColour}});
    endRightColumn();
    load();
}

void CUFCSDlg::load() {
    m_loading = true;
    const DecodeDataSetting* c = storedSettings();
    m_loading = false;
    if (!c)
        return;
    setChannelRange(m_tx, m_rx);
    const uint32_t range = uint32_t(c->settingWords[ufcs::kWordRange]);
    const int s = (range & ufcs::kRxShown) ? 1 : 0;
    m_tx->setValue(c->roleChannels[s]);
    m_rx->setValue(c->roleChannels[1 - s]);
    updateChannelLabel(m_tx, m_txLabel);
    updateChannelLabel(m_rx, m_rxLabel);
    m_decode->setCurrentIndex(s);
    const uint32_t colours = uint32_t(c->settingWords[ufcs::kWordColour]);
    selectIndex(m_txColour, int(colours & 15u));
    selectIndex(m_rxColour, int((colours >> 4) & 15u));
    selectIndex(m_from, int(range & 15u));
    selectIndex(m_to, int((range >> 4) & 15u));
}

void CUFCSDlg::onDefault() {
    // The Default button writes the channels at once; opening a record
    // without settings only shows the defaults.
    if (m_context && !m_loading) {
        m_context->roleChannels[0] = 0;
        m_context->roleChannels[1] = 1;
        m_context->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    setChannelRange(m_tx, m_rx);
    m_tx->setValue(0);
    m_rx->setValue(1);
    updateChannelLabel(m_tx, m_txLabel);
    updateChannelLabel(m_rx, m_rxLabel);
    m_decode->setCurrentIndex(0);
    selectIndex(m_txColour, ufcs::kDefaultColours & 15);
    selectIndex(m_rxColour, (ufcs::kDefaultColours >> 4) & 15);
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(0);
}

void CUFCSDlg::accept() {
    if (m_context) {
        DecodeDataSetting* c = m_context;
        const int d = selectedIndex(m_decode) == 1 ? 1 : 0;
        c->roleChannels[0] = d ? m_rx->value() : m_tx->value();
        c->roleChannels[1] = d ? m_tx->value() : m_rx->value();
        c->settingWords[ufcs::kWordRange] =
            int32_t(uint32_t(selectedIndex(m_from)) | uint32_t(selectedIndex(m_to)) << 4 | uint32_t(d) << 27);
        c->settingWords[ufcs::kWordSpare] = 0;
        c->settingWords[ufcs::kWordColour] =
            int32_t(uint32_t(selectedIndex(m_txColour)) | uint32_t(selectedIndex(m_rxColour)) << 4);
        c->settingsFlags = 1;
        c->dialogResult = VQ_DIALOG_ACCEPTED;
    }
    QDialog::accept();
}
