/*
 * Turns report records into Ethernet frames and writes them as a pcap or pcapng capture. save puts
 * the file header first, then fetches the records one by one, and recordToEthernetFrame tries the
 * known cell layouts on each. A record that gives no frame is skipped, and a run without a single
 * packet cancels the file. The time base comes from timesOf and is passed in, so that all packets
 * of a file are stamped against the same zero.
 */
#include "engine/reports/PAPacketExport.h"

#include "engine/foundation/HexDigit.h"
#include "engine/foundation/ReportFile.h"

#include <QDateTime>
#include <QtEndian>

namespace {

// Little-endian whatever the host; the magic numbers in the file headers tell a reader the byte
// order.
void put16(QByteArray& out, quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Cells of a frame: destination, source, EtherType/length, payload, and
// where a decoder keeps them, the three as numbers past the shown cells
// (-1: none), read in place of the texts.
struct CellLayout {
    int dst, src, type, payload;
    int dstNumber = -1, srcNumber = -1, typeNumber = -1;
};
// Tried in this order, so a record that fits both is read by the first. The first has no number
// cells and relies on the texts alone.
constexpr CellLayout kLayouts[] = {{1, 2, 3, 4}, {0, 1, 2, 7, 11, 12, 13}};

// A field's bytes, most significant first, from a number cell; empty when
// the cell holds no number.
QByteArray numberBytes(const PARecordCells& c, int cell, int count) {
    if (cell < 0)
        return QByteArray();
    const PARecordCells::Type t = c.type(cell);
    if (t != PARecordCells::UInt && t != PARecordCells::Other)
        return QByteArray();
    const quint64 v = c.value(cell).toULongLong();
    QByteArray out(count, '\0');
    // With count 2 the value 0x0800 gives 08, then 00. Bits above the field are dropped, and count
    // may not exceed 8 or the shift would reach the width of the value.
    for (int i = 0; i < count; ++i)
        out[i] = char(v >> (8 * (count - 1 - i)));
    return out;
}

QByteArray fieldBytes(const PARecordCells& c, int textCell, int numberCell, int count) {
    const QByteArray n = numberBytes(c, numberCell, count);
    // A number of zero still gives count zero bytes, so only a missing number falls back to the
    // text.
    return n.isEmpty() ? PAPacketExport::hexFieldBytes(c.value(textCell).toString(), count) : n;
}

} // namespace

// Takes exactly 2 * count digits, with separators skipped wherever they stand: for count 2,
// "08-00" gives the bytes 08 00, while "8-00" has three digits and gives nothing.
QByteArray PAPacketExport::hexFieldBytes(const QString& text, int count) {
    QByteArray out;
    if (count <= 0)
        return out;
    QByteArray digits;
    digits.reserve(2 * count);
    for (const QChar c : text) {
        if (c == QLatin1Char('-') || c == QLatin1Char(':') || c == QLatin1Char(' '))
            continue;
        if (digits.size() == 2 * count)
            return QByteArray(); // too many digits
        // Cutting a wide character to one byte could make a digit of it, as U+0141 would become
        // 'A'. The question mark is no hex digit, so the decoding below rejects the text.
        digits.append(char(c.unicode() < 0x80 ? c.unicode() : '?'));
    }
    if (digits.size() != 2 * count)
        return out;
    out.resize(count);
    for (int i = 0; i < count; ++i) {
        const int hi = hexDigitValue(uchar(digits[2 * i])), lo = hexDigitValue(uchar(digits[2 * i + 1]));
        if (hi < 0 || lo < 0)
            return QByteArray();
        out[i] = char(hi << 4 | lo);
    }
    return out;
}

QByteArray PAPacketExport::payloadBytes(const uchar* data, int n) {
    if (!data || n <= 1)
        return QByteArray();
    const char* p = reinterpret_cast<const char*>(data);
    switch (data[0]) {
    case 1:
    case 4:
    case 5:
        return QByteArray(p + 1, n - 1);
    case 2: // data bytes, then as many flag bytes
        // For n = 9, eight bytes follow the tag and the first four are data.
        return QByteArray(p + 1, (n - 1) / 2);
    case 3: { // identifier in bytes 1-4, sub-tag in byte 5, data from byte 6
        if (n < 7)
            return QByteArray();
        // Sub-tag 2 has flag bytes behind the data as well: n = 14 gives 4 data bytes with it and
        // 8 without.
        const int size = data[5] == 2 ? (n - 6) / 2 : n - 6;
        return QByteArray(p + 6, size);
    }
    default:
        return QByteArray();
    }
}

QByteArray PAPacketExport::recordToEthernetFrame(const PAReportRecord& record, int cells, bool* isPacket) {
    if (isPacket)
        *isPacket = false;
    const PARecordCells& c = record.cells;
    for (const CellLayout& l : kLayouts) {
        // The payload is the highest of the four shown cells in either layout, so this one test
        // covers the texts too.
        if (l.payload >= cells)
            continue;
        const QByteArray dst = fieldBytes(c, l.dst, l.dstNumber, 6);
        if (dst.isEmpty())
            continue;
        const QByteArray src = fieldBytes(c, l.src, l.srcNumber, 6);
        if (src.isEmpty())
            continue;
        const QByteArray type = fieldBytes(c, l.type, l.typeNumber, 2);
        if (type.isEmpty())
            continue;
        int n = 0;
        QByteArray keep;
        const uchar* data = c.bytesOf(l.payload, &n, &keep);
        // The bytes are copied here, so the frame does not depend on data or keep afterwards.
        const QByteArray payload = payloadBytes(data, n);
        if (payload.isEmpty())
            continue;
        if (isPacket)
            *isPacket = true;
        return dst + src + type + payload;
    }
    return QByteArray();
}

PAPacketExport::Times PAPacketExport::timesOf(const PARecordList* list, int mode, const QDateTime& start) {
    Times t;
    t.mode = mode;
    // Mode 3 counts from the record at index 1, so a shorter list leaves the zero point at its
    // default.
    if (mode == 3 && list && list->count() > 1)
        t.zeroPs = list->at(1)->timestamp;
    if (mode == 1 && start.isValid())
        t.startMs = qMax<qint64>(0, start.toMSecsSinceEpoch());
    return t;
}

quint64 PAPacketExport::pcapTimestampMicros(quint64 ps, const Times& times) {
    if (ps == PAReportRecord::kNoTime)
        return 0;
    // A record before the zero point gets 0, since the unsigned difference would wrap to a huge
    // time.
    if (times.mode == 3 && times.zeroPs != PAReportRecord::kNoTime)
        ps = ps > times.zeroPs ? ps - times.zeroPs : 0;
    // Picoseconds are cut, not rounded: 2,500,000 gives 2. In mode 1 with a start of 1,000 ms the
    // result is then 1,000,002.
    quint64 us = ps / 1000000u;
    if (times.mode == 1 && times.startMs > 0)
        us += quint64(times.startMs) * 1000u;
    return us;
}

// An extension already in the name wins over the selected filter. Any other name is extended, not
// replaced: "a.txt" becomes "a.txt.pcap" unless the filter names PCAPNG.
PAPacketExport::Format PAPacketExport::formatForName(QString* name, const QString& selectedFilter) {
    if (name->endsWith(QLatin1String(".pcapng"), Qt::CaseInsensitive))
        return Pcapng;
    if (name->endsWith(QLatin1String(".pcap"), Qt::CaseInsensitive))
        return Pcap;
    if (selectedFilter.contains(QLatin1String("PCAPNG"))) {
        name->append(QLatin1String(".pcapng"));
        return Pcapng;
    }
    name->append(QLatin1String(".pcap"));
    return Pcap;
}

QByteArray PAPacketExport::fileHeader(Format format) {
    QByteArray out;
    if (format == Pcap) {
        put32(out, 0xA1B2C3D4u); // microsecond time stamps
        put16(out, 2);
        put16(out, 4);
        put32(out, 0); // time zone correction
        put32(out, 0); // time stamp accuracy
        put32(out, kSnapLength);
        put32(out, 1); // Ethernet
        return out;
    }
    // Section header: no options, section length not given.
    put32(out, 0x0A0D0D0Au);
    put32(out, 28);
    put32(out, 0x1A2B3C4Du);
    put16(out, 1);
    put16(out, 0);
    put32(out, 0xFFFFFFFFu);
    put32(out, 0xFFFFFFFFu);
    // The block length stands at both ends of a block, so that a file can also be walked
    // backwards; it counts all fields, both lengths included.
    put32(out, 28);
    // Interface description: Ethernet, no options, so microseconds.
    put32(out, 1);
    put32(out, 20);
    put16(out, 1);
    put16(out, 0);
    put32(out, kSnapLength);
    put32(out, 20);
    return out;
}

void PAPacketExport::appendPacket(QByteArray& out, Format format, const QByteArray& frame, quint64 micros) {
    const quint32 length = quint32(frame.size());
    // A longer frame is cut to the snap length, but its full length is still stored beside the
    // captured one.
    const quint32 captured = qMin(length, kSnapLength);
    if (format == Pcap) {
        put32(out, quint32(micros / 1000000u));
        put32(out, quint32(micros % 1000000u));
        put32(out, captured);
        put32(out, length);
        out.append(frame.constData(), int(captured));
        return;
    }
    // Blocks end on a 4-byte boundary: 61 captured bytes take 3 of padding and a total of 96,
    // while 64 take none. The captured length leaves the padding out.
    const quint32 padding = (4 - captured % 4) % 4;
    const quint32 total = 32 + captured + padding;
    put32(out, 6);
    put32(out, total);
    put32(out, 0); // interface
    // The 64-bit time is stored as two words, upper half first, although each word is
    // little-endian.
    put32(out, quint32(micros >> 32));
    put32(out, quint32(micros));
    put32(out, captured);
    put32(out, length);
    out.append(frame.constData(), int(captured));
    out.append(int(padding), '\0');
    put32(out, total);
}

PAPacketExport::Result PAPacketExport::save(const QString& fileName, Format format, qint64 count,
                                            const RecordAt& recordAt, int cells, const Times& times,
                                            qint64* packets) {
    if (packets)
        *packets = 0;
    ReportFile file(fileName);
    if (!file.open())
        return CannotOpen;
    file.pending() = fileHeader(format);
    qint64 written = 0;
    PAReportRecord buffer;
    for (qint64 i = 0; i < count; ++i) {
        // The result may point into buffer, which the next call can overwrite, so the record is
        // used up within this pass.
        const PAReportRecord* r = recordAt(i, &buffer);
        if (!r)
            continue;
        bool isPacket = false;
        const QByteArray frame = recordToEthernetFrame(*r, cells, &isPacket);
        if (!isPacket)
            continue;
        appendPacket(file.pending(), format, frame, pcapTimestampMicros(r->timestamp, times));
        file.flush();
        ++written;
    }
    // Set before the commit, so the count is also filled in when the result is CannotWrite.
    if (packets)
        *packets = written;
    if (written == 0) {
        file.cancel();
        return NoPackets;
    }
    return file.commit() ? Saved : CannotWrite;
}
