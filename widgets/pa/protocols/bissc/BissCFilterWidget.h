#pragma once
// The BiSS-C filter panel: a list of register addresses (with "Not") and the
// record kinds whose records are hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cBissCFilter;
namespace Ui {
class BissCFilterWidget;
}

class BissCFilterWidget : public cPAFilterPanel<Ui::BissCFilterWidget, cBissCFilter> {
    Q_OBJECT
public:
    explicit BissCFilterWidget(cBissCFilter* filter, QWidget* parent = nullptr);

public slots:
    // The address text into at most eight values at pQui32Buf, their number
    // at pQui32Size; i32Type is unused.
    void UIUpdate2Param(QString Qstr, quint32* pQui32Buf, quint32* pQui32Size, int i32Type);
    // The values as two upper-case digits and a blank each.
    QString ParamUpdate2UI(quint32* pQui32Buf, quint32* pQui32Size);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
