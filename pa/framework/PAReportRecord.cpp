/*
 * Packs a report record's cells into a small buffer and searches lists of records by the text
 * their cells show. Writes go through putInline, which shifts later cells when a size changes; a
 * value that does not fit or has no packed form makes spill move the whole record into a
 * reference-counted block. A search runs from indexOf or lastIndexOf through matches to matchCell,
 * which renders a cell and looks for the pattern's text in it. Rendering uses the process-wide
 * layouts and search instance, so both have to be set before a search.
 */
#include "pa/framework/PAReportRecord.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/framework/PAReportColumns.h"

#include <QAtomicInt>

#include <cstring>
#include <memory>

// ---- packed cells ----------------------------------------------------------
// Inline form: the non-null cells in index order; a number takes 4 bytes, a
// byte array or ASCII text a length byte and its bytes.

struct PARecordCells::Block {
    // Starts at 1 for the record that creates the block; refBlock adds one for a further owner.
    QAtomicInt ref{1};
    QVariant v[kCount];
};

// Valid only while m_heap is set: the first bytes of m_data then hold the block's address,
// otherwise they are cell data.
PARecordCells::Block* PARecordCells::block() const {
    Block* b;
    std::memcpy(&b, m_data, sizeof(b));
    return b;
}

void PARecordCells::refBlock() const noexcept {
    block()->ref.ref();
}

// The last owner deletes the block. The old address stays in m_data, so the caller has to reset or
// overwrite the storage afterwards.
void PARecordCells::derefBlock() noexcept {
    Block* b = block();
    if (!b->ref.deref())
        delete b;
}

void PARecordCells::clear() {
    release();
    clearRaw();
}

// For bytes and text the length is read from the data, so off must already be the start of cell i.
int PARecordCells::encodedSize(int i, int off) const {
    switch (type(i)) {
    case Int:
    case UInt:
        return 4;
    case Bytes:
    case Text:
        return 1 + m_data[off];
    default:
        return 0;
    }
}

// There are no stored offsets; the sizes of the cells before i are added up from their 3-bit
// types. With an Int in cell 0, null in cell 1 and the text "AB" in cell 2, cell 3 starts at 4 + 0
// + 3 = 7. The walk ends early once the remaining type bits are zero, as null cells add nothing.
int PARecordCells::offsetOf(int i) const {
    int off = 0;
    quint64 t = m_types;
    for (int k = 0; k < i && t; ++k, t >>= 3)
        if (t & 7)
            off += encodedSize(k, off);
    return off;
}

QVariant PARecordCells::value(int i) const {
    const Type t = type(i);
    if (t == Null)
        return QVariant();
    // Has to come before any offset is worked out, because the buffer holds an address and no
    // cells in this form.
    if (m_heap)
        return block()->v[i];
    const int off = offsetOf(i);
    switch (t) {
    case Int: {
        qint32 v;
        std::memcpy(&v, m_data + off, 4);
        return QVariant(int(v));
    }
    case UInt: {
        quint32 v;
        std::memcpy(&v, m_data + off, 4);
        return QVariant(uint(v));
    }
    case Bytes:
        return QVariant(QByteArray(reinterpret_cast<const char*>(m_data + off + 1), m_data[off]));
    case Text:
        return QVariant(QString::fromLatin1(reinterpret_cast<const char*>(m_data + off + 1), m_data[off]));
    default:
        return QVariant();
    }
}

// Int and UInt share one four-byte read in the inline form, so an inline UInt of 0xFFFFFFFF comes
// back as -1. Other types go through QVariant's conversion, and a null cell gives 0.
int PARecordCells::toInt(int i) const {
    const Type t = type(i);
    if (t == Null)
        return 0;
    if (m_heap)
        return block()->v[i].toInt();
    if (t == Int || t == UInt) {
        qint32 v;
        std::memcpy(&v, m_data + offsetOf(i), 4);
        return v;
    }
    return value(i).toInt();
}

