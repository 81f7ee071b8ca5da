#include "engine/reports/PARecordExport.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/reports/PAFilterModel.h"

#include <vector>

namespace {

constexpr quint64 kNoTime = ~quint64(0);
constexpr quint64 kPsPerMs = 1000000000ULL;
// The table model's time display modes.
enum { TimeElapsed = 0, TimeDateTime = 1, TimeSampleCount = 2, TimeFromZero = 3 };

const char kHex[] = "0123456789ABCDEF";
// Bytes of a byte-array cell written per room asked of the buffer.
constexpr int kRoomBytes = 4096;

// Hex digits in capitals, zeros in front up to width.
char* writeHex(char* p, quint32 v, int width) {
    char tmp[8];
    int n = 0;
    do {
        tmp[n++] = kHex[v & 15];
        v >>= 4;
    } while (v);
    for (int k = n; k < width; ++k)
        *p++ = '0';
    while (n)
        *p++ = tmp[--n];
    return p;
}

// A character of the Latin-1 range in UTF-8.
char* writeLatin1(char* p, uint c) {
    if (c < 0x80) {
        *p++ = char(c);
    } else {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return p;
}

void putText(PAExportBytes& out, const QString& s) {
    const int n = s.size();
    const QChar* c = s.constData();
    char* p = out.room(n);
    for (int i = 0; i < n; ++i) {
        const ushort u = c[i].unicode();
        if (u >= 0x80) {
            const QByteArray utf8 = s.toUtf8();
            out.put(utf8.constData(), utf8.size());
            return;
        }
        p[i] = char(u);
    }
    out.setEnd(p + n);
}

// "[", "*" and "]" around a value by its flag byte, as the table marks them.
template <typename Write> char* decorated(char* p, quint32 flags, Write write) {
    if (flags & 2)
        *p++ = '[';
    p = write(p);
    if (flags & 1)
        *p++ = '*';
    if (flags & 4)
        *p++ = ']';
    return p;
}

char* writeNumber(char* p, quint32 value, int format, int valueType) {
    switch (format) {
    case 6:
        return writeHex(p, value, 2);
    case 7:
    case 9:
        return writeHex(p, value, 4);
    case 8:
        return writeHex(p, value, valueType == 3 ? 2 : 8);
    case 11:
        return writeHex(p, value, 1);
    case 13:
        return writeLatin1(p, value & 0xff);
    case 14:
        return writeHex(p, value, 6);
    default:
        return patext::writeInt(p, qint32(value));
    }
}

} // namespace

// Record-type names met in one block of rows, each turned into UTF-8 once.
struct PARecordExportSource::Names {
    struct Entry {
        qint64 key;
        QByteArray text;
    };
    std::vector<Entry> entries;
    const QByteArray& get(PAProtocolInstance* instance, int valueType, int code) {
        const qint64 key = (qint64(valueType) << 32) | quint32(code);
        for (const Entry& e : entries)
            if (e.key == key)
                return e.text;
        if (entries.size() >= 64)
            entries.clear();
        entries.push_back({key, instance->recordTypeName(code).toUtf8()});
        return entries.back().text;
    }
};

struct PARecordExportSource::Row {
    int row = 0;    // row of the table
    int source = 0; // row of the list
    const PAReportRecord* rec = nullptr;
    const PAReportRecord* prev = nullptr; // the shown row before, when there is one
};

PARecordExportSource::PARecordExportSource(Settings settings) : m_s(std::move(settings)) {
    m_clock = PAWallClock(m_s.start);
    if (m_clock.isValid()) {
        quint64 last = m_s.lastTime;
        if (last == 0 && m_s.list && !m_s.list->isEmpty())
            last = m_s.list->at(m_s.list->count() - 1)->timestamp;
        m_startEndDiffer = m_clock.day(0) != m_clock.day(last / kPsPerMs);
    }
    for (int c = 0; c < m_s.titles.size(); ++c) {
        m_valueTypes.push_back(c > 0 && m_s.layout ? m_s.layout->cellValueType(c - 1) : 0);
        m_formats.push_back(m_s.formats.value(c));
    }
}

bool PARecordExportSource::hiding() const {
    return m_s.filter && m_s.filter->isHidingRows();
}

int PARecordExportSource::rowCount() const {
    if (m_s.listRows)
        return m_s.listRows->sources.size();
    return hiding() ? m_s.filter->acceptedCount() : m_s.rows;
}

QString PARecordExportSource::title(int column) const {
    return m_s.listRows ? m_s.listRows->titles.value(column) : m_s.titles.value(column);
}

// prevSource: the source row of table row row - 1 when the caller knows it,
// else -2; -3 when the row before is not needed.
bool PARecordExportSource::rowAt(int row, int prevSource, Row* out) const {
    const bool hide = hiding();
    out->row = row;
    out->source = hide ? m_s.filter->proxyRowToSource(row) : row;
    if (out->source < 0)
        return false;
    const PARecordList* list = m_s.list;
    out->rec = out->source < m_s.rows ? list->at(quint64(out->source)) : nullptr;
    out->prev = nullptr;
    if (!hide) {
        if (out->source >= 1)
            out->prev = list->at(quint64(out->source - 1));
    } else if (row > 0 && prevSource != -3) {
        if (prevSource == -2)
            prevSource = m_s.filter->proxyRowToSource(row - 1);
        if (prevSource >= 0)
            out->prev = list->at(quint64(prevSource));
    }
    return true;
}

void PARecordExportSource::writeTime(PAExportBytes& out, const Row& row) const {
    const PAReportRecord& rec = *row.rec;
    const int s = row.source;
    quint64 a = 0, b = 0;
    if (m_s.timeMode == TimeFromZero && s >= 1) {
        const PAReportRecord* r1 = m_s.list->at(1);
        a = r1 ? r1->timestamp : 0;
        if (s >= 2)
            b = a;
    }
    const quint64 diff = rec.timestamp - a;
    quint64 prev = 0;
    if (s >= 1 && row.prev)
        prev = row.prev->timestamp - b;
    if (diff == kNoTime)
        return;
    char* const begin = out.room(3 * patext::kMaxTimeText);
    char* p = begin;
    if (m_s.timeMode == TimeSampleCount) {
        out.setEnd(patext::writeUInt(p, diff));
        return;
    }
    if (m_s.timeMode == TimeDateTime && m_clock.isValid()) {
        const quint64 ms = diff / kPsPerMs;
        const PAWallClock::Moment at = m_clock.at(ms);
        const bool showDate = s < 2 || (m_startEndDiffer && s % 20 == 0);
        p = PAWallClock::writeTime(p, at);
        *p++ = '.';
        const quint32 rest = quint32(diff - ms * kPsPerMs);
        const quint32 us = rest / 1000000;
        p = patext::writePadded(p, us, 3);
        *p++ = '.';
        p = patext::writePadded(p, (rest - us * 1000000) / 1000, 3);
        if (s >= 1) {
            p = patext::writeDelta(p, prev, diff, m_s.durationNs);
            if (!p)
                return;
        }
        if (showDate || prev == 0 || !m_clock.sameDay(at, prev / kPsPerMs)) {
            std::memcpy(p, " (", 2);
            p = m_clock.writeDate(p + 2, at);
            *p++ = ')';
        }
        out.setEnd(p);
        return;
    }
    p = patext::writeElapsed(p, diff);
    if (s >= 1) {
        p = patext::writeDelta(p, prev, diff, m_s.durationNs);
        if (!p)
            return;
    }
    out.setEnd(p);
}

bool PARecordExportSource::writeCell(PAExportBytes& out, const Row& row, int column, Names& names) const {
    if (column == m_s.detailColumn && m_s.detailText) {
        putText(out, m_s.detailText(row.source, column));
        return false;
    }
    if (!row.rec)
        return true;
    if (column == 0) {
        writeTime(out, row);
        return true;
    }
    const PAReportRecord& rec = *row.rec;
    const int cell = column - 1;
    if (cell >= PAReportRecord::kCellCount || rec.cells.isNull(cell))
        return true;
    const int valueType = m_valueTypes[size_t(column)];
    const int format = m_formats[size_t(column)];
    switch (valueType) {
    case 2:
    case 3:
    case 5: {
        quint32 value, flags;
        parec::splitNumber(valueType, quint32(rec.cells.toInt(cell)), &value, &flags);
        char* p =
            decorated(out.room(32), flags, [&](char* q) { return writeNumber(q, value, format, valueType); });
        *p++ = ' ';
        out.setEnd(p);
        return format != 13;
    }
    case 4: {
        QString info;
        if (parec::textInRawColumn(rec, cell, &info)) {
            putText(out, info);
            return false;
        }
        int size;
        QByteArray copy;
        const uchar* a = rec.cells.bytesOf(cell, &size, &copy);
        if (size == 0) {
            out.put("Exception", 9);
            return true;
        }
        // Data and flag bytes by the layout tag, as the table splits them.
        const int tag = a[0];
        const uchar* data = a + 1;
        const uchar* flags = nullptr;
        int n = size - 1;
        if (tag == 2) {
            n = (size - 1) / 2;
            flags = a + 1 + n;
        } else if (tag == 3) {
            n = 0;
            if (size > 6) {
                data = a + 6;
                n = size - 6;
                if (a[5] == 2) {
                    n /= 2;
                    flags = data + n;
                }
            }
        } else if (tag == 4) {
            n = qMin(1, size - 1);
        }
        if (tag == 5) {
            for (int k = 0; k < n;) {
                // Room asked in pieces, so a huge cell needs no huge count.
                char* p = out.room(2 * kRoomBytes);
                for (const int e = qMin(n, k + kRoomBytes); k < e; ++k) {
                    *p++ = kHex[data[k] >> 4];
                    *p++ = kHex[data[k] & 15];
                }
                out.setEnd(p);
            }
            return true;
        }
        char* p = out.room(8 * kRoomBytes);
        for (int k = 0; k < n; ++k) {
            if (k % kRoomBytes == 0 && k > 0) {
                out.setEnd(p);
                p = out.room(8 * kRoomBytes);
            }
            const int g = k % 32;
            if (g == 8 || g == 16 || g == 24) {
                *p++ = ' ';
                *p++ = ' ';
            }
            const uint b = data[k];
            if (flags) {
                p = decorated(p, flags[k], [b](char* q) {
                    *q++ = kHex[b >> 4];
                    *q++ = kHex[b & 15];
                    return q;
                });
            } else {
                *p++ = kHex[b >> 4];
                *p++ = kHex[b & 15];
            }
            *p++ = ' ';
        }
        out.setEnd(p);
        return true;
    }
    case 9:
    case 11: {
        if (rec.cells.type(cell) == PARecordCells::Text) {
            putText(out, rec.cells.value(cell).toString());
            return false;
        }
        if (!m_s.instance)
            return true;
        const int code = rec.cells.toInt(cell);
        const QByteArray& name = names.get(m_s.instance, valueType, valueType == 9 ? (code & 0xff) : code);
        out.put(name.constData(), name.size());
        return false;
    }
    case 10: {
        QString text;
        if (parec::textInRawColumn(rec, cell, &text)) {
            putText(out, text);
            return false;
        }
        QByteArray bytes;
        if (m_s.intRawData) {
            const qint32 v = rec.cells.toInt(cell);
            bytes = QByteArray(reinterpret_cast<const char*>(&v), 4);
        } else {
            bytes = rec.cells.value(cell).toByteArray();
        }
        if (bytes.isEmpty() || !m_s.instance)
            return true;
        putText(out, m_s.instance->describeRawData(&bytes));
        return false;
    }
    default:
        break;
    }
    // Text columns and any other: the cell as its variant prints.
    const PARecordCells::Type t = rec.cells.type(cell);
    if (t == PARecordCells::Int) {
        out.setEnd(patext::writeInt(out.room(16), rec.cells.toInt(cell)));
        return true;
    }
    if (t == PARecordCells::UInt) {
        out.setEnd(patext::writeUInt(out.room(16), quint32(rec.cells.toInt(cell))));
        return true;
    }
    const char* text;
    int n;
    if (rec.cells.textView(cell, &text, &n)) {
        // Latin-1 in place, in pieces so that a long text asks for bounded room.
        for (int done = 0; done < n;) {
            const int m = qMin(n - done, 2048);
            char* p = out.room(2 * m);
            for (int k = 0; k < m; ++k)
                p = writeLatin1(p, uchar(text[done + k]));
            out.setEnd(p);
            done += m;
        }
        return false;
    }
    putText(out, rec.cells.value(cell).toString());
    return false;
}

int PARecordExportSource::appendRows(PAExportBytes& out, int first, int end, int firstColumn, int columns,
                                     const PAReportWriter& writer) const {
    if (m_s.listRows)
        return appendListRows(out, first, end, firstColumn, columns, writer);
    const int columnCount = m_s.titles.size();
    const bool timeShown = firstColumn == 0 && columns > 0;
    Names names;
    Row row;
    int prevSource = -2;
    int written = 0;
    for (int r = first; r < end; ++r) {
        const bool ok = rowAt(r, timeShown ? prevSource : -3, &row);
        prevSource = ok ? row.source : -1;
        for (int i = 0; ok && i < columns; ++i) {
            const int column = firstColumn + i;
            if (column >= columnCount)
                break;
            if (i > 0)
                out.put(',');
            if (column == m_s.detailColumn && writeDump(out, row, column, i, i == 0, writer))
                continue;
            const int at = writer.beginField(out);
            const bool plain = writeCell(out, row, column, names);
            writer.endField(out, at, i, i == 0, plain);
        }
        out.put("\r\n", 2);
        ++written;
    }
    return written;
}

// The detail of a raw-data cell is a dump in markup, which the writer turns
// into its character data on lines of their own. The dump's text is written
// here as that: the header, then per line of 8 bytes the offset, the bytes
// in hex and their characters. Cells whose markup the writer would keep (no
// bytes, a "\\n" pair the markup spells wrong) or cut (a size limit) take
// the detail text.
bool PARecordExportSource::writeDump(PAExportBytes& out, const Row& row, int column, int prior, bool first,
                                     const PAReportWriter& writer) const {
    if (!row.rec || column == 0)
        return false;
    const PAReportRecord& rec = *row.rec;
    const int cell = column - 1;
    if (cell >= PAReportRecord::kCellCount || rec.cells.isNull(cell) || m_valueTypes[size_t(column)] != 4)
        return false; // the table's text is the detail
    QString info;
    if (parec::textInRawColumn(rec, cell, &info))
        return false;
    int size;
    QByteArray copy;
    const uchar* a = rec.cells.bytesOf(cell, &size, &copy);
    if (size == 0 || a[0] == 3 || a[0] == 4 || a[0] == 5)
        return false;          // "Exception", the protocol's detail, the hex run
    if (rec.cells.isNull(0)) { // no detail: an empty field
        writer.endField(out, writer.beginField(out), prior, first, true);
        return true;
    }
    const uchar* data = a + 1;
    const int n = a[0] == 2 ? (size - 1) / 2 : size - 1;
    constexpr int kPerLine = 8;
    if (n == 0 || writer.limitBytes >= 0 || (writer.splitTimestamp && first))
        return false;
    for (int k = 1; k < n; ++k)
        if (data[k] == 'n' && data[k - 1] == '\\' && k % kPerLine != 0)
            return false;
    int digits = 0;
    for (qint64 span = 1; span < n; span *= 16)
        ++digits;
    const bool csv = writer.csv;
    if (csv)
        out.put('"');
    static const char kStart[] = "\r\n\n[Raw Data]\n";
    static const char kHead[] = " 0  1  2  3  4  5  6  7   ASCII\n";
    char* p = out.room(int(sizeof kStart + sizeof kHead) + digits + 2);
    std::memcpy(p, kStart, sizeof kStart - 1);
    p += sizeof kStart - 1;
    for (int k = 0; k < digits + 2; ++k)
        *p++ = ' ';
    std::memcpy(p, kHead, sizeof kHead - 1);
    out.setEnd(p + sizeof kHead - 1);
    for (int line = 0; line < n; line += kPerLine) {
        p = out.room(64 + digits);
        p = writeHex(p, quint32(line), digits);
        *p++ = 'h';
        *p++ = ' ';
        const int e = qMin(n, line + kPerLine);
        for (int k = line; k < line + kPerLine; ++k) {
            if (k < e) {
                *p++ = kHex[data[k] >> 4];
                *p++ = kHex[data[k] & 15];
            } else {
                *p++ = ' ';
                *p++ = ' ';
            }
            *p++ = ' ';
        }
        *p++ = ' ';
        for (int k = line; k < e; ++k) {
            const uchar b = data[k];
            const char c = b < 32 || b > 126 ? '.' : char(b);
            if (csv && c == '"')
                *p++ = '"';
            *p++ = c;
        }
        *p++ = '\n';
        out.setEnd(p);
    }
    p = out.room(4 + prior);
    *p++ = '\r';
    *p++ = '\n';
    for (int k = 0; k < prior; ++k)
        *p++ = ',';
    if (csv)
        *p++ = '"';
    out.setEnd(p);
    return true;
}

// ---- result lists ----

// The record the table shows at a source row: none past its rows or hidden.
const PAReportRecord* PARecordExportSource::shownRecord(int source) const {
    if (source < 0 || source >= m_s.rows)
        return nullptr;
    if (hiding() && m_s.filter->acceptedPosition(source) < 0)
        return nullptr;
    return m_s.list->at(quint64(source));
}

// The time a list reads for a source row: 0 for none.
quint64 PARecordExportSource::listTime(int source) const {
    const PAReportRecord* rec = shownRecord(source);
    if (!rec)
        return 0;
    quint64 a = 0;
    if (m_s.timeMode == TimeFromZero && source >= 1) {
        const PAReportRecord* r1 = m_s.list->at(1);
        a = r1 ? r1->timestamp : 0;
    }
    const quint64 diff = rec->timestamp - a;
    return diff == kNoTime ? 0 : diff;
}

bool PARecordExportSource::writeListTime(PAExportBytes& out, int row) const {
    const PAListRows& l = *m_s.listRows;
    const quint64 time = listTime(l.sources[row]);
    quint64 prev = time;
    const bool delta = row > 0 && l.sources[row - 1] != -1;
    if (delta)
        prev = listTime(l.sources[row - 1]);
    bool plain = true;
    if (m_s.timeMode == TimeDateTime) {
        putText(out, l.wallTime ? l.wallTime(time, prev, row <= 1) : QString());
        plain = false;
    } else {
        out.setEnd(patext::writeElapsed(out.room(patext::kMaxTimeText), time));
    }
    char* p = out.room(patext::kMaxTimeText);
    if (!delta) {
        std::memcpy(p, " 0", 2);
        out.setEnd(p + 2);
    } else if (char* e = patext::writeDelta(p, prev, time, false)) {
        out.setEnd(e);
    }
    return plain;
}

int PARecordExportSource::appendListRows(PAExportBytes& out, int first, int end, int firstColumn, int columns,
                                         const PAReportWriter& writer) const {
    const PAListRows& l = *m_s.listRows;
    Names names;
    Row row;
    int written = 0;
    for (int r = first; r < end; ++r) {
        row.row = r;
        row.source = l.sources[r];
        row.rec = shownRecord(row.source);
        for (int i = 0; i < columns; ++i) {
            const int column = firstColumn + i;
            if (column >= l.columnCount)
                break;
            if (i > 0)
                out.put(',');
            const int at = writer.beginField(out);
            bool plain = true;
            if (column == 0) {
                out.setEnd(patext::writeInt(out.room(16), l.numbers[r]));
            } else {
                const int shows = l.tableColumns.value(column - 1);
                if (shows <= 0)
                    plain = writeListTime(out, r);
                else if (shows < m_s.titles.size())
                    plain = writeCell(out, row, shows, names);
            }
            writer.endField(out, at, i, i == 0, plain);
        }
        out.put("\r\n", 2);
        ++written;
    }
    return written;
}

bool PARecordExportSource::cellText(int row, int column, QString* out) const {
    Row r;
    if (column >= m_s.titles.size() || !rowAt(row, -2, &r))
        return false;
    QByteArray bytes;
    {
        PAExportBytes b(bytes);
        Names names;
        writeCell(b, r, column, names);
    }
    *out = QString::fromUtf8(bytes);
    return true;
}
