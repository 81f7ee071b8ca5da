// Transition report model: rows found by one masked scan of the samples,
// cells formatted on demand, text and CSV writers for the report save.
#include "la/window/LaTransitionReport.h"

#include "foundation/EnvSettings.h"
#include "foundation/Formatting.h"
#include "foundation/ReportFile.h"
#include "foundation/SampleStore.h"
#include "la/decode/LaDecodeReport.h"
#include "la/waveform/core/ChInfo.h"
#include "la/waveform/core/CursorInfo.h"
#include "pa/report/cPASaveCSVDat.h"

#include <QColor>

#include <climits>

#include <cstring>

namespace {

constexpr int kEnvReportTimestamp = 16;

// Picoseconds as a time text with up to 9 decimals, trailing zeros dropped.
QString relativeTimeText(qint64 ps) {
    return formatTime(double(ps), 9, true);
}

} // namespace

LaTransitionReport::LaTransitionReport(QObject* owner) {
    Q_UNUSED(owner); // owned by the window, which deletes it; no Qt parent
}

LaTransitionReport::~LaTransitionReport() = default;

// Forgets the store and the labels without freeing them. With both pointers null, data() returns
// empty values before it reaches either.
void LaTransitionReport::clear() {
    emit layoutAboutToBeChanged();
    m_labelIndexes.clear();
    m_columnCount = m_rowCount = 0;
    m_store = nullptr;
    m_labels = nullptr;
    m_rowSamples.clear();
    m_headers.clear();
    emit layoutChanged();
}

// Record i with the bits of unchosen channels zeroed, so two results differ only if a chosen
// channel changed. Needs a store whose record width matches the mask that build() sized.
QByteArray LaTransitionReport::maskedSample(quint64 i) const {
    QByteArray v(m_mask.size(), '\0');
    m_store->valueAt(i, v.data());
    for (int k = 0; k < v.size(); ++k)
        v[k] = char(v[k] & m_mask[k]);
    return v;
}

