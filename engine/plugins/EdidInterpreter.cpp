/*
 * Turns a stream of decoded DDC items (starts, data bytes, acknowledges, stops) into report rows
 * for EDID blocks, HDCP registers and segment writes. walkStream steps through the items,
 * startItem chooses a handler from the address byte, and edidData or hdcpData then gather the
 * bytes of one table row and have them formatted. Block, offset, segment and counters stay in
 * members between items, because the offset written in one transaction decides what the next one
 * reads. walkBlock sends a single block down the same path by building such a stream. Bytes that
 * match no table row are shown raw.
 */
#include "engine/plugins/EdidInterpreter.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paReportWriter.h"

#include <cstdio>
#include <cstring>

namespace edid {

namespace {

constexpr int kEdidCellText = 256;

using R = EdidFieldRecord;
// Closes a field list; the arrays are passed on as bare pointers without a count, so a new list
// needs this record last.
constexpr R kEdidListEnd = {nullptr, nullptr, kEdidEndList, 0, nullptr, 0, 0, 0};

// Ainfo, Bcaps and Bstatus bit by bit; Bstatus's second byte holds its high bits.
constexpr R kAinfoFields[] = {{"Reserved, 6Bits", "%02Xh", 6, 0, nullptr, 0, 0, 0},
                              {"ENABLE_1.1_FEATURES(Ainfo, Wr)", "%X", 1, 6, nullptr, 0, 0, 0},
                              {"Reserved, 1Bit", "%X", 1, 7, nullptr, 0, 0, 0},
                              kEdidListEnd};
// The two numbers are a field's width and its place counted from the top bit of the byte: the
// repeater flag at place 1 is bit 6 (0x40). The widths add up to 8, so no bit is left out.
constexpr R kBcapsFields[] = {{"    HDMI_RESERVED", "%X", 1, 0, nullptr, 0, 0, 0},
                              {"    HDCP Repeater capability", "%X", 1, 1, nullptr, 0, 0, 0},
                              {"    KSV FIFO ready", "%X", 1, 2, nullptr, 0, 0, 0},
                              {"    FAST", "%X", 1, 3, nullptr, 0, 0, 0},
                              {"    Reserved, 2Bits", "%X", 2, 4, nullptr, 0, 0, 0},
                              {"    1.1_FEATURES", "%X", 1, 6, nullptr, 0, 0, 0},
                              {"    FAST_REAUTHENTICATION", "%X", 1, 7, nullptr, 0, 0, 0},
                              kEdidListEnd};
// Places 8 to 15 lie in the second byte, again from its top bit: DEPTH, 3 bits at 13, is the low
// three bits of that byte. The high byte's fields are listed first.
constexpr R kBstatusFields[] = {{"    Reserved, 2Bits", "%X", 2, 8, nullptr, 0, 0, 0},
                                {"    HDMI_RESERVED", "%X", 1, 10, nullptr, 0, 0, 0},
                                {"    HDMI_MODE", "%X", 1, 11, nullptr, 0, 0, 0},
                                {"    MAX_CASCADE_EXCEEDED", "%X", 1, 12, nullptr, 0, 0, 0},
                                {"    DEPTH", "%X", 3, 13, nullptr, 0, 0, 0},
                                {"\t  MAX_DEVS_EXCEEDED", "%X", 1, 0, nullptr, 0, 0, 0},
                                {"    DEVICE_COUNT", "%X", 7, 1, nullptr, 0, 0, 0},
                                kEdidListEnd};

using EI = EdidInterpreter;
// For rows that repeat as often as their counter says and are passed over when it is 0.
constexpr uint8_t kRC = kRowRepeat | kRowConditional;

// A first byte of -1 marks a row that begins where the one before it ended, so the order of the
// rows matters. With counts of 1, 2 and 3 the detailed timing takes bytes 5-22, the CVT
// descriptors 23-28, the standard timings 29-34, and bytes 35-126 are unused.
const DdcSectionRow kVtbRows[] = {
    {0, 1, "VTB-EXT block", DdcText::Hex, 0, 0, nullptr},
    {1, 1, "Version", DdcText::Hex, 0, 0, nullptr},
    {2, 1, "Detailed Timing Blocks", DdcText::Count, EI::kDetailed, 0, nullptr},
    {3, 1, "Coordinated Video Timings (CVT) Descriptions", DdcText::Count, EI::kCvt, 0, nullptr},
    {4, 1, "Standard Timings Descriptions", DdcText::Count, EI::kStandard, 0, nullptr},
    {-1, 18, "Detailed Timing Blocks", DdcText::Descriptor, EI::kDetailed, kRC, nullptr},
    {-1, 3, "Coordinated Video Timing Descriptor", DdcText::Hex, EI::kCvt, kRC, nullptr},
    {-1, 2, "Standard Timing Descriptor", DdcText::Timing, EI::kStandard, kRC, nullptr},
    {-1, 1, "Unused Byte", DdcText::Unused, EI::kUnused, kRC, nullptr},
    {127, 1, "CheckSum", DdcText::Checksum, 0, 0, nullptr},
};

// One string set: the lengths, then the strings they count.
const DdcSectionRow kLocalizedRows[] = {
    {0, 1, "LS-EXT block", DdcText::Hex, 0, 0, nullptr},
    {1, 1, "Version", DdcText::Hex, 0, 0, nullptr},
    {2, 1, "Revision", DdcText::Hex, 0, 0, nullptr},
    {3, 1, "Unicode Version", DdcText::Hex, 0, 0, nullptr},
    {4, 1, "String Table Size", DdcText::Decimal, 0, 0, nullptr},
    {5, 1, "Unicode Transformation Format type", DdcText::Utf, 0, 0, nullptr},
    {6, 2, "Language ID Structure", DdcText::Word, 0, 0, nullptr},
    {8, 2, "ISO 3166-3 Numeric-3 code", DdcText::Word, 0, 0, nullptr},
    {10, 1, "Manufacturer string length", DdcText::Count, EI::kMaker, 0, nullptr},
    {11, 1, "Model string length", DdcText::Count, EI::kModel, 0, nullptr},
    {12, 1, "Serial Number string length", DdcText::Count, EI::kSerial, 0, nullptr},
    {-1, 0, "Manufacturer string", DdcText::Characters, EI::kMaker, kRowConditional, nullptr},
    {-1, 0, "Model string", DdcText::Characters, EI::kModel, kRowConditional, nullptr},
    {-1, 0, "Serial Number string", DdcText::Characters, EI::kSerial, kRowConditional, nullptr},
    {-1, 1, "Unused Byte", DdcText::Unused, EI::kUnused, kRC, nullptr},
    {127, 1, "CheckSum", DdcText::Checksum, 0, 0, nullptr},
};

// First bytes are register offsets here, and no row depends on a counter. Offsets between the rows
// come out as reserved bytes.
const DdcSectionRow kHdcpPort0Rows[] = {
    {0x00, 5, "HDCP Receiver KSV(Bksv, Rd)", DdcText::Ksv, 0, 0, nullptr},
    {0x08, 2, "Link verification response(Ri', Rd)", DdcText::MsbFirst, 0, 0, nullptr},
    {0x0A, 1, "Enhanced Link Verification Response(Pj', Rd)", DdcText::Hex, 0, 0, nullptr},
    {0x10, 5, "HDCP Transmitter KSV(Aksv, Wr)", DdcText::Ksv, 0, 0, nullptr},
    {0x15, 1, nullptr, DdcText::Fields, 0, 0, kAinfoFields},
    {0x18, 8, "Session random number(An, Wr)", DdcText::MsbFirst, 0, 0, nullptr},
    {0x20, 4, "SHA-1 hash value(V'.H0, Rd)", DdcText::MsbFirst, 0, 0, nullptr},
    {0x24, 4, "SHA-1 hash value(V'.H1, Rd)", DdcText::MsbFirst, 0, 0, nullptr},
    {0x28, 4, "SHA-1 hash value(V'.H2, Rd)", DdcText::MsbFirst, 0, 0, nullptr},
    {0x2C, 4, "SHA-1 hash value(V'.H3, Rd)", DdcText::MsbFirst, 0, 0, nullptr},
    {0x30, 4, "SHA-1 hash value(V'.H4, Rd)", DdcText::MsbFirst, 0, 0, nullptr},
    {0x40, 1, "Bcaps(Rd)", DdcText::Fields, 0, 0, kBcapsFields},
    {0x41, 2, "Bstatus(Rd)", DdcText::Fields, 0, 0, kBstatusFields},
    {0x43, 1, "KSV_FIFO", DdcText::Hex, 0, 0, nullptr},
    {0xC0, 64, "Debug Reg", DdcText::Hex8, 0, 0, nullptr},
};
// Picked from the port 0 rows by index, 14 being the debug registers; a row inserted above must be
// followed by new indexes here.
const DdcSectionRow kHdcpPort1Rows[] = {
    kHdcpPort0Rows[0], kHdcpPort0Rows[1], kHdcpPort0Rows[2],  kHdcpPort0Rows[3],
    kHdcpPort0Rows[4], kHdcpPort0Rows[5], kHdcpPort0Rows[14],
};

// Takes the row count from the array type, so it follows when a table grows.
template <int N> constexpr DdcSectionTable tableOf(const DdcSectionRow (&rows)[N]) {
    return DdcSectionTable{rows, N};
}
const DdcSectionTable kVtbTable = tableOf(kVtbRows);
const DdcSectionTable kLocalizedTable = tableOf(kLocalizedRows);
const DdcSectionTable kHdcpTables[2] = {tableOf(kHdcpPort0Rows), tableOf(kHdcpPort1Rows)};

const char* const kUtfNames[] = {"UTF 8", "UTF 16BE", "UTF 32BE", "Reserved"};

// Writes hex bytes with one closing h: 12 34 gives "12 34h" with a space as separator, or "3412h"
// reversed without one. The loop stops early enough to leave room for a one-character separator,
// two digits, the h and the terminator, so a long run is cut.
void hexText(char* out, int size, const unsigned char* b, int n, const char* separator, bool reversed) {
    int k = 0;
    out[0] = '\0';
    for (int i = 0; i < n && k < size - 4; ++i)
        k += std::snprintf(out + k, size_t(size - k), "%s%02X", i ? separator : "",
                           b[reversed ? n - 1 - i : i]);
    if (k < size - 1)
        std::snprintf(out + k, size_t(size - k), "h");
}

// Matches only the start of a row. An offset in the middle of one gives -1, as do places covered
// by counted rows, whose first byte is -1.
int findRow(const DdcSectionTable& t, int firstByte) {
    for (int r = 0; r < t.count; ++r)
        if (t.rows[r].firstByte == firstByte)
            return r;
    return -1;
}

// The first fixed row past offset, or `end`.
int nextFixed(const DdcSectionTable& t, int offset, int end) {
    int next = end;
    // Looks at every row, as it does not count on the table being sorted; counted rows drop out
    // because -1 is never past a valid offset.
    for (int r = 0; r < t.count; ++r)
        if (t.rows[r].firstByte > offset && t.rows[r].firstByte < next)
            next = t.rows[r].firstByte;
    return next;
}

int baseRow(int firstByte) {
    for (int r = 0; r < kEdidSectionCount; ++r)
        if (int(EdidSectionTable[r].firstByte) == firstByte)
            return r;
    return -1;
}

// Gives the end of the block when no base section starts after the offset, so raw bytes never run
// into the next block.
int nextBase(int offset) {
    int next = kEdidBlockBytes;
    for (const EdidSectionEntry& e : EdidSectionTable)
        if (int(e.firstByte) > offset && int(e.firstByte) < next)
            next = int(e.firstByte);
    return next;
}

} // namespace

// The return value tells only whether the pointers were usable; the field's value, cut to its low
// 8 bits, goes to result.
int readEdidBitField(const unsigned char* bytes, int byteCount, unsigned char* result,
                     const EdidFieldRecord* f) {
    if (!bytes || !result || !f)
        return 0;
    *result = static_cast<unsigned char>(edidFieldValue(bytes, byteCount, *f));
    return 1;
}

// Null for any other tag; edidData then reads the block with the sections of the base block.
const DdcSectionTable* extensionTable(int tag) {
    return tag == 0x10 ? &kVtbTable : tag == 0x50 ? &kLocalizedTable : nullptr;
}

const DdcSectionTable& hdcpPortTable(int port) {
    return kHdcpTables[port == 1 ? 1 : 0];
}

EdidInterpreter::EdidInterpreter() = default;

// Writes over a line left from an earlier walk when there is one, so its strings can keep their
// storage. m_count, not the vector's size, tells how many lines are current.
void EdidInterpreter::Lines::line(const char* offset, const std::string& label, const std::string& value) {
    if (m_count < m_lines.size()) {
        EdidLine& l = m_lines[m_count];
        l.offset.assign(offset);
        l.label.assign(label);
        l.value.assign(value);
    } else {
        m_lines.push_back({offset, label, value});
    }
    ++m_count;
}

// Builds the transaction that would have read the block: write address 0xA0, offset 0, read
// address 0xA1, then the bytes. block must hold kEdidBlockBytes bytes. No acknowledges are put in,
// which ddcAckExpected takes as nothing amiss.
int EdidInterpreter::walkBlock(const unsigned char* block, paReportWriter& writer, const EdidColumns& columns,
                               const DecodeDataSetting* context, int64_t time) {
    if (!block)
        return 0;
    constexpr int kItems = 3 + kEdidBlockBytes;
    uint32_t codes[kItems * kDdcSlots] = {};
    int64_t positions[kItems * kDdcSlots] = {};
    const uint32_t head[3][2] = {{kDdcStart, 0xA0}, {kDdcData, 0}, {kDdcStart, 0xA1}};
    for (int k = 0; k < kItems; ++k) {
        codes[kDdcSlots * k] = k < 3 ? head[k][0] : kDdcData;
        codes[kDdcSlots * k + 2] = k < 3 ? head[k][1] : block[k - 3];
        // Without a time, a byte's position is its offset in the block: item 10 is byte 7. The
        // three leading items then share position 0.
        const int64_t p = time >= 0 ? time : k < 3 ? 0 : k - 3;
        for (int s = 0; s < kDdcSlots; ++s)
            positions[kDdcSlots * k + s] = p;
    }
    const DdcItems items{codes, positions, kItems * kDdcSlots};
    return walkStream(items, items.count, writer, columns, context);
}

// Gives the number of rows written, or -1 when a section could not be decoded. Everything
// remembered from an earlier walk is reset first, so one interpreter can be used for many streams.
int EdidInterpreter::walkStream(const DdcItems& items, int64_t limit, paReportWriter& writer,
                                const EdidColumns& columns, const DecodeDataSetting* context) {
    if (!items.codes || !items.positions)
        return 0;
    m_items = &items;
    // Items past the limit are not looked at, not even to find the acknowledge of the last byte.
    m_end = limit < items.count ? limit : items.count;
    m_writer = &writer;
    m_columns = columns;
    m_rows = 0;
    m_handler = None;
    m_read = false;
    m_expectByte = false;
    m_offsetWritten = false;
    m_segment = 0;
    m_block = -1;
    m_offset = -1;
    m_rowIndex = -1;
    m_hdcpOffset = -1;
    if (m_columns.scdc)
        m_columns.scdc->start();
    int result = 0;
    // An item's value sits in its third slot, so an item is taken only if that slot lies before
    // the end.
    for (int64_t i = 0; i + 2 < m_end;) {
        // A set abort flag ends the walk without an error: the rows written so far are still
        // counted.
        if (context && context->abortFlag && *context->abortFlag)
            break;
        const uint32_t kind = items.codes[i];
        if (kind == kDdcStart) {
            startItem(i);
            i += kDdcSlots;
        } else if (kind == kDdcData && (m_handler == Edid || m_handler == Segment || m_handler == Hdcp)) {
            int failed = 0;
            const int64_t next = m_handler == Hdcp ? hdcpData(i, &failed) : edidData(i, &failed);
            if (failed) {
                result = -1;
                break;
            }
            // A handler that took nothing would leave the walk standing still, so it moves on by
            // at least one item.
            i = next > i ? next : i + kDdcSlots;
        } else if (kind == kDdcStartCondition && m_columns.scdc) {
            m_columns.scdc->start();
            i += kDdcSlots;
        } else if (kind == kDdcData && m_handler == Scdc && m_columns.scdc) {
            const int64_t next = m_columns.scdc->data(items, i, m_end, m_read, writer, &m_rows);
            i = next > i ? next : i + kDdcSlots;
        } else {
            i += kDdcSlots;
        }
    }
    m_writer->writeRow();
    // Both pointers belong to the caller and are dropped once the walk is over.
    m_writer = nullptr;
    m_items = nullptr;
    return result < 0 ? result : m_rows;
}

void EdidInterpreter::startItem(int64_t i) {
    if (m_handler == Hdcp && m_read)
        m_hdcpOffset = -1; // forgotten after each read
    // The low bit is the direction and the rest the 7-bit address: 0xA1 is a read from 0x50.
    const uint32_t value = m_items->codes[i + 2];
    const int address = int((value >> 1) & 0x7F);
    m_read = (value & 1) != 0;
    m_expectByte = false;
    const char* suffix = "";
    const char* label = nullptr;
    const char* offset = nullptr;
    const bool ddc = m_columns.ddcAddressRows;
    switch (address) {
    case 0x30:
        // The segment register takes one byte by a write; the data of a read from it goes to no
        // handler.
        m_handler = m_read ? None : Segment;
        m_expectByte = !m_read;
        if (ddc && m_read)
            label = "Error !! EDID Segment Reg is Write Only!";
        break;
    case 0x50:
        m_handler = Edid;
        m_expectByte = !m_read;
        if (ddc) {
            suffix = "(EDID)";
            // A read straight after an offset write needs no note. Without one, the device goes on
            // from its current address, and the row says so.
            offset = m_read ? (m_offsetWritten ? nullptr : "Current Addr Read") : "Sequential Read";
        }
        // Has to follow the label above, which still needs to know about the transaction before
        // this one.
        m_offsetWritten = !m_read;
        break;
    case 0x3A:
    case 0x3B:
        suffix = "(HDCP)";
        // A read counts as HDCP only if an offset has been written for it. Otherwise the case
        // falls through to the unknown address, though the suffix stays in the address text.
        if (!m_read || m_hdcpOffset >= 0) {
            m_handler = Hdcp;
            m_port = address - 0x3A;
            if (!m_read) {
                m_hdcpOffset = -1;
                m_expectByte = true;
            }
            break;
        }
        [[fallthrough]];
    case 0x54:
        // Without the DDC address rows this address too falls through to the unknown ones.
        if (ddc && address == 0x54) { // its registers are read elsewhere
            suffix = "(SCDC)";
            m_handler = m_columns.scdc ? Scdc : None;
            break;
        }
        [[fallthrough]];
    default:
        m_handler = None;
        label = "Not HDMI DDC(EDID) Address";
        break;
    }
    char text[16];
    // Shows the 7-bit address or the whole byte: for an EDID write with DDC rows, "50(EDID)" or,
    // when addressByte is set, "A0(EDID)".
    std::snprintf(text, sizeof text, "%02X%s", ddc && !m_columns.addressByte ? unsigned(address) : unsigned(value & 0xFF),
                  suffix);
    if (m_columns.address >= 0) {
        m_writer->setColumnColour(m_columns.address,
                                  ackExpected(i) ? m_columns.addressPair : m_columns.addressFailedPair);
        m_writer->setTime(m_items->positions[i]);
        m_writer->setCell(m_columns.address, text);
    }
    // Also writes out the address cell set just above, so that cell has to be filled first.
    if (label || offset || m_columns.address >= 0)
        row(m_items->positions[i], offset, label, nullptr);
}

// Tells whether the acknowledge after the data or address item at j is the one to expect, given
// the direction.
bool ddcAckExpected(const DdcItems& items, int64_t j, int64_t end, bool read) {
    const int64_t k = j + kDdcSlots;
    if (k + 2 >= end || items.codes[k] != kDdcAck)
        return true; // no acknowledge in the stream: nothing to hold against the byte
    const bool ack = items.codes[k + 2] == 0;
    // The stop is looked for in the item right behind the acknowledge. For a read, ACK without a
    // stop and NAK with one are both as expected; the other two pairings are not.
    const bool stop = k + kDdcSlots < end && items.codes[k + kDdcSlots] == kDdcStop;
    // A read ends on the master's NAK; a write's last byte is acknowledged as every other.
    return read ? ack != stop : ack;
}

bool EdidInterpreter::ackExpected(int64_t j) const {
    return ddcAckExpected(*m_items, j, m_end, m_read);
}

// Collects n data bytes, skipping acknowledges. It gives false when another kind of item or the
// end of the stream comes first, and next is then where the walk goes on. One unexpected
// acknowledge sets bad for the whole section, which changes the colour of its value.
bool EdidInterpreter::gather(int64_t i, int n, unsigned char* out, int64_t* next, bool* bad) const {
    int got = 0;
    int64_t j = i;
    *bad = false;
    while (got < n) {
        if (j + 2 >= m_end) {
            *next = m_end;
            return false;
        }
        const uint32_t kind = m_items->codes[j];
        if (kind == kDdcAck) {
            j += kDdcSlots;
            continue;
        }
        if (kind != kDdcData) {
            *next = j;
            return false;
        }
        out[got++] = static_cast<unsigned char>(m_items->codes[j + 2]);
        if (!ackExpected(j))
            *bad = true;
        j += kDdcSlots;
    }
    *next = j;
    return true;
}

// Writes one row from the parts given. Null parts, an empty offset and columns below 0 are left
// out, but the row is written and counted in any case.
void EdidInterpreter::row(int64_t time, const char* offset, const char* label, const char* value) {
    m_writer->setTime(time);
    if (offset && *offset && m_columns.offset >= 0)
        m_writer->setCell(m_columns.offset, offset);
    if (label && m_columns.label >= 0)
        m_writer->setCell(m_columns.label, label);
    if (value && m_columns.value >= 0)
        m_writer->setCell(m_columns.value, value);
    m_writer->writeRow();
    ++m_rows;
}

// Forgets the bytes and counters of the block before, so its counts can't shape this one. The
// offset is left to the caller.
void EdidInterpreter::newBlock(int block) {
    m_block = block;
    m_state.start(nullptr);
    m_rowIndex = -1;
    for (int& c : m_counters)
        c = 0;
}

// Shows bytes that belong to no known section, eight to a row, and gives the item to go on from.
// It ends at stopOffset or at the first item that is neither data nor acknowledge, and moves the
// EDID or HDCP offset along with the bytes.
int64_t EdidInterpreter::rawBytes(int64_t i, const char* lead, int stopOffset) {
    const bool edid = m_handler != Hdcp;
    int* offset = edid ? &m_offset : &m_hdcpOffset;
    char text[kEdidCellText];
    int length = 0, count = 0;
    int64_t time = m_items->positions[i];
    // Writes out the bytes collected so far and starts a new row; with none collected it does
    // nothing, so the call after the loop adds no empty row.
    const auto flush = [&] {
        if (count == 0)
            return;
        if (edid && length < int(sizeof text) - 1)
            length += std::snprintf(text + length, sizeof text - size_t(length), "h");
        if (m_columns.value >= 0)
            m_writer->setColumnColour(m_columns.value, m_columns.valuePair);
        row(time, nullptr, nullptr, text);
        length = 0;
        count = 0;
    };
    int64_t j = i;
    // A negative offset means the place in the block is unknown. There is then no section to stop
    // at, and only the stream ends the run.
    while (j + 2 < m_end && (*offset < 0 || *offset < stopOffset)) {
        const uint32_t kind = m_items->codes[j];
        if (kind == kDdcAck) {
            j += kDdcSlots;
            continue;
        }
        if (kind != kDdcData)
            break;
        const unsigned byte = m_items->codes[j + 2] & 0xFF;
        if (count == 0) {
            time = m_items->positions[j];
            length = std::snprintf(text, sizeof text, "%s", lead);
        }
        length += std::snprintf(text + length, sizeof text - size_t(length),
                                edid ? (count ? " %02X" : "%02X") : " %02X", byte);
        // Raw bytes go into the block as well, at the place where a decoded section would have put
        // them.
        if (edid && *offset >= 0 && *offset < kEdidBlockBytes)
            m_state.block[*offset] = static_cast<unsigned char>(byte);
        if (*offset >= 0)
            ++*offset;
        j += kDdcSlots;
        if (++count == 8)
            flush();
    }
    flush();
    return j;
}

void EdidInterpreter::settleCounts() {
    const DdcSectionTable* t = extensionTable(m_state.block[0]);
    if (!t)
        return;
    // The counted sections share the bytes up to the checksum; counts that
    // would run past it are cut to what fits, the rest is unused.
    int start = 0;
    // Adds up to the end of the leading fixed rows: 5 for the VTB table, 13 for the localized
    // strings.
    for (int r = 0; r < t->count && t->rows[r].firstByte >= 0; ++r)
        start = t->rows[r].firstByte + t->rows[r].byteCount;
    // The one byte taken off is the checksum, which leaves 122 bytes in a VTB block.
    int room = kEdidBlockBytes - 1 - start;
    for (int r = 0; r < t->count; ++r) {
        const DdcSectionRow& s = t->rows[r];
        if (s.firstByte >= 0 || !s.counter || s.counter == kUnused)
            continue;
        // Rows with a byte count of 0 are strings, whose counter is already their length in bytes.
        const int per = s.byteCount > 0 ? s.byteCount : 1;
        int& c = m_counters[s.counter];
        // Earlier rows have first claim on the room: a detailed timing count of 10 becomes 122 /
        // 18 = 6, which takes 108 bytes and leaves 14 for the rest.
        if (c > room / per)
            c = room / per;
        room -= c * per;
    }
    // The remainder fills the block up to byte 126, so the checksum row is reached exactly at 127.
    m_counters[kUnused] = room;
}

// Formats one table row in one of two ways: simple kinds fill text for a single row, while kinds
// with a field list go through the model's field walk and may give several. False means that the
// checksum or field decoding failed, which ends the whole walk.
bool EdidInterpreter::section(const DdcSectionRow& r, int offset, const unsigned char* b, int n, int64_t time,
                              bool bad, EdidDecodeState& state) {
    char offsetText[8];
    std::snprintf(offsetText, sizeof offsetText, "0x%02X", unsigned(offset & 0xFF));
    if (m_columns.value >= 0)
        m_writer->setColumnColour(m_columns.value, bad ? m_columns.valueFailedPair : m_columns.valuePair);
    char text[kEdidCellText];
    text[0] = '\0';
    EdidDecodeRoutine routine = nullptr;
    const EdidFieldRecord* fields = r.fields;
    switch (r.text) {
    case DdcText::Descriptor:
        // Extension blocks hold these descriptors in the base block's format, so the base block's
        // routine and field list serve here too.
        routine = &EdidDecodeState::decodeDescriptorBlock;
        fields = edidDescriptorList;
        break;
    case DdcText::Timing:
        routine = &EdidDecodeState::decodeStandardTiming;
        fields = edidStandardTimingList;
        break;
    case DdcText::Fields:
        break;
    case DdcText::None:
        break;
    case DdcText::Hex:
        hexText(text, sizeof text, b, n, " ", false);
        break;
    case DdcText::MsbFirst:
        hexText(text, sizeof text, b, n, "", true);
        break;
    case DdcText::Decimal:
    case DdcText::Count:
        std::snprintf(text, sizeof text, "%d", b[0]);
        break;
    case DdcText::Word:
        // High byte first: 02 0D gives 2 * 256 + 13 = 525.
        std::snprintf(text, sizeof text, "%d", n > 1 ? b[0] * 256 + b[1] : b[0]);
        break;
    case DdcText::Ksv: {
        hexText(text, sizeof text, b, n, " ", false);
        int ones = 0;
        for (int k = 0; k < n; ++k)
            ones += __builtin_popcount(b[k]);
        // A valid KSV is 40 bits with exactly 20 ones; the bytes are shown either way, with the
        // note behind them.
        if (n != 5 || ones != 20)
            std::strncat(text, "  KSV Invalid!", sizeof text - std::strlen(text) - 1);
        break;
    }
    case DdcText::HexRun: {
        int k = 0;
        // A space follows every second byte except at the end: four bytes give "1234 5678".
        for (int x = 0; x < n && k < int(sizeof text) - 4; ++x)
            k += std::snprintf(text + k, sizeof text - size_t(k), x % 2 == 1 && x + 1 < n ? "%02X " : "%02X",
                               b[x]);
        break;
    }
    case DdcText::Hex8:
        // Writes its own rows, one for every eight bytes, and so returns before the common code
        // below. 64 bytes make 8 rows, and only the first has the offset and label.
        for (int x = 0; x < n; x += 8) {
            hexText(text, sizeof text, b + x, n - x < 8 ? n - x : 8, "", false);
            row(time, x ? nullptr : offsetText, x ? nullptr : r.label, text);
        }
        return true;
    case DdcText::Characters: {
        int k = 0;
        // Control characters would upset the report cell, so those below 0x20 become dots.
        for (int x = 0; x < n && k < int(sizeof text) - 1; ++x)
            text[k++] = b[x] < 0x20 ? '.' : char(b[x]);
        text[k] = '\0';
        break;
    }
    case DdcText::Unused:
        if (b[0])
            std::snprintf(text, sizeof text, "Unused Byte access, Value(%02Xh)", b[0]);
        else
            std::snprintf(text, sizeof text, "00");
        break;
    case DdcText::Utf:
        // The mask keeps the index inside the four names: a byte of 5 reads as entry 1, "UTF
        // 16BE".
        std::snprintf(text, sizeof text, "%s", kUtfNames[b[0] & 3]);
        break;
    case DdcText::Checksum:
        if (state.decodeChecksum(text, sizeof text, b, 8) < 0)
            return false;
        break;
    }
    if (!fields) {
        row(time, offsetText, r.label, text);
        return true;
    }
    // The model's field walk over the section's bytes in the state's block.
    if (offset < 0 || offset + n > kEdidBlockBytes)
        return true;
    // The walk finds its bytes by their offset in the block, so they are put in place before it
    // runs. HDCP registers come with a state of their own and leave the EDID block untouched.
    std::memcpy(state.block + offset, b, size_t(n));
    const EdidSectionEntry entry{uint32_t(offset), uint32_t(n), fields, routine, 0, 0};
    m_lines.clear();
    if (!edidWalkSection(state, entry, m_lines))
        return false;
    if (r.label)
        row(time, offsetText, r.label, nullptr);
    // A row without a label, such as Ainfo, has no heading row, so its first field carries the
    // offset.
    for (size_t k = 0; k < m_lines.size(); ++k)
        row(time, r.label || k ? nullptr : offsetText, m_lines[k].label.c_str(), m_lines[k].value.c_str());
    return true;
}

// Takes the data of segment and EDID transactions and gives the item to go on from. The first byte
// of a write is a segment or an offset; the others are block contents, read by the base table or
// by the table of the extension's tag.
int64_t EdidInterpreter::edidData(int64_t i, int* failed) {
    const unsigned byte = m_items->codes[i + 2] & 0xFF;
    const int64_t time = m_items->positions[i];
    char text[kEdidCellText];
    if (m_expectByte) {
        m_expectByte = false;
        if (m_handler == Segment) {
            m_segment = int(byte);
            std::snprintf(text, sizeof text, "%02Xh", byte);
            row(time, nullptr, "EDID Segment Reg", text);
            // One byte is all the register takes; further data is passed over until the next
            // start.
            m_handler = None;
            return i + kDdcSlots;
        }
        // A word offset: 128 bytes a block, two blocks a segment.
        const int block = 2 * m_segment + int(byte / kEdidBlockBytes);
        // Segment 1 with offset 0x90 is block 2 * 1 + 1 = 3, byte 16. Only a change of block
        // clears the state, so a block read in several pieces is put together.
        if (block != m_block)
            newBlock(block);
        m_offset = int(byte % kEdidBlockBytes);
        m_rowIndex = -1;
        std::snprintf(text, sizeof text, "Offset(%02Xh)", byte);
        row(time, text, nullptr, nullptr);
        return i + kDdcSlots;
    }
    // Nothing has set an offset yet in this walk, so the bytes can't be matched to sections.
    if (m_offset < 0 || m_block < 0)
        return rawBytes(i, "", kEdidBlockBytes);
    // A read that runs past the end of a block goes on at the start of the next.
    if (m_offset >= kEdidBlockBytes) {
        newBlock(m_block + 1);
        m_offset = 0;
    }
    // Block 0 is the base block; an extension is read by its tag, the byte
    // at its offset 0, once that byte is known.
    if (m_offset == 0)
        m_state.block[0] = static_cast<unsigned char>(byte);
    const DdcSectionTable* table = m_block > 0 ? extensionTable(m_state.block[0]) : nullptr;
    unsigned char bytes[kEdidBlockBytes];
    int64_t next = i;
    bool bad = false;
    if (!table) {
        const int r = baseRow(m_offset);
        // The read began inside a section; its remaining bytes are shown raw and decoding starts
        // again at the next section.
        if (r < 0)
            return rawBytes(i, "", nextBase(m_offset));
        const EdidSectionEntry& e = EdidSectionTable[r];
        const int n = int(e.byteCount);
        if (!gather(i, n, bytes, &next, &bad))
            return next;
        // The field walk reads the section from the state's block, so the copy comes first.
        std::memcpy(m_state.block + e.firstByte, bytes, size_t(n));
        if (m_columns.value >= 0)
            m_writer->setColumnColour(m_columns.value, bad ? m_columns.valueFailedPair : m_columns.valuePair);
        m_lines.clear();
        if (!edidWalkSection(m_state, e, m_lines)) {
            *failed = 1;
            return next;
        }
        for (size_t k = 0; k < m_lines.size(); ++k)
            row(time, m_lines[k].offset.c_str(), m_lines[k].label.c_str(), m_lines[k].value.c_str());
        m_offset += n;
        return next;
    }
    // A remembered row is the only way into the counted rows, which have no fixed offset to be
    // found by. Reading a VTB block from byte 40 finds no row and shows raw bytes up to the
    // checksum.
    int r = m_offset == 0 ? 0 : m_rowIndex >= 0 ? m_rowIndex : findRow(*table, m_offset);
    // Counted rows whose count is 0 are passed over.
    while (r >= 0 && r < table->count && (table->rows[r].flags & kRowConditional) &&
           m_counters[table->rows[r].counter] <= 0)
        ++r;
    // A fixed row is used only exactly at its own offset; before it, the gap is shown raw.
    if (r < 0 || r >= table->count ||
        (table->rows[r].firstByte >= 0 && table->rows[r].firstByte != m_offset)) {
        m_rowIndex = -1;
        return rawBytes(i, "",
                        r >= 0 && r < table->count && table->rows[r].firstByte > m_offset
                            ? table->rows[r].firstByte
                            : nextFixed(*table, m_offset, kEdidBlockBytes));
    }
    const DdcSectionRow& s = table->rows[r];
    const int n = s.byteCount > 0 ? s.byteCount : m_counters[s.counter];
    // A row that would run past the block can't be copied into it, so the rest of the block is
    // shown raw.
    if (n > kEdidBlockBytes - m_offset) {
        m_rowIndex = -1;
        return rawBytes(i, "", kEdidBlockBytes);
    }
    if (!gather(i, n, bytes, &next, &bad))
        return next;
    std::memcpy(m_state.block + m_offset, bytes, size_t(n));
    if (s.text == DdcText::Count) {
        // The counts have to be settled before the next row is chosen, as they decide which
        // counted rows exist and how long they are.
        m_counters[s.counter] = bytes[0];
        settleCounts();
    }
    if (!section(s, m_offset, bytes, n, time, bad, m_state)) {
        *failed = 1;
        return next;
    }
    m_offset += n;
    // Counts the row just shown and stays on it while more are due: with a count of 2 the first
    // pass leaves 1 and stays, the second leaves 0 and moves on.
    if ((s.flags & kRowRepeat) && --m_counters[s.counter] > 0)
        m_rowIndex = r;
    else
        m_rowIndex = r + 1 < table->count ? r + 1 : -1;
    return next;
}

// Handles written and read registers alike, since Aksv, for one, is written and Bksv read. The
// first byte of a write is the register offset.
int64_t EdidInterpreter::hdcpData(int64_t i, int* failed) {
    const unsigned byte = m_items->codes[i + 2] & 0xFF;
    const int64_t time = m_items->positions[i];
    if (m_expectByte) {
        m_expectByte = false;
        m_hdcpOffset = int(byte);
        char text[32];
        std::snprintf(text, sizeof text, "HDCP Offset = %02Xh", byte);
        row(time, nullptr, text, nullptr);
        return i + kDdcSlots;
    }
    if (m_hdcpOffset < 0)
        return i + kDdcSlots;
    const DdcSectionTable& t = hdcpPortTable(m_port);
    const int r = findRow(t, m_hdcpOffset);
    // Shows raw bytes up to the next known register: on port 0, from 0x44 they run to 0xC0.
    if (r < 0)
        return rawBytes(i, "Reserved:", nextFixed(t, m_hdcpOffset, 256));
    const DdcSectionRow& s = t.rows[r];
    // Just holds the widest row, the 64 debug registers; a wider row needs a larger buffer.
    unsigned char bytes[64];
    int64_t next = i;
    bool bad = false;
    if (!gather(i, s.byteCount, bytes, &next, &bad))
        return next;
    if (!section(s, m_hdcpOffset, bytes, s.byteCount, time, bad, m_hdcpState)) {
        *failed = 1;
        return next;
    }
    // Moves on past the register, so one long transfer is split into the rows that follow.
    m_hdcpOffset += s.byteCount;
    return next;
}

} // namespace edid
