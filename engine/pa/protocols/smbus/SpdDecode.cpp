/*
 * Turns the bytes of a DDR3 module's SPD memory into text, one rule per byte number.
 * formatSpdValue empties the output, finds the byte's entry in spdFields and calls its rule
 * through lastValue, which passes on a single byte. Some rules leave values in the shared
 * SpdDecodeContext for later bytes: the timebase for the timing bytes, the upper nibbles for split
 * timings and the bank for the manufacturer code. One context must therefore serve a whole read,
 * with the bytes given in ascending order.
 */
#include "engine/pa/protocols/smbus/SpdDecode.h"

#include "engine/pa/protocols/smbus/SMBusText.h"

namespace {
using Ctx = SpdDecodeContext;

// Keeps undefined codes from indexing past a list; they get the fallback text.
const char* pick(const char* const* list, int count, int i, const char* otherwise) {
    return i >= 0 && i < count ? list[i] : otherwise;
}

bool bytesUsed(Ctx*, int, int v, QByteArray* out) {
    static const char* const kUsed[] = {"Undefined", "128", "176", "256"};
    // Three fields in one byte: 0x92 has low nibble 2, middle field 1 and the top bit set, giving
    // "176/256/0~116".
    const int dev = (v >> 4) & 7;
    appendFormat(out, "%s/%s/%s", pick(kUsed, 4, v & 15, "Reserved"),
                 dev == 0   ? "Undefined"
                 : dev == 1 ? "256"
                            : "Reserved",
                 (v & 0x80) ? "0~116" : "0~125");
    return true;
}
bool revision(Ctx*, int, int v, QByteArray* out) {
    // 0xFF is tested first, since it would otherwise read as revision 15.15; 0x13 gives 1.3.
    if (v == 0xFF)
        appendFormat(out, "Revision %s", "Undefined");
    else
        appendFormat(out, "Revision %d.%d", v >> 4, v & 15);
    return true;
}
bool deviceType(Ctx*, int, int v, QByteArray* out) {
    static const char* const k[] = {"Reserved",
                                    "Standard FPM DRAM",
                                    "EDO",
                                    "Pipelined Nibble",
                                    "SDRAM",
                                    "ROM",
                                    "DDR SGRAM",
                                    "DDR SDRAM",
                                    "DDR2 SDRAM",
                                    "DDR2 SDRAM FB-DIMM",
                                    "DDR2 SDRAM FB-DIMM PROBE",
                                    "DDR3 SDRAM"};
    out->append(pick(k, 12, v, "Reserved"));
    return true;
}
bool moduleType(Ctx*, int, int v, QByteArray* out) {
    static const char* const k[] = {"Undefined",
                                    "RDIMM (width = 133.35 mm nom)",
                                    "UDIMM (width = 133.35 mm nom)",
                                    "SO-DIMM (width = 67.6 mm nom)",
                                    "Micro-DIMM (width = TBD mm nom)",
                                    "Mini-RDIMM (width = 82.0 mm nom)",
                                    "Mini-UDIMM (width = 82.0 mm nom)",
                                    "Mini-CDIMM (width = 67.6 mm nom)",
                                    "72b-SO-UDIMM (width = 67.6 mm nom)",
                                    "72b-SO-RDIMM (width = 67.6 mm nom)",
                                    "72b-SO-CDIMM (width = 67.6 mm nom)",
                                    "LRDIMM (width = 133.35 mm nom)",
                                    "16b-SO-DIMM (width = 67.6 mm nom)",
                                    "32b-SO-DIMM (width = 67.6 mm nom)"};
    out->append(pick(k, 14, v, "Reserved"));
    return true;
}
bool density(Ctx*, int, int v, QByteArray* out) {
    static const char* const kD[] = {"256Mb", "512Mb", "1Gb", "2Gb", "4Gb", "8Gb", "16Gb"};
    static const char* const kB[] = {"3(8 banks)", "4(16 banks)", "5(32 banks)", "6(64 banks)"};
    // Codes 4 to 7 all have bit 2 set, so testing it keeps b inside the four bank texts. 0x03
    // reads as 2Gb with 8 banks.
    const int b = (v >> 4) & 7;
    appendFormat(out, "Density= %s Bank Addr= %s", pick(kD, 7, v & 15, "Reserved"),
                 (b & 4) ? "Reserved" : kB[b]);
    return true;
}
bool addressing(Ctx*, int, int v, QByteArray* out) {
    static const char* const kC[] = {"9 Bits", "10 Bits", "11 Bits", "12 Bits"};
    static const char* const kR[] = {"12 Bits", "13 Bits", "14 Bits", "15 Bits", "16 Bits"};
    // Columns in bits 0 to 2, rows in bits 3 to 5: 0x19 gives 10 column bits and 15 row bits.
    appendFormat(out, "Col= %s Row= %s", pick(kC, 4, v & 7, "Reserved"),
                 pick(kR, 5, (v >> 3) & 7, "Reserved"));
    return true;
}
bool voltage(Ctx*, int, int v, QByteArray* out) {
    // Bit 0 takes 1.5V away, while bits 1 and 2 add 1.35V and 1.25V; 0x02 therefore reads "1.5V
    // 1.35V operable". The eight texts cover every value of the masked index.
    static const char* const k[] = {"1.5V",       "",      "1.5V 1.35V",       "1.35V",
                                    "1.5V 1.25V", "1.25V", "1.5V 1.35V 1.25V", "1.35V 1.25V"};
    appendFormat(out, "%s operable", k[v & 7]);
    return true;
}
bool organization(Ctx*, int, int v, QByteArray* out) {
    static const char* const kW[] = {"4 bits", "8 bits", "16 bits", "32 bits"};
    static const char* const kR[] = {"1 Rank", "2 Ranks", "3 Ranks", "4 Ranks"};
    // For 0x09 both fields are 1, which gives 8 bits and 2 ranks.
    const int r = (v >> 3) & 7;
    appendFormat(out, "Width= %s Rank= %s", pick(kW, 4, v & 7, "Reserved"), (r & 4) ? "Reserved" : kR[r]);
    return true;
}
bool busWidth(Ctx*, int, int v, QByteArray* out) {
    static const char* const kP[] = {"8 bits", "16 bits", "32 bits", "64 bits"};
    static const char* const kE[] = {"0 bits(no extension)", "8 bits"};
    // For 0x0B the primary field is 3 and the extension 1: 64 bits plus 8.
    appendFormat(out, "Primary= %s Extension= %s", pick(kP, 4, v & 7, "Reserved"),
                 pick(kE, 2, (v >> 3) & 3, "Reserved"));
    return true;
}
bool fineTimebase(Ctx*, int, int v, QByteArray* out) {
    // High nibble over low nibble, in picoseconds: 0x52 gives 5 / 2 = 2.50. A zero low nibble
    // would divide by zero.
    if (v & 15)
        appendFormat(out, "Timebase: %.2f ps", double(v >> 4) / double(v & 15));
    else
        out->append("Timebase: Undefined");
    return true;
}
bool mtbDividend(Ctx*, int, int v, QByteArray* out) {
    appendFormat(out, "Dividend: %d", v);
    return true;
}
bool mtbDivisor(Ctx* c, int, int v, QByteArray* out) {
    if (v != 0) {
        // previous must hold the dividend when this byte arrives; mtbDividend only prints it.
        // Dividend 1 and divisor 8 give a timebase of 0.125 ns, which the timing rules multiply
        // by.
        c->timebase = double(c->previous) / double(v);
        appendFormat(out, "Divisor: %d Timebase: %.3f ns", v, c->timebase);
    } else {
        // Clears a timebase left from an earlier read; until a new one is set, the cycle time
        // shows as undefined and other timings as zero.
        c->timebase = 0;
        out->append("Divisor: 0 Timebase: Undefined");
    }
    return true;
}
bool cycleTime(Ctx* c, int, int v, QByteArray* out) {
    // With a timebase of 0.125 ns, a byte of 12 gives 1.500 ns.
    const double t = v * c->timebase;
    if (t > 0)
        appendFormat(out, "Coarse tCKmin: %.3f ns", t);
    else
        out->append("Coarse tCKmin: Undefined");
    return true;
}
bool empty(Ctx*, int, int, QByteArray*) {
    return true;
}
bool casList(Ctx*, int byteNumber, int v, QByteArray* out) {
    // Bit 0 stands for latency 4 in byte 14 and 12 in byte 15, so 0x3C in byte 14 lists 6, 7, 8,
    // 9. The top bit of byte 15 has no latency.
    const int first = byteNumber == 14 ? 4 : 12;
    out->append("Actual CAS Latencies supported= ");
    bool any = false;
    for (int i = 0; i < 8; ++i) {
        if (!(v & (1 << i)))
            continue;
        if (any)
            out->append(", ");
        any = true;
        if (byteNumber == 15 && i == 7)
            out->append("Reserved");
        else
            appendFormat(out, "%d", first + i);
    }
    if (!any)
        out->append('-');
    return true;
}
bool time(Ctx* c, int, int v, QByteArray* out) {
    appendFormat(out, "%.3f ns", v * c->timebase);
    return true;
}
bool upperNibbles(Ctx* c, int, int v, QByteArray* out) {
    // Kept whole, because bytes 22 and 23 each take a different half of byte 21. Byte 28
    // overwrites it for byte 29, so 22 and 23 must be decoded before that.
    c->upper = v;
    appendFormat(out, "%Xh", v);
    return true;
}
bool timeLowNibble(Ctx* c, int, int v, QByteArray* out) {
    // The low nibble of the stored byte supplies bits 8 to 11: stored 0x11 and byte 0x20 make 288
    // units, 36.000 ns at 0.125 ns each.
    appendFormat(out, "%.3f ns", (v + 256 * (c->upper & 0x0F)) * c->timebase);
    return true;
}
bool timeHighNibble(Ctx* c, int, int v, QByteArray* out) {
    // The high nibble already sits four bits up, so a factor of 16 moves it to bits 8 to 11:
    // stored 0x11 and byte 0x89 make 256 + 137 = 393 units.
    appendFormat(out, "%.3f ns", (v + 16 * (c->upper & 0xF0)) * c->timebase);
    return true;
}
bool hex(Ctx*, int, int v, QByteArray* out) {
    appendFormat(out, "%Xh", v);
    return true;
}
bool optionalFeatures(Ctx*, int, int v, QByteArray* out) {
    // 0x83 gathers the three bits named below; a byte with only other bits set counts as having no
    // features.
    if (!(v & 0x83)) {
        out->append("No optional features supported");
        return true;
    }
    if (v & 1)
        out->append("RZQ/6 ");
    if (v & 2)
        out->append("RZQ/7 ");
    if (v & 0x80)
        out->append("DLL-Off Mode ");
    out->append("Supported");
    return true;
}
bool thermalRefresh(Ctx*, int, int v, QByteArray* out) {
    if (v & 1) {
        out->append("0-95 degree C supported; ");
        // The refresh rate above 85 degrees is read only when bit 0 declares the extended range.
        out->append((v & 2) ? "1X refresh at 85-95 degree C; " : "2X refresh at 85-95 degree C; ");
    } else {
        out->append("0-85 degree C supported; ");
    }
    if (v & 4)
        out->append("ASR supported; ");
    if (v & 8)
        out->append("ODTS supported; ");
    if (v & 0x80)
        out->append("PASR supported");
    return true;
}
bool thermalSensor(Ctx*, int, int v, QByteArray* out) {
    if (v & 0x7F)
        appendFormat(out, "Thermal sensor accuracy code %d; ", v & 0x7F);
    else
        out->append("Thermal sensor accuracy undefined; ");
    out->append((v & 0x80) ? "Thermal sensor incorporated" : "Thermal sensor not incorporated");
    return true;
}
bool sdramDeviceType(Ctx*, int, int v, QByteArray* out) {
    static const char* const kL[] = {"Not specified", "Multi load stack", "Single load stack", "Reserved"};
    static const char* const kD[] = {"Not specified", "Single die", "2 die", "4 die", "8die"};
    appendFormat(out, "Signal Loading= %s DieCount= %s SDRAM Device Type= %s", kL[v & 3],
                 pick(kD, 5, (v >> 4) & 7, "Reserved"),
                 (v & 0x80) ? "Non-Standard Device" : "Standard Monolithic DRAM Device");
    return true;
}
bool bankCode(Ctx* c, int, int v, QByteArray* out) {
    // The top bit is left out and banks count from 1, so 0x80 selects bank 1 and 0x85 bank 6. The
    // manufacturer byte that follows relies on this.
    c->bank = (v & 0x7F) + 1;
    appendFormat(out, "%Xh", v);
    return true;
}
bool manufacturer(Ctx* c, int, int v, QByteArray* out) {
    // The same code means different makers in different banks, so bytes 117 and 148 must come
    // before 118 and 149. A code without a name is shown in hexadecimal.
    if (const char* name = jep106Name(c->bank, v))
        out->append(name);
    else
        appendFormat(out, "%Xh", v);
    return true;
}
bool bcd(int v, const char* label, int base, QByteArray* out) {
    // Both digits must be 0 to 9. Year byte 0x12 gives 2000 + 10 + 2 = 2012, while 0x1A is
    // reported as invalid BCD, still with a true result so that the text is shown.
    if ((v & 15) > 9 || v > 0x9F)
        appendFormat(out, "%s: Invalid BCD (%02Xh)", label, v);
    else
        appendFormat(out, "%s: %d", label, base + 10 * (v >> 4) + (v & 15));
    return true;
}
bool year(Ctx*, int, int v, QByteArray* out) {
    return bcd(v, "Year", 2000, out);
}
bool week(Ctx*, int, int v, QByteArray* out) {
    return bcd(v, "Week", 0, out);
}

using ValueRule = bool (*)(Ctx*, int, int, QByteArray*);
// The rules see the last of the values they were given.
template <ValueRule rule>
bool lastValue(Ctx* c, int byteNumber, const int* values, int length, int index, QByteArray* out) {
    // Needs a length of at least 1, which formatSpdValue checks. The mask keeps the rules' table
    // lookups and shifts within one byte.
    return rule(c, byteNumber, values[index + length - 1] & 0xFF, out);
}
} // namespace

