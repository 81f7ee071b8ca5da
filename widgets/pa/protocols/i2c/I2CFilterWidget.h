#pragma once
// The I2C filter panel of the PA window's filter dock: edits the I2C record
// filter (addresses, data, acknowledge and direction).
#include "widgets/pa/framework/PAFormPage.h"

class cI2CFilter;
class QLineEdit;
namespace Ui {
class I2CFilterWidget;
}

class I2CFilterWidget : public cPAFilterPanel<Ui::I2CFilterWidget, cI2CFilter> {
    Q_OBJECT
public:
    I2CFilterWidget(cI2CFilter* filter, QWidget* parent = nullptr);

    void doFilterClear() override;

public slots:
    // Reads the data text: the number of values written to pQui32 (room for
    // 8), or -1 when the text is refused.
    int QStr2QUI32Buf(QString Qstr, quint32* pQui32);
    QString QUI32Buf2QStr(const quint32* pQui32);

protected:
    bool applyFilter() override;
    void showFilter() override;
    QList<QLineEdit*> checkedEntries() const override;
    bool entryValid(const QLineEdit* edit) const override;
};
