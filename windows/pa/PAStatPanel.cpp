// The statistics dock of the PA window: the item tree and the sub-list of
// the chosen item, statistics over a range of records, and the CSV save.
#include "windows/pa/PAStatPanel.h"
#include "engine/pa/framework/PACaptureSession.h"

#include "widgets/foundation/vQMessageBox.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "windows/pa/PADataModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "engine/reports/PAResultList.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowStatistics.h"
#include "ui_PA_Report.h"
#include "engine/foundation/SafeSaveFile.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QStyle>
#include <QLineEdit>
#include <QTextStream>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cstring>

namespace {
const char kBadEntry[] = "color:rgb(255, 0, 0)";

// A negative value gives an empty cell, while 0 is still shown as "0".
QString numberText(int v) {
    return v < 0 ? QString() : QString::number(v);
}

// The list is flat and in pre-order: an entry's subCount children follow it directly. count is the
// number of siblings wanted at this level, and the return value is the position after the last
// subtree read. If entry 0 has subCount 2, the inner call reads entries 1 and 2 and returns 3,
// where the next sibling starts. A count larger than the list is fine, because the position check
// ends the loop.
int buildStatTreeItems(QTreeWidget* tree, QTreeWidgetItem* parent, const QList<PTC_STAT>* list, int first,
                       int count, int tag) {
    int pos = first;
    while (count > 0 && pos < list->size()) {
        const PTC_STAT& s = list->at(pos);
        // The caption is read up to 64 bytes, so one that fills its field without a terminating
        // zero is not read beyond it.
        auto* item =
            new QTreeWidgetItem(QStringList{QString::fromUtf8(s.caption, int(qstrnlen(s.caption, 64))),
                                            numberText(s.count), numberText(s.bytes)});
        // The item remembers where it came from: its position in the upper 16 bits and the tag in
        // the lower 16. Position 3 with tag -1 gives 0x0003FFFF, and position 2 with tag 5 gives
        // 0x00020005. showSelectedChildren and itemClicked take the two halves apart again.
        item->setData(0, Qt::UserRole, qint32((quint32(pos) << 16) | (quint32(tag) & 0xFFFF)));
        if (s.subCount > 0)
            pos = buildStatTreeItems(nullptr, item, list, pos + 1, s.subCount, tag);
        else
            ++pos;
        if (parent)
            parent->addChild(item);
        else
            tree->addTopLevelItem(item);
        --count;
    }
    return pos;
}

// Counts nested and collapsed items too, so the result can be compared with the size of the flat
// list.
int treeItemTotal(QTreeWidget* tree) {
    int n = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++n;
    return n;
}

// n counts from 0 in the iterator's pre-order, the same numbering saveTreeState uses for its
// selected index. A number past the end gives nullptr.
QTreeWidgetItem* nthTreeItem(QTreeWidget* tree, int n) {
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (n-- == 0)
            return *it;
    return nullptr;
}

// Adds the children the target lacks and keeps those it has, so expanded and selected items
// survive an update. Nothing is removed, and the number columns are left to updateStatTree.
void syncTreeItem(QTreeWidgetItem* target, QTreeWidgetItem* source) {
    for (int j = target->childCount(); j < source->childCount(); ++j)
        target->addChild(source->child(j)->clone());
    for (int j = 0; j < source->childCount(); ++j)
        syncTreeItem(target->child(j), source->child(j));
    // An entry's position moves when a branch before it grows: if entry 1 gains a child, the old
    // entry 3 becomes 4. The stored position must follow, or a click would look up the wrong
    // entry.
    target->setData(0, Qt::UserRole, source->data(0, Qt::UserRole));
}

// Builds the wanted tree in a temporary widget and carries over what is new. Items are cloned
// because the temporary tree deletes its own on return.
void mergeStatTree(QTreeWidget* tree, const QList<PTC_STAT>* list, int first, int count, int tag) {
    QTreeWidget temp;
    buildStatTreeItems(&temp, nullptr, list, first, count, tag);
    for (int i = tree->topLevelItemCount(); i < temp.topLevelItemCount(); ++i)
        tree->addTopLevelItem(temp.topLevelItem(i)->clone());
    const int n = qMin(tree->topLevelItemCount(), temp.topLevelItemCount());
    for (int i = 0; i < n; ++i)
        syncTreeItem(tree->topLevelItem(i), temp.topLevelItem(i));
}

// Brings a tree in line with a list while keeping its items where possible. A null list just
// empties the tree; an empty one also empties it but still goes on to the column widths.
void updateStatTree(QTreeWidget* tree, const QList<PTC_STAT>* list, int tag) {
    if (!list) {
        tree->clear();
        return;
    }
    if (list->isEmpty())
        tree->clear();
    if (tree->topLevelItemCount() > 0) {
        // Each entry makes one item, so equal totals are taken as an unchanged structure and only
        // the numbers below are rewritten. Different totals lead to a merge.
        if (list->size() != treeItemTotal(tree)) {
            tree->setUpdatesEnabled(false);
            mergeStatTree(tree, list, 0, list->size(), tag);
            tree->setUpdatesEnabled(true);
        }
    } else {
        buildStatTreeItems(tree, nullptr, list, 0, list->size(), tag);
    }
    int i = 0;
    // The iterator walks in pre-order, as the list is laid out, so item i belongs to entry i.
    for (QTreeWidgetItemIterator it(tree); *it && i < list->size(); ++it, ++i) {
        (*it)->setText(1, numberText(list->at(i).count));
        (*it)->setText(2, numberText(list->at(i).bytes));
    }
    // Entries such as "Address 0x50" would be elided at the form's default
    // widths, collapsed ones too once opened; a wider column is kept.
    const QFontMetrics fm(tree->font());
    // Space for the cell's text margin on both sides: a style metric of 2 gives 2 * (2 + 1) = 6
    // pixels.
    const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    QVector<int> need(tree->columnCount(), 0);
    for (int c = 0; c < need.size(); ++c)
        need[c] = tree->header()->sectionSizeHint(c);
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        // Column 0 also has to hold the indentation. With a decorated root, a child of a top-level
        // item has depth 2, so an indentation of 20 adds 40 pixels.
        int depth = tree->rootIsDecorated() ? 1 : 0;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            ++depth;
        for (int c = 0; c < need.size(); ++c) {
            const int w = fm.horizontalAdvance((*it)->text(c)) + margin + (c == 0 ? depth * tree->indentation() : 0);
            need[c] = qMax(need[c], w);
        }
    }
    for (int c = 0; c < need.size(); ++c)
        if (tree->columnWidth(c) < need[c])
            tree->setColumnWidth(c, need[c]);
}

