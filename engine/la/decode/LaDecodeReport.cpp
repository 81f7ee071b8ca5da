/*
 * Presents one decoder report text as a table model and exports ranges of its rows and columns as
 * plain text or CSV. setData keeps the caller's pointer, and parse records only the colours, the
 * header and where each row starts; lineAt splits a row again whenever a cell, a time or an
 * exported line is wanted. Rows point into that text, so it must stay alive and unchanged until
 * reset or the next setData. The first field holds a sample position that is scaled to
 * picoseconds, and the display mode set by updateTimeFormat shapes it both on screen and in
 * exports.
 */
#include "engine/la/decode/LaDecodeReport.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/ColourVariant.h"
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/Formatting.h"
#include "engine/foundation/ReportFile.h"
#include "engine/waveform/CursorInfo.h"
#include "engine/reports/cPASaveCSVDat.h"

#include <cmath>
#include <cstring>

namespace {

// Base-32 code digit of a row's colour prefix; -1 for anything else.
int codeDigit(char c) {
    // A result other than -1 lies in 0..31 and so indexes m_colours directly; 'A' and 'a' both
    // give 10, 'V' gives 31.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'V')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'v')
        return c - 'a' + 10;
    return -1;
}

// Two hex digits as 0..255, or -1 when either is not one: "7F" gives 7 * 16 + 15 = 127.
int hexPair(const char* p) {
    auto h = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    const int a = h(p[0]), b = h(p[1]);
    return a < 0 || b < 0 ? -1 : a * 16 + b;
}

// Six hex digits of a Windows colour value: blue, green, red.
bool readColour(const char* p, quint32* out) {
    // The text runs blue, green, red but the result is 0x00RRGGBB: "FF8000" becomes 0x0080FF. On a
    // bad digit *out keeps its old value. The caller makes sure that six characters can be read.
    const int b = hexPair(p), g = hexPair(p + 2), r = hexPair(p + 4);
    if (b < 0 || g < 0 || r < 0)
        return false;
    *out = quint32(r) << 16 | quint32(g) << 8 | quint32(b);
    return true;
}

// One field of a row line starting at s: [begin, end) without the quotes;
// returns where the next field starts, or null when this was the last one.
const char* nextField(const char* s, const char* lineEnd, const char** begin, const char** end) {
    // A quoted field may hold commas. The quotes are left out of the range, but escapes stay in it
    // for the caller to undo.
    if (s < lineEnd && *s == '"') {
        const char* q = s + 1;
        // A backslash takes the next character with it, so \" does not end the field.
        while (q < lineEnd && *q != '"')
            q += (*q == '\\' && q + 1 < lineEnd) ? 2 : 1;
        if (q > lineEnd)
            q = lineEnd;
        *begin = s + 1;
        *end = q;
        s = q < lineEnd ? q + 1 : lineEnd;
    } else {
        *begin = s;
        while (s < lineEnd && *s != ',')
            ++s;
        *end = s;
    }
    // Anything between a closing quote and the comma is skipped. A comma at the line's end still
    // returns a non-null pointer, so "a," has two fields, the second one empty.
    while (s < lineEnd && *s != ',')
        ++s;
    return s < lineEnd ? s + 1 : nullptr;
}

// Drops each backslash that no other backslash follows, then halves the pairs that are left: \"
// becomes ", and of four backslashes three survive the loop and two the replacement.
QByteArray unescapeBytes(const QByteArray& raw) {
    if (raw == "\\\\")
        return QByteArray("\\");
    QByteArray t;
    t.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i)
        if (raw[i] != '\\' || (i + 1 < raw.size() && raw[i + 1] == '\\'))
            t += raw[i];
    t.replace("\\\\", "\\");
    return t;
}

// The display form of a cell: see the unescaping rules of the report text.
QString unescapeCell(const QByteArray& raw) {
    if (raw == "\\\\")
        return QStringLiteral("\\");
    QByteArray t = unescapeBytes(raw);
    if (t.endsWith("\r\n"))
        t.chop(2);
    return QString::fromUtf8(t);
}

