#pragma once
// The SPI filter panel: a word pattern per data line, each with its "Not",
// and the line whose records are all hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cSPIFilter;
namespace Ui {
class SPIFilterWidget;
}

class SPIFilterWidget : public cPAFilterPanel<Ui::SPIFilterWidget, cSPIFilter> {
    Q_OBJECT
public:
    explicit SPIFilterWidget(cSPIFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
