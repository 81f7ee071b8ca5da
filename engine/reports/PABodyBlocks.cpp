#include "engine/reports/PABodyBlocks.h"

#include "engine/foundation/SharedProgress.h"
#include "engine/foundation/vQDataStream.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <QtEndian>
#include <cstring>

namespace pabody {

namespace {

constexpr int kChunk = 1 << 18;
constexpr qint64 kMaxStatItemsTotal = 1 << 20;

QString tr(const char* text) {
    return QString::fromLatin1(text);
}

// ---- writing: records are built in a local buffer and handed to the
// stream in large runs ----
class OutBuf {
public:
    explicit OutBuf(vQDataStream& s) : m_s(s), m_buf(new char[kChunk + kSlack]) {}
    ~OutBuf() { flush(); }
    void u8(quint8 v) { *m_pos++ = char(v); }
    void u16(quint16 v) {
        qToBigEndian(v, m_pos);
        m_pos += 2;
    }
    void u32(quint32 v) {
        qToBigEndian(v, m_pos);
        m_pos += 4;
    }
    void u64(quint64 v) {
        qToBigEndian(v, m_pos);
        m_pos += 8;
    }
    // Values of one cell fit in the slack; longer runs go through here.
    void raw(const char* p, int n) {
        if (n > kSlack / 2) {
            flush();
            m_s.writeRawData(p, n);
            return;
        }
        std::memcpy(m_pos, p, size_t(n));
        m_pos += n;
        maybeFlush();
    }
    void maybeFlush() {
        if (m_pos - m_buf.get() >= kChunk)
            flush();
    }
    void flush() {
        if (m_pos == m_buf.get())
            return;
        m_s.writeRawData(m_buf.get(), int(m_pos - m_buf.get()));
        m_pos = m_buf.get();
    }

private:
    static constexpr int kSlack = 8192;
    vQDataStream& m_s;
    std::unique_ptr<char[]> m_buf;
    char* m_pos = m_buf.get();
};

bool isInt64Format(int f) {
    switch (f) {
    case 1:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
        return true;
    default:
        return false;
    }
}

// A 16-bit cell holds a number with its flag byte in bits 8-15. Address
// cells keep their flag byte in bits 24-31 (value type 5); it moves down
// into the 16 bits, and back up when read (flagByteOf).
quint16 shortCell(quint32 v) {
    if ((v & 0x00ffff00u) == 0 && (v >> 24))
        return quint16((v & 0xffu) | ((v >> 16) & 0xff00u));
    return quint16(v);
}

// Writes one cell by its column format; false when a byte array is too
// long for any reader. The cells of a row are written in column order
// through one walk.
bool writeCell(OutBuf& o, const PARecordCells& c, PARecordCells::Walk& w, int i, int f) {
    const PARecordCells::Type t = w.seek(i);
    if (t == PARecordCells::Null) {
        o.u8(0);
        return true;
    }
    o.u8(1);
    if (f == 2) {
        int n = 0;
        // Wide texts have no Latin-1 body and go through their value.
        const char* p = t == PARecordCells::Text ? reinterpret_cast<const char*>(w.body(&n)) : nullptr;
        QByteArray keep;
        if (!p) {
            keep = c.value(i).toString().toLatin1();
            p = keep.constData();
            n = keep.size();
        }
        o.u32(quint32(n + 1));
        o.raw(p, n);
        o.u8(0);
        o.maybeFlush();
    } else if (f == 3 || f == 12) {
        const uchar* p = nullptr;
        int n = 0;
        QByteArray keep;
        if (t == PARecordCells::Bytes) {
            p = w.body(&n);
        } else {
            keep = c.value(i).toByteArray();
            p = reinterpret_cast<const uchar*>(keep.constData());
            n = keep.size();
        }
        if (n > kMaxCellBytes)
            return false;
        o.u32(quint32(n));
        if (n > 0) {
            o.u32(quint32(n));
            o.raw(reinterpret_cast<const char*>(p), n);
        }
        o.maybeFlush();
    } else if (f == 6 || f == 13) {
        const bool word = t == PARecordCells::Int || t == PARecordCells::UInt;
        o.u16(shortCell(quint32(word ? w.word() : c.toInt(i))));
    } else if (isInt64Format(f)) {
        qint64 v;
        if (t == PARecordCells::Int)
            v = qint64(w.word());
        else if (t == PARecordCells::UInt)
            v = qint64(quint32(w.word()));
        else
            v = c.value(i).toLongLong();
        o.u64(quint64(v));
    }
    return true;
}

// ---- reading: a look-ahead over the stream that never takes more bytes
// than the block is known to still hold ----
class InBuf {
public:
    explicit InBuf(vQDataStream& s) : m_s(s) { m_buf.resize(kChunk); }
    // owed: bytes the block certainly still holds from the read position.
    qint64 owed = 0;
    bool failed = false;

