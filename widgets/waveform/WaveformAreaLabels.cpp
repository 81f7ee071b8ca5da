// Adding, changing, deleting, merging and splitting rows of the label table.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "widgets/foundation/vQMessageBox.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaCaptureSession.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "widgets/waveform/ChannelLabel.h"
#include "widgets/waveform/LaChannelSetting.h"
#include "widgets/waveform/WaveformArea.h"
#include "widgets/waveform/WaveformLabelSets.h"
#include "ui_WaveformArea.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace {

// Maintains the rows of the label table together with the widgets that show them. m_labels holds
// the records, m_rows the widget of the same index, and a row has one backup slot per group of
// kinds. Additions build a CHINFO, pass it to onAddLabel and free it afterwards; edits from the
// settings panel end in onLabelUpdate, which works on the current row; removals go through
// onDelLabel, which refuses while a decode runs. Batch operations raise fLabelSignalHold and lower
// it before the final emitChannelMask.
int backupSlotOf(int kind) {
    return kind == LABEL_BUS ? BACKUP_BUS : kind == LABEL_PROTOCOL ? BACKUP_PROTOCOL : BACKUP_CHANNEL;
}

// Resets the decoder index to -1, so a caller that has a decoder must set it after this call.
void setKindDefaults(CHINFO& r, int kind, int color, int height) {
    r.iLabelType = kind;
    r.iColorIdx = color;
    r.iHeight = height;
    r.iDecoderIdx = -1;
}

QPushButton* boxButton(QMessageBox& box, const QString& text, const QString& icon,
                       QMessageBox::ButtonRole role) {
    QPushButton* b = box.addButton(text, role);
    b->setIcon(QIcon(icon));
    b->setFont(QFont(QStringLiteral("Arial"), 9));
    b->setMinimumWidth(80);
    return b;
}

// The 390-byte quick-setup record as the decode runs take it.
void readQuickRecord(const quint8* p, QuickSetting* q) {
    // Layout by offset: 0 the setting flag, 1 to 128 the setting words, 129 the mode, 130 and 131
    // the flags, 132 to 387 the role channels, 388 and 389 the role count. memcpy copes with wider
    // fields that start at unaligned offsets such as 1.
    std::memset(q, 0, sizeof *q);
    q->hasSettingWords = p[0];
    std::memcpy(q->settingWords, p + 1, sizeof q->settingWords);
    q->flagsMode = p[129];
    std::memcpy(&q->flags, p + 130, 2);
    std::memcpy(q->roleChannels, p + 132, sizeof q->roleChannels);
    std::memcpy(&q->roleCount, p + 388, 2);
}

} // namespace

// Stops when a row stays (a decode is running) rather than spinning.
bool WaveformArea::deleteAllRows() {
    for (int n = m_labels.count(); n > 0; n = m_labels.count()) {
        // onDelLabel gives no result, so an unchanged count is what tells that it refused.
        onDelLabel(0);
        if (m_labels.count() == n)
            return false;
    }
    return true;
}

int WaveformArea::defaultLabelHeight() const {
    const int h = getEnvSetting(0).toInt();
    return h > 0 ? h : 40;
}

bool WaveformArea::isRowSelected(int i) const {
    return m_labels.isValidRow(i) && m_rows[i] && m_rows[i]->m_fSelected;
}

void WaveformArea::setRowSelected(int i, bool f) {
    if (m_labels.isValidRow(i) && m_rows[i] && m_rows[i]->m_fSelected != f) {
        m_rows[i]->m_fSelected = f;
        m_rows[i]->update();
    }
}

// Indexes come out in ascending order, which onDeleteBnClicked needs to delete from the bottom up.
QVector<int> WaveformArea::selectedRows() const {
    QVector<int> out;
    for (int i = 0; i < m_labels.count(); ++i)
        if (isRowSelected(i))
            out.append(i);
    return out;
}

// Overwrites only the slot that belongs to the record's kind, so the backups in the other slots
// survive a change of type.
void WaveformArea::setBackup(int iRow, const CHINFO& record) {
    LPCHINFO b = m_labels.backup(iRow);
    copyChInfo(b[backupSlotOf(record.iLabelType)], record);
}

bool WaveformArea::onAddLabel(LPCHINFO lpChInfo) {
    return onAddLabel(lpChInfo, false);
}

