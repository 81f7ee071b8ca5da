#pragma once
// The Modbus settings page of the protocol dialog ("RS485 Settings"): the Tx
// and Rx LA channels or the instrument's RS485 port, the RS485 interface,
// the baud rate, frame mode, data bits, parity, idle polarity, the frame gap
// after which a two-wire line returns to transmit, and the LA threshold.
#include "widgets/pa/framework/PAFormPage.h"

class cMODBUSParam;
namespace Ui {
class cMODBUSSetDlg;
}

class cMODBUSSetDlg : public cPASetPage<Ui::cMODBUSSetDlg, cMODBUSParam> {
    Q_OBJECT
public:
    static constexpr int kDefaultBaud = 9600;
    static constexpr int kDefaultThreshold = 1600;

    cMODBUSSetDlg(cMODBUSParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
    // False while the frame-gap row is in use and its edit is empty.
    bool inputValid() const override;

public slots:
    void on_leTimeOut_textChanged(const QString& text);
    void on_cbInterface_currentIndexChanged(int index);
    void on_LAPortSelect();
    void on_ExtPortSelect();
    void on_SpinValueChanged();

private:
    void setTimeoutRowEnabled(bool on);
    void markTimeout();
};