    bool need(int k) {
        const int avail = m_end - m_pos;
        if (avail >= k)
            return true;
        if (failed)
            return false;
        if (m_pos > 0) {
            std::memmove(m_buf.data(), m_buf.constData() + m_pos, size_t(avail));
            m_end = avail;
            m_pos = 0;
        }
        qint64 want = qMax<qint64>(k, qMin<qint64>(owed, m_buf.size())) - avail;
        if (avail + want > m_buf.size())
            m_buf.resize(int(avail + want));
        if (!readRawFully(m_s, m_buf.data() + m_end, int(want))) {
            failed = true;
            return false;
        }
        m_end += int(want);
        return true;
    }
    const uchar* take(int k) {
        const uchar* p = reinterpret_cast<const uchar*>(m_buf.constData()) + m_pos;
        m_pos += k;
        owed -= k;
        return p;
    }
    bool u8(quint8* v) {
        if (!need(1))
            return false;
        *v = *take(1);
        return true;
    }
    // A big-endian number of the stream.
    template <typename T> bool bigEndian(T* v) {
        if (!need(int(sizeof(T))))
            return false;
        *v = qFromBigEndian<T>(take(int(sizeof(T))));
        return true;
    }
    bool u16(quint16* v) { return bigEndian(v); }
    bool u32(quint32* v) { return bigEndian(v); }
    bool u64(quint64* v) { return bigEndian(v); }
    bool atBufferedEnd() const { return m_pos == m_end; }

private:
    vQDataStream& m_s;
    QByteArray m_buf;
    int m_pos = 0;
    int m_end = 0;
};

void setNumberCell(PARecordCells& c, int i, qint64 v) {
    if (v >= INT_MIN && v <= INT_MAX)
        c.setInt(i, int(v));
    else if (v > 0 && v <= qint64(0xffffffffu))
        c.setUInt(i, uint(v));
    else
        c.setValue(i, QVariant(qulonglong(v)));
}

// The characters of a stored text field up to its first zero, in place in
// the look-ahead; *n is 0 for a null text.
bool takeText(InBuf& in, const char** p, int* n, QString* why) {
    quint32 len = 0;
    *n = 0;
    if (!in.u32(&len))
        return false;
    if (len == 0)
        return true;
    if (len > quint32(kMaxTextBytes) + 1) {
        *why = tr("records block: a text of %1 bytes is out of range").arg(len);
        return false;
    }
    in.owed += len;
    if (!in.need(int(len)))
        return false;
    *p = reinterpret_cast<const char*>(in.take(int(len)));
    *n = int(qstrnlen(*p, len));
    return true;
}

// A text field through the look-ahead into the reader's scratch text (no
// allocation once it has grown); null for length 0.
bool readText(InBuf& in, QString* out, bool* isNull, QString* why) {
    const char* p = nullptr;
    int n = 0;
    if (!takeText(in, &p, &n, why))
        return false;
    *isNull = p == nullptr;
    if (*isNull)
        return true;
    out->resize(n);
    QChar* d = out->data();
    for (int k = 0; k < n; ++k)
        d[k] = QChar(ushort(p[k]));
    return true;
}

quint64 parseStoredText(const QString& t) {
    if (t == QLatin1String("true"))
        return 1;
    if (t == QLatin1String("false"))
        return 0;
    return t.trimmed().toULongLong();
}

// flagHigh: the column keeps its flag byte in bits 24-31 (value type 5).
bool readCell(InBuf& in, PARecordCells& c, int i, int f, bool textStored, bool flagHigh, QString& t,
              QString* why) {
    if (textStored) {
        bool isNull = false;
        in.owed += 4;
        if (!readText(in, &t, &isNull, why))
            return false;
        if (!isNull)
            setNumberCell(c, i, qint64(parseStoredText(t)));
        return true;
    }
    if (f == 2) {
        // Latin-1 characters up to the first zero, straight into the cell.
        const char* p = nullptr;
        int n = 0;
        in.owed += 4;
        if (!takeText(in, &p, &n, why))
            return false;
        if (p)
            c.setLatin1(i, p, n);
        return true;
    }
    if (f == 3 || f == 12) {
        quint32 n = 0;
        in.owed += 4;
        if (!in.u32(&n))
            return false;
        if (n == 0)
            return true;
        if (n > quint32(kMaxCellBytes)) {
            *why = tr("records block: a cell of %1 bytes is out of range").arg(qint32(n));
            return false;
        }
        quint32 m = 0;
        in.owed += 4 + qint64(n);
        if (!in.u32(&m))
            return false;
        if (m != n) {
            *why = tr("records block: a cell states %1 bytes and holds %2").arg(n).arg(m);
            return false;
        }
        if (!in.need(int(n)))
            return false;
        c.setBytes(i, in.take(int(n)), int(n));
        return true;
    }
    if (f == 6 || f == 13) {
        quint16 v = 0;
        in.owed += 2;
        if (!in.u16(&v))
            return false;
        if (flagHigh && (v & 0xff00u))
            c.setUInt(i, (v & 0xffu) | (quint32(v >> 8) << 24));
        else
            c.setInt(i, qint16(v));
        return true;
    }
    if (f >= 1 && f <= 14) {
        quint64 v = 0;
        in.owed += 8;
        if (!in.u64(&v))
            return false;
        setNumberCell(c, i, qint64(v));
    }
    return true;
}

// ---- statistics ----
struct StatRecord {
    qint16 id;
    qint16 second;
    char caption[64];
    qint32 first;
    qint32 count;
    qint32 third;
    quint8 hasChildren;
    quint8 zero81[3];
    qint32 rowCount;
    quint8 zero88[4];
};
static_assert(sizeof(StatRecord) == kStatRecordSize, "statistics item record size");
static_assert(offsetof(StatRecord, caption) == 4 && offsetof(StatRecord, first) == 68 &&
                  offsetof(StatRecord, hasChildren) == 80 && offsetof(StatRecord, rowCount) == 84,
              "statistics item record layout");
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "raw records are the in-memory ones");

struct StatRange {
    bool on = false;
    qint64 s = 0, e = 0;
    bool whole = false;
};

void writeStatList(vQDataStream& s, const QList<PTC_STAT>* list, const StatRange& r) {
    const int n = list ? list->size() : 0;
    s.writeInt32(n).writeInt32(kStatRecordSize);
    for (int k = 0; k < n; ++k) {
        const PTC_STAT& item = list->at(k);
        QVector<qint32> rows;
        rows.reserve(item.records.size());
        for (int row : item.records) {
            if (!r.on)
                rows.append(row);
            else if (row >= r.s && row <= r.e)
                rows.append(qint32(row - r.s + 1));
        }
        StatRecord rec;
        std::memset(&rec, 0, sizeof rec);
        rec.id = item.id;
        rec.second = item.subCount;
        std::memcpy(rec.caption, item.caption, sizeof rec.caption);
        rec.caption[63] = 0;
        rec.first = item.key;
        rec.count = item.count;
        rec.third = item.bytes;
        if (r.on && !(item.count == -1 || item.count == rows.size() || r.whole)) {
            rec.count = rows.size();
            rec.third = -1;
        }
        const bool children = item.children && !item.children->isEmpty();
        rec.hasChildren = children ? 1 : 0;
        rec.rowCount = rows.size();
        s.writeRawData(reinterpret_cast<const char*>(&rec), int(sizeof rec));
        // The row numbers are stream integers, unlike the raw record before them.
        if (!rows.isEmpty()) {
            for (qint32& row : rows)
                row = qToBigEndian(row);
            s.writeRawData(reinterpret_cast<const char*>(rows.constData()), rows.size() * 4);
        }
        if (children)
            writeStatList(s, item.children, r);
    }
}

struct StatReadState {
    qint64 items = 0;
    qint64 rows = 0;
};

bool readStatList(vQDataStream& s, QList<PTC_STAT>* out, int depth, StatReadState* st, QString* why) {
    if (depth > kMaxStatDepth) {
        *why = tr("statistics block: lists nested deeper than %1").arg(kMaxStatDepth);
        return false;
    }
    qint32 n = 0, size = 0;
    s.readInt32(n).readInt32(size);
    if (s.hasError())
        return false;
    if (n < 0 || n > kMaxStatItems || st->items + n > kMaxStatItemsTotal) {
        *why = tr("statistics block: a list of %1 items is out of range").arg(n);
        return false;
    }
    if (!(size == kStatRecordSize || (size >= 48 && size <= 88))) {
        *why = tr("statistics block: an item record of %1 bytes").arg(size);
        return false;
    }
    st->items += n;
    for (qint32 k = 0; k < n; ++k) {
        char raw[kStatRecordSize];
        std::memset(raw, 0, sizeof raw);
        if (!readRawFully(s, raw, size))
            return false;
        PTC_STAT item;
        qint32 rowCount = 0;
        bool children = false;
        item.id = qFromLittleEndian<qint16>(raw);
        item.subCount = qFromLittleEndian<qint16>(raw + 2);
        if (size > 80) {
            std::memcpy(item.caption, raw + 4, 64);
            item.key = qFromLittleEndian<qint32>(raw + 68);
            item.count = qFromLittleEndian<qint32>(raw + 72);
            item.bytes = qFromLittleEndian<qint32>(raw + 76);
            for (int b = 80; b < (size == kStatRecordSize ? 81 : size); ++b)
                children = children || raw[b] != 0;
            if (size == kStatRecordSize)
                rowCount = qFromLittleEndian<qint32>(raw + 84);
        } else {
            std::memcpy(item.caption, raw + 4, 24);
            item.key = qFromLittleEndian<qint32>(raw + 28);
            item.count = qFromLittleEndian<qint32>(raw + 32);
            item.bytes = qFromLittleEndian<qint32>(raw + 36);
            for (int b = 40; b < 48; ++b)
                children = children || raw[b] != 0;
        }
        item.caption[63] = 0;
        if (rowCount < 0 || st->rows + rowCount > kMaxStatRows) {
            *why = tr("statistics block: an item with %1 rows is out of range").arg(rowCount);
            freeStatItemList(out);
            return false;
        }
        st->rows += rowCount;
        if (rowCount > 0) {
            QVector<qint32> rows;
            for (qint32 done = 0; done < rowCount;) {
                const int step = qMin(rowCount - done, 1 << 16);
                rows.resize(done + step);
                if (!readRawFully(s, reinterpret_cast<char*>(rows.data() + done), step * 4)) {
                    freeStatItemList(out);
                    return false;
                }
                done += step;
            }
            item.records.reserve(rowCount);
            for (qint32 r : rows)
                item.records.append(qFromBigEndian(r));
        }
        if (children) {
            item.children = new QList<PTC_STAT>;
            if (!readStatList(s, item.children, depth + 1, st, why)) {
                freeStatItemList(item.children);
                delete item.children;
                freeStatItemList(out);
                return false;
            }
        }
        out->append(item);
    }
    return true;
}

// The table count after a block's magic word: false when the stream ends, or
// (with *why told by `tooMany`) when it is not 0 to 2.
bool readTableCount(vQDataStream& s, const QString& tooMany, int* tables, QString* why) {
    s.readInt32(*tables);
    if (s.hasError())
        return false;
    if (*tables < 0 || *tables > 2) {
        *why = tooMany.arg(*tables);
        return false;
    }
    return true;
}

} // namespace

