#pragma once
// The UART filter panel of the PA window's filter dock: picks the line
// (Tx or Rx) whose records the report hides.
#include "widgets/pa/framework/PAFormPage.h"

class cUARTFilter;
namespace Ui {
class UARTFilterWidget;
}

class UARTFilterWidget : public cPAFilterPanel<Ui::UARTFilterWidget, cUARTFilter> {
    Q_OBJECT
public:
    // Clear is the shared one of the base.
    UARTFilterWidget(cUARTFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
