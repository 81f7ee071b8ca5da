// The MIPI DSI report: one row per transmission or packet, the DSI fields in
// columns (or, without packet decoding, the bytes in eight data columns).
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/dsi_lp/VkMipiDSI.h"

#include <cstdio>

using namespace dsi;

namespace {

// Column numbers with packet decoding, in the order of kPacketColumns: D0-D7 take 6-13, hence the
// fixed 14 for ECC. Without it only kMode and kAction apply, and the bytes fill columns 2-9.
enum Column { kMode, kAction, kVc, kDt, kWc, kDcsCol, kD0, kEccCol = 14, kCrcCol, kType, kStopCol };

const char* escapeName(uint32_t code) {
    switch (code) {
    case kRar:
        return "RAR";
    case kLpdt:
        return "LPDT";
    case kUlps:
        return "ULPS";
    case kTee:
        return "TEE";
    case kAck:
        return "ACK";
    default:
        return "";
    }
}

// The report row being filled. Cells go straight to the writer, and newRow() sends the finished
// row before it starts the next, so a cell must be set before the item that opens a new row.
struct Rows {
    paReportWriter* w;
    DecodeDataSetting* c;
    bool packets;
    bool started = false;
    bool hasDi = false;
    int dataCol = 0;       // next data column, 0-8
    uint32_t lastData = 0; // 3 or 17 while bytes run, else 0
    uint32_t mode = 0;     // the transmission mode in progress

    // The second argument is one of the colour pairs 0-8 set up in writeReport(). newRow() calls
    // this for each row because the ECC, CRC and raw-byte cells change their column's pair, and
    // that change must not carry over to the next row.
    void colours() {
        w->setColumnColour(kMode, 0);
        w->setColumnColour(kAction, 1);
        if (packets) {
            w->setColumnColour(kVc, 2);
            w->setColumnColour(kDt, 2);
            w->setColumnColour(kWc, 3);
            w->setColumnColour(kDcsCol, 4);
            for (int i = kEccCol; i <= kStopCol; ++i)
                w->setColumnColour(i, 8);
        }
        for (int i = 0; i < 8; ++i)
            w->setColumnColour(firstData() + i, 5);
    }
    int firstData() const { return packets ? kD0 : 2; }
    void newRow(int64_t time) {
        if (started)
            w->writeRow();
        colours();
        w->setTime(time);
        started = true;
        hasDi = false;
        dataCol = 0;
        lastData = 0;
    }
    void ensure(int64_t time) {
        if (!started)
            newRow(time);
    }
    void cell(int column, const char* text, int64_t time) {
        ensure(time);
        w->setCell(column, text);
    }
    void data(uint32_t byte, uint32_t kind, int64_t time) {
        ensure(time);
        // A row holds eight bytes, so ten bytes give rows of eight and two. A raw byte after
        // packet data also opens a row, which keeps undecoded bytes apart from the payload.
        if (dataCol >= 8 || (kind == kRaw && lastData == kData))
            newRow(time);
        char v[64];
        formatByRadix(c, byte, 8, v, sizeof v);
        const int col = firstData() + dataCol++;
        w->setCell(col, v);
        // Follows setCell() and any newRow() above, which would have put the column back to pair
        // 5.
        if (kind == kRaw && packets)
            w->setColumnColour(col, 7);
        lastData = kind;
    }
};

} // namespace

