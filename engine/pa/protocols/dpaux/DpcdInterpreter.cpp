/*
 * Turns DPCD bytes into a title and field rows of text. dpcdMapByte first resolves an address to a
 * register row and an index, then dpcdInterpretByte looks the row up and sends its texts to a
 * sink. Both update one DpcdInterpretState, so bytes have to be passed in transfer order: an
 * earlier byte can decide how a later one is read. The two text functions at the end run the same
 * steps with a sink that collects lines.
 */
#include "engine/pa/protocols/dpaux/DpcdInterpreter.h"

#include <QByteArray>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Appends printf-style text, cut at the buffer's end.
struct Text {
    char buf[1024];
    int n = 0;
    Text() { buf[0] = 0; }
    void add(const char* format, ...) {
        if (n >= int(sizeof buf) - 1)
            return;
        va_list args;
        va_start(args, format);
        const int w = std::vsnprintf(buf + n, sizeof buf - size_t(n), format, args);
        va_end(args);
        // vsnprintf returns the length it wanted to write, not what fitted. With n at 1000 and a
        // text of 100 bytes, n becomes 1023, the place of the terminating zero, and later calls
        // return at once.
        if (w > 0)
            n = qMin(n + w, int(sizeof buf) - 1);
    }
    // Passing the text as an argument keeps percent signs in it literal, as in " % brightness". A
    // null pointer adds nothing.
    void addRaw(const char* s) { add("%s", s ? s : ""); }
};

// "%.2f" in the C locale, whatever the process locale says.
void addFixed2(Text& t, double v) {
    t.addRaw(QByteArray::number(v, 'f', 2).constData());
}

// Indexed by the low three bits of the 00080h byte. Value 2 gives layout 1 and value 5 gives
// layout 3; -1 means that downstream-port detail bytes produce no output.
const int kDfpLayouts[8] = {-1, 0, 1, 2, -1, 3, 4, -1};

// Block registers whose bytes share one row: first address, last, row.
struct Block {
    int first, last, row;
};
// The ranges do not overlap, so the first match is the only one.
const Block kBlocks[] = {
    {0x002C1, 0x002FF, 0x002C1}, {0x03100, 0x0317F, 0x03100}, {0x68000, 0x68004, 0x68000},
    {0x68005, 0x68006, 0x68005}, {0x68007, 0x6800B, 0x68007}, {0x6800C, 0x68013, 0x6800C},
    {0x68014, 0x68017, 0x68014}, {0x68018, 0x6801B, 0x68018}, {0x6801C, 0x6801F, 0x6801C},
    {0x68020, 0x68023, 0x68020}, {0x68024, 0x68027, 0x68024}, {0x6802C, 0x6803A, 0x6802C},
    {0x6803C, 0x680BF, 0x6803C}, {0x680C0, 0x680FF, 0x680C0},
};

const char kEnDash[] = "\xE2\x80\x93";
const char kTimes[] = "\xC3\x97";

// Only the parity of the value picks the text. The formula is printed with n as a letter and is
// not worked out.
void addBerText(Text& t, uint32_t g, const char* which) {
    if (g % 2 == 0)
        t.add("Even n values %s %s BER level contour supported is 1E^(-9 + n / 2)", kEnDash, which);
    else
        t.add("Odd n values %s %s BER level contour supported is 3 %s 1E(-9 + (n %s 1) / 2)", kEnDash, which,
              kTimes, kEnDash);
}

