#pragma once
// The LIN filter panel of the PA window's filter dock: an identifier, a
// protected identifier and a data byte (two hexadecimal digits each) whose
// records are hidden.
#include "widgets/pa/framework/cCommonWidgetChange.h"

class cLINFilter;
namespace Ui {
class LINFilterWidget;
}

class LINFilterWidget : public cCommonFilterDlg {
    Q_OBJECT
public:
    LINFilterWidget(cLINFilter* filter, QWidget* parent = nullptr);
    ~LINFilterWidget() override;

    void doFilterApply() override;
    void doFilterUpdate2UI() override;

    Ui::LINFilterWidget* form() const { return m_ui; }

private:
    Ui::LINFilterWidget* m_ui;
    cLINFilter* m_filter;
};
