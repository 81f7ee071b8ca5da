/*
 * Turns single DPCD data bytes into report rows: one for the register, then one for each field
 * that yields a value under the selected versions and coding. mapByte maps the address to a table
 * row, an index and a repeater group; describe looks the row up, builds the texts in fixed buffers
 * and asks convert for units where the field is marked for it. Some bytes change how later ones
 * read: 00080h sets the downstream layout, 00108h the coding, 02308h and 0230Ah the meaning of
 * 0230Ch. Bytes therefore have to come in the order they were transferred, after select and
 * startReport.
 */
#include "plugins/dpaux/DpcdDescription.h"

#include "engine/protocols/dpaux/DpcdRegisterTable.h"
#include "engine/plugins/paReportWriter.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace dpaux {

namespace {

constexpr int kDpcdCell = 256;

// Bytes mapped onto the row of their range's first register, with the index
// W - base (1 for the first byte).
struct DpcdIndexedRange {
    uint32_t first, last, row, base;
};
// The ranges do not overlap, so the first match is the only one. For 68009h the row is 68007h and
// the index 3. The last entry has its end address as base, so its indexes run from -14 to 0, and
// describe, which prints an index from 1 up, shows none.
const DpcdIndexedRange kDpcdIndexedRanges[] = {
    {0x002C1, 0x002FF, 0x002C1, 0x002C0}, {0x03100, 0x0317F, 0x03100, 0x030FF},
    {0x68000, 0x68004, 0x68000, 0x67FFF}, {0x68005, 0x68006, 0x68005, 0x68004},
    {0x68007, 0x6800B, 0x68007, 0x68006}, {0x6800C, 0x68013, 0x6800C, 0x6800B},
    {0x68014, 0x68017, 0x68014, 0x68013}, {0x68018, 0x6801B, 0x68018, 0x68017},
    {0x6801C, 0x6801F, 0x6801C, 0x6801B}, {0x68020, 0x68023, 0x68020, 0x6801F},
    {0x68024, 0x68027, 0x68024, 0x68023}, {0x6802C, 0x6803A, 0x6802C, 0x6802B},
    {0x6803C, 0x680BF, 0x6803C, 0x6803B}, {0x680C0, 0x680FF, 0x680C0, 0x680BF},
    {0x00741, 0x0074F, 0x00741, 0x0074F},
};

bool isDownstream(uint32_t a) {
    return a >= 0x81 && a <= 0x8F;
}

// The LTTPR PHY-repeater blocks: eight of them, 50h apart.
int repeaterGroup(uint32_t w) {
    if (w < 0xF0010)
        return 0;
    // F0067h is 57h past the start, so n is 1; moved back by one block it is F0017h, and the group
    // is 2.
    const uint32_t n = (w - 0xF0010) / 0x50;
    if (n > 7)
        return 0;
    const uint32_t a = w - 0x50 * n;
    // Addresses between the two spans, F003Dh to F0048h in the first block, give 0 and are
    // described like plain registers.
    return (a <= 0xF003C || (a >= 0xF0049 && a <= 0xF005F)) ? int(n) + 1 : 0;
}

// A row text built in a fixed buffer, cut where it is full.
class DpcdText {
public:
    // The size has to be at least 1: the terminator is written at once and one byte stays reserved
    // for it.
    DpcdText(char* buffer, int size) : m_p(buffer), m_cap(size) { m_p[0] = '\0'; }
    void put(const char* s) { put(s, std::strlen(s)); }
    // Copies what still fits and drops the rest without a sign. m_n never passes m_cap - 1, so the
    // room cannot go negative and the terminator always has a place.
    void put(const char* s, size_t length) {
        const size_t room = size_t(m_cap - 1 - m_n);
        const size_t n = length < room ? length : room;
        std::memcpy(m_p + m_n, s, n);
        m_n += int(n);
        m_p[m_n] = '\0';
    }
    void put(char c) {
        if (m_n < m_cap - 1)
            m_p[m_n++] = c;
        m_p[m_n] = '\0';
    }
    // Digits come out lowest first, so they are stored and then put in reverse. The negation is
    // unsigned because the smallest int has no positive counterpart.
    void decimal(int v) {
        char t[12];
        int k = 0;
        unsigned u = v < 0 ? 0u - unsigned(v) : unsigned(v);
        do
            t[k++] = char('0' + u % 10);
        while (u /= 10);
        if (v < 0)
            put('-');
        while (k)
            put(t[--k]);
    }
    // Pads with zeros to `digits` places: hex(0x80, 5) gives 00080. Eight digits, the size of t,
    // are the most it writes.
    void hex(unsigned v, int digits) {
        char t[8];
        int k = 0;
        do {
            t[k++] = "0123456789ABCDEF"[v & 15];
            v >>= 4;
        } while ((v || k < digits) && k < 8);
        while (k)
            put(t[--k]);
    }
    // The plug-in's spelling of the shared texts: an apostrophe between two
    // letters is the right single quotation mark.
    void spelled(const char* text) {
        const char* from = text;
        for (const char* p = std::strchr(text, '\''); p; p = std::strchr(p + 1, '\'')) {
            // The casts keep bytes above 7Fh, as UTF-8 text has them, from reaching isalpha as
            // negative values. An apostrophe at the end of the text is followed by the terminator,
            // which is no letter, and stays as it is.
            if (p > text && std::isalpha(static_cast<unsigned char>(p[-1])) &&
                std::isalpha(static_cast<unsigned char>(p[1]))) {
                put(from, size_t(p - from));
                // The mark takes three bytes; stopping here keeps a part of it from ending the
                // text.
                if (m_n + 3 > m_cap - 1)
                    return;
                put("\xE2\x80\x99", 3);
                from = p + 1;
            }
        }
        put(from);
    }
    bool empty() const { return m_n == 0; }

private:
    char* m_p;
    int m_cap;
    int m_n = 0;
};

const char* const kHwMarginStatus[] = {"No test is in progress. A new HW margin test may be initiated",
                                       "Busy executing the requested HW margin test.",
                                       "Test completed without error(s).", "Test completed with error(s)."};
const char* const kSwMarginStatus[] = {
    "No command is in progress", "Busy executing the requested SW margin command.",
    "Command completed without error(s).", "Command completed with error(s)."};

// The BER contour texts: an en dash after "values", a times sign and a minus
// sign in the odd form.
void berContour(char* out, int size, const char* which, uint32_t v) {
    // Only the parity of v chooses the text. The n in it stays a letter; the number itself is
    // added by describe in parentheses.
    if (v % 2 == 0)
        std::snprintf(out, size_t(size),
                      "Even n values \xE2\x80\x93 %s BER level contour supported is 1E^(-9 + n / 2)", which);
    else
        std::snprintf(out, size_t(size),
                      "Odd n values \xE2\x80\x93 %s BER level contour supported is 3 \xC3\x97 1E(-9 + (n "
                      "\xE2\x88\x92 1) / 2)",
                      which);
}

} // namespace