// Compares whole codes: the four differ only in their leading digit, and other leading digits are
// not accepted.
bool isLtpi(int code) {
    return code == 0x110060E || code == 0x210060E || code == 0x310060E || code == 0x410060E;
}
} // namespace

// The left tree's chosen item, then its sub-list in the right tree.
static void showSelectedChildren(QTreeWidget* nav, QTreeWidget* stat, const QList<PTC_STAT>* list) {
    // With nothing chosen on the left, the right tree stays as it is.
    const QList<QTreeWidgetItem*> sel = nav->selectedItems();
    if (sel.isEmpty())
        return;
    const qint32 tag = sel.first()->data(0, Qt::UserRole).toInt();
    // The shift is done unsigned, so a position of 32768 or more does not come out negative.
    const int pos = int(quint32(tag) >> 16);
    // 0xFFFF marks an entry of the main list. Its children are built with the parent's position as
    // their tag, which lets itemClicked find the sub-list again.
    if ((tag & 0xFFFF) == 0xFFFF && pos < list->size())
        updateStatTree(stat, list->at(pos).children, pos);
}

// Shows the whole-capture statistics and returns the session's own list, which the caller must not
// free. The list from UpdateStatisticsByRange is the caller's to free.
QList<PTC_STAT>* PASubWindow::UpdateStatistics() {
    // Switched off first, so that each early return leaves the button disabled.
    m_pNavSaveBtn->setEnabled(false);
    if (!m_pModel[0] || m_session->recordCount(0) == 0)
        return nullptr;
    QString h1 = tr("Txns"), h2 = tr("Bytes");
    // This test has to come before the one for table 1: with a single list the column reads
    // "Frame", whichever table is current.
    if (isLtpi(protocolCode) && m_fSingleList) {
        h1 = tr("Frame");
        h2 = tr("Error");
    } else if (m_iCurrTable == 1) {
        h1 = tr("SubFrame");
        h2 = isLtpi(protocolCode) ? tr("Error") : tr("Bytes");
    } else if (isLtpi(protocolCode)) {
        h1 = tr("Frame");
        h2 = tr("Error");
    }
    for (QTreeWidget* t : {m_ui->navTreeWidget, m_ui->statTreeWidget}) {
        t->headerItem()->setText(1, h1);
        t->headerItem()->setText(2, h2);
    }
    if (!m_fSingleList && m_statListReport != m_iCurrTable) {
        // The Statistics List shows this table's records in its layout.
        m_statListReport = m_iCurrTable;
        m_ui->navTreeWidget->clear();
        m_resultsPart->applyResultListColumns();
        m_resultsPart->resetResultLists(2);
    }
    QList<PTC_STAT>* list = m_session->statList(statIndex());
    if (!list || list->isEmpty())
        return nullptr;
    // A single entry is not worth saving; on_NavSaveBtnClicked applies the same limit.
    m_pNavSaveBtn->setEnabled(list->size() > 1);
    updateStatTree(m_ui->navTreeWidget, list, -1);
    // Runs after the left tree is updated, because it reads the position stored in the chosen
    // item, which that update may have changed.
    showSelectedChildren(m_ui->navTreeWidget, m_ui->statTreeWidget, list);
    return list;
}

