/*
 * Edits up to six PWM measurements, each with a pulse input and an optional direction input, plus
 * the mode, sample rate and RS485 sources. The constructor loads the blob and opens the groups as
 * a chain, in which a PWM becomes available once the one before it is on. The click handlers keep
 * that chain and the RS485 boxes consistent. OK passes the page's own parameter to Update, which
 * rebuilds the counts, masks and bit indexes from the controls.
 */
#include "widgets/pa/protocols/pwm/cPWMSetDlg.h"

#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/protocols/pwm/cPWMParam.h"
#include "widgets/foundation/VqSpinBox.h"
#include "widgets/pa/framework/PAComboFill.h"
#include "widgets/pa/framework/cThresWidget.h"
#include "widgets/resources/PWMModePictures.h"
#include "ui_cPWMSetDlg.h"

#include <QButtonGroup>
#include <QGridLayout>

#include <algorithm>
#include <iterator>

namespace {
constexpr int kDefaultThreshold = 1600;

struct PWMRate {
    const char* text;
    quint64 hz;
};
// The blob stores the position in this table, so reordering or inserting entries changes what a
// saved index means.
constexpr PWMRate kRates[] = {{"50KHz", 50000},     {"100KHz", 100000},  {"500KHz", 500000},
                              {"1MHz", 1000000},    {"5MHz", 5000000},   {"10MHz", 10000000},
                              {"20MHz", 20000000},  {"50MHz", 50000000}, {"100MHz", 100000000},
                              {"200MHz", 200000000}};
constexpr int kRateCount = int(sizeof kRates / sizeof kRates[0]);

// Puts a page-owned spin box in place of the form's.
VqSpinBox* replaceSpin(QGroupBox* group, QSpinBox* formSpin, int maximum, int value) {
    auto* spin = new VqSpinBox(group);
    spin->setRange(0, maximum);
    spin->setValue(value);
    // replaceWidget hands back the layout item of the old spin box and leaves its deletion to the
    // caller. The old box itself still belongs to the form, so it is only hidden.
    if (QLayout* layout = group->layout())
        delete layout->replaceWidget(formSpin, spin);
    formSpin->hide();
    return spin;
}
} // namespace

cPWMSetDlg::cPWMSetDlg(cPWMParam* param, QWidget* parent) : cPASetPage(param, parent) {
    initPWMModeResources();
    m_ui->setupUi(this);
    const PWMSettingsBlob& s = m_param->blob();

    auto* modes = new QButtonGroup(this);
    for (QRadioButton* r : {m_ui->m_RD_Duty, m_ui->m_RD_Freq, m_ui->m_RD_RPM})
        modes->addButton(r);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while all the buttons are cleared and restored before the stored mode is applied.
    modes->setExclusive(false);
    for (QAbstractButton* r : modes->buttons())
        r->setChecked(false);
    modes->setExclusive(true);
    // If the blob has several mode flags set, the last one checked stays on, because the group is
    // exclusive again.
    m_ui->m_RD_Duty->setChecked(s.modeDuty != 0);
    m_ui->m_RD_Freq->setChecked(s.modeFreq != 0);
    m_ui->m_RD_RPM->setChecked(s.modeRpm != 0);

    QGroupBox* groups[] = {m_ui->m_GB_PWM1, m_ui->m_GB_PWM2, m_ui->m_GB_PWM3,
                           m_ui->m_GB_PWM4, m_ui->m_GB_PWM5, m_ui->m_GB_PWM6};
    QSpinBox* pulses[] = {m_ui->m_SP_Pulse1, m_ui->m_SP_Pulse2, m_ui->m_SP_Pulse3,
                          m_ui->m_SP_Pulse4, m_ui->m_SP_Pulse5, m_ui->m_SP_Pulse6};
    QSpinBox* dirs[] = {m_ui->m_SP_Dir1, m_ui->m_SP_Dir2, m_ui->m_SP_Dir3,
                        m_ui->m_SP_Dir4, m_ui->m_SP_Dir5, m_ui->m_SP_Dir6};
    QCheckBox* dirChecks[] = {m_ui->m_CK_Dir1, m_ui->m_CK_Dir2, m_ui->m_CK_Dir3,
                              m_ui->m_CK_Dir4, m_ui->m_CK_Dir5, m_ui->m_CK_Dir6};
    QComboBox* dirMsgs[] = {m_ui->m_CB_DirMsg1, m_ui->m_CB_DirMsg2, m_ui->m_CB_DirMsg3,
                            m_ui->m_CB_DirMsg4, m_ui->m_CB_DirMsg5, m_ui->m_CB_DirMsg6};
    const int maxInput = protocolChannelsOr(s.header.protocolCode, 16) - 1;
    for (int k = 0; k < kPWMs; ++k) {
        m_group[k] = groups[k];
        m_dirCheck[k] = dirChecks[k];
        m_dirMsg[k] = dirMsgs[k];
        // Inputs are stored in pairs, pulse at 2k and direction at 2k + 1: the third PWM (k = 2)
        // uses entries 4 and 5.
        m_pulse[k] = replaceSpin(groups[k], pulses[k], maxInput, s.pwmChannels[2 * k]);
        m_dir[k] = replaceSpin(groups[k], dirs[k], maxInput, s.pwmChannels[2 * k + 1]);
    }

    for (int k = 0; k < kPWMs; ++k) {
        const bool on = s.pwmEnable[k] != 0, dir = s.dirEnable[k] != 0;
        m_group[k]->setChecked(on);
        m_group[k]->setEnabled(on);
        m_dir[k]->setEnabled(dir);
        m_dirCheck[k]->setChecked(dir);
        m_dirMsg[k]->setEnabled(dir);
    }
    m_group[1]->setEnabled(s.pwmEnable[0] != 0);
    // The first PWM that is off is opened so that the user can add it. With the first two on, the
    // third group becomes available and the later ones stay closed.
    for (int k = 0; k < kPWMs; ++k)
        if (!s.pwmEnable[k]) {
            m_group[k]->setEnabled(true);
            break;
        }

    // The Tx line can only feed the first PWM and the Rx line only the second, so each box depends
    // on its PWM being on.
    m_ui->m_CK_RS485_TX->setEnabled(s.pwmEnable[0] != 0);
    m_ui->m_CK_RS485_TX->setChecked(s.rs485Tx != 0);
    m_ui->m_CK_RS485_RX->setEnabled(s.pwmEnable[1] != 0);
    m_ui->m_CK_RS485_RX->setChecked(s.rs485Rx != 0);

    for (int k = 0; k < kPWMs; ++k)
        paFillCombo(m_dirMsg[k], {tr("High(1): Positive"), tr("Low(0): Positive")}, s.dirPolarity[k]);
    QStringList rates;
    for (const PWMRate& r : kRates)
        rates << QLatin1String(r.text);
    paFillCombo(m_ui->m_CB_SampleRate, rates, s.sampleRateIndex);

    // When an RS485 line supplies the pulse, the LA pulse input and the direction box of that PWM
    // are not editable.
    m_pulse[0]->setEnabled(!s.rs485Tx);
    m_dirCheck[0]->setEnabled(!s.rs485Tx);
    m_pulse[1]->setEnabled(!s.rs485Rx);
    m_dirCheck[1]->setEnabled(!s.rs485Rx);

    placeThreshold(m_ui->m_ThresGridLayout);
    watchWidgets(this);
}