// The converted value of a field; false when the register has none.
bool convert(Text& t, const DpcdByte& b, const DpcdFieldRecord& f, uint32_t g, const DpcdInterpretState& s) {
    const int r = b.registerAddress;
    const int gi = int(g);
    switch (r) {
    case 0x00009:
    case 0x0000B:
    case 0x02009:
    case 0x0200B:
        // dpcdMapByte marks these registers with index -1; a byte built with another index gets no
        // converted value. A field value of 3 reads 128.
        if (b.byteIndex != -1)
            return false;
        t.add("%d", (gi + 1) * 32);
        return true;
    case 0x00063:
        if (b.byteIndex != -1)
            return false;
        t.add("%d", gi + 1);
        return true;
    case 0x00741:
        // Bytes 00741h to 0074Eh arrive with index -14 to -1 and are converted, 255 reading
        // 100.00. Byte 0074Fh has index 0 and is not.
        if (b.byteIndex >= 0)
            return false;
        addFixed2(t, gi * 100.0 / 255.0);
        t.addRaw(" % brightness");
        return true;
    case 0x0006C:
        t.add("MaxSliceWidth = %d", gi * 320);
        return true;
    case 0x00081:
        t.add("%d MP/s", gi * 8);
        return true;
    case 0x00084:
    case 0x00087:
        addFixed2(t, gi * 2.5);
        t.addRaw(" MHz");
        return true;
    case 0x0008A:
        addFixed2(t, gi * 2.5);
        t.addRaw(" Mbps");
        return true;
    case 0x00095:
    case 0x02260:
    case 0x03001:
        t.add("%d", gi + 1);
        return true;
    case 0x0009B:
    case 0x000A2:
        t.add("%d", gi * 320);
        return true;
    case 0x000A0:
    case 0x000A1:
        // Values 0 and 1 are special cases outside the formula; from 2 on the steps are 50 MP/s,
        // so 2 reads 700 MP/s.
        if (gi == 0)
            t.add("Parse the DSC peak throughput Mode %d", r - 0x000A0);
        else if (gi == 1)
            t.addRaw("680 MP/s");
        else
            t.add("%d MP/s", (gi + 12) * 50);
        return true;
    case 0x0010F:
    case 0x00249:
        t.add("%d 1s followed by %d 0s", gi + 1, gi + 1);
        return true;
    case 0x00732:
        t.add("%d %%", gi * 5);
        return true;
    case 0x02200:
        t.add(gi == 0x14 ? "DPCD r1.4(%X)" : "RESERVED(%X)", unsigned(g));
        return true;
    case 0x02209:
    case 0x0220B:
        t.add("%d bytes/lane", (gi + 1) * 32);
        return true;
    case 0x02216:
        if (f.msb != 6)
            return false;
        // The unit comes from bit 7 of this same byte, stored by dpcdInterpretByte before its
        // field walk. A field value of 3 with unit 2 reads 8 ms.
        t.add("%d ms", (gi + 1) * s.auxReadIntervalUnit);
        return true;
    case 0x02302:
    case 0xF0017:
    case 0xF0019:
        t.add("%d mV", 2 * gi + 74);
        return true;
    case 0x02304:
        // The highest converted value, A3h or 163, reads 400 mV.
        if (g > 0xA3)
            t.add("> 0x%X (RESERVED)", unsigned(g));
        else
            t.add("%d mV", 2 * gi + 74);
        return true;
    case 0x02306:
    case 0xF001B:
        addFixed2(t, gi * 0.01 + 0.2);
        t.addRaw(" UI");
        return true;
    case 0x02307:
        // The two nibbles of the byte are told apart by their bit positions, since both reach this
        // case with the same register address.
        if (f.msb == 3 && f.lsb == 0)
            addBerText(t, g, "Minimal");
        else if (f.msb == 7 && f.lsb == 4)
            addBerText(t, g, "Maximum");
        else
            return false;
        return true;
    case 0x02309:
        if (g > 10)
            t.add("> 0x%X (RESERVED)", unsigned(g));
        else
            addBerText(t, g, "Minimal");
        return true;
    case 0x0230B:
        if (g > 0x1F)
            t.add("> 0x%X (RESERVED)", unsigned(g));
        else
            t.addRaw("Sets the number of voltage/timing margin offset steps");
        return true;
    case 0x0230C: {
        static const char* const kHw[4] = {"No test is in progress. A new HW margin test may be initiated",
                                           "Busy executing the requested HW margin test.",
                                           "Test completed without error(s).",
                                           "Test completed with error(s)."};
        static const char* const kSw[4] = {
            "No command is in progress", "Busy executing the requested SW margin command.",
            "Command completed without error(s).", "Command completed with error(s)."};
        // The same status value has two wordings, chosen by the margin control register seen last.
        // Before either was seen there is no conversion. The limit of 3 also keeps g inside the
        // four-entry tables.
        if (g > 3 || (s.lastMarginControl != 0x02309 && s.lastMarginControl != 0x0230A))
            return false;
        t.addRaw((s.lastMarginControl == 0x02309 ? kHw : kSw)[g]);
        return true;
    }
    case 0xE002A:
        t.add("%d us", gi * 10);
        return true;
    default:
        return false;
    }
}