// Appends the sample of every change of the masked value, and the last
// sample. Reads the values run by run; with a matching activity store a
// block whose masked bits all equal the current value is passed over whole.
int LaTransitionReport::scanChanges(quint64 n) {
    // Needs n of at least 1 and the mask already built. Sample 0 only sets the starting value; its
    // row is added by build().
    const int w = m_store->recordWidth;
    const auto* mask = reinterpret_cast<const unsigned char*>(m_mask.constData());
    std::vector<unsigned char> previous(static_cast<size_t>(w)), tmp(static_cast<size_t>(w));
    m_store->valueAt(0, tmp.data());
    for (int k = 0; k < w; ++k)
        previous[size_t(k)] = tmp[size_t(k)] & mask[k];
    constexpr quint64 kBlock = cSampleOverview::kBlockSamples;
    const cSampleOverview* act = m_activity;
    // The activity store holds one OR and one AND record per block, with a partial last block
    // counted as a whole one. If its width or size doesn't fit these n samples it is ignored and
    // every record is read.
    const bool blocks = act && act->recordWidth == w &&
                        act->orValues->count() == (n + kBlock - 1) / kBlock * quint64(w) &&
                        act->andValues->count() == act->orValues->count();
    int changes = 0;
    // General step for one record of any width. The last sample becomes a row even when nothing
    // changed.
    auto process = [&](const unsigned char* rec, quint64 t) {
        bool differs = false;
        for (int k = 0; k < w && !differs; ++k)
            differs = (rec[k] & mask[k]) != previous[size_t(k)];
        if (differs || t == n - 1) {
            m_rowSamples.push_back(qint64(t));
            ++changes;
            for (int k = 0; k < w; ++k)
                previous[size_t(k)] = rec[k] & mask[k];
        }
    };
    quint64 t = 1;
    while (t < n) {
        // Only a block start can be skipped, since the OR and AND records describe whole blocks.
        if (blocks && t % kBlock == 0 && t != n - 1) {
            const quint64 b = t / kBlock, end = qMin(n, t + kBlock);
            bool same = true;
            for (int k = 0; k < w && same; ++k) {
                const unsigned char* o = act->orValues->constAt(b * quint64(w) + quint64(k));
                const unsigned char* a = act->andValues->constAt(b * quint64(w) + quint64(k));
                // Equal OR and AND bits mean that the bit held still through the block. Samples 01
                // and 11 give OR 11 and AND 01, so bit 1 moved. The steady value must also match
                // the current one, or the block's first sample is itself a change. A missing
                // record counts as not steady.
                same = o && a && (*o & mask[k]) == (*a & mask[k]) && (*a & mask[k]) == previous[size_t(k)];
            }
            if (same) {
                // When the skipped block is the final one, t lands on n - 1 and control falls
                // through, so that the last sample is still read and recorded.
                t = end == n ? n - 1 : end; // the last sample is always a row
                if (end != n)
                    continue;
            }
        }
        quint64 run = 0;
        const unsigned char* rec = m_store->values->constRun(t * quint64(w), &run);
        if (!rec)
            break;
        // The run is counted in bytes. A result of 0 means that fewer than w contiguous bytes
        // remain here, so valueAt() has to assemble the record.
        const quint64 records = run / quint64(w);
        if (records == 0) { // a record across two chunks
            m_store->valueAt(t, tmp.data());
            process(tmp.data(), t++);
            continue;
        }
        // Ending at the block boundary brings the outer loop back to the skip test for the next
        // block.
        quint64 stop = qMin(n, t + records);
        if (blocks)
            stop = qMin(stop, (t / kBlock + 1) * kBlock);
        // Records of 1, 2, 4 or 8 bytes compare as one word; the last
        // sample, always a row, goes through the general step.
        const quint64 fastStop = qMin(stop, n - 1);
        switch (w) {
        case 1:
            t = scanWords<quint8>(rec, t, fastStop, mask, previous.data(), &changes);
            break;
        case 2:
            t = scanWords<quint16>(rec, t, fastStop, mask, previous.data(), &changes);
            break;
        case 4:
            t = scanWords<quint32>(rec, t, fastStop, mask, previous.data(), &changes);
            break;
        case 8:
            t = scanWords<quint64>(rec, t, fastStop, mask, previous.data(), &changes);
            break;
        default:
            break;
        }
        // The word scan may have advanced t, so the pointer is fetched again. This loop then
        // handles what is left up to stop: the last sample, or the whole stretch for widths
        // without a word scan.
        rec = m_store->values->constRun(t * quint64(w), &run);
        for (; t < stop && rec; ++t, rec += w)
            process(rec, t);
    }
    return changes;
}

// Scans the records t to stop - 1, which must be contiguous from rec, appends a row for each
// change and returns the position reached. previousBytes carries the current value in and out, so
// a change between two runs is noticed. The memcpy calls avoid any alignment demand on the sample
// data.
template <typename U>
quint64 LaTransitionReport::scanWords(const unsigned char* rec, quint64 t, quint64 stop,
                                      const unsigned char* maskBytes, unsigned char* previousBytes,
                                      int* changes) {
    U mask, previous;
    std::memcpy(&mask, maskBytes, sizeof(U));
    std::memcpy(&previous, previousBytes, sizeof(U));
    // Runs without a change pass eight bytes at a time: the mask and the
    // current value repeated over a 64-bit word.
    constexpr int kPerWord = 8 / int(sizeof(U));
    // For one-byte records, 0x03 becomes 0x0303030303030303, so a single comparison covers eight
    // samples.
    auto repeat = [](U x) {
        quint64 r = 0;
        for (int k = 0; k < kPerWord; ++k)
            r |= quint64(x) << (k * 8 * int(sizeof(U)) % 64);
        return r;
    };
    const quint64 mask8 = repeat(mask);
    quint64 previous8 = repeat(previous);
    while (t < stop) {
        // Requires a full eight bytes before stop, which keeps the wide read inside the run.
        if (stop - t >= quint64(kPerWord)) {
            quint64 x;
            std::memcpy(&x, rec, 8);
            if ((x & mask8) == previous8) {
                t += kPerWord;
                rec += 8;
                continue;
            }
        }
        // The word held a change or was too short, so only one record is taken before the wide
        // test is tried again. That gives each change its exact sample number.
        U v;
        std::memcpy(&v, rec, sizeof(U));
        v &= mask;
        if (v != previous) {
            m_rowSamples.push_back(qint64(t));
            ++*changes;
            previous = v;
            previous8 = repeat(v);
        }
        ++t;
        rec += sizeof(U);
    }
    std::memcpy(previousBytes, &previous, sizeof(U));
    return t;
}

