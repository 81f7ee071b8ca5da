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
#include "widgets/waveform/WaveformRows.h"
#include "widgets/waveform/WaveformDecodeControls.h"
#include "widgets/waveform/WaveformLabelOperations.h"
#include "widgets/waveform/WaveformLabelSets.h"
#include "widgets/waveform/WaveformScrollBars.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

namespace {

// Stacked scope rows, like any kind that is neither bus nor protocol, share the channel slot.
int backupSlotOf(int kind) {
    return kind == LABEL_BUS ? BACKUP_BUS : kind == LABEL_PROTOCOL ? BACKUP_PROTOCOL : BACKUP_CHANNEL;
}

// Writes just these four fields; name, channels and flags stay as they were. The decoder index is
// reset to -1, so a protocol row has to get its iDecoderIdx after this call, as
// onAddDefaultProtocol and onLabelChanged do.
void setKindDefaults(CHINFO& r, int kind, int color, int height) {
    r.iLabelType = kind;
    r.iColorIdx = color;
    r.iHeight = height;
    r.iDecoderIdx = -1;
}

// The box owns the button. The returned pointer serves for comparison with clickedButton() and is
// valid as long as the box lives.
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
    // The record is packed, so its fields are copied from fixed byte offsets instead of casting
    // the pointer: 0 the presence byte, 1 the setting words, 129 the mode, 130 the flags, 132 the
    // role channels, 388 the role count. The two-byte values are taken in the host's byte order.
    std::memset(q, 0, sizeof *q);
    q->hasSettingWords = p[0];
    std::memcpy(q->settingWords, p + 1, sizeof q->settingWords);
    q->flagsMode = p[129];
    std::memcpy(&q->flags, p + 130, 2);
    std::memcpy(q->roleChannels, p + 132, sizeof q->roleChannels);
    std::memcpy(&q->roleCount, p + 388, 2);
}

} // namespace

// A child of the view, so it is deleted with it. The scroll bars, label sets and decode controls
// are not set here; bindLaterParts must supply them before a row is added, since a non-temporary
// onAddLabel uses the scroll bars.
WaveformLabelOperations::WaveformLabelOperations(WaveformArea* pView)
    : QObject(pView), m_pView(pView), m_port(*pView), m_session(pView->session()), m_state(pView->viewState()), m_rows(pView->rows()), m_map(pView->mapping()) {}

// Deletes row 0 until the table is empty. onDelLabel refuses silently, for example while a decode
// runs, so an unchanged count is the sign of failure and also what keeps the loop from running
// forever. Callers give up on false before they add new rows.
bool WaveformLabelOperations::deleteAllRows() {
    for (int n = m_session.labels().count(); n > 0; n = m_session.labels().count()) {
        onDelLabel(0);
        if (m_session.labels().count() == n)
            return false;
    }
    return true;
}

// A setting that is missing, not a number, zero or negative falls back to 40.
int WaveformLabelOperations::defaultLabelHeight() const {
    const int h = getEnvSetting(0).toInt();
    return h > 0 ? h : 40;
}

// Replaces the backup of the record's own kind; the slots of the other kinds keep their contents.
void WaveformLabelOperations::setBackup(int iRow, const CHINFO& record) {
    LPCHINFO b = m_session.labels().backup(iRow);
    copyChInfo(b[backupSlotOf(record.iLabelType)], record);
}

bool WaveformLabelOperations::onAddLabel(LPCHINFO lpChInfo) {
    return onAddLabel(lpChInfo, false);
}

// Appends the record, gives it a row widget and fills its backup. The caller keeps its own record
// and frees it whatever the result. With fTemp the widget is deferred and the scroll bars are left
// alone, but the channel mask and the repaint still go out.
bool WaveformLabelOperations::onAddLabel(LPCHINFO lpChInfo, bool fTemp) {
    if (!lpChInfo || m_session.labels().isFull())
        return false;
    // The count before the append is the index the new row will have.
    const int i = m_session.labels().count();
    const int top = m_rows.newRowTop(i);
    if (!m_session.labels().append(*lpChInfo))
        return false;
    CHINFO& r = m_session.labels().row(i);
    const QRect rect(0, top, m_map.rcLabel.width(), r.iHeight);
    if (fTemp)
        m_rows.deferRowWidget(i, rect);
    else
        m_rows.makeRowWidget(i, rect);
    // Slots left from an earlier use of this row index are emptied first; then the slot of the new
    // row's kind is filled, so the other kinds start without a backup.
    LPCHINFO b = m_session.labels().backup(i);
    for (int k = 0; k < BACKUP_SLOTS; ++k)
        freeChInfo(b[k]);
    setBackup(i, r);
    if (!fTemp) {
        m_pScrollBars->updateScrollBars(false);
        // The bar's end leaves the band under the corner buttons below the
        // new row; a row's height short of it would put the row under them.
        QScrollBar* bar = m_rows.vScrollBar();
        // A batch under fLabelSignalHold does not jump to the end with each row, nor does an
        // embedded session.
        if (!fLabelSignalHold && !m_session.isEmbedded())
            bar->setValue(bar->maximum());
    }
    emitChannelMask();
    m_port.requestRepaint();
    return true;
}

