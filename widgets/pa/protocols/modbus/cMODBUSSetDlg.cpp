/*
 * Loads the Modbus settings blob into the page's controls when the page is built and writes them
 * back only on OK. The instrument's RS485 port is optional: its presence decides whether the
 * interface choice is shown and which input the defaults pick. Port, interface and channel changes
 * all end in one rule that enables the timeout row when transmit and receive share a line. That
 * row's state in turn decides whether an empty timeout counts as valid input.
 */
#include "widgets/pa/protocols/modbus/cMODBUSSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "widgets/pa/framework/cChannelWidget.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "engine/pa/protocols/modbus/MODBUSTables.h"
#include "engine/pa/protocols/modbus/cMODBUSParam.h"
#include "ui_cMODBUSSetDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {
// The device-value bit of the RS485 port.
constexpr int kRS485Feature = 1;
constexpr int kPortModeCode = 5;
constexpr quint16 kRS485ChannelMask = 0xC000;
constexpr int kDataBitsCodeBase = 3; // code 3 = 7 bits
constexpr int kTimeoutDigits = 5;
const char kBadEntry[] = "background-color:rgb(255, 200, 200)";

// A stored code outside the list (a blob from a capture file) shows the
// first item, so OK never stores a value the page cannot show.
void select(QComboBox* box, int code) {
    // With two items, codes 0 and 1 select themselves, while -1 or 7 selects item 0.
    box->setCurrentIndex(code >= 0 && code < box->count() ? code : 0);
}

int indexOf(const QComboBox* box) {
    return qMax(0, box->currentIndex());
}

} // namespace

// The widgets are filled before the channel signals are connected, so loading the stored values
// does not run those slots; the rule is run once by hand at the end.
cMODBUSSetDlg::cMODBUSSetDlg(cMODBUSParam* param, QWidget* parent)
    : cPASetPage(param, parent, kRS485Feature) {
    m_ui->setupUi(this);
    MODBUSSettingsBlob& s = m_param->blob();

    m_channelWidget->rateDetectKind = 22;
    placeChannels(m_ui->m_ChannelGridLayout, protocolChannelsOr(kMODBUSProtocolCode, 4), 2, 3,
                  tr("RS485 Port"));
    // The interface items are added only when the port exists. OK stores -1 for the interface when
    // the combo has no items.
    if (hasProtocolPort()) {
        m_ui->cbInterface->addItems({tr("Two-Wire"), tr("Four-Wire")});
        select(m_ui->cbInterface, s.fourWire);
    } else {
        m_ui->lbInterface->hide();
        m_ui->cbInterface->hide();
        m_ui->lbTimeout3->setText(tr("return to TX state. (when Channel TX = RX)"));
    }
    m_channelWidget->setChannelRows({{tr("Tx"), s.txChannel}, {tr("Rx"), s.rxChannel}});

    m_channelWidget->showDataRate(QStringLiteral("Baud Rate:"), false, 0);
    // The preset table ends at an entry whose text is null, so a new preset must go before that
    // entry.
    for (const MODBUSBaudPreset* r = modbusBaudRatePresets(); !r->text.isNull(); ++r)
        m_channelWidget->addDataRateItem(r->text);
    m_channelWidget->setDataRate(s.baudRate);

    select(m_ui->m_cb_Mode, s.frameMode);
    // The stored code is offset from the item index: code 3 is item 0 and code 4 is item 1. A code
    // below 3 gives a negative index and falls back to item 0.
    select(m_ui->m_cb_DataBits, s.dataBitsCode - kDataBitsCodeBase);
    select(m_ui->m_cb_Parity, s.parity);
    select(m_ui->m_cb_Polarity, s.polarity);
    m_ui->m_cb_SBits->hide();
    m_ui->label_11->hide();

    placeThreshold(m_ui->m_ThresGridLayout);

    m_ui->leTimeOut->setText(QString::number(s.responseTimeoutMs));

    connect(m_channelWidget, &cChannelWidget::sig_ChUpdate, this, &cMODBUSSetDlg::on_SpinValueChanged);
    connect(m_channelWidget, &cChannelWidget::sig_LAPortSelect, this, &cMODBUSSetDlg::on_LAPortSelect);
    connect(m_channelWidget, &cChannelWidget::sig_ExtPortSelect, this, &cMODBUSSetDlg::on_ExtPortSelect);
    // The interface choice follows the port the page opens on, as it does on
    // a later click (both run the channel rule).
    if (hasProtocolPort() && !portChosen())
        on_LAPortSelect();
    else
        on_SpinValueChanged();
    watchWidgets(this);
}

