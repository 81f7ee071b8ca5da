#pragma once
// The PMBus settings page of the protocol dialog: channels, address mode,
// PEC, clock stretching and threshold.
#include "widgets/pa/protocols/smbus/cSMBusFamilySetDlg.h"

class cPMBusParam;
namespace Ui {
class cPMBusSetDlg;
}

class cPMBusSetDlg : public cSMBusFamilyPageOn<Ui::cPMBusSetDlg> {
    Q_OBJECT
public:
    cPMBusSetDlg(cPMBusParam* param, QWidget* parent = nullptr);
};
