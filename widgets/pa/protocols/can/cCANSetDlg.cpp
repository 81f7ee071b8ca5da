/*
 * Shows the CAN settings and writes them back through Update(), which doSettingOK() calls after
 * stopping rate detection. Update() takes the rates first, then lifts the data phase where needed,
 * and derives the sample rate from the result. The input choice comes last and decides the channel
 * mask and whether the threshold is stored.
 */
#include "widgets/pa/protocols/can/cCANSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "ui_cCANSetDlg.h"

#include <QLineEdit>
#include <algorithm>

namespace {
// The device-value bit of the dedicated CAN port.
constexpr int kCanPortFeature = 2;
constexpr int kMinSamplePoint = 70, kMaxSamplePoint = 80, kDefaultSamplePoint = 80;
constexpr int kDefaultThreshold = 1600;
// The instrument samples the data phase 16 times a bit.
constexpr quint64 kSamplesPerDataBit = 16;
} // namespace

cCANSetDlg::cCANSetDlg(cCANParam* param, QWidget* parent) : cPASetPage(param, parent, kCanPortFeature) {
    m_ui->setupUi(this);
    const CANSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 16;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(kCANProtocolCode, 11), 1, 2, tr("CAN Port"));
    m_channelWidget->setVersionText(QStringLiteral("CAN Ver. 2.0B"));
    m_channelWidget->setChannelRows({{tr("Channel"), s.channel}});
    m_channelWidget->showDataRate(QStringLiteral("Data Rate:"), true, 0);
    m_channelWidget->setDataRate(s.header.dataRate);
    // A bit rate that is no number is marked; OK then keeps the stored one.
    QLineEdit* rate = m_channelWidget->m_DataRateEdit;
    connect(rate, &QLineEdit::textChanged, this, [rate] {
        bool ok = false;
        rate->text().trimmed().toInt(&ok);
        rate->setStyleSheet(ok ? QString() : QStringLiteral("color:rgb(255, 0, 0)"));
    });

    placeThreshold(m_ui->gridLayout_VoltDetect);

    m_ui->m_cbCANFD->setChecked(s.canFd != 0);
    m_ui->m_rbISO_CRC->setChecked(s.isoCrc != 0);
    m_ui->m_rbNon_ISO_CRC->setChecked(s.isoCrc == 0);

    m_ui->m_sdSamplePoint->setRange(kMinSamplePoint, kMaxSamplePoint);
    // Tested here because the slider would clamp to the nearest end: a stored 60 would show as 70,
    // while this shows the default of 80.
    const bool pointInRange = s.samplePoint >= kMinSamplePoint && s.samplePoint <= kMaxSamplePoint;
    m_ui->m_sdSamplePoint->setValue(pointInRange ? s.samplePoint : kDefaultSamplePoint);
    // Called directly, since sliderMoved is sent only while the user drags and not by setValue.
    on_m_sdSamplePoint_sliderMoved(m_ui->m_sdSamplePoint->value());

    for (int kbps = 500; kbps <= 10000; kbps += 500)
        m_ui->m_cbDataPhase->addItem(QString::number(kbps));
    // findText compares the whole text by default, so "500" does not hit "5000". Without a match
    // the current item stays.
    const int item = m_ui->m_cbDataPhase->findText(QString::number(s.dataPhaseRate));
    if (item >= 0)
        m_ui->m_cbDataPhase->setCurrentIndex(item);
    watchWidgets(this);
}

void cCANSetDlg::doSettingOK() {
    m_channelWidget->stopRateDetection();
    Update(m_param);
}

void cCANSetDlg::doSettingDefault() {
    m_channelWidget->setExtPortSelected(true);
    m_channelWidget->setChannel(0, 0);
    // The dedicated port becomes the default input, and Update() stores no threshold for it, so
    // the threshold is disabled; its value can still be set.
    m_thresWidget->setThresholdEnabled(false);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->m_cbCANFD->setChecked(false);
    m_ui->m_rbISO_CRC->setChecked(true);
    m_ui->m_cbDataPhase->setCurrentIndex(m_ui->m_cbDataPhase->findText(QStringLiteral("1000")));
}

void cCANSetDlg::Update(cCANParam* param) {
    if (!param)
        return;
    CANSettingsBlob& s = param->blob();
    // The port counts only when the device has one, whatever the channel widget reports.
    s.header.extPort = hasProtocolPort() && m_channelWidget->isExtPortSelected() ? 1 : 0;
    s.mode = 5;
    bool rateOk = false;
    m_channelWidget->m_DataRateEdit->text().trimmed().toInt(&rateOk);
    // In bit/s, while the data phase below is in kbit/s. An entry of 500 is stored as 1000; text
    // that is no number leaves the stored rate alone.
    if (rateOk)
        param->setDataRate(std::clamp(m_channelWidget->dataRate(), kMinBitRate, kMaxBitRate));
    bool phaseOk = false;
    const int phase = m_ui->m_cbDataPhase->currentText().trimmed().toInt(&phaseOk);
    if (phaseOk)
        param->setDataPhaseRate(std::clamp(phase, kMinDataPhaseKbps, kMaxDataPhaseKbps));
    param->setCanFd(m_ui->m_cbCANFD->isChecked());
    param->setIsoCrc(m_ui->m_rbISO_CRC->isChecked());
    // The comparison below reads back what the setters above stored, so the rates and the CAN FD
    // flag must be set before it. With 1000000 bit/s and a data phase of 500 kbit/s, 500000 is
    // less than 1000000 and the data phase becomes 1000.
    param->setSamplePoint(m_ui->m_sdSamplePoint->value());
    // The data phase is never slower than the arbitration phase.
    if (param->isCanFd() && qint64(param->dataPhaseRate()) * 1000 < param->dataRate())
        param->setDataPhaseRate(param->dataRate() / 1000);
    // Must follow the correction above. 1000 kbit/s gives 16 * 1000 * 1000 = 16000000 samples a
    // second. A negative rate counts as 0, since the unsigned cast would make it huge.
    param->setSampleRate(std::min<quint64>(
        kSamplesPerDataBit * 1000 * quint64(std::max(param->dataPhaseRate(), 0)), kPAMaxSampleRate));
    s.channel = m_channelWidget->channel(0);
    if (s.header.extPort) {
        s.header.channelMask = 0x8000;
    } else {
        // One bit for the chosen input: channel 3 gives 0x0008. Masking with 15 keeps the shift
        // within the 16 bits.
        s.header.channelMask = quint16(1u << (s.channel & 15));
        s.header.laThreshold = quint16(m_thresWidget->threshold());
    }
}

// Nothing to do on a click: Update() reads the box.
void cCANSetDlg::on_m_cbCANFD_clicked(bool) {}

void cCANSetDlg::on_horizontalSlider_sliderMoved(int) {}

void cCANSetDlg::on_m_sdSamplePoint_sliderMoved(int position) {
    m_ui->m_txtSamplePoint->setText(tr("Sample Point [%1%]").arg(position));
}
