/*
 * Serves the records of a protocol report to a table view, formatting each cell when the view asks
 * for it. A capture may append to the record list meanwhile: doUpdateUI takes the count under
 * m_listLock and announces the new rows, and only announced rows are counted for the view. m_mutex
 * separately guards the start time and the time mode. The list is the model's own or lent, tracked
 * by two flags: m_ownsList lets resetRows clear it, m_deletesList makes the model delete it.
 * Column names and formats have to be set before anything shows, because the column count comes
 * from the names.
 */
#include "windows/pa/PADataModel.h"

#include "engine/foundation/EnvSettings.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PARecordText.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PATimeText.h"
#include "engine/reports/PAFilterModel.h"

#include <QColor>
#include <QMutexLocker>
#include <QPainter>

namespace {

constexpr quint64 kNoTime = ~quint64(0);

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The order is fixed: iconStrip picks bookmark, search hit, trigger and blank as 0 to 3, and
// drawnIcon uses the same numbers.
const char* const kIconPaths[] = {":/icon/res/RptIcon_bookmark.png", ":/icon/res/RptIcon_Find.png",
                                  ":/icon/res/RptIcon_Trig.png", ":/icon/res/RptIcon_NoIcon.png"};

// Stands in for a missing icon resource: a small mark of the icon's colour.
QPixmap drawnIcon(int k) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    // The blank icon must return here, as the colour table below has only three entries.
    if (k == 3)
        return p;
    static const QColor colours[] = {QColor(0, 120, 215), QColor(230, 160, 0), QColor(200, 30, 30)};
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(colours[k]);
    g.setPen(Qt::NoPen);
    g.drawEllipse(3, 3, 10, 10);
    return p;
}

// Pads with zeros on the left: 7 at width 3 gives 007. A number wider than that is kept whole.
QString pad(quint64 v, int width) {
    return QString::number(v).rightJustified(width, QLatin1Char('0'));
}

const char kHex[] = "0123456789ABCDEF";

void appendHex(QString& s, uint b) {
    s += QLatin1Char(kHex[(b >> 4) & 15]);
    s += QLatin1Char(kHex[b & 15]);
}

// Data and flag bytes of a byte-array cell by its layout tag.
struct RawSplit {
    // Both pointers lead into the cell's own bytes, and flags stays null when the layout carries
    // none.
    const uchar* data = nullptr;
    const uchar* flags = nullptr;
    int n = 0;
};

// Byte 0 is the tag. Tag 2 holds data bytes and then as many flag bytes: a size of 7 gives three
// data bytes from offset 1 and three flags from offset 4. Tag 3 has its data from offset 6, tag 4
// at most one data byte, and for other tags all bytes after the tag are data. The cell must
// outlive the result.
RawSplit splitRaw(const uchar* a, int size) {
    RawSplit r;
    if (size < 1)
        return r;
    const int tag = a[0];
    if (tag == 2) {
        r.n = (size - 1) / 2;
        r.data = a + 1;
        r.flags = a + 1 + r.n;
    } else if (tag == 3) {
        // With 6 bytes or fewer there is only the header, and the result stays empty.
        if (size > 6) {
            r.data = a + 6;
            r.n = size - 6;
            // A 2 in byte 5 says that the rest is half data, half flags.
            if (a[5] == 2) {
                r.n /= 2;
                r.flags = r.data + r.n;
            }
        }
    } else if (tag == 4) {
        r.data = a + 1;
        r.n = qMin(1, size - 1);
    } else {
        r.data = a + 1;
        r.n = size - 1;
    }
    return r;
}

} // namespace

// ---- time texts -------------------------------------------------------------

// The table shows the same texts the export writes.
QString patime::elapsedText(quint64 p) {
    char buf[patext::kMaxTimeText];
    return QString::fromLatin1(buf, int(patext::writeElapsed(buf, p) - buf));
}