// A cell for CSV: \" -> "", \\ -> \, \, -> , and any other backslash stays.
QByteArray csvCell(const QByteArray& raw) {
    QByteArray out;
    out.reserve(raw.size() + 4);
    // An escaped character is consumed together with its backslash, so it cannot start another
    // escape: \\\" becomes \"". Unlike in unescapeBytes, the backslash of an unknown pair such as
    // \n is kept.
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '\\' && i + 1 < raw.size()) {
            const char n = raw[i + 1];
            if (n == '"') {
                out += "\"\"";
                ++i;
                continue;
            }
            if (n == '\\' || n == ',') {
                out += n;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// English names from a table, so the date text does not follow the system's locale.
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

// One row line: its colour codes and its fields, without the line end.
struct LaDecodeReport::Line {
    // All pointers lead into the report text and live no longer than it does. codes stays null for
    // a row without a colour prefix.
    const char* codes = nullptr;
    int codePairs = 0;
    const char* fields = nullptr;
    const char* end = nullptr;     // before "\r\n"
    const char* fullEnd = nullptr; // after the line end
    // Commas inside quotes count too; saveText uses this to find the end of the table.
    bool hasComma = false;

    // Field k (0 = the time field): false when the line has fewer fields.
    bool field(int k, QByteArray* out) const {
        // The bytes come back without quotes but still escaped. When the field is missing *out is
        // untouched, so callers that ignore the result pass an empty array.
        const char* s = fields;
        const char *b = nullptr, *e = nullptr;
        for (int i = 0; s; ++i) {
            const char* next = nextField(s, end, &b, &e);
            if (i == k) {
                *out = QByteArray(b, int(e - b));
                return true;
            }
            s = next;
        }
        return false;
    }
    // Start of field k in the raw line (for the text export); null when none.
    const char* fieldStart(int k) const {
        // Unlike field(), this points at the opening quote of a quoted field, so a copy from here
        // keeps the quoting.
        const char* s = fields;
        const char *b = nullptr, *e = nullptr;
        for (int i = 0; s && i < k; ++i)
            s = nextField(s, end, &b, &e);
        return s;
    }
};

// This and the next three members forward to the file-local parsers, so a change to those also
// changes what callers outside this file get.
int LaDecodeReport::colourCodeDigit(char c) {
    return codeDigit(c);
}

bool LaDecodeReport::readColourText(const char* p, quint32* rgb) {
    return readColour(p, rgb);
}

const char* LaDecodeReport::nextLineField(const char* s, const char* lineEnd, const char** begin,
                                          const char** end) {
    return nextField(s, lineEnd, begin, end);
}

QByteArray LaDecodeReport::unescapeCellBytes(const QByteArray& raw) {
    return unescapeBytes(raw);
}

LaDecodeReport::LaDecodeReport(QObject* parent) : QAbstractTableModel(parent) {
    // Defaults for a text without colours: even entries black, odd ones white, so the code pair
    // "01" gives black text on white.
    for (int i = 0; i < 32; ++i)
        m_colours[i] = (i & 1) ? 0xFFFFFFu : 0u;
}

void LaDecodeReport::setData(const char* text, bool hasColourHeader, quint64 psPerSample, qint64 triggerTime,
                             bool mappedFile) {
    Q_UNUSED(mappedFile) // the text is never written to, so both variants read it alike
    emit layoutAboutToBeChanged();
    // Cleared before parsing because parse returns early on a null text, and the table must then
    // be empty.
    m_columnNames.clear();
    m_rows.clear();
    m_rowCount = m_columnCount = 0;
    m_psPerSample = psPerSample;
    m_triggerTime = triggerTime;
    parse(text, hasColourHeader);
    emit layoutChanged();
}

void LaDecodeReport::parse(const char* text, bool hasColourHeader) {
    m_text = text;
    if (!text)
        return;
    const char* lineStart = text;
    // The colour prefix holds up to 16 groups of twelve hex digits, the first six for entry 2j and
    // the other six for entry 2j + 1.
    if (text[0] == '|' && (text[1] == '|' || text[1] == '@')) {
        // Find the closing "||" in steps of two, never past the text.
        int p = 0;
        while (text[p + 2] && text[p + 3] &&
               !(text[p + 2] == '|' || text[p + 3] == '|' || text[p + 3] == '@'))
            p += 2;
        // Without a closing mark the prefix ends where the scan met the end of the text, which
        // keeps the group loop from reading beyond it.
        const int prefixEnd = text[p + 2] && text[p + 3] ? p + 4 : p + 2;
        for (int j = 0; j < 16; ++j) {
            const char* pair = text + 2 + 12 * j;
            if (pair + 12 > text + prefixEnd || pair[0] == '|')
                break;
            // A group that is not hex leaves its entry as it was.
            readColour(pair, &m_colours[2 * j]);
            readColour(pair + 6, &m_colours[2 * j + 1]);
        }
        // The colours are taken either way; the flag only decides whether the prefix is cut off
        // before the column names are read.
        if (hasColourHeader)
            lineStart = text + prefixEnd;
    }
    const char* lineEnd = lineStart;
    while (*lineEnd && *lineEnd != '\r' && *lineEnd != '\n')
        ++lineEnd;
    const QByteArray header(lineStart, int(lineEnd - lineStart));
    // Runs of commas count once and a final one not at all, to agree with SkipEmptyParts below:
    // "Time,A,,B," gives 3 columns and 3 names.
    m_columnCount = 1;
    for (int i = 0; i < header.size(); ++i)
        if (header[i] == ',' && (i == 0 || header[i - 1] != ',') && i + 1 < header.size())
            ++m_columnCount;
    m_headerText = QString::fromUtf8(header);
    m_columnNames = m_headerText.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Guarantees an entry 0 for the assignment below, even when the header line is empty.
    if (m_columnNames.isEmpty())
        m_columnNames << QString();
    m_columnNames[0] = QStringLiteral("Timestamp");

    // One length, then memchr: a strchr per line measures the rest of a
    // multi-megabyte text again on every call under the address checker.
    const char* const end = text + std::strlen(text);
    // A row starts after each line feed that has text behind it, so the header is never a row and
    // a final line feed adds none.
    for (const char* p = static_cast<const char*>(std::memchr(text, '\n', size_t(end - text))); p;
         p = static_cast<const char*>(std::memchr(p + 1, '\n', size_t(end - p - 1))))
        if (p[1])
            m_rows.push_back(p + 1);
    m_rowCount = qint32(m_rows.size());
}

// Afterwards the model holds no pointer into the text, so its owner may release it. Colours, scale
// and time mode stay as they are.
void LaDecodeReport::reset() {
    emit layoutAboutToBeChanged();
    m_rows.clear();
    m_columnNames.clear();
    m_text = nullptr;
    m_rowCount = m_columnCount = 0;
    emit layoutChanged();
}

void LaDecodeReport::updateTimeFormat(const quint64* startMs, quint64 sampleRate) {
    const bool oldAbsolute = m_absoluteTime, oldSamples = m_sampleNumbers;
    const int v = getEnvSetting(16).toInt();
    // 2 selects sample numbers, any other nonzero value absolute time, and 0 or a non-number the
    // time relative to the trigger.
    m_absoluteTime = v != 0 && v != 2;
    m_sampleNumbers = v == 2;
    // A null or zero start, like a zero rate below, keeps the value from an earlier call.
    if (startMs && *startMs)
        m_captureStart = QDateTime::fromMSecsSinceEpoch(qint64(*startMs));
    if (sampleRate)
        m_sampleRate = sampleRate;
    // Absolute time needs a start to count from; without one the column falls back to relative
    // time. This must come before the comparison with the old mode, or views would be told of a
    // change that did not happen.
    if (!m_captureStart.isValid())
        m_absoluteTime = 0;
    if ((oldAbsolute != m_absoluteTime || oldSamples != m_sampleNumbers) && m_rowCount > 0)
        emit dataChanged(index(0, 0), index(m_rowCount - 1, 0));
    if (oldAbsolute != m_absoluteTime && m_columnCount > 0)
        emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// Splits a row into colour codes and fields without copying. Pass a fresh Line: codes and
// codePairs are written only when the row has a colour prefix.
bool LaDecodeReport::lineAt(int row, Line* line) const {
    if (row < 0 || row >= m_rowCount)
        return false;
    const char* p = m_rows[size_t(row)];
    // The next row's start bounds this one, so only the last row has to be measured.
    const char* full = row + 1 < m_rowCount ? m_rows[size_t(row) + 1] : p + std::strlen(p);
    const char* e = p;
    while (e < full && *e != '\n')
        ++e;
    if (e > p && e[-1] == '\r')
        --e;
    line->end = e;
    line->fullEnd = full;
    line->fields = p;
    // In "|@01X1|@123,A" the codes are "01X1", two pairs, and the fields start at "123,A". The
    // scan moves by whole pairs, and without a closing "|@" the entire line counts as fields.
    if (e - p >= 2 && p[0] == '|' && p[1] == '@') {
        const char* q = p + 2;
        while (q + 1 < e && !(q[0] == '|' && q[1] == '@'))
            q += 2;
        if (q + 1 < e) {
            line->codes = p + 2;
            line->codePairs = int(q - (p + 2)) / 2;
            line->fields = q + 2;
        }
    }
    line->hasComma = std::memchr(line->fields, ',', size_t(e - line->fields)) != nullptr;
    return true;
}

// The unscaled sample position. A missing row or a field that is no number gives 0, which cannot
// be told from a real 0; data() returns -1 for such a field instead.
qint64 LaDecodeReport::rawTime(int row) const {
    Line line;
    if (!lineAt(row, &line))
        return 0;
    QByteArray f;
    line.field(0, &f);
    return f.trimmed().toLongLong();
}

int LaDecodeReport::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rowCount;
}

int LaDecodeReport::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columnCount;
}

QString LaDecodeReport::timeText(int row, const Line& line) const {
    QByteArray f;
    line.field(0, &f);
    const qint64 t = f.trimmed().toLongLong() * qint64(m_psPerSample);
    // Absolute time counts from the capture start and ignores the trigger. The previous row's time
    // goes along so that the date appears only where the day changes.
    if (m_absoluteTime) {
        QString date, time;
        formatAbsoluteTime(m_captureStart, quint64(t),
                           row > 0 ? quint64(rawTime(row - 1) * qint64(m_psPerSample)) : 0, row == 0, &date,
                           &time);
        return time + date;
    }
    if (m_sampleNumbers) {
        // At 100 MHz a sample lasts 1e12 / 1e8 = 10000 ps, so 25000 ps after the trigger shows 2
        // and 25000 ps before it -2. The nudge away from zero keeps a quotient such as
        // 2.9999999999 from being cut to 2.
        const double q = double(t - m_triggerTime) / (1e12 / double(m_sampleRate ? m_sampleRate : 1));
        return QString::number(qint64(std::trunc(q + (q < 0 ? -1e-9 : 1e-9))));
    }
    return formatTime(double(t - m_triggerTime), 9, false);
}

QVariant LaDecodeReport::data(const QModelIndex& index, int role) const {
    Line line;
    const int c = index.column();
    if (c < 0 || !lineAt(index.row(), &line))
        return QVariant();
    switch (role) {
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        const bool back = role == Qt::BackgroundRole;
        quint32 colour = back ? 0xFFFFFFu : 0u;
        // Pair c belongs to column c, text colour first and background second. An X in either
        // place leaves both at their defaults, black on white, as does a row with too few pairs.
        if (line.codes && c < line.codePairs) {
            const char a = line.codes[2 * c], b = line.codes[2 * c + 1];
            if (a != 'X' && b != 'X' && a != '|') {
                const int d = codeDigit(back ? b : a);
                if (d >= 0)
                    colour = m_colours[d];
            }
        }
        return colourVariant(colour);
    }
    case RawTimeRole:
    case TimePsRole: {
        // A time field that is not a number has no time: -1, as for the
        // other columns.
        QByteArray f;
        bool number = false;
        const qint64 t = c == 0 && line.field(0, &f) ? f.trimmed().toLongLong(&number) : 0;
        if (!number)
            return qint64(-1);
        return role == RawTimeRole ? t : t * qint64(m_psPerSample);
    }
    case Qt::DisplayRole: {
        if (c == 0)
            return timeText(index.row(), line);
        QByteArray f;
        // A row shorter than the header shows empty cells.
        if (!line.field(c, &f))
            return QString();
        return unescapeCell(f);
    }
    default:
        return QVariant();
    }
}

