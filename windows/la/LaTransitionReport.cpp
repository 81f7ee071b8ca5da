// Transition report model: rows found by one masked scan of the samples,
// cells formatted on demand, text and CSV writers for the report save.
#include "windows/la/LaTransitionReport.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/CsvField.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/ReportFile.h"
#include "engine/foundation/SampleStore.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/CursorInfo.h"
#include "engine/reports/cPASaveCSVDat.h"

#include <QColor>

#include <algorithm>
#include <climits>

#include <cstring>

namespace {

// Lists the samples at which the chosen labels' channels change. build() turns the labels into a
// bit mask over one sample record and scans the store, keeping only sample numbers; data() and
// writeText() read times and values from the store when asked. Store and labels are held by
// pointer, so they must outlive their use here or be let go with clear(). In every-sample mode no
// list is used and the row number is the sample number. writeText() compares with the same mask
// again, and updateTimeFormat() sets the flags both use for the time column.
constexpr int kEnvTransitionTimestamp = 16;

// Picoseconds as a time text with up to 9 decimals, trailing zeros dropped.
QString relativeTimeText(qint64 ps) {
    return formatTime(double(ps), 9, true);
}

} // namespace

LaTransitionReport::LaTransitionReport(QObject* owner) {
    Q_UNUSED(owner); // owned by the window, which deletes it; no Qt parent
}

LaTransitionReport::~LaTransitionReport() = default;

void LaTransitionReport::clear() {
    emit layoutAboutToBeChanged();
    resetContents(nullptr, nullptr);
    emit layoutChanged();
}

// Sends no signal of its own: clear() and build() each wrap the call in model signals for the
// views.
void LaTransitionReport::resetContents(const cSampleStore* store, const CHINFO* labels) {
    m_labelIndexes.clear();
    m_columnCount = m_rowCount = 0;
    m_store = store;
    m_labels = labels;
    m_rowSamples.clear();
    m_headers.clear();
}

// out must hold a whole record, since the value is read unmasked first; channels outside the mask
// then become 0 and cannot count as a change.
void LaTransitionReport::readMasked(quint64 i, char* out) const {
    m_store->valueAt(i, out);
    for (int k = 0; k < m_mask.size(); ++k)
        out[k] = char(out[k] & m_mask[k]);
}

// Appends row t; false once the rows reach the limit (the last sample, always
// a row, never counts as cut off).
bool LaTransitionReport::addRow(quint64 t, quint64* changes) {
    m_rowSamples.append(&t);
    // build() has already added the row of sample 0, hence the - 1: with a limit of 1000 the scan
    // ends at 999 changes, and the sample that reached the limit is kept as a row.
    if (++*changes >= quint64(m_rowLimit - 1) && t != m_store->sampleCount() - 1) {
        m_truncated = true;
        return false;
    }
    return true;
}