// A later 00108h byte may replace m_coding, and that lasts until the next call of select.
void DpcdDescription::select(uint32_t dp, uint32_t edp, uint32_t coding) {
    m_dp = dp;
    m_edp = edp;
    m_coding = coding;
}

void DpcdDescription::startReport() {
    m_layout = 0;
}

void DpcdDescription::describeByte(paReportWriter& writer, uint32_t w, uint8_t value, int64_t time) {
    if (w > 0xFFFFF)
        return;
    // Set for this one call so that the header row shows the real address even where mapByte moved
    // the byte to another row. Cleared afterwards, so a direct call of describe shows the address
    // of its row.
    m_byteAddress = int32_t(w);
    mapByte(writer, w, value, time);
    m_byteAddress = -1;
}

void DpcdDescription::mapByte(paReportWriter& writer, uint32_t w, uint8_t value, int64_t time) {
    for (const DpcdIndexedRange& r : kDpcdIndexedRanges)
        if (w >= r.first && w <= r.last)
            return describe(writer, r.row, value, int(int64_t(w) - int64_t(r.base)), 0, time);
    if (w == 0x80) {
        describe(writer, w, value, 0, 0, time);
        // The low two bits choose the layout for 00081h to 0008Fh: 0 gives -1, which drops those
        // bytes, and 1 to 3 give 0 to 2.
        static const int kLayouts[4] = {-1, 0, 1, 2};
        m_layout = kLayouts[value & 3];
        return;
    }
    if (isDownstream(w)) {
        if (m_layout < 0)
            return;
        // Three addresses in a row share one index, and the layout picks one of three sets of
        // rows. With layout 2, 00085h is at offset 4: row 81h + 1 + 6 = 88h, index 1. Passing the
        // address as the group keeps describe from adding the bracketed index as well.
        const uint32_t row = 0x81 + (w - 0x81) % 3 + uint32_t(m_layout) * 3;
        return describe(writer, row, value, int((w - 0x81) / 3), int(w), time);
    }
    // Index -1 is not printed; it tells convert to write the computed text of these registers.
    if (w == 0x09 || w == 0x0B || w == 0x63 || w == 0x2009 || w == 0x200B)
        return describe(writer, w, value, -1, 0, time);
    if (const int group = repeaterGroup(w))
        return describe(writer, w, value, 0, group, time);
    if (w == 0x108 && (value == 1 || value == 2)) {
        // The link coding written here chooses the field set of what follows.
        describe(writer, w, value, 0, 0, time);
        // Changed after the rows are written, so the write itself is described under the coding in
        // force before it.
        m_coding = value;
        return;
    }
    describe(writer, w, value, 0, 0, time);
}