// The template argument gives each rule its own function of the decoder type, so the table can
// hold plain pointers.
#define F(n, rule)                                                                                           \
    { n, lastValue<rule>, 0 }
const SpdFieldEntry spdFields[] = {
    F(0, bytesUsed),
    F(1, revision),
    F(2, deviceType),
    F(3, moduleType),
    F(4, density),
    F(5, addressing),
    F(6, voltage),
    F(7, organization),
    F(8, busWidth),
    F(9, fineTimebase),
    F(10, mtbDividend),
    F(11, mtbDivisor),
    F(12, cycleTime),
    F(13, empty),
    F(14, casList),
    F(15, casList),
    F(16, time),
    F(17, time),
    F(18, time),
    F(19, time),
    F(20, time),
    F(21, upperNibbles),
    F(22, timeLowNibble),
    F(23, timeHighNibble),
    F(24, hex),
    F(25, hex),
    F(26, time),
    F(27, time),
    F(28, upperNibbles),
    F(29, timeLowNibble),
    F(30, optionalFeatures),
    F(31, thermalRefresh),
    F(32, thermalSensor),
    F(33, sdramDeviceType),
    F(34, hex),
    F(35, hex),
    F(36, hex),
    F(37, hex),
    F(38, hex),
    F(117, bankCode),
    F(118, manufacturer),
    F(119, hex),
    F(120, year),
    F(121, week),
    F(126, hex),
    F(127, hex),
    F(146, hex),
    F(147, hex),
    F(148, bankCode),
    F(149, manufacturer),
    {-1, nullptr, 0},
};
#undef F

