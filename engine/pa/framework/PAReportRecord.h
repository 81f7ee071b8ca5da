#pragma once
// One row of a protocol-analyzer report: time, up to 20 cells, kind and
// report. Reports hold tens of millions of rows, so the cells are packed in
// one byte encoding: numbers, short byte arrays and short Latin-1 texts live
// inside the record (64 bytes in all). Longer cells are the same encoding
// elsewhere: in the byte arena of the record list that holds the record, or,
// for a record built outside any list, in a shared block of its own. A block
// takes cells in the order they are set, each in a slot of its own, and
// the list packs them in column order once, as it appends the record: a
// builder may set its cells in any order at the same cost.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PARecordList.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

class PAReportColumns;
class PAProtocolInstance;

class PARecordCells {
public:
    static constexpr int kCount = 20;
    enum Type { Null = 0, Int = 1, UInt = 2, Bytes = 3, Text = 4, Other = 7 };

    PARecordCells() noexcept { clearRaw(); }
    // A copy shares a shared block, and takes cells from a list's arena into
    // a block of its own: it may outlive the list.
    PARecordCells(const PARecordCells& o) {
        std::memcpy(static_cast<void*>(this), &o, sizeof(*this));
        if (m_form == kLoose)
            refBlock();
        else if (m_form == kArena)
            ownArenaCells();
    }
    PARecordCells& operator=(const PARecordCells& o) {
        if (this != &o) {
            if (o.m_form == kLoose)
                o.refBlock();
            release();
            std::memcpy(static_cast<void*>(this), &o, sizeof(*this));
            if (m_form == kArena)
                ownArenaCells();
        }
        return *this;
    }
    // A move takes the cells as they are, block and all; the source is left
    // empty (a record queued by a decoder costs no copy).
    PARecordCells(PARecordCells&& o) noexcept {
        std::memcpy(static_cast<void*>(this), &o, sizeof(*this));
        o.clearRaw();
    }
    PARecordCells& operator=(PARecordCells&& o) noexcept {
        if (this != &o) {
            release();
            std::memcpy(static_cast<void*>(this), &o, sizeof(*this));
            o.clearRaw();
        }
        return *this;
    }
    ~PARecordCells() { release(); }

    Type type(int i) const {
        if (uint(i) >= uint(kCount))
            return Null;
        const int t = int((m_types >> (3 * i)) & 7);
        return t == kWideText ? Text : t == kWideNumber ? Other : Type(t);
    }
    bool isNull(int i) const { return uint(i) >= uint(kCount) || ((m_types >> (3 * i)) & 7) == 0; }
    QVariant value(int i) const;
    // Number cells as int (UInt by its bits); other cells through QVariant.
    int toInt(int i) const;
    // The bytes of a byte-array cell without a copy; false for other cells.
    bool bytesView(int i, const uchar** data, int* n) const;
    // The bytes of cell i: in place for a byte-array cell, else the cell's
    // value as a byte array, kept in *keep.
    const uchar* bytesOf(int i, int* n, QByteArray* keep) const;
    // The Latin-1 characters of a text cell without a copy; false for other
    // cells and for texts with characters past Latin-1.
    bool textView(int i, const char** data, int* n) const;
    // The characters of cell i as 8-bit text: in place for a Latin-1 text
    // cell, else the cell's value as UTF-8, kept in *keep; "" for a null cell.
    const char* textOf(int i, int* n, QByteArray* keep) const;
    // The number of cell i when it and every cell set after it are number
    // cells (values a filter reads, kept past the shown columns), read back
    // from the end of the packed cells without walking the cells before it.
    // False when the cell is not such a cell or not packed (read it with
    // toInt).
    bool trailingWord(int i, qint32* v) const {
        if (uint(i) >= uint(kCount) || (m_form != kHere && m_form != kArena))
            return false;
        quint64 after = m_types >> (3 * i);
        int t = int(after & 7);
        if (t != Int && t != UInt)
            return false;
        int words = 0;
        for (; after; after >>= 3) {
            t = int(after & 7);
            if (t == Int || t == UInt)
                ++words;
            else if (t != Null)
                return false;
        }
        const uchar* end;
        if (m_form == kHere) {
            end = m_data + m_used;
        } else {
            ArenaRef r;
            std::memcpy(&r, m_data, sizeof r);
            end = r.data + r.size;
        }
        std::memcpy(v, end - 4 * words, 4);
        return true;
    }

