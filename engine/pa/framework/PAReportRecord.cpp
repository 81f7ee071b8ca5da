#include "engine/pa/framework/PAReportRecord.h"

#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportColumns.h"

#include <QAtomicInt>
#include <QDataStream>
#include <QVarLengthArray>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// ---- packed cells ----------------------------------------------------------
// The encoding: the non-null cells in index order; a number takes 4 bytes,
// a 64-bit number 9 (its signedness and 8 bytes), any other cell a length
// (one byte below 255, else 255 and 4 bytes) and its bytes: Latin-1
// characters, UTF-16 units, a byte array's bytes or, for other variants,
// the variant as QDataStream writes it.
//
// A builder's block keeps each cell where it was written, in the order the
// cells came, with the offset of every cell: a cell set before others, or
// set again at another size, costs what the last one costs. Cells written
// over are left where they were; the list packs the live ones in column
// order when it takes the record.

struct PARecordCells::Block {
    QAtomicInt ref{1};
    quint32 size = 0; // bytes written, cells written over included
    quint32 cap = 0;
    quint32 packed = 0;  // bytes of the live cells
    bool ordered = true; // the data is the packed encoding as it stands
    quint32 off[kCount];
    uchar data[8];

    static Block* make(size_t cap);
    static void drop(Block* b);
};

namespace {
// Blocks of records built outside a list, kept per thread for the next
// spill: a decoder that queues its rows before the list takes them would
// otherwise pay an allocation and a free for every row with long cells.
struct SpareBlocks {
    static constexpr int kKeep = 16;
    static constexpr size_t kLargest = 4096;
    void* p[kKeep];
    quint32 cap[kKeep];
    int n = 0; // -1 once the thread's cache is gone: blocks are then freed
    ~SpareBlocks() {
        while (n > 0)
            std::free(p[--n]);
        n = -1;
    }
};
thread_local SpareBlocks t_spare;
} // namespace

PARecordCells::Block* PARecordCells::Block::make(size_t cap) {
    SpareBlocks& s = t_spare;
    void* p = nullptr;
    if (cap <= SpareBlocks::kLargest) {
        for (int k = s.n; k-- > 0;) {
            if (s.cap[k] >= cap) {
                p = s.p[k];
                cap = s.cap[k];
                s.p[k] = s.p[s.n - 1];
                s.cap[k] = s.cap[s.n - 1];
                --s.n;
                break;
            }
        }
    }
    if (!p) {
        p = std::malloc(offsetof(Block, data) + qMax<size_t>(cap, sizeof(Block::data)));
        if (!p)
            throw std::bad_alloc();
    }
    Block* b = new (p) Block;
    b->cap = quint32(cap);
    return b;
}

void PARecordCells::Block::drop(Block* b) {
    const quint32 cap = b->cap;
    b->~Block();
    SpareBlocks& s = t_spare;
    if (cap >= sizeof(Block::data) && cap <= SpareBlocks::kLargest && s.n >= 0 && s.n < SpareBlocks::kKeep) {
        s.p[s.n] = b;
        s.cap[s.n] = cap;
        ++s.n;
        return;
    }
    std::free(b);
}

