#pragma once
// The PMBus settings page of the protocol dialog: channels, address mode,
// PEC, clock stretching and threshold.
#include "widgets/pa/protocols/smbus/cSMBusFamilySetDlg.h"

class cPMBusParam;
namespace Ui {
class cPMBusSetDlg;
}

class cPMBusSetDlg : public cSMBusFamilySetDlg {
    Q_OBJECT
public:
    cPMBusSetDlg(cPMBusParam* param, QWidget* parent = nullptr);
    ~cPMBusSetDlg() override;

    Ui::cPMBusSetDlg* form() const { return m_ui; }

private:
    Ui::cPMBusSetDlg* m_ui;
};
