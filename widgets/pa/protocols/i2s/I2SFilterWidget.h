#pragma once
// The I2S filter panel: the channel whose samples are hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cI2SFilter;
namespace Ui {
class I2SFilterWidget;
}

class I2SFilterWidget : public cPAFilterPanel<Ui::I2SFilterWidget, cI2SFilter> {
    Q_OBJECT
public:
    explicit I2SFilterWidget(cI2SFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
