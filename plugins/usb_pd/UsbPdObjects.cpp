// The data objects of data messages as report text: power and request
// objects, BIST, battery status, alert and the other one-object messages,
// one cell in summary form or a title row and one row per field in detail.
#include "engine/plugins/paReportWriter.h"
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"
#include "plugins/usb_pd/UsbPdReport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace usb_pd {

namespace {

constexpr int kPdTextSize = 512; // longer than a cell: the writer cuts it

// Both ends are inclusive: bits(v, 19, 10) shifts by 10 and masks with 0x3FF. The full width has
// its own case because shifting a 32-bit 1 by 32 is undefined.
inline uint32_t bits(uint32_t v, int hi, int lo) {
    return (v >> lo) & ((hi - lo == 31) ? 0xFFFFFFFFu : ((1u << (hi - lo + 1)) - 1));
}

// "%.2f" of a whole number of hundredths without the float formatter: the
// steps the texts show (0.01, 0.02, 0.05, 0.1, 0.25) are whole hundredths,
// far from where printf's rounding of their products could turn.
struct PdCents {
    // The largest argument gives "42949672.95", 11 characters and the terminator, so 16 bytes
    // suffice. Callers pass the text of a temporary, which lives until the end of the full call
    // expression, long enough for the row to be formatted.
    char text[16];
    explicit PdCents(uint32_t cents) {
        char digits[12];
        int n = 0;
        uint32_t whole = cents / 100;
        // Digits come out lowest first and are reversed below. The loop runs at least once, so 5
        // hundredths give "0.05" and not ".05".
        do {
            digits[n++] = char('0' + whole % 10);
            whole /= 10;
        } while (whole);
        int k = 0;
        while (n)
            text[k++] = digits[--n];
        text[k++] = '.';
        text[k++] = char('0' + cents / 10 % 10);
        text[k++] = char('0' + cents % 10);
        text[k] = 0;
    }
};

// vsnprintf of the texts' own formats (text, %s, %u, %X and %0NX), which
// the rows write by the thousand; any other format goes to vsnprintf.
void pdFormat(char* out, size_t size, const char* format, va_list ap) {
    // The whole format is checked before any argument is taken, because a partly consumed va_list
    // could not be handed to vsnprintf. "%03X" stays here, while "%.2f" or "%%" sends the entire
    // text to vsnprintf.
    for (const char* f = format; *f; ++f)
        if (*f == '%' && !(f[1] == 's' || f[1] == 'u' || f[1] == 'X' ||
                           (f[1] == '0' && f[2] >= '1' && f[2] <= '9' && f[3] == 'X'))) {
            vsnprintf(out, size, format, ap);
            return;
        }
    size_t n = 0;
    // Counts characters that no longer fit as well, and keeps the last byte of the buffer for the
    // terminator.
    const auto put = [&](char c) {
        if (n + 1 < size)
            out[n] = c;
        ++n;
    };
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            put(*f);
            continue;
        }
        char digits[12];
        int k = 0, width = 0;
        // For "%03X" the width becomes 3 and f moves onto that digit, so the increment below lands
        // on the X.
        if (f[1] == '0') {
            width = f[2] - '0';
            f += 2;
        }
        const char kind = *++f;
        if (kind == 's') {
            const char* t = va_arg(ap, const char*);
            // A null string prints as "(null)" and is not dereferenced.
            for (t = t ? t : "(null)"; *t; ++t)
                put(*t);
            continue;
        }
        // %u and %X both take one unsigned argument. Digits are gathered lowest first, and zero
        // still yields one digit.
        unsigned v = va_arg(ap, unsigned);
        do {
            digits[k++] = kind == 'u' ? char('0' + v % 10) : "0123456789ABCDEF"[v & 15];
            v = kind == 'u' ? v / 10 : v >> 4;
        } while (v);
        // Pads up to the width: 0x64 under %03X has two digits, so one zero goes before them and
        // the text is "064". Longer values are not cut.
        for (int z = k; z < width; ++z)
            put('0');
        while (k)
            put(digits[--k]);
    }
    // n may have run past the buffer, in which case the terminator goes into the last byte. A size
    // of zero writes nothing.
    if (size)
        out[n < size ? n : size - 1] = 0;
}