// Appends the record, places it under the last row and seeds its backup. With fTemp no widget is
// made: texts and rectangle wait in m_pending, and the scroll bar is left alone. The caller still
// has to free its own record, whether or not the row was added.
bool WaveformArea::onAddLabel(LPCHINFO lpChInfo, bool fTemp) {
    if (!lpChInfo || m_labels.isFull())
        return false;
    const int i = m_labels.count();
    // The rectangle under the previous row.
    int top = -iVScrollOffset;
    if (i > 0) {
        // bottom() is the last pixel inside the row, so 1 steps past it and 2 is the gap: a row at
        // 0 with height 40 ends at 39 and the next starts at 42. The scroll total below counts the
        // same gap.
        if (m_rows[i - 1])
            top = m_rows[i - 1]->geometry().bottom() + 1 + 2;
        else
            for (const PendingRow& p : m_pending)
                if (p.iRow == i - 1)
                    top = p.rect.bottom() + 1 + 2;
    }
    if (!m_labels.append(*lpChInfo))
        return false;
    CHINFO& r = m_labels.row(i);
    const QRect rect(0, top, rcLabel.width(), r.iHeight);
    if (fTemp) {
        m_pending.append({i, labelName(r), decoderName(r), rect});
    } else {
        delete m_rows[i];
        auto* w = new ChannelLabel(ui->wdLabelArea);
        w->setTexts(labelName(r), decoderDisplayName(r));
        w->setGeometry(rect);
        w->m_fSettingsIcon = !m_fEmbedded;
        w->m_iLabelType = r.iLabelType;
        w->show();
        m_rows[i] = w;
    }
    // The slots may still hold records of an earlier row at this index, so they are emptied before
    // the one for the new kind is filled.
    LPCHINFO b = m_labels.backup(i);
    for (int k = 0; k < BACKUP_SLOTS; ++k)
        freeChInfo(b[k]);
    setBackup(i, r);
    if (!fTemp) {
        QScrollBar* bar = ui->wdVScrollBar;
        int total = 0;
        for (int k = 0; k < m_labels.count(); ++k)
            total += m_labels.row(k).iHeight + 2;
        bar->setRange(0, qMax(0, total - rcLabel.height()));
        if (!fLabelSignalHold && !m_fEmbedded)
            bar->setValue(qMax(0, bar->maximum() - r.iHeight));
    }
    emitChannelMask();
    update();
    return true;
}

// Frees the record in either case, so callers must not use it afterwards. After a successful
// addition the new row is the current one, and with fFocus also the only selected one; without
// fFocus no row stays selected. onAddDefaultProtocol builds on this state.
bool WaveformArea::addDefaultRecord(CHINFO& record, bool fFocus, bool fBus) {
    const bool added = onAddLabel(&record);
    freeChInfo(record);
    if (added) {
        const int last = m_labels.count() - 1;
        for (int i = 0; i < m_labels.count(); ++i)
            setRowSelected(i, fFocus && i == last);
        if (fBus && m_rows[last]) {
            m_rows[last]->m_fExpandable = true;
            m_rows[last]->m_iLabelType = LABEL_BUS;
        }
    }
    emitChannelMask();
    m_labels.setCurrentRow(m_labels.count() - 1);
    return added;
}

bool WaveformArea::onAddDefaultLabel() {
    return onAddDefaultLabel(false);
}

bool WaveformArea::onAddDefaultLabel(bool fFocus) {
    if (m_labels.isFull())
        return false;
    CHINFO r{};
    initChannelLabel(r, m_labels.nextDefaultChannel(false, iChCount), defaultLabelHeight());
    return addDefaultRecord(r, fFocus, false);
}

bool WaveformArea::onAddDefaultMSOLabel() {
    return onAddDefaultMSOLabel(false);
}

bool WaveformArea::onAddDefaultMSOLabel(bool fFocus) {
    if (m_labels.isFull())
        return false;
    const int m = m_labels.nextDefaultChannel(true, iChCount);
    CHINFO r{};
    zeroChInfo(r);
    setKindDefaults(r, LABEL_STACKED_SCOPE, defaultChannelColor(m), defaultLabelHeight());
    setLabelName(r, QString::asprintf("DSO CH%d", m));
    const qint32 id = kStackedScopeChannelBase + m;
    setChannels(r, &id, 1);
    r.i64VoltDiv = 1000000;
    return addDefaultRecord(r, fFocus, false);
}

bool WaveformArea::onAddDefaultParallelBus() {
    return onAddDefaultParallelBus(false);
}

bool WaveformArea::onAddDefaultParallelBus(bool fFocus) {
    if (m_labels.isFull())
        return false;
    const int ch = m_labels.nextDefaultChannel(false, iChCount);
    // At least 1, because the modulo below would otherwise divide by zero when there are no
    // channels. With 16 channels and a start of 12 the bus takes 12 to 15 and then 0 to 3.
    const int n = qMax(1, iChCount);
    qint32 ids[8];
    for (int k = 0; k < 8; ++k)
        ids[k] = (ch + k) % n; // wraps after the last channel
    CHINFO r{};
    zeroChInfo(r);
    setKindDefaults(r, LABEL_BUS, defaultChannelColor(ch), defaultLabelHeight());
    setChannels(r, ids, 8);
    setLabelName(r, QStringLiteral("Bus_[%1:%2]").arg(channelName(ids[7]), channelName(ids[0])));
    if (m_labels.isMappedChannel(ch))
        r.dwFlags |= CHF_MAPPED_PORT;
    return addDefaultRecord(r, fFocus, true);
}

