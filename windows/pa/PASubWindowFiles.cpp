// The PA window's body of capture files, settings files and its swap file:
// the protocol settings, columns, records, statistics, bookmark rows, the
// included waveform, layout, window state and cursor measurement blocks.
//
// Loading reads every block into objects of its own and the window takes
// them only when the whole body read well, so a corrupt file changes nothing
// of a window; the waveform view checks its own block before it changes.
#include "engine/foundation/ObjectThread.h"
#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/capturefiles/LaBodyItems.h"
#include "engine/capturefiles/LawFile.h"
#include "widgets/waveform/WaveformArea.h"
#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSettings.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/framework/cProtocolStat.h"
#include "engine/reports/PABodyBlocks.h"
#include "windows/pa/PADataModel.h"
#include "engine/reports/PAFilterModel.h"
#include "windows/pa/PAFilterPanel.h"
#include "windows/pa/PARecordList.h"
#include "engine/reports/PAResultList.h"
#include "windows/pa/PASubWindow.h"
#include "windows/pa/PASubWindowModels.h"
#include "windows/pa/PASubWindowFileBody.h"
#include "windows/pa/PASubWindowResults.h"
#include "windows/pa/PASubWindowChart.h"
#include "windows/pa/PASubWindowSearch.h"
#include "widgets/la/decode/LaCursorMeas.h"
#include "engine/core/MemManager.h"
#include "subwindow/MainWindowServices.h"
#include "ui_PA_Report.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QThread>
#include <QTreeWidget>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

using namespace pabody;

// Held by the window's file state, so not of this file alone.
namespace pawindowfiles {

// How one result list looked. The same struct serves the snapshot taken for a save, the body being
// read and the state that waits for applyLoadedViews. While present is false the other two fields
// mean nothing, and a save writes no entry for that list.
struct ViewState {
    bool present = false;
    qint32 row = 0;
    bool visible = false;
};

// The place and size of one dock widget. Name is the widget's object name, by which
// applyLoadedLayout finds it again. A width or height left at -1 stands for no size, and
// applyLoadedLayout passes over a dock whose sizes are not above zero.
struct Dock {
    qint32 w = -1, h = -1, x = 0, y = 0;
    QString name;
};

} // namespace pawindowfiles

namespace {

using pawindowfiles::Dock;
using pawindowfiles::ViewState;

// These limits apply to lengths and counts taken straight from the file. They are checked before
// the memory is reserved or the loop starts, so a damaged count ends the read instead of asking
// for gigabytes.
constexpr int kMaxStringBytes = 1 << 20; // a QString or QByteArray of a layout or state block
constexpr int kMaxDockEntries = 256;     // read; the window keeps 16
constexpr int kMaxWidthEntries = 256;    // column widths of one tree
constexpr int kMaxBookmarks = 1 << 20;   // entries of one bookmark list
// Byte offsets into the protocol's parameter blob, each the start of a 32-bit little-endian value.
// The value at 88 ends at byte 92, so reselectProtocol touches neither offset in a blob shorter
// than that.
constexpr int kMemPercentAt = 88;
constexpr int kMemStopAt = 84;

// A long read on the GUI thread keeps the window alive; on the file
// worker the GUI thread runs its own loop.
void letEventsRun(QObject* o) {
    if (QThread::currentThread() == o->thread())
        QCoreApplication::processEvents();
}

// The length before a string or byte run, bounded before anything is
// allocated, with out cleared: -1 for the null one.
template <typename T> bool readRunLength(vQDataStream& s, T* out, int maxBytes, qint32* len) {
    // On true, len is either -1 for the null value or a length from 0 to maxBytes, and out is
    // empty. When the length itself can't be read, out keeps its old content, because the clear
    // comes after the error check.
    s.readInt32(*len);
    if (s.hasError())
        return false;
    out->clear();
    if (quint32(*len) == 0xffffffffu) {
        *len = -1;
        return true;
    }
    // The null mark is already dealt with, so any other negative length is refused here. With
    // maxBytes at 1048576, a length of 1048576 passes and 1048577 fails.
    return *len >= 0 && *len <= maxBytes;
}

// A QString with its length bounded before anything is allocated.
bool readBoundedString(vQDataStream& s, QString* out, int maxBytes) {
    qint32 len = 0;
    if (!readRunLength(s, out, maxBytes, &len))
        return false;
    if (len < 0)
        return true;
    // The length counts bytes, and each character takes two, so an odd length can't come from a
    // whole string. A length of 10 gives 5 characters.
    if (len & 1)
        return false;
    QByteArray b(len, '\0');
    if (!readRawFully(s, b.data(), len))
        return false;
    // The characters are stored high byte first whatever the machine's own order, so each pair is
    // converted: the bytes 00 41 become 0x0041, the letter A. They go through a buffer of their
    // own, so out stays empty if the bytes run short.
    out->resize(len / 2);
    for (int i = 0; i < len / 2; ++i)
        (*out)[i] = QChar(qFromBigEndian<quint16>(b.constData() + 2 * i));
    return true;
}

bool readBoundedBytes(vQDataStream& s, QByteArray* out, int maxBytes) {
    qint32 len = 0;
    if (!readRunLength(s, out, maxBytes, &len))
        return false;
    if (len < 0)
        return true;
    // The bytes are read straight into out. Unlike readBoundedString, a failed read leaves out
    // resized and perhaps partly filled, so a caller must not use it after false.
    out->resize(len);
    return readRawFully(s, out->data(), len);
}

// Reads a count and then that many numbers, the form writeIntList writes. The count is checked
// before the vector is made, and out is replaced after the last number read well, so on false it
// still holds what it held before.
bool readIntList(vQDataStream& s, QList<int>* out, int maxCount) {
    qint32 n = 0;
    s.readInt32(n);
    if (s.hasError() || n < 0 || n > maxCount)
        return false;
    QVector<qint32> v(n);
    for (qint32& x : v)
        s.readInt32(x);
    if (s.hasError())
        return false;
    out->clear();
    for (qint32 x : v)
        out->append(x);
    return true;
}

// The counterpart of readIntList: the count first, then the values. A change to one needs the same
// change in the other.
void writeIntList(vQDataStream& s, const QList<int>& list) {
    s.writeInt32(list.size());
    for (int v : list)
        s.writeInt32(v);
}

// Appends to the lists it is given and doesn't clear them, so callers pass empty ones. A null cols
// leaves them as they are, which is how a protocol without such columns yields an empty layout.
// Names, formats and value types stay in step: index i means the same column in all three.
void layoutOf(const PAReportColumns* cols, ColumnLayout* l, QVector<int>* valueTypes) {
    if (!cols)
        return;
    for (int i = 0; i < cols->count(); ++i) {
        char name[33] = {};
        cols->entryName(i, name);
        l->names << QString::fromLatin1(name);
        l->formats << cols->entryFormat(i);
        if (valueTypes)
            valueTypes->append(cols->entryValueType(i));
    }
}

// Writes out the compressed bytes still held by the stream, so that a failed
// write shows here and not only when the stream is gone.
bool finishStream(vQDataStream& s) {
    // Switching compression off makes the stream write out its held bytes, and switching it on
    // again leaves the stream in the mode the caller set. For an uncompressed stream just the
    // error state is asked.
    if (s.isCompressed()) {
        s.setCompressed(false);
        s.setCompressed(true);
    }
    return !s.hasError();
}

// Tells whether two lists hold the same run of records, comparing time and kind position by
// position. Two empty lists count as the same, a null list matches nothing, and different counts
// settle it without a walk. applyLoadedBody uses it to avoid showing every record twice.
bool sameRecords(const PARecordList* a, const PARecordList* b) {
    if (!a || !b || a->count() != b->count())
        return false;
    for (quint64 i = 0; i < a->count(); ++i)
        if (a->at(i)->timestamp != b->at(i)->timestamp || a->at(i)->kind != b->at(i)->kind)
            return false;
    return true;
}

} // namespace

