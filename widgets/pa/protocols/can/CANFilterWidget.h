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
    bool inputValid() const override;

protected:
    bool applyFilter() override;
    void showFilter() override;

private:
    // Marks an entry whose text is refused.
    void checkEntry(QLineEdit* edit);
    bool entryValid(const QLineEdit* edit) const;
    QList<QLineEdit*> entries() const;
};