// The rows of one object: each row's text goes into column 10 and, but for
// the last, its row is closed; the last stays for the report pass.
class PdRows {
public:
    // Each text is held back until the next one arrives, since only then is it known that its row
    // can be closed. The object must go out of scope before the report pass closes the last row.
    explicit PdRows(paReportWriter& w) : m_writer(w) {}
    // Sets the last text without writing the row, so that the report pass can still fill the
    // Information cell.
    ~PdRows() {
        if (m_pending)
            m_writer.setCell(kColObjects, m_text);
    }
    void row(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        // The held text must reach the cell before newDetailRow, which writes the row out.
        if (m_pending) {
            m_writer.setCell(kColObjects, m_text);
            newDetailRow(m_writer);
        }
        va_list ap;
        va_start(ap, format);
        pdFormat(m_text, sizeof m_text, format, ap);
        va_end(ap);
        m_pending = true;
    }

private:
    paReportWriter& m_writer;
    char m_text[kPdTextSize] = {};
    bool m_pending = false;
};

// "%08X ; %s" of the object and the text.
void pdSummary(paReportWriter& w, uint32_t object, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void pdSummary(paReportWriter& w, uint32_t object, const char* format, ...) {
    char text[kPdTextSize];
    va_list ap;
    va_start(ap, format);
    pdFormat(text, sizeof text, format, ap);
    va_end(ap);
    // The prefix needs 8 hex digits, 3 separator characters and a terminator, 12 bytes in all, so
    // the extra 16 hold it without cutting the text.
    char cell[kPdTextSize + 16];
    snprintf(cell, sizeof cell, "%08X ; %s", object, text);
    w.setCell(kColObjects, cell);
}

bool pdSink(const MessageContext& mc) {
    // Type 4 marks sink capabilities and type 1 source capabilities. The value comes from the
    // message header, or from eprCapabilitiesByte, which sets it around each object it decodes.
    return mc.dataMessageType == 4;
}
bool pdSource(const MessageContext& mc) {
    return mc.dataMessageType == 1;
}

// The flag rows that fixed, variable and battery requests share.
void pdRequestFlags(PdRows& rows, uint32_t o, const MessageContext& mc) {
    rows.row("  Object position(%u)", bits(o, 30, 28));
    rows.row("  GiveBack flag(%u)", bits(o, 27, 27));
    rows.row("  Capability Mismatch(%u)", bits(o, 26, 26));
    rows.row("  USB Communications Capable(%u)", bits(o, 25, 25));
    rows.row("  No USB Suspend(%u)", bits(o, 24, 24));
    // These two bits are shown as flags for revision 3.0 messages alone.
    if (mc.revision30) {
        rows.row("  Unchunked Extended Messages Supported(%u)", bits(o, 23, 23));
        rows.row("  EPR Mode Capable(%u)", bits(o, 22, 22));
    }
}

} // namespace

// Indexed by the top two bits of a power object, so the order is the encoding itself: 0 fixed, 1
// battery, 2 variable, 3 augmented. An object starting with hex C goes to decodeApdo.
const ObjectDecoder kPdoDecoders[4] = {decodeFixedPdo, decodeBatteryPdo, decodeVariablePdo, decodeApdo};

void decodeFixedPdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // An all-zero object has type bits 00 and so lands here. It gets a single cell in both report
    // forms.
    if (o == 0) {
        pdSummary(w, 0, "NULL(Empty)");
        return;
    }
    const bool sink = pdSink(mc), source = pdSource(mc);
    // Voltage counts 50 mV and current 10 mA, hence the factors 5 and 1 to reach hundredths.
    // Object 0001912C holds 100 and 300, which print as 5.00V and 3.00A.
    const uint32_t volts = bits(o, 19, 10), amps = bits(o, 9, 0);
    if (!mc.detailReport) {
        pdSummary(w, o,
                  sink ? "Fixed supply;Voltage(%sV);Oper.Current(%sA)"
                       : "Fixed supply;Voltage(%sV);Max.Current(%sA)",
                  PdCents(volts * 5).text, PdCents(amps).text);
        return;
    }
    PdRows rows(w);
    rows.row("Type = Fixed supply(0)");
    rows.row("  Dual-Role Power(%u)", bits(o, 29, 29));
    // Bit 28 has a different meaning for each side, so the label depends on the message type.
    rows.row(sink ? "  Higher Capability(%u)" : "  USB Suspend Supported(%u)", bits(o, 28, 28));
    rows.row("  Unconstrained Power(%u)", bits(o, 27, 27));
    rows.row("  USB Communications Capable(%u)", bits(o, 26, 26));
    rows.row("  Dual-Role Data(%u)", bits(o, 25, 25));
    if (mc.revision30) {
        if (source) {
            rows.row("  Unchunked Extended Messages Supported(%u)", bits(o, 24, 24));
            rows.row("  EPR Mode Capable(%u)", bits(o, 23, 23));
        } else {
            // Bits 24 and 23, two separate flags in source capabilities, are read here as one
            // two-bit number.
            const uint32_t frs = bits(o, 24, 23);
            rows.row("  Fast Role Swap(%s, %u)", kPdFastRoleSwap.name(frs, NameReader::Plugin), frs);
        }
    }
    // Peak current is shown for source capabilities alone.
    if (source)
        rows.row("  Peak Current(%u)", bits(o, 21, 20));
    rows.row("  Voltage(%sV, %03X)", PdCents(volts * 5).text, volts);
    // The raw object goes into the last row, the one left open for the report pass.
    rows.row(sink ? "  %08X ; Oper.Current(%sA, %03X)" : "  %08X ; Max.Current(%sA, %03X)", o,
             PdCents(amps).text, amps);
}

void decodeBatteryPdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    const bool sink = pdSink(mc);
    // Voltages count 50 mV and power counts 250 mW, which is 25 hundredths of a watt: a field of
    // 60 prints as 15.00W.
    const uint32_t maxV = bits(o, 29, 20), minV = bits(o, 19, 10), power = bits(o, 9, 0);
    if (!mc.detailReport) {
        pdSummary(w, o,
                  sink ? "Battery Type;Max.Voltage(%sV);Min.Voltage(%sV);Oper.Power(%sW)"
                       : "Battery Type;Max.Voltage(%sV);Min.Voltage(%sV);Max.Power(%sW)",
                  PdCents(maxV * 5).text, PdCents(minV * 5).text, PdCents(power * 25).text);
        return;
    }
    PdRows rows(w);
    rows.row("Type = Battery(1)");
    rows.row("  Max.Voltage(%sV, %03X)", PdCents(maxV * 5).text, maxV);
    rows.row("  Min.Voltage(%sV, %03X)", PdCents(minV * 5).text, minV);
    rows.row(sink ? "  %08X ; Operational Power(%sW, %03X)" : "  %08X ; Max.Allowable Power(%sW, %03X)", o,
             PdCents(power * 25).text, power);
}

void decodeVariablePdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    const bool sink = pdSink(mc);
    // Same bit positions as the battery object, but the low ten bits count 10 mA: a field of 300
    // is 3.00A where a battery object would give 75.00W.
    const uint32_t maxV = bits(o, 29, 20), minV = bits(o, 19, 10), amps = bits(o, 9, 0);
    if (!mc.detailReport) {
        pdSummary(w, o,
                  sink ? "Variable Supply Type;Max.Voltage(%sV);Min.Voltage(%sV);Oper.Current(%sA)"
                       : "Variable Supply Type;Max.Voltage(%sV);Min.Voltage(%sV);Max.Current(%sA)",
                  PdCents(maxV * 5).text, PdCents(minV * 5).text, PdCents(amps).text);
        return;
    }
    PdRows rows(w);
    rows.row("Type = Variable Supply(non-Battery, 2)");
    rows.row("  Max.Voltage(%sV, %03X)", PdCents(maxV * 5).text, maxV);
    rows.row("  Min.Voltage(%sV, %03X)", PdCents(minV * 5).text, minV);
    rows.row(sink ? "  %08X ; Oper.Current(%sA, %03X)" : "  %08X ; Max.Current(%sA, %03X)", o,
             PdCents(amps).text, amps);
}

void decodeApdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // Bits 29..28 pick the layout of everything below them, and with two bits the value stays
    // within 0..3 for the name table.
    const uint32_t kind = bits(o, 29, 28);
    const char* name = kPdApdoTypes[kind];
    // Left in the context for decodePpsRdo, which words and scales later requests by it. Each
    // augmented object overwrites it, so a kind 0 object clears it again.
    mc.avsFlag = kind == 1 || kind == 2;
    // Used for kinds 1 and 2 only. In kind 0, bit 27 is the power limit flag and is read by
    // itself.
    const uint32_t peak = bits(o, 27, 26);
    if (!mc.detailReport) {
        switch (kind) {
        case 0:
            // Voltages count 100 mV and current 50 mA: fields of 110 and 60 print as 11.00V and
            // 3.00A.
            pdSummary(w, o,
                      "%s Type(APDO);Power Limit(%u);Max.Voltage(%sV);Min.Voltage(%sV);Max.Current(%sA)",
                      name, bits(o, 27, 27), PdCents(bits(o, 24, 17) * 10).text,
                      PdCents(bits(o, 15, 8) * 10).text, PdCents(bits(o, 6, 0) * 5).text);
            break;
        case 1:
            // The maximum voltage takes nine bits here, 25..17, against eight in kind 0, because
            // 28V is 280 steps of 100 mV and would not fit in eight. The PDP is already in whole
            // watts.
            pdSummary(w, o, "%s Type(APDO);Peak Current(%u);Max.Voltage(%sV);Min.Voltage(%sV);PDP(%uW)", name,
                      peak, PdCents(bits(o, 25, 17) * 10).text, PdCents(bits(o, 15, 8) * 10).text,
                      bits(o, 7, 0));
            break;
        case 2:
            // There are no voltage fields in this kind. Both ten-bit currents count 10 mA, one for
            // each voltage range, so 300 prints as 3.00A.
            pdSummary(w, o, "%s Type(APDO);Peak Current(%u);(9~15V)Max.Current(%sA);(15~20V)Max.Current(%sA)",
                      name, peak, PdCents(bits(o, 19, 10)).text, PdCents(bits(o, 9, 0)).text);
            break;
        default:
            pdSummary(w, o, "%s Type(APDO);Reserved(%07X)", name, bits(o, 27, 0));
            break;
        }
        return;
    }
    PdRows rows(w);
    rows.row("Augmented Power Data Object (APDO, 3)");
    rows.row("  Type = %s(%u)", name, kind);
    switch (kind) {
    case 0:
        rows.row("  PPS Power Limited(%u)", bits(o, 27, 27));
        rows.row("  Max.Voltage(%sV, %02X)", PdCents(bits(o, 24, 17) * 10).text, bits(o, 24, 17));
        rows.row("  Min.Voltage(%sV, %02X)", PdCents(bits(o, 15, 8) * 10).text, bits(o, 15, 8));
        rows.row("  Max.Current(%sA, %02X)", PdCents(bits(o, 6, 0) * 5).text, bits(o, 6, 0));
        break;
    case 1:
        // The cell text contains line breaks, so this one row spans several lines of text.
        rows.row("  Peak Current:\n%s\n   (%01X)", kPdPeakCurrents[peak], peak);
        rows.row("  Max.Voltage(%sV, %02X)", PdCents(bits(o, 25, 17) * 10).text, bits(o, 25, 17));
        rows.row("  Min.Voltage(%sV, %02X)", PdCents(bits(o, 15, 8) * 10).text, bits(o, 15, 8));
        rows.row("  PDP(%uW, %02X)", bits(o, 7, 0), bits(o, 7, 0));
        break;
    case 2:
        rows.row("  Peak Current:\n%s\n   (%01X)", kPdPeakCurrents[peak], peak);
        rows.row("  For 9V~15V Range Maximum Current(%sA, %03X)", PdCents(bits(o, 19, 10)).text,
                 bits(o, 19, 10));
        rows.row("  For 15V~20V Range Maximum Current(%sA, %03X)", PdCents(bits(o, 9, 0)).text,
                 bits(o, 9, 0));
        break;
    default:
        rows.row(" %08X ; %s Type(APDO);Reserved(%07X)", o, name, bits(o, 27, 0));
        // The reserved row above already shows the raw object. Leaving here keeps the closing row
        // of the other kinds from repeating it.
        return;
    }
    rows.row("%08X", o);
}

void decodeFixedRdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // Both fields count 10 mA, the same step as the current in the fixed and variable power
    // objects, so no factor is needed.
    const uint32_t oper = bits(o, 19, 10), max = bits(o, 9, 0);
    if (!mc.detailReport) {
        pdSummary(w, o, "Fixed and Variable Type;Oper.Current(%sA);Max.Current(%sA)", PdCents(oper).text,
                  PdCents(max).text);
        return;
    }
    PdRows rows(w);
    rows.row("Type = Fixed and Variable");
    pdRequestFlags(rows, o, mc);
    rows.row("  Oper.Current(%sA, %03X)", PdCents(oper).text, oper);
    rows.row("  %08X ; Max.Current(%sA, %03X)", o, PdCents(max).text, max);
}

void decodeBatteryRdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // Same positions as in the fixed request, but counted in 250 mW: a field of 40 prints as
    // 10.00W.
    const uint32_t oper = bits(o, 19, 10), max = bits(o, 9, 0);
    if (!mc.detailReport) {
        pdSummary(w, o, "Battery Type;Oper.Power(%sW);Max.Power(%sW)", PdCents(oper * 25).text,
                  PdCents(max * 25).text);
        return;
    }
    PdRows rows(w);
    rows.row("Type = Battery");
    pdRequestFlags(rows, o, mc);
    rows.row("  Oper.Power(%sW, %03X)", PdCents(oper * 25).text, oper);
    rows.row("  %08X ; Max.Power(%sW, %03X)", o, PdCents(max * 25).text, max);
}

void decodePpsRdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // The voltage has eleven bits, 19..9, one more than in the other power fields. In the
    // programmable case it counts 20 mV, so 450 prints as 9.00V. The current counts 50 mA, so 60
    // prints as 3.00A.
    const uint32_t volts = bits(o, 19, 9), amps = bits(o, 6, 0);
    if (!mc.detailReport) {
        // A step of 25 mV is not a whole number of hundredths, so PdCents cannot hold it. The
        // values go as doubles, and the "%.2f" makes pdFormat hand the text to vsnprintf.
        if (mc.avsFlag)
            pdSummary(w, o, "AVS Type;Output Volt.(%.2fV);Operating Current(%.2fA)", volts * 0.025,
                      amps * 0.05);
        else
            pdSummary(w, o, "Programmable Type;Output Volt.(%sV);Operating Current(%sA)",
                      PdCents(volts * 2).text, PdCents(amps * 5).text);
        return;
    }
    PdRows rows(w);
    rows.row(mc.avsFlag ? "Type = AVS" : "Type = Programmable");
    rows.row("  Object position(%u)", bits(o, 30, 28));
    rows.row("  Capability Mismatch(%u)", bits(o, 26, 26));
    rows.row("  USB Communications Capable(%u)", bits(o, 25, 25));
    rows.row("  No USB Suspend(%u)", bits(o, 24, 24));
    if (mc.revision30) {
        rows.row("  Unchunked Extended Messages Supported(%u)", bits(o, 23, 23));
        rows.row("  EPR Mode Capable(%u)", bits(o, 22, 22));
    }
    rows.row("  Output Volt.(%.2fV, %03X)", volts * (mc.avsFlag && mc.revision30 ? 0.025 : 0.02), volts);
    rows.row("  %08X ; Operating Current(%sA, %02X)", o, PdCents(amps * 5).text, amps);
}

void decodeRequest(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // A request does not state its own layout. Bits 30..28 name the position of the power object
    // asked for, and its recorded kind decides. If the third recorded object was augmented,
    // position 3 leads to decodePpsRdo.
    switch (mc.selectedPdoKind(bits(o, 30, 28))) {
    case kPdoBattery:
        decodeBatteryRdo(o, mc, w);
        break;
    case kPdoAugmented:
        decodePpsRdo(o, mc, w);
        break;
    default: // fixed, variable, or a position past the recorded list
        decodeFixedRdo(o, mc, w);
        break;
    }
}

void decodeEprRequest(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // The first object of the message is the request, the second a copy of the chosen power
    // object. The count lives in the context between the two calls, and clearMessage zeroes it for
    // each message.
    if (++mc.eprRequestObject == 1) {
        decodeRequest(o, mc, w);
        return;
    }
    // The copy is decoded by its own type bits but not passed to recordPdo, so the recorded list
    // keeps its positions.
    kPdoDecoders[o >> 30](o, mc, w);
    mc.eprRequestObject = 0;
}