    void setNull(int i);
    void setInt(int i, int v) { setWord(i, Int, quint32(v)); }
    void setUInt(int i, uint v) { setWord(i, UInt, v); }
    // 64-bit numbers, read back as a qlonglong or qulonglong variant.
    void setLongLong(int i, qint64 v) { setWideNumber(i, 0, quint64(v)); }
    void setULongLong(int i, quint64 v) { setWideNumber(i, 1, v); }
    void setBytes(int i, const void* data, int n) {
        if (fitsNext(i, n))
            putNext(i, Bytes, data, n);
        else
            setBytesSlow(i, data, n);
    }
    void setBytes(int i, const QByteArray& a) { setBytes(i, a.constData(), a.size()); }
    void setText(int i, const QString& s);
    // A text given as Latin-1 characters, without a QString.
    void setLatin1(int i, const char* s, int n) {
        if (fitsNext(i, n))
            putNext(i, Text, s, n);
        else
            setLatin1Slow(i, s, n);
    }
    // Picks the packed form by the variant's type; an invalid variant is null.
    void setValue(int i, const QVariant& v);
    // A builder cleared for its next row starts inline again: most rows fit
    // there, and one long row must not send every later row through a block
    // (its block goes back to the thread's spares for the next long one).
    void clear() {
        release();
        clearRaw();
    }
    // For a builder whose rows are nearly all long: emptied, but the block
    // it holds alone is kept for the next row's cells (clear() otherwise).
    void clearKeepingBlock();
    bool operator==(const PARecordCells& o) const;
    bool operator!=(const PARecordCells& o) const { return !(*this == o); }
    // True while the cells are kept outside the record (for tests and sizing).
    bool isSpilled() const { return (m_form == kArena || m_form == kLoose) && m_types != 0; }
    // True while they are in the arena of a record list.
    bool inArena() const { return m_form == kArena; }
    // True while every cell is inside the record, packed in column order.
    bool isInline() const { return m_form == kHere; }

    // cells[i] reads as a QVariant and takes an assignment of one, as the
    // earlier array of variants did.
    class Ref {
    public:
        Ref(PARecordCells* c, int i) : m_c(c), m_i(i) {}
        Ref& operator=(const QVariant& v) {
            m_c->setValue(m_i, v);
            return *this;
        }
        Ref& operator=(const Ref& o) {
            m_c->setValue(m_i, o.value());
            return *this;
        }
        operator QVariant() const { return value(); }
        QVariant value() const { return m_c->value(m_i); }
        bool isValid() const { return !m_c->isNull(m_i); }
        bool isNull() const { return m_c->isNull(m_i); }
        QString toString() const { return value().toString(); }
        int toInt() const { return m_c->toInt(m_i); }
        uint toUInt() const { return uint(m_c->toInt(m_i)); }
        QByteArray toByteArray() const { return value().toByteArray(); }

    private:
        PARecordCells* m_c;
        int m_i;
    };
    Ref operator[](int i) { return Ref(this, i); }
    QVariant operator[](int i) const { return value(i); }

    // Reads the cells in ascending column order, each found from the one
    // before (a lookup by index walks from the first cell every time): for
    // writers that go through a whole row.
    class Walk {
    public:
        explicit Walk(const PARecordCells& c);
        // Cell i's type; i must not be below the cell last asked for.
        Type seek(int i);
        // After seek: the number of an Int or UInt cell, the bytes of a
        // Bytes cell, the characters of a (Latin-1) Text cell.
        qint32 word() const;
        const uchar* body(int* n) const;

    private:
        const PARecordCells& m_c;
        quint64 m_types;
        bool m_packed;
        const uchar* m_p; // start of cell m_next (packed cells)
        const uchar* m_cur = nullptr;
        int m_next = 0;
        int m_rawType = 0;
    };

