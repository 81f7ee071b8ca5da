/*
 * Presents a table of measurements as a Qt model and computes their results on a worker thread.
 * Whatever makes a result out of date clears the row's fValid and raises its m_rowEdits counter.
 * When the refresh timer fires, StartCalcThread turns the rows into an array of jobs for a new
 * worker, whose answer comes back through a queued connection. onCalcFinished then swaps the array
 * in and validates the rows whose counter has not moved meanwhile. Rows, labels, titles and
 * results are replaced under the write lock, and signals go out after its release, since a
 * receiver may read the model back.
 */
#include "engine/la/decode/LaMeasReport.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/ColourVariant.h"
#include "engine/foundation/CsvField.h"
#include "engine/foundation/ReportFile.h"
#include "engine/foundation/SampleStore.h"
#include "engine/foundation/TextFields.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/waveform/LaLabelTable.h"

#include <QReadLocker>
#include <QSize>
#include <QTimer>
#include <QWriteLocker>

#include <cstring>

namespace {

// The index is the type code 0 to 15. The entries are only marked for translation here, and
// typeName looks them up with tr() on each call, so a language change needs no rebuild of this
// table.
const char* const kTypeNames[16] = {
    QT_TRANSLATE_NOOP("LaMeasReport", "(None)"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Period Time"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Frequency"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Edge Count"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Cycle Count"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Positive Pulse Count"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Negative Pulse Count"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Positive Duty Cycle"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Negative Duty Cycle"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Positive Pulse Width"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Negative Pulse Width"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Ch to Ch Rise Delay"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Ch to Ch Fall Delay"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Ch Rise to Ch Fall Delay"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Ch Fall to Ch Rise Delay"),
    QT_TRANSLATE_NOOP("LaMeasReport", "Phase Delay"),
};

// One width per column for columns 0 to 7; data() gives no hint for the last two.
constexpr int kSizeHints[8] = {270, 120, 120, 120, 120, 150, 150, 150};
constexpr quint32 kBlack = 0x000000;
constexpr quint32 kGrey = 0xa0a0a4; // Qt::gray
constexpr int kEditDelayMs = 1500;
constexpr int kRefreshDelayMs = 1000;

QVariant (*g_iconFactory)(int which) = nullptr;

QVariant icon(int which) {
    return g_iconFactory ? g_iconFactory(which) : QVariant();
}

// Bounds count cursors from 1 because 0 stands for Begin or End, so bound 1 gives 'A' and bound 3
// gives 'C'.
QString cursorText(int bound) {
    return LaMeasReport::tr("Cursor") + QLatin1Char(' ') + QChar(char('A' + bound - 1));
}

bool isCursorBound(int bound) {
    return bound >= 1 && bound <= kCursorCount;
}

// Appends the channel numbers themselves, so that setLabelInfo also notices a list whose contents
// changed while its address and length did not.
QByteArray labelBytes(const CHINFO& r) {
    QByteArray b = storedChInfoBytes(r);
    if (r.piChList && r.iChCount > 0)
        b.append(reinterpret_cast<const char*>(r.piChList), int(sizeof(qint32)) * r.iChCount);
    return b;
}

} // namespace

LaMeasReport::LaMeasReport(QObject* parent) : QAbstractTableModel(parent) {
    // All zero is a valid empty row: type 0, bounds Begin and End, no valid result.
    std::memset(m_rows, 0, sizeof m_rows);
    for (int i = 0; i < kRows; ++i)
        m_descriptions << QStringLiteral(" ");
    buildTitles();
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &LaMeasReport::StartCalcThread);
}

LaMeasReport::~LaMeasReport() {
    m_timer->stop();
    emit sigForceStop();
    // A worker's answer still queued is never delivered once the model is
    // gone: its jobs are freed here.
    for (const Outstanding& o : m_outstanding) {
        // The pointer is null once a finished worker has been deleted, but its jobs still have to
        // be freed. A worker that still exists is waited for first, because it works on that
        // array.
        if (o.worker)
            o.worker->wait();
        delete[] o.jobs;
    }
    delete[] m_results;
}