bool isDfpDetail(int address) {
    return address >= 0x00081 && address <= 0x0008F;
}

// The register name: the variant the field records choose (the last that
// applies), the first record's name where the chosen one has none.
const char* registerName(const DpcdRegisterEntry& row, const DpcdSelection& sel) {
    if (!row.records || row.recordCount == 0)
        return "";
    // Name records run parallel to the field records, so the index of the last applying field
    // record picks the name. Index 0 stands when none applies.
    uint32_t v = 0;
    for (uint32_t j = 0; row.fields && j < row.recordCount; ++j) {
        const DpcdFieldRecord& f = row.fields[j];
        if (dpcdIsEndRecord(f))
            break;
        if (dpcdRecordApplies(f.dpMask, f.edpMask, f.codingMask, sel, DpcdTest::S))
            v = j;
    }
    const char* name = row.records[v].name;
    return name[0] ? name : row.records[0].name;
}

// Collects the rows as text lines.
class TextSink final : public DpcdRowSink {
public:
    QString out;
    void title(const char* text, int n) override {
        out += QString::fromUtf8(text, n);
        out += QLatin1Char('\n');
    }
    void field(const char* d, int n, const char* v, int vn) override {
        out += QString::fromUtf8(d, n);
        if (vn > 0) {
            out += QLatin1String(" = ");
            out += QString::fromUtf8(v, vn);
        }
        out += QLatin1Char('\n');
    }
};

} // namespace

bool dpcdMapByte(int a, quint8 value, DpcdInterpretState& s, DpcdByte* out) {
    DpcdByte b{a, value, 0, 0};
    // Blocks are tested first and return without learning anything. Address 68009h maps to row
    // 68007h with byte index 3.
    for (const Block& k : kBlocks) {
        if (a >= k.first && a <= k.last) {
            b.registerAddress = k.row;
            b.byteIndex = a - k.row + 1;
            *out = b;
            return true;
        }
    }
    if (a >= 0x00741 && a <= 0x0074F) {
        b.registerAddress = 0x00741;
        b.byteIndex = a - 0x0074F;
    } else if (a == 0x00080) {
        // Kept for the port detail bytes that follow; the 00080h byte itself still goes on to give
        // output under its own address.
        s.dfpLayout = kDfpLayouts[value & 7];
    } else if (isDfpDetail(a)) {
        if (s.dfpLayout < 0)
            return false;
        // Each port has three bytes, and each of the five layouts has three rows. With layout 1,
        // address 00088h is offset 7: port 2, second byte, so the row is 00085h. The qualifier
        // keeps 00088h for the title.
        b.registerAddress = 0x00081 + 3 * s.dfpLayout + (a - 0x00081) % 3;
        b.byteIndex = (a - 0x00081) / 3;
        b.qualifier = a;
    } else if (a == 0x00009 || a == 0x0000B || a == 0x02009 || a == 0x0200B || a == 0x00063) {
        b.byteIndex = -1;
    } else if (a >= 0xF0010 && a < 0xF0010 + 8 * 0x50 &&
               ((a - 0xF0010) % 0x50 <= 0x2C || (a - 0xF0010) % 0x50 >= 0x39)) {
        // Eight repeaters lie 50h bytes apart, so F0065h belongs to repeater 2. The register
        // address is left as it is, and offsets 2Dh to 38h of each stretch get no repeater number.
        b.qualifier = (a - 0xF0010) / 0x50 + 1;
    } else if (a == 0x00108) {
        // Other values leave the coding learned before unchanged.
        if (value == 1 || value == 2)
            s.versions.coding = value;
    } else if (a > 0xFFFFF || a < 0) {
        return false;
    }
    *out = b;
    return true;
}