QVariant LaDecodeReport::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || section < 0)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section < m_rowCount ? QVariant(section + 1) : QVariant();
    if (section >= m_columnCount)
        return QVariant();
    if (section == 0 && m_absoluteTime)
        return QStringLiteral("Timestamp (hh:mm:ss.ms.us.ns)");
    QString name = section < m_columnNames.size() ? m_columnNames[section] : QString();
    // "^:" marks a line break in a column title. The replacement works on a copy, so the exported
    // header keeps the mark.
    return name.replace(QStringLiteral("^:"), QStringLiteral("\n"));
}

void LaDecodeReport::formatAbsoluteTime(const QDateTime& start, quint64 timePs, quint64 previousPs,
                                        bool first, QString* dateText, QString* timeText) {
    const double t = double(timePs);
    // Split by truncation: 1234567891 ps is 1 ms, 234 us and 567 ns, and the last 891 ps are
    // dropped. Only the milliseconds go through QDateTime, which resolves nothing finer.
    const double ms = std::trunc(t / 1e9);
    const double us = std::trunc((t - ms * 1e9) / 1e6);
    const double ns = std::trunc((t - ms * 1e9 - us * 1e6) / 1e3);
    const QDateTime moment = start.addMSecs(qint64(ms));
    const QDateTime before = start.addMSecs(qint64(std::trunc(double(previousPs) / 1e9)));
    *timeText =
        moment.toString(QStringLiteral("hh:mm:ss.zzz")) + QString::asprintf(".%03d.%03d", int(us), int(ns));
    // The clamp keeps the table index valid for an invalid date, whose month is 0.
    if (first || moment.date() != before.date())
        *dateText = QStringLiteral(" (") + QLatin1String(kMonths[qBound(1, moment.date().month(), 12) - 1]) +
                    moment.toString(QStringLiteral("-dd-yyyy)"));
    else
        dateText->clear();
}

