#pragma once
// The I2S settings page: the CLK, WS and data inputs, the threshold, the
// sample width, the framing mode, the latching edge and the clock range. The
// bit order and bit shift controls are built but hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cI2SParam;
namespace Ui {
class cI2SSetDlg;
}

class cI2SSetDlg : public cPASetPage<Ui::cI2SSetDlg, cI2SParam> {
    Q_OBJECT
public:
    explicit cI2SSetDlg(cI2SParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
};
