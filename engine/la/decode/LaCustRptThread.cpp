/*
 * Builds one comma-separated report from several decoders' report texts and from the values of
 * channel and bus labels. A column plan gives each column a source: a report reader, the sample
 * walker or nothing. The merge then repeatedly takes the smallest clock among the sources, writes
 * one row for it and moves on the sources that stood at that clock. The steps depend on each
 * other: reports must be opened and the walker started before fields are looked up, and the
 * palette must be complete before the header and rows that index it. A stop flag, shared with the
 * worker, can cut the longer steps short.
 */
#include "engine/la/decode/LaCustRptThread.h"

#include "engine/foundation/TempFileBuffer.h"
#include "engine/la/decode/DecoderPluginLists.h"
#include "engine/la/decode/LaDecodeHandler.h"
#include "engine/la/decode/LaDecodeReport.h"
#include "engine/waveform/ChInfo.h"
#include "engine/waveform/LaLabelTable.h"


#include <charconv>
#include <cstring>
#include <memory>

// Order matters and the entries must stay distinct: buildPalette adds them first and drops
// repeats, so a duplicate here would shift later colours and the fixed pair "F7" would no longer
// name entries 15 and 7.
const quint32 customReportPalette[18] = {
    0xFF9930u, 0xFFCC99u, 0xFFFF99u, 0xCCFFCCu, 0xCCFFFFu, 0x99CCFFu, 0xCC99FFu, 0xFFFFFFu, 0xFF00FFu,
    0xFFCC00u, 0xFFFF00u, 0x00FF00u, 0x00FFFFu, 0x00CCFFu, 0xE13333u, 0x000000u, 0xFF0000u, 0x0000FFu,
};

namespace {

constexpr int kDefaultText = 15, kDefaultBack = 7;
// A palette index a row can name with one digit.
constexpr int kNameableColours = 32;

// Bytes arrive lowest first and are printed highest first: 0x34, 0x12 gives "1234". This is the
// fallback when init gets no formatter, so it keeps the formatter's signature and ignores the last
// two arguments.
QString hexValue(const unsigned char* bytes, int n, int, int) {
    QString s;
    for (int i = n - 1; i >= 0; --i)
        s += QString::asprintf("%02X", bytes[i]);
    return s;
}

// Digits run 0-9 and then A-Z, so 15 gives 'F' and 31 gives 'V'. Callers keep i below
// kNameableColours.
char digit(int i) {
    return char(i < 10 ? '0' + i : 'A' + i - 10);
}

// A row's clock field: after a "||" or "|@" prefix up to its closing pair.
const char* skipPrefix(const char* p, const char* lineEnd) {
    if (lineEnd - p >= 2 && p[0] == '|' && (p[1] == '|' || p[1] == '@')) {
        // Steps by two because both kinds of prefix hold an even number of characters, so a
        // closing pair lands on an even offset. For "|@F7F7|@120," the result points at "120".
        for (const char* q = p + 2; q + 1 < lineEnd; q += 2)
            if (q[0] == '|' && (q[1] == '|' || q[1] == '@'))
                return q + 2;
    }
    // Without a prefix, or without its closing pair, the line is taken to start with its clock as
    // it stands.
    return p;
}

} // namespace

// ---- walker ----

void cLabelChangeWalker::init(const cSampleStore* s, const CHINFO* rows, int count,
                              const QVector<int>& indexes, quint64 div, LabelValueFormatter fmt) {
    store = s;
    labels = rows;
    labelCount = count;
    labelIndexes = indexes;
    divisor = div;
    formatter = fmt ? fmt : &hexValue;
    index = 0;
    sampleCount = store ? store->sampleCount() : 0;
    runBase = nullptr;
    runFirst = runCount = 0;
    labelNames.clear();
    valueTexts.clear();
    const int width = store ? store->recordWidth : 0;
    mask = BitValue(width);
    current = BitValue(width);
    previous = BitValue(width);
    for (int row : labelIndexes) {
        // Keeps one slot per walked label, so valueText can store a result under the same index as
        // labelIndexes.
        valueTexts << QString();
        if (row < 0 || row >= labelCount)
            continue;
        const CHINFO& r = labels[row];
        labelNames << labelName(r);
        for (int k = 0; r.piChList && k < r.iChCount; ++k) {
            const int ch = r.piChList[k];
            // Channel ch is bit ch % 8 of byte ch / 8, so channel 10 sets bit 2 of byte 1.
            // Channels outside the record are skipped here and read as 0 in valueText.
            if (ch >= 0 && ch < 8 * width)
                mask.data[ch / 8] |= quint8(1u << (ch % 8));
        }
    }
    // Listing only the touched bytes lets next() compare those few per record instead of the whole
    // width.
    maskBytes.clear();
    for (int b = 0; b < width; ++b)
        if (mask.data[b])
            maskBytes.push_back(b);
    // Sample 0 is the starting position and counts as the first value. Both copies hold masked
    // bits, so next() can compare a masked byte directly with previous.
    if (sampleCount > 0) {
        if (const unsigned char* r = record(0))
            for (int b = 0; b < width; ++b)
                current.data[b] = r[b] & mask.data[b];
        std::memcpy(previous.data, current.data, size_t(width));
    }
}