namespace {
constexpr size_t kMaxEncoded = size_t(1) << 30;
constexpr int kWideNumberCell = 6;
constexpr int kWideNumberSize = 9;

int lengthHead(uchar* h, size_t n) {
    if (n < 255) {
        h[0] = uchar(n);
        return 1;
    }
    h[0] = 255;
    const quint32 v = quint32(n);
    std::memcpy(h + 1, &v, 4);
    return 5;
}

// The body length of a variable cell at p and the size of its head.
quint32 lengthAt(const uchar* p, int* head) {
    if (p[0] != 255) {
        *head = 1;
        return p[0];
    }
    quint32 v;
    std::memcpy(&v, p + 1, 4);
    *head = 5;
    return v;
}

int rawType(quint64 types, int i) {
    return int((types >> (3 * i)) & 7);
}

size_t cellSize(int t, const uchar* p) {
    if (t == 0)
        return 0;
    if (t == PARecordCells::Int || t == PARecordCells::UInt)
        return 4;
    if (t == kWideNumberCell)
        return kWideNumberSize;
    int h;
    const quint32 n = lengthAt(p, &h);
    return size_t(h) + n;
}

size_t offsetIn(quint64 types, const uchar* p, int i) {
    size_t off = 0;
    for (int k = 0; k < i && types; ++k, types >>= 3)
        if (types & 7)
            off += cellSize(int(types & 7), p + off);
    return off;
}

// Cells set in any order inside a record: a byte of index and type before
// each; index 31 marks a cell written over.
constexpr int kDeadEntry = 31;

// A cell's few bytes moved without a call; both halves are loaded before
// either is stored, so the ranges may overlap.
inline void moveSmall(uchar* d, const uchar* s, size_t n) {
    if (n >= 4 && n <= 16) {
        if (n >= 8) {
            quint64 a, b;
            std::memcpy(&a, s, 8);
            std::memcpy(&b, s + n - 8, 8);
            std::memcpy(d, &a, 8);
            std::memcpy(d + n - 8, &b, 8);
        } else {
            quint32 a, b;
            std::memcpy(&a, s, 4);
            std::memcpy(&b, s + n - 4, 4);
            std::memcpy(d, &a, 4);
            std::memcpy(d + n - 4, &b, 4);
        }
        return;
    }
    if (n > 16) {
        std::memmove(d, s, n);
        return;
    }
    if (d > s) {
        for (size_t k = n; k-- > 0;)
            d[k] = s[k];
    } else {
        for (size_t k = 0; k < n; ++k)
            d[k] = s[k];
    }
}

// Where each live cell of an any-order record starts (its encoding).
void anyOrderCells(const uchar* p, size_t used, const uchar** at) {
    const uchar* const end = p + used;
    while (p < end) {
        const int e = *p++;
        if ((e >> 3) != kDeadEntry)
            at[e >> 3] = p;
        p += cellSize(e & 7, p);
    }
}

void writeCell(uchar* dst, const uchar* head, int hn, const void* body, size_t bn) {
    if (hn)
        std::memcpy(dst, head, size_t(hn));
    if (bn)
        std::memcpy(dst + hn, body, bn);
}
} // namespace

PARecordCells::Walk::Walk(const PARecordCells& c) : m_c(c), m_types(c.m_types) {
    // Cells packed in column order (every row in a list) are walked; a row
    // still being built finds each cell where its form keeps it.
    m_packed = c.m_form == kHere || c.m_form == kArena;
    int n;
    m_p = m_packed ? c.bytes(&n) : nullptr;
}

PARecordCells::Type PARecordCells::Walk::seek(int i) {
    Q_ASSERT(i >= m_next - 1);
    if (uint(i) >= uint(kCount) || i < m_next - 1) {
        m_rawType = Null;
        return Null;
    }
    if (m_packed) {
        for (; m_next <= i; ++m_next) {
            m_cur = m_p;
            m_p += cellSize(rawType(m_types, m_next), m_p);
        }
    } else {
        m_next = i + 1;
        m_cur = rawType(m_types, i) ? m_c.cellAt(i) : nullptr;
    }
    m_rawType = rawType(m_types, i);
    return m_c.type(i);
}

qint32 PARecordCells::Walk::word() const {
    qint32 v = 0;
    if (m_rawType == Int || m_rawType == UInt)
        std::memcpy(&v, m_cur, 4);
    return v;
}

const uchar* PARecordCells::Walk::body(int* n) const {
    if (m_rawType != Bytes && m_rawType != Text) {
        *n = 0;
        return nullptr;
    }
    int h;
    *n = int(lengthAt(m_cur, &h));
    return m_cur + h;
}

void PARecordCells::refBlock() const noexcept {
    block()->ref.ref();
}

void PARecordCells::derefBlock() noexcept {
    // A builder's block held by it alone (nearly every one) goes back to the
    // spares without a locked decrement.
    Block* b = block();
    if (b->ref.loadAcquire() == 1 || !b->ref.deref())
        Block::drop(b);
}

void PARecordCells::ownArenaCells() {
    rebuild(0);
}

const uchar* PARecordCells::bytes(int* n) const {
    if (m_form == kArena) {
        ArenaRef r;
        std::memcpy(&r, m_data, sizeof(r));
        *n = int(r.size);
        return r.data;
    }
    *n = m_used;
    return m_data;
}

const uchar* PARecordCells::cellAt(int i) const {
    if (m_form == kLoose) {
        const Block* b = block();
        return b->data + b->off[i];
    }
    if (m_form == kHereAnyOrder) {
        const uchar* at[kCount];
        anyOrderCells(m_data, m_used, at);
        return at[i];
    }
    int n;
    const uchar* p = bytes(&n);
    return p + offsetIn(m_types, p, i);
}