// Fills the model for the labels listed in labelIndexes. Only row positions are stored; cells are
// read from store and labels when asked for, so both must stay valid until clear() or the next
// build.
void LaTransitionReport::build(const cSampleStore* store, const CHINFO* labels, const int* labelIndexes,
                               quint64 origin, bool everySample) {
    m_building = true;
    beginResetModel();
    m_labelIndexes.clear();
    m_columnCount = m_rowCount = 0;
    m_store = store;
    m_labels = labels;
    m_rowSamples.clear();
    m_headers.clear();
    m_origin = origin;
    m_everySample = everySample;
    const int width = store ? store->recordWidth : 0;
    m_mask = QByteArray(width, '\0');

    m_headers << QStringLiteral("Timestamp");
    QVector<int> chosen;
    // A negative index ends the list. A label without a channel list ends it too, and the labels
    // after it get no column.
    for (int k = 0; labels && labelIndexes && labelIndexes[k] >= 0; ++k) {
        const CHINFO& r = labels[labelIndexes[k]];
        if (!r.piChList)
            break;
        // Other label types still get a column, but they add no bits to the mask and labelValue()
        // leaves their cells empty.
        if (r.iLabelType == LABEL_CHANNEL || r.iLabelType == LABEL_BUS)
            for (int c = 0; c < r.iChCount; ++c) {
                const int ch = r.piChList[c];
                // Channel 10 is bit 2 of byte 1. Channels beyond the record are left out, which
                // keeps the index inside the mask.
                if (ch >= 0 && ch < width * 8)
                    m_mask[ch / 8] = char(m_mask[ch / 8] | (1 << (ch % 8)));
            }
        // The length is bounded because a name may fill its array without a terminating zero.
        m_headers << QString::fromUtf8(r.szLabelName, int(strnlen(r.szLabelName, sizeof r.szLabelName)));
        chosen.append(labelIndexes[k]);
    }
    m_columnCount = m_headers.size();
    // Report column c belongs to entry c - 1, as column 0 is the timestamp.
    m_labelIndexes = chosen;

    // Sample 0 goes in before the scan, so that entry r of the list is the sample of row r.
    m_rowSamples.push_back(0);
    const quint64 n = store ? store->sampleCount() : 0;
    // Without a chosen bit nothing can change; the scan is skipped and the report has just the row
    // of sample 0.
    const bool anyBit = m_mask.count('\0') != m_mask.size();
    int changes = 0;
    if (n > 0 && anyBit && !everySample)
        changes = scanChanges(n);
    // Rows equal samples here, limited to what Qt's int row numbers can hold.
    if (everySample)
        m_rowCount = int(qMin<quint64>(n, quint64(INT_MAX)));
    else if (n > 0) {
        // Masked values 5, 5, 7, 7 give changes at samples 2 and 3, so the list is 0, 2, 3 and the
        // count 3. The entry appended next lies behind the counted rows.
        m_rowCount = 1 + changes;
        m_rowSamples.push_back(qint64(n - 1));
    }
    endResetModel();
    m_building = false;
}

