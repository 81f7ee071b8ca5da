/*
 * Fills the settings page from the parameter's blob on construction and writes it back in
 * doSettingOK(). doSettingDefault() changes only the widgets, so the defaults reach the blob only
 * with a later OK.
 */
#include "widgets/pa/protocols/bissc/cBissCSetDlg.h"

#include "engine/pa/protocols/bissc/cBissCParam.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "ui_cBissCSetDlg.h"

#include <QTextEdit>

namespace {
constexpr int kBissCModeBit = 6;
constexpr quint64 kBissCSampleRate = 50000000;
constexpr int kDefaultThreshold = 2500;
constexpr int kDefaultDataLength = 12;
} // namespace

cBissCSetDlg::cBissCSetDlg(cBissCParam* param, QWidget* parent) : cPASetPage(param, parent) {
    m_ui->setupUi(this);
    const BissCSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 8;
    placeChannels(m_ui->m_ChannelGridLayout, 16, 2, 0, false, QString());
    // The stored port choice is shown, so OK keeps it rather than resetting it.
    m_channelWidget->setExtPortSelected(portChosen());
    m_channelWidget->setVersionText(tr("BiSS Rev. C6"));
    m_channelWidget->setChannelRows({{tr("MA"), s.maChannel}, {tr("SLO"), s.sloChannel}});
    m_ui->m_EtBitLength->setPlainText(QString::number(s.serialDataLength));

    placeThreshold(m_ui->m_ThresGridLayout);
    watchWidgets(this);
}

void cBissCSetDlg::doSettingOK() {
    // Detection is stopped before the channels and the threshold are read from the page.
    m_channelWidget->stopRateDetection();
    BissCSettingsBlob& s = m_param->blob();
    s.header.extPort = m_channelWidget->isExtPortSelected() ? 1 : 0;
    s.maChannel = m_channelWidget->channel(0);
    s.sloChannel = m_channelWidget->channel(1);
    // Fixed values: the mask has all 16 bits set whichever two channels are chosen.
    s.header.channelMask = 0xFFFF;
    s.header.sampleRate = kBissCSampleRate;
    s.modeBit = kBissCModeBit;
    // A negative threshold wraps in the unsigned field: -1000 mV is stored as 64536, so a reader
    // must take it back as a signed 16-bit number.
    s.header.laThreshold = quint16(m_thresWidget->threshold());
    bool ok = false;
    const int bits = m_ui->m_EtBitLength->toPlainText().trimmed().toInt(&ok, 10);
    // Text that is no decimal number, empty text included, stores 0.
    s.serialDataLength = ok ? bits : 0;
}

void cBissCSetDlg::doSettingDefault() {
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->m_EtBitLength->setPlainText(QString::number(kDefaultDataLength));
}