size_t PARecordCells::packedSize() const {
    if (m_form == kLoose)
        return block()->packed;
    if (m_form == kHereAnyOrder) {
        size_t n = 0;
        for (const uchar *p = m_data, *end = m_data + m_used; p < end;) {
            const int e = *p++;
            const size_t k = cellSize(e & 7, p);
            if ((e >> 3) != kDeadEntry)
                n += k;
            p += k;
        }
        return n;
    }
    int n;
    bytes(&n);
    return size_t(n);
}

size_t PARecordCells::packTo(uchar* dst) const {
    uchar* const start = dst;
    if (m_form == kHereAnyOrder) {
        const uchar* at[kCount];
        anyOrderCells(m_data, m_used, at);
        quint64 types = m_types;
        for (int k = 0; types; ++k, types >>= 3) {
            const int t = int(types & 7);
            if (!t)
                continue;
            const size_t n = cellSize(t, at[k]);
            moveSmall(dst, at[k], n);
            dst += n;
        }
        return size_t(dst - start);
    }
    if (m_form != kLoose) {
        int n;
        const uchar* p = bytes(&n);
        std::memcpy(dst, p, size_t(n));
        return size_t(n);
    }
    const Block* b = block();
    if (b->ordered) {
        std::memcpy(dst, b->data, b->packed);
        return b->packed;
    }
    quint64 types = m_types;
    for (int k = 0; types; ++k, types >>= 3) {
        const int t = int(types & 7);
        if (!t)
            continue;
        const uchar* p = b->data + b->off[k];
        const size_t n = cellSize(t, p);
        std::memcpy(dst, p, n);
        dst += n;
    }
    return size_t(dst - start);
}

void PARecordCells::rebuild(size_t more) {
    static_assert(kWideNumber == kWideNumberCell, "one code for 64-bit numbers");
    const size_t n = packedSize();
    if (n + more > kMaxEncoded)
        throw std::bad_alloc();
    Block* b = Block::make(qMax<size_t>(64, n + more + (n + more) / 2));
    packTo(b->data);
    size_t off = 0;
    quint64 types = m_types;
    for (int k = 0; types; ++k, types >>= 3) {
        const int t = int(types & 7);
        if (t) {
            b->off[k] = quint32(off);
            off += cellSize(t, b->data + off);
        }
    }
    b->size = b->packed = quint32(n);
    release();
    std::memcpy(m_data, &b, sizeof(b));
    m_used = 0;
    m_form = kLoose;
}

bool PARecordCells::toAnyOrder(size_t n) {
    uchar entry[kCount];
    quint8 at[kCount], size[kCount];
    int c = 0;
    size_t off = 0;
    quint64 types = m_types;
    for (int k = 0; types; ++k, types >>= 3) {
        const int t = int(types & 7);
        if (!t)
            continue;
        entry[c] = uchar(k << 3 | t);
        at[c] = quint8(off);
        size[c] = quint8(cellSize(t, m_data + off));
        off += size[c];
        ++c;
    }
    const size_t used = size_t(m_used) + size_t(c);
    if (used + 1 + n > size_t(kInline))
        return false;
    // From the last cell back: each moves up by the index bytes before it,
    // past the bytes of the cells still to move.
    uchar* end = m_data + used;
    for (int j = c; j-- > 0;) {
        end -= size[j];
        moveSmall(end, m_data + at[j], size[j]);
        *--end = entry[j];
    }
    m_used = quint8(used);
    m_form = kHereAnyOrder;
    return true;
}

void PARecordCells::appendAnyOrder(int i, int t, const uchar* head, int hn, const void* body, size_t bn) {
    uchar* d = m_data + m_used;
    *d = uchar(i << 3 | t);
    writeCell(d + 1, head, hn, body, bn);
    m_used = quint8(m_used + 1 + hn + bn);
    setType(i, t);
}

QVariant PARecordCells::value(int i) const {
    if (isNull(i))
        return QVariant();
    const int t = rawType(m_types, i);
    const uchar* p = cellAt(i);
    if (t == Int || t == UInt) {
        quint32 v;
        std::memcpy(&v, p, 4);
        return t == Int ? QVariant(int(v)) : QVariant(uint(v));
    }
    if (t == kWideNumber) {
        quint64 v;
        std::memcpy(&v, p + 1, 8);
        return p[0] ? QVariant(qulonglong(v)) : QVariant(qlonglong(v));
    }
    int h;
    const quint32 n = lengthAt(p, &h);
    p += h;
    switch (t) {
    case Bytes:
        return QVariant(QByteArray(reinterpret_cast<const char*>(p), int(n)));
    case Text:
        return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(p), int(n)));
    case kWideText: {
        QString s(int(n / 2), Qt::Uninitialized);
        std::memcpy(s.data(), p, n & ~1u);
        return QVariant(s);
    }
    case Other: {
        QDataStream in(QByteArray::fromRawData(reinterpret_cast<const char*>(p), int(n)));
        in.setVersion(QDataStream::Qt_5_15);
        QVariant v;
        in >> v;
        return v;
    }
    default:
        return QVariant();
    }
}