// Common end of the onAddDefault methods. It takes over the record: its buffers are freed here on
// success and on failure, so the caller must not free or use them again. Without fFocus a
// successful add leaves no row selected; with it, the new row alone.
bool WaveformLabelOperations::addDefaultRecord(CHINFO& record, bool fFocus, bool fBus) {
    const bool added = onAddLabel(&record);
    freeChInfo(record);
    if (added) {
        const int last = m_session.labels().count() - 1;
        for (int i = 0; i < m_session.labels().count(); ++i)
            m_rows.setRowSelected(i, fFocus && i == last);
        if (fBus && m_rows.rowWidget(last)) {
            m_rows.rowWidget(last)->m_fExpandable = true;
            m_rows.rowWidget(last)->m_iLabelType = LABEL_BUS;
        }
    }
    emitChannelMask();
    // The new row has to be current because onLabelUpdate and openLabelSettingPopup work on the
    // current row; onAddDefaultProtocol relies on this. With an empty table the value is -1.
    m_session.labels().setCurrentRow(m_session.labels().count() - 1);
    return added;
}

bool WaveformLabelOperations::onAddDefaultLabel() {
    return onAddDefaultLabel(false);
}

bool WaveformLabelOperations::onAddDefaultLabel(bool fFocus) {
    if (m_session.labels().isFull())
        return false;
    CHINFO r{};
    initChannelLabel(r, m_session.labels().nextDefaultChannel(false, m_session.channelCount()),
                     defaultLabelHeight());
    return addDefaultRecord(r, fFocus, false);
}

bool WaveformLabelOperations::onAddDefaultMSOLabel() {
    return onAddDefaultMSOLabel(false);
}

// The scope number m is used for the name and colour, while the channel list stores it offset by
// kStackedScopeChannelBase, which is how onAddLabels tells scope ids from logic channels.
bool WaveformLabelOperations::onAddDefaultMSOLabel(bool fFocus) {
    if (m_session.labels().isFull())
        return false;
    const int m = m_session.labels().nextDefaultChannel(true, m_session.channelCount());
    CHINFO r{};
    zeroChInfo(r);
    setKindDefaults(r, LABEL_STACKED_SCOPE, defaultChannelColor(m), defaultLabelHeight());
    setLabelName(r, QString::asprintf("DSO CH%d", m));
    const qint32 id = kStackedScopeChannelBase + m;
    setChannels(r, &id, 1);
    r.i64VoltDiv = 1000000;
    return addDefaultRecord(r, fFocus, false);
}

bool WaveformLabelOperations::onAddDefaultParallelBus() {
    return onAddDefaultParallelBus(false);
}

bool WaveformLabelOperations::onAddDefaultParallelBus(bool fFocus) {
    if (m_session.labels().isFull())
        return false;
    const int ch = m_session.labels().nextDefaultChannel(false, m_session.channelCount());
    // At least 1, so the modulo below never divides by zero when the session reports no channels.
    // With 16 channels and ch = 12 the bus takes 12, 13, 14, 15, 0, 1, 2, 3; with fewer than eight
    // channels some repeat.
    const int n = qMax(1, m_session.channelCount());
    qint32 ids[8];
    for (int k = 0; k < 8; ++k)
        ids[k] = (ch + k) % n; // wraps after the last channel
    CHINFO r{};
    zeroChInfo(r);
    setKindDefaults(r, LABEL_BUS, defaultChannelColor(ch), defaultLabelHeight());
    setChannels(r, ids, 8);
    // The last id comes first in the name, so the eight ids starting at channel 0 read from
    // channel 7 down to channel 0.
    setLabelName(r, QStringLiteral("Bus_[%1:%2]").arg(channelName(ids[7]), channelName(ids[0])));
    // The first channel alone decides the flag for the whole bus.
    if (m_session.labels().isMappedChannel(ch))
        r.dwFlags |= CHF_MAPPED_PORT;
    return addDefaultRecord(r, fFocus, true);
}

// Unlike the onAddDefault methods, this leaves the selection and the current row as they are.
bool WaveformLabelOperations::onAddSpecifiedLabel(int iCh, QString strLabelName) {
    if (m_session.labels().isFull())
        return false;
    CHINFO r{};
    initChannelLabel(r, iCh, defaultLabelHeight());
    setLabelName(r, strLabelName);
    const bool added = onAddLabel(&r);
    freeChInfo(r);
    emitChannelMask();
    return added;
}

// Builds the protocol record, adds a plain channel row and then has onLabelUpdate turn that row
// into the protocol. This way the decoder start, the unique name, the widget's texts and the
// backup go through the same path as an edit. The selected report is cleared even if the name
// turns out to be unknown.
bool WaveformLabelOperations::onAddDefaultProtocol(QString strDecodeDisplayName) {
    if (m_session.labels().isFull())
        return false;
    m_port.notifyDecodeLabelUpdate(false);
    m_session.setSelectedDecodeReport(-1);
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
    // The name is cut at the first parenthesis: a display name "ABC(x)" gives "BUS_ABC", one
    // without a parenthesis is used whole.
    const int paren = display.indexOf(QLatin1Char('('));
    const qint32 zero = 0;
    setChannels(r, &zero, 1);
    setKindDefaults(r, LABEL_PROTOCOL, 10, defaultLabelHeight());
    const int roles = idx < lists.channelCounts.size() ? lists.channelCounts.at(idx) : 0;
    {
        // A throwaway record, built just to get the height that initProtocolLabel works out for
        // this number of roles.
        CHINFO h{};
        initProtocolLabel(h, idx, protocol, display, roles, defaultLabelHeight());
        r.iHeight = h.iHeight;
        freeChInfo(h);
    }
    setLabelName(r, QStringLiteral("BUS_") + (paren < 0 ? display : display.left(paren)));
    // Has to follow setKindDefaults, which sets the index to -1.
    r.iDecoderIdx = idx;
    setDecoderNames(r, protocol, display);
    r.dwFlags |= CHF_EXPANDED;
    // True leaves the new row as the single selected one; onLabelUpdate applies a full record just
    // in that case.
    const bool added = onAddDefaultLabel(true);
    if (added) {
        onLabelUpdate(&r);
        const int row = m_session.labels().count() - 1;
        openLabelSettingPopup(&m_session.labels().row(row), true, m_session.labels().backup(row), false);
    }
    freeChInfo(r);
    emitChannelMask();
    return added;
}

