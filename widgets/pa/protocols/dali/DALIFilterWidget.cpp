/*
 * Edits a DALI filter made of address and data ranges, a checklist of commands and five hide
 * boxes. The ranges live in m_ranges beside the visible list, and row i of the list must stay
 * entry i of the array. loadFromBlob() fills the panel and applyFilter() writes it back with an
 * enable byte worked out from all conditions. Adding and deleting ranges changes only the panel
 * until then, while some buttons set the enable byte at once.
 */
#include "widgets/pa/protocols/dali/DALIFilterWidget.h"

#include "engine/pa/protocols/dali/DALINames.h"
#include "engine/pa/protocols/dali/cDALIFilter.h"
#include "ui_DALIFilterWidget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
static_assert(kDALIFilterRanges == 20, "the panel lists at most 20 ranges");

// The saved-range text: two lower-case digits, "XX" for 255.
QString boundText(int v) {
    // 255 is the only value shown as "XX"; 10 gives "0a".
    return v == 255 ? QStringLiteral("XX") : QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0'));
}
QString upperHex(int v) {
    return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}
// An edit's hexadecimal value; empty or unreadable text gives 0.
int hexValue(const QLineEdit* edit) {
    // The 0 for empty text looks like an entered 0, so on_pbAdd_clicked() keeps apart which edits
    // held text.
    bool ok = false;
    const int v = edit->text().toInt(&ok, 16);
    return ok ? v : 0;
}
} // namespace