int PARecordCells::toInt(int i) const {
    const int t = uint(i) < uint(kCount) ? rawType(m_types, i) : 0;
    if (t == Null)
        return 0;
    if (t == Int || t == UInt) {
        qint32 v;
        std::memcpy(&v, cellAt(i), 4);
        return v;
    }
    return value(i).toInt();
}

bool PARecordCells::bytesView(int i, const uchar** data, int* n) const {
    if (uint(i) >= uint(kCount) || rawType(m_types, i) != Bytes)
        return false;
    int h;
    const uchar* p = cellAt(i);
    *n = int(lengthAt(p, &h));
    *data = p + h;
    return true;
}

const uchar* PARecordCells::bytesOf(int i, int* n, QByteArray* keep) const {
    const uchar* data;
    if (bytesView(i, &data, n))
        return data;
    *keep = value(i).toByteArray();
    *n = keep->size();
    return reinterpret_cast<const uchar*>(keep->constData());
}

bool PARecordCells::textView(int i, const char** data, int* n) const {
    if (uint(i) >= uint(kCount) || rawType(m_types, i) != Text)
        return false;
    int h;
    const uchar* p = cellAt(i);
    *n = int(lengthAt(p, &h));
    *data = reinterpret_cast<const char*>(p + h);
    return true;
}

const char* PARecordCells::textOf(int i, int* n, QByteArray* keep) const {
    const char* data;
    if (textView(i, &data, n))
        return data;
    *n = 0;
    if (isNull(i))
        return "";
    *keep = value(i).toString().toUtf8();
    *n = keep->size();
    return keep->constData();
}

void PARecordCells::put(int i, int t, const uchar* head, int hn, const void* body, size_t bn) {
    if (uint(i) >= uint(kCount))
        return;
    if (t == Null && isNull(i))
        return;
    const size_t n = t == Null ? 0 : size_t(hn) + bn;
    if (n > kMaxEncoded)
        throw std::bad_alloc();
    // A body taken from these very cells is copied before they move (an
    // arena's bytes stay where they are).
    if (bn && m_form != kArena) {
        const bool here = m_form == kHere || m_form == kHereAnyOrder;
        const uchar* lo = here ? m_data : block()->data;
        const uchar* hi = here ? m_data + kInline : block()->data + block()->cap;
        const uchar* b = static_cast<const uchar*>(body);
        if (Q_UNLIKELY(b < hi && b + bn > lo)) {
            const QByteArray keep(static_cast<const char*>(body), int(bn));
            put(i, t, head, hn, keep.constData(), bn);
            return;
        }
    }
    int was = rawType(m_types, i);
    if (m_form == kHere && (m_types >> (3 * i + 3)) != 0 && t != Null && toAnyOrder(n)) {
        // Before cells in use: the cells stay where they are, this one after
        // them.
    } else if (m_form == kHere) {
        // Inside the record: the cells after this one move by its change.
        const size_t off = (m_types >> (3 * i)) == 0 ? m_used : offsetIn(m_types, m_data, i);
        const size_t old = cellSize(was, m_data + off);
        const size_t now = m_used - old + n;
        if (now <= size_t(kInline)) {
            std::memmove(m_data + off + n, m_data + off + old, m_used - off - old);
            writeCell(m_data + off, head, hn, body, bn);
            m_used = quint8(now);
            setType(i, t);
            return;
        }
        rebuild(n);
    }
    if (m_form == kHereAnyOrder) {
        if (was) {
            uchar* e = const_cast<uchar*>(cellAt(i)) - 1;
            *e = uchar(kDeadEntry << 3 | (*e & 7));
            setType(i, Null);
            was = Null;
        }
        if (t == Null)
            return;
        if (size_t(m_used) + 1 + n <= size_t(kInline)) {
            appendAnyOrder(i, t, head, hn, body, bn);
            return;
        }
        rebuild(n);
    } else if (m_form == kArena || (m_form == kLoose && block()->ref.loadRelaxed() != 1)) {
        // A list's record or a block a copy shares: this record's own first.
        rebuild(n);
    }
    Block* b = block();
    const size_t old = was ? cellSize(was, b->data + b->off[i]) : 0;
    if (t == Null) {
        b->packed -= quint32(old);
        b->ordered = false;
        setType(i, Null);
        return;
    }
    if (old == n) {
        writeCell(b->data + b->off[i], head, hn, body, bn);
        setType(i, t);
        return;
    }
    if (n > size_t(b->cap - b->size)) {
        rebuild(n);
        b = block();
    }
    // Past the last cell in use, the block stays packed as it stands.
    b->ordered = b->ordered && was == 0 && (m_types >> (3 * i)) == 0;
    b->off[i] = b->size;
    writeCell(b->data + b->size, head, hn, body, bn);
    b->size += quint32(n);
    b->packed += quint32(n - old);
    setType(i, t);
}