// Replaces the whole table with the logic channels followed by the scope channels. If the old rows
// can't be deleted nothing is added. A table that is already full before an id ends the call with
// false and keeps the rows added so far.
bool WaveformLabelOperations::onAddLabels(QList<int> iaLACh, QList<int> iaMSOCh) {
    if (!deleteAllRows())
        return false;
    const int h = defaultLabelHeight();
    QList<int> ids = iaLACh;
    for (int m : iaMSOCh)
        ids.append(kStackedScopeChannelBase + m);
    for (int id : ids) {
        if (m_session.labels().isFull())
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
            // With the numbering flag the names count from 1: scope channel 0 becomes "DSO CH1",
            // without it "DSO CH0". The colour's source changes with the same flag, and the
            // fallback colour uses the full id, base included.
            setLabelName(r, QString::asprintf("DSO CH%d", m_state.fStackedScopeNumbering ? m + 1 : m));
            r.iColorIdx = m_state.fStackedScopeNumbering ? stackedScopeColor(m) : defaultChannelColor(id);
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
    for (int i = 0; i < m_session.labels().count(); ++i)
        m_rows.setRowSelected(i, false);
    emitChannelMask();
    m_session.labels().setCurrentRow(m_session.labels().count() - 1);
    return true;
}

// The action's data decides: a string is a decoder's display name, an integer is either one of the
// command codes below or, failing those, the number of channel rows to add. An action without data
// converts to 0 and adds nothing.
void WaveformLabelOperations::onAddMenuSelected(QAction* pAction) {
    if (!pAction)
        return;
    const QVariant data = pAction->data();
    if (data.type() == QVariant::String) {
        onAddDefaultProtocol(data.toString());
        return;
    }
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
        // With n = 5 the additions k = 0, 1 and 2 are held, as 4, 3 and 2 are above 1, and k = 3
        // and 4 publish. With n = 1 or 2 nothing is held.
        fLabelSignalHold = n - 1 - k > 1;
        onAddDefaultLabel(true);
    }
    fLabelSignalHold = false;
}