QString patime::deltaText(quint64 start, quint64 end, bool inNs) {
    char buf[patext::kMaxTimeText];
    const char* e = patext::writeDelta(buf, start, end, inNs);
    // A null end from writeDelta becomes an empty string, which timeText takes as a cell without
    // text.
    return e ? QString::fromLatin1(buf, int(e - buf)) : QString();
}

void patime::absoluteText(const QDateTime& start, quint64 diff, quint64 prev, bool showDate, QString* time,
                          QString* date) {
    // Splits picoseconds into ms, us and ns. 1234567891234 gives 1234, 567 and 891, the last 234
    // ps being dropped, so a start at 10:00:00.000 shows 10:00:01.234.567.891.
    const quint64 ms = diff / 1000000000ULL;
    const quint64 rest = diff - ms * 1000000000ULL;
    const quint64 us = rest / 1000000;
    const quint64 ns = (rest - us * 1000000) / 1000;
    const QDateTime d = start.addMSecs(qint64(ms));
    const QDateTime p = start.addMSecs(qint64(prev / 1000000000ULL));
    *time = d.toString(QStringLiteral("hh:mm:ss.zzz")) + QLatin1Char('.') + pad(us, 3) + QLatin1Char('.') +
            pad(ns, 3);
    // The date appears when the day differs from the previous row's, when there is no previous
    // time, or on request. The month comes from the fixed table, so it is English under any
    // locale.
    if (d.date() != p.date() || prev == 0 || showDate)
        *date = QStringLiteral(" (") + QLatin1String(kMonths[qBound(1, d.date().month(), 12) - 1]) +
                d.toString(QStringLiteral("-dd-yyyy)"));
    else
        date->clear();
}

// ---- model ------------------------------------------------------------------

PADataModel::PADataModel(PAProtocolInstance* instance, QObject* parent, PARecordList* list, int report)
    : QAbstractTableModel(parent), m_instance(instance), m_list(list ? list : new PARecordList),
      m_ownsList(list == nullptr), m_deletesList(list == nullptr), m_report(report) {
    // No lock is needed yet, since nothing else can hold the model during construction.
    setStartLocked(QDateTime::currentDateTime());
    m_end = m_start;
    if (list && !list->isEmpty())
        m_lastTime = list->at(list->count() - 1)->timestamp;
    for (int k = 0; k < 4; ++k) {
        m_icons[k] = QPixmap(QLatin1String(kIconPaths[k]));
        if (m_icons[k].isNull())
            m_icons[k] = drawnIcon(k);
    }
    // A stored value outside 0 to 3 is moved to the nearer end.
    m_timeMode = qBound(0, getEnvSetting(16).toInt(), 3);
    // The signals are the model's own. With Qt's automatic connection an emission from another
    // thread is queued, so rows are inserted in the model's thread.
    connect(this, &PADataModel::UpdateUI, this, &PADataModel::doUpdateUI);
    connect(this, &PADataModel::UpdateDisplayUI, this, &PADataModel::doUpdateDisplayUI);
}

PADataModel::~PADataModel() {
    // Owning is not enough to delete: a kept list may be the model's to clear but another's to
    // free.
    if (m_deletesList)
        delete m_list;
}

// Takes a lent list without telling the view, so m_rowCount is untouched. Null replaces an owned
// list with a new empty one and leaves a lent list in place.
void PADataModel::setRecordList(PARecordList* list) {
    if (m_ownsList) {
        if (m_deletesList)
            delete m_list;
        m_list = nullptr;
        m_ownsList = m_deletesList = false;
        m_lastTime = 0;
    }
    if (!list) {
        // A model is never left without a list.
        if (!m_list) {
            m_list = new PARecordList;
            m_ownsList = m_deletesList = true;
        }
        return;
    }
    m_list = list;
    QMutexLocker lock(m_listLock);
    // 0 stands for a last time not known; timeText then looks at the list's last record itself.
    m_lastTime = list->isEmpty() ? 0 : list->at(list->count() - 1)->timestamp;
}