// Appends the sample of every change of the masked value, and the last
// sample. Reads the values run by run; with a matching activity store a
// block whose masked bits all equal the current value is passed over whole.
quint64 LaTransitionReport::scanChanges(quint64 n) {
    const int w = m_store->recordWidth;
    const auto* mask = reinterpret_cast<const unsigned char*>(m_mask.constData());
    std::vector<unsigned char> previous(static_cast<size_t>(w)), tmp(static_cast<size_t>(w));
    // Sample 0 is the starting value only; its row comes from build(), so the count returned
    // leaves it out.
    m_store->valueAt(0, tmp.data());
    for (int k = 0; k < w; ++k)
        previous[size_t(k)] = tmp[size_t(k)] & mask[k];
    // Records of a multiple of 8 bytes wider than one word compare only the
    // 64-bit words that hold chosen channels.
    std::vector<int> wordOffsets;
    // With 16-byte records and chosen channels in bytes 8 to 15 only, the list is just offset 8.
    if (w > 8 && w % 8 == 0)
        for (int o = 0; o < w; o += 8)
            if (std::any_of(mask + o, mask + o + 8, [](unsigned char b) { return b != 0; }))
                wordOffsets.push_back(o);
    constexpr quint64 kBlock = cSampleOverview::kBlockSamples;
    const cSampleOverview* act = m_activity;
    // The overview serves only if it was made for this record width and for as many blocks as n
    // samples fill, a part block counting as one; otherwise the scan reads every sample.
    const bool blocks = act && act->recordWidth == w &&
                        act->orValues->count() == (n + kBlock - 1) / kBlock * quint64(w) &&
                        act->andValues->count() == act->orValues->count();
    quint64 changes = 0;
    auto process = [&](const unsigned char* rec, quint64 t) {
        bool differs = false;
        for (int k = 0; k < w && !differs; ++k)
            differs = (rec[k] & mask[k]) != previous[size_t(k)];
        if (differs || t == n - 1) {
            addRow(t, &changes);
            for (int k = 0; k < w; ++k)
                previous[size_t(k)] = rec[k] & mask[k];
        }
    };
    quint64 t = 1;
    while (t < n && !m_truncated) {
        // A block can be passed over only from its first sample, because its OR and AND cover all
        // of it.
        if (blocks && t % kBlock == 0 && t != n - 1) {
            const quint64 b = t / kBlock, end = qMin(n, t + kBlock);
            bool same = true;
            for (int k = 0; k < w && same; ++k) {
                const unsigned char* o = act->orValues->constAt(b * quint64(w) + quint64(k));
                const unsigned char* a = act->andValues->constAt(b * quint64(w) + quint64(k));
                // Equal OR and AND mean a bit never moved in the block: bits 1, 1, 1 give 1 and 1,
                // while 1, 0, 1 give 1 and 0. Matching the current value as well rules out a
                // change at the block's start.
                same = o && a && (*o & mask[k]) == (*a & mask[k]) && (*a & mask[k]) == previous[size_t(k)];
            }
            if (same) {
                t = end == n ? n - 1 : end; // the last sample is always a row
                // In the final block control goes on below, where sample n - 1 is added as a row.
                if (end != n)
                    continue;
            }
        }
        quint64 run = 0;
        const unsigned char* rec = m_store->values->constRun(t * quint64(w), &run);
        if (!rec)
            break;
        const quint64 records = run / quint64(w);
        if (records == 0) { // a record across two chunks
            m_store->valueAt(t, tmp.data());
            process(tmp.data(), t++);
            continue;
        }
        // Ends at the next block border when the overview is in use, so that the next block can be
        // tested for skipping.
        quint64 stop = qMin(n, t + records);
        if (blocks)
            stop = qMin(stop, (t / kBlock + 1) * kBlock);
        // Whole-word compares up to the last sample, which, always a row,
        // goes through the general step; other widths go byte by byte.
        const quint64 fastStop = qMin(stop, n - 1);
        const quint64 from = t;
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
            // Widths such as 3 have no word list and go entirely through the byte loop below.
            if (!wordOffsets.empty())
                t = scanWideWords(rec, t, fastStop, wordOffsets.data(), int(wordOffsets.size()), mask,
                                  previous.data(), &changes);
            break;
        }
        if (m_truncated)
            break;
        // The scanners moved their own copy of the pointer, so rec catches up with t here.
        rec += (t - from) * quint64(w);
        for (; t < stop && !m_truncated; ++t, rec += w)
            process(rec, t);
    }
    return changes;
}

// Scans records that are exactly one U wide, from t up to but not including stop, and returns the
// first sample not yet looked at. previousBytes carries the masked current value in and out, so
// the next run or the byte loop goes on from it.
template <typename U>
quint64 LaTransitionReport::scanWords(const unsigned char* rec, quint64 t, quint64 stop,
                                      const unsigned char* maskBytes, unsigned char* previousBytes,
                                      quint64* changes) {
    U mask, previous;
    std::memcpy(&mask, maskBytes, sizeof(U));
    std::memcpy(&previous, previousBytes, sizeof(U));
    // Runs without a change pass eight bytes at a time: the mask and the
    // current value repeated over a 64-bit word.
    constexpr int kPerWord = 8 / int(sizeof(U));
    // For a 16-bit U, 0x00FF becomes 0x00FF00FF00FF00FF.
    auto repeat = [](U x) {
        quint64 r = 0;
        for (int k = 0; k < kPerWord; ++k)
            r |= quint64(x) << (k * 8 * int(sizeof(U)) % 64);
        return r;
    };
    const quint64 mask8 = repeat(mask);
    quint64 previous8 = repeat(previous);
    while (t < stop) {
        // Four words at a time while nothing changes, then one.
        if (stop - t >= quint64(4 * kPerWord)) {
            quint64 x[4];
            std::memcpy(x, rec, 32);
            if ((((x[0] & mask8) ^ previous8) | ((x[1] & mask8) ^ previous8) | ((x[2] & mask8) ^ previous8) |
                 ((x[3] & mask8) ^ previous8)) == 0) {
                t += 4 * kPerWord;
                rec += 32;
                continue;
            }
        }
        if (stop - t >= quint64(kPerWord)) {
            quint64 x;
            std::memcpy(&x, rec, 8);
            if ((x & mask8) == previous8) {
                t += kPerWord;
                rec += 8;
                continue;
            }
        }
        // A word that differs is worked through record by record until the change turns up. With 5
        // as the current value and 5, 5, 7, 7 ahead, two records pass, the third becomes a row,
        // and the wide tests go on with 7.
        U v;
        std::memcpy(&v, rec, sizeof(U));
        v &= mask;
        if (v != previous) {
            previous = v;
            previous8 = repeat(v);
            if (!addRow(t++, changes))
                break; // stop is before the last sample
            rec += sizeof(U);
            continue;
        }
        ++t;
        rec += sizeof(U);
    }
    std::memcpy(previousBytes, &previous, sizeof(U));
    return t;
}

