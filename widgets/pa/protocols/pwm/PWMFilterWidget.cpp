#include "widgets/pa/protocols/pwm/PWMFilterWidget.h"

#include "engine/pa/protocols/pwm/cPWMFilter.h"
#include "ui_PWMFilterWidget.h"

// No filter is bound for the shared clear: clearing leaves the blob alone.
PWMFilterWidget::PWMFilterWidget(cPWMFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, nullptr, parent) {
    buildForm();
}