bool WaveformArea::onAddSpecifiedLabel(int iCh, QString strLabelName) {
    if (m_labels.isFull())
        return false;
    CHINFO r{};
    initChannelLabel(r, iCh, defaultLabelHeight());
    setLabelName(r, strLabelName);
    const bool added = onAddLabel(&r);
    freeChInfo(r);
    emitChannelMask();
    return added;
}

// The row is first added as an ordinary channel and then turned into the decode by onLabelUpdate,
// which brings the unique name, the report handling and, outside an embedded view, the start of
// the decode. An unknown display name gives false and adds no row.
bool WaveformArea::onAddDefaultProtocol(QString strDecodeDisplayName) {
    if (m_labels.isFull())
        return false;
    emit sig_DecodeLabelUpdate(false);
    m_pSession->setSelectedDecodeReport(-1);
    const DecoderPluginLists& lists = decoderPluginLists();
    const int idx = lists.displayNames.indexOf(strDecodeDisplayName);
    if (idx < 0 || idx >= lists.count())
        return false;
    const QString protocol = lists.decoderNames.at(idx);
    QString display = lists.displayNames.at(idx);
    if (display.isEmpty())
        display = protocol;
    CHINFO r{};
    zeroChInfo(r);
    const int paren = display.indexOf(QLatin1Char('('));
    const qint32 zero = 0;
    setChannels(r, &zero, 1);
    setKindDefaults(r, LABEL_PROTOCOL, 10, defaultLabelHeight());
    const int roles = idx < lists.channelCounts.size() ? lists.channelCounts.at(idx) : 0;
    {
        // A scratch record, built only to read the height that initProtocolLabel gives a decoder
        // with this many roles.
        CHINFO h{};
        initProtocolLabel(h, idx, protocol, display, roles, defaultLabelHeight());
        r.iHeight = h.iHeight;
        freeChInfo(h);
    }
    setLabelName(r, QStringLiteral("BUS_") + (paren < 0 ? display : display.left(paren)));
    r.iDecoderIdx = idx;
    setDecoderNames(r, protocol, display);
    r.dwFlags |= CHF_EXPANDED;
    // Passing true selects the new row alone and makes it current; onLabelUpdate applies a full
    // record only in that state.
    const bool added = onAddDefaultLabel(true);
    if (added) {
        onLabelUpdate(&r);
        const int row = m_labels.count() - 1;
        openLabelSettingPopup(&m_labels.row(row), true, m_labels.backup(row), false);
    }
    freeChInfo(r);
    emitChannelMask();
    return added;
}

// Replaces the whole table: logic channels first, then scope channels, each in the order given.
// Gives false when old rows can't be removed, or when the table is full before the list ends, in
// which case the rows added so far stay.
bool WaveformArea::onAddLabels(QList<int> iaLACh, QList<int> iaMSOCh) {
    if (!deleteAllRows())
        return false;
    const int h = defaultLabelHeight();
    QList<int> ids = iaLACh;
    for (int m : iaMSOCh)
        ids.append(kStackedScopeChannelBase + m);
    for (int id : ids) {
        if (m_labels.isFull())
            return false;
        CHINFO r{};
        zeroChInfo(r);
        const qint32 ch = id;
        setChannels(r, &ch, 1);
        r.i64VoltDiv = 1000000;
        r.iDecoderIdx = -1;
        r.iHeight = h;
        if (id >= kStackedScopeChannelBase) {
            const int m = id - kStackedScopeChannelBase;
            r.iLabelType = LABEL_STACKED_SCOPE;
            setLabelName(r, QString::asprintf("DSO CH%d", fStackedScopeNumbering ? m + 1 : m));
            r.iColorIdx = fStackedScopeNumbering ? stackedScopeColor(m) : defaultChannelColor(id);
        } else {
            r.iLabelType = LABEL_CHANNEL;
            setLabelName(r, QString::asprintf("CH-%02d", id));
            r.iColorIdx = defaultChannelColor(id);
        }
        const bool added = onAddLabel(&r);
        freeChInfo(r);
        if (!added)
            break;
    }
    for (int i = 0; i < m_labels.count(); ++i)
        setRowSelected(i, false);
    emitChannelMask();
    m_labels.setCurrentRow(m_labels.count() - 1);
    return true;
}

void WaveformArea::onAddMenuSelected(QAction* pAction) {
    if (!pAction)
        return;
    const QVariant data = pAction->data();
    if (data.type() == QVariant::String) {
        onAddDefaultProtocol(data.toString());
        return;
    }
    // Either one of the command codes below or, in the default case, the number of channel rows to
    // add. Data that doesn't convert to a number gives 0 and adds nothing.
    const int n = data.toInt();
    switch (n) {
    case 1280:
        m_pLabelSets->iCsvImportLine = 0;
        m_pLabelSets->onLableBtnImportFromCSVClicked();
        return;
    case 0x3000:
        m_pLabelSets->LabelSaveRecallDialog(0);
        return;
    case 0x4000:
        m_pLabelSets->recallLabelSet(pAction->text());
        return;
    case 0x2000:
        m_pLabelSets->deleteSavedLabelSet(pAction->text());
        return;
    case 0x1000:
        m_pLabelSets->LabelSaveRecallDialog(2);
        return;
    case 0x5000:
        onAddDefaultParallelBus(true);
        return;
    default:
        break;
    }
    // Only the last two additions publish: the window follows the final table.
    for (int k = 0; k < n; ++k) {
        // With n = 5 the rows for k = 0, 1 and 2 are held, those for 3 and 4 are not.
        fLabelSignalHold = n - 1 - k > 1;
        onAddDefaultLabel(true);
    }
    fLabelSignalHold = false;
}

