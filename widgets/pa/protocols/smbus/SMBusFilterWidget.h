#pragma once
// The SMBus filter panel of the PA window's filter dock: edits the SMBus
// record filter (address, commands, PEC, acknowledge and direction).
#include "widgets/pa/framework/cCommonWidgetChange.h"

class cSMBusFilter;
namespace Ui {
class SMBusFilterWidget;
}

class SMBusFilterWidget : public cCommonFilterDlg {
    Q_OBJECT
public:
    SMBusFilterWidget(cSMBusFilter* filter, QWidget* parent = nullptr);
    ~SMBusFilterWidget() override;

    void doFilterApply() override;
    void doFilterClear() override;
    void doFilterUpdate2UI() override;

    Ui::SMBusFilterWidget* form() const { return m_ui; }

private:
    Ui::SMBusFilterWidget* m_ui;
    cSMBusFilter* m_filter;
};
