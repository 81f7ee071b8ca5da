#pragma once
// The CAN filter panel of the PA window's filter dock: edits the CAN record
// filter (two identifier ranges, frame formats, a data-length range, errors).
#include "widgets/pa/framework/PAFormPage.h"

class cCANFilter;
class QLineEdit;
namespace Ui {
class CANFilterWidget;
}

class CANFilterWidget : public cPAFilterPanel<Ui::CANFilterWidget, cCANFilter> {
    Q_OBJECT
public:
    CANFilterWidget(cCANFilter* filter, QWidget* parent = nullptr);

    void doFilterClear() override;

protected:
    bool applyFilter() override;
    void showFilter() override;
    QList<QLineEdit*> checkedEntries() const override;
    bool entryValid(const QLineEdit* edit) const override;
};
