#pragma once
// The Modbus filter panel of the PA window's filter dock: one address and one
// function code (two hexadecimal digits each) whose records are hidden.
#include "widgets/pa/framework/PAFormPage.h"

class cMODBUSFilter;
namespace Ui {
class MODBUSFilterWidget;
}

class MODBUSFilterWidget : public cPAFilterPanel<Ui::MODBUSFilterWidget, cMODBUSFilter> {
    Q_OBJECT
public:
    MODBUSFilterWidget(cMODBUSFilter* filter, QWidget* parent = nullptr);

    // The values of a typed text: hexadecimal digits of its first eight
    // characters paired in order, an 'x' dropping the digit before it, a
    // last unpaired digit dropped. Returns the count written (at most 4).
    static int pairHexDigits(const QString& text, qint32* values);

public slots:
    void on_m_edAddrValue_textChanged(const QString& arg1);
    void on_m_edFuncValue_textChanged(const QString& arg1);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
