#pragma once
// The I3C filter panel of the PA window's filter dock: up to eight
// conditions (frame kind and command code) and whether the records that
// meet one are hidden or are the only ones shown.
#include "widgets/pa/framework/PAFormPage.h"
#include "engine/pa/protocols/i3c/cI3CFilter.h"

#include <functional>

class I3CFilterSettingDlg;
class QStandardItemModel;
namespace Ui {
class I3CFilterWidget;
}

class I3CFilterWidget : public cPAFilterPanel<Ui::I3CFilterWidget, cI3CFilter> {
    Q_OBJECT
public:
    explicit I3CFilterWidget(cI3CFilter* filter, QWidget* parent = nullptr);

    void doFilterClear() override;
    void doFilterUpdate2UI() override;

    void refreshConditionList();

    QStandardItemModel* model() const { return m_model; }
    const I3CFilterBlob& workingCopy() const { return m_work; }
    // Runs the condition editor; exec() unless a test answers it.
    std::function<int(I3CFilterSettingDlg*)> runConditionDialog;

public slots:
    void on_bnAddCondition_clicked();
    void on_bnDelete_clicked();

protected:
    bool applyFilter() override;

private:
    void takeBlob();
    void updateButtons();

    QStandardItemModel* m_model;
    I3CFilterBlob m_work;
};