void decodeBist(uint32_t o, MessageContext& mc, paReportWriter& w) {
    const uint32_t mode = bits(o, 31, 28);
    // The two revisions number the modes differently: 5 is "BIST Carrier Mode" in revision 3.0 and
    // "BIST Carrier Mode 2" in the older table.
    if (mc.revision30) {
        const char* name = mode == 5    ? "BIST Carrier Mode"
                           : mode == 8  ? "BIST Test Data"
                           : mode == 9  ? "BIST Shared Test Mode Entry"
                           : mode == 10 ? "BIST Shared Test Mode Exit"
                                        : "Reserved";
        if (!mc.detailReport) {
            pdSummary(w, o, "BIST Type;%s(%u)", name, mode);
            return;
        }
        PdRows rows(w);
        rows.row("Type = BIST");
        rows.row("%08X ; %s(%u)", o, name, mode);
        return;
    }
    static const char* const kModes[9] = {
        "BIST Receiver Mode",  "BIST Transmit Mode",  "Returned BIST Counters",
        "BIST Carrier Mode 0", "BIST Carrier Mode 1", "BIST Carrier Mode 2",
        "BIST Carrier Mode 3", "BIST Eye Pattern",    "BIST Test Data"};
    // The low half is an error count in mode 2 alone. The other modes do not print it.
    const uint32_t counter = bits(o, 15, 0);
    if (!mc.detailReport) {
        if (mode > 8)
            pdSummary(w, o, "BIST Type;Reserved");
        else if (mode == 2)
            pdSummary(w, o, "BIST Type;%s;BISTErrorCounter(%u)", kModes[mode], counter);
        else
            pdSummary(w, o, "BIST Type;%s", kModes[mode]);
        return;
    }
    PdRows rows(w);
    rows.row("Type = BIST");
    // kModes has nine entries, so this test must come before any lookup by mode.
    if (mode > 8) {
        rows.row("%08X ; Reserved", o);
    } else if (mode == 2) {
        rows.row("%s(%u)", kModes[mode], mode);
        rows.row("%08X ; BISTErrorCounter(%u)", o, counter);
    } else {
        rows.row("%s(%u)", kModes[mode], mode);
    }
}

void decodeBsdo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // Capacity counts tenths of a watt-hour, and FFFF means unknown. Five significant digits keep
    // the tenth even for the largest value: 523 gives "52.3" and 65534 gives "6553.4".
    const uint32_t raw = bits(o, 31, 16);
    char capacity[16];
    if (raw == 0xFFFF)
        snprintf(capacity, sizeof capacity, "unknown");
    else
        snprintf(capacity, sizeof capacity, "%.5g", raw * 0.1);
    // Bit 8, the invalid reference, wins over bit 9. The charging state in bits 11..10 is read
    // only when bit 9 is set, and with neither bit the text is empty.
    const char* info = (o & 0x100)   ? "Invalid Battery reference"
                       : (o & 0x200) ? kPdChargingStates[bits(o, 11, 10)]
                                     : "";
    if (!mc.detailReport) {
        pdSummary(w, o, "BSDO;Battery's SOC(%s WH);Battery Info(%s)", capacity, info);
        return;
    }
    PdRows rows(w);
    rows.row("BSDO");
    rows.row("Battery Present Capacity(%s WH, %04X)", capacity, raw);
    rows.row("%08X ; Battery Info(%s, %u)", o, info, bits(o, 9, 8));
}

// The context is taken by value here, unlike in the other decoders, so a change made to it would
// not reach the report pass.
void decodeAlert(uint32_t o, MessageContext mc, paReportWriter& w) {
    const uint32_t fixed = bits(o, 23, 20), hot = bits(o, 19, 16), event = bits(o, 3, 0);
    if (!mc.detailReport) {
        pdSummary(w, o, "Fixed Batteries(%X);Hot Swap(%X)", fixed, hot);
        return;
    }
    // Names of all set bits are joined after this prefix, each call given just the room left. Bits
    // 25..30 have names; the whole byte, bits 24 and 31 included, appears in hex in the row.
    char alert[256] = "Alert:";
    for (int b = 0; b < 6; ++b)
        if (o & (1u << (25 + b)))
            snprintf(alert + strlen(alert), sizeof alert - strlen(alert), "%s",
                     kPdAlertBits.name(b, NameReader::Plugin));
    PdRows rows(w);
    rows.row("ADO");
    rows.row("Type of Alert(%s, %02X)", alert, bits(o, 31, 24));
    rows.row("Fixed Batteries(%X)", fixed);
    rows.row("Hot Swappable Batteries(%X)", hot);
    // Event codes above 4 must not reach the five names used from the table. They print as "Resrv"
    // with their number.
    rows.row("%08X ; Extended Alert Event Type(%s, %X)", o, event <= 4 ? kPdAlertEvents[event] : "Resrv",
             event);
}