// Applies an edited record. The height goes to all selected rows; the other fields are applied to
// the current row, and just when exactly one row is selected. It then keeps the widget, the
// decoder, its report, the mapped flag and the backup in step with the new record.
void WaveformLabelOperations::onLabelUpdate(LPCHINFO lpChInfo) {
    const int cur = m_session.labels().currentRow();
    if (!lpChInfo || !m_session.labels().isValidRow(cur))
        return;
    const QVector<int> sel = m_rows.selectedRows();
    for (int i : sel)
        m_session.labels().row(i).iHeight = lpChInfo->iHeight;
    if (sel.size() != 1) {
        m_rows.layoutRows();
        m_rows.updateGlitchMarks();
        return;
    }
    CHINFO& row = m_session.labels().row(cur);
    if (isSameChInfo(row, *lpChInfo))
        return;
    // A private copy, because the channels and flags may be adjusted below while the caller's
    // record must stay as it is for the backup at the end.
    CHINFO rec{};
    zeroChInfo(rec);
    copyChInfo(rec, *lpChInfo);
    // A decode turned into a channel or bus keeps the decoder's channels.
    if (row.iLabelType == LABEL_PROTOCOL && m_session.labels().decoder(cur) &&
        (rec.iLabelType == LABEL_CHANNEL || rec.iLabelType == LABEL_BUS)) {
        int n = 0;
        const qint32* ch = m_session.labels().rowChannels(cur, &n);
        if (ch && n > 0) {
            // A channel row can hold one channel, so it takes the first of the decoder's; a bus
            // takes all n.
            setChannels(rec, ch, rec.iLabelType == LABEL_CHANNEL ? 1 : n);
            rec.dwFlags |= CHF_CUSTOM_CHANNELS;
        }
    }
    // Synchronised scope rows on the same scope channel share one voltage scale and offset, so the
    // edit is passed on to them. The comparison uses the first channel id, hence the check that
    // both lists are non-empty.
    if (rec.iLabelType == LABEL_STACKED_SCOPE && (rec.dwFlags & CHF_SYNC_SCOPE) && m_state.fStackedScopeNumbering &&
        rec.iChCount > 0) {
        for (int i = 0; i < m_session.labels().count(); ++i) {
            CHINFO& o = m_session.labels().row(i);
            if (o.iLabelType == LABEL_STACKED_SCOPE && (o.dwFlags & CHF_SYNC_SCOPE) && o.iChCount > 0 &&
                o.piChList[0] == rec.piChList[0]) {
                o.i64VoltDiv = rec.i64VoltDiv;
                o.iVoltOffset = rec.iVoltOffset;
            }
        }
    }
    if (rec.iLabelType == LABEL_PROTOCOL)
        m_session.setDecoderChanged(rec.iDecoderIdx == -1 || row.iDecoderIdx == -1);
    else
        m_session.setDecoderChanged(false);
    // Taken before the row is overwritten: the old report can be found just by its old name, and
    // the kind, decoder and value display decide below whether a new decode is needed.
    const QString oldName = labelName(row), oldDecoder = decoderName(row);
    const int oldIdx = row.iDecoderIdx, oldKind = row.iLabelType, oldValue = row.iValueDisplayType;
    copyChInfo(row, rec);
    // This may alter the name, so the widget's text and the rename test below read it from the row
    // and not from rec.
    m_session.labels().makeLabelNameUnique(cur, 0);
    // A record edited from a protocol row may still carry decoder names; other kinds must not keep
    // them.
    if (row.iLabelType != LABEL_PROTOCOL)
        setDecoderNames(row, QString(), QString());
    if (ChannelLabel* w = m_rows.rowWidget(cur)) {
        w->setTexts(labelName(row), decoderDisplayName(row));
        w->m_fExpandable = row.iLabelType == LABEL_BUS || row.iLabelType == LABEL_PROTOCOL;
        w->m_iLabelType = row.iLabelType;
    }
    const QString oldReport = oldName + QStringLiteral("(") + oldDecoder + QStringLiteral(")");
    if (row.iLabelType == LABEL_PROTOCOL && !m_session.isEmbedded()) {
        // Same decoder, same value display and a live handler mean the results still hold, so at
        // most a rename is announced. Any other case reports the old name with null pointers and
        // then decodes the row again.
        if (oldKind == LABEL_PROTOCOL && oldIdx == row.iDecoderIdx && oldValue == row.iValueDisplayType &&
            m_session.labels().decoder(cur)) {
            if (oldName != labelName(row))
                m_port.notifyDecodeLabelUpdate(true);
        } else {
            m_port.notifyDecodeLabelUpdate(false);
            emit m_session.sig_UpdateDecodeReport(oldReport, nullptr, nullptr);
            m_session.runDecode(cur);
        }
    } else if (oldKind == LABEL_PROTOCOL) {
        // Reached when a protocol row became another kind, and also for protocol rows of an
        // embedded session, where no decode is started from here.
        emit m_session.sig_UpdateDecodeReport(oldReport, nullptr, nullptr);
    }
    // The flag depends on the channel, which the edit may have changed, so it is worked out again
    // from the first one.
    if (row.iLabelType == LABEL_CHANNEL && row.iChCount > 0) {
        if (m_session.labels().isMappedChannel(row.piChList[0]))
            row.dwFlags |= CHF_MAPPED_PORT;
        else
            row.dwFlags &= ~CHF_MAPPED_PORT;
    }
    emitChannelMask();
    // Stores the record as it was handed in, without the channels taken from a decoder or the
    // suffixing done for a unique name.
    setBackup(cur, *lpChInfo);
    freeChInfo(rec);
    m_rows.layoutRows();
    m_rows.updateGlitchMarks();
}

void WaveformLabelOperations::onDelLabel(int iIndex) {
    onDelLabel(iIndex, false);
}

// Does nothing for an invalid index or during a decode; callers that must know compare the row
// count. With fTemp the decoder's report signal, the new layout and the channel mask are left out.
void WaveformLabelOperations::onDelLabel(int iIndex, bool fTemp) {
    if (!m_session.labels().isValidRow(iIndex) || m_session.isDecoding())
        return;
    // In this state iIndex does not choose the row: the last one goes, and no layout or signal
    // follows. The count still falls by one, so deleteAllRows ends.
    if (!m_rows.rowWidget(0)) {
        // Rows pending during file loading have no widgets yet.
        delete m_session.labels().removeAt(m_session.labels().count() - 1);
        return;
    }
    bool hostRemoved = false;
    if (!fTemp && m_session.labels().decoder(iIndex)) {
        // The report's name is looked up by row index, so it must be sent before the handler and
        // the row are gone.
        emit m_session.sig_UpdateDecodeReport(m_session.reportName(iIndex), nullptr, nullptr);
        m_session.deleteDecodeHandler(iIndex);
        hostRemoved = true;
    }
    const int last = m_session.labels().count() - 1;
    // removeAt takes the row out of the table and hands back an object that is deleted here.
    delete m_session.labels().removeAt(iIndex);
    // The widgets stay in place and take the texts of the rows moving up.
    for (int i = iIndex; i < last; ++i)
        if (m_rows.rowWidget(i))
            m_rows.rowWidget(i)->setTexts(labelName(m_session.labels().row(i)),
                                            decoderDisplayName(m_session.labels().row(i)));
    // With rows A, B, C, D and iIndex 1, widgets 1 and 2 now show C and D, so it is the last
    // widget, 3, that is surplus.
    m_rows.dropRowWidget(last, fTemp);
    // The selected report is kept as a row index and has to follow the shift: deleting row 2 turns
    // a selected 5 into 4, and deleting the selected row itself gives -1.
    if (m_session.selectedDecodeReport() == iIndex)
        m_session.setSelectedDecodeReport(-1);
    else if (m_session.selectedDecodeReport() > iIndex)
        m_session.setSelectedDecodeReport(m_session.selectedDecodeReport() - 1);
    // Keeps the current row inside the shortened table; it becomes -1 when the last row went.
    if (m_session.labels().currentRow() >= m_session.labels().count())
        m_session.labels().setCurrentRow(m_session.labels().count() - 1);
    if (!fTemp) {
        if (hostRemoved)
            emit m_session.sig_UpdateDecodeReport(QString(), nullptr, nullptr);
        m_rows.layoutRows();
        emitChannelMask();
    }
}