void cPWMSetDlg::doSettingOK() {
    Update(m_param);
}

// Writes the controls into the given settings and does nothing for null. The counts, used flags
// and bit indexes are reset first, because the code below adds to the counts and fills only the
// bit indexes in use.
void cPWMSetDlg::Update(cPWMParam* settings) {
    if (!settings)
        return;
    PWMSettingsBlob& s = settings->blob();
    s.pwmCount = 0;
    std::fill(std::begin(s.pwmSignalUsed), std::end(s.pwmSignalUsed), quint8(0));
    for (auto& bits : s.pwmBitIndex)
        bits[0] = bits[1] = kPWMBitUnset;

    // A combo without a selection gives -1, which is raised to 0 and so stores the first rate, 50
    // kHz.
    const int rateIndex = qBound(0, m_ui->m_CB_SampleRate->currentIndex(), kRateCount - 1);
    s.sampleRateIndex = rateIndex;
    settings->setSampleRate(kRates[rateIndex].hz);
    s.rs485Tx = m_ui->m_CK_RS485_TX->isChecked() ? 1 : 0;
    s.rs485Rx = m_ui->m_CK_RS485_RX->isChecked() ? 1 : 0;
    for (int k = 0; k < kPWMs; ++k) {
        s.pwmChannels[2 * k] = m_pulse[k]->value();
        s.pwmChannels[2 * k + 1] = m_dir[k]->value();
    }
    // Without RS485 the mask gathers the inputs of all PWMs, including those that are off. The
    // default inputs 0 to 11 give 0x0FFF. Either RS485 line switches the whole setup to the port
    // mask.
    if (!s.rs485Tx && !s.rs485Rx) {
        s.header.extPort = 0;
        quint32 mask = 0;
        for (qint32 input : s.pwmChannels)
            if (input >= 0 && input < 16)
                mask |= 1u << input;
        s.header.channelMask = quint16(mask);
    } else {
        s.header.extPort = 1;
        s.header.channelMask = 0xC000;
    }
    for (int k = 0; k < kPWMs; ++k)
        s.pwmEnable[k] = m_group[k]->isChecked() ? 1 : 0;
    // The flags are 0 or 1, so adding them counts the enabled PWMs.
    for (quint8 on : s.pwmEnable)
        s.pwmCount += on;
    // The signal count starts from the PWMs and grows by one per direction input: two PWMs, one of
    // them with direction, make 3.
    s.signalCount = s.pwmCount;
    s.modeDuty = m_ui->m_RD_Duty->isChecked() ? 1 : 0;
    s.modeFreq = m_ui->m_RD_Freq->isChecked() ? 1 : 0;
    s.modeRpm = m_ui->m_RD_RPM->isChecked() ? 1 : 0;
    // A checked direction box counts even while disabled.
    for (int k = 0; k < kPWMs; ++k) {
        s.dirEnable[k] = m_dirCheck[k]->isChecked() ? 1 : 0;
        s.signalCount += s.dirEnable[k];
        s.pwmSignalUsed[2 * k] = s.pwmEnable[k];
        s.pwmSignalUsed[2 * k + 1] = s.dirEnable[k];
        s.dirPolarity[k] = paComboIndex(m_dirMsg[k]);
    }
    // On LA inputs the bit index is the channel number, and a PWM that is off keeps the unset
    // marker. On the port only the first pulse entries of PWM 1 and PWM 2 can be filled; all
    // others stay unset.
    if (s.header.extPort == 0) {
        for (int k = 0; k < kPWMs; ++k) {
            if (!s.pwmEnable[k])
                continue;
            s.pwmBitIndex[k][0] = quint8(s.pwmChannels[2 * k]);
            if (s.dirEnable[k])
                s.pwmBitIndex[k][1] = quint8(s.pwmChannels[2 * k + 1]);
        }
    } else {
        if (s.rs485Tx)
            s.pwmBitIndex[0][0] = kPWMRs485TxInput;
        if (s.rs485Rx)
            s.pwmBitIndex[1][0] = kPWMRs485RxInput;
    }
    s.header.laThreshold = quint16(m_thresWidget->threshold());
}