DALIFilterWidget::DALIFilterWidget(cDALIFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    m_ui->setupUi(this);
    // Items are added in code order, so an item's row is its command code; loading and applying
    // both rely on this.
    for (int code = 0; code < kCommandItems; ++code) {
        auto* item = new QListWidgetItem(tr("CMD %1 %2").arg(code).arg(daliListedCommandName(code)));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_ui->listWidget_2->addItem(item);
    }
    // Loaded before the signals are connected, so filling the panel does not reach
    // On_WidgetChange.
    loadFromBlob();
    connect(m_ui->listWidget, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    connect(m_ui->listWidget_2, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    for (QCheckBox* b : {m_ui->cbSA, m_ui->cbGA, m_ui->cbB, m_ui->cbSC, m_ui->cbR})
        connect(b, &QCheckBox::toggled, this, &cCommonWidgetChange::On_WidgetChange);
}

// Replaces the panel's ranges, checks and boxes with those of the blob. Without a filter the lists
// end up empty and unchecked, and the hide boxes are left alone.
void DALIFilterWidget::loadFromBlob() {
    m_ui->listWidget->clear();
    m_rangeCount = 0;
    m_savedCommands.clear();
    if (!m_filter) {
        for (int j = 0; j < kCommandItems; ++j)
            m_ui->listWidget_2->item(j)->setCheckState(Qt::Unchecked);
        return;
    }
    const DALIFilterBlob& f = m_filter->blob();
    // A blob from a capture file: counts past the arrays are cut to them.
    m_rangeCount = std::min<int>(f.rangeCount, kDALIFilterRanges);
    // Array entry and list row are filled together, which keeps their indexes equal.
    for (int i = 0; i < m_rangeCount; ++i) {
        Range& r = m_ranges[i];
        r.mode = f.rangeMode[i];
        r.addressMin = f.addressMin[i];
        r.addressMax = f.addressMax[i];
        r.dataMin = f.dataMin[i];
        r.dataMax = f.dataMax[i];
        m_ui->listWidget->addItem(QStringLiteral("%1 <= Address <= %2 , %3 <= Data <= %4")
                                      .arg(boundText(r.addressMin), boundText(r.addressMax),
                                           boundText(r.dataMin), boundText(r.dataMax)));
    }
    // Kept as a list of codes first, then each item is checked or unchecked by whether its row is
    // in it, so checks from an earlier filter disappear too.
    const int commands = std::min<int>(f.commandCount, kDALIFilterCommands);
    for (int i = 0; i < commands; ++i)
        m_savedCommands.append(f.commands[i] & 0xFFFF);
    // A listed code past the items checks nothing.
    for (int j = 0; j < kCommandItems; ++j)
        m_ui->listWidget_2->item(j)->setCheckState(m_savedCommands.contains(j) ? Qt::Checked : Qt::Unchecked);
    m_ui->cbSA->setChecked(f.hideShort != 0);
    m_ui->cbGA->setChecked(f.hideGroup != 0);
    m_ui->cbB->setChecked(f.hideBroadcast != 0);
    m_ui->cbSC->setChecked(f.hideSpecial != 0);
    m_ui->cbR->setChecked(f.hideResponse != 0);
}

// Writes only the first byte of the enable field in memory and keeps its other bytes. Does nothing
// without a filter.
void DALIFilterWidget::setEnableByte(quint8 v) {
    if (m_filter)
        reinterpret_cast<quint8*>(&m_filter->blob().header.enable)[0] = v;
}

bool DALIFilterWidget::applyFilter() {
    DALIFilterBlob& f = m_filter->blob();
    int n = 0;
    // Packs the checked codes to the front in rising order: checks on rows 3 and 7 give
    // commands[0] = 3, commands[1] = 7 and a count of 2. Older entries past the count stay in the
    // array, so readers must go by the count.
    for (int j = 0; j < kCommandItems; ++j)
        if (m_ui->listWidget_2->item(j)->checkState() == Qt::Checked)
            f.commands[n++] = j;
    f.commandCount = quint16(n);
    // At most 20, as loading and adding both stop at the array's size, so the cast to one byte
    // loses nothing.
    f.rangeCount = quint8(m_rangeCount);
    for (int i = 0; i < m_rangeCount; ++i) {
        const Range& r = m_ranges[i];
        f.rangeMode[i] = r.mode;
        f.addressMin[i] = quint8(r.addressMin);
        f.addressMax[i] = quint8(r.addressMax);
        f.dataMin[i] = quint8(r.dataMin);
        f.dataMax[i] = quint8(r.dataMax);
    }
    f.hideShort = m_ui->cbSA->isChecked() ? 1 : 0;
    f.hideGroup = m_ui->cbGA->isChecked() ? 1 : 0;
    f.hideBroadcast = m_ui->cbB->isChecked() ? 1 : 0;
    f.hideSpecial = m_ui->cbSC->isChecked() ? 1 : 0;
    f.hideResponse = m_ui->cbR->isChecked() ? 1 : 0;
    // Worked out afresh from every condition, so removing the last one and applying disables the
    // filter again.
    const bool any = f.hideShort || f.hideGroup || f.hideBroadcast || f.hideSpecial || f.hideResponse ||
                     n > 0 || m_rangeCount > 0;
    setEnableByte(any ? 1 : 0);
    return true;
}

// Empties the panel and disables the filter at once, but leaves the ranges and commands stored in
// the blob until the next Apply.
void DALIFilterWidget::doFilterClear() {
    clearWidgets(this);
    m_rangeCount = 0;
    m_savedCommands.clear();
    for (QLineEdit* e : {m_ui->lineEdit, m_ui->lineEdit_2, m_ui->lineEdit_3, m_ui->lineEdit_4})
        e->clear();
    m_ui->listWidget->clear();
    for (int j = 0; j < kCommandItems; ++j)
        m_ui->listWidget_2->item(j)->setCheckState(Qt::Unchecked);
    for (QCheckBox* b : {m_ui->cbSA, m_ui->cbGA, m_ui->cbB, m_ui->cbSC, m_ui->cbR})
        b->setChecked(false);
    setEnableByte(0);
    // Comes last, because unchecking items and boxes sends the signals connected to
    // On_WidgetChange.
    m_changed = false;
}

void DALIFilterWidget::doFilterUpdate2UI() {
    // A filter loaded with a capture file shows what it hides, so that the
    // next Apply writes it back as it was.
    for (QLineEdit* e : {m_ui->lineEdit, m_ui->lineEdit_2, m_ui->lineEdit_3, m_ui->lineEdit_4})
        e->clear();
    loadFromBlob();
    // Reset after loading, since the check states set there send change signals.
    m_changed = false;
}

// Keeps at most two hexadecimal digits in upper case: "g1a2" becomes "1A". That limits a bound to
// 0xFF.
void DALIFilterWidget::filterHexEdit(QLineEdit* edit, const QString& text) {
    static const QRegularExpression notHex(QStringLiteral("[^abcdefABCDEF0123456789]"));
    QString t = text;
    t.remove(notHex);
    t = t.left(2).toUpper();
    // setText sends textChanged and so enters this method again; the second pass finds equal text
    // and stops. Without the comparison, accepted text would also be set anew on each keystroke.
    if (t != edit->text())
        edit->setText(t);
}

void DALIFilterWidget::on_lineEdit_textChanged(const QString& text) {
    filterHexEdit(m_ui->lineEdit, text);
}
void DALIFilterWidget::on_lineEdit_2_textChanged(const QString& text) {
    filterHexEdit(m_ui->lineEdit_2, text);
}
void DALIFilterWidget::on_lineEdit_3_textChanged(const QString& text) {
    filterHexEdit(m_ui->lineEdit_3, text);
}
void DALIFilterWidget::on_lineEdit_4_textChanged(const QString& text) {
    filterHexEdit(m_ui->lineEdit_4, text);
}

void DALIFilterWidget::on_pbSelAll_clicked() {
    for (int j = 0; j < kCommandItems; ++j)
        m_ui->listWidget_2->item(j)->setCheckState(Qt::Checked);
    // Called explicitly because items that were already checked send no change signal.
    On_WidgetChange();
    setEnableByte(1);
}

// Leaves the enable byte alone, as ranges or hide boxes may still be in force; applyFilter()
// settles it.
void DALIFilterWidget::on_pbClrAll_clicked() {
    for (int j = 0; j < kCommandItems; ++j)
        m_ui->listWidget_2->item(j)->setCheckState(Qt::Unchecked);
}

void DALIFilterWidget::on_listWidget_2_itemPressed(QListWidgetItem* item) {
    if (!item)
        return;
    // The new state sends itemChanged, which reports the change to the panel.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    setEnableByte(1);
}

void DALIFilterWidget::on_pbDelete_clicked() {
    const QList<QListWidgetItem*> selected = m_ui->listWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_ui->listWidget->row(selected.first());
    if (row < 0 || row >= m_rangeCount)
        return;
    // Closes the gap so that array and list stay in step: deleting row 1 of 3 moves entry 2 to 1,
    // and the count becomes 2.
    for (int i = row; i + 1 < m_rangeCount; ++i)
        m_ranges[i] = m_ranges[i + 1];
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete m_ui->listWidget->takeItem(row);
    m_rangeCount = std::min(m_ui->listWidget->count(), int(kDALIFilterRanges));
}

// Builds a range from the four edits, puts reversed bounds in order, refuses a duplicate and
// appends the rest to both array and list. One filled edit is enough.
void DALIFilterWidget::on_pbAdd_clicked() {
    QLineEdit* const aMin = m_ui->lineEdit;
    QLineEdit* const aMax = m_ui->lineEdit_2;
    QLineEdit* const dMin = m_ui->lineEdit_3;
    QLineEdit* const dMax = m_ui->lineEdit_4;
    const bool has[4] = {!aMin->text().isEmpty(), !aMax->text().isEmpty(), !dMin->text().isEmpty(),
                         !dMax->text().isEmpty()};
    // Nothing entered: no range, so the count stays that of the list.
    if (!has[0] && !has[1] && !has[2] && !has[3])
        return;
    // The new entry's index, equal to m_rangeCount while array and list agree. A full list refuses
    // the range.
    const int p = m_ui->listWidget->count();
    if (p >= kDALIFilterRanges)
        return;
    Range r;
    // One bit for each bound left empty. With only the address maximum entered, the other three
    // bits are set, which tells a missing bound from an entered 00.
    r.mode = quint8((has[0] ? 0 : kDALINoAddressMin) | (has[1] ? 0 : kDALINoAddressMax) |
                    (has[2] ? 0 : kDALINoDataMin) | (has[3] ? 0 : kDALINoDataMax));
    int v[4] = {hexValue(aMin), hexValue(aMax), hexValue(dMin), hexValue(dMax)};
    QLineEdit* const edits[4] = {aMin, aMax, dMin, dMax};
    // k = 0 is the address pair and k = 2 the data pair. Only a pair with both ends entered is
    // ordered: 50 and 10 become 10 and 50, in the edits as well. A missing end has the value 0 and
    // must not cause an exchange.
    for (int k = 0; k < 4; k += 2) {
        if (has[k] && has[k + 1] && v[k + 1] < v[k]) {
            std::swap(v[k], v[k + 1]);
            edits[k]->setText(upperHex(v[k]));
            edits[k + 1]->setText(upperHex(v[k + 1]));
        }
    }
    r.addressMin = quint16(v[0]);
    r.addressMax = quint16(v[1]);
    r.dataMin = quint16(v[2]);
    r.dataMax = quint16(v[3]);
    // The same bounds listed already: a range that leaves other bounds out
    // is another range.
    for (int i = 0; i < m_rangeCount; ++i) {
        const Range& o = m_ranges[i];
        // Equal modes mean the same bounds were entered, so only those are compared; the value of
        // a missing bound does not matter.
        if (o.mode == r.mode && (!has[0] || o.addressMin == r.addressMin) &&
            (!has[1] || o.addressMax == r.addressMax) && (!has[2] || o.dataMin == r.dataMin) &&
            (!has[3] || o.dataMax == r.dataMax))
            return;
    }
    m_ranges[p] = r;
    m_rangeCount = p + 1;
    // A missing end is left out of the text: 10 and 50 give "10<= Address <=50", the minimum alone
    // gives "10<= Address ".
    const QString address = has[0] || has[1]
                                ? QStringLiteral("%1 Address %2")
                                      .arg(has[0] ? QStringLiteral("%1<=").arg(upperHex(v[0])) : QString(),
                                           has[1] ? QStringLiteral("<=%1").arg(upperHex(v[1])) : QString())
                                : QString();
    const QString data = has[2] || has[3]
                             ? QStringLiteral("%1 Data %2")
                                   .arg(has[2] ? QStringLiteral("%1<=").arg(upperHex(v[2])) : QString(),
                                        has[3] ? QStringLiteral("<=%1").arg(upperHex(v[3])) : QString())
                             : QString();
    m_ui->listWidget->addItem(QStringLiteral("%1, %2").arg(address, data));
    // Called explicitly, since adding a row does not send itemChanged.
    On_WidgetChange();
}
