/*
 * Links six check boxes to the hide fields of the filter blob: applyFilter goes from the boxes to
 * the blob and showFilter goes back. The two have to agree on the number that marks a field as
 * hidden.
 */
#include "widgets/pa/protocols/hid_over_i2c/HIDOverI2CFilterWidget.h"

#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CFilter.h"
#include "ui_HIDOverI2CFilterWidget.h"

HIDOverI2CFilterWidget::HIDOverI2CFilterWidget(cHIDOverI2CFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

bool HIDOverI2CFilterWidget::applyFilter() {
    HIDOverI2CFilterBlob& f = m_filter->blob();
    // Each row names a box, its field and the number that stands for hidden. Reads use 2 and
    // writes use 3, the same values showFilter tests for.
    const HideBox<qint32> rows[] = {
        {m_ui->m_CK_HID, &f.hideHidDescriptor, 1},
        {m_ui->m_CK_NotHID, &f.hideNonHidDescriptor, 1},
        {m_ui->m_CK_ReportDesc, &f.hideReportDescriptor, 1},
        {m_ui->m_CK_NotReportDesc, &f.hideNonReportDescriptor, 1},
        {m_ui->m_CK_Read, &f.hideRead, 2},
        {m_ui->m_CK_Write, &f.hideWrite, 3},
    };
    applyHideBoxes(rows, f.header.enable);
    return true;
}

void HIDOverI2CFilterWidget::showFilter() {
    const HIDOverI2CFilterBlob& f = m_filter->blob();
    m_ui->m_CK_HID->setChecked(f.hideHidDescriptor != 0);
    m_ui->m_CK_NotHID->setChecked(f.hideNonHidDescriptor != 0);
    m_ui->m_CK_ReportDesc->setChecked(f.hideReportDescriptor != 0);
    m_ui->m_CK_NotReportDesc->setChecked(f.hideNonReportDescriptor != 0);
    // Only the exact marker counts here, so a stored 1 leaves the box unchecked.
    m_ui->m_CK_Read->setChecked(f.hideRead == 2);
    m_ui->m_CK_Write->setChecked(f.hideWrite == 3);
}
