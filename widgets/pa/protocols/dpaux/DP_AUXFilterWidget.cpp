/*
 * Shows the DP AUX filter blob as three checkable lists and four check boxes, and writes them
 * back. The constructor only builds the rows and connects the signals; showFilter puts in the
 * stored checks and applyFilter collects them. A row's position is its index in the blob, so the
 * lists must keep the order in which they were filled. Bulk changes go through checkAll, which
 * silences the list and then reports one change.
 */
#include "widgets/pa/protocols/dpaux/DP_AUXFilterWidget.h"

#include "engine/protocols/dpaux/DPAUXNames.h"
#include "engine/pa/protocols/dpaux/cDP_AUXFilter.h"
#include "engine/protocols/dpaux/DpcdRegisterTable.h"
#include "ui_DP_AUXFilterWidget.h"

#include <QCheckBox>
#include <QListWidget>
#include <algorithm>
#include <iterator>

namespace {
// Passing the list to the item's constructor appends the row and gives the list ownership of it.
void addRow(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

// The rows into their check bytes; the number checked.
qint32 takeRows(const QListWidget* list, quint8* bytes) {
    // There is no bounds check here: bytes must have room for one entry per row of the list.
    qint32 n = 0;
    for (int i = 0; i < list->count(); ++i) {
        const bool on = list->item(i)->checkState() == Qt::Checked;
        bytes[i] = on ? 1 : 0;
        n += on ? 1 : 0;
    }
    return n;
}

// Checks the rows that checked(row) answers for; the others stay.
template <class Checked> void showRows(QListWidget* list, Checked checked) {
    // Holds back itemChanged while stored checks are shown, so that loading a filter is not
    // reported as an edit.
    const QSignalBlocker block(list);
    list->setUpdatesEnabled(false);
    for (int i = 0; i < list->count(); ++i)
        if (checked(i))
            list->item(i)->setCheckState(Qt::Checked);
    list->setUpdatesEnabled(true);
}
} // namespace

DP_AUXFilterWidget::DP_AUXFilterWidget(cDP_AUXFilter* filter, QWidget* parent)
    : cPAFilterPanel(filter, filter, parent) {
    m_ui->setupUi(this);
    for (int i = 0; i < kDPAUXFilterRequestKinds; ++i)
        addRow(m_ui->listWidgetReq, tr(dpAuxRequestKinds[i].name));
    for (int i = 0; i < kDPAUXFilterReplyKinds; ++i)
        addRow(m_ui->listWidgetRep, tr(dpAuxFilterReplyName(i)));
    // One row per address check bit of the blob, in its order.
    for (int i = 0; i < dpAuxFilterAddressRows(); ++i) {
        // Row i stands for the same register here, in applyFilter and in showFilter.
        const DpcdRegisterEntry* e = dpAuxFilterAddressEntry(i);
        // Padded to five hexadecimal digits: 0x108 becomes "00108" and is shown as "00108h" before
        // the name. Upper case is applied before the name is added, so the name keeps its own
        // case.
        const QString address = QStringLiteral("%1").arg(e->address, 5, 16, QLatin1Char('0')).toUpper();
        addRow(m_ui->listWidget,
               QStringLiteral("%1h %2").arg(address, QString::fromUtf8(e->records[0].name)));
    }
    // Connected only after the rows are in, because setting the check state in addRow would
    // otherwise count as a change.
    for (QListWidget* list : {m_ui->listWidgetReq, m_ui->listWidgetRep, m_ui->listWidget})
        connect(list, &QListWidget::itemChanged, this, &cCommonWidgetChange::On_WidgetChange);
    watchWidgets(this);
}

bool DP_AUXFilterWidget::applyFilter() {
    DPAUXFilterBlob& f = m_filter->blob();
    // The list lengths come from the same kind counts the constructor used, so each row has its
    // own byte.
    f.requestCount = takeRows(m_ui->listWidgetReq, f.requests);
    f.replyCount = takeRows(m_ui->listWidgetRep, f.replies);
    f.addressCount = 0;
    for (int i = 0; i < m_ui->listWidget->count(); ++i) {
        const bool on = m_ui->listWidget->item(i)->checkState() == Qt::Checked;
        // Address checks are bits rather than one byte per row, so they go through this helper
        // instead of takeRows.
        dpAuxSetAddressChecked(f, i, on);
        f.addressCount += on ? 1 : 0;
    }
    f.hideDetail = m_ui->cbDetail->isChecked() ? 1 : 0;
    f.hideUnknown = m_ui->cbUnknown->isChecked() ? 1 : 0;
    f.wake = m_ui->cbHideWake->isChecked() ? 1 : 0;
    f.wakeAck = m_ui->cbHideWakeAck->isChecked() ? 1 : 0;
    // The filter is enabled when at least one thing is hidden. Two requests and the detail box
    // give 3, so enable is 1; with nothing checked the sum is 0 and enable is 0.
    const qint32 any =
        f.requestCount + f.replyCount + f.addressCount + f.hideDetail + f.hideUnknown + f.wake + f.wakeAck;
    f.header.enable = any != 0 ? 1 : 0;
    return true;
}

void DP_AUXFilterWidget::doFilterClear() {
    clearWidgets(this);
    for (QListWidget* list : {m_ui->listWidgetReq, m_ui->listWidgetRep, m_ui->listWidget})
        checkAll(list, false);
    // The form is cleared even without a filter; with one, the blob is cleared at once, without
    // waiting for applyFilter.
    if (m_filter) {
        DPAUXFilterBlob& f = m_filter->blob();
        std::fill(std::begin(f.requests), std::end(f.requests), 0);
        std::fill(std::begin(f.replies), std::end(f.replies), 0);
        std::fill(std::begin(f.addresses), std::end(f.addresses), 0);
        f.requestCount = f.replyCount = f.addressCount = 0;
        f.hideDetail = f.hideUnknown = f.wake = f.wakeAck = 0;
        f.header.enable = 0;
    }
    // Must stay last: checkAll reports a change for each list, and clearing should not leave the
    // panel marked as edited.
    m_changed = false;
}

// showRows only adds checks, so this relies on the lists being unchecked beforehand, as addRow
// leaves them. A list byte counts as checked only when it is 1, while the four flags accept any
// nonzero value.
void DP_AUXFilterWidget::showFilter() {
    const DPAUXFilterBlob& f = m_filter->blob();
    showRows(m_ui->listWidgetReq, [&](int i) { return f.requests[i] == 1; });
    showRows(m_ui->listWidgetRep, [&](int i) { return f.replies[i] == 1; });
    showRows(m_ui->listWidget, [&](int i) { return dpAuxAddressChecked(f, i); });
    m_ui->cbDetail->setChecked(f.hideDetail != 0);
    m_ui->cbUnknown->setChecked(f.hideUnknown != 0);
    m_ui->cbHideWake->setChecked(f.wake != 0);
    m_ui->cbHideWakeAck->setChecked(f.wakeAck != 0);
}

void DP_AUXFilterWidget::checkAll(QListWidget* list, bool on) {
    {
        // Without the blocker, a list of 50 unchecked rows would report 50 changes when all are
        // checked; here the single call after the block stands for them.
        const QSignalBlocker block(list);
        list->setUpdatesEnabled(false);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        list->setUpdatesEnabled(true);
    }
    On_WidgetChange();
}

// The Source buttons act on the request list and the Sink buttons on the reply list.
void DP_AUXFilterWidget::on_pbSelAllSource_clicked() {
    checkAll(m_ui->listWidgetReq, true);
}
void DP_AUXFilterWidget::on_pbSelAllSink_clicked() {
    checkAll(m_ui->listWidgetRep, true);
}
void DP_AUXFilterWidget::on_pbSelAllAddr_clicked() {
    checkAll(m_ui->listWidget, true);
}
void DP_AUXFilterWidget::on_pbDelAllSource_clicked() {
    checkAll(m_ui->listWidgetReq, false);
}
void DP_AUXFilterWidget::on_pbDelAllSink_clicked() {
    checkAll(m_ui->listWidgetRep, false);
}
void DP_AUXFilterWidget::on_pbDelAllAddr_clicked() {
    checkAll(m_ui->listWidget, false);
}
