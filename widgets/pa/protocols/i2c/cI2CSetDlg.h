#pragma once
// The I2C settings page of the protocol dialog: channels, sample rate,
// address mode, clock stretching and threshold.
#include "widgets/pa/protocols/i2c/cI2CFamilySetDlg.h"
#include "widgets/pa/framework/PAFormPage.h"

class cI2CParam;
namespace Ui {
class cI2CSetDlg;
}

class cI2CSetDlg : public cPAFormOn<Ui::cI2CSetDlg, cI2CFamilySetDlg> {
    Q_OBJECT
public:
    // Rates the sample-rate list offers, then two it does not.
    static const quint64 kRates[8];

    cI2CSetDlg(cI2CParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;

private:
    cI2CParam* m_param;
};
