#pragma once
// The HID over I2C filter panel of the PA window's filter dock: hides
// descriptor records, the records that are not, and reads or writes.
#include "widgets/pa/framework/PAFormPage.h"

class cHIDOverI2CFilter;
namespace Ui {
class HIDOverI2CFilterWidget;
}

class HIDOverI2CFilterWidget : public cPAFilterPanel<Ui::HIDOverI2CFilterWidget, cHIDOverI2CFilter> {
    Q_OBJECT
public:
    HIDOverI2CFilterWidget(cHIDOverI2CFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