namespace {
// A linear search that ends at the -1 entry, which must stay last in the table; looking up -1
// itself finds nothing.
const SpdFieldEntry* fieldOf(int byteNumber) {
    for (const SpdFieldEntry* e = spdFields; e->byte != -1; ++e)
        if (e->byte == byteNumber)
            return e;
    return nullptr;
}
} // namespace

const char* spdRangeText(int n) {
    const SpdDdr3Row* row = spdDdr3Row(n);
    // Only rows marked as a run give a name; other known rows count as no range.
    return row && row->run ? row->name : nullptr;
}

bool spdRangeName(int n, QByteArray* out) {
    if (!out)
        return false;
    const char* name = spdRangeText(n);
    if (name)
        *out = name;
    return name != nullptr;
}

const char* spdByteNameText(int byteNumber) {
    const char* name = spdByteName(SpdMemory::Ddr3, byteNumber, SpdSpelling::Module).text;
    return name ? name : "Unknown";
}

bool spdByteName(int byteNumber, QByteArray* out) {
    if (!out)
        return false;
    *out = spdByteNameText(byteNumber);
    // True even when the name is "Unknown"; only a missing out fails.
    return true;
}

bool formatSpdValue(SpdDecodeContext* context, int byteNumber, const int* values, int length, int index,
                    QByteArray* out) {
    if (!out)
        return false;
    out->clear();
    if (!values || length <= 0 || index < 0)
        return false;
    // Bytes inside a named range succeed with empty text, before the table is searched.
    if (spdRangeText(byteNumber))
        return true;
    const SpdFieldEntry* e = fieldOf(byteNumber);
    // A byte without a rule is no error either: it returns true with empty text, even without a
    // context.
    if (!e)
        return true;
    if (!e->decoder || !context)
        return false;
    // The offset is 0 in all entries, so each rule works on the caller's own context and sees what
    // earlier bytes left there.
    auto* c = reinterpret_cast<SpdDecodeContext*>(reinterpret_cast<char*>(context) + e->contextOffset);
    return e->decoder(c, byteNumber, values, length, index, out);
}