// Halving walk that needs rows sorted by time for a meaningful result. With rows at 0, 10 .. 70
// and key 35 it probes rows 4, 2 and 3, and returns 3 because row 4 is already later. Beyond
// either end it returns the first or last row.
int LaDecodeReport::rowForTime(quint64 timePs) const {
    if (m_rowCount <= 0)
        return 0;
    const qint64 key = qint64(timePs / (m_psPerSample ? m_psPerSample : 1));
    int step = m_rowCount / 2, p = step;
    // Unsorted times could make the walk swing; it never needs more steps than rows.
    for (qint64 guard = qint64(m_rowCount) + 64; guard > 0; --guard) {
        const qint64 v = rawTime(p);
        if (v == key)
            return p;
        if (step < 4 && v < key && p + 1 < m_rowCount && rawTime(p + 1) > key)
            return p;
        // The step never falls to 0, so single steps can make up for what the halving rounded
        // away.
        step = qMax(step / 2, 1);
        p += v < key ? step : -step;
        if (p < 1)
            return 0;
        if (p >= m_rowCount - 1)
            return m_rowCount - 1;
    }
    return p;
}

// Turns the save settings into an inclusive row range. A split's row numbers win over a chosen
// range, and with neither the whole table is taken.
void LaDecodeReport::exportRange(const cPASaveCSVDat& s, int* firstRow, int* lastRow) const {
    int first = 0, last = m_rowCount - 1;
    const bool relative = s.iRangeKind & 16;
    if (s.fSaveSplit) {
        first = s.iRangeFrom;
        last = s.iRangeTo;
    } else if (s.fSaveRange) {
        // The low four bits choose between cursor letters (0) and row numbers; bit 16 replaces the
        // end by a duration in ps.
        if ((s.iRangeKind & 15) == 0) {
            const CURSOR_INFO* cur = s.lpCursorFlags;
            auto cursorTime = [cur](int letter, qint64* t) {
                // A cursor that cannot be resolved leaves its side of the range open.
                if (!cur || letter < 'A' || letter > 'Z')
                    return false;
                *t = cur->i64Pos[letter - 'A'];
                return true;
            };
            qint64 lowT = 0, highT = 0;
            bool lowKnown = cursorTime(s.iRangeFrom, &lowT);
            bool highKnown = false;
            if (relative) {
                highT = lowT + qint64(s.i64Duration);
                highKnown = true;
            } else {
                highKnown = cursorTime(s.iRangeTo, &highT);
            }
            // Cursors may stand in either order.
            if (lowKnown && highKnown && lowT > highT)
                std::swap(lowT, highT);
            first = lowKnown ? rowForTime(quint64(qMax<qint64>(lowT, 0))) : 0;
            last = highKnown ? rowForTime(quint64(qMax<qint64>(highT, 0))) : m_rowCount - 1;
            if (first > last)
                std::swap(first, last);
            // rowForTime can return the row before the low cursor: with rows at 30 and 40 ps and
            // the cursor at 35 it gives the row at 30, which lies outside. If both cursors stand
            // between the same two rows, first passes last and no row is exported.
            if (lowKnown && first < m_rowCount - 1 && rawTime(first) * qint64(m_psPerSample) < lowT)
                ++first;
        } else {
            first = s.iRangeFrom;
            if (relative)
                last = rowForTime(quint64(qMax<qint64>(rawTime(first) * qint64(m_psPerSample), 0)) +
                                  s.i64Duration);
            else if (s.iRangeTo >= 0)
                last = s.iRangeTo;
            if (first > last)
                std::swap(first, last);
        }
    }
    *firstRow = qMax(first, 0);
    *lastRow = qMin(last, m_rowCount - 1);
}