    // For the record list: cells copied from src into dst, a raw destination,
    // the long ones into the list's arena unless they are there already.
    static void constructIn(PARecordCells* dst, const PARecordCells& src, vQByteArena& arena) {
        if (src.m_form == kHere)
            std::memcpy(static_cast<void*>(dst), &src, sizeof(src));
        else
            constructOutside(dst, src, arena);
    }

private:
    static constexpr int kInline = 38;
    // Text with characters past Latin-1, kept as UTF-16; type() says Text.
    static constexpr int kWideText = 5;
    // A 64-bit number: a signedness byte (0 signed) and 8 bytes; type()
    // says Other, as for the variant it stands for.
    static constexpr int kWideNumber = 6;
    // Where the encoded cells are: in m_data, in a list's arena (m_data holds
    // an ArenaRef) or in a shared block (m_data holds the Block pointer).
    // kHereAnyOrder: in m_data in the order they were set, each after a byte
    // of its index and type (index 31: a cell written over), for a builder
    // that sets a cell before cells it has set; the list packs them.
    static constexpr quint8 kHere = 0, kArena = 1, kLoose = 2, kHereAnyOrder = 3;
    struct Block;
    struct ArenaRef {
        const uchar* data;
        quint32 size;
        const vQByteArena* arena;
    };
    Block* block() const {
        Block* b;
        std::memcpy(&b, m_data, sizeof(b));
        return b;
    }
    void clearRaw() noexcept {
        m_types = 0;
        m_used = 0;
        m_form = kHere;
    }
    void release() noexcept {
        if (m_form == kLoose)
            derefBlock();
    }
    void refBlock() const noexcept;
    void ownArenaCells();
    void derefBlock() noexcept;
    // The packed cells inside the record or in an arena (not in a block).
    const uchar* bytes(int* n) const;
    // A number cell; written in place when it follows the last cell in use.
    void setWord(int i, Type t, quint32 v) {
        if (uint(i) < uint(kCount) && m_form == kHere && (m_types >> (3 * i)) == 0 && m_used + 4 <= kInline) {
            std::memcpy(m_data + m_used, &v, 4);
            m_used = quint8(m_used + 4);
            m_types |= quint64(t) << (3 * i);
            return;
        }
        setWordSlow(i, t, v);
    }
    void setWordSlow(int i, Type t, quint32 v);
    void setWideNumber(int i, int sign, quint64 v) {
        if (fitsNext(i, 8)) {
            uchar* d = m_data + m_used;
            d[0] = uchar(sign);
            std::memcpy(d + 1, &v, 8);
            m_used = quint8(m_used + 9);
            m_types |= quint64(kWideNumber) << (3 * i);
            return;
        }
        setWide(i, sign, v);
    }
    void setWide(int i, int sign, quint64 v);
    // The encoding of non-null cell i, wherever the cells are.
    const uchar* cellAt(int i) const;
    // Bytes the cells take packed in column order, and packing them there.
    size_t packedSize() const;
    size_t packTo(uchar* dst) const;
    // The cells packed into a block of this record's own, with room for
    // `more` bytes of cells to come.
    void rebuild(size_t more);
    // The packed cells inside the record rewritten in set order, with room
    // for a cell of n bytes after them; false if they would not fit.
    bool toAnyOrder(size_t n);
    // Cell i past the others in set order; the record is kHereAnyOrder, the
    // cell null and room left for it.
    void appendAnyOrder(int i, int t, const uchar* head, int hn, const void* body, size_t bn);
    void appendNumberAnyOrder(int i, int t, quint32 v) {
        uchar* d = m_data + m_used;
        d[0] = uchar(i << 3 | t);
        std::memcpy(d + 1, &v, 4);
        m_used = quint8(m_used + 5);
        setType(i, t);
    }
    // Whether a variable cell of n bytes (a one-byte length) past the last
    // cell in use fits inside the record, and writing it there: the path of
    // nearly every row a decoder builds.
    bool fitsNext(int i, int n) const {
        return uint(i) < uint(kCount) && uint(n) < 255u && m_form == kHere && (m_types >> (3 * i)) == 0 &&
               m_used + 1 + n <= kInline;
    }
    void putNext(int i, int t, const void* body, int n) {
        uchar* d = m_data + m_used;
        d[0] = uchar(n);
        std::memcpy(d + 1, body, size_t(n));
        m_used = quint8(m_used + 1 + n);
        m_types |= quint64(t) << (3 * i);
    }
    // A variable cell written into the builder's block past its last cell;
    // false if that is not where it goes.
    bool appendToBlock(int i, int t, const void* body, int n);
    void setBytesSlow(int i, const void* data, int n);
    void setLatin1Slow(int i, const char* s, int n);
    static void constructOutside(PARecordCells* dst, const PARecordCells& src, vQByteArena& arena);
    void setType(int i, int t) { m_types = (m_types & ~(quint64(7) << (3 * i))) | (quint64(t) << (3 * i)); }
    // Cell i becomes type t encoded as head (hn bytes) and body (bn bytes).
    void put(int i, int t, const uchar* head, int hn, const void* body, size_t bn);
    void putOther(int i, const QVariant& v);