void PADataModel::useOwnRecordList() {
    if (m_ownsList)
        return;
    // The lent list is let go, not deleted. The lock covers only the swap and is released before
    // endResetModel, because views react by reading rows through the same lock.
    beginResetModel();
    {
        QMutexLocker lock(m_listLock);
        m_list = new PARecordList;
        m_ownsList = m_deletesList = true;
        m_lastTime = 0;
        m_rowCount = 0;
    }
    endResetModel();
}

// With own false, with a list already owned, or with the same list, the swap is quiet. Only the
// change from a lent list to another owned one resets the view.
void PADataModel::useKeptRecordList(PARecordList* list, bool own) {
    if (!list)
        return;
    if (!own || m_ownsList || list == m_list) {
        // As setRecordList: the rows stay until the next reset.
        if (list != m_list) {
            if (m_deletesList)
                delete m_list;
            m_list = list;
            QMutexLocker lock(m_listLock);
            m_lastTime = list->isEmpty() ? 0 : list->at(list->count() - 1)->timestamp;
        }
        // From here the caller has to free the list, even if the model created it; own only
        // decides whether resetRows may clear it.
        m_deletesList = false;
        m_ownsList = own;
        return;
    }
    // As useOwnRecordList.
    beginResetModel();
    {
        QMutexLocker lock(m_listLock);
        if (m_deletesList)
            delete m_list;
        m_list = list;
        m_ownsList = true;
        m_deletesList = false;
        m_lastTime = 0;
        // Records already in the kept list are announced from row 0 by the next doUpdateUI.
        m_rowCount = 0;
    }
    endResetModel();
}

namespace {
// A record of a list that a capture may be appending to, looked up under the
// lock the appends hold; null past the end. The record stays put until the
// list is cleared.
const PAReportRecord* lockedAt(const PARecordList* list, QMutex* lock, qint64 row) {
    QMutexLocker locker(lock);
    return row >= 0 ? list->at(quint64(row)) : nullptr;
}
} // namespace

quint64 PADataModel::lockedRecordCount() const {
    QMutexLocker lock(m_listLock);
    return m_list->count();
}

// Counts the rows announced to the view, which can lag behind the list while a capture appends. A
// table has no child rows, hence 0 for a valid parent.
int PADataModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int PADataModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

Qt::ItemFlags PADataModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index);
}

bool PADataModel::setData(const QModelIndex&, const QVariant&, int) {
    return false;
}

QVariant PADataModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_names.size() ? QVariant(m_names.at(section)) : QVariant();
}

// Emits nothing, so a view learns of a new column count at the next model reset. Formats are
// indexed by table column, with the time column as 0.
void PADataModel::setColumnInfo(const QStringList& names, const QList<int>& formats) {
    m_names = names;
    m_formats = formats;
    m_columnCount = names.size();
}

int PADataModel::columnInfo(QStringList* names, QList<int>* formats) {
    if (names)
        *names = m_names;
    if (formats)
        *formats = m_formats;
    // Besides reading, the call hands the instance's columns to setReportColumns under number 0 or
    // 1. A second report without columns of its own passes on the main ones only if its list is
    // lent.
    if (m_instance) {
        if (m_report == 0)
            setReportColumns(m_instance->mainColumns, 0);
        else if (m_instance->secondaryColumns)
            setReportColumns(m_instance->secondaryColumns, 1);
        else if (!m_ownsList)
            setReportColumns(m_instance->mainColumns, 1);
    }
    return m_columnCount;
}

void PADataModel::resetRows() {
    m_rowCount = 0;
    // A lent list keeps its records, so the next doUpdateUI announces them again from row 0.
    if (m_ownsList) {
        QMutexLocker lock(m_listLock);
        m_list->clear();
        m_lastTime = 0;
    }
    BeginDataChange();
}