// Returns record i from the cached run, or fetches the contiguous run that starts at i. It returns
// null when less than one whole record is contiguous there; the cached run then stays as it was,
// which is harmless because the range test above guards each use.
const unsigned char* cLabelChangeWalker::record(quint64 i) const {
    const quint64 w = store->recordWidth;
    if (i >= runFirst && i < runFirst + runCount)
        return runBase + (i - runFirst) * w;
    quint64 n = 0;
    const unsigned char* p = store->values->constRun(i * w, &n);
    if (!p || n < w)
        return nullptr;
    runBase = p;
    runFirst = i;
    // A partial record at the tail of the run is not counted. A later request for it misses the
    // cache and is handled as a split record.
    runCount = n / w;
    return p;
}

// Moves to the next sample whose masked bits differ from the current ones. At the end it returns
// false with index at sampleCount or beyond, which is what atEnd() tests. With no masked channels
// nothing can differ, so one call runs through to the end.
bool cLabelChangeWalker::next() {
    if (!store)
        return false;
    const quint64 w = store->recordWidth;
    const unsigned char* m = mask.data;
    ++index;
    while (index < sampleCount) {
        const unsigned char* p = record(index);
        if (!p) {
            // A record split between two chunks: read it whole.
            QByteArray one(int(w), '\0');
            store->valueAt(index, one.data());
            p = reinterpret_cast<const unsigned char*>(one.constData());
            bool changed = false;
            for (int b : maskBytes)
                changed |= (p[b] & m[b]) != previous.data[b];
            if (changed) {
                for (quint64 b = 0; b < w; ++b)
                    current.data[b] = p[b] & m[b];
                std::memcpy(previous.data, current.data, size_t(w));
                return true;
            }
            ++index;
            continue;
        }
        const quint64 left = runFirst + runCount - index;
        // From here on e serves as a flag: the scans below set it to null when they find a change,
        // with p at the changed record and index already moved to it.
        const unsigned char* e = p + left * w;
        const int nb = int(maskBytes.size());
        if (nb == 1) {
            // The common case: every walked channel in one byte.
            const int b = maskBytes[0];
            const unsigned char mb = m[b], pb = previous.data[b];
            // Records counted, not divided out of the distance: a change
            // every few samples made the division the walk's main cost.
            const unsigned char* q = p + b;
            for (quint64 k = 0; k < left; ++k, q += w)
                if ((*q & mb) != pb) {
                    index += k;
                    p = q - b;
                    e = nullptr;
                    break;
                }
        } else {
            const unsigned char* q = p;
            for (quint64 r = 0; r < left; ++r, q += w) {
                bool changed = false;
                for (int k = 0; k < nb; ++k) {
                    const int b = maskBytes[size_t(k)];
                    changed |= (q[b] & m[b]) != previous.data[b];
                }
                if (changed) {
                    index += r;
                    p = q;
                    e = nullptr;
                    break;
                }
            }
        }
        if (!e) {
            // Copies the whole record, not just the compared bytes, but masked, so current and
            // previous stay equal and unselected channels stay 0.
            for (quint64 b = 0; b < w; ++b)
                current.data[b] = p[b] & m[b];
            std::memcpy(previous.data, current.data, size_t(w));
            return true;
        }
        // Nothing changed in the rest of this run, so go on with the first record after it.
        index += left;
    }
    return false;
}