// Applies an edited record to the current row. The height goes to all selected rows; the rest is
// applied only when exactly one row is selected. Order matters: the old name, decoder and kind are
// read before the row is overwritten, and the decode is started afterwards, because runDecode gets
// only the row index.
void WaveformArea::onLabelUpdate(LPCHINFO lpChInfo) {
    const int cur = m_labels.currentRow();
    if (!lpChInfo || !m_labels.isValidRow(cur))
        return;
    const QVector<int> sel = selectedRows();
    for (int i : sel)
        m_labels.row(i).iHeight = lpChInfo->iHeight;
    if (sel.size() != 1) {
        layoutRows();
        updateGlitchMarks();
        return;
    }
    CHINFO& row = m_labels.row(cur);
    if (isSameChInfo(row, *lpChInfo))
        return;
    // A working copy, because its channels may be replaced below while the caller's record must
    // reach the backup unchanged.
    CHINFO rec{};
    zeroChInfo(rec);
    copyChInfo(rec, *lpChInfo);
    // A decode turned into a channel or bus keeps the decoder's channels.
    if (row.iLabelType == LABEL_PROTOCOL && m_labels.decoder(cur) &&
        (rec.iLabelType == LABEL_CHANNEL || rec.iLabelType == LABEL_BUS)) {
        int n = 0;
        const qint32* ch = m_labels.rowChannels(cur, &n);
        if (ch && n > 0) {
            setChannels(rec, ch, rec.iLabelType == LABEL_CHANNEL ? 1 : n);
            rec.dwFlags |= CHF_CUSTOM_CHANNELS;
        }
    }
    if (rec.iLabelType == LABEL_STACKED_SCOPE && (rec.dwFlags & CHF_SYNC_SCOPE) && fStackedScopeNumbering &&
        rec.iChCount > 0) {
        // Synchronized rows on the same scope channel share one scale and offset. The current row
        // can be met here too; it gets the same values again from the copy below.
        for (int i = 0; i < m_labels.count(); ++i) {
            CHINFO& o = m_labels.row(i);
            if (o.iLabelType == LABEL_STACKED_SCOPE && (o.dwFlags & CHF_SYNC_SCOPE) && o.iChCount > 0 &&
                o.piChList[0] == rec.piChList[0]) {
                o.i64VoltDiv = rec.i64VoltDiv;
                o.iVoltOffset = rec.iVoltOffset;
            }
        }
    }
    // Compares with the index still stored in the row, so it has to run before copyChInfo.
    if (rec.iLabelType == LABEL_PROTOCOL)
        m_pSession->setDecoderChanged(rec.iDecoderIdx == -1 || row.iDecoderIdx == -1);
    else
        m_pSession->setDecoderChanged(false);
    const QString oldName = labelName(row), oldDecoder = decoderName(row);
    const int oldIdx = row.iDecoderIdx, oldKind = row.iLabelType, oldValue = row.iValueDisplayType;
    copyChInfo(row, rec);
    // The name in the row may differ from the one in the record after this, which is why the
    // widget texts and the rename check below read the row.
    m_labels.makeLabelNameUnique(cur, 0);
    if (row.iLabelType != LABEL_PROTOCOL)
        setDecoderNames(row, QString(), QString());
    if (ChannelLabel* w = m_rows[cur]) {
        w->setTexts(labelName(row), decoderDisplayName(row));
        w->m_fExpandable = row.iLabelType == LABEL_BUS || row.iLabelType == LABEL_PROTOCOL;
        w->m_iLabelType = row.iLabelType;
    }
    // The old report is addressed by name and decoder as they were, for example BUS_UART(UART).
    const QString oldReport = oldName + QStringLiteral("(") + oldDecoder + QStringLiteral(")");
    if (row.iLabelType == LABEL_PROTOCOL && !m_fEmbedded) {
        // With the same decoder, the same value display and an existing decoder object nothing is
        // decoded again, and only a new name is announced. Otherwise the old report is dropped and
        // the decode runs anew.
        if (oldKind == LABEL_PROTOCOL && oldIdx == row.iDecoderIdx && oldValue == row.iValueDisplayType &&
            m_labels.decoder(cur)) {
            if (oldName != labelName(row))
                emit sig_DecodeLabelUpdate(true);
        } else {
            emit sig_DecodeLabelUpdate(false);
            emit m_pSession->sig_UpdateDecodeReport(oldReport, nullptr, nullptr);
            m_pSession->runDecode(cur);
        }
    } else if (oldKind == LABEL_PROTOCOL) {
        emit m_pSession->sig_UpdateDecodeReport(oldReport, nullptr, nullptr);
    }
    // The flag follows the channel, so it is set or cleared again whenever a channel row changes;
    // other kinds keep theirs.
    if (row.iLabelType == LABEL_CHANNEL && row.iChCount > 0) {
        if (m_labels.isMappedChannel(row.piChList[0]))
            row.dwFlags |= CHF_MAPPED_PORT;
        else
            row.dwFlags &= ~CHF_MAPPED_PORT;
    }
    emitChannelMask();
    setBackup(cur, *lpChInfo);
    freeChInfo(rec);
    layoutRows();
    updateGlitchMarks();
}

