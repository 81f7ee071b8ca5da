#pragma once
// The PMBus settings page of the protocol dialog: channels, address mode,
// PEC, clock stretching and threshold.
#include "widgets/pa/protocols/smbus/cSMBusFamilySetDlg.h"
#include "widgets/pa/framework/PAFormPage.h"

class cPMBusParam;
namespace Ui {
class cPMBusSetDlg;
}

class cPMBusSetDlg : public cPAFormOn<Ui::cPMBusSetDlg, cSMBusFamilySetDlg> {
    Q_OBJECT
public:
    cPMBusSetDlg(cPMBusParam* param, QWidget* parent = nullptr);
};
