// The HDLC report: one row a frame (more for long information fields), the
// bytes of each field gathered from the codes, the control field analysed.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/hdlc/VkHDLC.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

using namespace hdlc;

namespace {

// The order here is the order of kHdlcColumnNames, so both change together. kColCtrl to kColRCode
// must stay adjacent, because controlAnalysis colours them as one range.
enum {
    kColFlag,
    kColAddress,
    kColCtrl,
    kColFrame,
    kColNs,
    kColScCode,
    kColPf,
    kColNr,
    kColRCode,
    kColData,
    kColFcs,
    kColFlagEnd,
    kColReserved,
    kHdlcColumns
};
const char* const kHdlcColumnNames[kHdlcColumns] = {"Flag",     "Address",  "CTRL",    "Frame",  "N(S)",
                                                    "S/C Code", "P/F",      "N(R)",    "R Code", "Data",
                                                    "FCS",      "Flag End", "Reserved"};
// The bit of displayFlags that makes buildReport return before it writes anything.
constexpr uint32_t kNoReportFlag = 0x200;

// Each byte with its bits in reverse order.
struct ReversedBytes {
    uint8_t byte[256];
    ReversedBytes() {
        for (int v = 0; v < 256; ++v) {
            uint32_t r = 0;
            for (int i = 0; i < 8; ++i)
                r |= ((uint32_t(v) >> i) & 1u) << (7 - i);
            byte[v] = uint8_t(r);
        }
    }
};
const ReversedBytes kReversed;

// Keeps the low eight bits of a code, so the whole code word can be passed in. With msb clear the
// bits are mirrored: 0x03 becomes 0xC0, while 0x7E reads the same both ways.
uint32_t hdlcShown(uint32_t v, bool msb) {
    return msb ? v & 0xFF : kReversed.byte[v & 0xFF];
}

// `v` in upper-case hex with at least `digits` digits, as "%0*llX" prints it;
// the text's length.
int hexText(char* t, uint64_t v, int digits) {
    static const char kHex[] = "0123456789ABCDEF";
    int n = 1;
    // The bound of 16 digits also keeps the shift below 64 bits, where it would be undefined. The
    // buffer needs room for the larger of n and digits, plus the end mark.
    while (n < 16 && (v >> (4 * n)) != 0)
        ++n;
    if (n < digits)
        n = digits;
    for (int i = n - 1; i >= 0; --i, v >>= 4)
        t[i] = kHex[v & 15];
    t[n] = 0;
    return n;
}

// A non-negative count in decimal; the text's length.
int decimalText(char* t, int v) {
    char d[12];
    int n = 0;
    // The body runs once before the test, so that 0 gives "0" and not an empty text. The digits
    // come out lowest first and are turned round below.
    do {
        d[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int i = 0; i < n; ++i)
        t[i] = d[n - 1 - i];
    t[n] = 0;
    return n;
}

// The bits as text in the order listed, not by weight: 0x0A with {1, 2, 3} gives "101", the lowest
// bit first.
std::string hdlcBits(uint32_t c, std::initializer_list<int> bits) {
    std::string s;
    for (int b : bits)
        s += char('0' + ((c >> b) & 1));
    return s;
}

// What has been gathered since the last row. The codes arrive one byte at a time, so each field
// collects here until a later role shows that it is complete; frameRow then resets most of it for
// the next frame.
struct HdlcReportPass {
    explicit HdlcReportPass(paReportWriter* writer) : w(writer) {}
    paReportWriter* w;
    int flags = 0;
    bool flagPending = false;
    uint32_t address = 0;
    int addressCount = 0;
    uint32_t control1 = 0, control2 = 0;
    int controlCount = 0;
    std::string info;
    // Counts the bytes of the whole information field, while info holds only those not yet written
    // in a row.
    int infoCount = 0;
    uint64_t fcs = 0;
    int fcsCount = 0;
    std::string reserved;
    int reservedCount = 0;
    // Set by each item of kind 4 and cleared by frameRow, so an item of kind 8 after a finished
    // frame writes nothing.
    bool inFrame = false;

    void cell(int col, int pair, const char* text) {
        w->setColumnColour(col, pair);
        w->setCell(col, text);
    }
    void cell(int col, int pair, const char* text, int length) {
        w->setColumnColour(col, pair);
        w->setCell(col, text, length);
    }
    void cell(int col, int pair, const std::string& text) {
        w->setColumnColour(col, pair);
        w->setCell(col, text.c_str(), int(text.size()));
    }
    // "%02X " of a byte.
    static void appendByte(std::string& text, uint32_t v) {
        static const char kHex[] = "0123456789ABCDEF";
        const char t[3] = {kHex[(v >> 4) & 15], kHex[v & 15], ' '};
        text.append(t, 3);
    }
    // Puts every column back to pair 8 after writing, so that the colours of one row don't carry
    // over into the next.
    void row() {
        w->writeRow();
        for (int c = 0; c < kHdlcColumns; ++c)
            w->setColumnColour(c, 8);
    }
    void reservedRow() {
        if (reservedCount > 0) {
            cell(kColReserved, 8, reserved);
            row();
            reserved.clear();
        }
        reservedCount = 0;
    }
    // Writes the frame's last row. Callers check fcsCount first. The address and the FCS must
    // return to 0 here because they are built by multiplying by 256, and old bytes would otherwise
    // shift up into the next frame's value.
    void frameRow() {
        char t[32];
        const int n = hexText(t, fcs, fcsCount == 2 ? 4 : 8);
        cell(kColFcs, 4, t, n);
        flags = 0;
        address = 0;
        addressCount = 0;
        control1 = 0;
        fcs = 0;
        fcsCount = 0;
        row();
        inFrame = false;
        controlCount = 0;
    }
    void controlAnalysis() {
        const uint32_t c = control1;
        char t[64];
        const int n = controlCount >= 2 ? hexText(t, uint32_t(c * 256 + control2), 4) : hexText(t, c, 2);
        w->setCell(kColCtrl, t, n);
        w->setCell(kColPf, (c >> 4) & 1 ? "1" : "0", 1);
        int pair;
        if (!(c & 1)) {
            w->setCell(kColFrame, "I(0)");
            w->setCell(kColNs, hdlcBits(c, {1, 2, 3}).c_str());
            w->setCell(kColNr, hdlcBits(c, {5, 6, 7}).c_str());
            pair = 5;
        } else if (!(c & 2)) {
            static const char* const names[4] = {"RR", "REJ", "RNR", "SREJ"};
            w->setCell(kColFrame, "S(10)");
            // Bit 2 weighs more than bit 3 in the index, matching the order in which the two are
            // printed: 0x05 has bit 2 set and bit 3 clear, which selects entry 2 and gives
            // "RNR(10)".
            const std::string sc =
                std::string(names[((c >> 2) & 1) * 2 + ((c >> 3) & 1)]) + "(" + hdlcBits(c, {2, 3}) + ")";
            w->setCell(kColScCode, sc.c_str());
            w->setCell(kColNr, hdlcBits(c, {5, 6, 7}).c_str());
            pair = 6;
        } else {
            w->setCell(kColFrame, "U(11)");
            w->setCell(kColScCode, hdlcBits(c, {2, 3}).c_str());
            w->setCell(kColRCode, hdlcBits(c, {5, 6, 7}).c_str());
            // Packs the five modifier bits with bit 2 on top and bit 7 at the bottom: 0x63 has
            // bits 5 and 6 set and gives 6.
            const int code = int(((c >> 2) & 1) << 4 | ((c >> 3) & 1) << 3 | ((c >> 5) & 1) << 2 |
                                 ((c >> 6) & 1) << 1 | ((c >> 7) & 1));
            const UModifier* m = uModifier(code);
            pair = 2;
            // An unknown modifier keeps the plain bits written above and pair 2. For a known one,
            // the command and the response can each be absent, so each replaces its own cell only
            // when present.
            if (m) {
                if (m->command)
                    w->setCell(kColScCode, (std::string(m->command) + "(" + m->m12 + ")").c_str());
                if (m->response)
                    w->setCell(kColRCode, (std::string(m->response) + "(" + m->m345 + ")").c_str());
                pair = 7;
            }
        }
        for (int col = kColCtrl; col <= kColRCode; ++col)
            w->setColumnColour(col, pair);
        // Marks the control field as shown, so the first FCS byte doesn't analyse it again after
        // an information byte has done so.
        controlCount = 0;
    }
};

} // namespace

int32_t hdlc::reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    std::string s = "Clock";
    for (const char* n : kHdlcColumnNames)
        s += std::string(",") + n;
    // A list longer than the buffer is cut but still ends with a zero, and the result is 1 all the
    // same.
    snprintf(text, size_t(size), "%s", s.c_str());
    return 1;
}

