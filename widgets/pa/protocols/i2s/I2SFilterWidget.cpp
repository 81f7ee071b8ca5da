/*
 * Stores the chosen list index as the channel to hide and selects it again when the filter is
 * shown. Index 0 is "None", so choosing it also switches the filter off.
 */
#include "widgets/pa/protocols/i2s/I2SFilterWidget.h"

#include "engine/pa/protocols/i2s/cI2SFilter.h"
#include "ui_I2SFilterWidget.h"

I2SFilterWidget::I2SFilterWidget(cI2SFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

bool I2SFilterWidget::applyFilter() {
    I2SFilterBlob& f = m_filter->blob();
    f.hideChannel = qMax(0, m_ui->m_cbFilterCh->currentIndex());
    f.header.enable = f.hideChannel != 0 ? 1 : 0;
    return true;
}

void I2SFilterWidget::showFilter() {
    const qint32 ch = m_filter->blob().hideChannel;
    // A channel from a file outside the list shows "None".
    m_ui->m_cbFilterCh->setCurrentIndex(ch >= 0 && ch < m_ui->m_cbFilterCh->count() ? ch : 0);
}
