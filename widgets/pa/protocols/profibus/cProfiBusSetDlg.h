#pragma once
// The PROFIBUS settings page of the protocol dialog: the bus line on an LA
// channel or on the instrument's RS485 Tx port, the baud rate, the start-bit
// polarity and the LA threshold.
#include "widgets/pa/framework/PAFormPage.h"

class cProfiBusParam;
namespace Ui {
class cProfiBusSetDlg;
}

class cProfiBusSetDlg : public cPASetPage<Ui::cProfiBusSetDlg, cProfiBusParam> {
    Q_OBJECT
public:
    static constexpr int kDefaultThreshold = 1600;

    cProfiBusSetDlg(cProfiBusParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
};