bool readRawFully(vQDataStream& s, char* out, int n) {
    return s.readRawFully(out, n);
}

bool readTextField(vQDataStream& s, QString* out, int maxBytes) {
    qint32 len = 0;
    s.readInt32(len);
    if (s.hasError() || quint32(len) > quint32(maxBytes) + 1)
        return false;
    out->clear();
    if (len == 0)
        return true;
    QByteArray b(len, '\0');
    if (!readRawFully(s, b.data(), len))
        return false;
    *out = QString::fromLatin1(b.constData(), int(qstrnlen(b.constData(), uint(len))));
    return true;
}

void writeTextField(vQDataStream& s, const QString& text) {
    const QByteArray t = text.toLatin1();
    s.writeInt32(t.size() + 1);
    s.writeRawData(t.constData(), t.size());
    s.writeInt8(0);
}

// ---- column block ----

void writeColumnBlock(vQDataStream& s, bool singleLayout, const ColumnLayout& table0,
                      const ColumnLayout* table1) {
    s.writeInt32(qint32(kColumnMagic)).writeInt8(singleLayout ? 1 : 0);
    auto layout = [&](const ColumnLayout* l) {
        const int n = l ? qMin(l->names.size(), kMaxColumns) : 0;
        s.writeInt8(qint8(n));
        for (int i = 0; i < n; ++i) {
            writeTextField(s, l->names.at(i));
            s.writeInt32(i < l->formats.size() ? l->formats.at(i) : 0);
        }
    };
    layout(&table0);
    layout(table1);
}