// Gives the sample's timestamp in units of divisor, rounded down: 12345 with divisor 1000 gives
// 12. At the end it returns 0, which looks like a real clock, so callers must test atEnd() first.
qint64 cLabelChangeWalker::currentTime() const {
    if (!store || index >= sampleCount)
        return 0;
    const unsigned long long* t = store->timestamps->constAt(index);
    const quint64 ts = t ? *t : 0;
    return qint64(divisor > 1 ? ts / divisor : ts);
}

// Formats label i at the current sample and stores the text, which lastValueText returns for rows
// where the walker does not move. Until the first call for a label that stored text is empty.
QString cLabelChangeWalker::valueText(int i) {
    if (i < 0 || i >= labelIndexes.size())
        return QString();
    const int row = labelIndexes[i];
    if (row < 0 || row >= labelCount)
        return QString();
    const CHINFO& r = labels[row];
    if (!r.piChList || r.iChCount <= 0 || (r.iLabelType != LABEL_CHANNEL && r.iLabelType != LABEL_BUS))
        return QString();
    const int n = (r.iChCount + 7) / 8;
    QByteArray bytes(n, '\0');
    const int bits = 8 * current.width;
    for (int k = 0; k < r.iChCount; ++k) {
        const int ch = r.piChList[k];
        // Packs the label's channels in list order, the first one as bit 0. For channels {3, 9}
        // with only 9 high, bit 1 is set and the byte is 0x02.
        if (ch >= 0 && ch < bits && (current.data[ch / 8] >> (ch % 8) & 1))
            bytes[k / 8] = char(quint8(bytes[k / 8]) | (1u << (k % 8)));
    }
    valueTexts[i] = formatter(reinterpret_cast<const unsigned char*>(bytes.constData()), n, r.iChCount,
                              r.iValueDisplayType);
    return valueTexts[i];
}

// ---- reader ----

void cReportTextReader::open(const char* t, qint64 size) {
    // The value -1 means the clock of the current line has not been parsed yet.
    rowTime = -1;
    position = 0;
    columnNames.clear();
    for (ReportColour& c : colours)
        c = 0;
    text = t;
    end = t;
    if (!t)
        return;
    // The text ends at its first NUL or at size, whichever comes first; a negative size counts as
    // empty.
    const char* nul = static_cast<const char*>(std::memchr(t, 0, size_t(qMax<qint64>(0, size))));
    end = nul ? nul : t + qMax<qint64>(0, size);
    const qint64 len = end - t;
    if (len >= 2 && t[0] == '|' && t[1] == '|') {
        // The header's colour table comes in groups of 12 characters, two colours of six each.
        // Group g fills entries 2g and 2g + 1, so 16 groups fill all 32. A '|' at a group's start
        // closes the table, and a colour that can't be read leaves its entry 0.
        for (int g = 0; g < 16; ++g) {
            const qint64 off = 2 + 12 * g;
            if (off >= len || t[off] == '|')
                break;
            if (off + 12 > len)
                break;
            quint32 a = 0, b = 0;
            if (LaDecodeReport::readColourText(t + off, &a))
                colours[2 * g] = reportColour(a);
            if (LaDecodeReport::readColourText(t + off + 6, &b))
                colours[2 * g + 1] = reportColour(b);
        }
    }
    const char* lf = static_cast<const char*>(std::memchr(t, '\n', size_t(len)));
    const qint64 lineEnd = lf ? lf - t : len;
    qint64 start = 0;
    for (qint64 i = 0; i < lineEnd; ++i) {
        if (t[i] == ',' && i > start && i + 1 < len) {
            // The position in this list is the column number that cellText and cellColours take.
            // Entry 0 is the clock field, still with the header's colour prefix in front.
            columnNames << QString::fromLatin1(t + start, int(i - start)).trimmed();
            start = i + 1;
        }
    }
    if (lineEnd > start && lineEnd + 1 < len) {
        const QString last = QString::fromLatin1(t + start, int(lineEnd - start)).trimmed();
        if (!last.isEmpty())
            columnNames << last;
    }
    // Rows start after the header line; without a line feed there are none and the reader is
    // exhausted at once.
    position = lf ? lineEnd + 1 : len;
}

bool cReportTextReader::exhausted() const {
    return !text || text + position >= end;
}

