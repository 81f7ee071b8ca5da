/*
 * Turns the data bytes of one PMBus transaction into readable text and checks the SMBus packet
 * error code. pmbusDescribeData picks a rule by command code; the rule writes through an Out,
 * which appends behind what the caller's buffer already holds and cuts at its end. Bit fields go
 * through field, flag registers through bitList, and LINEAR11 and most voltage values through the
 * integer formatter Out::fixed. The only state carried from call to call is the caller's VoutMode,
 * which VOUT_MODE fills and the next VOUT value uses up, so transactions have to be described in
 * bus order.
 */
#include "plugins/pmbus/PMBusCommands.h"
#include "engine/protocols/pmbus/PMBusCommandNames.h"
#include "engine/protocols/pmbus/PMBusFieldTexts.h"
#include "engine/protocols/pmbus/PMBusScale.h"
#include "engine/protocols/pmbus/PMBusStatusNames.h"
#include "engine/protocols/smbus/SMBusPec.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace pmbus {

namespace {

// Appends formatted text, cut at the end of the buffer.
struct Out {
    char* text;
    size_t size;
    size_t n;
    // Starts behind the text already in the buffer, so several calls can build one line. The scan
    // stops at s - 1, which keeps n inside the buffer even without a terminator; with a size of 0
    // the appends return at once.
    Out(char* t, size_t s) : text(t), size(s), n(strnlen(t, s ? s - 1 : 0)) {}
    void put(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (n + 1 >= size)
            return;
        va_list ap;
        va_start(ap, fmt);
        const int w = vsnprintf(text + n, size - n, fmt, ap);
        va_end(ap);
        // vsnprintf returns the length the whole text would have had, so a cut shows as n + w
        // reaching size. With size 10 and n 7, a text of 5 characters stores 2 and n becomes 9,
        // the terminator's place.
        if (w > 0)
            n = n + size_t(w) < size ? n + size_t(w) : size - 1;
    }
    // put("%s", t) without the format pass.
    void append(const char* t) {
        if (!t)
            t = "(null)"; // as printf writes it
        append(t, strlen(t));
    }
    void append(const char* t, size_t length) {
        if (n + 1 >= size)
            return;
        // One byte is held back for the terminator, which memcpy does not write.
        const size_t room = size - 1 - n;
        const size_t k = length < room ? length : room;
        memcpy(text + n, t, k);
        n += k;
        text[n] = 0;
    }
    // put("%.<decimals>f", m x 2^e) for the values of the data formats
    // (|m| < 2^17, e in -30..15), which a double holds exactly: rounded to
    // the nearest, a tie to the even digit, as printf rounds them.
    void fixed(int64_t m, int e, int decimals) {
        char digits[48];
        const size_t len = fixedText(m, e, decimals, digits);
        append(digits, len);
    }
    // Works in integers only: scales the value to units of 10^-decimals, rounds once, then writes
    // the whole and the fraction digits. decimals must be 0 to 6, the range of kScale. The sign
    // comes from m, so a small negative value that rounds to nothing reads -0.00, as with printf.
    static size_t fixedText(int64_t m, int e, int decimals, char* out) {
        static const uint64_t kScale[7] = {1, 10, 100, 1000, 10000, 100000, 1000000};
        size_t n = 0;
        if (m < 0)
            out[n++] = '-';
        const uint64_t magnitude = uint64_t(m < 0 ? -m : m);
        const uint64_t scale = kScale[decimals];
        uint64_t units; // the value in units of 10^-decimals, rounded
        if (e >= 0) {
            units = (magnitude << e) * scale;
        } else {
            // Example for two decimals: m = 3, e = -3 is 0.375, so q = 300, d = 8, units = 37 and
            // rest = 4. That is an exact tie and 37 is odd, so it becomes 0.38; m = 1 gives 12.5
            // units and stays at the even 0.12.
            const uint64_t q = magnitude * scale, d = uint64_t(1) << -e;
            units = q >> -e;
            const uint64_t rest = q & (d - 1);
            if (2 * rest > d || (2 * rest == d && (units & 1)))
                ++units;
        }
        char whole[24];
        int w = 0;
        uint64_t i = units / scale;
        // The digits come out lowest first and are turned round below. The do loop runs at least
        // once, so a value below 1 still gets its leading 0.
        do
            whole[w++] = char('0' + i % 10);
        while (i /= 10);
        while (w > 0)
            out[n++] = whole[--w];
        if (decimals > 0) {
            out[n++] = '.';
            uint64_t f = units % scale;
            // Filled from the last digit backwards over a fixed width, so leading zeros stay: 5
            // units at two decimals read .05.
            for (int k = decimals - 1; k >= 0; --k, f /= 10)
                out[n + size_t(k)] = char('0' + f % 10);
            n += size_t(decimals);
        }
        out[n] = 0;
        return n;
    }
};

// LINEAR11's mantissa and exponent.
void linear11(unsigned word, int64_t* m, int* e) {
    // Both parts are two's complement: the mantissa in bits 0-10, the exponent in bits 11-15. The
    // word 0xE804 has exponent 29, which is -3, and mantissa 4, so it means 4 x 2^-3 = 0.5.
    const unsigned mantissa = word & 0x7FFu, exponent = (word >> 11) & 0x1Fu;
    *m = (mantissa & 0x400u) ? int64_t(mantissa) - 0x800 : int64_t(mantissa);
    *e = (exponent & 0x10u) ? int(exponent) - 32 : int(exponent);
}

// "<value as %f with `decimals`> <unit>" of a LINEAR11 word; the unit left
// out when null.
void linear11Text(Out& out, unsigned word, int decimals, const char* unit) {
    int64_t m;
    int e;
    linear11(word, &m, &e);
    out.fixed(m, e, decimals);
    if (unit) {
        out.append(" ");
        out.append(unit);
    }
}

// "<prefix><text of the field's value>/" for a field of `bits` bits at `shift`.
void field(Out& out, const char* prefix, uint8_t byte, int shift, int bits, const char* const* texts) {
    // texts needs an entry for each of the 2^bits values, since the masked value is the index
    // unchecked. Byte 0x98 with shift 4 and 2 bits gives 9 & 3 = 1, the second text.
    out.append(prefix);
    out.append(texts[(byte >> shift) & ((1u << bits) - 1)]);
    out.append("/", 1);
}

// Each set bit from 7 down to `lowest`, its text and `end`.
void bitList(Out& out, uint8_t byte, const char* const texts[8], int lowest = 0, const char* end = "/") {
    // texts[0] belongs to bit 7 and texts[7] to bit 0. With lowest = 4 only the first four entries
    // are read.
    for (int b = 7; b >= lowest; --b)
        if (byte & (1u << b))
            out.append(texts[7 - b]), out.append(end);
}

void describeOperation(Out& out, uint8_t b0) {
    field(out, "b[7]:", b0, 7, 1, kPMBusOperationOnOff);
    // Bit 7 decides which field has a meaning: the voltage source while the output is on, the way
    // of switching off while it is off.
    if (b0 & 0x80)
        field(out, "b[5:4]:", b0, 4, 2, kPMBusOperationVoutSource);
    else
        field(out, "b[6]:", b0, 6, 1, kPMBusOperationOffMode);
    field(out, "b[1]:", b0, 1, 1, kPMBusOperationUpdate);
}

void describeCapability(Out& out, uint8_t b0) {
    field(out, "b[7]:", b0, 7, 1, kPMBusCapabilityPec);
    field(out, "b[6:5]:", b0, 5, 2, kPMBusCapabilitySpeed);
    field(out, "b[4]:", b0, 4, 1, kPMBusCapabilityAlert);
    field(out, "b[3]:", b0, 3, 1, kPMBusPluginCapabilityFormat.at);
    field(out, "b[2]:", b0, 2, 1, kPMBusCapabilityAvsBus);
}

void describeQueryReply(Out& out, uint8_t b1) {
    field(out, "b[7]:", b1, 7, 1, kPMBusQuerySupported);
    field(out, "b[6]:", b1, 6, 1, kPMBusQueryWrite);
    field(out, "b[5]:", b1, 5, 1, kPMBusQueryRead);
    field(out, "b[4..2]:", b1, 2, 3, kPMBusQueryFormat);
}

void describeVoutMode(Out& out, uint8_t b0, VoutMode& vout) {
    // The top three bits are the mode; 4 to 7 all read as Relative. Only mode 0 stores an
    // exponent, and it stores the raw five bits: the sign is worked out when the value is
    // formatted.
    vout.mode = b0 >> 5;
    switch (vout.mode) {
    case 0:
        vout.exponent = b0 & 0x1F;
        out.put("Mode:%s; Exponent(%X)", "ULINEAR16", unsigned(b0 & 0x1F));
        break;
    case 1:
        out.put("Mode:%s; VID Type(%X)", "VID", unsigned(b0 & 0x1F));
        break;
    case 2:
    case 3:
        out.put("Mode:%s; Value(%X)", vout.mode == 2 ? "Direct" : "IEEE Half Precision Floating Point",
                unsigned(b0 & 0x1F));
        break;
    default:
        out.put("Mode:%s", "Relative");
        break;
    }
}

void describeVoutValue(Out& out, const uint8_t* d, int count, VoutMode& vout) {
    if (count >= 2) {
        // SMBus sends the low byte of a word first. With no VOUT_MODE seen the mode is -1, which
        // falls to the default case and gives no text.
        const unsigned raw = unsigned(d[1]) * 256u + d[0];
        switch (vout.mode) {
        case 0:
            if (vout.exponent >= 0) {
                // Extends the sign of the five-bit exponent. After VOUT_MODE 0x17 the exponent is
                // 23 - 32 = -9, so a raw value of 0x0A00 is 2560 / 512, shown as 5.00 V.
                const unsigned x = unsigned(vout.exponent) & 0x1Fu;
                out.append("Voltage(", 8);
                out.fixed(raw, (x & 0x10u) ? int(x) - 32 : int(x), 2);
                out.append(" V)", 3);
            }
            break;
        case 1:
            out.put("VID(%X)", raw);
            break;
        case 2:
            out.put("Y(%X)", raw);
            break;
        case 3: {
            const int e = int(raw >> 10) & 0x1F;
            // Exponent 31 means infinity or not a number, which fixed cannot express, so this case
            // goes through a double and printf.
            if (e == 31) {
                const double v = pmbusHalfMagnitude(raw);
                if (raw & 0x8000)
                    out.put("Voltage(-%0.2f V)", v);
                else
                    out.put("Voltage(%0.2f V)", v);
                break;
            }
            const int m = int(raw & 0x3FFu);
            // The sign is written here because fixed gets only the magnitude; the word 0x8000
            // therefore shows as -0.00.
            out.append(raw & 0x8000 ? "Voltage(-" : "Voltage(");
            // Exponent 0 marks a subnormal number without the hidden bit 0x400. Otherwise 0x4A00,
            // with e = 18 and m = 0x200, gives 1536 x 2^-7 = 12.00 V.
            if (e == 0)
                out.fixed(m, -24, 2);
            else
                out.fixed(m | 0x400, e - 25, 2);
            out.append(" V)", 3);
            break;
        }
        default:
            break;
        }
    }
    // Each VOUT value needs its own VOUT_MODE before it.
    vout = VoutMode();
}

void describeKwhConfig(Out& out, const uint8_t* d, int count) {
    field(out, "LB:b[7]:", d[0], 7, 1, kPMBusKwhOutSupported);
    field(out, "LB:b[6:5]:", d[0], 5, 2, kPMBusKwhOutUnits);
    field(out, "LB:b[4]:", d[0], 4, 1, kPMBusKwhFormat);
    field(out, "LB:b[3]:", d[0], 3, 1, kPMBusKwhVolatility);
    // A lone byte gives the low-byte fields only; the caller has made sure that d[0] exists.
    if (count < 2)
        return;
    field(out, "HB:b[7]:", d[1], 7, 1, kPMBusKwhInSupported);
    field(out, "HB:b[6:5]:", d[1], 5, 2, kPMBusKwhInUnits);
    field(out, "HB:b[4]:", d[1], 4, 1, kPMBusKwhFormat);
    field(out, "HB:b[3]:", d[1], 3, 1, kPMBusKwhVolatility);
}

} // namespace