bool readColumnBlock(vQDataStream& s, const ColumnLayout* mainLayout, const QVector<int>& mainValueTypes,
                     ColumnBlock* out, QString* why) {
    *out = ColumnBlock();
    qint32 magic = 0;
    s.readInt32(magic);
    if (s.hasError())
        return false;
    const quint32 m = quint32(magic);
    int layouts;
    if (m == kColumnMagicOldest) {
        out->singleLayout = true;
        layouts = 1;
    } else if (m == kColumnMagicOld || m == kColumnMagic) {
        bool single = false;
        s.readBool(single);
        out->singleLayout = single;
        // Both counts are always there: a count of 0 is an empty layout,
        // whose table's records hold no cells.
        layouts = 2;
    } else {
        return !s.hasError(); // unknown: no effect
    }
    out->magic = m;
    for (int k = 0; k < layouts; ++k) {
        qint8 count = 0;
        s.readInt8(count);
        if (s.hasError())
            return false;
        if (count < 0 || count > kMaxColumns) {
            *why = tr("column block: %1 columns").arg(int(quint8(count)));
            return false;
        }
        ColumnLayout& l = out->layout[k];
        out->textStored[k] = QVector<bool>(count, false);
        for (int i = 0; i < count; ++i) {
            QString name;
            qint32 format = 0;
            if (!readTextField(s, &name, kMaxTextBytes)) {
                if (!s.hasError())
                    *why = tr("column block: a column name is out of range");
                return false;
            }
            s.readInt32(format);
            if (s.hasError())
                return false;
            // Older blocks stored raw-data columns as text.
            if (m != kColumnMagic && format == 2 && mainLayout && i < mainLayout->formats.size() &&
                mainLayout->formats.at(i) == 10 && i < mainValueTypes.size() && mainValueTypes.at(i) != 0) {
                format = 10;
                if (i >= 1)
                    out->textStored[k][i - 1] = true;
            }
            l.names << name;
            l.formats << format;
        }
    }
    out->layoutCount = layouts;
    return !s.hasError();
}