const char* cReportTextReader::lineFields(const char** lineEnd) const {
    const char* p = text + position;
    // The line ends at its CR, else its LF, else the text's end.
    const char* e = p;
    const char* lf = nullptr;
    for (; e < end && *e != '\r'; ++e)
        if (!lf && *e == '\n')
            lf = e;
    if (e == end && lf)
        e = lf;
    *lineEnd = e;
    return skipPrefix(p, e);
}

// Parses the number after the colour prefix and stops at the first character that is not a digit,
// so "120,ab" gives 120. An exhausted reader returns -1, so callers check exhausted() before they
// compare clocks.
qint64 cReportTextReader::time() {
    if (rowTime != -1 || exhausted())
        return rowTime;
    const char* e = nullptr;
    const char* p = lineFields(&e);
    bool neg = false;
    if (p < e && (*p == '-' || *p == '+'))
        neg = *p++ == '-';
    quint64 v = 0;
    for (; p < e && *p >= '0' && *p <= '9'; ++p)
        v = v * 10 + quint64(*p - '0');
    rowTime = neg ? -qint64(v) : qint64(v);
    return rowTime;
}

void cReportTextReader::advance() {
    // The cached clock belongs to the line being left; without this reset time() would keep
    // returning it.
    rowTime = -1;
    if (exhausted())
        return;
    const char* p = text + position;
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    position = lf ? lf + 1 - text : end - text;
}

bool cReportTextReader::cellColours(const char* line, int column, ReportColour* textColour,
                                    ReportColour* background) const {
    if (!line || column < 0 || line >= end || line[0] != '|' || end - line < 2)
        return false;
    const char* e = line;
    while (e < end && *e != '\r' && *e != '\n')
        ++e;
    if (line[1] == '|') {
        // Each column owns 12 characters after the opening "||", so column 1 starts at offset 14.
        const char* g = line + 2 + qint64(12) * column;
        if (g + 12 > e || g[0] == '|')
            return false;
        for (const char* q = line + 2; q < g; q += 12)
            if (q[0] == '|')
                return false; // past the line's groups
        quint32 a = 0, b = 0;
        if (!LaDecodeReport::readColourText(g, &a) || !LaDecodeReport::readColourText(g + 6, &b))
            return false;
        *textColour = reportColour(a);
        *background = reportColour(b);
        return true;
    }
    if (line[1] != '@')
        return false;
    // Only the codes before the closing "|@" belong to cells.
    const char* close = line + 2;
    while (close + 1 < e && !(close[0] == '|' && close[1] == '@'))
        close += 2;
    // Each column owns two code characters, text colour first, so column 1 starts at offset 4.
    // Column 0 is the clock.
    const char* c = line + 2 + qint64(2) * column;
    if (c + 1 >= close || close + 1 >= e)
        return false;
    // An 'X' in either place means the cell has no colours of its own.
    if (c[0] == '|' || c[0] == 'X' || c[1] == 'X')
        return false;
    const int a = LaDecodeReport::colourCodeDigit(c[0]), b = LaDecodeReport::colourCodeDigit(c[1]);
    if (a < 0 || b < 0)
        return false;
    *textColour = colours[a];
    *background = colours[b];
    return true;
}

// Walks the fields from the start of the line on each call. Asking for a column past the last
// field gives an empty result, as do column 0 and an exhausted reader.
QByteArray cReportTextReader::cellText(int column) const {
    if (column <= 0 || exhausted())
        return QByteArray();
    const char* e = nullptr;
    const char* s = lineFields(&e);
    const char *b = nullptr, *fe = nullptr;
    for (int i = 0; s; ++i) {
        const char* next = LaDecodeReport::nextLineField(s, e, &b, &fe);
        if (i == column) {
            QByteArray cell = LaDecodeReport::unescapeCellBytes(QByteArray(b, int(fe - b)));
            // Unescaping can leave a bare comma, which would split the cell in two in the merged
            // row, so the cell is quoted again.
            if (cell.contains(','))
                cell = '"' + cell + '"';
            return cell;
        }
        s = next;
    }
    return QByteArray();
}

// ---- builder ----

