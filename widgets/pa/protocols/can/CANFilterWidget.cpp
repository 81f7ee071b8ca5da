/*
 * Edits two identifier ranges, a length range and the format and error flags of the filter. The
 * text entries are checked first; only when all pass does applyFilter() build a changed copy of
 * the blob and store it whole. readEntry() serves both the check and the reading, so they accept
 * the same text. showFilter() writes the conditions in force back into the form.
 */
#include "widgets/pa/protocols/can/CANFilterWidget.h"

#include "engine/pa/protocols/can/cCANFilter.h"
#include "widgets/resources/FilterSigns.h"
#include "ui_CANFilterWidget.h"

#include <QLineEdit>
#include <utility>

namespace {
constexpr quint32 kMaxIdentifier = 0x1FFFFFFF;
constexpr quint32 kMaxLength = 64; // the longest CAN FD data field

// An entry's number: empty text gives fallback; false for text that is no
// number of the base or lies above max.
bool readEntry(const QLineEdit* edit, int base, quint32 max, qint32 fallback, qint32* out) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
        *out = fallback;
        return true;
    }
    bool ok = false;
    // toUInt refuses a minus sign, and both limits used here lie below 2^31, so the cast to qint32
    // keeps the value.
    const quint32 v = text.toUInt(&ok, base);
    if (!ok || v > max)
        return false;
    *out = qint32(v);
    return true;
}

// A range is in force when either of its entries holds text.
bool rangeEntered(const QLineEdit* from, const QLineEdit* to) {
    return !from->text().trimmed().isEmpty() || !to->text().trimmed().isEmpty();
}

// Padded with blanks to four places, so 0x7F gives two blanks and "7F"; readEntry() trims them
// when the text is read back.
QString hexText(qint32 v) {
    return QStringLiteral("%1").arg(quint32(v), 4, 16, QLatin1Char(' ')).toUpper();
}
} // namespace

CANFilterWidget::CANFilterWidget(cCANFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, nullptr, parent) {
    initFilterSignResources();
    buildForm();
    watchCheckedEntries();
}

// These pointers exist only once the form is built, so the constructor builds it before it starts
// watching the entries.
QList<QLineEdit*> CANFilterWidget::checkedEntries() const {
    return {m_ui->m_edIDFrom1, m_ui->m_edIDTo1,   m_ui->m_edIDFrom2,
            m_ui->m_edIDTo2,   m_ui->m_cbLenFrom, m_ui->m_cbLenTo};
}

// Lengths are decimal and identifiers hexadecimal: "40" is 40 as a length but 64 as an identifier.
// Empty text is valid in both.
bool CANFilterWidget::entryValid(const QLineEdit* edit) const {
    qint32 v = 0;
    if (edit == m_ui->m_cbLenFrom || edit == m_ui->m_cbLenTo)
        return readEntry(edit, 10, kMaxLength, 0, &v);
    return readEntry(edit, 16, kMaxIdentifier, 0, &v);
}

bool CANFilterWidget::applyFilter() {
    // Refused text leaves the filter as it was, all of it.
    if (!markCheckedEntries())
        return false;
    // A copy, so the live filter changes in one assignment at the end. A range not in force keeps
    // its earlier bounds here.
    CANFilterBlob f = m_filter->blob();
    const struct {
        QLineEdit* from;
        QLineEdit* to;
        bool notChecked;
    } ids[2] = {{m_ui->m_edIDFrom1, m_ui->m_edIDTo1, m_ui->m_cbIDNot1->isChecked()},
                {m_ui->m_edIDFrom2, m_ui->m_edIDTo2, m_ui->m_cbIDNot2->isChecked()}};
    for (int r = 0; r < 2; ++r) {
        f.idActive[r] = rangeEntered(ids[r].from, ids[r].to) ? 1 : 0;
        if (!f.idActive[r])
            continue;
        f.idNot[r] = ids[r].notChecked ? 1 : 0;
        readEntry(ids[r].from, 16, kMaxIdentifier, 0, &f.idFrom[r]);
        // An open end takes the limit: an empty From with "7FF" in To covers 0 to 0x7FF. The
        // results need no test, as the entries were checked above.
        readEntry(ids[r].to, 16, kMaxIdentifier, qint32(kMaxIdentifier), &f.idTo[r]);
        // Bounds entered the wrong way round are exchanged: 700 to 100 becomes 100 to 700.
        if (f.idTo[r] < f.idFrom[r])
            std::swap(f.idFrom[r], f.idTo[r]);
    }
    f.formats = 0;
    if (m_ui->m_cbStandardFrame->isChecked())
        f.formats |= kCANHideBase;
    if (m_ui->m_cbExtendFrame->isChecked())
        f.formats |= kCANHideExtended;
    f.error = m_ui->m_cbError->isChecked() ? 1 : 0;
    f.lengthActive = rangeEntered(m_ui->m_cbLenFrom, m_ui->m_cbLenTo) ? 1 : 0;
    if (f.lengthActive) {
        f.lengthNot = m_ui->m_cbLenNot->isChecked() ? 1 : 0;
        readEntry(m_ui->m_cbLenFrom, 10, kMaxLength, 0, &f.lengthFrom);
        readEntry(m_ui->m_cbLenTo, 10, kMaxLength, 15, &f.lengthTo);
        if (f.lengthTo < f.lengthFrom)
            std::swap(f.lengthFrom, f.lengthTo);
    }
    // The conditional operator binds weaker than ||, so the whole chain is tested: one condition
    // in force is enough to enable the filter.
    f.header.enable = f.idActive[0] || f.idActive[1] || f.lengthActive || f.formats || f.error ? 1 : 0;
    m_filter->blob() = f;
    return true;
}

void CANFilterWidget::doFilterClear() {
    qint32 unused = 0;
    // Without a filter a local variable takes the enable value, so the form can still be cleared.
    clearFilterForm(m_filter ? &m_filter->blob().header.enable : &unused);
    // Checked again because the marks belong to the text before the clearing.
    markCheckedEntries();
}

void CANFilterWidget::showFilter() {
    const CANFilterBlob& f = m_filter->blob();
    const struct {
        QCheckBox* notBox;
        QLineEdit* from;
        QLineEdit* to;
    } ids[2] = {{m_ui->m_cbIDNot1, m_ui->m_edIDFrom1, m_ui->m_edIDTo1},
                {m_ui->m_cbIDNot2, m_ui->m_edIDFrom2, m_ui->m_edIDTo2}};
    for (int r = 0; r < 2; ++r) {
        // Skipped because writing the stored bounds would count as entered text, and the next
        // Apply would put the range in force.
        if (!f.idActive[r])
            continue;
        ids[r].notBox->setChecked(f.idNot[r] != 0);
        ids[r].from->setText(hexText(f.idFrom[r]));
        ids[r].to->setText(hexText(f.idTo[r]));
    }
    m_ui->m_cbStandardFrame->setChecked(f.formats & kCANHideBase);
    m_ui->m_cbExtendFrame->setChecked(f.formats & kCANHideExtended);
    m_ui->m_cbError->setChecked(f.error != 0);
    if (f.lengthActive) {
        m_ui->m_cbLenNot->setChecked(f.lengthNot != 0);
        m_ui->m_cbLenFrom->setText(QString::number(f.lengthFrom));
        m_ui->m_cbLenTo->setText(QString::number(f.lengthTo));
    }
}