// Here `d` is the index and `e` the group, except for downstream rows, where `e` is the byte's
// address and only `d` is printed. A row without a record for the selection still gets its header
// row, with an empty name.
void DpcdDescription::describe(paReportWriter& writer, uint32_t a, uint8_t b, int d, int e, int64_t time) {
    const DpcdRegisterEntry* row = dpcdFindRow(a);
    if (!row || !row->fields)
        return;
    const DpcdSelection selection{m_dp, m_edp, m_coding};
    const DpcdRegisterRecord* record = dpcdChooseRecord(*row, selection, DpcdTest::E);
    const char* name = record ? record->name : "";
    const bool downstream = isDownstream(a);

    char text[kDpcdCell];
    char value[kDpcdCell];
    // The header row names the byte's own address (that of the register
    // row where the byte is not known), the register's name and its index
    // or group.
    DpcdText header(text, sizeof text);
    header.hex(m_byteAddress >= 0 ? unsigned(m_byteAddress) : a, 5);
    header.put("h ");
    header.put(name);
    if (downstream || (e < 1 && d >= 1))
        header.decimal(d);
    else if (e >= 1)
        header.decimal(e);
    writer.setTime(time);
    writer.setCell(kDpcdTextColumn, text);
    writer.writeRow();

    // The interval of 02216h counts in the unit bit 7 of the same byte gives.
    if (a == 0x2216)
        m_intervalUnit = (b & 0x80) ? 1 : 2;

    // A PHY repeater's registers convert as those of the first repeater.
    const uint32_t conversionRow = !downstream && e >= 1 ? a - 0x50 * uint32_t(e - 1) : a;
    const int fieldLimit = a == 0x80 ? 2 : kDpcdMaxFieldRecords;
    for (int k = 0; k < fieldLimit; ++k) {
        const DpcdFieldRecord& f = row->fields[k];
        if (dpcdIsEndRecord(f))
            break;
        if (!dpcdFieldApplies(f, selection, DpcdTest::E))
            continue;
        uint32_t v = 0;
        if (!dpcdFieldValue(f, b, &v))
            continue;
        // The label reuses the buffer of the header row and of the label before it, so each row
        // has to be written before the next text is started.
        DpcdText label(text, sizeof text);
        label.put("   [");
        // A field whose two byte numbers and two bit numbers agree shows one number, as in [7];
        // the others show both ends, as in [7:4].
        if (f.byteOffset == f.byteIndex && f.msb == f.lsb) {
            label.decimal(f.lsb);
        } else {
            label.decimal(f.msb);
            label.put(':');
            label.decimal(f.lsb);
        }
        label.put(']');
        label.spelled(f.name ? f.name : "");
        if (downstream || e >= 1)
            label.decimal(downstream ? d : e);
        label.put(": ");
        // A byte of a multi-byte register shows its index in front of its value.
        if (e < 1 && d >= 1) {
            label.put('[');
            label.decimal(d);
            label.put(']');
        }
        char number[16];
        dpcdFormatValue(f, v, number, sizeof number);
        char converted[kDpcdCell];
        converted[0] = '\0';
        if (f.show & kDpcdShowComputed)
            convert(conversionRow, f.msb, f.lsb, v, d, converted, sizeof converted);
        // A register without a conversion, or one whose condition in convert is not met, leaves
        // the converted text empty and shows the plain number alone.
        if (converted[0]) {
            label.put(converted);
            label.put(" (");
            label.put(number);
            label.put(')');
        } else {
            label.put(number);
        }
        DpcdText shown(value, sizeof value);
        // The character form goes before the value texts. A field with neither leaves the value
        // column unset.
        if (f.show & 0x80)
            shown.put(char(v & 0xFF));
        else if (f.show & kDpcdShowTexts)
            shown.spelled(dpcdValueText(f, v));
        writer.setTime(time);
        writer.setCell(kDpcdTextColumn, text);
        if (!shown.empty())
            writer.setCell(kDpcdValueColumn, value);
        writer.writeRow();
    }
    // Kept for a later 0230Ch byte, whose status text depends on which of the two was seen last.
    if (a == 0x2308 || a == 0x230A)
        m_marginRegister = a;
}

