#pragma once
// The MCTP filter panel of the PA window's filter dock, one for the packet
// list (which 0) and one for the message list (which 1): up to eight
// conditions, and whether the records that meet one are hidden or are the
// only ones shown. It edits a working copy until Apply.
#include "engine/pa/protocols/mctp/cMCTPFilter.h"
#include "widgets/pa/framework/PAConditionPanel.h"

#include <functional>

class MCTPFilterSettingDlg;
namespace Ui {
class MCTPFilterWidget;
}

class MCTPFilterWidget : public cPAConditionPanel<Ui::MCTPFilterWidget, cMCTPFilter, MCTPFilterBlob,
                                                  &MCTPFilterBlob::listIndex, &MCTPFilterBlob::commandIndex> {
    Q_OBJECT
public:
    MCTPFilterWidget(cMCTPFilter* filter, int which, QWidget* parent = nullptr);

    // Runs the condition editor; exec() unless a test answers it.
    std::function<int(MCTPFilterSettingDlg*)> runConditionDialog;

public slots:
    void on_bnAddCondition_clicked();
    void on_bnDelete_clicked();

protected:
    QString listText(int index) const override;
    QString commandText(int index) const override;
    // An empty condition (from a file) is kept but not listed.
    bool isListed(int i) const override;

private:
    int m_which;
};