// The window is the QObject parent and so deletes this part. The plain pointer w therefore doesn't
// outlive what it points to and is used without a check.
PASubWindowFileBody::PASubWindowFileBody(PASubWindow* window) : QObject(window), w(window) {}

PASubWindowFileBody::~PASubWindowFileBody() = default;

// ---- state the window keeps for its file blocks ----

struct PASubWindowFileBody::FileState {
    // The first failure of the current read or write. Each of those clears it at its start, and
    // failBody fills it while it is empty.
    QString error;
    bool version100 = false;
    // A value of the window state block that this code doesn't interpret. It is kept from a load
    // and written back by the next save, so it survives the round trip; -1 is written when no file
    // has set it.
    qint16 reserved = -1;
    // The result lists' view states a load brings, applied when the load ends.
    ViewState views[4];
    // The last known cursor measurement block, from a load or an earlier save. Saves fall back on
    // it while the measurement part is absent or pending, so the block is not lost in that time.
    LaCursorMeasBlock meas;
    qint32 savedRow[2] = {0, 0};
    // Per table, which columns the loaded file kept as text. A snapshot has no column block, so
    // its records are read with the flags left here by the last body that had one.
    QVector<bool> textStored[2];
    QVector<Dock> docks;
    // Set when a load brought dock sizes and cleared by applyLoadedLayout, so the sizes are
    // applied once and a later call doesn't undo what the user has moved since.
    bool docksPending = false;
};

// Stands after the full definition of FileState, which delete needs. The header only declares the
// struct, and the scoped pointer there reaches the delete through this function.
void PASubWindowFileBody::FileStateDeleter::cleanup(FileState* p) {
    delete p;
}

// Makes the state at first use, also from const methods, which is why the const is cast away. The
// result is never null. The two methods that finish a load test m_pFileState directly, since
// without a state there is nothing to apply.
PASubWindowFileBody::FileState* PASubWindowFileBody::fileState() const {
    if (!m_pFileState)
        const_cast<PASubWindowFileBody*>(this)->m_pFileState.reset(new FileState);
    return m_pFileState.data();
}

QString PASubWindowFileBody::bodyError() const {
    return fileState()->error;
}

// Keeps the first reason: a later, more general failure on the way out doesn't cover it. An empty
// reason gets the general text, so bodyError() is never empty after a failure. It returns false so
// that callers can fail in one statement.
bool PASubWindowFileBody::failBody(const QString& why) {
    if (fileState()->error.isEmpty())
        fileState()->error = why.isEmpty() ? PASubWindow::tr("The window body is corrupt.") : why;
    return false;
}

// The lowest bit picks the table, so the index stays within the array of two whatever is passed: 2
// reads table 0 and 3 reads table 1.
int PASubWindowFileBody::savedCurrentRow(int table) const {
    return fileState()->savedRow[table & 1];
}

// ---- seams to the parts other issues build; each keeps a plain form here ----

static QList<PABookmarkRecord> rowBookmarks(const QList<int>& rows) {
    // The bookmark rows block holds row numbers alone, so each one becomes a bookmark that is
    // reset first and then given its row, with zero and null for the rest.
    QList<PABookmarkRecord> out;
    for (int row : rows) {
        PABookmarkRecord r;
        r.init();
        r.set(row, 0, nullptr);
        out << r;
    }
    return out;
}
// ---- writing ----

namespace {
// Everything a save needs from widgets and models, copied in one visit to the window's thread. The
// rest of the write may run on a worker and works from this copy, so it never touches a widget and
// sees one consistent moment.
struct WindowSnapshot {
    ColumnLayout layout[2];
    int currentRow[2] = {-1, -1};
    QString timeLabel;
    qint64 startMs = 0;
    QByteArray geometry, state;
    QVector<Dock> docks;
    QList<int> navWidths, statWidths;
    QString searchText[2];
    int searchField[2] = {0, 0};
    QList<PABookmarkRecord> bookmarks[2][2]; // [table][0 all, 1 filtered]
    ViewState views[4];
};

// The window's frame as the body keeps it: geometry, dock state and places,
// the navigation and statistics trees' column widths.
void takeFrame(QMainWindow* w, MainWindowServices* mainWindow, const QTreeWidget* nav,
               const QTreeWidget* stat, WindowSnapshot* snap) {
    // The geometry is that of the main window around this one, while the dock state below is this
    // window's own. Without a main window the geometry stays an empty array, which is written and
    // read like any other.
    if (mainWindow)
        snap->geometry = mainWindow->saveGeometry();
    snap->state = w->saveState(0);
    // findChildren searches the whole tree, so docks that belong to a window nested deeper are
    // found too. Those whose parent isn't this window are passed over.
    for (QDockWidget* d : w->findChildren<QDockWidget*>()) {
        if (d->parentWidget() != w)
            continue;
        Dock e;
        e.w = d->width();
        e.h = d->height();
        e.x = d->x();
        e.y = d->y();
        e.name = d->objectName();
        snap->docks << e;
    }
    for (int i = 0; i < nav->columnCount(); ++i)
        snap->navWidths << nav->columnWidth(i);
    for (int i = 0; i < stat->columnCount(); ++i)
        snap->statWidths << stat->columnWidth(i);
}

// Writes the fullest form of the layout block. The reader takes the same order under kLayoutMagic:
// two byte arrays, a count with that many docks, then two width lists. A field added here needs a
// new mark there, as the block has no length to skip by.
void writeLayoutBlock(vQDataStream& s, const WindowSnapshot& snap) {
    s.writeInt32(kTagLayout).writeInt32(qint32(kLayoutMagic));
    s.writeByteArray(snap.geometry).writeByteArray(snap.state);
    s.writeInt32(snap.docks.size());
    for (const Dock& d : snap.docks)
        s.writeInt32(d.w).writeInt32(d.h).writeInt32(d.x).writeInt32(d.y).writeString(d.name);
    writeIntList(s, snap.navWidths);
    writeIntList(s, snap.statWidths);
}

// The cursor measurement and the end tag.
void writeMeasAndEnd(vQDataStream& s, const LaCursorMeasBlock& meas) {
    s.writeInt32(kTagCursorMeas).writeInt32(qint32(kCursorMeasMagic));
    meas.write(s);
    s.writeInt32(kTagEnd);
}
} // namespace

