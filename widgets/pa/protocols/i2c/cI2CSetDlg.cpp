/*
 * Adds a sample rate list to the shared I2C page. The constructor fills the list and hands
 * setUpPage the addresses of the blob's fields; OK stores the rate index and passes the matching
 * rate to storePage.
 */
#include "widgets/pa/protocols/i2c/cI2CSetDlg.h"

#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "ui_cI2CSetDlg.h"

// The order must match the texts added to cbSampleRate, because the list index selects the rate:
// index 2 is "5MHz" and 5,000,000.
const quint64 cI2CSetDlg::kRates[8] = {1000000,  2000000,  5000000,   10000000,
                                       20000000, 50000000, 100000000, 200000000};

namespace {
constexpr int kOfferedRates = 6;
constexpr int kI2CClkDialogMode = 0;
} // namespace

cI2CSetDlg::cI2CSetDlg(cI2CParam* param, QWidget* parent) : cPAFormOn(param, parent), m_param(param) {
    m_ui->setupUi(this);
    I2CSettingsBlob& s = m_param->blob();
    m_ui->cbSampleRate->addItems({"1MHz", "2MHz", "5MHz", "10MHz", "20MHz", "50MHz"});
    // An index outside 0 to 5 shows as 2, the same 5 MHz that doSettingDefault selects.
    m_ui->cbSampleRate->setCurrentIndex(s.rateIndex >= 0 && s.rateIndex < kOfferedRates ? s.rateIndex : 2);
    // With the port chosen OK keeps the rows' channels.
    setUpPage(i2cFamilyPageControls(m_ui.get()),
              {&s.sclChannel, &s.sdaChannel, &s.addressMode, &s.clockStretching, &s.stretchDetect,
               &s.timeoutCheck, &s.timeoutNs, &s.violationCheck, &s.samplePeriodNs},
              {kI2CProtocolCode, s.portKind, tr("I2C Ver. 2.1"), kI2CClkDialogMode, false});
}

void cI2CSetDlg::doSettingOK() {
    I2CSettingsBlob& s = m_param->blob();
    // The clamp keeps the lookup in range; no selection, -1, becomes index 0 and 1 MHz.
    s.rateIndex = qBound(0, m_ui->cbSampleRate->currentIndex(), kOfferedRates - 1);
    storePage(kRates[s.rateIndex]);
    s.portKind = 5;
    s.header.layoutSelector = 32;
}

void cI2CSetDlg::doSettingDefault() {
    defaultPage();
    m_ui->cbSampleRate->setCurrentIndex(2);
}
