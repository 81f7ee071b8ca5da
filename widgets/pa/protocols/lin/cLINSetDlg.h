#pragma once
// The LIN settings page of the protocol dialog: the LA channel and baud rate
// of the LIN line, the threshold, the checksum model, the LIN version and
// the polarity.
#include "widgets/pa/framework/PAFormPage.h"

class cLINParam;
namespace Ui {
class cLINSetDlg;
}

class cLINSetDlg : public cPASetPage<Ui::cLINSetDlg, cLINParam> {
    Q_OBJECT
public:
    cLINSetDlg(cLINParam* param, QWidget* parent = nullptr);

    void doSettingOK() override;
    void doSettingDefault() override;
};