// Records of several 64-bit words: only the words at offsets (those with
// mask bits) are read; previous holds the masked bytes of the last change.
quint64 LaTransitionReport::scanWideWords(const unsigned char* rec, quint64 t, quint64 stop,
                                          const int* offsets, int count, const unsigned char* maskBytes,
                                          unsigned char* previous, quint64* changes) {
    const size_t w = m_store->recordWidth;
    // Up to four words keep mask and value in locals; with more, these arrays stay unused and the
    // bytes are read each time.
    quint64 masks[4], last[4];
    if (count <= 4) {
        for (int j = 0; j < count; ++j) {
            std::memcpy(&masks[j], maskBytes + offsets[j], 8);
            std::memcpy(&last[j], previous + offsets[j], 8);
        }
    }
    if (count == 1) {
        const int o = offsets[0];
        for (; t < stop; ++t, rec += w) {
            quint64 x;
            std::memcpy(&x, rec + o, 8);
            x &= masks[0];
            if (Q_LIKELY(x == last[0]))
                continue;
            last[0] = x;
            // previous must follow last: the next call and the byte loop in scanChanges start from
            // these bytes.
            std::memcpy(previous + o, &x, 8);
            if (!addRow(t, changes))
                return t + 1;
        }
        return t;
    }
    for (; t < stop; ++t, rec += w) {
        bool differs = false;
        for (int j = 0; j < count; ++j) {
            quint64 x, m, p;
            std::memcpy(&x, rec + offsets[j], 8);
            if (count <= 4) {
                m = masks[j];
                p = last[j];
            } else {
                std::memcpy(&m, maskBytes + offsets[j], 8);
                std::memcpy(&p, previous + offsets[j], 8);
            }
            differs |= (x & m) != p;
        }
        if (Q_LIKELY(!differs))
            continue;
        for (int j = 0; j < count; ++j) {
            quint64 x, m;
            std::memcpy(&x, rec + offsets[j], 8);
            std::memcpy(&m, maskBytes + offsets[j], 8);
            x &= m;
            std::memcpy(previous + offsets[j], &x, 8);
            if (count <= 4)
                last[j] = x;
        }
        if (!addRow(t, changes))
            return t + 1;
    }
    return t;
}

