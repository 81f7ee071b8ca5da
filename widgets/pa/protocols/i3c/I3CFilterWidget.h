#pragma once
// The I3C filter panel of the PA window's filter dock: up to eight
// conditions (frame kind and command code) and whether the records that
// meet one are hidden or are the only ones shown.
#include "engine/pa/protocols/i3c/cI3CFilter.h"
#include "widgets/pa/framework/PAConditionPanel.h"

#include <functional>

class I3CFilterSettingDlg;
namespace Ui {
class I3CFilterWidget;
}

class I3CFilterWidget
    : public cPAConditionPanel<Ui::I3CFilterWidget, cI3CFilter, I3CFilterBlob, &I3CFilterBlob::frameSelector,
                               &I3CFilterBlob::commandSelector> {
    Q_OBJECT
public:
    explicit I3CFilterWidget(cI3CFilter* filter, QWidget* parent = nullptr);

    // Runs the condition editor; exec() unless a test answers it.
    std::function<int(I3CFilterSettingDlg*)> runConditionDialog;

public slots:
    void on_bnAddCondition_clicked();
    void on_bnDelete_clicked();

protected:
    QString listText(int index) const override;
    QString commandText(int index) const override;
};
