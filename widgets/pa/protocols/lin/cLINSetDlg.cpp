#include "widgets/pa/protocols/lin/cLINSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/lin/LINTables.h"
#include "engine/pa/protocols/lin/cLINParam.h"
#include "ui_cLINSetDlg.h"

#include <QComboBox>

namespace {
constexpr int kLINPortMode = 5;
constexpr int kDefaultBaud = 9600;
constexpr int kDefaultThreshold = 1600;
// Rate units of the channel panel: bit/s as they stand.
constexpr int kBitsPerSecond = 1;

// Fills the combo box and selects a stored code; one outside the list (a
// blob from a capture file) shows the first item, so OK never stores -1.
void fill(QComboBox* box, const QStringList& items, int code) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(code >= 0 && code < items.size() ? code : 0);
}

int indexOf(const QComboBox* box) {
    return qMax(0, box->currentIndex());
}
} // namespace

cLINSetDlg::cLINSetDlg(cLINParam* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    const LINSettingsBlob& s = m_param->blob();
    fill(m_ui->m_cb_Chksum, {tr("Normal"), tr("Enhanced")}, s.checksum);
    fill(m_ui->m_cb_Ver, {tr("LIN 2.2/2.1"), tr("LIN 2.0"), tr("LIN 1.3")}, s.version);
    fill(m_ui->m_cb_Polarity, {tr("Idle High"), tr("Idle Low")}, s.polarity);

    m_channelWidget->rateDetectKind = 14;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(kLINProtocolCode, 12), 1, 0, false,
                  QString());
    m_channelWidget->setChannelRows({{tr("LIN"), s.channel}});
    m_channelWidget->showDataRate(QStringLiteral("Baud Rate:"), false, kBitsPerSecond);
    // The decode descriptor names a rate by its place in this same list.
    for (const LINBaudRate* r = linBaudRates(); !r->text.isNull(); ++r)
        m_channelWidget->addDataRateItem(QString::number(r->value));
    // A rate that is no preset leaves the selection as it is.
    m_channelWidget->setDataRate(s.baudRate);

    placeThreshold(m_ui->m_ThresGridLayout);
    watchWidgets(this);
}

void cLINSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    LINSettingsBlob& s = m_param->blob();
    s.header.extPort = 0;
    s.channel = m_channelWidget->channel(0);
    // A channel outside 0-15 gives no port bit rather than a shift past 16 bits.
    s.header.channelMask = paChannelBit(s.channel);
    s.portMode = kLINPortMode;
    const int rate = m_channelWidget->dataRate();
    m_param->setDataRate(rate);
    m_param->setSampleRate(quint64(sampleRateForBitRate(quint64(qMax(rate, 0)))));
    s.baudRate = rate;
    s.checksum = indexOf(m_ui->m_cb_Chksum);
    s.version = indexOf(m_ui->m_cb_Ver);
    s.polarity = indexOf(m_ui->m_cb_Polarity);
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

void cLINSetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_ui->m_cb_Polarity->setCurrentIndex(0);
    m_ui->m_cb_Chksum->setCurrentIndex(0);
    m_ui->m_cb_Ver->setCurrentIndex(0);
    m_channelWidget->setDataRate(kDefaultBaud);
    m_thresWidget->setThreshold(kDefaultThreshold);
}
