#pragma once
// The MDIO settings page: the MDC and MDIO inputs, the threshold, the sample
// rate, the preamble length and whether turnaround errors are ignored.
#include "widgets/pa/framework/PAFormPage.h"

class cMDIOParam;
namespace Ui {
class cMDIOSetDlg;
}

class cMDIOSetDlg : public cPASetPage<Ui::cMDIOSetDlg, cMDIOParam> {
    Q_OBJECT
public:
    explicit cMDIOSetDlg(cMDIOParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
};