// Same display as UpdateStatistics, but counted over statRangeStart to statRangeEnd. The caller
// frees the returned list with pastat::freeStatList; the trees hold copies of the texts, so they
// outlast it.
QList<PTC_STAT>* PASubWindow::UpdateStatisticsByRange() {
    m_pNavSaveBtn->setEnabled(false);
    // A reversed or negative range empties the left tree instead of leaving figures from another
    // range in it.
    if (statRangeStart < 0 || statRangeEnd < 0 || statRangeEnd < statRangeStart) {
        m_ui->navTreeWidget->clear();
        return nullptr;
    }
    if (!m_pModel[0] || m_session->recordCount(0) == 0)
        return nullptr;
    if (!m_fSingleList && m_statListReport != m_iCurrTable) {
        m_statListReport = m_iCurrTable;
        m_ui->navTreeWidget->clear();
    }
    QList<PTC_STAT>* list = m_session->statisticsInRange(statIndex(), statRangeStart, statRangeEnd);
    if (!list)
        return nullptr;
    m_pNavSaveBtn->setEnabled(list->size() > 1);
    updateStatTree(m_ui->navTreeWidget, list, -1);
    showSelectedChildren(m_ui->navTreeWidget, m_ui->statTreeWidget, list);
    return list;
}

void PASubWindow::refreshStatistics() {
    // The refresh would otherwise put the whole counts over the range's.
    if (m_ui->enableRangeCheckBox->isChecked())
        pastat::freeStatList(UpdateStatisticsByRange());
    else
        UpdateStatistics();
}

PASubWindowStatistics::PASubWindowStatistics(PASubWindow* window) : QObject(window), w(window) {}

void PASubWindowStatistics::connectDock() {
    Ui::PASubWindow* ui = w->m_ui;
    connect(ui->enableRangeCheckBox, &QCheckBox::toggled, this, &PASubWindowStatistics::rangeToggled);
    // Both edits share one handler; the flag tells which of them was changed.
    connect(ui->rangeStartEdit, &QLineEdit::textChanged, this, [this] { rangeChanged(true); });
    connect(ui->rangeEndEdit, &QLineEdit::textChanged, this, [this] { rangeChanged(false); });
    connect(ui->navTreeWidget, &QTreeWidget::itemSelectionChanged, this,
            &PASubWindowStatistics::navigatorChanged);
    connect(ui->statTreeWidget, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { itemClicked(item); });
}

