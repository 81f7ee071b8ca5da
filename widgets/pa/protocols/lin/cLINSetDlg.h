#pragma once
// The LIN settings page of the protocol dialog: the LA channel and baud rate
// of the LIN line, the threshold, the checksum model, the LIN version and
// the polarity.
#include "widgets/pa/framework/cCommonWidgetChange.h"

class cLINParam;
namespace Ui {
class cLINSetDlg;
}

class cLINSetDlg : public cCommonSetDlg {
    Q_OBJECT
public:
    cLINSetDlg(cLINParam* param, QWidget* parent = nullptr);
    ~cLINSetDlg() override;

    void doSettingOK() override;
    void doSettingDefault() override;

    Ui::cLINSetDlg* form() const { return m_ui; }

private:
    Ui::cLINSetDlg* m_ui;
    cLINParam* m_param;
};