// Hands out a pointer into the record's own storage without copying. A later write to the record
// can move or free those bytes, so the view must not be kept across one.
bool PARecordCells::bytesView(int i, const uchar** data, int* n) const {
    if (type(i) != Bytes)
        return false;
    if (m_heap) {
        // The cast relies on the type tag: a cell tagged Bytes holds a QByteArray in the block,
        // both after spill and after setSpilled.
        const QByteArray& a = *reinterpret_cast<const QByteArray*>(block()->v[i].constData());
        *data = reinterpret_cast<const uchar*>(a.constData());
        *n = a.size();
        return true;
    }
    const int off = offsetOf(i);
    *data = m_data + off + 1;
    *n = m_data[off];
    return true;
}

// False does not mean that the cell has no text: spilled text gives no view, and the caller has to
// fall back on value().
bool PARecordCells::textView(int i, const char** data, int* n) const {
    if (type(i) != Text || m_heap)
        return false;
    const int off = offsetOf(i);
    *data = reinterpret_cast<const char*>(m_data + off + 1);
    *n = m_data[off];
    return true;
}

// Moves every cell into a new block. The values must be read before the address overwrites m_data
// and before m_heap changes how value() reads. The type tags stay as they are.
void PARecordCells::spill() {
    auto* b = new Block;
    for (int k = 0; k < kCount; ++k)
        if (!isNull(k))
            b->v[k] = value(k);
    std::memcpy(m_data, &b, sizeof(b));
    m_used = 0;
    m_heap = 1;
}

// Copies the block first when another record shares it, so a write never shows up in the other
// owners.
void PARecordCells::setSpilled(int i, const QVariant& v) {
    Block* b = block();
    if (b->ref.loadRelaxed() != 1) {
        auto* copy = new Block;
        for (int k = 0; k < kCount; ++k)
            copy->v[k] = b->v[k];
        // The other owners may have let go since the count was read, which makes this the last
        // reference and the old block ours to delete.
        if (!b->ref.deref())
            delete b;
        std::memcpy(m_data, &copy, sizeof(copy));
        b = copy;
    }
    b->v[i] = v;
    // A QString is tagged Other here, unlike a text cell that spill carried over, which keeps its
    // Text tag.
    Type t = Other;
    if (!v.isValid())
        t = Null;
    else if (v.userType() == QMetaType::Int)
        t = Int;
    else if (v.userType() == QMetaType::UInt)
        t = UInt;
    else if (v.userType() == QMetaType::QByteArray)
        t = Bytes;
    setType(i, t);
}

// Replaces cell i with n payload bytes laid out as in the inline form; Null comes with n = 0. The
// payload must not lie in m_data, since the cells behind i may move before it is copied.
void PARecordCells::putInline(int i, Type t, const uchar* payload, int n) {
    if (m_heap) {
        // Rebuild the variant from the payload for the shared block.
        QVariant v;
        if (t == Int || t == UInt) {
            qint32 x;
            std::memcpy(&x, payload, 4);
            v = t == Int ? QVariant(int(x)) : QVariant(uint(x));
        } else if (t == Bytes) {
            v = QByteArray(reinterpret_cast<const char*>(payload + 1), payload[0]);
        } else if (t == Text) {
            v = QString::fromLatin1(reinterpret_cast<const char*>(payload + 1), payload[0]);
        }
        setSpilled(i, v);
        return;
    }
    // Writing past the last cell in use (how decoders fill a record) needs
    // no walk and no move.
    if ((m_types >> (3 * i)) == 0) {
        if (m_used + n <= kInline) {
            if (n)
                std::memcpy(m_data + m_used, payload, size_t(n));
            m_used = quint8(m_used + n);
            setType(i, t);
            return;
        }
    }
    const int off = offsetOf(i);
    const int old = encodedSize(i, off);
    const int used = m_used - old + n;
    // The second call takes the m_heap branch at the top, so this recurses only once.
    if (used > kInline) {
        spill();
        putInline(i, t, payload, n);
        return;
    }
    // Closes or widens the gap for the cells behind i. With 10 bytes used, off = 4, old = 3 and n
    // = 6, the last 3 bytes move from 7 to 10 and the record then uses 13.
    std::memmove(m_data + off + n, m_data + off + old, size_t(m_used - off - old));
    if (n)
        std::memcpy(m_data + off, payload, size_t(n));
    m_used = quint8(used);
    setType(i, t);
}

