#pragma once
// The SMBus settings page of the protocol dialog: channels, address mode,
// PEC, clock stretching and threshold.
#include "widgets/pa/protocols/smbus/cSMBusFamilySetDlg.h"
#include "widgets/pa/framework/PAFormPage.h"

class cSMBusParam;
namespace Ui {
class cSMBusSetDlg;
}

class cSMBusSetDlg : public cPAFormOn<Ui::cSMBusSetDlg, cSMBusFamilySetDlg> {
    Q_OBJECT
public:
    cSMBusSetDlg(cSMBusParam* settings, QWidget* parent = nullptr);
};
