// The SCDC registers of an HDMI sink at DDC address 0x54: their names, the
// bit-by-bit texts of their values and the report's write and read handlers.
#include "engine/plugins/EdidInterpreter.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/edid/DdcEdidDecoder.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace ddc {

namespace {

// Lines into a formatter's buffer; a line that would not fit makes the whole text fail.
class ScdcLines {
public:
    // A size of zero or less fails before the first line, and the buffer is then left untouched.
    ScdcLines(char* text, int size) : m_text(text), m_size(size) {
        if (m_size > 0)
            m_text[0] = '\0';
        m_ok = m_size > 0;
    }
    __attribute__((format(printf, 2, 3))) void line(const char* format, ...) {
        // Once one line has failed, the later ones are dropped too, so the text never has a gap in
        // its middle. The earlier lines stay in the buffer; only result() tells the caller to
        // discard them.
        if (!m_ok)
            return;
        char t[128];
        va_list args;
        va_start(args, format);
        const int n = vsnprintf(t, sizeof t, format, args);
        va_end(args);
        // Fails on a format error, on a line of 127 characters or more, and when the line, its
        // newline and the terminator do not all fit. With m_size 512 and m_used 500, ten
        // characters fit, the terminator landing on index 511; eleven do not.
        if (n < 0 || n + 1 >= int(sizeof t) || m_used + n + 1 >= m_size) {
            m_ok = false;
            return;
        }
        std::memcpy(m_text + m_used, t, size_t(n));
        m_used += n;
        // m_used counts the newline but not the terminator, so the next line overwrites the
        // terminator and the text stays one string.
        m_text[m_used++] = '\n';
        m_text[m_used] = '\0';
    }
    // "[b] Rsvd (bit)" for bits from `high` down to `low`.
    void reserved(uint32_t v, int high, int low) {
        // The index is signed because with `low` 0 the loop ends only when b reaches -1.
        for (int b = high; b >= low; --b)
            line("%-4s[%d] Rsvd (%d)", "", b, int((v >> b) & 1));
    }
    int result() const { return m_ok ? 1 : 0; }

private:
    char* m_text;
    int m_size;
    int m_used = 0;
    bool m_ok = true;
};

// One line whatever the register: the text depends only on whether the byte is zero.
int reservedFormatter(const uint8_t* value, int size, char* text) {
    ScdcLines out(text, size);
    out.line("%s", *value == 0 ? "Reserved" : "Unknown Data");
    return out.result();
}

int scdcBit(uint32_t v, int b) {
    return int((v >> b) & 1);
}

// The register's own text; false for a register the reserved formatter describes.
int registerFormatter(int reg, const uint8_t* value, int size, char* text) {
    ScdcLines out(text, size);
    const uint32_t v = *value;
    const char* const blank = "";
    // The first line of a text gives the whole byte; lines for its bits follow from high to low,
    // indented by four spaces through %-4s of an empty string. Each line ends up as a report row
    // of its own in describeScdcValue().
    switch (reg) {
    case 0x01: out.line("[7:0]: Sink Version (%02Xh)", v); break;
    case 0x02: out.line("[7:0]: Source Version (%02Xh)", v); break;
    case 0x10:
        out.line("[7:0]: Update 0 (%02Xh)", v);
        out.reserved(v, 7, 3);
        out.line("%-4s[2] RR_Test (%d) - %s", blank, scdcBit(v, 2), scdcBit(v, 2) ? "clear" : "reset");
        out.line("%-4s[1] CED_Update (%d) - %s", blank, scdcBit(v, 1), scdcBit(v, 1) ? "clear" : "reset");
        out.line("%-4s[0] Status_Update (%d) - %s", blank, scdcBit(v, 0), scdcBit(v, 0) ? "clear" : "reset");
        break;
    case 0x11:
        out.line("[7:0]: Update 1 (%02Xh)", v);
        out.reserved(v, 7, 0);
        break;
    case 0x20:
        out.line("[7:0]: TMDS Config (%02Xh)", v);
        out.reserved(v, 7, 2);
        out.line("%-4s[1] TMDS_Bit_Clock_Ratio (%d) - ratio: %s", blank, scdcBit(v, 1), scdcBit(v, 1) ? "1/10" : "1/40");
        out.line("%-4s[0] Scrambling_Enable (%d) - %s", blank, scdcBit(v, 0), scdcBit(v, 0) ? "enable" : "disable");
        break;
    case 0x21:
        out.line("[7:0]: Scrambler Status (%02Xh)", v);
        out.reserved(v, 7, 1);
        out.line("%-4s[0] Scrambling_Status (%d) - %s", blank, scdcBit(v, 0), scdcBit(v, 0) ? "detected" : "no detected");
        break;
    case 0x30:
        out.line("[7:0]: Config 0 (%02Xh)", v);
        out.reserved(v, 7, 1);
        out.line("%-4s[0] RR_Enable (%d)", blank, scdcBit(v, 0));
        break;
    case 0x40:
        out.line("[7:0]: Status Flags 0 (%02Xh)", v);
        out.reserved(v, 7, 4);
        // Channel ch has its lock flag in bit ch + 1, as bit 0 is the clock's. A value of 0Bh thus
        // reads: channel 2 locked, channel 1 not, channel 0 locked, clock detected.
        for (int ch = 2; ch >= 0; --ch)
            out.line("%-4s[%d] Ch%d_Locked (%d) - Ch%d %s decode", blank, ch + 1, ch, scdcBit(v, ch + 1), ch,
                     scdcBit(v, ch + 1) ? "Successfully" : "Unsuccessfully");
        out.line("%-4s[0] Clock_Detected (%d) - %s", blank, scdcBit(v, 0), scdcBit(v, 0) ? "detected" : "no detected");
        break;
    case 0x41:
        out.line("[7:0]: Status Flags 1 (%02Xh)", v);
        out.reserved(v, 7, 0);
        break;
    case 0x50:
    case 0x52:
    // Low and high bytes alternate from 0x50, so halving the distance gives the channel: 0x54 is
    // (0x54 - 0x50) / 2 = 2.
    case 0x54: out.line("[7:0] Channel %d Error Count bits 7->0 (%02Xh)", (reg - 0x50) / 2, v); break;
    case 0x51:
    case 0x53:
    case 0x55: {
        // Counted from the first high byte: 0x53 gives 1 and 0x55 gives 2. Bit 7 is a flag and not
        // part of the count, so it is masked off below: 85h is valid with the count bits 05h.
        const int ch = (reg - 0x51) / 2;
        out.line("[7:0]: Channel %d Error Count bits 15->8 (%02Xh)", ch, v);
        out.line("%-4s[7] Ch%d_Valid (%d) - %s", blank, ch, scdcBit(v, 7), scdcBit(v, 7) ? "Valid" : "Invalid");
        if (reg == 0x53)
            out.line("%-4s[6:0] Channel %d Error Count bits 14->8 (%Xh)", blank, ch, v & 0x7F);
        else
            out.line("%-4s[6:0] Channel %d Error Count bits 14->8 (%02Xh)", blank, ch, v & 0x7F);
        break;
    }
    case 0x56: out.line("[7:0] Checksum of Character Error Detection (%02Xh)", v); break;
    case 0xC0:
        out.line("[7:0]: %02Xh", v);
        // One byte holds a flag and a delay: 85h reads as set, with a wait of 5 ms.
        out.line("%-4s[7] Test Read Request (%d) - %s", blank, scdcBit(v, 7), scdcBit(v, 7) ? "set" : "clear");
        out.line("%-4s[6:0] Test Read Request Delay - wait %dms", blank, int(v & 0x7F));
        break;
    case 0xD0: out.line("[7:0] Manufacturer_OUI_1, Third Octet - %02Xh", v); break;
    case 0xD1: out.line("[7:0] Manufacturer_OUI_2, Second Octet - %02Xh", v); break;
    case 0xD2: out.line("[7:0] Manufacturer_OUI_3, First Octet - %02Xh", v); break;
    case 0xDB:
        out.line("[7:0]: %02Xh", v);
        // Two revisions of four bits each: 21h is major 2, minor 1.
        out.line("%-4s[7:4] Device ID: Hardware_Major_Rev: %01Xh", blank, v >> 4);
        out.line("%-4s[3:0] Device ID: Hardware_Minor_Rev: %01Xh", blank, v & 0xF);
        break;
    case 0xDC: out.line("[7:0] Software_Major_Rev: %02Xh", v); break;
    case 0xDD: out.line("[7:0] Software_Minor_Rev: %02Xh", v); break;
    default:
        // Registers that share one text over a range; 0xDB to 0xDD lie between the two and have
        // cases above. Any other number goes to reservedFormatter, which starts the same buffer
        // afresh, `out` having put no line into it.
        if (reg >= 0xD3 && reg <= 0xDA)
            out.line("[7:0]: Device ID (%02Xh)", v);
        else if (reg >= 0xDE && reg <= 0xFF)
            out.line("[7:0]: Manufacturer Specific (%02Xh)", v);
        else
            return reservedFormatter(value, size, text);
        break;
    }
    return out.result();
}

// The register table in ranges of rows alike: first, last, writable by the
// source, name, and whether the row has a text of its own.
struct ScdcRange {
    // Both ends belong to the range.
    int first, last;
    // Matters only for a written byte: without it formatScdcValue() gives the reserved text, while
    // a read still gets the register's own.
    bool writable;
    const char* name;
    bool own;
};
// The ranges do not overlap, so at most one row matches. Numbers in the gaps, such as 0x00, 0x22
// to 0x2F or 0x57 to 0xBF, have no row and are treated as reserved. A row marked as having its own
// text needs a matching case in registerFormatter().
const ScdcRange kScdcRanges[] = {
    {0x01, 0x01, false, "Sink Version", true},
    {0x02, 0x02, true, "Source Version", true},
    {0x10, 0x10, true, "Update_0", true},
    {0x11, 0x11, true, "Update_1", true},
    {0x12, 0x1F, false, "Reserved for Update Related Uses", false},
    {0x20, 0x20, true, "TMDS_Config", true},
    {0x21, 0x21, false, "Scrambler_Status", true},
    {0x30, 0x30, true, "Config_0", true},
    {0x31, 0x3F, false, "Reserved for Configuration", false},
    {0x40, 0x40, false, "Status_Flags_0", true},
    {0x41, 0x41, false, "Status_Flags_1", true},
    {0x42, 0x4F, false, "Reserved for Status Related Uses", false},
    {0x50, 0x50, false, "Err_Det_0_L", true},
    {0x51, 0x51, false, "Err_Det_0_H", true},
    {0x52, 0x52, false, "Err_Det_1_L", true},
    {0x53, 0x53, false, "Err_Det_1_H", true},
    {0x54, 0x54, false, "Err_Det_2_L", true},
    {0x55, 0x55, false, "Err_Det_2_L", true},
    {0x56, 0x56, false, "Err_Det_Checksum", true},
    {0xC0, 0xC0, true, "Test_Config_0", true},
    {0xC1, 0xCF, false, "Reserved for test features", false},
    {0xD0, 0xD0, false, "Manufacturer IEEE OUI, Third Octet", true},
    {0xD1, 0xD1, false, "Manufacturer IEEE OUI, Second Octet", true},
    {0xD2, 0xD2, false, "Manufacturer IEEE OUI, First Octer", true},
    {0xD3, 0xDD, false, "Device ID", true},
    {0xDE, 0xFF, true, "Manufacturer Specific", true},
};

// The pointer is into the constant table, so it stays valid and is not to be freed; null means a
// gap.
const ScdcRange* scdcRange(int reg) {
    for (const ScdcRange& r : kScdcRanges)
        if (reg >= r.first && reg <= r.last)
            return &r;
    return nullptr;
}

} // namespace