// Asks a Yes/No question with the given text; merging uses it as well as deleting. Closing the box
// in any way other than the Yes button counts as No.
bool WaveformLabelOperations::confirmDelete(const QString& text) {
    QMessageBox box(QMessageBox::Warning, WaveformArea::tr("Warning"), text, QMessageBox::NoButton, m_pView);
    QPushButton* yes =
        boxButton(box, WaveformArea::tr("Yes"), QStringLiteral(":/icon/res/VAV_BTN_OK.png"), QMessageBox::YesRole);
    boxButton(box, WaveformArea::tr("No"), QStringLiteral(":/icon/res/VAV_BTN_CANCEL.png"), QMessageBox::NoRole);
    vQMessageBox::run(box);
    return box.clickedButton() == yes;
}

void WaveformLabelOperations::onDeleteBnClicked() {
    if (m_session.isDecoding())
        return;
    // With nothing selected the command means the whole table, and the question's text changes to
    // say so.
    QVector<int> rows = m_rows.selectedRows();
    const bool any = !rows.isEmpty();
    if (!confirmDelete(any ? WaveformArea::tr("Do you wish to delete all selected labels?")
                           : WaveformArea::tr("Do you wish to delete all labels?")))
        return;
    if (!any)
        for (int i = 0; i < m_session.labels().count(); ++i)
            rows.append(i);
    fLabelSignalHold = true;
    // Going from the end of an ascending list keeps the remaining indexes valid: of rows 1 and 3,
    // row 3 goes first and 1 still names the same row. The hold is lifted for the last deletion,
    // so the batch publishes the channel mask once.
    for (int k = rows.size() - 1; k >= 0; --k) {
        if (k == 0)
            fLabelSignalHold = false;
        onDelLabel(rows[k]);
    }
    // Needed for an empty table, where the loop never runs and would not lift the hold.
    fLabelSignalHold = false;
}

// Option 0 deletes the rows without data, option 1 the selected rows and any other value all rows.
// Running from the bottom keeps the indexes still to be visited unchanged.
void WaveformLabelOperations::onDelLabelOptionClicked(int iLabelDelOption) {
    for (int i = m_session.labels().count() - 1; i >= 0; --i) {
        bool del = true;
        if (iLabelDelOption == 0)
            del = !m_port.rowHasData(m_session.labels().row(i), i);
        else if (iLabelDelOption == 1)
            del = m_rows.isRowSelected(i);
        if (del)
            onDelLabel(i);
    }
}

void WaveformLabelOperations::mergeSelectedLabels(int iRow) {
    if (!m_session.labels().isValidRow(iRow))
        return;
    // The clicked row leads the list even if it is not selected, so its channels come first in the
    // bus. With iRow = 3 and rows 1, 3 and 5 selected the list is 3, 1, 5.
    QVector<int> list{iRow};
    bool otherKind = false;
    for (int i = 0; i < m_session.labels().count(); ++i) {
        if (!m_rows.isRowSelected(i))
            continue;
        const int kind = m_session.labels().row(i).iLabelType;
        otherKind = otherKind || (kind != LABEL_CHANNEL && kind != LABEL_BUS);
        if (i != iRow)
            list.append(i);
    }
    if (list.size() == 1)
        return;
    const int clickedKind = m_session.labels().row(iRow).iLabelType;
    // The clicked row is tested by itself because the loop above looked at selected rows only.
    if (otherKind || (clickedKind != LABEL_CHANNEL && clickedKind != LABEL_BUS)) {
        vQMessageBox::warning(m_pView, WaveformArea::tr("Label Merge"), WaveformArea::tr("Can't merge Decode or DSO channels"));
        return;
    }
    if (!confirmDelete(WaveformArea::tr("Do you wish to combine the selected labels?")))
        return;
    // The channels are collected in full before the target's list is replaced, since the target is
    // one of the sources. A channel found in two rows appears twice.
    QVector<qint32> chans;
    for (int i : list) {
        const CHINFO& r = m_session.labels().row(i);
        for (int k = 0; k < r.iChCount && r.piChList; ++k)
            chans.append(r.piChList[k]);
    }
    // A reference into the table: it must not be used once the deletions below start moving rows.
    CHINFO& target = m_session.labels().row(iRow);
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
    // Rows deleted above the target move it up. With iRow = 3 and others 1 and 5, one lies above,
    // so the bus ends at row 2.
    const int merged =
        iRow - int(std::count_if(others.begin(), others.end(), [&](int i) { return i < iRow; }));
    for (int i = 0; i < m_session.labels().count(); ++i)
        m_rows.setRowSelected(i, i == merged);
    m_rows.layoutRows();
}