void PARecordCells::clearKeepingBlock() {
    if (m_form != kLoose || block()->ref.loadRelaxed() != 1) {
        clear();
        return;
    }
    Block* b = block();
    b->size = b->packed = 0;
    b->ordered = true;
    m_types = 0;
}

void PARecordCells::setNull(int i) {
    put(i, Null, nullptr, 0, nullptr, 0);
}

void PARecordCells::setWordSlow(int i, Type t, quint32 v) {
    if (uint(i) >= uint(kCount))
        return;
    // A number written over a number: the same 4 bytes, wherever they are
    // (a builder that sets a cell again and again as a transfer goes on).
    const int was = rawType(m_types, i);
    if (m_form == kHere) {
        if (was == Int || was == UInt) {
            std::memcpy(m_data + offsetIn(m_types, m_data, i), &v, 4);
            setType(i, t);
            return;
        }
        // Before cells in use: the cells stay, this one goes after them.
        if (was == Null && (m_types >> (3 * i)) != 0 && toAnyOrder(4)) {
            appendNumberAnyOrder(i, t, v);
            return;
        }
    } else if (m_form == kHereAnyOrder) {
        if (was == Null && m_used + 5 <= kInline) {
            appendNumberAnyOrder(i, t, v);
            return;
        }
        if (was == Int || was == UInt) {
            uchar* p = const_cast<uchar*>(cellAt(i));
            std::memcpy(p, &v, 4);
            p[-1] = uchar(i << 3 | t);
            setType(i, t);
            return;
        }
    } else if (m_form == kLoose && block()->ref.loadRelaxed() == 1) {
        Block* b = block();
        if (was == Int || was == UInt) {
            std::memcpy(b->data + b->off[i], &v, 4);
            setType(i, t);
            return;
        }
        // A builder's block takes a new number in the next slot.
        if (was == Null && b->size + 4 <= b->cap) {
            b->ordered = b->ordered && (m_types >> (3 * i)) == 0;
            b->off[i] = b->size;
            std::memcpy(b->data + b->size, &v, 4);
            b->size += 4;
            b->packed += 4;
            setType(i, t);
            return;
        }
    }
    uchar p[4];
    std::memcpy(p, &v, 4);
    put(i, t, p, 4, nullptr, 0);
}

void PARecordCells::setWide(int i, int sign, quint64 v) {
    const uchar h = uchar(sign);
    put(i, kWideNumber, &h, 1, &v, 8);
}

bool PARecordCells::appendToBlock(int i, int t, const void* body, int n) {
    // The path of a long row's cells after the first that did not fit: past
    // the last cell, in the builder's own block, with room for it.
    if (uint(i) >= uint(kCount) || m_form != kLoose || (m_types >> (3 * i)) != 0 || uint(n) >= 255u)
        return false;
    Block* b = block();
    if (b->ref.loadRelaxed() != 1 || b->size + 1 + quint32(n) > b->cap)
        return false;
    const uchar* p = static_cast<const uchar*>(body);
    if (n && p < b->data + b->cap && p + n > b->data)
        return false;
    uchar* d = b->data + b->size;
    d[0] = uchar(n);
    std::memcpy(d + 1, body, size_t(n));
    b->off[i] = b->size;
    b->size += quint32(1 + n);
    b->packed += quint32(1 + n);
    m_types |= quint64(t) << (3 * i);
    return true;
}

void PARecordCells::setBytesSlow(int i, const void* data, int n) {
    if (n < 0)
        n = 0;
    if (appendToBlock(i, Bytes, data, n))
        return;
    uchar h[5];
    put(i, Bytes, h, lengthHead(h, size_t(n)), data, size_t(n));
}