bool PASubWindowFileBody::writeBody(vQDataStream& s, bool settingsOnly, bool releaseFlag, qint64 firstRow,
                                    qint64 lastRow) {
    FileState* st = fileState();
    st->error.clear();
    int* progress = w->fileProgressPointer();
    if (progress)
        setProgress(progress, 0);
    w->m_session->ensureSettings();
    // Anything outside 1 to 2 is pulled into that range, so the arrays of two below can be indexed
    // with it.
    const int tables = qBound(1, w->m_iTableCount, 2);
    WindowSnapshot snap;
    // Widgets and models may be touched only on their own thread. The lambda fills local variables
    // by reference and they are used right after, so it has to be finished when the call returns.
    runOnObjectThread(w, [&] {
        for (int t = 0; t < 2; ++t) {
            w->m_pModel[t]->columnInfo(&snap.layout[t].names, &snap.layout[t].formats);
            // The record the table shows as current, whatever the table hides.
            if (w->m_pTableView[t] && w->m_pTableView[t]->model() == w->modelsPart()->tableModel(t))
                snap.currentRow[t] =
                    w->m_resultsPart->sourceRowOf(t, w->m_pTableView[t]->currentIndex().row());
            snap.searchText[t] = w->m_searchPart->lastText(t);
            snap.searchField[t] = w->m_searchPart->lastField(t);
            for (int which = 0; which < 2; ++which)
                snap.bookmarks[t][which] = w->m_resultsPart->bookmarks(t, which == 1);
        }
        // Takes the first list of each of the four kinds. A kind without a list keeps present at
        // false and is left out of the window state block.
        for (int k = 0; k < 4; ++k)
            if (cRecordList* l = w->m_resultsPart->resultList(k, 0)) {
                snap.views[k].present = true;
                snap.views[k].row = l->tableView() ? l->tableView()->currentIndex().row() : -1;
                snap.views[k].visible = l->shown();
            }
        snap.timeLabel = w->m_pTimeLabel ? w->m_pTimeLabel->text() : QString();
        // Zero stands for no start time, and applyLoadedBody leaves the models' start alone when
        // it reads zero.
        snap.startMs = w->m_pModel[0] ? w->m_pModel[0]->startDateTime().toMSecsSinceEpoch() : 0;
        takeFrame(w, w->mainWindow, w->m_ui->navTreeWidget, w->m_ui->statTreeWidget, &snap);
    });

    // The list rows of the range (0-based).
    const PARecordList* list = w->m_session->recordList(0);
    // The range arrives 1-based and inclusive and is used 0-based. With 100 records, rows 11 to 20
    // become first 10 and last 19, and -1 with -1 becomes 0 and 99. An empty list gives first 0
    // and last -1, and a first row past the end also lands above last; both mean no rows.
    const qint64 count = qint64(w->m_session->recordCount(0));
    const qint64 first = firstRow <= 0 ? 0 : firstRow - 1;
    const qint64 last = (lastRow > 0 && lastRow < count) ? lastRow - 1 : count - 1;
    // True when both tables show one shared list and the protocol has columns for the second. Each
    // table is then handed to the records block with its report number, 0 or 1, and otherwise with
    // -1. applyLoadedBody merges the two parts by time again on a load.
    const bool twoReports =
        tables == 2 && w->m_session->listsShared() && w->m_session->instance()->secondaryColumns;

    // The parameters in use are put into the settings before these are saved; without this step
    // the file would get whatever the settings last held. A snapshot has no settings block and
    // skips it.
    if (!settingsOnly)
        w->m_session->storeCurrentParamBlob(w->protocolCode);
    s.writeInt32(kVersion);
    if (!settingsOnly) {
        if (!w->m_session->settings()->save(s))
            return failBody(s.errorString());
        s.writeInt32(kTagColumns);
        writeColumnBlock(s, w->m_fSingleList, snap.layout[0], tables == 2 ? &snap.layout[1] : nullptr);
        if (progress)
            setProgress(progress, *progress + 500);
    }

    // Records.
    s.writeInt32(kTagRecords);
    RecordsTableOut out[2];
    for (int t = 0; t < tables; ++t) {
        out[t].list = w->m_session->recordList(t);
        out[t].formats = snap.layout[t].formats;
        out[t].report = twoReports ? t : -1;
        // A table with a list of its own holds its own number of rows.
        const qint64 rows =
            t == 1 && !w->m_session->listsShared() ? qint64(w->m_session->recordCount(1)) : count;
        if (rows > 0 && (settingsOnly || first <= last)) {
            out[t].first = settingsOnly ? 0 : first;
            out[t].last = settingsOnly ? rows - 1 : qMin(last, rows - 1);
        }
        const int cur = snap.currentRow[t];
        // The current row must lie inside the written range, so a row outside it, or -1 for none,
        // becomes the first row written. With rows 11 to 20 saved and index 25 current, index 10
        // goes into the block.
        out[t].currentRow = qint32(cur >= out[t].first && cur <= out[t].last ? cur : out[t].first);
    }
    QString why;
    // The rows up to the count taken above never move, so the list is read
    // without its mutex and the window's refresh is not held up.
    if (!writeRecordsBlock(s, out, tables, progress, &w->fileAbort, &why))
        return failBody(why);

    if (!settingsOnly) {
        // The byte after the mark says whether chart data follows. The block is written even
        // without a chart, and the reader goes on to the next tag when the byte is 0.
        const bool chart = w->m_chartPart->writesChart();
        s.writeInt32(kTagChart).writeInt32(qint32(kChartMagic)).writeInt8(chart ? 1 : 0);
        if (chart && !w->m_chartPart->writeChartBlock(s))
            return failBody(s.hasError() ? s.errorString()
                                         : PASubWindow::tr("The value chart could not be written whole."));
        if (progress)
            setProgress(progress, *progress + 500);
    }

    // Statistics.
    s.writeInt32(kTagStatistics);
    {
        const QList<PTC_STAT>* lists[2] = {w->m_session->statList(0),
                                           tables == 2 ? w->m_session->statList(1) : nullptr};
        // With the whole list asked for, or in a snapshot, the statistics get -1 for both bounds.
        // Otherwise they get the caller's 1-based rows, not the 0-based first and last that the
        // records used.
        const bool whole = settingsOnly || (firstRow == -1 && lastRow == -1);
        writeStatBlock(s, lists, tables, whole ? -1 : firstRow, whole ? -1 : lastRow, count);
    }
    if (progress)
        setProgress(progress, *progress + 500);

    // Bookmark rows.
    s.writeInt32(kTagBookmarkRows);
    {
        // This block keeps row numbers alone, for both tables. The bookmarks of table 0 are
        // written in full in the window state block. In the loops below w is the list number, 0
        // for all and 1 for filtered, and hides the window pointer.
        BookmarkRows rows;
        for (int t = 0; t < 2; ++t)
            for (int w = 0; w < 2; ++w)
                for (const PABookmarkRecord& b : snap.bookmarks[t][w])
                    rows.rows[t][w] << b.row;
        writeBookmarkRowsBlock(s, rows, tables);
    }
    if (progress)
        setProgress(progress, *progress + 500);

    // The included waveform.
    s.writeInt32(kTagLA);
    // A snapshot ends here: after the sample data come the end tag and the flush, and no layout,
    // window state or cursor measurement.
    if (settingsOnly) {
        if (!lawSaveSampleData(w->m_pWaveform, &s, releaseFlag, progress, false, 0, &why))
            return failBody(why);
        s.writeInt32(kTagEnd);
        if (!finishStream(s))
            return failBody(s.errorString());
        if (progress)
            setProgress(progress, 9500);
        return true;
    }
    LawSaveOptions o;
    o.progress = progress;
    o.forceStop = &w->fileAbort;
    // The waveform is cut to the time span of the saved records. A bound is set just where the
    // range really cuts: rows 11 to 20 of 100 set the start from record index 10 and the end from
    // index 19, while rows 1 to 20 set the end alone.
    if (count > 0 && first > 0 && first < count)
        o.start = list->at(quint64(first))->timestamp;
    if (count > 0 && last >= 0 && last < count - 1)
        o.end = list->at(quint64(last))->timestamp;
    if (!lawSave(w->m_pWaveform, &s, o, &why))
        return failBody(why);
    // Catches a stop request that lawSave did not report as a failure, before the blocks after it
    // make the body look complete.
    if (stopRequested(&w->fileAbort))
        return failBody(PASubWindow::tr("The save was cancelled."));

    // Layout.
    writeLayoutBlock(s, snap);

    // Window state.
    const bool ranged = firstRow != -1 && lastRow != -1;
    // The fields must stay in the order in which readBodyBlocks takes them for kTagState. It has
    // no lengths to skip by, so a field moved or added on one side alone shifts everything after
    // it.
    s.writeInt32(kTagState).writeInt32(qint32(kStateMagic)).writeInt16(st->reserved);
    s.writeString(snap.timeLabel);
    s.writeString(snap.searchText[0]).writeInt32(snap.searchField[0]);
    s.writeInt64(snap.startMs);
    s.writeString(snap.searchText[1]).writeInt32(snap.searchField[1]);
    s.writeInt32(w->m_iCurrTable);
    s.writeInt8(4);
    // Here w is the list number and hides the window pointer. Only table 0 is written in this
    // block; the bookmarks of table 1 are kept by the bookmark rows block.
    for (int w = 0; w < 2; ++w) {
        QList<PABookmarkRecord> kept;
        for (PABookmarkRecord b : snap.bookmarks[0][w]) {
            if (ranged && (b.row < firstRow || b.row > lastRow))
                continue;
            if (ranged)
                b.row = qint32(b.row - firstRow);
            kept << b;
        }
        s.writeInt32(kept.size());
        for (PABookmarkRecord& b : kept)
            b.serialize(&s, true);
    }
    for (const ViewState& v : snap.views)
        if (v.present)
            s.writeInt32(qint32(kViewStateMagic)).writeInt32(v.row).writeInt8(v.visible ? 1 : 0);
    if (progress)
        setProgress(progress, *progress + 500);

    // Cursor measurement.
    runOnObjectThread(w, [&] {
        // A pending measurement has not settled its values yet, so the block from the last load or
        // save stays in st->meas and is written instead.
        if (w->m_pCursorMeas && !w->m_pCursorMeas->isPending())
            st->meas = w->m_pCursorMeas->settingsBlock();
    });
    writeMeasAndEnd(s, st->meas);
    if (!finishStream(s))
        return failBody(s.errorString());
    if (progress)
        setProgress(progress, 9500);
    return true;
}