// ---- records block ----

bool writeRecordsBlock(vQDataStream& s, const RecordsTableOut* tables, int tableCount, int* progress,
                       const bool* stop, QString* why) {
    s.writeInt32(qint32(kRecordsMagic)).writeInt32(tableCount);
    qint64 total = 0;
    for (int t = 0; t < tableCount; ++t)
        total += qMax<qint64>(0, tables[t].last - tables[t].first + 1);
    const int base = progress ? *progress : 0;
    qint64 done = 0;
    for (int t = 0; t < tableCount; ++t) {
        const RecordsTableOut& tb = tables[t];
        const int cells = qMax(0, tb.formats.size() - 1);
        const PARecordList* list = tb.list;
        qint64 n = 0;
        if (list && tb.last >= tb.first) {
            // Rows past the list's end are not there to write.
            const qint64 last = qMin(tb.last, qint64(list->count()) - 1);
            if (tb.report < 0) {
                n = qMax<qint64>(0, last - tb.first + 1);
            } else {
                for (qint64 r = tb.first; r <= last; ++r)
                    n += list->at(quint64(r))->report == tb.report;
            }
        }
        s.writeInt64(n);
        {
            OutBuf o(s);
            for (qint64 r = tb.first; n > 0 && r <= tb.last; ++r) {
                const PAReportRecord* rec = list->at(quint64(r));
                if (!rec)
                    break;
                if (tb.report >= 0 && rec->report != tb.report)
                    continue;
                o.u64(rec->timestamp);
                o.u8(rec->kind);
                PARecordCells::Walk walk(rec->cells);
                for (int i = 0; i < cells; ++i) {
                    if (!writeCell(o, rec->cells, walk, i, tb.formats.at(i + 1))) {
                        *why = tr("row %1 holds a cell of more than %2 bytes").arg(r + 1).arg(kMaxCellBytes);
                        return false;
                    }
                }
                o.maybeFlush();
                if ((++done & 1023) == 0) {
                    if (progress && total > 0)
                        setProgress(progress, base + int(done * 5000 / total));
                    if (stopRequested(stop)) {
                        *why = tr("The save was cancelled.");
                        return false;
                    }
                }
            }
        }
        s.writeInt32(tb.currentRow);
    }
    if (progress)
        setProgress(progress, base + 5000);
    return !s.hasError();
}

