#pragma once
// The USB 1.1 filter panel of the PA window's filter dock: one box per
// packet type whose records the report hides.
#include "widgets/pa/framework/PAFormPage.h"

class QCheckBox;
class cUSB11Filter;
namespace Ui {
class USB11FilterWidget;
}

class USB11FilterWidget : public cPAFilterPanel<Ui::USB11FilterWidget, cUSB11Filter> {
    Q_OBJECT
public:
    // Clear is the shared one of the base.
    USB11FilterWidget(cUSB11Filter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;

private:
    // The box of each hide flag, index = record type.
    QCheckBox* m_boxes[10] = {};
};
