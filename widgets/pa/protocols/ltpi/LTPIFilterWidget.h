#pragma once
// The filter panel of an LTPI report: frame kinds and direction for the
// main report, tunnel channels for the tunnel report; the checked items
// are shown only or hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cLTPIFilter;
namespace Ui {
class LTPIFilterWidget;
}

class LTPIFilterWidget : public cPAFilterPanel<Ui::LTPIFilterWidget, cLTPIFilter> {
    Q_OBJECT
public:
    explicit LTPIFilterWidget(cLTPIFilter* filter, QWidget* parent = nullptr);

    bool isSecondary() const { return m_secondary; }
    // Every item checked, both directions, "Show only checked"; the filter off.
    void doFilterClear() override;

protected:
    bool applyFilter() override;
    void showFilter() override;

private:
    bool m_secondary;
};
