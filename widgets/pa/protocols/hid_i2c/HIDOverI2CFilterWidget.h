#pragma once
// The HID over I2C filter panel of the PA window's filter dock: hides
// descriptor records, the records that are not, and reads or writes.
#include "widgets/pa/framework/cCommonWidgetChange.h"

class cHIDOverI2CFilter;
namespace Ui {
class HIDOverI2CFilterWidget;
}

class HIDOverI2CFilterWidget : public cCommonFilterDlg {
    Q_OBJECT
public:
    HIDOverI2CFilterWidget(cHIDOverI2CFilter* filter, QWidget* parent = nullptr);
    ~HIDOverI2CFilterWidget() override;

    void doFilterApply() override;
    void doFilterUpdate2UI() override;

    Ui::HIDOverI2CFilterWidget* form() const { return m_ui; }

private:
    Ui::HIDOverI2CFilterWidget* m_ui;
    cHIDOverI2CFilter* m_filter;
};