void cCustRptBuilder::planColumns(const CHINFO* labels, int labelCount) {
    const int n = columns.size();
    source.fill(-1, n);
    field.fill(-1, n);
    decodeLabels.clear();
    valueLabels.clear();
    for (int j = 0; j < n; ++j) {
        const CustRptColumn& c = columns[j];
        const QString name = c.label();
        int row = -1;
        for (int i = 0; i < labelCount && row < 0; ++i)
            if (labelName(labels[i]) == name)
                row = i;
        if (row < 0)
            continue;
        if (c.kind == CustRptColumn::kLabelValue) {
            valueLabels << row;
            source[j] = -2;
            continue;
        }
        // The column may name its protocol by either the internal or the display name. If neither
        // fits, source stays -1 and the column is left blank.
        const QString protocol = decoderName(labels[row]);
        if (protocol != c.protocol() && decoderDisplayName(protocol) != c.protocol())
            continue;
        // Columns of the same decode label share one entry, so its decoder runs once and its text
        // is read by one reader.
        int k = decodeLabels.indexOf(row);
        if (k < 0) {
            k = decodeLabels.size();
            decodeLabels << row;
        }
        source[j] = k;
    }
    // Sized here, so setReport ignores reports that come before the plan. A reader that never gets
    // a text counts as exhausted.
    readers.assign(size_t(decodeLabels.size()), cReportTextReader());
    widthTables.assign(size_t(decodeLabels.size()), QList<int>());
}

void cCustRptBuilder::setReport(int k, const char* text, qint64 size, const quint32* widthTable) {
    if (k < 0 || k >= int(readers.size()))
        return;
    // The reader keeps only a pointer, so the text must stay alive until mergeRows has finished.
    readers[size_t(k)].open(text, size);
    QList<int>& w = widthTables[size_t(k)];
    w.clear();
    // A plug-in's table ends with 0; a bound keeps a missing end from running on.
    for (int i = 0; widthTable && i < 1024 && widthTable[i]; ++i)
        w << int(widthTable[i]);
}

void cCustRptBuilder::initWalker(const cSampleStore* store, const CHINFO* labels, int labelCount,
                                 quint64 divisor, LabelValueFormatter formatter) {
    // Without value labels the walker keeps its defaults, has no samples and is at its end.
    if (!valueLabels.isEmpty())
        walker.init(store, labels, labelCount, valueLabels, divisor, formatter);
}

// Turns column names into positions; a name that isn't found gives -1.
void cCustRptBuilder::planFields() {
    for (int j = 0; j < columns.size() && !stopped(); ++j) {
        if (source[j] == -1)
            field[j] = -1;
        else if (source[j] == -2)
            field[j] = walker.indexOfLabel(columns[j].column());
        else
            field[j] = readers[size_t(source[j])].columnNames.indexOf(columns[j].column());
    }
}

void cCustRptBuilder::buildPalette() {
    m_palette.clear();
    auto add = [this](ReportColour c) {
        // Since reportColour sets the top byte, 0 can only mean a colour the report didn't give,
        // and it is skipped. Black, by contrast, is 0xFF000000.
        if (c && !m_palette.contains(c))
            m_palette << c;
    };
    for (quint32 c : customReportPalette)
        add(reportColour(c));
    for (const cReportTextReader& r : readers) {
        if (stopped())
            break;
        for (ReportColour c : r.colours)
            add(c);
    }
    add(reportColour(0x000000));
    add(reportColour(0xFFFFFF));
}

int cCustRptBuilder::paletteIndex(ReportColour c) const {
    return m_palette.indexOf(c);
}

void cCustRptBuilder::writeHeader(const Sink& sink) const {
    QByteArray h("||");
    // Rows name at most 32 colours, and readers take no more from a header.
    const int n = qMin(m_palette.size(), kNameableColours);
    for (int i = 0; i < n; ++i) {
        const quint32 c = m_palette[i];
        const quint32 r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
        // Written with blue first: 0xFF9930 becomes "3099FF". The zero padding keeps each colour
        // at six characters, which the fixed offsets in open() rely on.
        h += QByteArray::number(b * 65536 + g * 256 + r, 16).toUpper().rightJustified(6, '0');
    }
    // The reader takes colours in groups of two, so an odd count is padded: 19 colours are written
    // as 20.
    if (n % 2)
        h += "FFFFFF";
    h += "||Clock";
    for (const CustRptColumn& c : columns) {
        h += ',';
        // The length is bounded by the array, so a name that fills it without a NUL is not read
        // past its end.
        h += QByteArray(c.labelName, int(qstrnlen(c.labelName, sizeof c.labelName)));
        if (c.kind != CustRptColumn::kLabelValue) {
            h += "^:";
            h += QByteArray(c.columnName, int(qstrnlen(c.columnName, sizeof c.columnName)));
        }
    }
    h += "\r\n";
    sink(h.constData(), h.size());
}

