#pragma once
// The USB 1.1 page of the protocol settings dialog: the LA channels of D+ and
// D-, the bus rate (which sets the speed and the sample rate) and the LA
// threshold.
#include "widgets/pa/framework/PAFormPage.h"

class cUSB11Param;
namespace Ui {
class cUSB11SetDlg;
}

class cUSB11SetDlg : public cPASetPage<Ui::cUSB11SetDlg, cUSB11Param> {
    Q_OBJECT
public:
    static constexpr int kDefaultThreshold = 1600;

    cUSB11SetDlg(cUSB11Param* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
};