const char* commandName(uint8_t code) {
    return pmbusCommandName(code);
}

void pmbusDescribeData(uint8_t code, bool read, const uint8_t* d, int count, char* text, size_t size,
                       VoutMode& vout) {
    if (!text || size == 0)
        return;
    if (!d || count <= 0)
        return;
    Out out(text, size);
    const uint8_t b0 = d[0];
    // Rules that read a second byte give no text without one.
    const bool two = count >= 2;
    switch (code) {
    case 0x01:
        describeOperation(out, b0);
        break;
    case 0x19:
        describeCapability(out, b0);
        break;
    case 0x1A:
        // QUERY moves its data as a block, so d[0] is the byte count. d[1] is the reply's bits on
        // a read, and on a write the code of the command asked about.
        if (!two)
            break;
        if (read)
            describeQueryReply(out, d[1]);
        else
            out.put("%s (%02X)", commandName(d[1]), unsigned(d[1]));
        break;
    case 0x20:
        describeVoutMode(out, b0, vout);
        break;
    case 0x21:
    case 0x8B:
        describeVoutValue(out, d, count, vout);
        break;
    case 0x78:
        bitList(out, b0, kPMBusStatusByteNames);
        break;
    case 0x79:
        bitList(out, b0, kPMBusStatusByteNames);
        if (two)
            bitList(out, d[1], kPMBusPluginStatusWordHigh.at);
        break;
    case 0x7A:
        bitList(out, b0, kPMBusStatusVoutNames);
        break;
    case 0x7B:
        bitList(out, b0, kPMBusStatusIoutNames);
        break;
    case 0x7C:
        bitList(out, b0, kPMBusStatusInputNames);
        break;
    case 0x7D:
        bitList(out, b0, kPMBusStatusTemperatureNames, 4);
        break;
    // The texts of these registers end in a slash of their own before the list's.
    case 0x7E:
        bitList(out, b0, kPMBusStatusCmlNames, 0, "//");
        break;
    case 0x7F:
        bitList(out, b0, kPMBusStatusOtherNames, 0, "//");
        break;
    case 0x81:
        bitList(out, b0, kPMBusStatusFans12Names, 0, "//");
        break;
    case 0x82:
        bitList(out, b0, kPMBusStatusFans34Names, 0, "//");
        break;
    case 0x85:
        describeKwhConfig(out, d, count);
        break;
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8C: {
        // Indexed by code - 0x88. The null entry stands for 0x8B, which has its own case above and
        // never gets here.
        static const char* const units[] = {"V", "A", "V", nullptr, "A"};
        if (two)
            linear11Text(out, unsigned(d[1]) << 8 | b0, 6, units[code - 0x88]);
        break;
    }
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0xC0:
    case 0xC1:
    case 0xC2:
        if (two)
            linear11Text(out, unsigned(d[1]) << 8 | b0, 2, "degree C");
        break;
    case 0x90:
    case 0x91:
    case 0x92:
    case 0x93:
        if (two)
            linear11Text(out, unsigned(d[1]) << 8 | b0, 6, "RPM");
        break;
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97: {
        static const char* const units[] = {"%", "KHz", "W", "W"};
        if (two)
            linear11Text(out, unsigned(d[1]) << 8 | b0, 6, units[code - 0x94]);
        break;
    }
    case 0x98:
        // One revision per nibble: 0x23 reads Part I 1.2 and Part II 1.3.
        out.put("Part I Rev.:1.%d;Part II Rev.:1.%d", b0 >> 4, b0 & 0x0F);
        break;
    case 0xAC:
        out.put("%0.2f", b0 * 0.1);
        break;
    default:
        break;
    }
}

uint8_t smbusCrc8(uint8_t crc, uint8_t byte) {
    return smbusPecStep(crc, byte);
}

// The PEC covers the address bytes with their R/W bits too, so these have to be among the bytes
// passed in, in bus order. The loop bound leaves out the last byte, the one compared.
bool smbusPecValid(const uint8_t* bytes, size_t count) {
    if (!bytes || count == 0)
        return false;
    uint8_t crc = 0;
    for (size_t i = 0; i + 1 < count; ++i)
        crc = smbusCrc8(crc, bytes[i]);
    return crc == bytes[count - 1];
}

} // namespace pmbus