void VkMipiDSI::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const char* const* names = nullptr;
    const int count = reportColumns(c, &names);
    for (int i = 0; i < count; ++i)
        w->setColumnName(i, names[i]);
    const uint32_t colours = uint32_t(c->settingWords[kWordColour]);
    for (int p = 0; p < 6; ++p) {
        // Pair p uses nibble p + 1, as nibble 0 colours the start of transmission, which has no
        // column. Pair 2, for VC and DT, thus reads bits 12-15.
        const int idx = int(colours >> (4 * (p + 1)) & 0xF);
        w->setColourPair(p, vqplugin::textColour(idx), vqplugin::backgroundColour(idx));
    }
    // Pairs 6 and 7 mark a right and a wrong ECC or CRC, with the palette entries 11 and 14 that
    // the item labels use. Pair 8 is entry 15 with text and background swapped.
    w->setColourPair(6, vqplugin::textColour(11), vqplugin::backgroundColour(11));
    w->setColourPair(7, vqplugin::textColour(14), vqplugin::backgroundColour(14));
    w->setColourPair(8, vqplugin::backgroundColour(15), vqplugin::textColour(15));
    w->writeHeader();

    Rows r{w, c, bool(uint32_t(c->settingWords[kWordMode]) & kModePackets)};
    r.colours();
    const int lanes = laneCountOf(c);
    // Two entries make one item, the code word and then its value, with the time taken from the
    // first. Reading stops at the shorter of the two lists, and an odd last entry is ignored.
    const int64_t entries = codes.count() < positions.count() ? codes.count() : positions.count();
    // With 100000 entries the step is 400, so the progress word runs from 750 to 999. The fallback
    // of 1 avoids a division by zero for short captures.
    const int64_t step = entries / 1000 * 4 > 0 ? entries / 1000 * 4 : 1;
    char a[96], b[64], text[256];
    // -1 means no low byte is waiting. They live outside both loops because the two bytes may sit
    // on neighbouring lanes of one item or in successive items.
    int wcLow = -1, crcLow = -1; // the first of two HS bytes
    for (int64_t k = 0; k + 1 < entries; k += 2) {
        setProgressWord(c, int32_t(750 + k / step));
        if (abortRequested(c))
            break;
        const uint32_t word = codes.at(k), value = codes.at(k + 1);
        const int64_t time = positions.at(k);
        const bool hs = word & kHsBit;
        const uint32_t dir = word & kDirectionBit ? 1 : 0;
        const int n = hs ? lanes : 1;
        for (int lane = 0; lane < n; ++lane) {
            // An HS item packs one code of five bits and one byte per lane: lane 2 has its code
            // from bit 10 and its byte in bits 16-23. An LP item has one code and the whole value,
            // which can carry an expected ECC or CRC above the received one.
            const uint32_t code = word >> (5 * lane) & kCodeMask;
            const uint32_t byte = hs ? value >> (8 * lane) & 0xFF : value;
            // Any other code between the two bytes drops the waiting half, so a cut-off word count
            // or checksum cannot join with a byte of a later packet.
            if (code != kWordCount)
                wcLow = -1;
            if (code != kChecksum && code != kChecksumWrong)
                crcLow = -1;
            // Any other item ends the run of bytes, and the next byte goes to the first data
            // column again.
            if (code != kData && code != kRaw && r.lastData)
                r.lastData = 0, r.dataCol = 0;
            // Without packet decoding the fields of a packet are not told apart: each goes into
            // the data columns as a plain byte.
            if (!r.packets) {
                switch (code) {
                case kHsStart:
                case kHsSync:
                case kEscapeEntry:
                case kTurnaround:
                case kTurnaroundIncomplete:
                    r.newRow(time);
                    r.cell(kMode,
                           code == kEscapeEntry            ? "LP_ESC"
                           : code == kTurnaround           ? "LP_BTA"
                           : code == kTurnaroundIncomplete ? "LP_BTA *Not Complete*"
                                                           : "HS",
                           time);
                    break;
                case kRar:
                case kLpdt:
                case kUlps:
                case kTee:
                case kAck:
                    r.cell(kAction, escapeName(code), time);
                    break;
                case kDataId:
                case kWordCount:
                case kData:
                case kEcc:
                case kChecksum:
                case kEscapeUnknown:
                case kRaw:
                case kEccWrong:
                case kChecksumWrong:
                case kDcs:
                    // The kind is kData whatever the code was, so the row break and the colour
                    // that data() keeps for raw bytes do not come up in this mode.
                    r.data(byte & 0xFF, kData, time);
                    break;
                default:
                    break;
                }
                continue;
            }
            switch (code) {
            case kHsStart:
            case kHsSync:
            case kEscapeEntry:
            case kTurnaround:
            case kTurnaroundIncomplete:
                // A repeated kHsStart, for instance on another lane of the same item, belongs to
                // the row already open.
                if (code == kHsStart && r.mode == kHsStart)
                    break;
                r.newRow(time);
                r.mode = code;
                r.cell(kMode,
                       code == kEscapeEntry                  ? "LP_ESC"
                       : code == kHsStart || code == kHsSync ? "HS"
                                                             : "LP_BTA",
                       time);
                if (code == kTurnaroundIncomplete)
                    r.cell(kAction, "***Not Complete***", time);
                // Set after newRow(), so the direction lands in the new row. A turnaround gets
                // none.
                if (code == kHsStart || code == kHsSync || code == kEscapeEntry)
                    r.cell(kType, dir ? "Peripheral to host processor" : "Host processor to peripheral",
                           time);
                break;
            case kRar:
            case kLpdt:
            case kUlps:
            case kTee:
            case kAck:
                r.cell(kAction, escapeName(code), time);
                break;
            case kDataId: {
                // Later packets of one transmission get rows of their own. The first shares the
                // row of its mode, since newRow() cleared hasDi there.
                if (r.hasDi)
                    r.newRow(time);
                // The top two bits are the virtual channel and the low six the data type: 0x79 is
                // channel 1, type 0x39. The type's name also depends on the direction, and a type
                // without an entry is shown as "Reserved".
                formatByRadix(c, byte >> 6 & 3, 8, a, sizeof a);
                r.cell(kVc, a, time);
                const DataType* t = m_rules->findType(int(dir), int(byte & 0x3F));
                formatByRadix(c, byte & 0x3F, 8, b, sizeof b);
                snprintf(text, sizeof text, "%s (%s)", t ? t->name : "Reserved", b);
                r.cell(kDt, text, time);
                r.hasDi = true;
                break;
            }
            case kWordCount: {
                uint32_t wc = byte;
                // In HS the low byte comes first. The cell shows it alone until the high byte
                // overwrites it: 0x05 and then 0x01 end as 0x0105. An LP item already holds all 16
                // bits.
                if (hs) {
                    if (wcLow < 0) {
                        wcLow = int(byte);
                        wc = byte;
                    } else {
                        wc = uint32_t(wcLow) | byte << 8;
                        wcLow = -1;
                    }
                }
                formatByRadix(c, wc & 0xFFFF, 16, a, sizeof a);
                r.cell(kWc, a, time);
                break;
            }
            case kDcs:
                formatByRadix(c, byte & 0xFF, 8, a, sizeof a);
                snprintf(text, sizeof text, "%s(%s)", dcsName(int(byte & 0xFF)), a);
                r.cell(kDcsCol, text, time);
                break;
            case kData:
            case kRaw:
                r.data(byte & 0xFF, code, time);
                break;
            case kEcc:
            case kEccWrong:
                formatByRadix(c, byte & 0xFF, 8, a, sizeof a);
                // An LP value holds the received ECC in bits 0-7 and the expected one in bits
                // 8-15, so 0x2A15 reads as 15 with 2A expected. In HS, byte is a single lane's
                // eight bits and has no room for the second.
                if (code == kEccWrong && !hs) {
                    formatByRadix(c, byte >> 8 & 0xFF, 8, b, sizeof b);
                    snprintf(text, sizeof text, "%s (Expect:%s)", a, b);
                } else {
                    snprintf(text, sizeof text, "%s", a);
                }
                r.cell(kEccCol, text, time);
                // Must follow cell(), which may open the first row and so reset the column
                // colours.
                w->setColumnColour(kEccCol, code == kEcc ? 6 : 7);
                break;
            case kChecksum:
            case kChecksumWrong: {
                uint32_t crc = byte & 0xFFFF;
                if (hs) {
                    // Joined like the word count, low byte first; the cell shows the low byte
                    // until the high one arrives.
                    if (crcLow < 0) {
                        crcLow = int(byte);
                    } else {
                        crc = uint32_t(crcLow) | byte << 8;
                        crcLow = -1;
                    }
                }
                formatByRadix(c, crc, 16, a, sizeof a);
                if (code == kChecksumWrong && !hs) {
                    // The expected checksum is in the upper half of the LP value, bits 16-31.
                    formatByRadix(c, byte >> 16 & 0xFFFF, 16, b, sizeof b);
                    snprintf(text, sizeof text, "%s (Expect:%s)", a, b);
                } else {
                    snprintf(text, sizeof text, "%s", a);
                }
                r.cell(kCrcCol, text, time);
                w->setColumnColour(kCrcCol, code == kChecksum ? 6 : 7);
                // Replaces the direction text written when the row's mode was set; m_rules decides
                // whether that is wanted.
                if (code == kChecksumWrong && m_rules->checksumErrorType)
                    r.cell(kType, "CRC Error", time);
                break;
            }
            case kMark:
                // r.mode keeps the last mode seen, so marks that follow an HS transmission leave
                // the STOP column empty.
                if (r.mode == kEscapeEntry || r.mode == kTurnaround || r.mode == kTurnaroundIncomplete) {
                    snprintf(text, sizeof text, "Mark-%d", int(byte & 1));
                    r.cell(kStopCol, text, time);
                }
                break;
            case kEscapeUnknown:
            // The bare numbers are the remaining values a five-bit code can take; they are shown
            // with their value instead of being dropped.
            case 20:
            case 25:
            case 26:
            case 27:
            case 28:
            case 29:
            case 30:
            case 31:
                formatByRadix(c, byte & 0xFF, 8, a, sizeof a);
                snprintf(text, sizeof text, "Undefined (%s)", a);
                r.cell(kAction, text, time);
                break;
            default:
                break;
            }
        }
    }
}