// The port choice is taken first, because the channel mask depends on it. Both channels are stored
// even when the port is in use, so they are there when the page is next opened.
void cMODBUSSetDlg::doSettingOK() {
    MODBUSSettingsBlob& s = m_param->blob();
    s.header.extPort = takeProtocolPortChoice();
    s.txChannel = m_channelWidget->channel(0);
    s.rxChannel = m_channelWidget->channel(1);
    // On the LA inputs the mask joins the bits of both channels; when Tx and Rx are the same
    // channel it holds a single bit.
    s.header.channelMask =
        s.header.extPort ? kRS485ChannelMask : quint16(paChannelBit(s.rxChannel) | paChannelBit(s.txChannel));
    s.portModeCode = kPortModeCode;
    const int rate = m_channelWidget->dataRate();
    m_param->setDataRate(rate);
    // The rate is held at 0 or above before the cast, since a negative value would turn into a
    // huge unsigned one.
    m_param->setSampleRate(quint64(sampleRateForBitRate(quint64(qMax(rate, 0)))));
    s.baudRate = m_channelWidget->dataRate();
    s.header.laThreshold = quint16(m_thresWidget->threshold());
    s.frameMode = indexOf(m_ui->m_cb_Mode);
    s.polarity = indexOf(m_ui->m_cb_Polarity);
    s.dataBitsCode = indexOf(m_ui->m_cb_DataBits) + kDataBitsCodeBase;
    s.parity = indexOf(m_ui->m_cb_Parity);
    // Only digits can be typed; an empty text (refused while the row is in
    // use) stores 0.
    s.responseTimeoutMs = m_ui->leTimeOut->text().toInt();
    s.fourWire = m_ui->cbInterface->count() > 0 ? indexOf(m_ui->cbInterface) : -1;
    // Blobs from before the data-block options take their defaults with the
    // page's OK; a cancelled page leaves the settings as they were.
    if (s.blockLength == 0)
        s.blockLength = 2;
    // The stamp marks the data-block fields as initialised. Without it they are all reset
    // together; with it they keep their values through later OKs.
    if (s.blockStamp != kMODBUSBlockStamp) {
        s.blockLength = 2;
        s.reserved164[0] = 0;
        s.splitOnPattern = 0;
        s.patternPair = 0;
        s.patternA = 0;
        s.patternB = 0;
        s.blockStamp = kMODBUSBlockStamp;
    }
}

// Changes only the controls; the blob keeps its values until OK. The channel rule runs last, once
// port, channels and interface have their new values.
void cMODBUSSetDlg::doSettingDefault() {
    // Without an RS485 port the LA input is the only one, its threshold in use.
    const bool port = hasProtocolPort();
    m_channelWidget->setExtPortSelected(port);
    m_channelWidget->setChannel(0, 0);
    m_channelWidget->setChannel(1, 1);
    m_ui->m_cb_Mode->setCurrentIndex(0);
    m_ui->m_cb_Parity->setCurrentIndex(0);
    m_ui->m_cb_Polarity->setCurrentIndex(0);
    m_channelWidget->setDataRate(kDefaultBaud);
    m_ui->m_cb_Mode->setEnabled(true);
    m_ui->m_cb_Parity->setEnabled(true);
    m_ui->m_cb_DataBits->setCurrentIndex(1);
    m_thresWidget->setThresholdEnabled(!port);
    m_thresWidget->setThreshold(kDefaultThreshold);
    m_ui->leTimeOut->setText(QStringLiteral("1000"));
    m_ui->lbInterface->setEnabled(true);
    m_ui->cbInterface->setEnabled(true);
    m_ui->cbInterface->setCurrentIndex(0);
    on_SpinValueChanged();
}

// A disabled timeout row passes even when empty, so an unused field cannot block the page.
bool cMODBUSSetDlg::inputValid() const {
    return !m_ui->leTimeOut->isEnabled() || !m_ui->leTimeOut->text().isEmpty();
}

void cMODBUSSetDlg::markTimeout() {
    m_ui->leTimeOut->setStyleSheet(inputValid() ? QString() : QLatin1String(kBadEntry));
}

// The mark is refreshed here as well as on typing, because enabling or disabling the edit changes
// whether an empty text is valid.
void cMODBUSSetDlg::setTimeoutRowEnabled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(m_ui->lbTimeout1), static_cast<QWidget*>(m_ui->leTimeOut),
                       static_cast<QWidget*>(m_ui->lbTimeout2), static_cast<QWidget*>(m_ui->lbTimeout3)})
        w->setEnabled(on);
    markTimeout();
}

// Pasted text is filtered too: "12a3456" becomes "123456" and is then cut to "12345". Writing the
// result back calls this slot again with clean text, which ends the recursion.
void cMODBUSSetDlg::on_leTimeOut_textChanged(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    digits.truncate(kTimeoutDigits);
    if (digits != text)
        m_ui->leTimeOut->setText(digits);
    markTimeout();
}

// Index 0 is Two-Wire, the interface on which both directions share the line. The enabled check
// keeps an index change from opening the row while the LA inputs are selected.
void cMODBUSSetDlg::on_cbInterface_currentIndexChanged(int index) {
    setTimeoutRowEnabled(m_ui->cbInterface->isEnabled() && index == 0);
}

// The interface choice applies only to the RS485 port, so it is disabled here, and the channel
// rule then decides about the timeout.
void cMODBUSSetDlg::on_LAPortSelect() {
    m_ui->lbInterface->setEnabled(false);
    m_ui->cbInterface->setEnabled(false);
    on_SpinValueChanged();
}

void cMODBUSSetDlg::on_ExtPortSelect() {
    m_ui->lbInterface->setEnabled(true);
    m_ui->cbInterface->setEnabled(true);
    on_SpinValueChanged();
}

// On the RS485 port the row follows the Two-Wire choice. On the LA inputs it follows the channels:
// Tx 0 and Rx 0 enable it, Tx 0 and Rx 1 disable it.
void cMODBUSSetDlg::on_SpinValueChanged() {
    const bool sameLine = m_channelWidget->channel(0) == m_channelWidget->channel(1);
    if (hasProtocolPort() && m_channelWidget->isExtPortSelected())
        setTimeoutRowEnabled(m_ui->cbInterface->currentIndex() == 0);
    else
        setTimeoutRowEnabled(sameLine);
}