void PADataModel::BeginDataChange() {
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void PADataModel::resetModel() {
    beginResetModel();
    endResetModel();
}

void PADataModel::doUpdateUI() {
    // An update dropped here is not lost: the next one compares totals and announces all rows
    // added since.
    if (!m_updateEnabled)
        return;
    const int before = m_rowCount;
    quint64 count;
    {
        QMutexLocker lock(m_listLock);
        count = m_list->count();
        if (count)
            m_lastTime = m_list->at(count - 1)->timestamp;
    }
    // Qt counts rows in int, so records past INT_MAX are never shown.
    if (count > quint64(INT_MAX))
        count = quint64(INT_MAX);
    // A list cleared under the model announces nothing until resetRows.
    if (count == 0 || int(count) <= before)
        return;
    // With 100 rows shown and 130 in the list, rows 100 to 129 are announced. m_rowCount must
    // change between begin and end, and the list lock is already free for the views' reads.
    beginInsertRows(QModelIndex(), before, int(count) - 1);
    m_rowCount = int(count);
    endInsertRows();
}

void PADataModel::doUpdateDisplayUI(int iCurrIdx, int iUpdateCnt) {
    if (iCurrIdx == -1 || m_rowCount == 0)
        return;
    // The end is inclusive: index 10 with count 5 refreshes rows 10 to 15, cut at the last row.
    // Only column 0 is refreshed, which holds the time and the marks.
    const int last = qMin(m_rowCount - 1, iCurrIdx + iUpdateCnt);
    if (last < iCurrIdx)
        return;
    emit dataChanged(index(iCurrIdx, 0), index(last, 0));
}

void PADataModel::GetWfmDecodeCnt(quint64* i64WfmCnt, quint64* i64DecodeCnt) {
    if (i64WfmCnt)
        *i64WfmCnt = m_wfmCount;
    if (i64DecodeCnt)
        *i64DecodeCnt = m_decodeCount;
}

// The pointers are kept, not owned, and must stay valid while the model is shown. Hits count only
// when their mutex is given too.
void PADataModel::setSearchContext(QList<bool>* hits, PAFilterModel* filter, QMutex* hitsMutex) {
    m_hits = hits;
    m_filter = filter;
    m_hitsMutex = hitsMutex;
}

QDateTime PADataModel::startDateTime() const {
    QMutexLocker lock(&m_mutex);
    return m_start;
}

void PADataModel::setStartDateTime(const QDateTime& t) {
    // Read before locking, so that m_mutex is held for the assignments alone.
    const int mode = qBound(0, getEnvSetting(16).toInt(), 3);
    QMutexLocker lock(&m_mutex);
    setStartLocked(t);
    m_timeMode = mode;
}

// The caller holds m_mutex, except in the constructor. The second copy has a fixed UTC offset, so
// times added to it do not jump when daylight saving changes during a capture. An invalid time is
// stored as it is.
void PADataModel::setStartLocked(const QDateTime& t) {
    m_start = t;
    m_startFixed = t.isValid() ? t.toOffsetFromUtc(t.offsetFromUtc()) : t;
}

void PADataModel::onSetTotalTimeStamp(quint64 totalPs) {
    QMutexLocker lock(&m_mutex);
    // Works the start back from m_end in whole milliseconds: a total of 5000000000000 ps takes off
    // 5000 ms.
    setStartLocked(m_end.addMSecs(-qint64(totalPs / 1000000000ULL)));
}

void PADataModel::refreshTimeFormat() {
    setTimeDisplayMode(getEnvSetting(16).toInt());
}

void PADataModel::setTimeDisplayMode(int mode) {
    {
        QMutexLocker lock(&m_mutex);
        m_timeMode = qBound(0, mode, 3);
    }
    // Sent after the lock is released: a view may call data() at once, and timeText takes m_mutex.
    // Only column 0 depends on the mode.
    if (m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, 0));
}