// Uses the version, tags and block forms of the full body but leaves out records, chart,
// statistics, bookmarks, waveform and window state. readBody can take it as a full body: a block
// that doesn't come stays marked as absent, and applyLoadedBody then keeps what the window has.
bool PASubWindowFileBody::writeSettingsBody(vQDataStream& s) {
    FileState* st = fileState();
    st->error.clear();
    w->m_session->ensureSettings();
    const int tables = qBound(1, w->m_iTableCount, 2);
    WindowSnapshot snap;
    runOnObjectThread(w, [&] {
        for (int t = 0; t < 2; ++t)
            w->m_pModel[t]->columnInfo(&snap.layout[t].names, &snap.layout[t].formats);
        takeFrame(w, w->mainWindow, w->m_ui->navTreeWidget, w->m_ui->statTreeWidget, &snap);
    });
    w->m_session->storeCurrentParamBlob(w->protocolCode);
    s.writeInt32(kVersion);
    if (!w->m_session->settings()->save(s))
        return failBody(s.errorString());
    s.writeInt32(kTagColumns);
    writeColumnBlock(s, w->m_fSingleList, snap.layout[0], tables == 2 ? &snap.layout[1] : nullptr);
    writeLayoutBlock(s, snap);
    runOnObjectThread(w, [&] {
        if (w->m_pCursorMeas && !w->m_pCursorMeas->isPending())
            st->meas = w->m_pCursorMeas->settingsBlock();
    });
    writeMeasAndEnd(s, st->meas);
    return finishStream(s) ? true : failBody(s.errorString());
}

// Mode 1 writes the snapshot, and wholeWindow is then passed on as the release flag of the sample
// data. In the other modes wholeWindow chooses between all rows and the range given, so the two
// range arguments count only when it is false.
bool PASubWindow::saveBody(vQDataStream& stream, int mode, bool wholeWindow, qint64 rangeStart,
                           qint64 rangeEnd, void*) {
    if (mode == 1)
        return m_fileBodyPart->writeBody(stream, true, wholeWindow, -1, -1);
    return wholeWindow ? m_fileBodyPart->writeBody(stream, false, false, -1, -1)
                       : m_fileBodyPart->writeBody(stream, false, false, rangeStart, rangeEnd);
}

// Not the settingsOnly form of writeBody, which is the snapshot with its records. This one writes
// settings, columns, layout and cursor measurement.
bool PASubWindow::saveSettingsOnly(vQDataStream& stream) {
    return m_fileBodyPart->writeSettingsBody(stream);
}

// ---- reading ----

struct PASubWindowFileBody::LoadedBody {
    qint32 version = 0;
    std::unique_ptr<PAProtocolSettings> settings;
    // -1 means the parameter blob was too short to hold a percentage, and the memory manager is
    // then left alone. Zero is a value that was read and is applied as 50.
    int memoryPercent = -1;
    bool reselected = false;
    ColumnBlock columns;
    RecordsBlock records;
    StatBlock stats;
    BookmarkRows bookmarkRows;
    bool layoutPresent = false;
    QByteArray geometry, state;
    bool hasDocks = false;
    QVector<Dock> docks;
    bool hasWidths = false;
    QList<int> navWidths, statWidths;
    bool statePresent = false;
    quint32 stateMagic = 0;
    qint16 reserved = -1;
    QString timeLabel;
    bool hasSearch0 = false, hasStart = false, hasSearch1 = false, hasLists = false;
    QString searchText[2];
    qint32 searchColumn[2] = {0, 0};
    // Goes with hasStart and the other flags above: which fields a window state block holds
    // depends on its mark, and applyLoadedBody uses a field only if its flag was set.
    qint64 startMs = 0;
    qint32 currentTable = 0;
    QList<PABookmarkRecord> bookmarks[2];
    ViewState views[4];
    bool measPresent = false;
    LaCursorMeasBlock meas;
    bool snapshotSamples = false;
    // The first block that could not be read, when the body ended there.
    QString damage;
};

