#pragma once
// The LIN filter panel of the PA window's filter dock: an identifier, a
// protected identifier and a data byte (two hexadecimal digits each) whose
// records are hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cLINFilter;
namespace Ui {
class LINFilterWidget;
}

class LINFilterWidget : public cPAFilterPanel<Ui::LINFilterWidget, cLINFilter> {
    Q_OBJECT
public:
    LINFilterWidget(cLINFilter* filter, QWidget* parent = nullptr);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
