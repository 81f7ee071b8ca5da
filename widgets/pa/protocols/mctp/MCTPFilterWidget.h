#pragma once
// The MCTP filter panel of the PA window's filter dock, one for the packet
// list (which 0) and one for the message list (which 1): up to eight
// conditions, and whether the records that meet one are hidden or are the
// only ones shown. It edits a working copy until Apply.
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "widgets/pa/framework/PAFormPage.h"

#include <functional>

class MCTPFilterSettingDlg;
class QStandardItemModel;
namespace Ui {
class MCTPFilterWidget;
}

class MCTPFilterWidget : public cPAFilterPanel<Ui::MCTPFilterWidget, cMCTPFilter> {
    Q_OBJECT
public:
    MCTPFilterWidget(cMCTPFilter* filter, int which, QWidget* parent = nullptr);

    void doFilterClear() override;
    void doFilterUpdate2UI() override;

    void refreshConditionList();

    QStandardItemModel* model() const { return m_model; }
    const MCTPFilterBlob& workingCopy() const { return m_work; }
    // Runs the condition editor; exec() unless a test answers it.
    std::function<int(MCTPFilterSettingDlg*)> runConditionDialog;

public slots:
    void on_bnAddCondition_clicked();
    void on_bnDelete_clicked();

protected:
    bool applyFilter() override;

private:
    void takeBlob();
    void updateButtons();
    bool isEmptyCondition(int i) const;

    int m_which;
    QStandardItemModel* m_model;
    MCTPFilterBlob m_work;
};