void decodeCountryInfoRequest(uint32_t o, MessageContext&, paReportWriter& w) {
    pdSummary(w, o, "Country Code:%08X", o);
}

void decodeEudo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // These numbers index the name tables without a further check, so the mode and speed tables
    // need eight entries each, and the cable type and current tables four.
    const uint32_t mode = bits(o, 30, 28), speed = bits(o, 23, 21), type = bits(o, 20, 19),
                   current = bits(o, 18, 17);
    if (!mc.detailReport) {
        pdSummary(w, o, "EUDO;USB Mode(%s);Cable Speed(%s)", kPdEnterUsbModes[mode],
                  kPdEnterUsbSpeeds[speed]);
        return;
    }
    PdRows rows(w);
    rows.row("EUDO");
    rows.row("USB Mode(%s, %u)", kPdEnterUsbModes[mode], mode);
    rows.row("USB4 DRD(%u)", bits(o, 26, 26));
    rows.row("USB3 DRD(%u)", bits(o, 25, 25));
    rows.row("Cable Speed(%s, %u)", kPdEnterUsbSpeeds[speed], speed);
    rows.row("Cable Type(%s, %u)", kPdEnterUsbCableTypes[type], type);
    rows.row("Cable Current(%s, %u)", kPdEnterUsbCableCurrents[current], current);
    rows.row("PCIe Support(%u)", bits(o, 16, 16));
    rows.row("DP Support(%u)", bits(o, 15, 15));
    rows.row("TBT Support(%u)", bits(o, 14, 14));
    rows.row("%08X ; Host Support(%u)", o, bits(o, 13, 13));
}

void decodeEprMode(uint32_t o, MessageContext&, paReportWriter& w) {
    const uint32_t action = bits(o, 31, 24), data = bits(o, 23, 16);
    const char* actionName = kPdEprModeActions.name(action, NameReader::Plugin);
    // Only two actions give the data byte a text: action 1, and action 4 with a failure code of
    // 0..5. A null leaves the byte as plain hex, which also keeps larger codes out of the failure
    // table.
    const char* dataText = action == 1                ? "EPR Sink PDP"
                           : action == 4 && data <= 5 ? kPdEprEnterFailures[data]
                                                      : nullptr;
    if (dataText)
        pdSummary(w, o, "EPRMDO: Action(%s, %02X); Data(%s, %02X)", actionName, action, dataText, data);
    else
        pdSummary(w, o, "EPRMDO: Action(%s, %02X); Data(%02X)", actionName, action, data);
}

void decodeSourceInfo(uint32_t o, MessageContext& mc, paReportWriter& w) {
    // The top bit alone chooses the port type. The PDP values are printed as raw hex bytes, not
    // converted to watts.
    const uint32_t port = bits(o, 31, 31);
    const char* portName = port ? "Assured Capacity" : "Shared Capacity";
    if (!mc.detailReport) {
        pdSummary(w, o, "Source_Info;Port Type(%s, %u);Port Max. PDP(%02X)", portName, port, bits(o, 23, 16));
        return;
    }
    PdRows rows(w);
    rows.row("Source_Info");
    rows.row("Port Type(%s, %u)", portName, port);
    rows.row("Port Max. PDP(%02X)", bits(o, 23, 16));
    rows.row("Port Present PDP(%02X)", bits(o, 15, 8));
    rows.row("%08X ; Port Report PDP(%02X)", o, bits(o, 7, 0));
}

void decodeRevision(uint32_t o, MessageContext&, paReportWriter& w) {
    // Four nibbles from the top: object 31180000 prints as "Revision 3.1, Version 1.8".
    pdSummary(w, o, "Revision %u.%u, Version %u.%u", bits(o, 31, 28), bits(o, 27, 24), bits(o, 23, 20),
              bits(o, 19, 16));
}

} // namespace usb_pd