// Each case holds the units of its registers; an empty `out` means no conversion. Repeater
// addresses arrive already moved back to the first repeater, so only addresses of that block are
// listed.
void DpcdDescription::convert(uint32_t a, int msb, int lsb, uint32_t v, int d, char* out, int size) const {
    const size_t n = size_t(size);
    out[0] = '\0';
    switch (a) {
    case 0x00009:
    case 0x0000B:
    case 0x02009:
    case 0x0200B:
        // The stored value is one less than the number of 32-unit blocks: 0 gives 32 and 1 gives
        // 64.
        if (d < 0)
            std::snprintf(out, n, "%d", int(v + 1) * 32);
        break;
    case 0x00063:
        if (d < 0)
            std::snprintf(out, n, "%d", int(v) + 1);
        break;
    case 0x00741:
        if (d < 0)
            std::snprintf(out, n, "%.2f %% brightness", v * 100.0 / 255.0);
        break;
    case 0x0006C:
        std::snprintf(out, n, "MaxSliceWidth = %d", int(v) * 320);
        break;
    case 0x00081:
        std::snprintf(out, n, "%d MP/s", int(v) * 8);
        break;
    case 0x00084:
    case 0x00087:
        std::snprintf(out, n, "%.2f MHz", v * 2.5);
        break;
    case 0x0008A:
        std::snprintf(out, n, "%.2f Mbps", v * 2.5);
        break;
    case 0x00095:
    case 0x02260:
    case 0x03001:
        std::snprintf(out, n, "%d", int(v) + 1);
        break;
    case 0x0009B:
    case 0x000A2:
        std::snprintf(out, n, "%d", int(v) * 320);
        break;
    case 0x000A0:
    case 0x000A1:
        // The low address bit names the mode, 0 for 000A0h and 1 for 000A1h. Values from 2 up
        // follow one line, so 2 gives 700 MP/s; 1 does not fit that line and has its own text.
        if (v == 0)
            std::snprintf(out, n, "Parse the DSC peak throughput Mode %d", int(a & 1));
        else if (v == 1)
            std::snprintf(out, n, "680 MP/s");
        else
            std::snprintf(out, n, "%d MP/s", int(v) * 50 + 600);
        break;
    case 0x0010F:
    case 0x00249:
        std::snprintf(out, n, "%d 1s followed by %d 0s", int(v) + 1, int(v) + 1);
        break;
    case 0x00732:
        std::snprintf(out, n, "%d %%", int(v) * 5);
        break;
    case 0x02200:
        if (v == 0x14)
            std::snprintf(out, n, "DPCD r1.4(%X)", unsigned(v));
        else
            std::snprintf(out, n, "RESERVED(%X)", unsigned(v));
        break;
    case 0x02209:
    case 0x0220B:
        std::snprintf(out, n, "%d bytes/lane", int(v + 1) * 32);
        break;
    case 0x02216:
        if (msb == 6 && lsb == 0)
            std::snprintf(out, n, "%d ms", int(v + 1) * m_intervalUnit);
        break;
    case 0x02302:
    case 0xF0017:
    case 0xF0019:
        std::snprintf(out, n, "%d mV", int(v) * 2 + 74);
        break;
    case 0x02304:
        // The last value with a voltage is 163: 163 * 2 + 74 = 400 mV.
        if (v < 164)
            std::snprintf(out, n, "%d mV", int(v) * 2 + 74);
        else
            std::snprintf(out, n, "> 0x%X (RESERVED)", unsigned(v));
        break;
    case 0x02306:
    case 0xF001B:
        std::snprintf(out, n, "%.2f UI", v * 0.01 + 0.2);
        break;
    case 0x02307:
        // The register holds two fields, told apart by their bit range: the one that starts at bit
        // 0 is the minimal level, the one that ends at bit 7 the maximal.
        if (lsb == 0)
            berContour(out, size, "Minimal", v);
        else if (msb == 7)
            berContour(out, size, "Maximum", v);
        break;
    case 0x02309:
        if (v < 11)
            berContour(out, size, "Minimal", v);
        else
            std::snprintf(out, n, "> 0x%X (RESERVED)", unsigned(v));
        break;
    case 0x0230B:
        if (v < 32)
            std::snprintf(out, n, "Sets the number of voltage/timing margin offset steps");
        else
            std::snprintf(out, n, "> 0x%X (RESERVED)", unsigned(v));
        break;
    case 0x0230C:
        // The status belongs to one of two kinds of test. With neither control register seen,
        // `out` stays empty and only the number is shown. v & 3 keeps the index inside the four
        // texts.
        if (m_marginRegister == 0x2308)
            std::snprintf(out, n, "%s", kHwMarginStatus[v & 3]);
        else if (m_marginRegister == 0x230A)
            std::snprintf(out, n, "%s", kSwMarginStatus[v & 3]);
        break;
    case 0xE002A:
        std::snprintf(out, n, "%d us", int(v) * 10);
        break;
    default:
        break;
    }
}

} // namespace dpaux
