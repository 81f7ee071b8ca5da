#pragma once
// The DisplayPort AUX filter panel of the PA window's filter dock: checked
// request kinds, reply kinds and DPCD registers, the two wake signals, the
// detail rows and "Unknown" rows are hidden from the report.
#include "widgets/pa/framework/PAFormPage.h"

class cDP_AUXFilter;
class QListWidget;
namespace Ui {
class DP_AUXFilterWidget;
}

class DP_AUXFilterWidget : public cPAFilterPanel<Ui::DP_AUXFilterWidget, cDP_AUXFilter> {
    Q_OBJECT
public:
    DP_AUXFilterWidget(cDP_AUXFilter* filter, QWidget* parent = nullptr);

    void doFilterClear() override;

public slots:
    void on_pbSelAllSource_clicked();
    void on_pbSelAllSink_clicked();
    void on_pbSelAllAddr_clicked();
    void on_pbDelAllSource_clicked();
    void on_pbDelAllSink_clicked();
    void on_pbDelAllAddr_clicked();

protected:
    bool applyFilter() override;
    void showFilter() override;

private:
    // Every row of list checked or unchecked, signalled as one edit.
    void checkAll(QListWidget* list, bool on);
};