// labelIndexes ends at its first negative entry, and null labels or indexes give the time column
// alone. Column k + 1 belongs to m_labelIndexes[k]. A null or empty store leaves headers without
// rows.
void LaTransitionReport::build(const cSampleStore* store, const CHINFO* labels, const int* labelIndexes,
                               quint64 origin, bool everySample) {
    m_building = true;
    beginResetModel();
    m_truncated = false;
    resetContents(store, labels);
    m_origin = origin;
    m_everySample = everySample;
    const int width = store ? store->recordWidth : 0;
    m_mask = QByteArray(width, '\0');

    m_headers << QStringLiteral("Timestamp");
    QVector<int> chosen;
    for (int k = 0; labels && labelIndexes && labelIndexes[k] >= 0; ++k) {
        // A label without channels is a column of empty cells.
        const CHINFO& r = labels[labelIndexes[k]];
        if (r.piChList && (r.iLabelType == LABEL_CHANNEL || r.iLabelType == LABEL_BUS))
            for (int c = 0; c < r.iChCount; ++c) {
                // Channel 13 is bit 5 of byte 1, the layout that labelValue() reads back.
                const int ch = r.piChList[c];
                if (ch >= 0 && ch < width * 8)
                    m_mask[ch / 8] = char(m_mask[ch / 8] | (1 << (ch % 8)));
            }
        // The name may fill its array with no closing zero, hence the bounded length.
        m_headers << QString::fromUtf8(r.szLabelName, int(strnlen(r.szLabelName, sizeof r.szLabelName)));
        chosen.append(labelIndexes[k]);
    }
    m_columnCount = m_headers.size();
    m_labelIndexes = chosen;

    const quint64 zero = 0;
    // Sample 0 opens the list whatever the labels; with no samples the row count stays 0 and hides
    // it.
    m_rowSamples.append(&zero);
    const quint64 n = store ? store->sampleCount() : 0;
    // Without a chosen channel nothing can change, so the scan is skipped and, unless every sample
    // is listed, the table has the first sample only.
    const bool anyBit = m_mask.count('\0') != m_mask.size();
    quint64 changes = 0;
    if (n > 0 && anyBit && !everySample)
        changes = scanChanges(n);
    // Here rows need no list; 2500 samples under a limit of 1000 give 1000 rows and count as cut
    // off.
    if (everySample) {
        m_truncated = n > quint64(m_rowLimit);
        m_rowCount = int(qMin<quint64>(n, quint64(m_rowLimit)));
    } else if (n > 0) {
        m_rowCount = int(1 + changes);
        // The spare entry: the last sample, or the last row kept.
        const quint64 spare = m_truncated ? *m_rowSamples.at(m_rowSamples.count() - 1) : n - 1;
        m_rowSamples.append(&spare);
    }
    endResetModel();
    m_building = false;
}

QString LaTransitionReport::limitMessage() const {
    // An empty text tells the caller that nothing was cut off.
    if (!m_truncated)
        return QString();
    return tr("The transition report stops after %1 rows, the most a table can hold; "
              "later changes are not listed. Choose fewer labels or a shorter capture.")
        .arg(m_rowCount);
}

void LaTransitionReport::updateTimeFormat(const quint64* startMs, quint64 sampleRate) {
    const int setting = getEnvSetting(kEnvTransitionTimestamp).toInt();
    const bool wasAbsolute = m_absoluteTime, wasNumbers = m_sampleNumbers;
    // Setting 0 gives relative times, 2 sample numbers, and any other value absolute times.
    m_absoluteTime = setting != 0 && setting != 2;
    m_sampleNumbers = setting == 2;
    if (startMs && *startMs)
        m_captureStart = QDateTime::fromMSecsSinceEpoch(qint64(*startMs));
    if (sampleRate)
        m_sampleRate = sampleRate;
    // Absolute times need a start; without one the column falls back to relative times.
    if (!m_captureStart.isValid())
        m_absoluteTime = false;
    // Only column 0 depends on these flags, so the label cells are not announced as changed.
    if ((wasAbsolute != m_absoluteTime || wasNumbers != m_sampleNumbers) && m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, 0));
}

quint64 LaTransitionReport::sampleAt(int row) const {
    if (m_everySample)
        return quint64(row);
    const unsigned long long* s = row >= 0 ? m_rowSamples.at(quint64(row)) : nullptr;
    return s ? *s : 0;
}

quint64 LaTransitionReport::timestamp(quint64 sample) const {
    const unsigned long long* t = m_store ? m_store->timestamps->constAt(sample) : nullptr;
    return t ? *t : 0;
}

QString LaTransitionReport::labelValue(int labelRow, quint64 sample) const {
    const CHINFO& r = m_labels[labelRow];
    if (!r.piChList || (r.iLabelType != LABEL_CHANNEL && r.iLabelType != LABEL_BUS))
        return QString();
    const int width = m_store->recordWidth;
    QByteArray rec(width, '\0');
    m_store->valueAt(sample, rec.data());
    quint64 v = 0;
    // Bit c comes from the channel at index c: for channels 3 and 7 with only 7 high the value is
    // 2. Channels past the 64th do not fit, and the width passed on below is capped alike.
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
        // Picoseconds per sample: 200 MHz gives 5000, so a time 25000 after the origin is number
        // 5. An unset rate counts as 1 to avoid a division by zero.
        const double period = 1e12 / double(m_sampleRate ? m_sampleRate : 1);
        return QString::number(qint64((double(t) - double(m_origin)) / period));
    }
    // The unsigned difference wraps and the cast turns it back: time 100 with origin 300 gives
    // -200.
    return relativeTimeText(qint64(t - m_origin));
}