void PARecordCells::setLatin1Slow(int i, const char* s, int n) {
    if (n < 0)
        n = 0;
    if (appendToBlock(i, Text, s, n))
        return;
    uchar h[5];
    put(i, Text, h, lengthHead(h, size_t(n)), s, size_t(n));
}

void PARecordCells::setText(int i, const QString& s) {
    if (uint(i) >= uint(kCount))
        return;
    const int n = s.size();
    const QChar* c = s.constData();
    bool latin1 = true;
    for (int k = 0; latin1 && k < n; ++k)
        latin1 = c[k].unicode() < 0x100;
    uchar h[5];
    if (!latin1) {
        const size_t bn = size_t(n) * 2;
        put(i, kWideText, h, lengthHead(h, bn), c, bn);
        return;
    }
    QVarLengthArray<char, 256> narrow(n);
    for (int k = 0; k < n; ++k)
        narrow[k] = char(c[k].unicode());
    put(i, Text, h, lengthHead(h, size_t(n)), narrow.constData(), size_t(n));
}

void PARecordCells::putOther(int i, const QVariant& v) {
    QByteArray a;
    {
        QDataStream out(&a, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << v;
    }
    uchar h[5];
    put(i, Other, h, lengthHead(h, size_t(a.size())), a.constData(), size_t(a.size()));
}

void PARecordCells::setValue(int i, const QVariant& v) {
    if (uint(i) >= uint(kCount))
        return;
    switch (v.userType()) {
    case QMetaType::UnknownType:
        setNull(i);
        return;
    case QMetaType::Int:
        setInt(i, v.toInt());
        return;
    case QMetaType::UInt:
        setUInt(i, v.toUInt());
        return;
    case QMetaType::LongLong:
        setLongLong(i, v.toLongLong());
        return;
    case QMetaType::ULongLong:
        setULongLong(i, v.toULongLong());
        return;
    case QMetaType::QByteArray:
        setBytes(i, *reinterpret_cast<const QByteArray*>(v.constData()));
        return;
    case QMetaType::QString:
        setText(i, *reinterpret_cast<const QString*>(v.constData()));
        return;
    default:
        putOther(i, v);
    }
}

bool PARecordCells::operator==(const PARecordCells& o) const {
    if (m_types == o.m_types) {
        const size_t n = packedSize();
        if (n == o.packedSize()) {
            const bool packed =
                (m_form == kHere || m_form == kArena) && (o.m_form == kHere || o.m_form == kArena);
            if (packed) {
                int k;
                const uchar* a = bytes(&k);
                const uchar* b = o.bytes(&k);
                if (a == b || std::memcmp(a, b, n) == 0)
                    return true;
            } else {
                QVarLengthArray<uchar, 512> a(static_cast<int>(n)), b(static_cast<int>(n));
                packTo(a.data());
                o.packTo(b.data());
                if (std::memcmp(a.constData(), b.constData(), n) == 0)
                    return true;
            }
        }
    }
    for (int i = 0; i < kCount; ++i) {
        if (isNull(i) != o.isNull(i))
            return false;
        if (!isNull(i) && value(i) != o.value(i))
            return false;
    }
    return true;
}

void PARecordCells::constructOutside(PARecordCells* dst, const PARecordCells& src, vQByteArena& arena) {
    dst->m_types = src.m_types;
    if (src.m_form == kHereAnyOrder) {
        // Inside the record, packed they fit inside too.
        dst->m_used = quint8(src.packTo(dst->m_data));
        dst->m_form = kHere;
        return;
    }
    const size_t n = src.packedSize();
    if (n <= size_t(kInline)) {
        src.packTo(dst->m_data);
        dst->m_used = quint8(n);
        dst->m_form = kHere;
        return;
    }
    // The reference is written field by field: built whole on the stack and
    // copied, its wide load waited for the narrow stores before it.
    const uchar* data = nullptr;
    const vQByteArena* owner = nullptr;
    if (src.m_form == kArena) {
        std::memcpy(&owner, src.m_data + offsetof(ArenaRef, arena), sizeof(owner));
        std::memcpy(&data, src.m_data + offsetof(ArenaRef, data), sizeof(data));
    }
    if (owner != &arena) {
        uchar* p = arena.alloc(n);
        src.packTo(p);
        data = p;
    }
    const quint32 size = quint32(n);
    const vQByteArena* self = &arena;
    std::memcpy(dst->m_data + offsetof(ArenaRef, data), &data, sizeof(data));
    std::memcpy(dst->m_data + offsetof(ArenaRef, size), &size, sizeof(size));
    std::memcpy(dst->m_data + offsetof(ArenaRef, arena), &self, sizeof(self));
    dst->m_used = 0;
    dst->m_form = kArena;
}

// ---- process-wide layouts and search instance -------------------------------

namespace {
std::unique_ptr<PAReportColumns> g_layouts[2];
// Set by the window while its searches read them on their threads.
std::atomic<PAProtocolInstance*> g_searchInstance{nullptr};
std::atomic<bool> g_searchIntRaw{false};

QString hex2(uint b) {
    static const char digits[] = "0123456789ABCDEF";
    QString s(2, QLatin1Char('0'));
    s[0] = QLatin1Char(digits[(b >> 4) & 15]);
    s[1] = QLatin1Char(digits[b & 15]);
    return s;
}
} // namespace

void setReportColumns(const PAReportColumns* columns, int report) {
    if (!columns || report < 0 || report > 1)
        return;
    if (g_layouts[report] && *g_layouts[report] == *columns)
        return;
    g_layouts[report].reset(new PAReportColumns(*columns));
}

const PAReportColumns* reportColumns(int report) {
    return report >= 0 && report <= 1 ? g_layouts[report].get() : nullptr;
}

void setSearchInstance(PAProtocolInstance* instance, bool integerRawData) {
    g_searchInstance.store(instance, std::memory_order_release);
    g_searchIntRaw.store(integerRawData, std::memory_order_release);
}

bool isHexPattern(const QString& text) {
    if (text.size() > 2 && !text.contains(QLatin1Char(' ')))
        return false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || u == ' '))
            return false;
    }
    return true;
}

