#pragma once
// The BiSS-C settings page: the MA and SLO inputs, the threshold and the
// single-cycle data length in bits.
#include "widgets/pa/framework/PAFormPage.h"

class cBissCParam;
namespace Ui {
class cBissCSetDlg;
}

class cBissCSetDlg : public cPASetPage<Ui::cBissCSetDlg, cBissCParam> {
    Q_OBJECT
public:
    explicit cBissCSetDlg(cBissCParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
};