void PASubWindowStatistics::rangeToggled(bool checked) {
    Ui::PASubWindow* ui = w->m_ui;
    QLineEdit* edits[2] = {ui->rangeStartEdit, ui->rangeEndEdit};
    for (QLineEdit* e : edits) {
        e->setEnabled(checked);
        e->setStyleSheet(QString());
    }
    if (checked) {
        const qint64 count = w->modelsPart()->packetCount();
        // Without the block, each setText would run rangeChanged and count with a half-set pair.
        // The two fields are therefore set by hand and the statistics counted once.
        for (QLineEdit* e : edits)
            e->blockSignals(true);
        edits[0]->setText(QStringLiteral("2"));
        edits[1]->setText(QString::number(count));
        for (QLineEdit* e : edits)
            e->blockSignals(false);
        // With 100 packets the range is 2 to 100. With a single packet it is 2 to 1, which
        // UpdateStatisticsByRange refuses, emptying the left tree.
        w->statRangeStart = 2;
        w->statRangeEnd = count;
        pastat::freeStatList(w->UpdateStatisticsByRange());
    } else {
        for (QLineEdit* e : edits) {
            e->blockSignals(true);
            e->clear();
            e->blockSignals(false);
        }
        w->statRangeStart = w->statRangeEnd = 0;
        w->UpdateStatistics();
    }
}

// Takes over one edited bound and recounts only when both texts are record numbers in the right
// order.
void PASubWindowStatistics::rangeChanged(bool startEdit) {
    Ui::PASubWindow* ui = w->m_ui;
    QLineEdit* edit = startEdit ? ui->rangeStartEdit : ui->rangeEndEdit;
    QLineEdit* other = startEdit ? ui->rangeEndEdit : ui->rangeStartEdit;
    if (!edit->isEnabled())
        return;
    qint64 v = 0, x = 0;
    // Text that is no record number is marked and changes nothing.
    if (!pastat::parseRecordNumber(edit->text(), &v)) {
        edit->setStyleSheet(QLatin1String(kBadEntry));
        return;
    }
    edit->setStyleSheet(QString());
    (startEdit ? w->statRangeStart : w->statRangeEnd) = v;
    // The new bound is already stored at this point; the recount waits until the other edit is
    // readable too.
    if (!pastat::parseRecordNumber(other->text(), &x))
        return;
    const qint64 start = startEdit ? v : x, end = startEdit ? x : v;
    // The edit being typed in gets the mark, not its partner. With 10 to 50, entering 5 as the end
    // marks the end edit and no recount follows.
    if (end < start) {
        edit->setStyleSheet(QLatin1String(kBadEntry));
        return;
    }
    // The partner may still carry a mark from an earlier wrong order: start 80 against end 50 is
    // cured by changing the end to 90, so the start's mark has to go as well.
    other->setStyleSheet(QString());
    (startEdit ? w->statRangeEnd : w->statRangeStart) = x;
    pastat::freeStatList(w->UpdateStatisticsByRange());
}

// Makes the clicked entry the current selection and resets the list that depends on it. It serves
// both trees.
void PASubWindowStatistics::itemClicked(QTreeWidgetItem* item) {
    if (item) {
        const qint32 tag = item->data(0, Qt::UserRole).toInt();
        // 0x0003FFFF means entry 3 of the main list, 0x00020005 means entry 2 among the children
        // of entry 5.
        const int pos = int(quint32(tag) >> 16), parent = tag & 0xFFFF;
        const QList<PTC_STAT>* list = w->m_session->statList(w->statIndex());
        if (list && parent != 0xFFFF && parent < list->size())
            list = list->at(parent).children;
        if (list && pos < list->size()) {
            PTC_STAT copy = list->at(pos);
            copy.children = nullptr; // the copy never owns the module's lists
            // Id, caption and key together identify an entry. Its counts are left out, since they
            // may grow during a capture without making it another entry.
            const bool same = m_selectionValid && copy.id == m_selection.id &&
                              std::strncmp(copy.caption, m_selection.caption, 64) == 0 &&
                              copy.key == m_selection.key;
            if (!same) {
                m_selection = copy;
                m_selectionValid = true;
                w->resultsPart()->results()->statCacheLength = -1;
                // The refresh may clear a tree and delete its items, so the item pointer must not
                // be used from here on.
                w->refreshStatistics();
                w->resultsPart()->resetResultLists(2);
            }
        }
    }
    // Sent even for a null item or an unchanged selection.
    emit w->sig_OnUpdateResultWinData();
}