bool PASubWindowFileBody::reselectProtocol(PAProtocolSettings* store, int* memoryPercent) {
    // The protocol's parts are widgets' companions: made on the GUI thread.
    runOnObjectThread(w, [&] {
        // The hide workers call the filter the selection rebuilds.
        PAHideHold hold(w);
        // The order matters: the protocol is selected first, then its entry in the store is
        // ensured, and the stored parameters are handed to the instance. They are read back below
        // so that the store ends up with the blob as the instance gives it.
        w->m_session->instance()->selectProtocol(w->protocolCode);
        store->ensureEntry(w->protocolCode);
        if (void* blob = store->paramBlob(w->protocolCode))
            w->m_session->instance()->setParamBlob(blob);
        std::vector<char> buf(kPAMaxParamBlobSize);
        const int n = w->m_session->instance()->getParamBlob(buf.data(), kPAMaxParamBlobSize);
        // Guards against a failed call or a size beyond the buffer. In both cases the store keeps
        // the blob it had and memoryPercent stays as the caller set it.
        if (n > 0 && n <= kPAMaxParamBlobSize) {
            if (n >= kMemPercentAt + 4) {
                // A percentage of zero is replaced in the blob by 50, and 1 is written at the
                // other offset, before the blob goes back into the store. The caller still gets
                // the zero, which applyLoadedBody also turns into 50, so blob and memory manager
                // agree.
                qint32 percent = qFromLittleEndian<qint32>(buf.data() + kMemPercentAt);
                if (percent == 0) {
                    const qint32 stop = qToLittleEndian<qint32>(1), fifty = qToLittleEndian<qint32>(50);
                    std::memcpy(buf.data() + kMemStopAt, &stop, 4);
                    std::memcpy(buf.data() + kMemPercentAt, &fifty, 4);
                }
                *memoryPercent = percent;
            }
            store->setParamBlob(w->protocolCode, buf.data(), n);
        }
        for (int which = 0; which < 2; ++which)
            if (QList<PTC_STAT>* l = w->m_session->statList(which))
                store->setStatList(w->protocolCode, l, which);
    });
    return true;
}