// `size` is the buffer's capacity on entry and the name's length, without terminator, on success.
// An unlisted register is no failure: it is named "Reserved". False means a null buffer or too
// little room, and then neither text nor size has changed.
bool scdcRegisterName(int reg, int& size, char* text) {
    const ScdcRange* r = scdcRange(reg);
    const char* name = r ? r->name : "Reserved";
    const int n = int(std::strlen(name));
    // The terminator counts: "Update_0" has 8 characters and needs a size of 9.
    if (!text || n + 1 > size)
        return false;
    std::memcpy(text, name, size_t(n) + 1);
    size = n;
    return true;
}

// Returns 1 with the lines in `text`, or 0 when they did not fit.
int formatScdcValue(int reg, uint8_t value, bool write, char* text, int size) {
    const ScdcRange* r = scdcRange(reg);
    // A write to a read-only register does not get that register's text: 01h written to 0x21 gives
    // "Unknown Data", while 01h read from it gives the scrambler status.
    if (r && r->own && (r->writable || !write))
        return registerFormatter(reg, &value, size, text);
    return reservedFormatter(&value, size, text);
}

// Adds one to *rows for each line written, so a status flags byte adds nine. If the text cannot be
// made, no row is written and *rows stays as it was.
void describeScdcValue(int reg, uint8_t value, bool write, paReportWriter& writer, int column, int64_t time,
                       int* rows) {
    // The status flags' lines take more than 256 bytes: room for the longest.
    char text[512];
    if (!formatScdcValue(reg, value, write, text, sizeof text))
        return;
    // One row a line; the first shares the row of the access and register.
    char* line = text;
    // Every line ends in a newline, so after the last one `line` stands on the terminator and the
    // loop ends without an empty row.
    while (*line) {
        char* end = std::strchr(line, '\n');
        if (end)
            *end = '\0';
        writer.setTime(time);
        writer.setCell(column, line);
        writer.writeRow();
        ++*rows;
        if (!end)
            break;
        line = end + 1;
    }
}