// Gives a half-open range. With five columns, from 3 and to 1 become [1, 4), while a negative or
// too large bound opens its side. Without the timestamp option column 0 is left out, which may
// leave nothing.
void LaDecodeReport::columnRange(const cPASaveCSVDat& s, int* first, int* end) const {
    int from = s.iColFrom, to = s.iColTo;
    if (from >= 0 && to >= 0 && from > to)
        std::swap(from, to);
    int a = from < 0 || from >= m_columnCount ? 0 : from;
    const int b = to < 0 || to >= m_columnCount ? m_columnCount : to + 1;
    if (!(s.u64CheckedOptions & SAVE_OPT_TIMESTAMP_COLUMN) && a < 1)
        a = 1;
    *first = a;
    *end = b;
}

QString LaDecodeReport::exportTimeText(int row, const Line& line, quint64 options) const {
    // These two modes export what the table shows; only relative time follows the unit and seconds
    // options.
    if (m_absoluteTime || m_sampleNumbers)
        return timeText(row, line);
    const qint64 t = rawTime(row) * qint64(m_psPerSample) - m_triggerTime;
    const bool unit = options & SAVE_OPT_TIME_UNIT;
    if (options & SAVE_OPT_TIME_IN_SECONDS)
        return formatPsAsSeconds(t, unit);
    return QString::number(t) + (unit ? QStringLiteral(" ps") : QString());
}