bool PASubWindowFileBody::readBodyBlocks(vQDataStream& s, bool settingsOnly, LoadedBody* b) {
    FileState* st = fileState();
    int* progress = w->fileProgressPointer();
    QString why;
    // The stream's own error text wins over the block's description, since a short or unreadable
    // file is the cause and the odd value just its result.
    auto corrupt = [&](const QString& text) { return failBody(s.hasError() ? s.errorString() : text); };
    // The layout the records of table t are read with.
    // The models' own layouts only when the body brings none (a snapshot):
    // asking a model refreshes the process-wide copies.
    ColumnLayout current[2];
    // The models are asked at most once per load and for both tables together, and not at all when
    // the column block brings a layout.
    bool haveCurrent = false;
    auto currentFormats = [&](int t) {
        if (!haveCurrent) {
            runOnObjectThread(w, [&] {
                for (int k = 0; k < 2; ++k)
                    w->m_pModel[k]->columnInfo(&current[k].names, &current[k].formats);
            });
            haveCurrent = true;
        }
        return current[t].formats;
    };
    // Table t's records were written with the layout the column block holds
    // for it, an empty one included; a block of one layout serves both.
    auto formatsFor = [&](int t) -> QList<int> {
        const ColumnBlock& c = b->columns;
        if (c.layoutCount == 0)
            return currentFormats(t);
        // With one layout the index becomes qMin(1, 0) = 0 for table 1, so both tables use it;
        // with two, each table gets its own.
        return c.layout[qMin(t, c.layoutCount - 1)].formats;
    };
    auto storedFor = [&](int t) -> QVector<bool> {
        const ColumnBlock& c = b->columns;
        if (c.layoutCount == 0)
            return st->textStored[t];
        return c.textStored[qMin(t, c.layoutCount - 1)];
    };

    // A block of an unknown mark has no length to skip it by: what follows
    // would be its own bytes read as tags. The body ends there, and the
    // window says what it left out.
    auto endDamaged = [&](const QString& what) {
        // Returning true is what sets this apart from corrupt(): readBody goes on to apply the
        // blocks read so far and passes the text on as the window's loadDamage. corrupt() returns
        // false, and the collected blocks are dropped.
        b->damage = what;
        return true;
    };

    // Holds a tag that was read too early. The view states at the end of the window state block
    // have no count, so their loop finds the end by reading one value of whatever follows and
    // leaves it here for the next round.
    qint32 pendingTag = 0;
    bool havePending = false;
    int tagsRead = 0;
    for (;;) {
        if (stopRequested(&w->fileAbort))
            return failBody(PASubWindow::tr("The load was cancelled."));
        qint32 tag = 0;
        if (havePending) {
            tag = pendingTag;
            havePending = false;
        } else {
            // A body that stops cleanly between two blocks is accepted even without the end tag. A
            // stream that breaks off inside a tag or a block is an error.
            if (s.atEnd())
                break;
            s.readInt32(tag);
            if (s.hasError())
                return corrupt(QString());
        }
        if (tag == kTagEnd)
            break;
        ++tagsRead;
        if (progress && *progress < 9500)
            setProgress(progress, *progress + settingsOnly ? 500 : 900);
        switch (tag) {
        case kTagColumns: {
            if (settingsOnly)
                break;
            // The protocol's own main columns and their value types are the base against which the
            // stored layout is read. They are those of the protocol that reselectProtocol has just
            // selected.
            ColumnLayout main;
            QVector<int> valueTypes;
            layoutOf(w->m_session->instance()->mainColumns, &main, &valueTypes);
            if (!readColumnBlock(s, &main, valueTypes, &b->columns, &why))
                return corrupt(why);
            if (b->columns.magic == 0)
                return endDamaged(PASubWindow::tr("The column block is of an unknown kind."));
            continue;
        }
        case kTagRecords: {
            // The layouts are looked up when the records arrive, so the column block has to come
            // earlier in the file, as writeBody puts it. Without one, formats come from the models
            // and the text flags from the last load.
            const QList<int> formats[2] = {formatsFor(0), formatsFor(1)};
            const QVector<bool> stored[2] = {storedFor(0), storedFor(1)};
            // The value types of the protocol's layouts tell the cells that
            // keep a flag byte above their 16 stored bits.
            QVector<int> types[2];
            // The file's own word on one or two layouts counts when it brought any, otherwise the
            // window's present state. The second table uses the secondary columns only if there
            // are two layouts and the protocol has such columns.
            const bool single = b->columns.layoutCount > 0 ? b->columns.singleLayout : w->m_fSingleList;
            for (int t = 0; t < 2; ++t) {
                ColumnLayout unused;
                const PAReportColumns* cols = w->m_session->instance()->mainColumns;
                if (t == 1 && !single && w->m_session->instance()->secondaryColumns)
                    cols = w->m_session->instance()->secondaryColumns;
                layoutOf(cols, &unused, &types[t]);
            }
            // An older build kept some text columns as type codes.
            PAProtocolInstance* instance = w->m_session->instance();
            const auto codeText = [instance](int code) { return instance->recordTypeName(code); };
            if (!readRecordsBlock(s, formats, stored, progress, &w->fileAbort, &b->records, &why, types,
                                  codeText))
                return corrupt(why);
            continue;
        }
        case kTagStatistics:
            if (!readStatBlock(s, &b->stats, &why))
                return corrupt(why);
            if (!b->stats.present && !settingsOnly)
                return endDamaged(PASubWindow::tr("The statistics block is of an unknown kind."));
            continue;
        case kTagBookmarkRows:
            if (!readBookmarkRowsBlock(s, &b->bookmarkRows, &why))
                return corrupt(why);
            if (!b->bookmarkRows.present && !settingsOnly)
                return endDamaged(PASubWindow::tr("The bookmark block is of an unknown kind."));
            continue;
        case kTagLA:
            if (settingsOnly) {
                if (!lawLoadSampleData(w->m_pWaveform, &s, progress, &why))
                    return corrupt(why);
                b->snapshotSamples = true;
            } else {
                // A load that was stopped counts as failed even if lawLoad returned true, so a
                // half-read waveform is not taken for a whole body.
                bool stop = false;
                if (!lawLoad(w->m_pWaveform, &s, progress, &stop, &why) || stop)
                    return corrupt(why);
            }
            continue;
        default:
            break;
        }
        if (settingsOnly) {
            // Other tags of a snapshot carry nothing this window reads.
            if ((tagsRead % 10) == 0)
                letEventsRun(w);
            continue;
        }
        switch (tag) {
        case kTagChart: {
            qint32 magic = 0;
            qint8 on = 0;
            s.readInt32(magic);
            if (s.hasError())
                return corrupt(QString());
            if (quint32(magic) != kChartMagic)
                return endDamaged(PASubWindow::tr("The chart block is of an unknown kind."));
            s.readInt8(on);
            if (s.hasError())
                return corrupt(QString());
            if (on && !w->m_chartPart->readChartBlock(s, &why))
                return corrupt(why);
            continue;
        }
        case kTagLayout: {
            qint32 magic = 0;
            s.readInt32(magic);
            if (s.hasError())
                return corrupt(QString());
            // Four marks are known, and each decides what follows. All have the two byte arrays.
            // kLayoutMagic and kLayoutMagic45 add named docks and width lists, kLayoutMagic40 adds
            // docks without names, and kLayoutMagic37 adds nothing.
            const quint32 m = quint32(magic);
            if (m != kLayoutMagic && m != kLayoutMagic45 && m != kLayoutMagic40 && m != kLayoutMagic37)
                return endDamaged(PASubWindow::tr("The window layout block is of an unknown kind."));
            if (!readBoundedBytes(s, &b->geometry, kMaxStringBytes) ||
                !readBoundedBytes(s, &b->state, kMaxStringBytes))
                return corrupt(PASubWindow::tr("layout block: a saved state is out of range"));
            // The geometry bytes of the other marks had to be read to reach the state behind them,
            // but the value is dropped.
            if (m != kLayoutMagic)
                b->geometry.clear();
            if (m == kLayoutMagic || m == kLayoutMagic45 || m == kLayoutMagic40) {
                qint32 n = 0;
                s.readInt32(n);
                if (s.hasError() || n < 0 || n > kMaxDockEntries)
                    return corrupt(PASubWindow::tr("layout block: %1 docks").arg(n));
                for (qint32 i = 0; i < n; ++i) {
                    Dock d;
                    s.readInt32(d.w).readInt32(d.h).readInt32(d.x).readInt32(d.y);
                    if (m != kLayoutMagic40 && !readBoundedString(s, &d.name, kMaxStringBytes))
                        return corrupt(PASubWindow::tr("layout block: a dock name is out of range"));
                    // All entries are read, since the stream must end up behind the last one, but
                    // 16 are kept, the size of the window's arrays. Of 20 docks, the last 4 are
                    // read and dropped.
                    if (b->docks.size() < 16)
                        b->docks << d;
                }
                b->hasDocks = true;
            }
            if (m == kLayoutMagic || m == kLayoutMagic45) {
                if (!readIntList(s, &b->navWidths, kMaxWidthEntries) ||
                    !readIntList(s, &b->statWidths, kMaxWidthEntries))
                    return corrupt(PASubWindow::tr("layout block: a width list is out of range"));
                b->hasWidths = true;
            }
            if (s.hasError())
                return corrupt(QString());
            b->layoutPresent = true;
            continue;
        }
        case kTagState: {
            qint32 magic = 0;
            s.readInt32(magic);
            if (s.hasError())
                return corrupt(QString());
            const quint32 m = quint32(magic);
            // Marks up to this one have an unknown form. Those above it begin with the reserved
            // value and the time label, and the comparisons below add fields by mark: 0x99331243
            // adds the first search text, ...44 also the lists, ...45 also the start time, and
            // ...46 the second search text and current table.
            if (m <= 0x99331238u)
                return endDamaged(PASubWindow::tr("The window state block is of an unknown kind."));
            b->statePresent = true;
            b->stateMagic = m;
            s.readInt16(b->reserved);
            if (!readBoundedString(s, &b->timeLabel, kMaxStringBytes))
                return corrupt(PASubWindow::tr("window state block: a text is out of range"));
            if (m > 0x99331242u) {
                if (!readBoundedString(s, &b->searchText[0], kMaxStringBytes))
                    return corrupt(PASubWindow::tr("window state block: a text is out of range"));
                s.readInt32(b->searchColumn[0]);
                b->hasSearch0 = true;
            }
            // The comparisons follow the order of the fields in the stream, not the order of the
            // marks. That is why the lists, present from a lower mark than the start time, are
            // tested last; sorting these tests by mark would read the fields in the wrong order.
            if (m > 0x99331244u) {
                s.readInt64(b->startMs);
                b->hasStart = true;
            }
            if (m > 0x99331245u) {
                if (!readBoundedString(s, &b->searchText[1], kMaxStringBytes))
                    return corrupt(PASubWindow::tr("window state block: a text is out of range"));
                s.readInt32(b->searchColumn[1]).readInt32(b->currentTable);
                b->hasSearch1 = true;
            }
            if (m > 0x99331243u) {
                qint8 lists = 0;
                s.readInt8(lists);
                // Here w is the list number, 0 for all and 1 for filtered, and hides the window
                // pointer until the loop ends.
                for (int w = 0; w < 2; ++w) {
                    qint32 n = 0;
                    s.readInt32(n);
                    if (s.hasError() || n < 0 || n > kMaxBookmarks)
                        return corrupt(PASubWindow::tr("window state block: %1 bookmarks").arg(n));
                    for (qint32 k = 0; k < n; ++k) {
                        PABookmarkRecord e;
                        e.init();
                        e.serialize(&s, false);
                        if (s.hasError())
                            return corrupt(PASubWindow::tr("window state block: a bookmark is cut off"));
                        b->bookmarks[w] << e;
                    }
                }
                // View states follow for the result lists the writer had; their
                // count is not stored, so each is known by its mark and the
                // first other value is the next tag.
                const int most = 4 + qMax(0, int(lists) - 4);
                for (int k = 0; k < most; ++k) {
                    qint32 mark = 0;
                    s.readInt32(mark);
                    if (s.hasError()) {
                        if (s.atEnd())
                            break;
                        return corrupt(QString());
                    }
                    // Any value but the mark is already the next block's tag, so it is kept and
                    // used in place of a read. If the loop runs to its limit, nothing was read
                    // ahead and the next tag comes from the stream.
                    if (quint32(mark) != kViewStateMagic) {
                        pendingTag = mark;
                        havePending = true;
                        break;
                    }
                    qint32 row = 0;
                    qint8 visible = 0;
                    s.readInt32(row).readInt8(visible);
                    if (k < 4) {
                        b->views[k].present = true;
                        b->views[k].row = row;
                        b->views[k].visible = visible != 0;
                    }
                }
                b->hasLists = true;
            }
            if (s.hasError())
                return corrupt(QString());
            letEventsRun(w);
            continue;
        }
        case kTagCursorMeas: {
            qint32 magic = 0;
            s.readInt32(magic);
            if (s.hasError())
                return corrupt(QString());
            if (quint32(magic) != kCursorMeasMagic)
                return endDamaged(PASubWindow::tr("The cursor measurement block is of an unknown kind."));
            // Over the window's pairs: rows the block leaves out keep theirs.
            b->meas = st->meas;
            if (!b->meas.read(s, &why))
                return corrupt(why);
            b->measPresent = true;
            continue;
        }
        default:
            // An unknown tag ends a full body.
            return endDamaged(PASubWindow::tr("The block with the tag %1 is not known.").arg(tag));
        }
    }
    return !s.hasError() || corrupt(QString());
}