void WaveformArea::onDelLabel(int iIndex) {
    onDelLabel(iIndex, false);
}

// Removes a row and keeps decoder, widgets and indexes in step. With fTemp the decode handler is
// kept, the widget is hidden and parked instead of deleted, and neither layout nor channel mask is
// updated. An invalid index or a running decode makes the call do nothing.
void WaveformArea::onDelLabel(int iIndex, bool fTemp) {
    if (!m_labels.isValidRow(iIndex) || m_pSession->isDecoding())
        return;
    if (!m_rows[0]) {
        // Rows pending during file loading have no widgets yet.
        delete m_labels.removeAt(m_labels.count() - 1);
        return;
    }
    bool hostRemoved = false;
    if (!fTemp && m_labels.decoder(iIndex)) {
        // The report name and the handler are looked up by index, so both steps must come before
        // removeAt shifts the rows.
        emit m_pSession->sig_UpdateDecodeReport(m_pSession->reportName(iIndex), nullptr, nullptr);
        m_pSession->deleteDecodeHandler(iIndex);
        hostRemoved = true;
    }
    const int last = m_labels.count() - 1;
    delete m_labels.removeAt(iIndex);
    // The widgets stay in place and take the texts of the rows moving up.
    for (int i = iIndex; i < last; ++i)
        if (m_rows[i])
            m_rows[i]->setTexts(labelName(m_labels.row(i)), decoderDisplayName(m_labels.row(i)));
    // The texts have moved up by one, so the widget left over is the last, not the one at iIndex.
    // Selection flags don't move with the texts.
    if (m_rows[last]) {
        if (fTemp) {
            m_rows[last]->hide();
            m_parked.append(m_rows[last]);
        } else {
            delete m_rows[last];
        }
        m_rows[last] = nullptr;
    }
    // Keeps the selected report on its row: with report 4 selected, deleting row 2 makes it 3, and
    // deleting row 4 itself gives -1.
    if (m_pSession->selectedDecodeReport() == iIndex)
        m_pSession->setSelectedDecodeReport(-1);
    else if (m_pSession->selectedDecodeReport() > iIndex)
        m_pSession->setSelectedDecodeReport(m_pSession->selectedDecodeReport() - 1);
    if (m_labels.currentRow() >= m_labels.count())
        m_labels.setCurrentRow(m_labels.count() - 1);
    if (!fTemp) {
        if (hostRemoved)
            emit m_pSession->sig_UpdateDecodeReport(QString(), nullptr, nullptr);
        layoutRows();
        emitChannelMask();
    }
}