int PADataModel::timeDisplayMode() const {
    QMutexLocker lock(&m_mutex);
    return m_timeMode;
}

quint64 PADataModel::recordTime(int row) const {
    const PAReportRecord* r = lockedAt(m_list, m_listLock, row);
    return r ? r->timestamp : 0;
}

// Binary search, so timestamps must ascend. Returns a row with exactly this time, else the last
// earlier one, or -1 if there is none. Looking for 25 in 10, 20, 30 reads 20, then 30, and returns
// row 1. Among equal times it may return any of the rows.
int PADataModel::findRowByTime(quint64 time) const {
    // A few dozen look-ups: all under one hold of the list's lock.
    QMutexLocker lock(m_listLock);
    const quint64 n = m_list->count();
    // No time sorts below every time.
    auto key = [](quint64 t) { return t == kNoTime ? 0 : t; };
    qint64 lo = 0, hi = qint64(n) - 1, below = -1;
    while (lo <= hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        const quint64 t = key(m_list->at(quint64(mid))->timestamp);
        const bool noTime = m_list->at(quint64(mid))->timestamp == kNoTime;
        if (!noTime && t == time)
            return int(mid);
        if (noTime || t < time) {
            below = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return int(below);
}

QColor PADataModel::paletteColour(int index) {
    static const uchar rgb[16][3] = {{255, 153, 104}, {255, 204, 153}, {255, 255, 153}, {204, 255, 204},
                                     {204, 255, 255}, {153, 204, 255}, {204, 153, 255}, {255, 153, 204},
                                     {255, 255, 89},  {172, 255, 172}, {255, 255, 0},   {0, 255, 0},
                                     {0, 255, 255},   {138, 243, 255}, {225, 51, 51},   {0, 0, 0}};
    // Only the low four bits choose the colour, so mark bits in a record's kind do not change it.
    const uchar* c = rgb[index & 15];
    return QColor(c[0], c[1], c[2]);
}

void PADataModel::exportSettings(PARecordExportSource::Settings* out) const {
    out->list = m_list;
    // Limits the export to the rows announced so far; records appended later lie past this count.
    out->rows = m_rowCount;
    out->layout = layout();
    out->titles = m_names;
    out->formats = m_formats;
    out->instance = m_instance;
    out->intRawData = m_intRawData;
    out->durationNs = m_durationNs;
    {
        QMutexLocker lock(&m_mutex);
        out->timeMode = m_timeMode;
        out->start = m_start;
        out->lastTime = m_lastTime;
    }
}

// The instance's columns win, a second report falling back to the main ones. Without an instance
// the columns registered for the report number are used.
const PAReportColumns* PADataModel::layout() const {
    if (m_instance) {
        if (m_report == 1 && m_instance->secondaryColumns)
            return m_instance->secondaryColumns;
        return m_instance->mainColumns;
    }
    return reportColumns(m_report);
}

int PADataModel::columnFormat(int column) const {
    return column >= 0 && column < m_formats.size() ? m_formats.at(column) : 0;
}

// The record a row shows: the list's own, and none for a row the filter
// hides. pos is the row's place among the kept rows (-1 when none).
const PAReportRecord* PADataModel::rowRecord(int row, qint64* pos, PAReportRecord* buffer) const {
    Q_UNUSED(buffer);
    *pos = -1;
    PAFilterModel* filter = hidingFilter();
    // When no rows are hidden, pos stays -1, which tells timeText to take the row just above as
    // the previous one.
    if (filter && filter->isHidingRows()) {
        *pos = filter->acceptedPosition(row);
        if (*pos < 0)
            return nullptr;
    }
    return lockedAt(m_list, m_listLock, row);
}

QVariant PADataModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.column() < 0)
        return QVariant();
    const int row = index.row();
    const int column = index.column();
    // Views ask for many roles per cell; those not served leave here before any lock or look-up.
    switch (role) {
    case Qt::DisplayRole:
    case RawRole:
    case DetailRole:
    case FullRawRole:
    case Qt::DecorationRole:
    case Qt::TextAlignmentRole:
    case Qt::BackgroundRole:
        break;
    default:
        return QVariant();
    }
    // Depends on the column format alone, so no record is looked up.
    if (role == Qt::TextAlignmentRole) {
        if (column == 0)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        const int f = columnFormat(column);
        const int h = f == 1                          ? Qt::AlignRight
                      : (f == 2 || f == 3 || f == 10) ? Qt::AlignLeft
                                                      : Qt::AlignHCenter;
        return int(h | Qt::AlignVCenter);
    }
    if (role == Qt::DecorationRole && column != 0)
        return QPixmap();
    qint64 pos;
    PAReportRecord buffer;
    const PAReportRecord* rec = rowRecord(row, &pos, &buffer);
    // Handled before the null test because a hidden row still needs an icon strip, a blank one
    // asked for with -2.
    if (role == Qt::DecorationRole) {
        // A hidden row has no place among the kept rows and so no marks.
        const bool hidden = !rec && hidingFilter() && hidingFilter()->isHidingRows();
        return iconStrip(row, rec ? rec->kind : 0, hidden ? -2 : pos);
    }
    if (!rec)
        return QVariant();
    if (role == Qt::BackgroundRole) {
        const int k = rec->kind;
        // With bit 0x10 the time cell and the empty cells get a fixed tint, while filled cells go
        // on to the rules below.
        if ((k & 0x10) && (column == 0 || rec->cells.isNull(column - 1)))
            return QColor(220, 242, 242);
        // Kind 15 alternates two tints by row and so never reaches the palette's last entry, which
        // is black.
        if ((k & 15) == 15)
            return row % 2 ? QColor(220, 242, 242) : QColor(208, 238, 238);
        return paletteColour(k);
    }
    if (column == 0)
        return timeText(row, *rec, pos, role);
    return cellText(index, *rec, role);
}

