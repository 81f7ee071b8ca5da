#include "widgets/pa/protocols/uart/cUARTSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/uart/cUARTParam.h"
#include "ui_cUARTSetDlg.h"

#include <QComboBox>
#include <QRegularExpression>

namespace {
// The device-value bit of the protocol's own port.
constexpr int kPortFeature = 1;

// A blob from a capture file may hold any index: outside the items the first
// one shows, so that OK never stores -1.
void selectIndex(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

QString patternText(qint32 value, int digits) {
    return QStringLiteral("%1").arg(quint32(value), digits, 16, QLatin1Char('0')).toUpper();
}

// An edit's hexadecimal value; empty or unreadable text gives 0.
qint32 hexValue(const QLineEdit* edit) {
    bool ok = false;
    const quint32 v = edit->text().toUInt(&ok, 16);
    return ok ? qint32(v) : 0;
}

} // namespace

cUARTSetDlg::cUARTSetDlg(cUARTParam* param, QWidget* parent) : cPASetPage(param, parent, kPortFeature) {
    m_ui->setupUi(this);
    UARTSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 22;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelCount(s.header.protocolCode), 2, 3,
                  tr("RS485 Port"));
    m_channelWidget->setChannelRows({{tr("Tx"), s.txChannel}, {tr("Rx"), s.rxChannel}});

    m_channelWidget->showDataRate(tr("Baud Rate:"), false, 0);
    for (const UARTBaudPreset* p = uartBaudRatePresets; p->rate != 0; ++p)
        m_channelWidget->addDataRateItem(QString::fromLatin1(p->text));
    m_channelWidget->setDataRate(s.baudRate);

    m_ui->m_cb_DBits->clear();
    for (int bits = 4; bits <= 16; ++bits)
        m_ui->m_cb_DBits->addItem(QString::number(bits));
    m_ui->m_cb_Parity->clear();
    m_ui->m_cb_Parity->addItems({tr("None"), tr("Odd"), tr("Even"), tr("Mark"), tr("Space")});
    m_ui->m_cb_SBits->clear();
    m_ui->m_cb_SBits->addItems({"1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5"});
    m_ui->m_cb_Polarity->clear();
    m_ui->m_cb_Polarity->addItems({tr("Idle High"), tr("Idle Low")});
    selectIndex(m_ui->m_cb_DBits, s.dataBitsIndex);
    selectIndex(m_ui->m_cb_Parity, s.parityIndex);
    selectIndex(m_ui->m_cb_SBits, s.stopBitsIndex);
    selectIndex(m_ui->m_cb_Polarity, s.idlePolarity);

    m_ui->m_ThresGridLayout->addWidget(m_thresWidget);
    m_thresWidget->setThresholdEnabled(s.header.extPort == 0);
    m_thresWidget->setThreshold(short(s.header.laThreshold));

    // Nothing is written to the blob before OK: a cancelled page leaves the
    // settings as they were.
    m_ui->checkBox_2->setChecked(s.wrapOnIdleBreak != 0);
    const int lineLength = s.lineLength == 0 ? 8 : s.lineLength;
    m_ui->label->setText(tr("%1 bytes").arg(lineLength));
    // A length outside the slider's range shows its nearest bound.
    m_ui->horizontalSlider->setValue(lineLength);
    m_ui->label->setText(tr("%1 bytes").arg(m_ui->horizontalSlider->value()));
    m_ui->groupBox_2->setChecked(s.wrapOnPattern != 0);
    m_ui->checkBox->setChecked(s.patternPair != 0);
    m_ui->lineEdit_2->setEnabled(s.wrapOnPattern != 0 && s.patternPair != 0);
    m_ui->lineEdit->setText(patternText(s.pattern1, patternDigits()));
    m_ui->lineEdit_2->setText(patternText(s.pattern2, patternDigits()));

    connect(m_ui->lineEdit, &QLineEdit::textChanged, this, &cUARTSetDlg::on_lineEdit_Changed);
    connect(m_ui->lineEdit_2, &QLineEdit::textChanged, this, &cUARTSetDlg::on_lineEdit_2_Changed);
    connect(m_ui->checkBox, &QCheckBox::clicked, this, &cUARTSetDlg::on_checkBox_Checked);
    connect(m_ui->groupBox_2, &QGroupBox::clicked, this, &cUARTSetDlg::on_groupBox_2_Checked);
    connect(m_ui->m_cb_DBits, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cUARTSetDlg::on_m_cb_DBits_Index_Checked);