void PASubWindowStatistics::navigatorChanged() {
    Ui::PASubWindow* ui = w->m_ui;
    w->resultsPart()->results()->statCacheLength = -1;
    // The old sub-list must go first: updateStatTree keeps the captions of existing items, so a
    // new sub-list of equal length would appear under the previous entry's names.
    ui->statTreeWidget->clear();
    w->refreshStatistics();
    // The selection is read only after the refresh, which may have replaced the items.
    const QList<QTreeWidgetItem*> sel = ui->navTreeWidget->selectedItems();
    if (!sel.isEmpty())
        itemClicked(sel.first());
}

// Records each tree's open items and first selected item by pre-order number, not by pointer, so
// the state can be put back on rebuilt trees. There is one state for each of two lists.
void PASubWindowStatistics::saveTreeState(int list) {
    QTreeWidget* trees[2] = {w->m_ui->navTreeWidget, w->m_ui->statTreeWidget};
    for (int t = 0; t < 2; ++t) {
        TreeState& st = m_treeState[list & 1][t];
        st.expanded.clear();
        st.selected = -1;
        int i = 0;
        for (QTreeWidgetItemIterator it(trees[t]); *it; ++it, ++i) {
            st.expanded.append((*it)->isExpanded());
            if (st.selected < 0 && (*it)->isSelected())
                st.selected = i;
        }
    }
}

void PASubWindowStatistics::restoreTreeState(int list) {
    QTreeWidget* trees[2] = {w->m_ui->navTreeWidget, w->m_ui->statTreeWidget};
    for (int t = 0; t < 2; ++t) {
        const TreeState& st = m_treeState[list & 1][t];
        int i = 0;
        // Items beyond the recorded number keep their current state.
        for (QTreeWidgetItemIterator it(trees[t]); *it && i < st.expanded.size(); ++it, ++i)
            (*it)->setExpanded(st.expanded.at(i));
        // Unblocked, the selection change in the left tree would run navigatorChanged, which
        // clears and refills the right tree in the middle of the restore.
        const QSignalBlocker block(trees[t]);
        trees[t]->clearSelection();
        if (QTreeWidgetItem* sel = st.selected >= 0 ? nthTreeItem(trees[t], st.selected) : nullptr)
            sel->setSelected(true);
    }
}

void PASubWindow::on_NavSaveBtnClicked() {
    // A set statSaveNameRequest answers in place of the file dialog. An empty name ends the save
    // from either source.
    const QString name =
        statSaveNameRequest
            ? statSaveNameRequest()
            : QFileDialog::getSaveFileName(this, tr("Save CSV file"), statSavePath, tr("CSV files (*.CSV)"));
    if (name.isEmpty())
        return;
    m_resultsPart->results()->statCacheLength = -1;
    statSavePath = name;
    // Fetched after the dialog has closed, since its event loop may let the statistics change
    // meanwhile; for the same reason the size is checked again.
    QList<PTC_STAT>* list = m_session->instance() ? m_session->instance()->statList(statIndex()) : nullptr;
    if (!list || list->size() <= 1)
        return;
    QString error;
    // A failed save is told and leaves the previous file as it was.
    if (!PACaptureSession::saveStatistics(name, list, &error))
        vQMessageBox::warning(
            this, tr("Save CSV file"),
            tr("The statistics could not be saved to %1: %2").arg(QDir::toNativeSeparators(name), error));
}