QVariant PADataModel::timeText(int row, const PAReportRecord& rec, qint64 pos, int role) const {
    int mode;
    QDateTime start;
    quint64 lastTime;
    {
        // One snapshot under m_mutex, released before any list look-up, so the two locks are not
        // nested here.
        QMutexLocker lock(&m_mutex);
        mode = m_timeMode;
        start = m_startFixed;
        lastTime = m_lastTime;
    }
    const quint64 t = rec.timestamp;
    quint64 a = 0, b = 0;
    // In this mode row 1 is the zero point. The shift a applies to the row itself and b to the row
    // before it: with rows 1 and 2 at 500 and 800, row 2 has a time of 300 and a previous time of
    // 0.
    if (mode == TimeFromZero && row >= 1) {
        const PAReportRecord* r1 = lockedAt(m_list, m_listLock, 1);
        a = r1 ? r1->timestamp : 0;
        if (row >= 2)
            b = a;
    }
    const quint64 diff = t - a;
    quint64 prev = 0;
    bool hasPrev = false;
    if (row >= 1) {
        const PAReportRecord* p = nullptr;
        PAReportRecord before;
        // Under a hiding filter the previous row is the previous kept one, so the delta spans the
        // hidden rows. The first kept row has none, and prev stays 0.
        if (pos >= 0)
            p = pos > 0 && hidingFilter()->acceptedRecord(pos - 1, &before) ? &before : nullptr;
        else
            p = lockedAt(m_list, m_listLock, row - 1);
        if (p) {
            prev = p->timestamp - b;
            hasPrev = true;
        }
    }
    Q_UNUSED(hasPrev);
    if (diff == kNoTime)
        return QString();
    // RawRole gets the plain number in every mode, after the shift by row 1 if that applies.
    if (mode == TimeSampleCount || role == RawRole)
        return QVariant(qulonglong(diff));
    if (mode == TimeDateTime && start.isValid()) {
        quint64 last = lastTime;
        if (last == 0) {
            QMutexLocker lock(m_listLock);
            if (!m_list->isEmpty())
                last = m_list->at(m_list->count() - 1)->timestamp;
        }
        const QDateTime end = start.addMSecs(qint64(last / 1000000000ULL));
        // Rows 0 and 1 carry the date; if the capture runs past midnight, so does every 20th row,
        // such as 40.
        const bool showDate = row < 2 || (start.date() != end.date() && row % 20 == 0);
        QString time, date, delta;
        patime::absoluteText(start, diff, prev, showDate, &time, &date);
        if (row >= 1) {
            delta = patime::deltaText(prev, diff, m_durationNs);
            if (delta.isEmpty())
                return QVariant();
        }
        return time + delta + date;
    }
    if (row >= 1) {
        const QString delta = patime::deltaText(prev, diff, m_durationNs);
        if (delta.isEmpty())
            return QVariant();
        return patime::elapsedText(diff) + delta;
    }
    return patime::elapsedText(diff);
}

