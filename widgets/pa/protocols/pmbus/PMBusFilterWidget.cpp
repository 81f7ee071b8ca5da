#include "widgets/pa/protocols/pmbus/PMBusFilterWidget.h"

#include "engine/pa/protocols/pmbus/cPMBusFilter.h"
#include "widgets/pa/protocols/smbus/SMBusFamilyFilterForm.h"
#include "ui_PMBusFilterWidget.h"

PMBusFilterWidget::PMBusFilterWidget(cPMBusFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    m_ui->setupUi(this);
    watchWidgets(this);
}

void PMBusFilterWidget::doFilterApply() {
    if (!m_filter)
        return;
    PMBusFilterBlob& f = m_filter->blob();
    applySMBusFamilyFilter(*m_ui, f, [&f](const QString& cmd) { f.command = smbusHexValue(cmd); });
    m_changed = false;
}

void PMBusFilterWidget::doFilterUpdate2UI() {
    m_changed = false;
    if (!m_filter || !m_filter->blob().enable)
        return;
    const PMBusFilterBlob& f = m_filter->blob();
    clearWidgets(this);
    showSMBusFamilyFilter(*m_ui, f, QString::number(quint32(f.command), 16).toUpper());
    m_changed = false;
}
