#pragma once
// The PMBus filter panel of the PA window's filter dock: edits the PMBus
// record filter (address, command, PEC, acknowledge and direction).
#include "widgets/pa/framework/cCommonWidgetChange.h"

class cPMBusFilter;
namespace Ui {
class PMBusFilterWidget;
}

class PMBusFilterWidget : public cCommonFilterDlg {
    Q_OBJECT
public:
    PMBusFilterWidget(cPMBusFilter* filter, QWidget* parent = nullptr);
    ~PMBusFilterWidget() override;

    void doFilterApply() override;
    void doFilterUpdate2UI() override;

    Ui::PMBusFilterWidget* form() const { return m_ui; }

private:
    Ui::PMBusFilterWidget* m_ui;
    cPMBusFilter* m_filter;
};
