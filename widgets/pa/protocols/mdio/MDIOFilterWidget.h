#pragma once
// The MDIO filter panel: a PHY address, a register/device address and a data
// word (hexadecimal, each with its "Not") and the operations whose frames are
// hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cMDIOFilter;
namespace Ui {
class MDIOFilterWidget;
}

class MDIOFilterWidget : public cPAFilterPanel<Ui::MDIOFilterWidget, cMDIOFilter> {
    Q_OBJECT
public:
    explicit MDIOFilterWidget(cMDIOFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
