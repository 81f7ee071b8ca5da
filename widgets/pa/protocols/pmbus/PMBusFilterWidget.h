#pragma once
// The PMBus filter panel of the PA window's filter dock: edits the PMBus
// record filter (address, command, PEC, acknowledge and direction).
#include "widgets/pa/framework/PAFormPage.h"

class cPMBusFilter;
namespace Ui {
class PMBusFilterWidget;
}

class PMBusFilterWidget : public cPAFilterPanel<Ui::PMBusFilterWidget, cPMBusFilter> {
    Q_OBJECT
public:
    PMBusFilterWidget(cPMBusFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