bool readRecordsBlock(vQDataStream& s, const QList<int> formats[2], const QVector<bool> textStored[2],
                      int* progress, const bool* stop, RecordsBlock* out, QString* why,
                      const QVector<int>* valueTypes, const std::function<QString(int)>& codeText) {
    out->present = false;
    qint32 magic = 0;
    s.readInt32(magic);
    if (s.hasError())
        return false;
    int tables = 1;
    bool hasPresentBytes = true;
    if (quint32(magic) == kRecordsMagic) {
        if (!readTableCount(s, tr("records block: %1 tables"), &tables, why))
            return false;
    } else if (quint32(magic) == kRecordsMagicOld) {
        tables = 1;
    } else if (quint32(magic) == kRecordsMagicOldest) {
        tables = 1;
        hasPresentBytes = false;
    } else {
        *why = tr("records block: unknown magic %1").arg(quint32(magic), 8, 16, QLatin1Char('0'));
        return false;
    }
    out->present = true;
    out->tableCount = tables;
    const int base = progress ? *progress : 0;
    InBuf in(s);
    QString scratch;
    for (int t = 0; t < tables; ++t) {
        in.owed += 8;
        quint64 nu = 0;
        if (!in.u64(&nu))
            return false;
        const qint64 n = qint64(nu);
        if (n == -1)
            break;
        const int cells = qMax(0, formats[t].size() - 1);
        const qint64 minRecord = 9 + (hasPresentBytes ? cells : 0);
        if (n < 0 || n > kMaxRecords) {
            *why = tr("records block: %1 records").arg(n);
            return false;
        }
        RecordsTableIn& tb = out->table[t];
        tb.present = true;
        tb.list.reset(new PARecordList);
        // Reserved as the data arrives: a false count costs no memory.
        tb.list->reserve(quint64(qMin<qint64>(n, 1 << 16)));
        in.owed += n * minRecord + 4;
        QVector<int> fmt(cells);
        QVector<bool> asText(cells, false);
        QVector<bool> flagHigh(cells, false);
        QVector<bool> codeAsText(cells, false);
        for (int i = 0; i < cells; ++i) {
            fmt[i] = formats[t].at(i + 1);
            asText[i] = i < textStored[t].size() && textStored[t].at(i);
            flagHigh[i] = valueTypes && (fmt[i] == 6 || fmt[i] == 13) && valueTypes[t].value(i + 1) == 5;
            codeAsText[i] =
                codeText && valueTypes && fmt[i] == 10 && !asText[i] && valueTypes[t].value(i + 1) == 1;
        }
        PARecordList* list = tb.list.get();
        // Each record is read into one builder, whose cells the list copies
        // (long ones into its arena).
        PAReportRecord rec;
        rec.report = quint8(t);
        for (qint64 j = 0; j < n; ++j) {
            if (stopRequested(stop)) {
                *why = tr("The load was cancelled.");
                return false;
            }
            rec.cells.clear();
            quint64 time = 0;
            quint8 kind = 0;
            if (!in.u64(&time) || !in.u8(&kind))
                return false;
            rec.timestamp = time;
            rec.kind = kind;
            if (kind & 0x80)
                tb.marked.append(int(j));
            for (int i = 0; i < cells; ++i) {
                if (hasPresentBytes) {
                    quint8 present = 0;
                    if (!in.u8(&present))
                        return false;
                    if (!present)
                        continue;
                }
                if (codeAsText[i]) {
                    quint64 v = 0;
                    in.owed += 8;
                    if (!in.u64(&v))
                        return false;
                    const QByteArray text = codeText(int(v)).toLatin1();
                    if (text.isEmpty())
                        setNumberCell(rec.cells, i, qint64(v));
                    else
                        rec.cells.setLatin1(i, text.constData(), text.size());
                    continue;
                }
                if (!readCell(in, rec.cells, i, fmt[i], asText[i], flagHigh[i], scratch, why))
                    return false;
            }
            list->append(&rec);
            if (progress && (j & 1023) == 0)
                setProgress(progress, base + int((j * 5000) / qMax<qint64>(n, 1) / qMax(tables, 1) +
                                                 qint64(t) * 5000 / qMax(tables, 1)));
        }
        quint32 row = 0;
        if (!in.u32(&row))
            return false;
        tb.currentRow = qint32(row);
    }
    if (!in.atBufferedEnd()) {
        *why = tr("records block: read past its end");
        return false;
    }
    if (progress)
        setProgress(progress, base + 5000);
    return !s.hasError();
}

