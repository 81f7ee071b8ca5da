/*
 * Maps a row of check boxes one to one onto the blob's kind flags, in both directions, with a
 * single index-to-box table as the link between them.
 */
#include "widgets/pa/protocols/profibus/ProfiBusFilterWidget.h"

#include "engine/pa/protocols/profibus/cProfiBusFilter.h"
#include "ui_ProfiBusFilterWidget.h"

#include <QCheckBox>

ProfiBusFilterWidget::ProfiBusFilterWidget(cProfiBusFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

// Even flags are a kind's plain box and odd ones its "Not" box, so flag 2 is SD2 and flag 3 is Not
// SD2. The index is not checked and must stay below twice the kind count.
QCheckBox* ProfiBusFilterWidget::box(int flag) const {
    QCheckBox* const boxes[2 * kProfiBusKinds] = {
        m_ui->m_CK_SD1,     m_ui->m_CK_Not_SD1, m_ui->m_CK_SD2,     m_ui->m_CK_Not_SD2, m_ui->m_CK_SD3,
        m_ui->m_CK_Not_SD3, m_ui->m_CK_SD4,     m_ui->m_CK_Not_SD4, m_ui->m_CK_SC,      m_ui->m_CK_Not_SC};
    return boxes[flag];
}

bool ProfiBusFilterWidget::applyFilter() {
    ProfiBusFilterBlob& f = m_filter->blob();
    for (int k = 0; k < 2 * kProfiBusKinds; ++k) {
        f.kindFlags[k] = 0;
        if (box(k)->isChecked()) {
            f.kindFlags[k] = 1;
            // Checking nothing leaves the enable word as it was.
            reinterpret_cast<quint8*>(&f.header.enable)[0] = 1;
        }
    }
    return true;
}

void ProfiBusFilterWidget::showFilter() {
    for (int k = 0; k < 2 * kProfiBusKinds; ++k)
        if (m_filter->blob().kindFlags[k])
            box(k)->setChecked(true);
}