// Chooses how the first column shows time: setting 0 is relative, 2 is sample numbers, and other
// values are absolute. A null or zero start time and a zero rate keep the earlier values.
void LaTransitionReport::updateTimeFormat(const quint64* startMs, quint64 sampleRate) {
    const int setting = getEnvSetting(kEnvReportTimestamp).toInt();
    const bool wasAbsolute = m_absoluteTime, wasNumbers = m_sampleNumbers;
    m_absoluteTime = setting != 0 && setting != 2;
    m_sampleNumbers = setting == 2;
    if (startMs && *startMs)
        m_captureStart = QDateTime::fromMSecsSinceEpoch(qint64(*startMs));
    if (sampleRate)
        m_sampleRate = sampleRate;
    // Absolute time needs a start date; without one the column falls back to relative time.
    if (!m_captureStart.isValid())
        m_absoluteTime = false;
    // Only the first column depends on the mode, so a change of mode repaints that column alone.
    if ((wasAbsolute != m_absoluteTime || wasNumbers != m_sampleNumbers) && m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, 0));
}

// Maps a report row to its sample. In change mode a row outside the list gives sample 0.
quint64 LaTransitionReport::sampleAt(int row) const {
    if (m_everySample)
        return quint64(row);
    return row >= 0 && size_t(row) < m_rowSamples.size() ? quint64(m_rowSamples[size_t(row)]) : 0;
}

quint64 LaTransitionReport::timestamp(quint64 sample) const {
    const unsigned long long* t = m_store ? m_store->timestamps->constAt(sample) : nullptr;
    return t ? *t : 0;
}

// labelRow is an index into the label array, not a report column. The first channel in the list
// becomes the lowest bit: with channels 3 and 9 and record bytes 0x08 0x02, both are set and the
// value is 3. At most 64 channels fit.
QString LaTransitionReport::labelValue(int labelRow, quint64 sample) const {
    const CHINFO& r = m_labels[labelRow];
    if (!r.piChList || (r.iLabelType != LABEL_CHANNEL && r.iLabelType != LABEL_BUS))
        return QString();
    const int width = m_store->recordWidth;
    QByteArray rec(width, '\0');
    m_store->valueAt(sample, rec.data());
    quint64 v = 0;
    for (int c = 0; c < r.iChCount && c < 64; ++c) {
        const int ch = r.piChList[c];
        if (ch >= 0 && ch < width * 8 && (quint8(rec[ch / 8]) >> (ch % 8)) & 1)
            v |= quint64(1) << c;
    }
    return rowValueText(v, r.iValueDisplayType, qMin(r.iChCount, 64));
}

QString LaTransitionReport::timeText(quint64 sample) const {
    const quint64 t = timestamp(sample);
    if (m_absoluteTime) {
        QString date, time;
        LaDecodeReport::formatAbsoluteTime(m_captureStart, t, sample ? timestamp(sample - 1) : 0, sample == 0,
                                           &date, &time);
        return time + date;
    }
    if (m_sampleNumbers) {
        // Picoseconds per sample: at 100 MHz the period is 10000, so a sample 50000 ps after the
        // origin shows 5. An unknown rate counts as 1 to avoid dividing by zero.
        const double period = 1e12 / double(m_sampleRate ? m_sampleRate : 1);
        return QString::number(qint64((double(t) - double(m_origin)) / period));
    }
    // The unsigned difference is read back as signed, so a sample before the origin gets a
    // negative time: 1000 - 3000 gives -2000 ps.
    return relativeTimeText(qint64(t - m_origin));
}

int LaTransitionReport::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int LaTransitionReport::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant LaTransitionReport::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() > m_rowCount || !m_labels || !m_store || m_store->sampleCount() == 0 ||
        m_labelIndexes.isEmpty() || !m_labels[m_labelIndexes[0]].piChList)
        return QVariant();
    const quint64 s = sampleAt(idx.row());
    // Rows keep sample numbers from build(), so they are checked against the store's present size.
    if (s >= m_store->sampleCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        if (idx.column() == 0)
            return timeText(s);
        if (idx.column() - 1 < m_labelIndexes.size())
            return labelValue(m_labelIndexes[idx.column() - 1], s);
        return QVariant();
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return QColor(Qt::white);
    case RawTimeRole:
    case TimePsRole:
        return QVariant::fromValue<qulonglong>(timestamp(s));
    default:
        return QVariant();
    }
}