bool WaveformArea::confirmDelete(const QString& text) {
    QMessageBox box(QMessageBox::Warning, tr("Warning"), text, QMessageBox::NoButton, this);
    QPushButton* yes =
        boxButton(box, tr("Yes"), QStringLiteral(":/icon/res/VAV_BTN_OK.png"), QMessageBox::YesRole);
    boxButton(box, tr("No"), QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png"), QMessageBox::NoRole);
    vQMessageBox::run(box);
    return box.clickedButton() == yes;
}

void WaveformArea::onDeleteBnClicked() {
    if (m_pSession->isDecoding())
        return;
    QVector<int> rows = selectedRows();
    const bool any = !rows.isEmpty();
    if (!confirmDelete(any ? tr("Do you wish to delete all selected labels?")
                           : tr("Do you wish to delete all labels?")))
        return;
    if (!any)
        for (int i = 0; i < m_labels.count(); ++i)
            rows.append(i);
    fLabelSignalHold = true;
    // From the highest index down, so that the collected indexes stay valid: 1, 3 and 5 are
    // deleted as 5, 3, 1. The hold ends before the last deletion, whose update then covers the
    // whole batch.
    for (int k = rows.size() - 1; k >= 0; --k) {
        if (k == 0)
            fLabelSignalHold = false;
        onDelLabel(rows[k]);
    }
    fLabelSignalHold = false;
}

// 0 removes the rows without data, 1 the selected ones, any other value all rows. The loop runs
// from the bottom because onDelLabel leaves the selection flags in place; in the other direction a
// row that moved up would be judged by the flag of the deleted one.
void WaveformArea::onDelLabelOptionClicked(int iLabelDelOption) {
    for (int i = m_labels.count() - 1; i >= 0; --i) {
        bool del = true;
        if (iLabelDelOption == 0)
            del = !rowHasData(m_labels.row(i), i);
        else if (iLabelDelOption == 1)
            del = isRowSelected(i);
        if (del)
            onDelLabel(i);
    }
}

// Turns iRow into a bus that takes in the channels of the selected rows, then deletes those rows.
// iRow itself need not be selected, which is why its kind is checked separately.
void WaveformArea::mergeSelectedLabels(int iRow) {
    if (!m_labels.isValidRow(iRow))
        return;
    QVector<int> list{iRow};
    bool otherKind = false;
    for (int i = 0; i < m_labels.count(); ++i) {
        if (!isRowSelected(i))
            continue;
        const int kind = m_labels.row(i).iLabelType;
        otherKind = otherKind || (kind != LABEL_CHANNEL && kind != LABEL_BUS);
        if (i != iRow)
            list.append(i);
    }
    if (list.size() == 1)
        return;
    const int clickedKind = m_labels.row(iRow).iLabelType;
    if (otherKind || (clickedKind != LABEL_CHANNEL && clickedKind != LABEL_BUS)) {
        vQMessageBox::warning(this, tr("Label Merge"), tr("Can't merge Decode or DSO channels"));
        return;
    }
    if (!confirmDelete(tr("Do you wish to combine the selected labels?")))
        return;
    // The clicked row's channels come first, then those of the others from top to bottom; a
    // channel found in two rows is kept twice. They are collected before setChannels replaces the
    // target's own list, which is among them.
    QVector<qint32> chans;
    for (int i : list) {
        const CHINFO& r = m_labels.row(i);
        for (int k = 0; k < r.iChCount && r.piChList; ++k)
            chans.append(r.piChList[k]);
    }
    CHINFO& target = m_labels.row(iRow);
    setChannels(target, chans.constData(), chans.size());
    target.iLabelType = LABEL_BUS;
    target.dwFlags |= CHF_CUSTOM_CHANNELS;
    target.dwFlags &= ~CHF_MAPPED_PORT;
    // Every other entry lies after iRow in the list; delete from the bottom so
    // that iRow keeps its index when they lie below it.
    QVector<int> others = list.mid(1);
    std::sort(others.begin(), others.end());
    for (int k = others.size() - 1; k >= 0; --k)
        onDelLabel(others[k]);
    // Each deleted row above moves the target up by one: with iRow 4 and others 1 and 6 the bus
    // ends at 3.
    const int merged =
        iRow - int(std::count_if(others.begin(), others.end(), [&](int i) { return i < iRow; }));
    for (int i = 0; i < m_labels.count(); ++i)
        setRowSelected(i, i == merged);
    layoutRows();
}

// Replaces a bus with one channel row per bus channel at the same place. The new rows are appended
// first, the bus is deleted next, and the block at the end is then moved to the bus's old index.
void WaveformArea::decomposeBusLabel(int iRow) {
    if (!m_labels.isValidRow(iRow) || m_labels.row(iRow).iLabelType != LABEL_BUS) {
        vQMessageBox::warning(this, tr("Label Decompose"),
                              tr("Can't decompose Channel, Protocol or DSO labels"));
        return;
    }
    const CHINFO& bus = m_labels.row(iRow);
    // The new rows exist beside the bus until it is deleted, so the bus's own row is counted too.
    if (bus.iChCount + m_labels.count() >= LaLabelTable::kMaxLabels) {
        vQMessageBox::warning(this, tr("Label Decompose"), tr("Exceeded maximum Label count!"));
        return;
    }
    fLabelSignalHold = true;
    // The base keeps room for "-NN" and is cut on a character boundary.
    QByteArray base(bus.szLabelName, int(qstrnlen(bus.szLabelName, kLabelNameSize)));
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts at
    // 27, the cut at 28 hits its second byte and steps back to 27, which drops the whole
    // character.
    if (base.size() > 28) {
        int cut = 28;
        while (cut > 0 && (quint8(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    const QVector<qint32> chans(bus.piChList, bus.piChList + bus.iChCount);
    const int h = defaultLabelHeight();
    for (qint32 ch : chans) {
        CHINFO r{};
        initChannelLabel(r, ch, h);
        setLabelName(r, QString::fromUtf8(base) + QString::asprintf("-%02d", ch));
        onAddLabel(&r);
        freeChInfo(r);
    }
    onDelLabel(iRow);
    const int n = m_labels.count();
    QVector<bool> sel(n, false);
    // With five rows and a bus of four channels at 1, eight rows remain here; 4 to 7 are the new
    // ones and move to 1 to 4.
    for (int i = n - chans.size(); i < n; ++i)
        sel[i] = true;
    m_labels.moveRows(sel, iRow);
    layoutRows();
    for (int i = 0; i < n; ++i)
        setRowSelected(i, i >= iRow && i < iRow + chans.size());
    fLabelSignalHold = false;
    emitChannelMask();
}

// Rebuilds the table from one packed buffer: a mapping byte, the channel count, the channels, the
// decoder name with its length, one length-prefixed name per channel and a quick-setup record. No
// size is passed, so the buffer has to hold the complete sequence. The table becomes one decode
// row followed by a row per channel.
void WaveformArea::onLabelChanged(quint8* bLabelData) {
    if (!bLabelData)
        return;
    if (!deleteAllRows())
        return;
    const quint8* p = bLabelData;
    const bool mapped = *p++ != 0;
    const int n = *p++;
    QVector<qint32> chans;
    for (int k = 0; k < n; ++k)
        chans.append(*p++);
    const int d = *p++;
    const QString decoder = QString::fromLatin1(reinterpret_cast<const char*>(p), qMin(d, 15));
    p += d;
    QStringList names;
    for (int k = 0; k < n; ++k) {
        const int len = *p++;
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
        p += len;
    }
    m_fLabelQuickSetPresent = p[0] != 0;
    QuickSetting quick;
    readQuickRecord(p, &quick);
    // The session is handed a pointer into this member, not into the local quick, which ends with
    // the call.
    m_labelQuickSet = QByteArray(reinterpret_cast<const char*>(&quick), int(sizeof quick));
    m_pSession->setQuickSetRecords(m_fLabelQuickSetPresent
                                       ? reinterpret_cast<const QuickSetting*>(m_labelQuickSet.constData())
                                       : nullptr,
                                   0);
    const int h = defaultLabelHeight();
    fLabelSignalHold = true;
    CHINFO r{};
    zeroChInfo(r);
    setKindDefaults(r, LABEL_PROTOCOL, 0, h);
    setLabelName(r, QStringLiteral("Decode"));
    setChannels(r, chans.constData(), chans.size());
    r.iDecoderIdx = findDecoderIndex(decoder);
    setDecoderNames(r, decoder, QString());
    if (mapped)
        r.dwFlags |= CHF_MAPPED_PORT;
    onAddLabel(&r);
    fLabelSignalHold = true;
    for (int k = 0; k < n; ++k) {
        freeChInfo(r);
        setKindDefaults(r, LABEL_CHANNEL, 0, h);
        setChannels(r, &chans[k], 1);
        setLabelName(r, names.at(k));
        setDecoderNames(r, decoder, QString());
        if (onAddLabel(&r) && mapped) // the analyzer maps them whatever the table's range
            m_labels.row(m_labels.count() - 1).dwFlags |= CHF_MAPPED_PORT;
    }
    freeChInfo(r);
    fLabelSignalHold = false;
    emitChannelMask();
}

// Opens the settings panel for the current row, or with fApplyOnly applies the record without a
// window. An embedded view gets neither.
void WaveformArea::openLabelSettingPopup(LPCHINFO lpChInfo, bool fShow, LPCHINFO lpBackup, bool fApplyOnly) {
    const int cur = m_labels.currentRow();
    if (!fShow || !lpChInfo || !m_labels.isValidRow(cur) || m_fEmbedded)
        return;
    if (fApplyOnly) {
        onLabelUpdate(lpChInfo);
        return;
    }
    // Reaches a panel opened earlier; the new one is connected to this signal only further down
    // and so isn't closed by it.
    emit sig_CloseChSetting();
    auto* panel = new LaChannelSetting(lpChInfo, lpBackup, iChCount, fStackedScopeNumbering, this);
    if (!m_labels.mappedPortNames().isEmpty())
        panel->setChannelMenuNames(true, m_labels.mappedPortNames(), m_labels.mappedPortBegin());
    int x = rcWave.left() + 5;
    for (int k = 0; k < 4; ++k)
        if (fInfoShown[k] && rcInfo[k].isValid()) {
            x = rcInfo[k].right() + 5;
            break;
        }
    const int top = m_rows[cur] ? qMax(0, m_rows[cur]->y()) : 0;
    panel->move(mapToGlobal(QPoint(x, rcLabel.top() + top)));
    // Changes go to the row that is current when they arrive, since onLabelUpdate looks it up each
    // time.
    connect(panel, &LaChannelSetting::sig_OnChInfoChanged, this, &WaveformArea::onLabelUpdate);
    connect(panel, &LaChannelSetting::sig_bnLaProtocolSetting_clicked, this,
            &WaveformArea::onbnProtocolSettingClicked);
    connect(this, &WaveformArea::sig_CloseChSetting, panel, &LaChannelSetting::on_ForceClose);
    panel->show();
    panel->setFocus();
}

// Rebuilds the table from a label buffer plus iDecodeCount packed quick-setup records with
// parallel name arrays. The rows of the records come first, then the named channel rows; the
// converted records go to the session before the decode is requested. If one of the three arrays
// is missing, only the channel rows are made.
void WaveformArea::onLabelChangedEx(quint8* bLabelData, int iDecodeCount, DecodeDataSetting* pSetting,
                                    const char** pszDecodeName, const char** pszDisplayName,
                                    bool fDoAnalysis) {
    if (!bLabelData)
        return;
    const auto* rec = reinterpret_cast<const quint8*>(pSetting);
    if (!rec || !pszDecodeName || !pszDisplayName)
        iDecodeCount = 0;
    if (!deleteAllRows())
        return;
    const quint8* p = bLabelData;
    const bool mapped = p[0] & 1, podB = (p[0] & 2) != 0;
    const int m = p[1];
    p += 2;
    const QVector<int> entries(p, p + m);
    p += m;
    m_labels.setPodBMapping(podB);
    const int H = defaultLabelHeight();
    fLabelSignalHold = true;
    QByteArray copies(int(sizeof(QuickSetting)) * qMax(0, iDecodeCount), '\0');
    auto* q = reinterpret_cast<QuickSetting*>(copies.data());
    for (int i = 0; i < iDecodeCount; ++i) {
        // Records lie 390 bytes apart whatever the size of QuickSetting is, so rec is stepped in
        // bytes.
        readQuickRecord(rec + 390 * i, &q[i]);
        const int roles = qBound(0, int(q[i].roleCount), 128);
        CHINFO r{};
        r.iDecoderIdx = -1;
        // One height unit per role: three roles at 40 give 120, and a record without roles gets a
        // single unit.
        r.iHeight = H * roles > 0 ? H * roles : H;
        r.dwFlags = CHF_EXPANDED;
        setLabelName(r, QString::fromUtf8(pszDisplayName[i] ? pszDisplayName[i] : ""));
        const QString kind = QString::fromLatin1(pszDecodeName[i] ? pszDecodeName[i] : "");
        QVector<qint32> ch;
        for (int k = 0; k < roles; ++k)
            ch.append(q[i].roleChannels[k]);
        if (kind == QLatin1String("LA") || kind == QLatin1String("Bus")) {
            r.iLabelType = kind == QLatin1String("LA") ? LABEL_CHANNEL : LABEL_BUS;
            r.iColorIdx = defaultChannelColor(q[i].settingWords[0]);
            if (r.iLabelType == LABEL_CHANNEL)
                ch = ch.mid(0, 1);
            setChannels(r, ch.isEmpty() ? nullptr : ch.constData(), qMax(1, ch.size()));
        } else {
            // The decode row itself carries only channel 0; its role channels stay in q[i] and
            // reach the session with the records.
            r.iLabelType = LABEL_PROTOCOL;
            const qint32 zero = 0;
            setChannels(r, &zero, 1);
            r.iDecoderIdx = findDecoderIndex(kind);
            const DecoderPluginLists& lists = decoderPluginLists();
            if (r.iDecoderIdx >= 0 && r.iDecoderIdx < lists.count())
                setDecoderNames(r, lists.decoderNames.at(r.iDecoderIdx),
                                lists.displayNames.at(r.iDecoderIdx));
        }
        if (onAddLabel(&r)) {
            const int row = m_labels.count() - 1;
            if (mapped)
                m_labels.row(row).dwFlags |= CHF_MAPPED_PORT;
            if (r.iLabelType == LABEL_PROTOCOL && m_rows[row]) {
                m_rows[row]->m_fExpandable = true;
                m_rows[row]->m_fExpanded = true;
            }
        }
        freeChInfo(r);
    }
    for (int e : entries) {
        if (e > 128)
            continue; // no name follows such an entry
        const int len = *p++;
        const QString name = QString::fromUtf8(reinterpret_cast<const char*>(p), len);
        p += len;
        CHINFO r{};
        r.iLabelType = LABEL_CHANNEL;
        r.iDecoderIdx = -1;
        r.iHeight = H;
        const qint32 ch = podB && e >= 32 ? e - 32 : e;
        setChannels(r, &ch, 1);
        setLabelName(r, name);
        onAddLabel(&r);
        freeChInfo(r);
    }
    // The same shift as for the entries: 40 becomes 8, values below 32 stay. It must come before
    // the assignment below, because m_labelQuickSet then shares the buffer and a write through q
    // would bypass QByteArray's copy-on-write.
    if (podB)
        for (int i = 0; i < iDecodeCount; ++i)
            for (qint16& c : q[i].roleChannels)
                if (c >= 32)
                    c -= 32;
    m_labelQuickSet = copies;
    m_pSession->setQuickSetRecords(
        iDecodeCount > 0 ? reinterpret_cast<const QuickSetting*>(m_labelQuickSet.constData()) : nullptr,
        iDecodeCount);
    fShownCapturePodB = m_labels.podBMapping();
    fLabelSignalHold = false;
    emitChannelMask();
    // The hold is set first, because runDecode is called even when no analysis is wanted.
    m_pSession->setHoldDecode(!fDoAnalysis);
    m_pSession->runDecode(-1);
}