void cPWMSetDlg::doSettingDefault() {
    m_group[1]->setEnabled(true);
    m_ui->m_RD_Duty->setChecked(true);
    m_ui->m_RD_Freq->setChecked(false);
    m_ui->m_RD_RPM->setChecked(false);
    // Pulses go to even inputs and directions to odd ones, so the third PWM gets inputs 4 and 5.
    // Directions start unchecked, with their input and polarity controls disabled to match.
    for (int k = 0; k < kPWMs; ++k) {
        m_dir[k]->setEnabled(false);
        m_dirMsg[k]->setEnabled(false);
        m_dirMsg[k]->setCurrentIndex(0);
        m_dirCheck[k]->setChecked(false);
        m_pulse[k]->setValue(2 * k);
        m_dir[k]->setValue(2 * k + 1);
    }
    m_thresWidget->setThresholdEnabled(false);
    m_thresWidget->setThreshold(kDefaultThreshold);
}

// Keeps the enabled PWMs an unbroken run from the first. Checking one opens only the next, while
// unchecking one clears and closes all later ones: turning off the second also turns off the third
// to sixth.
void cPWMSetDlg::groupClicked(int k, bool checked) {
    if (checked) {
        if (k + 1 < kPWMs)
            m_group[k + 1]->setEnabled(true);
    } else {
        m_dirCheck[k]->setChecked(false);
        for (int later = k + 1; later < kPWMs; ++later) {
            m_group[later]->setChecked(false);
            m_group[later]->setEnabled(false);
            m_dirCheck[later]->setChecked(false);
        }
    }
    // Turning off the first PWM releases both RS485 boxes, because the loop above has turned off
    // the second PWM as well. Turning off the second releases only Rx.
    if (k == 0) {
        m_ui->m_CK_RS485_TX->setEnabled(checked);
        if (!checked) {
            m_ui->m_CK_RS485_TX->setChecked(false);
            m_ui->m_CK_RS485_RX->setEnabled(false);
            m_ui->m_CK_RS485_RX->setChecked(false);
        }
    } else if (k == 1) {
        m_ui->m_CK_RS485_RX->setEnabled(checked);
        if (!checked)
            m_ui->m_CK_RS485_RX->setChecked(false);
    }
}

// The direction input and its polarity are editable only while the direction box is checked.
void cPWMSetDlg::directionClicked(int k, bool checked) {
    m_dir[k]->setEnabled(checked);
    m_dirMsg[k]->setEnabled(checked);
}

// Tx takes the place of the first PWM's LA pulse input, so that input and its direction box are
// locked while Tx is checked.
void cPWMSetDlg::on_m_CK_RS485_TX_clicked(bool checked) {
    m_pulse[0]->setEnabled(!checked);
    m_dirCheck[0]->setEnabled(!checked);
}

// The same rule for Rx and the second PWM.
void cPWMSetDlg::on_m_CK_RS485_RX_clicked(bool checked) {
    m_pulse[1]->setEnabled(!checked);
    m_dirCheck[1]->setEnabled(!checked);
}
