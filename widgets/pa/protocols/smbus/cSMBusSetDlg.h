#pragma once
// The SMBus settings page of the protocol dialog: channels, address mode,
// PEC, clock stretching and threshold.
#include "widgets/pa/protocols/smbus/cSMBusFamilySetDlg.h"

class cSMBusParam;
namespace Ui {
class cSMBusSetDlg;
}

class cSMBusSetDlg : public cSMBusFamilyPageOn<Ui::cSMBusSetDlg> {
    Q_OBJECT
public:
    cSMBusSetDlg(cSMBusParam* settings, QWidget* parent = nullptr);
};