QVariant LaTransitionReport::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < m_columnCount ? QVariant(m_headers.value(section)) : QVariant();
}

// Finds the row closest in time to a cursor, or 0 for unusable input. Relies on timestamps rising
// with the row number.
int LaTransitionReport::nearestRow(const qint64* cursorTimes, char letter) const {
    if (!cursorTimes || letter < 'A' || letter > 'Z' || m_rowCount < 1)
        return 0;
    // Cursor A sits at entry 4, so the array must reach entry 29 to serve cursor Z.
    const qint64 target = cursorTimes[letter - 'A' + 4];
    const int n = m_rowCount;
    int step = n / 2, p = step;
    auto rowTime = [this](int row) { return qint64(timestamp(sampleAt(row))); };
    // Halving search: with 10 rows and the target at row 3, p runs 5, 0, 2, 3. It may overshoot
    // the ends, hence the qBound.
    while (step > 0) {
        const qint64 t = rowTime(qBound(0, p, n - 1));
        if (t > target)
            p -= step;
        else if (t < target)
            p += step;
        else
            break;
        step /= 2;
    }
    p = qBound(0, p, n - 1);
    // Step sizes are rounded down, so the search can stop a little off target. The eight rows on
    // either side are compared and the smallest distance wins.
    int best = p;
    qint64 bestDist = qAbs(rowTime(p) - target);
    for (int r = qMax(p - 8, 0); r <= qMin(p + 8, n - 1); ++r) {
        const qint64 d = qAbs(rowTime(r) - target);
        if (d < bestDist) {
            best = r;
            bestDist = d;
        }
    }
    return best;
}

bool LaTransitionReport::saveText(const QString& fileName, const cPASaveCSVDat& settings, double* progress) {
    return writeText(fileName, settings, 0, progress);
}

bool LaTransitionReport::saveCsv(const QString& fileName, const cPASaveCSVDat& settings, double* progress) {
    return writeText(fileName, settings, 1, progress);
}