QVariant PADataModel::cellText(const QModelIndex& index, const PAReportRecord& rec, int role) const {
    // Column 0 is the time, so table column 1 shows cell 0.
    const int cell = index.column() - 1;
    if (cell >= PAReportRecord::kCellCount || rec.cells.isNull(cell))
        return QVariant();
    const PAReportColumns* cols = layout();
    const int valueType = cols ? cols->cellValueType(cell) : 0;
    const int format = columnFormat(index.column());
    switch (valueType) {
    case 1:
        return rec.cells.value(cell).toString();
    case 2:
    case 3:
    case 5: {
        quint32 value, flags;
        // These types pack flag bits with the number; they are split off first so that the number
        // is formatted alone and the flags only decorate it.
        parec::splitNumber(valueType, quint32(rec.cells.toInt(cell)), &value, &flags);
        return parec::decorate(parec::tableNumberText(value, format, valueType), flags) + QLatin1Char(' ');
    }
    case 4: {
        QString info;
        if (parec::textInRawColumn(rec, cell, &info))
            return info;
        return byteArrayText(index, rec, cell, valueType, role);
    }
    case 9:
    case 11: {
        // An informational row keeps its text in a column of type codes.
        if (rec.cells.type(cell) == PARecordCells::Text)
            return rec.cells.value(cell).toString();
        const int code = rec.cells.toInt(cell);
        // Type 9 looks up the low byte only, so 0x0141 is found as 0x41; type 11 uses the whole
        // code.
        return m_instance ? m_instance->recordTypeName(valueType == 9 ? (code & 0xff) : code) : QString();
    }
    case 10: {
        QString text;
        if (parec::textInRawColumn(rec, cell, &text))
            return text;
        QByteArray bytes;
        if (m_intRawData) {
            const qint32 v = rec.cells.toInt(cell);
            // The number's four bytes are taken in the machine's order: 0x12345678 becomes 78 56
            // 34 12 on a little-endian one. QByteArray copies them, so v may go out of scope.
            bytes = QByteArray(reinterpret_cast<const char*>(&v), 4);
        } else {
            bytes = rec.cells.value(cell).toByteArray();
        }
        if (bytes.isEmpty() || !m_instance)
            return QString();
        return m_instance->describeRawData(&bytes);
    }
    default:
        return rec.cells.value(cell);
    }
}