void LaMeasReport::setIconFactory(QVariant (*factory)(int which)) {
    g_iconFactory = factory;
}

QString LaMeasReport::typeName(int type) {
    if (type >= 0 && type < 16)
        return tr(kTypeNames[type]);
    return QStringLiteral("---");
}

// Decides whether column 2 is shown and editable. Of the named types, 11 to 15 compare two
// channels; 1301 to 1305 also fall in the range of isScopeType.
bool LaMeasReport::isTwoLabelType(int type) {
    return (type >= 11 && type <= 15) || (type >= 256 && type <= 259) || (type >= 277 && type <= 288) ||
           (type >= 512 && type <= 517) || (type >= 1301 && type <= 1305);
}

void LaMeasReport::buildTitles() {
    QWriteLocker lock(&m_lock);
    // The order must match the column numbers used in data(), flags() and setData(); columnCount
    // is the length of this list.
    m_titles = QStringList{tr("Measurement Type"),
                           tr("Label Name") + QStringLiteral(" A"),
                           tr("Label Name") + QStringLiteral(" B"),
                           tr("From"),
                           tr("To"),
                           tr("Minimum"),
                           tr("Maximum"),
                           tr("Average"),
                           tr("Total"),
                           tr("User Info")};
}

void LaMeasReport::retranslate() {
    buildTitles();
    // Sent after buildTitles has released the lock: a view answers by calling headerData, which
    // takes the same non-recursive lock for reading.
    emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

// ---- labels ----

QString LaMeasReport::labelName(const char* field) const {
    return utf8Field(field, kLabelNameSize);
}

int LaMeasReport::findLabel(const QString& name) const {
    for (int i = 0; i < m_labels.size(); ++i)
        if (m_labels[i].name == name)
            return i;
    return -1;
}

int LaMeasReport::labelKind(int label) const {
    return label >= 0 && label < m_labels.size() ? m_labels[label].kind : -1;
}

int LaMeasReport::labelChannel(int label, int n) const {
    if (label < 0 || label >= m_labels.size())
        return -1;
    const QVector<qint32>& list = m_labels[label].channels;
    if (n < 0 || n >= list.size())
        return -1;
    // A negative entry in the list is reported like a missing one, so callers have to test for -1
    // only.
    return list[n] < 0 ? -1 : list[n];
}

QString LaMeasReport::labelText(const char* name, int n) const {
    const QString s = labelName(name);
    const int label = findLabel(s);
    const int kind = labelKind(label);
    if (kind == LABEL_BUS || kind == LABEL_PROTOCOL) {
        // n is a position in the label's channel list, not a channel number: with channels {4, 7}
        // and n = 1 the text ends in " (Ch 7)". If the position has no channel, the bare name is
        // shown.
        const int c = labelChannel(label, n);
        if (c >= 0)
            return s + QStringLiteral(" (Ch %1)").arg(c);
    }
    return s;
}

bool LaMeasReport::isScopeLabel(const char* name) const {
    return isScopeKind(labelKind(findLabel(labelName(name))));
}

// ---- model ----

int LaMeasReport::rowCount(const QModelIndex& parent) const {
    QReadLocker lock(&m_lock);
    // The extra row after the last measurement has no flags and no text; data() gives it only a
    // foreground colour. A valid parent has no children, as the table is flat.
    return parent.isValid() ? 0 : m_rowCount + 1;
}

int LaMeasReport::columnCount(const QModelIndex& parent) const {
    QReadLocker lock(&m_lock);
    return parent.isValid() ? 0 : m_titles.size();
}

QVariant LaMeasReport::headerData(int section, Qt::Orientation orientation, int role) const {
    QReadLocker lock(&m_lock);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QVariant();
}

Qt::ItemFlags LaMeasReport::flags(const QModelIndex& index) const {
    QReadLocker lock(&m_lock);
    const int r = index.row(), c = index.column();
    if (r < 0 || r >= m_rowCount)
        return Qt::NoItemFlags;
    const int type = m_rows[r].iType;
    const Qt::ItemFlags edit = Qt::ItemIsEditable | Qt::ItemIsEnabled;
    switch (c) {
    case 0:
        return edit;
    case 1:
    case 3:
    case 4:
        // Until a type is chosen only column 0 can be edited, as the other settings have no
        // meaning without one.
        return type != 0 ? edit : Qt::NoItemFlags;
    case 2:
        return isTwoLabelType(type) ? edit : Qt::NoItemFlags;
    case 5:
    case 6:
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    default:
        return Qt::NoItemFlags;
    }
}

const LA_RUNTIME_MEAS_VAR* LaMeasReport::result(int row) const {
    return hasResult(row) ? &m_results[row] : nullptr;
}

bool LaMeasReport::hasResult(int row) const {
    // The result array can be older than the row's settings or shorter than the table, so both the
    // index and the row's own fValid are checked. Clearing fValid is therefore enough to hide a
    // result without freeing it.
    return m_results && row >= 0 && row < m_resultCount && row < kRows && m_rows[row].fValid;
}

QVariant LaMeasReport::data(const QModelIndex& index, int role) const {
    // A search of the table reads it on threads of its own.
    QReadLocker lock(&m_lock);
    const int r = index.row(), c = index.column();
    if (r < 0 || c < 0 || c >= kColumns)
        return QVariant();
    if (r >= m_rowCount) {
        if (r == m_rowCount && role == Qt::ForegroundRole)
            return colourVariant(kBlack);
        return QVariant();
    }
    const LA_MEAS_ITEM& row = m_rows[r];
    const bool typed = row.iType != 0;
    switch (role) {
    case Qt::DisplayRole:
    case ExportRole: {
        // Placeholder texts are for the screen only; under ExportRole the same cells come out
        // empty.
        if (!typed)
            return c == 0 && role == Qt::DisplayRole ? tr("Click to Add...") : QString();
        switch (c) {
        case 0:
            return typeName(row.iType);
        case 1:
            return labelText(row.szLabelA, row.iChannelA);
        case 2:
            return isTwoLabelType(row.iType) ? labelText(row.szLabelB, row.iChannelB) : QString();
        case 3:
            return isCursorBound(row.iFrom) ? cursorText(row.iFrom) : tr("Begin");
        case 4:
            return isCursorBound(row.iTo) ? cursorText(row.iTo) : tr("End");
        case 5:
        case 6:
        case 7:
        case 8: {
            if (!hasResult(r))
                return c == 5 && role == Qt::DisplayRole ? tr("Analyzing") + QStringLiteral("...")
                                                         : QVariant();
            const LA_RUNTIME_MEAS_VAR& v = m_results[r];
            // Two flags are at work here: the row's fValid says the result is current, the
            // result's own says the measurement gave a value. A current result without a value
            // shows dashes, not "Analyzing...".
            if (!v.fValid)
                return QStringLiteral("---");
            return c == 5 ? v.strMin : c == 6 ? v.strMax : c == 7 ? v.strAvg : v.strTotal;
        }
        default:
            return QVariant();
        }
    }
    case Qt::ForegroundRole: {
        bool grey = false;
        if (c == 0)
            grey = !typed;
        else if (c >= 5)
            grey = !hasResult(r);
        else if (c == 1)
            grey = findLabel(labelName(row.szLabelA)) < 0;
        else if (c == 2)
            grey = findLabel(labelName(row.szLabelB)) < 0;
        return colourVariant(grey ? kGrey : kBlack);
    }
    case Qt::DecorationRole:
        // The cell being edited, as set by setEditingCell, shows no icon.
        if (!typed || (r == m_editRow && c == m_editColumn))
            return QVariant();
        if (c == 0)
            return icon(isScopeType(row.iType) ? 2 : 1);
        if (c == 1)
            return icon(isScopeLabel(row.szLabelA) ? 2 : 1);
        if (c == 2 && isTwoLabelType(row.iType))
            return icon(isScopeLabel(row.szLabelB) ? 2 : 1);
        return QVariant();
    case Qt::SizeHintRole:
        return c < 8 ? QVariant(QSize(kSizeHints[c], 0)) : QVariant();
    case PositionRole:
        if ((c == 5 || c == 6) && typed && hasResult(r) && m_results[r].fValid)
            return QVariant::fromValue<quint64>(c == 5 ? m_results[r].i64MinPos : m_results[r].i64MaxPos);
        return QVariant();
    case EditValueRole: {
        // Packs a label index into the low 16 bits and a channel position into the high 16, the
        // same code that editorItems offers and setData takes apart. Label 3 with position 2 gives
        // 3 + 2 * 65536 = 131075. An unknown name becomes 0xFFFF, which setName ignores unless the
        // label list is that long.
        auto code = [this](const char* name, int ch) {
            const int label = findLabel(labelName(name));
            return int((quint32(label < 0 ? 0xFFFF : label) & 0xFFFFu) | (quint32(ch) << 16));
        };
        switch (c) {
        case 0:
            return row.iType;
        case 1:
            return code(row.szLabelA, row.iChannelA);
        case 2:
            return code(row.szLabelB, row.iChannelB);
        case 3:
            return row.iFrom;
        case 4:
            return row.iTo;
        default:
            return QVariant();
        }
    }
    default:
        return QVariant();
    }
}

bool LaMeasReport::setData(const QModelIndex& index, const QVariant& value, int) {
    const int r = index.row(), c = index.column();
    if (r < 0 || r >= m_rowCount)
        return true;
    const int v = value.toInt();
    const bool timerWasActive = m_timer->isActive();
    // Stopped during the edit and started again below, so the delay counts from the latest edit
    // and a quick series of edits leads to one calculation.
    m_timer->stop();
    // Edited on a copy and put back under the lock the readers take.
    LA_MEAS_ITEM row = m_rows[r];
    const LA_MEAS_ITEM before = row;
    // An index outside the label list leaves the old name in place.
    auto setName = [this](char* field, int label) {
        if (label >= 0 && label < m_labels.size())
            setUtf8Field(field, kLabelNameSize, m_labels[label].name);
    };
    const int labels = m_labels.size();
    switch (c) {
    case 0:
        // The first type given to an empty row also fills in its labels: the first one for A and
        // the second for B, or the first for both when there is only one.
        if (row.iType == 0 && v != 0 && labels > 0) {
            setName(row.szLabelA, 0);
            setName(row.szLabelB, labels > 1 ? 1 : 0);
        }
        // Changing between scope and other types makes the old labels unsuitable, so the first two
        // labels of the matching kind are taken. The first match goes to both A and B and the
        // second then replaces B: with matches at 1 and 3, A becomes 1 and B becomes 3. With one
        // match both stay equal; with none the names are kept.
        if (isScopeType(v) != isScopeType(row.iType) && labels > 0) {
            int matches = 0;
            for (int i = 0; i < labels && matches < 2; ++i) {
                if ((m_labels[i].kind == LABEL_STACKED_SCOPE) != isScopeType(v))
                    continue;
                if (matches == 0)
                    setName(row.szLabelA, i);
                setName(row.szLabelB, i);
                ++matches;
            }
        }
        row.iType = v;
        break;
    case 1:
        setName(row.szLabelA, v & 0xFFFF);
        row.iChannelA = v >> 16;
        break;
    case 2:
        setName(row.szLabelB, v & 0xFFFF);
        row.iChannelB = v >> 16;
        break;
    case 3:
        row.iFrom = v;
        break;
    case 4:
        row.iTo = v;
        break;
    default:
        break;
    }
    // Choosing the value a cell already has changes none of the compared bytes, so the row keeps
    // its result.
    const bool changed = std::memcmp(&row, &before, LaMeasReportBlock::kSettingsSize) != 0;
    if (changed) {
        row.fValid = 0;
        // Tells onCalcFinished that a worker started earlier has computed the old settings of this
        // row.
        ++m_rowEdits[r];
    }
    {
        QWriteLocker lock(&m_lock);
        m_rows[r] = row;
        if (c == 0 || changed)
            m_descriptions[r] = QStringLiteral(" ");
    }
    if (c == 0)
        emit sig_UserInfoEnable(v != 0, r);
    emit dataChanged(this->index(r, 0), this->index(r, kColumns - 1));
    if (changed)
        emit sig_UserInfoBtnChange(QStringLiteral(" "), r);
    // A calculation that was already pending is scheduled again even if this edit changed nothing,
    // because the timer was stopped above.
    if (row.iType != 0 && (changed || timerWasActive))
        startTimer(kEditDelayMs);
    return true;
}

QVector<LaMeasReport::EditorItem> LaMeasReport::editorItems(int row, int column) const {
    QVector<EditorItem> items;
    if (column == 0) {
        for (int t = 0; t < 16; ++t)
            items.append({typeName(t), t, 0});
        return items;
    }
    if (column == 1 || column == 2) {
        // A row of a scope type is offered stacked scope labels only; other rows get channel, bus
        // and protocol labels, the last two with one entry per channel.
        const bool scope = row >= 0 && row < kRows && isScopeType(m_rows[row].iType);
        for (int i = 0; i < m_labels.size(); ++i) {
            const LabelCopy& l = m_labels[i];
            if (scope) {
                if (l.kind == LABEL_STACKED_SCOPE)
                    items.append({l.name, i, 2});
            } else if (l.kind == LABEL_CHANNEL) {
                items.append({l.name, i, 1});
            } else if (l.kind == LABEL_BUS || l.kind == LABEL_PROTOCOL) {
                for (int j = 0; j < l.channels.size(); ++j)
                    items.append({l.name + QStringLiteral(" (Ch %1)").arg(l.channels[j]), i + 65536 * j, 1});
            }
        }
        return items;
    }
    if (column == 3 || column == 4) {
        items.append({column == 3 ? tr("Begin") : tr("End"), 0, 0});
        // The trigger cursor is offered even when there is no cursor record; the others only while
        // they are shown. k counts from 0 and the codes from 1, hence the + 1.
        items.append({cursorText(kTriggerCursor + 1), kTriggerCursor + 1, 0});
        for (int k = 0; m_cursor && k < kCursorCount; ++k)
            if (k != kTriggerCursor && m_cursor->fShown[k])
                items.append({cursorText(k + 1), k + 1, 0});
    }
    return items;
}

// ---- what the window gives ----

void LaMeasReport::clearValid() {
    QWriteLocker lock(&m_lock);
    markAllStale();
}

void LaMeasReport::markAllStale() {
    // Covers the whole array and not just m_rowCount rows. The caller must already hold the write
    // lock, which cannot be taken a second time here.
    for (int i = 0; i < kRows; ++i) {
        m_rows[i].fValid = 0;
        ++m_rowEdits[i];
    }
}

void LaMeasReport::signalResults(int lastRow) {
    // Callers may pass kRows to mean the whole table, as the row is limited to the last existing
    // one. Must not be called under the write lock, because index() calls rowCount, which locks
    // for reading.
    emit dataChanged(index(0, 5), index(qMin(lastRow, m_rowCount), 8));
}

void LaMeasReport::setLabelInfo(const CHINFO* labels, int count, const CURSOR_INFO* cursorInfo) {
    const QByteArray first = labels && count > 0 ? labelBytes(labels[0]) : QByteArray();
    // Kept as bytes because the window's record can change in place, where comparing pointers
    // would show no difference.
    const QByteArray cursor = cursorInfo
                                  ? QByteArray(reinterpret_cast<const char*>(cursorInfo), sizeof(CURSOR_INFO))
                                  : QByteArray();
    QVector<LabelCopy> copy;
    for (int i = 0; labels && i < count; ++i) {
        const CHINFO& r = labels[i];
        LabelCopy l{::labelName(r), r.iLabelType, {}};
        const qint32* list = nullptr;
        int n = 0;
        if (l.kind == LABEL_CHANNEL || l.kind == LABEL_BUS || l.kind == LABEL_STACKED_SCOPE) {
            list = r.piChList;
            n = r.iChCount;
        } else if (l.kind == LABEL_PROTOCOL && m_labelTable && i < m_labelTable->count()) {
            list = m_labelTable->rowChannels(i, &n);
        }
        if (list && n > 0)
            l.channels = QVector<qint32>(list, list + n);
        copy.append(std::move(l));
    }
    {
        QWriteLocker lock(&m_lock);
        // m_labelCount starts at -1, so the first list of labels marks the rows stale.
        if (count != m_labelCount || first != m_lastFirstLabel || cursor != m_lastCursor)
            markAllStale();
        // The copy was built before locking, so readers wait only for the comparison and the swap;
        // the old list is freed after the lock is released.
        m_labels.swap(copy);
    }
    m_labelCount = count;
    m_cursor = cursorInfo;
    m_lastFirstLabel = first;
    m_lastCursor = cursor;
}

void LaMeasReport::setDataSource(const cSampleStore* store) {
    const void* list = store ? static_cast<const void*>(store->timestamps) : nullptr;
    // Compares the timestamp list and not the store, so the same store with a new list counts as
    // new data. The list is remembered separately because the store's own pointer may have changed
    // by then.
    if (m_store && list != m_storeList)
        clearValid();
    m_store = store;
    m_storeList = list;
}

void LaMeasReport::onCursorMoved() {
    QVector<int> stale;
    {
        QWriteLocker lock(&m_lock);
        for (int i = 0; i < m_rowCount; ++i) {
            // A row running from Begin to End does not depend on the cursors and keeps its result.
            // A row with either bound on a cursor is marked stale whichever cursor moved.
            if (m_rows[i].iFrom == 0 && m_rows[i].iTo == 0)
                continue;
            m_rows[i].fValid = 0;
            ++m_rowEdits[i];
            stale << i;
        }
    }
    // The rows were collected under the lock so they can be signalled without it.
    for (int i : qAsConst(stale))
        emit dataChanged(index(i, 5), index(i, 8));
    // Restarting the timer at every move puts the calculation off until the cursor has rested for
    // a second.
    startTimer(kRefreshDelayMs);
}

void LaMeasReport::invalidateResults() {
    clearValid();
    signalResults(kRows - 1);
}

void LaMeasReport::resetCalculation(bool stop) {
    if (!stop) {
        signalResults(kRows);
        return;
    }
    m_timer->stop();
    // Cleared before waiting: an answer that is already queued then no longer matches m_worker,
    // and the handler in StartCalcThread frees it without showing it.
    m_running = false;
    m_worker = nullptr;
    emit sigForceStop();
    // The store may be refilled once the stopped workers are out of it.
    for (const Outstanding& o : qAsConst(m_outstanding))
        if (o.worker)
            o.worker->wait();
}

void LaMeasReport::startRefreshTimer() {
    startTimer(kRefreshDelayMs);
}

void LaMeasReport::startTimer(int ms) {
    m_timer->start(ms);
}

bool LaMeasReport::isRefreshPending() const {
    return m_timer->isActive();
}

QString LaMeasReport::description(int row) const {
    return row >= 0 && row < m_descriptions.size() ? m_descriptions.at(row) : QString();
}

void LaMeasReport::applyDescription(int row, const QString& text) {
    if (row < 0 || row >= kRows)
        return;
    while (m_descriptions.size() < row + 1)
        m_descriptions << QStringLiteral(" ");
    m_descriptions[row] = text;
    emit sig_UserInfoBtnChange(text, row);
}

// ---- refresh ----

quint64 LaMeasReport::boundTime(int bound, bool end) const {
    // A cursor left of zero is clamped, since a negative position would turn into a huge unsigned
    // time. Without a cursor record the bound falls back to the first or last sample; that needs a
    // store with samples, which StartCalcThread checks beforehand.
    if (isCursorBound(bound) && m_cursor)
        return quint64(qMax<qint64>(0, m_cursor->i64Pos[bound - 1]));
    const unsigned long long* t = m_store->timestamps->constAt(end ? m_store->sampleCount() - 1 : 0);
    return t ? *t : 0;
}

void LaMeasReport::StartCalcThread() {
    m_timer->stop();
    // Only one calculation runs at a time. The running one is told to stop and the timer starts
    // again with its last interval, so a new attempt follows once m_running has been cleared.
    if (m_running) {
        emit sigForceStop();
        m_timer->start();
        return;
    }
    if (m_rowCount == 0 || !m_store)
        return;
    if (m_store->sampleCount() == 0) {
        signalResults(kRows);
        return;
    }
    m_running = true;
    auto* jobs = new LA_RUNTIME_MEAS_VAR[size_t(m_rowCount)];
    QVector<quint32> edits(m_rowCount);
    for (int j = 0; j < m_rowCount; ++j) {
        const LA_MEAS_ITEM& row = m_rows[j];
        // The counter as it stands now is kept with the job, to be compared when the answer
        // arrives.
        edits[j] = m_rowEdits[j];
        // The new array replaces m_results as a whole, so results that are still current are
        // carried over. Their type is set to 0, the code for no measurement.
        if (row.fValid && m_results && j < m_resultCount) {
            jobs[j] = m_results[j];
            jobs[j].iType = 0;
            continue;
        }
        LA_RUNTIME_MEAS_VAR& v = jobs[j];
        v.reset();
        v.iType = row.iType;
        v.iChA = labelChannel(findLabel(labelName(row.szLabelA)), row.iChannelA);
        const int labelB = findLabel(labelName(row.szLabelB));
        // B uses A's channel only if its label is not found. A known label without a channel at
        // that position gives -1.
        v.iChB = labelB >= 0 ? labelChannel(labelB, row.iChannelB) : v.iChA;
        v.i64From = boundTime(row.iFrom, false);
        v.i64To = boundTime(row.iTo, true);
        // Cursors may stand in either order: From at 900 and To at 300 are handed over as 300 to
        // 900.
        if (v.i64To < v.i64From)
            std::swap(v.i64From, v.i64To);
        v.iRow = j;
    }
    auto* worker = new LaMeasThread;
    worker->setSampleStore(m_store);
    worker->setJobs(jobs, m_rowCount);
    m_worker = worker;
    m_outstanding.append({worker, jobs});
    // Queued, so the answer is handled on this object's thread and not on the worker's. The
    // handler holds its own copy of the edit counters, which therefore belong to exactly this run.
    connect(
        worker, &LaMeasThread::Done, this,
        [this, worker, edits](LA_RUNTIME_MEAS_VAR* p, int n) {
            // The entry goes first, whether or not the answer is used, because from here on the
            // array belongs to this handler and the destructor must not free it again.
            for (int i = 0; i < m_outstanding.size(); ++i)
                if (m_outstanding[i].jobs == p)
                    m_outstanding.remove(i--);
            if (worker != m_worker) { // stopped and replaced: its answer is old
                delete[] p;
                return;
            }
            m_worker = nullptr;
            m_startEdits = edits;
            onCalcFinished(p, n);
        },
        Qt::QueuedConnection);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Direct, so the request has reached the worker before the wait() that follows the signal in
    // the destructor and in resetCalculation. A queued call would need this thread's event loop,
    // which wait() blocks.
    connect(this, &LaMeasReport::sigForceStop, worker, &LaMeasThread::onForceStop, Qt::DirectConnection);
    worker->start();
}

void LaMeasReport::onCalcFinished(LA_RUNTIME_MEAS_VAR* pRunTimeVar, int iMeasCount) {
    LA_RUNTIME_MEAS_VAR* previous;
    {
        // The results a search reads go only once it cannot be reading them.
        QWriteLocker lock(&m_lock);
        // Takes ownership of the array. Pointer, count and row flags change under one lock, so a
        // reader never sees new results with old flags.
        previous = m_results;
        m_results = pRunTimeVar;
        m_resultCount = iMeasCount;
        // A row edited while the worker ran keeps its result stale.
        const int n = qMin(m_rowCount, iMeasCount);
        // If row 4 had counter 7 at the start and has 8 now, it was changed during the run and
        // stays stale until the next one. A row without a recorded counter is accepted as current.
        for (int i = 0; i < n; ++i)
            if (i >= m_startEdits.size() || m_startEdits[i] == m_rowEdits[i])
                m_rows[i].fValid = 1;
    }
    m_running = false;
    m_startEdits.clear();
    signalResults(kRows);
    // Any reader that held the lock has finished by now, and later ones see the new array.
    delete[] previous;
}

// ---- capture-file block ----

LaMeasReportBlock LaMeasReport::settingsBlock() const {
    LaMeasReportBlock b;
    b.tag = m_tag;
    b.rowCount = m_rowCount;
    std::memcpy(b.rows.data(), m_rows, sizeof m_rows);
    b.descriptions = m_descriptions;
    return b;
}

void LaMeasReport::applySettingsBlock(const LaMeasReportBlock& block) {
    beginResetModel();
    {
        QWriteLocker lock(&m_lock);
        std::memcpy(m_rows, block.rows.constData(), qMin<size_t>(sizeof m_rows, size_t(block.rows.size())));
        // The row count from the block is limited to the array, because the other methods index
        // m_rows up to it without checking.
        m_rowCount = qBound(0, block.rowCount, int(kRows));
        m_descriptions = block.descriptions;
        m_tag = block.tag;
        // Also clears the fValid bytes copied in with the rows, which would otherwise vouch for
        // results computed from other settings.
        markAllStale();
    }
    endResetModel();
}

void LaMeasReport::saveSettings(vQDataStream& stream) const {
    settingsBlock().write(stream);
}

bool LaMeasReport::loadSettings(vQDataStream& stream, QString* why) {
    // Starts from the present settings, so the parts this call does not read, such as the
    // descriptions, keep their values when the block is applied.
    LaMeasReportBlock b = settingsBlock();
    if (!b.readRows(stream, why))
        return false;
    applySettingsBlock(b);
    return true;
}

bool LaMeasReport::loadDescriptions(vQDataStream& stream, QString* why) {
    LaMeasReportBlock b = settingsBlock();
    if (!b.readDescriptions(stream, why))
        return false;
    applySettingsBlock(b);
    return true;
}

// ---- export ----

bool LaMeasReport::saveCsv(const QString& fileName, double* progress) {
    return writeExport(fileName, progress);
}

bool LaMeasReport::saveText(const QString& fileName, double* progress) {
    return writeExport(fileName, progress);
}

bool LaMeasReport::writeExport(const QString& fileName, double* progress) {
    // The save runs on a worker of its own while the window may load or
    // retranslate.
    QStringList titles;
    int rowCount;
    {
        // Titles and row count are copied under one lock, so both come from the same moment even
        // if the window changes them during the save.
        QReadLocker lock(&m_lock);
        titles = m_titles;
        rowCount = m_rowCount;
    }
    ReportFile file(fileName);
    // The check for at least one row also keeps the progress step below from dividing by zero.
    if (!beginSave(rowCount >= 1 && !titles.isEmpty(), file))
        return false;
    QStringList cells;
    for (const QString& t : qAsConst(titles))
        cells << csvField(t);
    file.pending() += cells.join(QLatin1Char(',')).toUtf8();
    for (int r = 0; r < kRows; ++r) {
        if (progress)
            setProgress(progress, *progress + 1.0 / rowCount);
        cells.clear();
        // data() takes the read lock for each cell, so it must not be held around this loop. An
        // edit made during the save can thus appear in the rows still to be written.
        for (int c = 0; c < kColumns; ++c)
            cells << csvField(data(index(r, c), ExportRole).toString());
        // The line break comes before each row because the title line was added without one.
        file.pending() += "\r\n" + cells.join(QLatin1Char(',')).toUtf8();
        file.flush();
    }
    return endSave(file);
}