void cCustRptBuilder::mergeRows(const Sink& sink) {
    // Label values alone produce no rows; at least one decode label is needed.
    if (decodeLabels.isEmpty())
        return;
    const bool haveValues = !valueLabels.isEmpty();
    const int n = columns.size();
    std::vector<char> match(readers.size(), 0);
    // Both lines are rebuilt in place for every row: their buffers stay.
    QByteArray J, K;
    J.reserve(256);
    K.reserve(256);
    while (!stopped()) {
        bool allDone = true;
        for (cReportTextReader& r : readers)
            allDone = allDone && r.exhausted();
        if (allDone && (!haveValues || walker.atEnd()))
            break;

        // The row's clock is the smallest one among the unfinished readers and the walker.
        // lastTime only counts once the readers are exhausted, and then acts as an upper limit for
        // the walker's remaining changes.
        qint64 H = lastTime;
        bool first = true;
        for (cReportTextReader& r : readers) {
            if (r.exhausted())
                continue;
            const qint64 t = r.time();
            if (first || t < H)
                H = t;
            first = false;
        }
        if (haveValues && !walker.atEnd())
            H = qMin(H, walker.currentTime());
        for (size_t k = 0; k < readers.size(); ++k)
            match[k] = !readers[k].exhausted() && readers[k].time() == H;
        const bool walkerMatch = haveValues && !walker.atEnd() && walker.currentTime() == H;

        // J collects the colour codes and K the clock and cells. Written one after the other they
        // form a line such as "|@F7F7|@120,ab", where the first "F7" belongs to the clock.
        J.resize(0);
        J.append("|@F7", 4);
        K.resize(0);
        K.append("|@", 2);
        char number[24];
        K.append(number, int(std::to_chars(number, number + sizeof number, H).ptr - number));
        bool content = false;
        // Empty cells and single spaces don't count, so a row made only of them is not written.
        auto counts = [&content](const QByteArray& t) {
            if (t.size() > 1 || (t.size() == 1 && t[0] != ' '))
                content = true;
        };
        for (int j = 0; j < n; ++j) {
            const int s = source[j];
            if (s == -2) {
                // A label value holds until its next change, so rows between changes repeat the
                // last text. It counts as content there too.
                const QByteArray t =
                    (walkerMatch ? walker.valueText(field[j]) : walker.lastValueText(field[j])).toUtf8();
                K += ',';
                K += t;
                J += "F7";
                counts(t);
            } else if (s >= 0 && field[j] != -1 && match[size_t(s)]) {
                const cReportTextReader& r = readers[size_t(s)];
                ReportColour fg = 0, bg = 0;
                int a = kDefaultText, b = kDefaultBack;
                if (r.cellColours(field[j], &fg, &bg)) {
                    const int ia = paletteIndex(fg), ib = paletteIndex(bg);
                    // Past 32 a colour has no digit: the default pair stands in.
                    if (ia >= 0 && ib >= 0 && ia < kNameableColours && ib < kNameableColours) {
                        a = ia;
                        b = ib;
                    }
                }
                const QByteArray t = r.cellText(field[j]);
                if (t == "\r\n") {
                    K += ", ";
                } else {
                    K += ',';
                    K += t;
                    counts(t);
                }
                J += digit(a);
                J += digit(b);
            } else {
                // A column whose source has no line at this clock still gets a cell and a colour
                // pair, to keep later columns aligned.
                K += ", ";
                J += "F7";
            }
        }
        if (content) {
            sink(J.constData(), J.size());
            sink(K.constData(), K.size());
            sink("\r\n", 2);
        }
        bool moved = false;
        for (int j = 0; j < n; ++j) {
            const int s = source[j];
            if (s >= 0 && match[size_t(s)]) {
                readers[size_t(s)].advance();
                // Cleared so that a reader shared by several columns advances once per row;
                // otherwise its next lines would be lost.
                match[size_t(s)] = 0;
                moved = true;
            }
        }
        // If no reader moved, the walker must, even when its clock isn't the row's; otherwise the
        // loop would repeat the same row forever.
        if (haveValues && (walkerMatch || !moved))
            walker.next();
    }
}