void PARecordCells::setNull(int i) {
    if (uint(i) < uint(kCount))
        putInline(i, Null, nullptr, 0);
}

// An index out of range is ignored, as in the other setters.
void PARecordCells::setWordSlow(int i, Type t, quint32 v) {
    if (uint(i) >= uint(kCount))
        return;
    uchar p[4];
    std::memcpy(p, &v, 4);
    putInline(i, t, p, 4);
}

void PARecordCells::setBytes(int i, const void* data, int n) {
    if (uint(i) >= uint(kCount))
        return;
    if (n < 0)
        n = 0;
    // The length byte needs room too, so at most kInline - 1 bytes can be packed.
    if (n >= kInline) {
        if (!m_heap)
            spill();
        setSpilled(i, QByteArray(static_cast<const char*>(data), n));
        return;
    }
    // The bytes are copied aside before any cell moves, so data may be a view that bytesView gave
    // of this same record. An empty array still stores its length byte and stays distinct from
    // null.
    uchar p[kInline];
    p[0] = uchar(n);
    if (n)
        std::memcpy(p + 1, data, size_t(n));
    putInline(i, Bytes, p, n + 1);
}

void PARecordCells::setText(int i, const QString& s) {
    if (uint(i) >= uint(kCount))
        return;
    const int n = s.size();
    // Packed text has one byte per character. A single character from 0x80 up, or a text of
    // kInline characters or more, sends the whole record to the heap form.
    bool ascii = n < kInline;
    for (int k = 0; ascii && k < n; ++k)
        ascii = s.at(k).unicode() < 0x80;
    if (!ascii) {
        if (!m_heap)
            spill();
        setSpilled(i, s);
        return;
    }
    uchar p[kInline];
    p[0] = uchar(n);
    for (int k = 0; k < n; ++k)
        p[1 + k] = uchar(s.at(k).unicode());
    putInline(i, Text, p, n + 1);
}

void PARecordCells::setValue(int i, const QVariant& v) {
    if (uint(i) >= uint(kCount))
        return;
    // The casts below are valid because userType has already named the exact type held.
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
    case QMetaType::QByteArray:
        setBytes(i, *reinterpret_cast<const QByteArray*>(v.constData()));
        return;
    case QMetaType::QString:
        setText(i, *reinterpret_cast<const QString*>(v.constData()));
        return;
    // Types without a packed form, such as a double, are kept as they are in the block.
    default:
        if (!m_heap)
            spill();
        setSpilled(i, v);
    }
}

// Compares decoded values instead of raw storage, so an inline record can equal a spilled one.
bool PARecordCells::operator==(const PARecordCells& o) const {
    for (int i = 0; i < kCount; ++i) {
        if (isNull(i) != o.isNull(i))
            return false;
        if (!isNull(i) && value(i) != o.value(i))
            return false;
    }
    return true;
}

// ---- process-wide layouts and search instance -------------------------------

namespace {
std::unique_ptr<PAReportColumns> g_layouts[2];
PAProtocolInstance* g_searchInstance = nullptr;
bool g_searchIntRaw = false;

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
    // An equal layout is kept in place, so pointers from reportColumns() stay valid. A different
    // one destroys the old layout and ends their life.
    if (g_layouts[report] && *g_layouts[report] == *columns)
        return;
    g_layouts[report].reset(new PAReportColumns(*columns));
}

const PAReportColumns* reportColumns(int report) {
    return report >= 0 && report <= 1 ? g_layouts[report].get() : nullptr;
}