int LaTransitionReport::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int LaTransitionReport::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant LaTransitionReport::data(const QModelIndex& idx, int role) const {
    if (!idx.isValid() || idx.row() >= m_rowCount || idx.column() >= m_columnCount || !m_store ||
        m_store->sampleCount() == 0)
        return QVariant();
    const quint64 s = sampleAt(idx.row());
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

int LaTransitionReport::nearestRow(const qint64* cursorTimes, char letter) const {
    if (!cursorTimes || letter < 'A' || letter > 'Z' || m_rowCount < 1)
        return 0;
    // Cursor A is at entry 4, so C is read from entry 6.
    const qint64 target = cursorTimes[letter - 'A' + 4];
    auto rowTime = [this](int row) { return qint64(timestamp(sampleAt(row))); };
    // A plain lower bound: a halving step from the middle falls short of the
    // ends of a large table.
    int lo = 0, hi = m_rowCount;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (rowTime(mid) < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == m_rowCount)
        return m_rowCount - 1;
    // The earlier row wins only when strictly nearer: between rows at 100 and 200, target 140
    // gives the first and 150 the second.
    if (lo > 0 && target - rowTime(lo - 1) < rowTime(lo) - target)
        return lo - 1;
    return lo;
}

bool LaTransitionReport::saveText(const QString& fileName, const cPASaveCSVDat& settings, double* progress) {
    return writeText(fileName, settings, 0, progress);
}

bool LaTransitionReport::saveCsv(const QString& fileName, const cPASaveCSVDat& settings, double* progress) {
    return writeText(fileName, settings, 1, progress);
}

// Needs ascending timestamps; returns the sample count when all are earlier than time.
quint64 LaTransitionReport::firstSampleAtOrAfter(qint64 time) const {
    quint64 lo = 0, hi = m_store->sampleCount();
    while (lo < hi) {
        const quint64 mid = lo + (hi - lo) / 2;
        if (qint64(timestamp(mid)) < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// The number (from 1) of the row holding a sample: the rows starting at or
// before it.
qint64 LaTransitionReport::rowNumberOf(quint64 sample) const {
    if (m_everySample)
        return qint64(sample) + 1;
    qint64 lo = 0, hi = m_rowCount;
    // With rows at samples 0, 5 and 9, sample 7 is in row 2. The search stops at m_rowCount, so
    // the spare entry is not looked at.
    while (lo < hi) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (*m_rowSamples.at(quint64(mid)) <= sample)
            lo = mid + 1;
        else
            hi = mid;
    }
    return qMax<qint64>(1, lo);
}

// Writes the samples first to last, picking the rows by comparing masked values again, not from
// m_rowSamples, so a range can begin inside a row. mode 1 is CSV, 0 plain text, with commas
// between cells in both.
bool LaTransitionReport::writeText(const QString& fileName, const cPASaveCSVDat& s, int mode,
                                   double* progress) {
    ReportFile file(fileName);
    if (!beginSave(m_rowCount >= 1 && m_columnCount >= 1 && m_store && m_store->sampleCount() > 0, file))
        return false;
    const quint64 options = s.u64CheckedOptions;
    const bool rowNumbers = options & SAVE_OPT_ROW_NUMBERS;
    const quint64 n = m_store->sampleCount();

    quint64 first = 0, last = n - 1;
    int firstColumn = 0, lastColumn = m_columnCount - 1;
    if (s.fSaveSplit) {
        // Sample indexes of this part file.
        first = quint64(qMax(0, s.iRangeFrom));
        last = s.iRangeTo < 0 ? n - 1 : qMin(quint64(s.iRangeTo), n - 1);
    } else if (s.fSaveRange) {
        if (s.fColSelect && s.fColSelectAllowed && s.iColFrom >= 0 && s.iColTo >= 0) {
            firstColumn = qMin(s.iColFrom, s.iColTo);
            lastColumn = qMax(s.iColFrom, s.iColTo);
        }
        qint64 t1 = 0, t2 = 0;
        const qint64 span = qint64(s.i64Duration);
        // Any of the low four bits makes the range ends row numbers, else they are cursor letters;
        // the bit of value 16 puts a duration in place of the second end.
        if (s.iRangeKind & 15) {
            auto rowTime = [this](int row) {
                return qint64(timestamp(sampleAt(qBound(0, row, m_rowCount - 1))));
            };
            t1 = rowTime(s.iRangeFrom);
            t2 = (s.iRangeKind & 16) ? t1 + span : rowTime(s.iRangeTo);
        } else {
            auto cursorTime = [&](int letter, qint64 none) {
                return letter >= 'A' && letter <= 'Z' && s.lpCursorFlags
                           ? s.lpCursorFlags->i64Pos[letter - 'A']
                           : none;
            };
            t1 = cursorTime(s.iRangeFrom, 0);
            t2 = (s.iRangeKind & 16) ? t1 + span : cursorTime(s.iRangeTo, qint64(timestamp(n - 1)));
        }
        if (t1 > t2)
            std::swap(t1, t2);
        first = firstSampleAtOrAfter(t1);
        // The sample before the range carries the value at its start.
        if (first > 0 && first != n)
            --first;
        // Takes in the first sample at or after t2: with times 0, 10, 20, 30 and t2 = 25 that is
        // sample 3.
        last = qMin(n - 1, qMax(first, firstSampleAtOrAfter(t2)));
    }
    firstColumn = qBound(0, firstColumn, m_columnCount - 1);
    lastColumn = qBound(0, lastColumn, m_columnCount - 1);
    // With the time column alone in range this leaves no column, and the cell loops do not run.
    if (!(options & SAVE_OPT_TIMESTAMP_COLUMN) && firstColumn == 0)
        firstColumn = 1;

    // CSV cells: values as ="..." so a spreadsheet keeps their leading
    // zeros, and quoted whole when they hold a comma or a quote.
    auto cell = [mode](const QString& text, bool wrapped) {
        if (mode != 1)
            return text.toUtf8();
        if (!wrapped)
            return csvField(text).toUtf8();
        const QString t = QStringLiteral("=\"") + text + QLatin1Char('"');
        return (csvField(text) != text ? csvField(t) : t).toUtf8();
    };

    QByteArray& out = file.pending();
    if (rowNumbers)
        out += "Row No.,";
    for (int c = firstColumn; c <= lastColumn; ++c) {
        if (c > firstColumn)
            out += ',';
        out += cell(m_headers.value(c), false);
    }

    // Numbers go on from the table, so a later part file does not begin at 1 again.
    qint64 rowNo = rowNumberOf(first);
    QByteArray previous(m_mask.size(), '\0'), current(m_mask.size(), '\0');
    readMasked(first, previous.data());
    bool firstRow = true;
    // The row count ends the file where a cut-off table ends.
    for (quint64 i = first; i < n && i <= last && rowNo <= m_rowCount; ++i) {
        // Each sample adds its share of the whole capture, so part files written one after another
        // with the same counter add up to about 1.
        if (progress)
            setProgress(progress, *progress + 1.0 / double(n));
        if (!m_everySample)
            readMasked(i, current.data());
        if (!(m_everySample || firstRow || i == last ||
              std::memcmp(current.constData(), previous.constData(), size_t(current.size())) != 0))
            continue;
        firstRow = false;
        // The break leads the row because the header line above ends without one.
        out += "\r\n";
        if (rowNumbers)
            out += QByteArray::number(rowNo) + ',';
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn)
                out += ',';
            if (c > 0) {
                const QString v = labelValue(m_labelIndexes[c - 1], i);
                // An empty value leaves the cell blank instead of writing ="".
                if (!v.isEmpty())
                    out += cell(v, true);
            } else if (m_absoluteTime || m_sampleNumbers) {
                out += cell(timeText(i), true);
            } else {
                // Whole nanoseconds, cut toward zero: 25999 ps after the origin is written as
                // 25ns.
                out += QByteArray::number((qint64(timestamp(i)) - qint64(m_origin)) / 1000) + "ns";
            }
        }
        // The row just written becomes the reference; the other buffer is overwritten by the next
        // read.
        if (!m_everySample)
            std::swap(previous, current);
        ++rowNo;
        file.flush(false);
    }
    return endSave(file);
}
