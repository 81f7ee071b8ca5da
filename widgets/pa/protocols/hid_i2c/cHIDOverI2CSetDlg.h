#pragma once
// The HID over I2C settings page of the protocol dialog: channels, address
// mode and threshold.
#include "widgets/pa/framework/cCommonWidgetChange.h"

class cHIDOverI2CParam;
namespace Ui {
class cHIDOverI2CSetDlg;
}

class cHIDOverI2CSetDlg : public cCommonSetDlg {
    Q_OBJECT
public:
    cHIDOverI2CSetDlg(cHIDOverI2CParam* param, QWidget* parent = nullptr);
    ~cHIDOverI2CSetDlg() override;

    void doSettingOK() override;
    void doSettingDefault() override;

    Ui::cHIDOverI2CSetDlg* form() const { return m_ui; }

private:
    Ui::cHIDOverI2CSetDlg* m_ui;
    cHIDOverI2CParam* m_param;
};