void VkHDLC::buildReport(DecodeDataSetting* c, int64_t items) {
    if (c->displayFlags & kNoReportFlag)
        return;
    writeSection(c, items);
}

void VkHDLC::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    context = c;
    const uint32_t w0 = uint32_t(c->settingWords[0]), w1 = uint32_t(c->settingWords[1]);
    selectorRange(c, ((w0 >> 20) & 0xF) | (((w0 >> 16) & 0xF) << 4), &rangeStart, &rangeEnd);
    const bool msb = (uint32_t(c->settingWords[2]) & 4) != 0;
    // Eight colour indices of four bits each, the highest four bits for pair 0 and the lowest for
    // pair 7.
    for (int i = 0; i < 8; ++i) {
        const int index = int((w1 >> (28 - 4 * i)) & 0xF);
        w->setColourPair(i, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(8, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    for (int col = 0; col < kHdlcColumns; ++col)
        w->setColumnName(col, kHdlcColumnNames[col]);
    w->writeHeader();
    for (int col = 0; col < kHdlcColumns; ++col)
        w->setColumnColour(col, 8);
    const int64_t count = codes.count();
    HdlcReportPass p(w);
    char t[32];
    paProgress progress(c, rangeStart, rangeEnd, 1);
    // The stop check is a call: asked again after 256 items, or at the last
    // limit it gave (a stream's item count can have grown).
    int64_t checked = 0;
    // The loop has no bound of its own: it ends when reportContinues or the progress update says
    // so.
    for (int64_t h = 0;; ++h) {
        if (h >= checked) {
            if (!reportContinues(c, h, count - 1))
                break;
            const int64_t limit = c->streamWord != 0 ? itemCount() : count - 1;
            // With 1000 items and no stream, the check runs at 0, 256, 512, 768 and 999. From the
            // limit on, checked no longer runs ahead of h, so every further item asks again.
            checked = std::min(h + 256, limit);
        }
        const int64_t position = positions.at(h);
        if (!progress.update(position))
            break;
        const uint32_t code = codes.at(h);
        const uint32_t v = hdlcShown(code, msb);
        const uint32_t kind = codeKind(code);
        // An item of kind 8 inside a frame flushes the reserved bytes, and the frame too if FCS
        // bytes have come in, so a frame without a closing byte still gets its row.
        if (kind == 8) {
            if (p.inFrame) {
                p.reservedRow();
                if (p.fcsCount > 0)
                    p.frameRow();
            }
            continue;
        }
        if (kind == 2) {
            p.reservedRow();
            continue;
        }
        if (kind != 4)
            continue;
        p.inFrame = true;
        switch (codeRole(code)) {
        case kRoleAfterEnd:
            // The row takes the time of its first reserved byte; later bytes only add to the text.
            if (p.reservedCount == 0)
                w->setTime(position);
            p.appendByte(p.reserved, v);
            ++p.reservedCount;
            break;
        case kRoleClosing:
            if (v == 0x7E) {
                p.cell(kColFlagEnd, 0, "7E", 2);
            } else {
                // The bracket replaces the end mark that hexText left at t + 5, giving six
                // characters such as "NG(7F)".
                memcpy(t, "NG(", 3);
                hexText(t + 3, v, 2);
                memcpy(t + 5, ")", 2);
                p.cell(kColFlagEnd, 0, t, 6);
            }
            p.reservedRow();
            if (p.fcsCount > 0)
                p.frameRow();
            break;
        case kRoleFcs16:
        case kRoleFcs32:
            // The first FCS byte proves that the fields before it are complete. The control field
            // is still waiting here only when no information byte came.
            if (codeIndex(code) == 1) {
                if (p.controlCount > 0)
                    p.controlAnalysis();
                if (p.infoCount > 0)
                    p.cell(kColData, 3, p.info);
                p.controlCount = 0;
            }
            // The first byte ends up highest: 0x12 then 0x34 gives 0x1234.
            p.fcs = p.fcs * 256 + v;
            ++p.fcsCount;
            break;
        case kRoleInfo:
            // Done at the first information byte, because the row written after 16 bytes must
            // already hold the control cells.
            if (codeIndex(code) == 1 && p.controlCount > 0)
                p.controlAnalysis();
            p.appendByte(p.info, v);
            ++p.infoCount;
            // Sixteen bytes fill a row, and byte 17 sets the time of the next. A field of 40 bytes
            // gives two full rows, and its last 8 bytes go out with the FCS.
            if (p.infoCount % 16 == 0) {
                p.cell(kColData, 3, p.info);
                p.row();
                p.info.clear();
            } else if (p.infoCount % 16 == 1 && p.infoCount > 1) {
                w->setTime(position);
            }
            break;
        case kRoleControl2:
            p.control2 = v;
            p.controlCount = 2;
            break;
        case kRoleControl:
        case kRoleControl1:
            {
                // A control byte means that the address is complete, so its cell is written now.
                const int n = hexText(t, p.address, p.addressCount == 2 ? 4 : 2);
                p.cell(kColAddress, 1, t, n);
            }
            p.control1 = v;
            p.controlCount = 1;
            p.info.clear();
            break;
        case kRoleAddress:
        case kRoleAddress1:
            // Only the first address byte after a run of flags writes their count, for example "7E
            // x 3".
            if (p.flagPending) {
                memcpy(t, "7E x ", 5);
                const int n = 5 + decimalText(t + 5, p.flags);
                p.cell(kColFlag, 0, t, n);
                p.flagPending = false;
            }
            p.infoCount = 0;
            // fall through
        case kRoleAddress2:
            ++p.addressCount;
            p.address = p.address * 256 + v;
            break;
        case kRoleFlag:
            // Repeated for each flag, so the last call before the address carries the position of
            // the flag next to it.
            w->setTime(position);
            ++p.flags;
            p.flagPending = true;
            break;
        default:
            break;
        }
    }
}