bool dpcdInterpretByte(const DpcdByte& b, DpcdInterpretState& s, DpcdRowFinder find, DpcdRowSink& sink) {
    const DpcdRegisterEntry* row = find ? find(uint32_t(b.registerAddress)) : nullptr;
    if (!row)
        return false;
    const char* name = registerName(*row, s.versions);
    const bool dfp = isDfpDetail(b.registerAddress);
    {
        Text t;
        // Four title forms: the plain row address; a block byte's own address, rebuilt from row
        // and index; a repeater register with its number; and a port detail byte, shown under its
        // own address with the port number. An index of -1 takes the plain form.
        if (b.qualifier < 1 && b.byteIndex < 1)
            t.add("%05Xh %s", unsigned(row->address), name);
        else if (b.qualifier < 1)
            t.add("%05Xh %s%d", unsigned(row->address) + unsigned(b.byteIndex - 1), name, b.byteIndex);
        else if (!dfp)
            t.add("%05Xh %s%d", unsigned(row->address), name, b.qualifier);
        else
            t.add("%05Xh %s%d", unsigned(b.qualifier), name, b.byteIndex);
        sink.title(t.buf, t.n);
    }
    // This has to come before the field walk, because convert reads the unit while handling the
    // same byte.
    if (b.registerAddress == 0x02216)
        s.auxReadIntervalUnit = (b.value & 0x80) ? 1 : 2;
    // Fields of these two registers get the number 0 or 8 appended, both to the label and to the
    // value text.
    const bool split = b.registerAddress == 0x0300E || b.registerAddress == 0x0300F;
    const int splitBase = b.registerAddress == 0x0300F ? 8 : 0;
    for (int j = 0; row->fields && j < kDpcdMaxFieldRecords; ++j) {
        const DpcdFieldRecord& f = row->fields[j];
        // With bit 0 of 00080h set, only the first two field records are looked at. The loop limit
        // also ends a list that has no end record.
        if (dpcdIsEndRecord(f) || (b.registerAddress == 0x00080 && j == 2 && (b.value & 1)))
            break;
        uint32_t g;
        if (!dpcdFieldApplies(f, s.versions, DpcdTest::E) || !dpcdFieldValue(f, b.value, &g))
            continue;
        Text t;
        const char* fieldName = f.name ? f.name : "";
        if (split)
            t.add("   [%d]%s %d", f.msb, fieldName, splitBase);
        else if (f.msb == f.lsb)
            t.add("   [%d]%s", f.msb, fieldName);
        else
            t.add("   [%d:%d]%s", f.msb, f.lsb, fieldName);
        // Repeater, port or block index stands before the value, so equal fields of different
        // bytes can be told apart.
        if (b.qualifier >= 1)
            t.add("%d: ", dfp ? b.byteIndex : b.qualifier);
        else if (b.byteIndex > 0)
            t.add("%d: ", b.byteIndex);
        else
            t.addRaw(": ");
        char value[16];
        dpcdFormatValue(f, g, value, sizeof value);
        t.addRaw(value);
        if (f.show & kDpcdShowComputed) {
            Text c;
            if (convert(c, b, f, g, s))
                t.add(" (%s)", c.buf);
        }
        Text v;
        if (f.show & kDpcdShowTexts) {
            v.addRaw(dpcdValueText(f, g));
            if (split)
                v.add(" %d", splitBase);
        }
        sink.field(t.buf, t.n, v.buf, v.n);
        // Remembered for a later 0230Ch byte, and only once a field row of the register has been
        // sent.
        if (b.registerAddress == 0x02309 || b.registerAddress == 0x0230A)
            s.lastMarginControl = b.registerAddress;
    }
    return true;
}

QString dpcdRegisterText(const DpcdByte& byte, DpcdInterpretState& state, DpcdRowFinder find) {
    TextSink sink;
    // The result can be ignored: without a register row nothing reaches the sink and the text
    // stays empty.
    dpcdInterpretByte(byte, state, find, sink);
    return sink.out;
}

QString dpcdDetailText(bool isReply, int address, const quint8* bytes, int byteCount,
                       DpcdInterpretState& state, DpcdRowFinder find) {
    TextSink sink;
    const int h = isReply ? 1 : 4;
    // A transaction of header length or less runs no round. For a request of six bytes at 00100h,
    // bytes 4 and 5 are read as 00100h and 00101h.
    for (int i = 0; bytes && i < byteCount - h; ++i) {
        DpcdByte b;
        if (dpcdMapByte(address + i, bytes[h + i], state, &b))
            dpcdInterpretByte(b, state, find, sink);
    }
    return sink.out;
}
