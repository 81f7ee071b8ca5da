#pragma once
// The SMBus filter panel of the PA window's filter dock: edits the SMBus
// record filter (address, commands, PEC, acknowledge and direction).
#include "widgets/pa/framework/PAFormPage.h"

class cSMBusFilter;
namespace Ui {
class SMBusFilterWidget;
}

class SMBusFilterWidget : public cPAFilterPanel<Ui::SMBusFilterWidget, cSMBusFilter> {
    Q_OBJECT
public:
    SMBusFilterWidget(cSMBusFilter* filter, QWidget* parent = nullptr);

    void doFilterClear() override;

protected:
    bool applyFilter() override;
    void showFilter() override;
};