    watchWidgets(this);
}

int cUARTSetDlg::patternDigits() const {
    return (m_ui->m_cb_DBits->currentIndex() + 4 + 3) / 4;
}

void cUARTSetDlg::doSettingOK() {
    UARTSettingsBlob& s = m_param->blob();
    s.header.extPort = takeProtocolPortChoice();
    s.txChannel = m_channelWidget->channel(0);
    s.rxChannel = m_channelWidget->channel(1);
    s.header.channelMask = s.header.extPort
                               ? quint16(0xC000)
                               : quint16(((1u << (s.rxChannel & 15)) | (1u << (s.txChannel & 15))) & 0xFFFF);
    s.setupExponent = 5;
    const int rate = m_channelWidget->dataRate();
    m_param->setDataRate(rate);
    m_param->setSampleRate(quint64(sampleRateForBitRate(quint64(qMax(0, rate)))));
    s.baudRate = rate > kMaxBaudRate ? kMaxBaudRate : rate < 1 ? kMinBaudRate : rate;
    s.dataBitsIndex = m_ui->m_cb_DBits->currentIndex();
    s.parityIndex = m_ui->m_cb_Parity->currentIndex();
    s.stopBitsIndex = m_ui->m_cb_SBits->currentIndex();
    s.idlePolarity = m_ui->m_cb_Polarity->currentIndex();
    s.header.laThreshold = quint16(m_thresWidget->threshold());
    s.lineLengthCopy = m_ui->horizontalSlider->value();
    s.wrapOnIdleBreak = m_ui->checkBox_2->isChecked() ? 1 : 0;
    s.lineLength = m_ui->horizontalSlider->value();
    s.wrapOnPattern = m_ui->groupBox_2->isChecked() ? 1 : 0;
    s.patternPair = m_ui->checkBox->isChecked() ? 1 : 0;
    s.pattern1 = hexValue(m_ui->lineEdit);
    s.pattern2 = hexValue(m_ui->lineEdit_2);
    // The line-wrap fields above now hold what the page showed.
    s.lineWrapStamp = kUARTLineWrapStamp;
}

void cUARTSetDlg::doSettingDefault() {
    m_channelWidget->stopRateDetection();
    m_channelWidget->setExtPortSelected(false);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_channelWidget->restartRateDetection();
    m_ui->m_cb_DBits->setCurrentIndex(4);
    m_ui->m_cb_Parity->setCurrentIndex(0);
    m_ui->m_cb_Polarity->setCurrentIndex(0);
    m_ui->m_cb_SBits->setCurrentIndex(0);
    m_ui->horizontalSlider->setValue(2);
    m_channelWidget->setDataRate(9600);
    m_thresWidget->setThresholdEnabled(false);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->checkBox_2->setChecked(true);
    m_ui->horizontalSlider->setValue(2);
    m_ui->groupBox_2->setChecked(false);
    m_ui->checkBox->setChecked(false);
    m_ui->lineEdit->setText(QStringLiteral("00"));
    m_ui->lineEdit_2->setText(QStringLiteral("00"));
}

void cUARTSetDlg::on_horizontalSlider_valueChanged(int value) {
    m_ui->label->setText(tr("%1 bytes").arg(value));
}

void cUARTSetDlg::filterPattern(QLineEdit* edit, const QString& text) {
    static const QRegularExpression notHex(QStringLiteral("[^abcdefABCDEF0123456789]"));
    QString t = text;
    t.remove(notHex);
    t = t.left(patternDigits()).toUpper();
    if (t != edit->text())
        edit->setText(t);
}

void cUARTSetDlg::on_lineEdit_Changed(QString qsTmp) {
    filterPattern(m_ui->lineEdit, qsTmp);
}

void cUARTSetDlg::on_lineEdit_2_Changed(QString text) {
    filterPattern(m_ui->lineEdit_2, text);
}

void cUARTSetDlg::on_checkBox_Checked(bool fChecked) {
    m_ui->lineEdit_2->setEnabled(fChecked);
}

void cUARTSetDlg::on_groupBox_2_Checked(bool checked) {
    m_ui->lineEdit_2->setEnabled(checked && m_ui->checkBox->isChecked());
}

void cUARTSetDlg::on_m_cb_DBits_Index_Checked(int iIdx) {
    const QString zeros((iIdx + 4 + 3) / 4, QLatin1Char('0'));
    m_ui->lineEdit->setText(zeros);
    m_ui->lineEdit_2->setText(zeros);
}