// The instance is kept by address and not owned, so it has to be replaced here before it is
// destroyed.
void setSearchInstance(PAProtocolInstance* instance, bool integerRawData) {
    g_searchInstance = instance;
    g_searchIntRaw = integerRawData;
}

// Byte cells are rendered as upper-case pairs with spaces between them, so a longer pattern needs
// a space: "1A" and "1A 2" pass, "1A2" and "1a" do not.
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

namespace parec {

// Separates a number from the flag bits packed above it. For value type 5 the cell 0x0200012C
// gives the value 300 and the flags 2; bits 16 to 23 are dropped.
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

// Flag 2 opens a bracket, 1 adds a star and 4 closes the bracket, so "1A" with flags 7 becomes
// "[1A*]".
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

// The width is a minimum: 5 at width 2 gives "05", while 0x123 keeps all three digits.
static QString hexText(quint32 v, int width) {
    return QString::number(v, 16).toUpper().rightJustified(width, QLatin1Char('0'));
}

// Formats 6, 7 and 9 cut the value to 8 or 16 bits first, which tableNumberText does not: 0x1234
// in format 6 is "34" here and "1234" there. The default is signed decimal.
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
        // The first byte is a tag that tells how the rest is laid out.
        const int tag = uchar(a.at(0));
        const uchar* d = reinterpret_cast<const uchar*>(a.constData()) + 1;
        int n = a.size() - 1;
        const uchar* f = nullptr;
        // Tag 2 puts one flag byte per data byte in the second half: 02 1A 2B 00 01 gives n = 2
        // and the text "1A 2B* ".
        if (tag == 2) {
            n = n / 2;
            f = d + n;
        }
        // Without flags the text holds only hex digits and spaces, so other patterns are turned
        // down before it is built. With flags, brackets and stars may be searched for as well.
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
        if (!g_searchInstance)
            return false;
        const int code = cells.toInt(i);
        text = g_searchInstance->recordTypeName(valueType == 9 ? (code & 0xff) : code);
        break;
    }
    case 10: {
        QByteArray bytes;
        // With integer raw data the cell is a number, and its four bytes are passed on in the
        // machine's own order.
        if (g_searchIntRaw) {
            const qint32 v = cells.toInt(i);
            bytes = QByteArray(reinterpret_cast<const char*>(&v), 4);
        } else {
            bytes = cells.value(i).toByteArray();
        }
        if (bytes.isEmpty() || !g_searchInstance)
            return false;
        text = g_searchInstance->describeRawData(&bytes);
        break;
    }
    default:
        return false;
    }
    return text.contains(t, Qt::CaseInsensitive);
}

// The pattern's kind selects the columns: 0 tries them in turn with the text from cell 0, and k
// compares cell k - 1 alone, so 3 looks at cell 2.
bool PAReportRecord::matches(const PAReportRecord& pattern) const {
    const int k = pattern.kind;
    if (k == 0) {
        const QVariant text = pattern.cells.value(0);
        if (text.toString().isEmpty())
            return false;
        const PAReportColumns* layout = reportColumns(report);
        // The layout's last column is left out of a search over all columns.
        const int n = layout ? layout->count() - 1 : 0;
        PAReportRecord probe;
        for (int i = 0; i < n && i < kCellCount; ++i) {
            if (cells.isNull(i))
                continue;
            // matchCell reads the pattern from the same index as the cell, so the text is put
            // there first.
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
    // Rows from m_searchLimit on are not visited, even when the list holds more.
    for (quint64 i = quint64(from); i < m_count && qint64(i) < qint64(m_searchLimit); ++i) {
        // An aborted search returns -1 just like one without a hit; the caller has to check the
        // flag to tell them apart.
        if (m_abortFlag && *m_abortFlag)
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
    // A from of -1 starts at the last row, and one past the end is cut back to it. The index is
    // signed so that the loop can end below 0.
    for (qint64 i = from == -1 ? qint64(m_count) - 1 : qMin<qint64>(from, qint64(m_count) - 1); i >= 0; --i)
        if (at(quint64(i))->matches(pattern))
            return int(i);
    return -1;
}