// Columns without a source get no entry, so the list can be shorter than columns. The width table
// leaves out the clock, hence f - 1: field 1 uses entry 0.
QList<int> cCustRptBuilder::defaultWidths() const {
    QList<int> out;
    for (int j = 0; j < columns.size() && !stopped(); ++j) {
        const int s = source[j];
        if (s == -1)
            continue;
        if (s == -2) {
            out << 100;
            continue;
        }
        const QList<int>& table = widthTables[size_t(s)];
        const int f = field[j];
        out << (f >= 1 && f - 1 < table.size() ? table[f - 1] : 100);
    }
    return out;
}

// ---- worker ----

LaCustRptThread::LaCustRptThread(const QList<CustRptColumn>& cols, cTempFileBuffer* buffer, CustRptView* v,
                                 QList<int>* widths, std::atomic<int>* prog)
    : columns(cols), textBuffer(buffer), view(v), defaultWidths(widths), progress(prog) {}

void LaCustRptThread::run() {
    *progress = 0;
    LaLabelTable& labels = view->custLabels();
    const cSampleStore* store = view->custSampleStore();
    cCustRptBuilder b(columns);
    b.setStopFlag(&m_stop);
    qint64 lastTime = 0;
    if (store && store->sampleCount() > 0)
        if (const unsigned long long* t = store->timestamps->constAt(store->sampleCount() - 1))
            lastTime = qint64(*t);
    b.setLastTime(lastTime);
    b.planColumns(labels.records(), labels.count());
    *progress = 500;

    const QVector<int>& rows = b.decodeLabelRows();
    // The handlers are kept until the rows are merged, because the readers point at the texts
    // obtained from them.
    std::vector<std::unique_ptr<LaDecodeHandler>> handlers;
    quint64 divisor = 1, firstPs = 1;
    for (int k = 0; k < rows.size() && !m_stop; ++k) {
        handlers.emplace_back(new LaDecodeHandler);
        LaDecodeHandler* h = handlers.back().get();
        // A throwing plug-in is reported and its label stays empty.
        connect(h, &LaDecodeHandler::sig_Exception, this, &LaCustRptThread::sig_Exception,
                Qt::DirectConnection);
        // A label whose handler can't be prepared gets no report: its reader stays exhausted and
        // its columns blank.
        if (!view->prepareDecodeHandler(rows[k], h) || m_stop)
            continue;
        h->decodeNow(false);
        if (m_stop)
            break;
        h->openReport(nullptr);
        qint64 size = 0;
        const char* text = h->reportText(&size);
        b.setReport(k, text, size, h->columnWidthTable());
        divisor = h->ps();
        if (k == 0)
            firstPs = h->ps();
        *progress += 4500 / rows.size();
    }
    // The walker's clocks are compared with those in the reports, so its timestamps are divided by
    // a decoder's ps().
    b.initWalker(store, labels.records(), labels.count(), divisor, view->labelValueFormatter());
    *progress = 5000;
    b.planFields();
    *progress = 5500;
    b.buildPalette();
    *progress = 6000;
    const cCustRptBuilder::Sink sink = [this](const char* p, int n) { textBuffer->append(p, n); };
    b.writeHeader(sink);
    *progress = 6500;
    b.mergeRows(sink);
    *progress = 9500;
    textBuffer->append(nullptr, 0);
    *defaultWidths = b.defaultWidths();
    handlers.clear();
    // On a stop, a failed mapping or a buffer error the result keeps its null text.
    if (!m_stop) {
        const uchar* text = textBuffer->map(0);
        if (text && !textBuffer->hasError()) {
            m_result.text = reinterpret_cast<const char*>(text);
            m_result.psPerSample = rows.isEmpty() ? 1 : firstPs;
            m_result.triggerTime = view->custTriggerTime();
        }
    }
    // Sent after a stop or failure as well, so a receiver must check the result's text for null.
    // The result is filled in before this point.
    emit sig_CustReportReady();
}
