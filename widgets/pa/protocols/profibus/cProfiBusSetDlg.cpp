/*
 * Edits the PROFIBUS settings through one channel row, a baud rate list, a polarity choice and the
 * threshold. The constructor fills the controls from the blob, the defaults change only the
 * controls, and OK derives the channel, mask and sample rate from what they show.
 */
#include "widgets/pa/protocols/profibus/cProfiBusSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"
#include "ui_cProfiBusSetDlg.h"

#include <QComboBox>

namespace {
// The device-value bit of the protocol's own port.
constexpr int kPortFeature = 1;
} // namespace

cProfiBusSetDlg::cProfiBusSetDlg(cProfiBusParam* param, QWidget* parent)
    : cPASetPage(param, parent, kPortFeature) {
    m_ui->setupUi(this);
    ProfiBusSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 14;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelCount(s.header.protocolCode), 1, 4,
                  tr("RS485 Tx Port"));
    m_channelWidget->setVersionText(QStringLiteral("ProfiBus Ed. 1.0"));
    m_channelWidget->setChannelName(0, tr("ProfiBus"));
    m_channelWidget->setChannel(0, s.channel);

    m_channelWidget->showDataRate(tr("Baud Rate:"), false, 0);
    m_ui->m_CB_Polarity->clear();
    m_ui->m_CB_Polarity->addItems({tr("Start bit is Low"), tr("Start bit is High")});
    // A blob from a capture file may hold any index: outside the items the
    // first one shows, so that OK never stores -1.
    m_ui->m_CB_Polarity->setCurrentIndex(s.polarity == 1 ? 1 : 0);
    // The table ends at an entry whose value is 0 or less.
    for (const ProfiBusBaudRate* r = profiBusBaudRates; r->value > 0; ++r)
        m_channelWidget->addDataRateItem(QString::fromLatin1(r->text));
    m_channelWidget->setDataRate(s.header.dataRate);

    placeThreshold(m_ui->m_ThresGridLayout);

    s.portMode = 6;
    watchWidgets(this);
}

void cProfiBusSetDlg::doSettingOK() {
    ProfiBusSettingsBlob& s = m_param->blob();
    s.header.extPort = takeProtocolPortChoice();
    // The port replaces the channel number with a fixed marker and takes the top two mask bits. An
    // LA input uses the low twelve bits whichever channel is chosen.
    if (s.header.extPort) {
        s.channel = kProfiBusPortChannel;
        s.header.channelMask = 0xC000;
    } else {
        s.channel = m_channelWidget->channel(0);
        s.header.channelMask = 0x0FFF;
    }
    const int rate = m_channelWidget->dataRate();
    // Ten samples are taken per bit: 9600 baud gives 96000 samples per second. A negative rate
    // counts as 0, so the unsigned cast cannot wrap.
    m_param->setSampleRate(quint64(qMax(0, rate)) * 10);
    m_param->setDataRate(rate);
    s.polarity = m_ui->m_CB_Polarity->currentIndex();
    s.portMode = 6;
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

void cProfiBusSetDlg::doSettingDefault() {
    // The defaults choose the LA input, so its channel and threshold are enabled along with it.
    m_channelWidget->setExtPortSelected(false);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannelEnabled(0, true);
    m_ui->m_CB_Polarity->setCurrentIndex(0);
    m_channelWidget->setDataRate(9600);
    m_thresWidget->setThresholdEnabled(true);
    m_thresWidget->setThreshold(kDefaultThreshold);
}