// "FC 00 02": upper-case two-digit hex numbers, one space apart.
static bool isHexByteList(const uchar* p, int n) {
    if (n < 2 || n % 3 != 2)
        return false;
    for (int k = 0; k < n; ++k) {
        const uchar c = p[k];
        const bool ok = k % 3 == 2 ? c == ' ' : ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'));
        if (!ok)
            return false;
    }
    return true;
}

namespace parec {

bool textInRawColumn(const PAReportRecord& record, int cell, QString* out) {
    if (record.cells.type(cell) == PARecordCells::Text) {
        *out = record.cells.value(cell).toString();
        return true;
    }
    // A capture file keeps a text of a byte column as its characters. Raw
    // data starts with its form byte (1 to 5), never with '*' or a hex digit.
    const uchar* p = nullptr;
    int n = 0;
    if (!record.cells.bytesView(cell, &p, &n))
        return false;
    const bool info =
        (record.kind & 0x0F) == PAReportRecord::kKindInfo && n >= 4 && std::memcmp(p, "*** ", 4) == 0;
    if (!info && !isHexByteList(p, n))
        return false;
    *out = QString::fromUtf8(reinterpret_cast<const char*>(p), n);
    return true;
}

void splitNumber(int valueType, quint32 cell, quint32* value, quint32* flags) {
    if (valueType == 3) {
        *value = cell & 0xff;
        *flags = (cell >> 8) & 0xff;
    } else if (valueType == 5) {
        *value = cell & 0xffff;
        *flags = (cell >> 24) & 0xff;
    } else {
        *value = cell;
        *flags = 0;
    }
}

QString decorate(const QString& text, quint32 flags) {
    QString s;
    if (flags & 2)
        s += QLatin1Char('[');
    s += text;
    if (flags & 1)
        s += QLatin1Char('*');
    if (flags & 4)
        s += QLatin1Char(']');
    return s;
}

static QString hexText(quint32 v, int width) {
    return QString::number(v, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

QString searchNumberText(quint32 value, int format) {
    switch (format) {
    case 6:
        return hexText(value & 0xff, 2);
    case 7:
    case 9:
        return hexText(value & 0xffff, 4);
    case 8:
        return hexText(value, 8);
    case 11:
        return hexText(value, 1);
    case 14:
        return hexText(value, 6);
    default:
        return QString::number(qint32(value));
    }
}

QString tableNumberText(quint32 value, int format, int valueType) {
    switch (format) {
    case 6:
        return hexText(value, 2);
    case 7:
    case 9:
        return hexText(value, 4);
    case 8:
        return hexText(value, valueType == 3 ? 2 : 8);
    case 11:
        return hexText(value, 1);
    case 13:
        return QString(QChar(ushort(value & 0xff)));
    case 14:
        return hexText(value, 6);
    default:
        return QString::number(qint32(value));
    }
}

} // namespace parec

// ---- matching ----------------------------------------------------------------

bool PAReportRecord::matchCell(int i, const PAReportRecord& pattern) const {
    if (cells.isNull(i))
        return false;
    const PAReportColumns* layout = reportColumns(report);
    const int valueType = layout ? layout->cellValueType(i) : 0;
    const int format = layout ? layout->cellFormat(i) : 0;
    const QString t = pattern.cells.value(i).toString();
    QString text;
    switch (valueType) {
    case 1:
        text = cells.value(i).toString();
        break;
    case 2:
    case 3:
    case 5: {
        quint32 value, flags;
        parec::splitNumber(valueType, quint32(cells.toInt(i)), &value, &flags);
        text = parec::decorate(parec::searchNumberText(value, format), flags);
        break;
    }
    case 4: {
        const QByteArray a = cells.value(i).toByteArray();
        if (a.isEmpty())
            return false;
        const int tag = uchar(a.at(0));
        const uchar* d = reinterpret_cast<const uchar*>(a.constData()) + 1;
        int n = a.size() - 1;
        const uchar* f = nullptr;
        if (tag == 2) {
            n = n / 2;
            f = d + n;
        }
        if (!f && !isHexPattern(t))
            return false;
        for (int k = 0; k < n; ++k) {
            if (tag == 5) {
                text += hex2(d[k]);
            } else {
                text += f ? parec::decorate(hex2(d[k]), f[k]) : hex2(d[k]);
                text += QLatin1Char(' ');
            }
        }
        break;
    }
    case 9:
    case 11: {
        if (cells.type(i) == PARecordCells::Text) {
            text = cells.value(i).toString();
            break;
        }
        PAProtocolInstance* const instance = g_searchInstance.load(std::memory_order_acquire);
        if (!instance)
            return false;
        const int code = cells.toInt(i);
        text = instance->recordTypeName(valueType == 9 ? (code & 0xff) : code);
        break;
    }
    case 10: {
        QByteArray bytes;
        if (g_searchIntRaw.load(std::memory_order_acquire)) {
            const qint32 v = cells.toInt(i);
            bytes = QByteArray(reinterpret_cast<const char*>(&v), 4);
        } else {
            bytes = cells.value(i).toByteArray();
        }
        PAProtocolInstance* const instance = g_searchInstance.load(std::memory_order_acquire);
        if (bytes.isEmpty() || !instance)
            return false;
        text = instance->describeRawData(&bytes);
        break;
    }
    default:
        return false;
    }
    return text.contains(t, Qt::CaseInsensitive);
}

bool PAReportRecord::matches(const PAReportRecord& pattern) const {
    const int k = pattern.kind;
    if (k == 0) {
        const QVariant text = pattern.cells.value(0);
        if (text.toString().isEmpty())
            return false;
        const PAReportColumns* layout = reportColumns(report);
        const int n = layout ? layout->count() - 1 : 0;
        PAReportRecord probe;
        for (int i = 0; i < n && i < kCellCount; ++i) {
            if (cells.isNull(i))
                continue;
            probe.cells.setValue(i, text);
            if (matchCell(i, probe))
                return true;
        }
        return false;
    }
    if (k > kCellCount)
        return false;
    return !pattern.cells.isNull(k - 1) && !cells.isNull(k - 1) && matchCell(k - 1, pattern);
}

// ---- list find -------------------------------------------------------------

template <> int vQListRAM<PAReportRecord>::indexOf(const PAReportRecord* value, int from) const {
    if (isEmpty() || from < 0)
        return -1;
    const PAReportRecord pattern = *value;
    for (quint64 i = quint64(from); i < m_count && qint64(i) < qint64(m_searchLimit); ++i) {
        if (m_abortFlag && __atomic_load_n(m_abortFlag, __ATOMIC_RELAXED))
            return -1;
        if (at(i)->matches(pattern))
            return int(i);
    }
    return -1;
}

template <> int vQListRAM<PAReportRecord>::lastIndexOf(const PAReportRecord* value, int from) const {
    if (isEmpty() || from < -1)
        return -1;
    const PAReportRecord pattern = *value;
    for (qint64 i = from == -1 ? qint64(m_count) - 1 : qMin<qint64>(from, qint64(m_count) - 1); i >= 0; --i)
        if (at(quint64(i))->matches(pattern))
            return int(i);
    return -1;
}
