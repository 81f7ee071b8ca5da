#pragma once
// The HID over I2C settings page of the protocol dialog: channels, address
// mode and threshold.
#include "widgets/pa/framework/PAFormPage.h"

class cHIDOverI2CParam;
namespace Ui {
class cHIDOverI2CSetDlg;
}

class cHIDOverI2CSetDlg : public cPASetPage<Ui::cHIDOverI2CSetDlg, cHIDOverI2CParam> {
    Q_OBJECT
public:
    cHIDOverI2CSetDlg(cHIDOverI2CParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
};