// Runs in a fixed order: version, settings, selection of the protocol, blocks, and then the
// hand-over to the window. The collected blocks live in b, so every failure before the hand-over
// frees them on return. bodyLoaded is set on the two ways out that succeed.
bool PASubWindowFileBody::readBody(vQDataStream& s, bool settingsOnly) {
    FileState* st = fileState();
    st->error.clear();
    // Clears a stop left from an earlier load or save, which would otherwise end this one at its
    // first block. A stop therefore counts only if it is requested after this point.
    w->fileAbort = false;
    w->m_fChartLoaded = false;
    if (!settingsOnly)
        w->loadDamage.clear();
    if (s.atEnd()) {
        // Earlier builds of the program wrote PA files with the header alone:
        // they open as an empty window. A snapshot is never empty.
        if (settingsOnly)
            return failBody(PASubWindow::tr("The file ends before the window body."));
        w->bodyLoaded = true;
        return true;
    }
    LoadedBody b;
    s.readInt32(b.version);
    if (s.hasError())
        return failBody(s.errorString());
    if (b.version != kVersion && b.version != kVersionOld && b.version != kVersionOldest)
        return failBody(PASubWindow::tr("The window body of version %1 is not known.").arg(b.version));
    int* progress = w->fileProgressPointer();
    if (progress)
        setProgress(progress, 0);
    w->m_session->ensureSettings();
    // Starts as a copy of the window's settings. A full body then loads the file's settings over
    // the copy, while a snapshot, which holds none, goes on with the copy as it is.
    b.settings.reset(new PAProtocolSettings(w->m_session->instance(), *w->m_session->settings()));
    if (!settingsOnly) {
        QString why;
        if (!b.settings->load(s, &why))
            return failBody(why);
    }
    // Has to come after the settings are loaded, as it takes the parameters from them, and before
    // the blocks are read, as these ask the instance for its columns and record type names.
    reselectProtocol(b.settings.get(), &b.memoryPercent);
    b.reselected = true;
    if (!readBodyBlocks(s, settingsOnly, &b))
        return false;
    if (progress)
        setProgress(progress, 9500);
    if (!settingsOnly)
        w->loadDamage = b.damage;
    st->version100 = b.version == kVersionOld;
    // Models and widgets change on the window's own thread. b lives on this stack, so the call
    // must not return before the work is done.
    runOnObjectThread(w, [&] { applyLoadedBody(&b); });
    w->bodyLoaded = true;
    return true;
}