// Replaces a bus by one channel row for each of its channels, at the place of the bus and
// selected. The new rows are appended, the bus is deleted and the block is then moved into its
// place.
void WaveformLabelOperations::decomposeBusLabel(int iRow) {
    if (!m_session.labels().isValidRow(iRow) || m_session.labels().row(iRow).iLabelType != LABEL_BUS) {
        vQMessageBox::warning(m_pView, WaveformArea::tr("Label Decompose"),
                              WaveformArea::tr("Can't decompose Channel, Protocol or DSO labels"));
        return;
    }
    const CHINFO& bus = m_session.labels().row(iRow);
    // The new rows are added while the bus still exists, so there must be room for both at the
    // same time.
    if (bus.iChCount + m_session.labels().count() >= LaLabelTable::kMaxLabels) {
        vQMessageBox::warning(m_pView, WaveformArea::tr("Label Decompose"), WaveformArea::tr("Exceeded maximum Label count!"));
        return;
    }
    fLabelSignalHold = true;
    // The base keeps room for "-NN" and is cut on a character boundary.
    QByteArray base(bus.szLabelName, int(qstrnlen(bus.szLabelName, kLabelNameSize)));
    if (base.size() > 28) {
        int cut = 28;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a three-byte character starts
        // at byte 27, byte 28 is a continuation, cut steps back to 27 and the character is dropped
        // whole.
        while (cut > 0 && (quint8(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    // Copied now because bus refers to a table row, which must not be relied on once rows are
    // appended and deleted.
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
    // For 5 rows with a three-channel bus at row 1: 8 rows after adding, 7 after the deletion. The
    // new ones are 4 to 6, and moveRows brings them to 1 to 3.
    const int n = m_session.labels().count();
    QVector<bool> sel(n, false);
    for (int i = n - chans.size(); i < n; ++i)
        sel[i] = true;
    m_session.labels().moveRows(sel, iRow);
    m_rows.layoutRows();
    for (int i = 0; i < n; ++i)
        m_rows.setRowSelected(i, i >= iRow && i < iRow + chans.size());
    fLabelSignalHold = false;
    // The hold covered the adding and the deleting, so listeners get one update with the final
    // table.
    emitChannelMask();
}

// Rebuilds the table from a byte block: a mapped byte, the count n, n channel bytes, the length
// and Latin-1 text of the decoder name, n names each with a length byte, then the 390-byte
// quick-setup record. The block carries no total length, so the caller has to supply all of it.
void WaveformLabelOperations::onLabelChanged(quint8* bLabelData) {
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
    // At most 15 bytes of the name are used, but p moves on by the full d; otherwise the names
    // after it would be read from the wrong place.
    const QString decoder = QString::fromLatin1(reinterpret_cast<const char*>(p), qMin(d, 15));
    p += d;
    QStringList names;
    for (int k = 0; k < n; ++k) {
        const int len = *p++;
        names.append(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
        p += len;
    }
    m_fQuickSetPresent = p[0] != 0;
    QuickSetting quick;
    readQuickRecord(p, &quick);
    // Kept in a member because the session is given a pointer into these bytes; a local buffer
    // would be gone after the return.
    m_quickSet = QByteArray(reinterpret_cast<const char*>(&quick), int(sizeof quick));
    m_session.setQuickSetRecords(
        m_fQuickSetPresent ? reinterpret_cast<const QuickSetting*>(m_quickSet.constData()) : nullptr, 0);
    const int h = defaultLabelHeight();
    fLabelSignalHold = true;
    CHINFO r{};
    zeroChInfo(r);
    // The protocol row comes first and the channel rows follow it.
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
        // The one record is reused for all channel rows, so its buffers are released before the
        // next name and channel are set.
        freeChInfo(r);
        setKindDefaults(r, LABEL_CHANNEL, 0, h);
        setChannels(r, &chans[k], 1);
        setLabelName(r, names.at(k));
        setDecoderNames(r, decoder, QString());
        if (onAddLabel(&r) && mapped) // the analyzer maps them whatever the table's range
            m_session.labels().row(m_session.labels().count() - 1).dwFlags |= CHF_MAPPED_PORT;
    }
    freeChInfo(r);
    fLabelSignalHold = false;
    emitChannelMask();
}

// Opens the settings panel beside the current row, or with fApplyOnly applies the record without a
// panel. An embedded session, an invalid current row or a null record makes it do nothing.
void WaveformLabelOperations::openLabelSettingPopup(LPCHINFO lpChInfo, bool fShow, LPCHINFO lpBackup, bool fApplyOnly) {
    const int cur = m_session.labels().currentRow();
    if (!fShow || !lpChInfo || !m_session.labels().isValidRow(cur) || m_session.isEmbedded())
        return;
    if (fApplyOnly) {
        onLabelUpdate(lpChInfo);
        return;
    }
    // Sent before the new panel exists, so the request to close cannot reach it.
    m_port.notifyCloseChSetting();
    // The view is the parent and deletes the panel at the latest with itself.
    auto* panel = new LaChannelSetting(lpChInfo, lpBackup, m_session.channelCount(), m_state.fStackedScopeNumbering, m_pView);
    if (!m_session.labels().mappedPortNames().isEmpty())
        panel->setChannelMenuNames(true, m_session.labels().mappedPortNames(),
                                   m_session.labels().mappedPortBegin());
    // The panel goes 5 pixels right of the first information column that is shown, or 5 pixels
    // inside the waveform when none is.
    int x = m_map.rcWave.left() + 5;
    for (int k = 0; k < 4; ++k)
        if (m_map.fInfoShown[k] && m_map.rcInfo[k].isValid()) {
            x = m_map.rcInfo[k].right() + 5;
            break;
        }
    // A row scrolled partly above the label area has a negative y, for example -30; the panel then
    // starts at the area's top. A row without a widget is treated the same.
    const int top = m_rows.rowWidget(cur) ? qMax(0, m_rows.rowWidget(cur)->y()) : 0;
    panel->move(m_port.widget().mapToGlobal(QPoint(x, m_map.rcLabel.top() + top)));
    // Changes made in the panel come back through onLabelUpdate, which applies them to the row
    // that is current at that moment.
    connect(panel, &LaChannelSetting::sig_OnChInfoChanged, this, &WaveformLabelOperations::onLabelUpdate);
    connect(panel, &LaChannelSetting::sig_bnLaProtocolSetting_clicked, m_pDecodeControls,
            &WaveformDecodeControls::onbnProtocolSettingClicked);
    connect(m_pView, &WaveformArea::sig_CloseChSetting, panel, &LaChannelSetting::on_ForceClose);
    panel->show();
    panel->setFocus();
}

// Rebuilds the table from decode records followed by single channels, then starts the decode.
// bLabelData holds a flag byte, an entry count, the entries and then a length byte and UTF-8 name
// for each entry up to 128. The three arrays run in parallel with iDecodeCount elements; if one is
// null, just the channel entries are used.
void WaveformLabelOperations::onLabelChangedEx(quint8* bLabelData, int iDecodeCount, DecodeDataSetting* pSetting,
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
    // Bit 0 marks the channels as mapped, bit 1 selects pod B.
    const bool mapped = p[0] & 1, podB = (p[0] & 2) != 0;
    const int m = p[1];
    p += 2;
    const QVector<int> entries(p, p + m);
    p += m;
    m_session.labels().setPodBMapping(podB);
    const int H = defaultLabelHeight();
    fLabelSignalHold = true;
    // One buffer for all converted records; q points into it, so copies must not be resized while
    // q is in use.
    QByteArray copies(int(sizeof(QuickSetting)) * qMax(0, iDecodeCount), '\0');
    auto* q = reinterpret_cast<QuickSetting*>(copies.data());
    for (int i = 0; i < iDecodeCount; ++i) {
        // The source records lie 390 bytes apart, a stride unrelated to the size of QuickSetting.
        readQuickRecord(rec + 390 * i, &q[i]);
        // Limits the count from the record to 0 to 128 before it is used as an index range and as
        // a height factor.
        const int roles = qBound(0, int(q[i].roleCount), 128);
        CHINFO r{};
        r.iDecoderIdx = -1;
        // One default height per role: with H = 40 and 3 roles the row is 120 high, and with no
        // roles it keeps 40.
        r.iHeight = H * roles > 0 ? H * roles : H;
        r.dwFlags = CHF_EXPANDED;
        setLabelName(r, QString::fromUtf8(pszDisplayName[i] ? pszDisplayName[i] : ""));
        const QString kind = QString::fromLatin1(pszDecodeName[i] ? pszDecodeName[i] : "");
        QVector<qint32> ch;
        for (int k = 0; k < roles; ++k)
            ch.append(q[i].roleChannels[k]);
        // These two names stand for plain channel and bus rows and are not looked up among the
        // decoders.
        if (kind == QLatin1String("LA") || kind == QLatin1String("Bus")) {
            r.iLabelType = kind == QLatin1String("LA") ? LABEL_CHANNEL : LABEL_BUS;
            r.iColorIdx = defaultChannelColor(q[i].settingWords[0]);
            if (r.iLabelType == LABEL_CHANNEL)
                ch = ch.mid(0, 1);
            setChannels(r, ch.isEmpty() ? nullptr : ch.constData(), qMax(1, ch.size()));
        } else {
            r.iLabelType = LABEL_PROTOCOL;
            // The protocol row itself gets just channel 0; its role channels stay in the quick
            // record that the session receives below.
            const qint32 zero = 0;
            setChannels(r, &zero, 1);
            r.iDecoderIdx = findDecoderIndex(kind);
            const DecoderPluginLists& lists = decoderPluginLists();
            if (r.iDecoderIdx >= 0 && r.iDecoderIdx < lists.count())
                setDecoderNames(r, lists.decoderNames.at(r.iDecoderIdx),
                                lists.displayNames.at(r.iDecoderIdx));
        }
        if (onAddLabel(&r)) {
            const int row = m_session.labels().count() - 1;
            // Set on the table's row, as r is a separate record by now.
            if (mapped)
                m_session.labels().row(row).dwFlags |= CHF_MAPPED_PORT;
            if (r.iLabelType == LABEL_PROTOCOL && m_rows.rowWidget(row)) {
                m_rows.rowWidget(row)->m_fExpandable = true;
                m_rows.rowWidget(row)->m_fExpanded = true;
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
        // Pod B numbers start at 32, so 35 becomes channel 3. Without pod B the number is taken as
        // it is.
        const qint32 ch = podB && e >= 32 ? e - 32 : e;
        setChannels(r, &ch, 1);
        setLabelName(r, name);
        onAddLabel(&r);
        freeChInfo(r);
    }
    // The role channels get the same shift, 40 becoming 8, and values below 32 stay. This has to
    // happen before the records are handed to the session.
    if (podB)
        for (int i = 0; i < iDecodeCount; ++i)
            for (qint16& c : q[i].roleChannels)
                if (c >= 32)
                    c -= 32;
    // The member keeps the bytes alive for the pointer given to the session. The assignment shares
    // the buffer with copies, so nothing may be written through q after it.
    m_quickSet = copies;
    m_session.setQuickSetRecords(
        iDecodeCount > 0 ? reinterpret_cast<const QuickSetting*>(m_quickSet.constData()) : nullptr,
        iDecodeCount);
    m_state.fShownCapturePodB = m_session.labels().podBMapping();
    fLabelSignalHold = false;
    emitChannelMask();
    // Must precede runDecode: without fDoAnalysis the call below then runs while decoding is held.
    m_session.setHoldDecode(!fDoAnalysis);
    m_session.runDecode(-1);
}

// Moves the selected rows to iTarget as a block of records and carries the selection and the
// selected report along. The row widgets stay where they are.
void WaveformLabelOperations::moveSelectedRows(int iTarget) {
    if (iTarget > LaLabelTable::kMaxLabels - 1 || iTarget < 0)
        return;
    QVector<bool> selected(m_session.labels().count());
    bool protocol = false;
    for (int i = 0; i < m_session.labels().count(); ++i) {
        selected[i] = m_rows.isRowSelected(i);
        protocol = protocol || (selected[i] && m_session.labels().row(i).iLabelType == LABEL_PROTOCOL);
    }
    // The selected report is remembered by its handler, since its row index may change with the
    // move; the new index is searched for afterwards.
    LaDecodeHandler* report = m_session.labels().isValidRow(m_session.selectedDecodeReport())
                                  ? m_session.labels().decoder(m_session.selectedDecodeReport())
                                  : nullptr;
    // order[i] is the former index of the row now at i, and empty means that nothing moved. If row
    // 3 of four moves to 1, the order is 0, 3, 1, 2 and the selection lands on row 1.
    const QVector<int> order = m_session.labels().moveRows(selected, iTarget);
    if (order.isEmpty())
        return;
    for (int i = 0; i < order.size(); ++i)
        m_rows.setRowSelected(i, selected[order[i]]);
    m_rows.layoutRows(); // the widgets stay and take their new records' texts
    if (report)
        for (int i = 0; i < m_session.labels().count(); ++i)
            if (m_session.labels().decoder(i) == report)
                m_session.setSelectedDecodeReport(i);
    if (protocol)
        m_port.notifyDecodeLabelUpdate(true);
}

// Appends copies of the selected rows. A copied protocol row gets its own handler with the
// source's settings, so it is bound first, then configured and finally decoded.
void WaveformLabelOperations::duplicateSelectedLabels() {
    const QVector<int> rows = m_rows.selectedRows();
    if (rows.isEmpty())
        return;
    struct Kept {
        CHINFO record;
        LaDecodeHandler* host;
    };
    // The records are copied before anything is added, because appending may move the table's rows
    // in memory.
    QVector<Kept> kept;
    for (int i : rows) {
        Kept k;
        // Kept has no initialiser, so the record is cleared to keep copyChInfo from meeting
        // indeterminate pointers.
        std::memset(&k.record, 0, sizeof k.record);
        copyChInfo(k.record, m_session.labels().row(i));
        k.host = m_session.labels().decoder(i);
        kept.append(k);
    }
    // While held, runDecode below creates the handler without decoding with settings that are
    // about to be replaced. The previous state is kept, as the caller may already be holding.
    const bool hold = m_session.holdDecode();
    m_session.setHoldDecode(true);
    QVector<int> added;
    for (Kept& k : kept) {
        // A full table ends the copying; the duplicates made so far remain.
        if (!onAddLabel(&k.record))
            break;
        const int row = m_session.labels().count() - 1;
        added.append(row);
        if (k.record.iLabelType == LABEL_PROTOCOL && k.host) {
            m_session.runDecode(row); // binds the plug-in while decoding is held
            if (LaDecodeHandler* h = m_session.labels().decoder(row))
                h->copySettingsFrom(k.host->decodeSetting());
        }
    }
    m_session.setHoldDecode(hold);
    bool protocol = false;
    for (int row : added)
        protocol = protocol || m_session.labels().row(row).iLabelType == LABEL_PROTOCOL;
    if (protocol)
        m_session.setSelectedDecodeReport(-1);
    // The second runDecode does the real work, now with the copied settings and the former hold
    // state.
    for (int row : added)
        if (m_session.labels().row(row).iLabelType == LABEL_PROTOCOL)
            m_session.runDecode(row);
    // Covers the records that were not added too, as the table never takes over a caller's record.
    for (Kept& k : kept)
        freeChInfo(k.record);
    m_rows.layoutRows();
}

// Publishes the channel mask and the label change together. During a hold both are dropped, not
// queued, so whoever sets fLabelSignalHold has to clear it and cause one more call at the end.
void WaveformLabelOperations::emitChannelMask() {
    if (fLabelSignalHold)
        return;
    m_port.notifyChannelMaskUpdate(m_session.labels().channelMask());
    m_port.notifyLabelUpdate(nullptr, 0, nullptr);
}

// Stores addresses, so the three parts must outlive their use here. Adding rows needs the scroll
// bars, the add menu the label sets and the settings panel the decode controls.
void WaveformLabelOperations::bindLaterParts(WaveformScrollBars& scrollBars, WaveformLabelSets& labelSets, WaveformDecodeControls& decodeControls) {
    m_pScrollBars = &scrollBars;
    m_pLabelSets = &labelSets;
    m_pDecodeControls = &decodeControls;
}
