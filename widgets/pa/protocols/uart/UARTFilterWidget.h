#pragma once
// The UART filter panel of the PA window's filter dock: picks the line
// (Tx or Rx) whose records the report hides.
#include "widgets/pa/framework/cCommonWidgetChange.h"

class cUARTFilter;
namespace Ui {
class UARTFilterWidget;
}

class UARTFilterWidget : public cCommonFilterDlg {
    Q_OBJECT
public:
    UARTFilterWidget(cUARTFilter* filter, QWidget* parent = nullptr);
    ~UARTFilterWidget() override;

    void doFilterApply() override;
    // Clear is the shared one of the base.
    void doFilterUpdate2UI() override;

    Ui::UARTFilterWidget* form() const { return m_ui; }

private:
    Ui::UARTFilterWidget* m_ui;
    cUARTFilter* m_filter;
};
