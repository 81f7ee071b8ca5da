#pragma once
// The PWM filter panel: PWM keeps no records to filter, so the panel is an
// empty form whose Apply, Clear and Update change nothing.
#include "widgets/pa/framework/PAFormPage.h"

class cPWMFilter;
namespace Ui {
class PWMFilterWidget;
}

class PWMFilterWidget : public cPAFilterPanel<Ui::PWMFilterWidget, cPWMFilter> {
    Q_OBJECT
public:
    explicit PWMFilterWidget(cPWMFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override { return true; }
};
