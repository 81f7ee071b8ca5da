/*
 * Moves the PMBus filter between its blob and the form through the helpers shared with the SMBus
 * family, adding only the handling of the command field.
 */
#include "widgets/pa/protocols/pmbus/PMBusFilterWidget.h"

#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "widgets/pa/protocols/smbus/SMBusFamilyFilterForm.h"
#include "ui_PMBusFilterWidget.h"

PMBusFilterWidget::PMBusFilterWidget(cPMBusFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

bool PMBusFilterWidget::applyFilter() {
    PMBusFilterBlob& f = m_filter->blob();
    applySMBusFamilyFilter(*m_ui, f, [&f](const QString& cmd) { f.command = smbusHexValue(cmd); });
    return true;
}

void PMBusFilterWidget::showFilter() {
    const PMBusFilterBlob& f = m_filter->blob();
    // The command is shown in upper-case hexadecimal without prefix or padding, so 10 appears as
    // "A".
    showSMBusFamilyFilter(*m_ui, f, QString::number(quint32(f.command), 16).toUpper());
}