// Moves a completely read body into the window and has no way to fail. A block that was absent
// leaves its part of the window alone. Settings and columns come before the records, because the
// number of tables decides how the records are spread over the lists.
void PASubWindowFileBody::applyLoadedBody(LoadedBody* b) {
    FileState* st = fileState();
    // Stays set through the whole function and is cleared on its last line. A return added in
    // between would leave the window in its loading state.
    w->m_fLoadingFile = true;
    w->m_fFollowLayout = false; // the file's layout shows
    // release() gives up the pointer, so the settings are no longer freed with the loaded body and
    // b->settings is null from here on.
    if (b->settings)
        w->setProtocolSettings(b->settings.release());
    if (b->memoryPercent >= 0)
        if (cMemManager* mm = w->memoryManager())
            mm->setMemoryPercent(unsigned(b->memoryPercent == 0 ? 50 : b->memoryPercent));
    w->m_resultsPart->results()->statCacheLength = -1;

    // Columns.
    const ColumnBlock& c = b->columns;
    if (c.layoutCount > 0) {
        // An empty layout leaves its model's columns as they are.
        int last = -1;
        // last remembers the highest layout that had columns. With a single layout, that one is
        // also given to the second model, so both show the same columns; if the layout was empty,
        // last stays -1 and the second model is left alone too.
        for (int k = 0; k < c.layoutCount; ++k) {
            if (c.layout[k].names.isEmpty())
                continue;
            w->m_pModel[k]->setColumnInfo(c.layout[k].names, c.layout[k].formats);
            if (PAFilterModel* f = w->filterModel(k))
                f->setColumnNames(c.layout[k].names);
            st->textStored[k] = c.textStored[k];
            last = k;
        }
        if (c.singleLayout && last >= 0) {
            const ColumnLayout& l = c.layout[last];
            w->m_pModel[1]->setColumnInfo(l.names, l.formats);
            if (PAFilterModel* f = w->filterModel(1))
                f->setColumnNames(l.names);
            st->textStored[1] = c.textStored[last];
        }
        // One layout gives a table count of 1 and sends sig_TableView_Show(1); two layouts give a
        // count of 2 and send 0.
        w->m_fSingleList = c.singleLayout;
        w->m_iTableCount = c.singleLayout ? 1 : 2;
        w->modelsPart()->bindSecondaryList();
        // The tables shown are the ones saved.
        emit w->sig_TableView_Show(w->m_iTableCount == 1 ? 1 : 0);
        w->modelsPart()->ResetFilterModel();
        w->m_pModel[0]->columnInfo();
        w->m_pModel[1]->columnInfo();
    }

    // Records: with one table both read one list, where each record keeps
    // its report; with two each table has its own.
    RecordsBlock& r = b->records;
    if (r.present) {
        PARecordList* target = w->m_session->recordList(0);
        // Asked after the columns were applied, so it reflects the number of tables in the file
        // and not the one the window had before.
        const bool shared = w->m_session->listsShared();
        const PARecordList* a = r.table[0].list.get();
        const PARecordList* second = r.table[1].present ? r.table[1].list.get() : nullptr;
        // A writer that puts the whole list into each table repeats it.
        if (shared && second && sameRecords(a, second))
            second = nullptr;
        // Searched again once the body is in (sig_FinishLoad).
        w->m_searchPart->detachFromRecords();
        {
            // Held from the clearing until the last record is in, so a reader that takes the mutex
            // sees neither an empty nor a half-filled list.
            QMutexLocker lock(w->m_session->listMutex());
            target->clear();
            if (!shared) {
                PARecordList* own = w->m_session->recordList(1);
                own->clear();
                for (quint64 i = 0; second && i < second->count(); ++i)
                    own->append(second->at(i));
                // The second table's records are in their own list now. With second at null, the
                // merge below comes down to copying table 0.
                second = nullptr;
            }
            const quint64 na = a ? a->count() : 0;
            const quint64 nb = second ? second->count() : 0;
            target->reserve(na + nb);
            quint64 i = 0, j = 0;
            // Merges two lists that are each in time order. On equal times the first table's
            // record goes first: times 10 and 30 merged with 10 and 20 give 10 (first), 10
            // (second), 20, 30. When second is null, nb is 0 and the test j >= nb holds at once,
            // so the null pointer is not touched.
            while (i < na || j < nb) {
                const bool fromA = j >= nb || (i < na && a->at(i)->timestamp <= second->at(j)->timestamp);
                target->append(fromA ? a->at(i++) : second->at(j++));
            }
        }
        if (cPAFWData* fw = w->m_session->instance()->fwData())
            for (int t = 0; t < 2; ++t)
                for (int j : r.table[t].marked)
                    fw->addMarkedRecord(j);
        // A table the file didn't have keeps the row of an earlier load.
        for (int t = 0; t < 2; ++t)
            if (r.table[t].present)
                st->savedRow[t] = r.table[t].currentRow;
        w->m_session->setDataLostCount(0);
    }

    // Statistics.
    if (b->stats.present)
        w->m_session->loadStatistics(b->stats.list, b->stats.tableCount);

    if (b->bookmarkRows.present) {
        // These bookmarks are made from row numbers alone. If the file also has a window state
        // block with lists, table 0 gets its full bookmarks from there further down, so that step
        // has to stay after this one.
        for (int t = 0; t < 2; ++t)
            w->m_resultsPart->setBookmarks(t, rowBookmarks(b->bookmarkRows.rows[t][0]),
                                           rowBookmarks(b->bookmarkRows.rows[t][1]));
        w->m_resultsPart->results()->statCacheLength = -1;
    }

    if (b->layoutPresent) {
        w->m_stateBytes = b->state;
        if (b->hasDocks) {
            // The sizes are only noted here. applyLoadedLayout sets them at the end of the load.
            st->docks = b->docks;
            st->docksPending = true;
            // All 16 slots are written, those past the file's docks with -1 and an empty name, so
            // nothing of an earlier layout remains in them.
            for (int i = 0; i < 16; ++i) {
                w->m_dockWidth[i] = i < b->docks.size() ? b->docks.at(i).w : -1;
                w->m_dockHeight[i] = i < b->docks.size() ? b->docks.at(i).h : -1;
                w->m_dockName[i] = i < b->docks.size() ? b->docks.at(i).name : QString();
            }
        }
        if (b->hasWidths) {
            w->m_navColumnWidths = b->navWidths;
            w->m_statColumnWidths = b->statWidths;
        }
    }
    if (b->snapshotSamples || !b->layoutPresent) {
        // A snapshot keeps the window's own docks.
        if (b->snapshotSamples) {
            st->docks.clear();
            st->docksPending = false;
        }
    }

    if (b->statePresent) {
        st->reserved = b->reserved;
        if (w->m_pTimeLabel)
            w->m_pTimeLabel->setText(b->timeLabel);
        if (b->hasSearch0) {
            w->m_searchPart->setLast(0, b->searchText[0], b->searchColumn[0]);
        }
        if (b->hasStart && b->startMs != 0) {
            const QDateTime start = QDateTime::fromMSecsSinceEpoch(b->startMs);
            w->m_pModel[0]->setStartDateTime(start);
            w->m_pModel[1]->setStartDateTime(start);
        }
        if (b->hasSearch1) {
            w->m_searchPart->setLast(1, b->searchText[1], b->searchColumn[1]);
            // Keeps the table index to 0 or 1 whatever number the file holds.
            w->m_iCurrTable = b->currentTable & 1;
        }
        if (b->hasLists) {
            w->m_resultsPart->setBookmarks(0, b->bookmarks[0], b->bookmarks[1]);
            // Absent entries are copied too. Their false present flag wipes a state that an
            // earlier load left waiting.
            for (int k = 0; k < 4; ++k)
                st->views[k] = b->views[k];
        }
    }

    if (b->measPresent) {
        // Kept even when there is no measurement part to take it, so that the next save can still
        // write the block.
        st->meas = b->meas;
        if (w->m_pCursorMeas) {
            w->m_pCursorMeas->loadSettingsBlock(b->meas, b->meas.storedPairs);
            w->m_pCursorMeas->applyLoadedSettings();
        }
    }

    // The rows are announced when the load is finished.
    w->m_pModel[0]->clearRowCount();
    w->m_fLoadingFile = false;
}

// Applies each waiting state once and to every list of its kind, not just the first, which is the
// one a save takes it from. Clearing present makes a second call do nothing, so lists the user has
// shown or hidden since are left alone.
void PASubWindowFileBody::applyLoadedViews() {
    if (!m_pFileState)
        return;
    for (int k = 0; k < 4; ++k) {
        ViewState& v = m_pFileState->views[k];
        if (!v.present)
            continue;
        v.present = false;
        for (cRecordList* l : w->m_resultsPart->resultLists(k))
            l->setShown(v.visible);
    }
}

// Does nothing unless a load has left dock sizes waiting, and that condition covers the column
// widths as well.
void PASubWindowFileBody::applyLoadedLayout() {
    if (!m_pFileState || !m_pFileState->docksPending)
        return;
    FileState* st = m_pFileState.data();
    st->docksPending = false;
    for (const Dock& d : st->docks) {
        auto* dock = w->findChild<QDockWidget*>(d.name);
        // A dock that no longer exists, or whose stored size is not between 1 and 100000, keeps
        // its present size. The upper bound holds off absurd sizes from a damaged file.
        if (!dock || d.w <= 0 || d.h <= 0 || d.w > 100000 || d.h > 100000)
            continue;
        w->resizeDocks({dock}, {d.w}, Qt::Horizontal);
        w->resizeDocks({dock}, {d.h}, Qt::Vertical);
    }
    // The file may list more or fewer columns than the tree has now, so the loop ends at the
    // shorter of the two. A width of zero or less leaves the column as it is.
    for (int i = 0; i < w->m_navColumnWidths.size() && i < w->m_ui->navTreeWidget->columnCount(); ++i)
        if (w->m_navColumnWidths.at(i) > 0)
            w->m_ui->navTreeWidget->setColumnWidth(i, w->m_navColumnWidths.at(i));
    for (int i = 0; i < w->m_statColumnWidths.size() && i < w->m_ui->statTreeWidget->columnCount(); ++i)
        if (w->m_statColumnWidths.at(i) > 0)
            w->m_ui->statTreeWidget->setColumnWidth(i, w->m_statColumnWidths.at(i));
}

// Mode 1 reads a snapshot and any other mode a full body, the same split that saveBody makes.
bool PASubWindow::loadBody(vQDataStream& stream, int mode) {
    return m_fileBodyPart->readBody(stream, mode == 1);
}