bool LaDecodeReport::openSave(ReportFile& file, const cPASaveCSVDat& s, int* firstRow, int* lastRow,
                              int* firstCol, int* endCol) {
    // On failure the four outputs stay unset, so callers must return at once.
    if (!beginSave(m_rowCount > 0 && m_columnCount > 0, file))
        return false;
    exportRange(s, firstRow, lastRow);
    columnRange(s, firstCol, endCol);
    return true;
}

QByteArray LaDecodeReport::headerLine(const cPASaveCSVDat& s, int firstCol, int endCol, const char* eol,
                                      bool trailingSeparator) const {
    if (s.fNoHeader)
        return QByteArray();
    QStringList names;
    for (int c = firstCol; c < endCol; ++c)
        names << (c < m_columnNames.size() ? m_columnNames[c] : QString());
    // Rows that end in a separator get a header that does too, so that a CSV
    // reader counts the same fields in both.
    return names.join(QLatin1Char(',')).toUtf8() + (trailingSeparator ? "," : "") + eol;
}

bool LaDecodeReport::saveText(const QString& fileName, const cPASaveCSVDat& s, double* progress) {
    ReportFile out(fileName);
    int firstRow, lastRow, firstCol, endCol;
    if (!openSave(out, s, &firstRow, &lastRow, &firstCol, &endCol))
        return false;
    bool trailing = false;
    // exportRange does not cap the first row, so it is checked here. The first exported row stands
    // for all others in whether rows end in a comma.
    if (firstRow < m_rowCount) {
        Line line;
        lineAt(firstRow, &line);
        trailing = line.end > line.fields && line.end[-1] == ',';
    }
    // Rows cut off before field endCol keep the comma in front of it, which is why the header
    // needs one then as well.
    out.pending() = headerLine(s, firstCol, endCol, "\r\n", trailing || endCol < m_columnCount);
    for (int r = firstRow; r <= lastRow && r < m_rowCount; ++r) {
        // Adds to the value already there, so progress runs on from where the caller left it;
        // saveCsv sets it from the row number instead.
        if (progress)
            setProgress(progress, *progress + 1.0 / m_rowCount);
        Line line;
        lineAt(r, &line);
        // The first line without a comma ends the table: neither it nor any row after it is
        // written.
        if (!line.hasComma)
            break;
        const int from = qMax(firstCol, 1);
        if (firstCol == 0)
            out.pending() += exportTimeText(r, line, s.u64CheckedOptions).toUtf8();
        // Columns from 1 on are copied from the raw line with their separators and quotes; only
        // the time is formatted anew.
        const char* start = line.fieldStart(from);
        if (start) {
            if (firstCol == 0)
                out.pending() += ',';
            // The columns after the chosen last one stay out, as in the header.
            const char* cut = endCol < m_columnCount ? line.fieldStart(endCol) : nullptr;
            QByteArray rest = cut && cut > start ? QByteArray(start, int(cut - start)) +
                                                       QByteArray(line.end, int(line.fullEnd - line.end))
                                                 : QByteArray(start, int(line.fullEnd - start));
            rest.replace("\\", "");
            out.pending() += rest;
        } else if (firstCol == 0) {
            // Reached when the line's commas all lie inside a quoted first field: the row is then
            // just its time and line end.
            out.pending() += QByteArray(line.end, int(line.fullEnd - line.end));
        }
        out.flush(false);
    }
    return endSave(out);
}

