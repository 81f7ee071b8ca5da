#pragma once
// The 10BASE-T1S filter panel: destination and source address,
// EtherType/Length and the first data bytes, each with its "Not".
#include "widgets/pa/framework/PAFormPage.h"

class cXBaseT1SFilter;
namespace Ui {
class XBaseT1SFilterWidget;
}

class XBaseT1SFilterWidget : public cPAFilterPanel<Ui::XBaseT1SFilterWidget, cXBaseT1SFilter> {
    Q_OBJECT
public:
    explicit XBaseT1SFilterWidget(cXBaseT1SFilter* filter, QWidget* parent = nullptr);

    // The inputs emptied and the enable word's low byte set: the window's
    // own clear, which runs next, switches the filter off.
    void doFilterClear() override;

    // The data text into words at pQui32, their number into the blob.
    Q_INVOKABLE void QStr2QUI32Buf(QString Qstr, quint32* pQui32);
    // The blob's number of words at pQui32 as text.
    Q_INVOKABLE QString QUI32Buf2QStr(quint32* pQui32);

protected:
    bool applyFilter() override;
    void showFilter() override;
};