// Walks the samples of the chosen range again and writes a line at each change, so a range may
// begin or end between two report rows. Mode 1 is CSV, 0 plain text. On false, lastSaveError tells
// why; progress may be null and is added to, not set.
bool LaTransitionReport::writeText(const QString& fileName, const cPASaveCSVDat& s, int mode,
                                   double* progress) {
    lastSaveError = SaveOk;
    if (m_rowCount < 1 || m_columnCount < 1 || !m_store) {
        lastSaveError = SaveNothing;
        return false;
    }
    ReportFile file(fileName);
    if (!file.open()) {
        lastSaveError = SaveCannotOpen;
        return false;
    }
    const quint64 options = s.u64CheckedOptions;
    const bool rowNumbers = options & SAVE_OPT_ROW_NUMBERS;
    const quint64 n = m_store->sampleCount();

    // Sample range: rows of a split or row range, cursor times, or all.
    quint64 first = 0, last = n ? n - 1 : 0;
    // First sample at or after time t, or n if there is none. With timestamps 0, 10, 20 and t = 15
    // the result is sample 2.
    auto sampleAtOrAfter = [this, n](qint64 t) {
        quint64 lo = 0, hi = n;
        while (lo < hi) {
            const quint64 mid = (lo + hi) / 2;
            if (qint64(timestamp(mid)) < t)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo;
    };
    // Here the range fields are zero-based report rows, accepted in either order and clamped to
    // the report.
    if (s.fSaveSplit || (s.fSaveRange && (s.iRangeKind & 15) != 0)) {
        const int a = qBound(0, qMin(s.iRangeFrom, s.iRangeTo), m_rowCount - 1);
        const int b = qBound(0, qMax(s.iRangeFrom, s.iRangeTo), m_rowCount - 1);
        first = sampleAt(a);
        last = sampleAt(b);
    } else if (s.fSaveRange && s.lpCursorFlags) {
        // In this branch the same range fields hold cursor letters, and cursor A is entry 0,
        // unlike in nearestRow(). A value that is no letter takes the fallback.
        auto cursor = [&](int letter, quint64 fallback) {
            return letter >= 'A' && letter <= 'Z' ? sampleAtOrAfter(s.lpCursorFlags->i64Pos[letter - 'A'])
                                                  : fallback;
        };
        first = cursor(s.iRangeFrom, 0);
        // With bit 16 set the range ends a given duration after the first cursor instead of at a
        // second one.
        last = (s.iRangeKind & 16) && s.iRangeFrom >= 'A' && s.iRangeFrom <= 'Z'
                   ? sampleAtOrAfter(s.lpCursorFlags->i64Pos[s.iRangeFrom - 'A'] + qint64(s.i64Duration))
                   : cursor(s.iRangeTo, last);
        if (first > last)
            std::swap(first, last);
        // The search returns n for a time behind the last sample, so the end is pulled back to a
        // real one.
        last = qMin(last, n ? n - 1 : 0);
    }
    // A column outside the report selects the first or last one, so unset limits mean the full
    // width.
    int firstColumn = s.iColFrom, lastColumn = s.iColTo;
    if (firstColumn < 0 || firstColumn >= m_columnCount)
        firstColumn = 0;
    if (lastColumn < 0 || lastColumn >= m_columnCount)
        lastColumn = m_columnCount - 1;
    if (!(options & SAVE_OPT_TIMESTAMP_COLUMN) && firstColumn == 0)
        firstColumn = 1;

    QByteArray& out = file.pending();
    if (rowNumbers)
        out += "Row No.,";
    QStringList head;
    for (int c = firstColumn; c < m_columnCount && c <= lastColumn; ++c)
        head << m_headers.value(c);
    out += head.join(QLatin1Char(',')).toUtf8();

    // In CSV mode the form ="text" makes spreadsheets keep a value as text instead of converting
    // it to a number.
    auto wrap = [mode](const QString& text) {
        return mode == 1 ? QStringLiteral("=\"") + text + QLatin1Char('"') : text;
    };
    // Row number of the first row written: the changes up to it.
    qint64 rowNo = 1;
    // With rows at samples 0, 4 and 8, a range starting at sample 5 begins with row number 2, the
    // row whose value still holds there.
    if (m_everySample)
        rowNo = qint64(first) + 1;
    else
        for (int k = 1; k < m_rowCount && quint64(m_rowSamples[size_t(k)]) <= first; ++k)
            ++rowNo;
    QByteArray previous = maskedSample(0);
    bool firstRow = true;
    for (quint64 i = first; i < n && i <= last && rowNo <= m_rowCount; ++i) {
        if (progress)
            *progress += 1.0 / double(n);
        const QByteArray current = maskedSample(i);
        // Besides real changes, the first and last samples of the range get a line. Values 5, 5,
        // 7, 7 with range 1 to 3 give lines at samples 1, 2 and 3.
        if (!(current != previous || firstRow || m_everySample || i == last))
            continue;
        firstRow = false;
        out += "\r\n";
        if (rowNumbers)
            out += QByteArray::number(rowNo) + ',';
        bool firstCell = true;
        for (int c = firstColumn; c <= qMin(lastColumn, m_columnCount - 1); ++c) {
            if (c > 0) {
                if (!firstCell)
                    out += ',';
                // An empty value still keeps its comma, so later cells stay under their headings.
                const QString v = labelValue(m_labelIndexes[c - 1], i);
                if (!v.isEmpty())
                    out += wrap(v).toUtf8();
            } else if (m_absoluteTime || m_sampleNumbers) {
                out += wrap(timeText(i)).toUtf8();
            } else {
                // Relative time is written in whole nanoseconds, cut toward zero: 12345 ps becomes
                // 12ns.
                out += QByteArray::number((qint64(timestamp(i)) - qint64(m_origin)) / 1000) + "ns";
            }
            firstCell = false;
        }
        previous = current;
        ++rowNo;
        file.flush(false);
    }
    // A failed commit is reported with the same code as a file that can't be opened.
    if (!file.commit()) {
        lastSaveError = SaveCannotOpen;
        return false;
    }
    return true;
}