QVariant PADataModel::byteArrayText(const QModelIndex& index, const PAReportRecord& rec, int cell,
                                    int valueType, int role) const {
    int size;
    QByteArray copy;
    const uchar* a = rec.cells.bytesOf(cell, &size, &copy);
    // Must come before the tag is read, as an empty cell has no byte 0.
    if (size == 0)
        return QStringLiteral("Exception");
    const int tag = a[0];
    const RawSplit s = splitRaw(a, size);
    const QByteArray data(reinterpret_cast<const char*>(s.data), s.n);
    if (role == DetailRole && (tag == 3 || tag == 4)) {
        QString out;
        // Tag 3 carries its id in bytes 1 to 4, highest first: 00 00 01 02 gives 258. Tag 4 has
        // none and passes the column's value type.
        const int id =
            tag == 3 ? (size >= 5
                            ? int((quint32(a[1]) << 24) | (quint32(a[2]) << 16) | (quint32(a[3]) << 8) | a[4])
                            : 0)
                     : valueType;
        if (m_instance)
            m_instance->recordDetail(m_list, id, data, &index, &out);
        return out;
    }
    QString text;
    // Tag 5 is written as unbroken hex in every role: bytes 1A and 2B give 1A2B.
    if (tag == 5) {
        text.reserve(2 * s.n);
        for (int k = 0; k < s.n; ++k)
            appendHex(text, s.data[k]);
        return text;
    }
    if (role == RawRole || role == DetailRole) {
        const PAReportRecord* own = lockedAt(m_list, m_listLock, index.row());
        if (!own || own->cells.isNull(0))
            return QString();
        return QStringLiteral("<pre style=\"font-family:Courier\">") +
               formatRawBytes(data, 8, 0, QStringLiteral("[Raw Data]"), true, -1) + QStringLiteral("</pre>");
    }
    // Only the displayed text is shortened; FullRawRole gets all bytes, and a limit of 0 means
    // none.
    const int limit = role == Qt::DisplayRole ? m_rawByteLimit : 0;
    text.reserve(3 * qMin(s.n, limit ? limit : s.n) + 8);
    for (int k = 0; k < s.n; ++k) {
        // Bytes run in blocks of 32, with extra space before the 9th, 17th and 25th. Byte 32
        // starts a new line if line breaks are on.
        const int g = k % 32;
        if (g == 8 || g == 16 || g == 24)
            text += QLatin1String("  ");
        else if (g == 0 && k > 0 && m_rawLineBreaks)
            text += QLatin1Char('\n');
        if (s.flags) {
            QString b;
            appendHex(b, s.data[k]);
            text += parec::decorate(b, s.flags[k]);
        } else {
            appendHex(text, s.data[k]);
        }
        // The dots appear only if bytes remain: with a limit of 16, 16 bytes are shown whole and
        // 17 end in dots after the 16th.
        if (limit && k + 1 == limit && k + 1 < s.n) {
            text += QLatin1String("...");
            return text;
        }
        text += QLatin1Char(' ');
    }
    return text;
}

QPixmap PADataModel::iconStrip(int row, int flags, qint64 pos) const {
    if (pos == -2) {
        QPixmap strip(48, 16);
        strip.fill(Qt::transparent);
        return strip;
    }
    if (m_hits && m_hitsMutex) {
        QMutexLocker lock(m_hitsMutex);
        // Hits are indexed by the place among the kept rows while rows are hidden, bookmarks by
        // the list row. The hit list may be shorter than the table, hence the bound check.
        const qint64 at = pos >= 0 ? pos : row;
        if (!m_hits->isEmpty() && at < m_hits->size() && m_hits->at(int(at)))
            flags |= 0x40;
    }
    if (m_bookmarks && m_bookmarks->contains(row))
        flags |= 0x20;
    QPixmap strip(48, 16);
    strip.fill(Qt::transparent);
    // The low four bits are the row colour and draw nothing. Above them each mark has its own
    // 16-pixel slot, so 0xA0 shows a bookmark on the left, a trigger on the right and a blank
    // between.
    if (flags > 15) {
        QPainter p(&strip);
        p.drawPixmap(0, 0, m_icons[(flags & 0x20) ? 0 : 3]);
        p.drawPixmap(16, 0, m_icons[(flags & 0x40) ? 1 : 3]);
        p.drawPixmap(32, 0, m_icons[(flags & 0x80) ? 2 : 3]);
    }
    return strip;
}
