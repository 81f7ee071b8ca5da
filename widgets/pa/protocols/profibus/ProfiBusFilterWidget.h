#pragma once
// The PROFIBUS filter panel of the PA window's filter dock: for each telegram
// kind (SD1 to SD4) and the short acknowledgement SC, hide it or keep only it.
#include "widgets/pa/framework/PAFormPage.h"

class cProfiBusFilter;
class QCheckBox;
namespace Ui {
class ProfiBusFilterWidget;
}

class ProfiBusFilterWidget : public cPAFilterPanel<Ui::ProfiBusFilterWidget, cProfiBusFilter> {
    Q_OBJECT
public:
    ProfiBusFilterWidget(cProfiBusFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;

private:
    // The boxes in the order of the blob's flags (40..49).
    QCheckBox* box(int flag) const;
};
