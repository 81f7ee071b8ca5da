/*
 * Carries the MDIO filter between its blob and the form. applyFilter() stores the three value
 * edits and the hide boxes, and showFilter() does the reverse. Both build the same table of rows,
 * which ties each edit and its "Not" box to the blob fields behind them.
 */
#include "widgets/pa/protocols/mdio/MDIOFilterWidget.h"

#include "engine/pa/protocols/mdio/cMDIOFilter.h"
#include "ui_MDIOFilterWidget.h"

namespace {
struct Row {
    QLineEdit* edit;
    QCheckBox* notBox;
    qint32* value;
    qint32* notFlag;
    quint8* on;
};

// A text that is no hexadecimal number stores 0.
qint32 hexValue(const QString& text) {
    bool ok = false;
    // Parsing as unsigned and then casting keeps all 32 bits: "ffffffff" is stored as -1, and
    // showFilter() casts it back to show the same text.
    const uint v = text.trimmed().toUInt(&ok, 16);
    return ok ? qint32(v) : 0;
}
} // namespace

MDIOFilterWidget::MDIOFilterWidget(cMDIOFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    buildForm();
}

bool MDIOFilterWidget::applyFilter() {
    MDIOFilterBlob& f = m_filter->blob();
    const Row rows[] = {{m_ui->m_edPHYAddr, m_ui->m_CK_NotPHYAddr, &f.phyValue, &f.phyNot, &f.phyOn},
                        {m_ui->m_edREGAddr, m_ui->m_CK_NotREGAddr, &f.regValue, &f.regNot, &f.regOn},
                        {m_ui->m_edDataValue, m_ui->m_CK_NotDataValue, &f.dataValue, &f.dataNot, &f.dataOn}};
    // The enable word is only ever set here: a filter once on stays on until cleared.
    for (const Row& r : rows) {
        *r.on = 0;
        // An empty edit only switches its condition off; the value and "Not" flag stored before
        // stay in the blob.
        if (r.edit->text().isEmpty())
            continue;
        *r.value = hexValue(r.edit->text());
        *r.notFlag = r.notBox->isChecked() ? 1 : 0;
        *r.on = 1;
        f.header.enable = 1;
    }
    const HideBox<qint32> hides[] = {{m_ui->m_CK_Addr, &f.hideAddress, 1},
                                     {m_ui->m_CK_Read, &f.hideRead, 1},
                                     {m_ui->m_CK_Write, &f.hideWrite, 1},
                                     {m_ui->m_CK_RdInc, &f.hideReadInc, 1}};
    // The enable word is passed along with the boxes, after the value rows have had their say in
    // it.
    applyHideBoxes(hides, f.header.enable);
    return true;
}

void MDIOFilterWidget::showFilter() {
    MDIOFilterBlob& f = m_filter->blob();
    const Row rows[] = {{m_ui->m_edPHYAddr, m_ui->m_CK_NotPHYAddr, &f.phyValue, &f.phyNot, &f.phyOn},
                        {m_ui->m_edREGAddr, m_ui->m_CK_NotREGAddr, &f.regValue, &f.regNot, &f.regOn},
                        {m_ui->m_edDataValue, m_ui->m_CK_NotDataValue, &f.dataValue, &f.dataNot, &f.dataOn}};
    for (const Row& r : rows) {
        // A condition that is off leaves its edit and "Not" box untouched, so an old stored value
        // does not appear.
        if (!*r.on)
            continue;
        r.notBox->setChecked(*r.notFlag != 0);
        // Base 16 without a prefix matches what hexValue() reads: 31 shows as "1f" and is read
        // back as 31.
        r.edit->setText(QString::number(quint32(*r.value), 16));
    }
    m_ui->m_CK_Addr->setChecked(f.hideAddress != 0);
    m_ui->m_CK_Read->setChecked(f.hideRead != 0);
    m_ui->m_CK_Write->setChecked(f.hideWrite != 0);
    m_ui->m_CK_RdInc->setChecked(f.hideReadInc != 0);
}