bool LaDecodeReport::saveCsv(const QString& fileName, const cPASaveCSVDat& s, double* progress) {
    ReportFile out(fileName);
    int firstRow, lastRow, firstCol, endCol;
    if (!openSave(out, s, &firstRow, &lastRow, &firstCol, &endCol))
        return false;
    // Each CSV cell below is followed by a comma, so the header always ends in one too.
    out.pending() = headerLine(s, firstCol, endCol, "\n", true);
    for (int r = firstRow; r <= lastRow && r < m_rowCount; ++r) {
        if (progress)
            setProgress(progress, double(r) / m_rowCount);
        Line line;
        lineAt(r, &line);
        for (int c = firstCol; c < endCol; ++c) {
            if (c == 0) {
                // The form ="..." makes a spreadsheet keep the value as text instead of turning it
                // into a number or date.
                out.pending() += "=\"" + exportTimeText(r, line, s.u64CheckedOptions).toUtf8() + "\",";
                continue;
            }
            QByteArray f;
            // A missing field leaves f empty and is written as an empty cell, so all rows have the
            // same number of cells.
            line.field(c, &f);
            const QByteArray cell = csvCell(f);
            // Quotes protect a comma only when they open the field, so a leading = would let a CSV
            // reader split the cell. Thus 41 goes out as ="41" but a,b as "a,b".
            if (!cell.contains(','))
                out.pending() += '=';
            out.pending() += '"' + cell + "\",";
        }
        out.pending() += '\n';
        out.flush(false);
    }
    return endSave(out);
}