// ---- bookmark rows ----

void writeBookmarkRowsBlock(vQDataStream& s, const BookmarkRows& rows, int tableCount) {
    s.writeInt32(qint32(kBookmarkRowsMagic)).writeInt32(tableCount);
    for (int t = 0; t < tableCount; ++t) {
        s.writeInt32(2);
        for (int w = 0; w < 2; ++w) {
            s.writeInt32(rows.rows[t][w].size());
            for (int r : rows.rows[t][w])
                s.writeInt32(r);
        }
    }
}

bool readBookmarkRowsBlock(vQDataStream& s, BookmarkRows* out, QString* why) {
    qint32 magic = 0, tables = 0;
    s.readInt32(magic);
    if (s.hasError())
        return false;
    if (quint32(magic) != kBookmarkRowsMagic)
        return true;
    s.readInt32(tables);
    if (s.hasError() || tables < 0 || tables > 2) {
        *why = tr("bookmark rows block: %1 tables").arg(tables);
        return false;
    }
    for (int t = 0; t < tables; ++t) {
        qint32 lists = 0;
        s.readInt32(lists); // not looked at: both lists follow
        for (int w = 0; w < 2; ++w) {
            qint32 n = 0;
            s.readInt32(n);
            if (s.hasError())
                return false;
            if (n < 0 || n > kMaxBookmarkRows) {
                *why = tr("bookmark rows block: %1 rows").arg(n);
                return false;
            }
            QVector<qint32> v(n);
            if (n && !readRawFully(s, reinterpret_cast<char*>(v.data()), n * 4))
                return false;
            for (qint32 x : v)
                out->rows[t][w].append(qFromBigEndian(x));
        }
    }
    out->present = true;
    out->tableCount = tables;
    return !s.hasError();
}

// ---- statistics block ----

void writeStatBlock(vQDataStream& s, const QList<PTC_STAT>* const lists[2], int tableCount, qint64 rangeStart,
                    qint64 rangeEnd, qint64 wholeRows) {
    StatRange r;
    r.on = !(rangeStart == -1 && rangeEnd == -1);
    r.s = rangeStart <= 0 ? 1 : rangeStart;
    r.e = rangeEnd < 0 ? qint64(INT_MAX) : rangeEnd;
    r.whole = r.s == 1 && r.e == wholeRows;
    s.writeInt32(qint32(kStatMagic)).writeInt32(tableCount);
    for (int t = 0; t < tableCount; ++t)
        writeStatList(s, lists[t], r);
}

StatBlock::~StatBlock() {
    freeStatItemList(&list[0]);
    freeStatItemList(&list[1]);
}

bool readStatBlock(vQDataStream& s, StatBlock* out, QString* why) {
    qint32 magic = 0;
    s.readInt32(magic);
    if (s.hasError())
        return false;
    int tables;
    if (quint32(magic) == kStatMagic) {
        if (!readTableCount(s, tr("statistics block: %1 tables"), &tables, why))
            return false;
    } else if (quint32(magic) == kStatMagicOld) {
        tables = 1;
    } else {
        return true; // unknown: no effect
    }
    out->present = true;
    out->tableCount = tables;
    StatReadState st;
    for (int t = 0; t < tables; ++t)
        if (!readStatList(s, &out->list[t], 0, &st, why))
            return false;
    return !s.hasError();
}

} // namespace pabody