// With -1 no register is known: the next written byte is taken as a register number, and a read
// before it as the update flags.
void ScdcHandler::start() {
    m_register = -1;
}

// Handles the data item at i and returns the index where the caller goes on. The item's value is
// its third code, so i + 2 must lie inside the codes; that is not checked here.
int64_t ScdcHandler::data(const edid::DdcItems& items, int64_t i, int64_t end, bool read, paReportWriter& writer,
                          int* rows) {
    char offset[32], name[64];
    const int64_t time = items.positions[i];
    const uint8_t value = uint8_t(items.codes[i + 2]);
    // The access and register cells of a row; the data column's pair by the failure rule of item j.
    auto access = [&](const char* format, int reg, int64_t j) {
        std::snprintf(offset, sizeof offset, format, reg);
        int size = int(sizeof name);
        if (!scdcRegisterName(reg, size, name))
            name[0] = '\0';
        writer.setTime(time);
        writer.setCell(m_columns.offset, offset);
        writer.setCell(m_columns.label, name);
        // The colour is set before the row is written; j names the item whose acknowledge decides
        // between the normal and the failed pair.
        writer.setColumnColour(m_columns.value, edid::ddcAckExpected(items, j, end, read) ? m_columns.valuePair
                                                                                           : m_columns.valueFailedPair);
    };
    if (!read) {
        // The first byte written after a start selects the register. It gets a row without a
        // value, and the bytes after it are values.
        if (m_register < 0) {
            m_register = value;
            access("SCDC Write - 0x%02X", m_register, i);
            writer.writeRow();
            ++*rows;
            return i + edid::kDdcSlots;
        }
        // The register already had its row, so only the value column is prepared here.
        writer.setColumnColour(m_columns.value, edid::ddcAckExpected(items, i, end, read)
                                                    ? m_columns.valuePair
                                                    : m_columns.valueFailedPair);
        describeScdcValue(m_register, value, true, writer, m_columns.value, time, rows);
        return i + edid::kDdcSlots;
    }
    if (m_register >= 0) {
        access("SCDC Read  - 0x%02X", m_register, i);
        describeScdcValue(m_register, value, false, writer, m_columns.value, time, rows);
        // Successive reads walk through the registers, 0x50 being followed by 0x51; the mask takes
        // 0xFF back to 0x00.
        m_register = (m_register + 1) & 0xFF;
        return i + edid::kDdcSlots;
    }
    // A read with no register written since the last start: the sink's update flags.
    int64_t next = i + edid::kDdcSlots;
    // Steps over the acknowledge of the first byte, so that `next` can be tested for a second data
    // item. The bound comes first, keeping the look ahead inside the range.
    if (next + 2 < end && items.codes[next] == edid::kDdcAck)
        next += edid::kDdcSlots;
    access("SCDC Read  - 0x%02X", 0x10, next);
    describeScdcValue(0x10, value, false, writer, m_columns.value, time, rows);
    // A second byte directly after is the other update register, 0x11. Without one, only 0x10 is
    // reported.
    if (next + 2 < end && items.codes[next] == edid::kDdcData) {
        const int64_t second = next;
        const int64_t at = items.positions[second];
        const uint8_t v2 = uint8_t(items.codes[second + 2]);
        next = second + edid::kDdcSlots;
        std::snprintf(offset, sizeof offset, "SCDC Read  - 0x%02X", 0x11);
        int size = int(sizeof name);
        scdcRegisterName(0x11, size, name);
        // The cells are set by hand because access() would stamp the row with the first byte's
        // time.
        writer.setTime(at);
        writer.setCell(m_columns.offset, offset);
        writer.setCell(m_columns.label, name);
        writer.setColumnColour(m_columns.value, edid::ddcAckExpected(items, second, end, read)
                                                    ? m_columns.valuePair
                                                    : m_columns.valueFailedPair);
        describeScdcValue(0x11, v2, false, writer, m_columns.value, at, rows);
    }
    // Past the second byte if there was one; its acknowledge is left to the caller.
    return next;
}

} // namespace ddc
