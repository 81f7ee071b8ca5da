/*
 * Turns the two pattern texts, their Not boxes and the hidden line into the SPI filter's blob and
 * back. The filter object keeps the typed texts beside the parsed values: applyFilter stores both,
 * and showFilter puts the texts back as they were typed.
 */
#include "widgets/pa/protocols/spi/SPIFilterWidget.h"

#include "engine/pa/protocols/spi/SPIFilterText.h"
#include "engine/pa/protocols/spi/cSPIFilter.h"
#include "ui_SPIFilterWidget.h"

#include <cstring>

SPIFilterWidget::SPIFilterWidget(cSPIFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    m_ui->setupUi(this);
    // The panel starts without patterns; the enable word and the Not flags stay.
    if (m_filter) {
        SPIFilterBlob& f = m_filter->blob();
        f.sdiCount = f.sdoCount = 0;
        f.sdiOn = f.sdoOn = 0;
        std::memset(f.sdiValues, 0, sizeof f.sdiValues);
        std::memset(f.sdoValues, 0, sizeof f.sdoValues);
        f.hideChannel = 0;
    }
    // The item's index is the stored hideChannel: 0 hides nothing, 1 the SDI records, 2 the SDO
    // records.
    m_ui->m_cbCh->addItems({tr("None"), tr("SDI"), tr("SDO")});
    watchWidgets(this);
}

bool SPIFilterWidget::applyFilter() {
    SPIFilterBlob& f = m_filter->blob();
    // Enable is worked out afresh on each apply, so emptying both patterns and choosing "None"
    // switches the filter off. A Not box alone does not switch it on.
    f.header.enable = 0;
    f.sdiCount = f.sdoCount = 0;
    f.sdiOn = f.sdoOn = 0;
    m_filter->sdiText = m_ui->m_leSDI->text();
    m_filter->sdoText = m_ui->m_leSDO->text();
    f.sdiCount = spiParsePattern(m_filter->sdiText, f.sdiValues, kSPIPatternValues);
    f.sdoCount = spiParsePattern(m_filter->sdoText, f.sdoValues, kSPIPatternValues);
    // The parsed count decides, not the text: an entry that yields no values makes no criterion.
    f.sdiOn = f.sdiCount > 0 ? 1 : 0;
    f.sdoOn = f.sdoCount > 0 ? 1 : 0;
    // A combo box without a selection reports -1, which is stored as 0, "None".
    f.hideChannel = qMax(0, m_ui->m_cbCh->currentIndex());
    if (f.sdiOn || f.sdoOn || f.hideChannel != 0)
        f.header.enable = 1;
    f.sdiNot = m_ui->m_ckNotSDI->isChecked() ? 1 : 0;
    f.sdoNot = m_ui->m_ckNotSDO->isChecked() ? 1 : 0;
    return true;
}

void SPIFilterWidget::showFilter() {
    const SPIFilterBlob& f = m_filter->blob();
    // The Not flag is stored even without a pattern, but it is shown only together with an active
    // one.
    if (f.sdiOn) {
        m_ui->m_ckNotSDI->setChecked(f.sdiNot != 0);
        m_ui->m_leSDI->setText(m_filter->sdiText);
    }
    if (f.sdoOn) {
        m_ui->m_ckNotSDO->setChecked(f.sdoNot != 0);
        m_ui->m_leSDO->setText(m_filter->sdoText);
    }
    // A channel from a file outside the list shows "None".
    m_ui->m_cbCh->setCurrentIndex(f.hideChannel >= 0 && f.hideChannel < m_ui->m_cbCh->count() ? f.hideChannel
                                                                                              : 0);
}