    quint64 m_types;       // 3 bits per cell
    uchar m_data[kInline]; // packed cells, or where they are kept
    quint8 m_used;         // bytes of m_data in use (inline form)
    quint8 m_form;         // kHere, kArena, kLoose or kHereAnyOrder
};

class PAReportRecord {
public:
    static constexpr int kCellCount = PARecordCells::kCount;
    // kind: the decoder's "*** Data Lost" row and the window's own rows.
    static constexpr quint8 kKindInfo = 1;
    static constexpr quint64 kNoTime = ~quint64(0);

    void clearCells() { cells.clear(); }
    bool operator==(const PAReportRecord& o) const {
        return timestamp == o.timestamp && kind == o.kind && report == o.report && cells == o.cells;
    }

    // A record list keeps the long cells of its records in its arena.
    using ListArena = vQByteArena;
    static void listConstruct(PAReportRecord* dst, const PAReportRecord& src, vQByteArena& arena) {
#ifdef __SSE2__
        // A whole cache line written past the list's end: stored around the
        // cache, so the line is not read from memory first only to be
        // overwritten (listFence orders it before the count is published).
        if (src.cells.isInline()) {
            const __m128i* s = reinterpret_cast<const __m128i*>(&src);
            __m128i* d = reinterpret_cast<__m128i*>(dst);
            const __m128i a = _mm_loadu_si128(s), b = _mm_loadu_si128(s + 1), c = _mm_loadu_si128(s + 2),
                          e = _mm_loadu_si128(s + 3);
            _mm_stream_si128(d, a);
            _mm_stream_si128(d + 1, b);
            _mm_stream_si128(d + 2, c);
            _mm_stream_si128(d + 3, e);
            return;
        }
#endif
        dst->timestamp = src.timestamp;
        PARecordCells::constructIn(&dst->cells, src.cells, arena);
        dst->kind = src.kind;
        dst->report = src.report;
    }

    // Streamed lines are ordered by no lock on some processors (a reader
    // took the count and found the record still zero).
    static void listFence() {
#ifdef __SSE2__
        _mm_sfence();
#endif
    }

    // Whether cell i of this record holds the text of cell i of the pattern.
    bool matchCell(int i, const PAReportRecord& pattern) const;
    // The search test: the pattern's kind selects the column (0 = all).
    bool matches(const PAReportRecord& pattern) const;

    quint64 timestamp = 0; // picoseconds from the capture start; kNoTime = none
    PARecordCells cells;
    quint8 kind = 0;   // colour index (bits 0-3) and mark bits
    quint8 report = 0; // 0 main report, 1 secondary report
};
static_assert(sizeof(PAReportRecord) == 64, "a report record is one cache line");

// Find in a record list matches records against a search pattern.
template <> int vQListRAM<PAReportRecord>::indexOf(const PAReportRecord* value, int from) const;
template <> int vQListRAM<PAReportRecord>::lastIndexOf(const PAReportRecord* value, int from) const;

// The process-wide layout copies the matching reads (report 0 or 1). Null
// leaves the copy as it is.
void setReportColumns(const PAReportColumns* columns, int report);
const PAReportColumns* reportColumns(int report);
// The instance whose record-type names and raw-data texts the search uses,
// and whether its raw data is kept as 4-byte integers.
void setSearchInstance(PAProtocolInstance* instance, bool integerRawData = false);
bool isHexPattern(const QString& text);

// Texts shared by the table model and the search.
namespace parec {
// Value and flag byte of a number cell (valueType 2: flags 0).
void splitNumber(int valueType, quint32 cell, quint32* value, quint32* flags);
// "[", "*" and "]" around a value text by its flag byte.
QString decorate(const QString& text, quint32 flags);
// A number as the search prints it by column format.
QString searchNumberText(quint32 value, int format);
// A number as the table prints it (format 8 shows two digits for valueType 3).
QString tableNumberText(quint32 value, int format, int valueType);
// The text a record keeps in a raw-data column (valueType 4 or 10): a text
// cell (the window's "*** Capture Started" rows, LTPI's incomplete frames),
// or the bytes a capture file keeps of such a text (an informational row's,
// or a hex byte list). False for raw data.
bool textInRawColumn(const PAReportRecord& record, int cell, QString* out);
} // namespace parec
