// The texts and colours of the MCTP decoder's own items: the framing keys of
// the binding and transport headers and the message headers, and the field
// keys of the field table, in a full and a short form.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/mctp/MctpMessageTypes.h"
#include "plugins/mctp/MctpSettingsView.h"
#include "plugins/mctp/cVqMCTPAnalysis.h"
#include "plugins/mctp/mctpFieldTable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

using namespace mctp;

namespace {

// Bit of displayFlags that selects the short form; describeOtherItem tests it once and passes the
// result down as a bool.
constexpr uint32_t kShortTextFlag = 0x400;

// A bounded print: cut at the buffer's size, always terminated.
void print(char* text, int32_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void print(char* text, int32_t size, const char* format, ...) {
    // The callers hand the buffer on unchecked, so a null pointer or a size of 0 or less must end
    // here without a write.
    if (!text || size <= 0)
        return;
    va_list args;
    va_start(args, format);
    vsnprintf(text, size_t(size), format, args);
    va_end(args);
}

// Works on the whole key, so a field key with an index, such as 0x10164, falls in group 4. In
// decimal the bounds are 64 and below, 65 to 95, 96 to 111 (control), 112 to 127 (PLDM) and 128
// upward.
int colourGroup(uint32_t key) {
    if (key < 0x41)
        return 0;
    if (key < 0x60)
        return 1;
    if (key < 0x70)
        return 2;
    if (key < 0x80)
        return 3;
    return 4;
}

const char* rowName(const MctpFieldRow& row) {
    return row.name ? row.name : "";
}

// The full text of a special key's first row; false for other keys.
bool specialText(const MctpFieldRow& row, uint32_t key, uint32_t x, uint32_t y, char* text, int32_t size) {
    // Bit 7 marks a response: 0x8A looks up 0x0A and gets "(Rsp)". The exception is 0xFF, which
    // looks up 0x7F and gets no suffix; 0x7F itself is kept from finding that entry.
    if (key == 0x84) {
        const MctpValueName* e =
            (x & 0x7F) == 0x7F && x != 0xFF ? nullptr : findValue(kNcsiPacketTypes, x & 0x7F);
        if (e)
            print(text, size, "%s: %02X%s", e->shortName, x, (x & 0x80) && x != 0xFF ? " (Rsp)" : "");
        else
            print(text, size, "%s: %02X(Not in table)", rowName(row), x);
        return true;
    }
    if (key == 0x9C) {
        // The lookup joins both bytes with y on top, so y 0x12 and x 0x34 ask for 0x1234, while
        // the text shows x alone.
        if (const char* reason = ncsiReasonText(y << 8 | x))
            print(text, size, "%s: %02X", reason, x);
        else
            print(text, size, "%s: %02X(Not in table)", rowName(row), x);
        return true;
    }
    if (key == 0x9A) {
        if (const char* name = ncsiResponseText(y << 8 | x))
            print(text, size, "%s: %02X", name, x);
        else
            print(text, size, "%s: %02X(Not in table)", rowName(row), x);
        return true;
    }
    if ((key & 0xFF) == 0xCD) {
        // Here x is the high byte, because the command set follows the low opcode byte in the
        // message. Masking with 0x7F drops the response bit, so 0x7CD and 0x87CD both select the
        // type 7 names.
        const char* name = cxlOpcodeName((key >> 8 & 0x7F) == 7 ? 7 : 8, x << 8 | y);
        print(text, size, "%s: %02X", name ? name : rowName(row), x);
        return true;
    }
    // Only the second return code byte (index 1) is joined with its partner for the lookup; the
    // first goes through rowText.
    if ((key & 0xFF) == 0xD0 && (key >> 16 & 0xFF) == 1) {
        const char* name = cxlReturnCodeName(x << 8 | y);
        print(text, size, "%s: %02X", name ? name : rowName(row), x);
        return true;
    }
    return false;
}

// The general rule for one row.
void rowText(const MctpFieldRow& row, uint32_t key, uint32_t x, bool shortForm, char* text, int32_t size) {
    // Fields of one to three bits print one digit. A four-bit field, high 7 and low 4, has width 4
    // and prints two.
    const bool narrow = row.high - row.low + 1 < 4;
    if (shortForm) {
        print(text, size, narrow ? "%01X" : "%02X", x);
        return;
    }
    // A value found in the table is shown under its own name instead of the row's; the row name
    // returns with a fallback text or "Not in table".
    if (row.table) {
        if (const MctpValueName* e = findValue(row.table, x))
            print(text, size, narrow ? "%s: %01X" : "%s: %02X", e->shortName, x);
        else if (const char* fallback = valueFallbackText(row.table, x))
            print(text, size, narrow ? "%s: %01X(%s)" : "%s: %02X(%s)", rowName(row), x, fallback);
        else
            print(text, size, narrow ? "%s: %01X(Not in table)" : "%s: %02X(Not in table)", rowName(row), x);
        return;
    }
    if (!narrow && key == 0x10164 && (x == 0 || x == 0xFF))
        print(text, size, "%s: %02X (illegal)", rowName(row), x);
    else
        print(text, size, narrow ? "%s: %01X" : "%s: %02X", rowName(row), x);
}

const char* messageTypeText(uint32_t x) {
    // Answered before the table lookup, so this text wins over whatever name kMessageTypes holds
    // for 4.
    if (x == 4)
        return "NVMe Management";
    const char* name = valueShortName(x, kMessageTypes);
    return name ? name : "Reserved";
}

const char* pldmTypeText(uint32_t x) {
    switch (x) {
    case 0:
        return "Messaging Control";
    case 1:
        return "SMBIOS";
    case 2:
        return "Platform Monitoring";
    case 3:
        return "BIOS Control";
    case 4:
        return "FRU Data";
    case 5:
        return "Firmware Update";
    case 6:
        return "RDE";
    case 63:
        return "OEM";
    default:
        return "PLDM Type";
    }
}

const char* eidNote(uint32_t x, bool destination) {
    // Zero has to be tested before the 1 to 7 range. Null means no note, and the caller then
    // prints the address without parentheses.
    if (x == 0)
        return "Null EID";
    if (x <= 7)
        return "Reserved";
    return destination && x == 0xFF ? "Broadcast" : nullptr;
}

// The framing keys (below 0x80, and 255).
void framingText(uint32_t key, uint32_t value, bool shortForm, char* text, int32_t size) {
    // The low byte x is the item's own byte. The next one is context, such as the command a
    // completion code belongs to; keys 71 and 89 instead use bit 8 as a flag with a second number
    // from bit 9 up.
    const uint32_t x = value & 0xFF, y = value >> 8 & 0xFF;
    const bool flagged = value & 0x100;
    switch (key) {
    case kKeyRaw:
        print(text, size, "%02X", x);
        return;
    case 76:
    case 77:
        if (shortForm)
            print(text, size, "%02X", x);
        else
            print(text, size, key == 76 ? "Data: %02X" : "PEC:%02X", x);
        return;
    case 78:
        print(text, size, shortForm ? "%02X" : "PEC_ERR:%02X", y);
        return;
    // With value 0x503, bit 8 is set, x & 3 is 3 and bits 9 and 10 hold 2: "Pkt.Seq: 3 (OoS, exp
    // 2)".
    case 71:
        if (shortForm)
            print(text, size, flagged ? "%01X!" : "%01X", flagged ? x & 3 : x);
        else if (flagged)
            print(text, size, "Pkt.Seq: %01X (OoS, exp %01X)", x & 3, value >> 9 & 3);
        else
            print(text, size, "Pkt.Seq: %01X", x & 3);
        return;
    // Value 0x1508 reads as flagged with count 8, and 0x1508 >> 9 gives 10 as the actual number.
    case 89:
        if (shortForm)
            print(text, size, flagged ? "%01X!" : "%01X", x);
        else if (flagged)
            print(text, size, "Bytes: %d (MISMATCH, actual %d)", int(x), int(value >> 9 & 0xFF));
        else
            print(text, size, "Bytes: %d (to-but-excl-PEC)", int(x));
        return;
    default:
        break;
    }
    // Keys outside these ranges print as a bare byte in both forms, which leaves 80 to 85 as the
    // only keys for the default branch of the switch below.
    const bool known = (key >= 64 && key <= 75) || key == 79 || (key >= 80 && key <= 85) ||
                       (key >= 88 && key <= 90) || (key >= 96 && key <= 102) || (key >= 112 && key <= 120);
    if (!known) {
        print(text, size, "%02X", x);
        return;
    }
    if (shortForm) {
        print(text, size, "%01X", x);
        return;
    }
    switch (key) {
    case 64:
        // 0x3A prints as "WR 1D (3A)": bit 0 is the direction, the upper seven bits the address.
        print(text, size, "%s %02X (%02X)", (x & 1) ? "RD" : "WR", x >> 1, x);
        break;
    case 65:
    case 98:
    case 114:
        print(text, size, "Reserved: %01X", x);
        break;
    case 66:
        print(text, size, (x & 0x0F) == 1 ? "Ver: %01X" : "Ver: %01X (invalid!)", x);
        break;
    case 67:
    case 68:
        if (const char* note = eidNote(x, key == 67))
            print(text, size, key == 67 ? "Dest EID: %02X (%s)" : "Src EID: %02X (%s)", x, note);
        else
            print(text, size, key == 67 ? "Dest EID: %02X" : "Src EID: %02X", x);
        break;
    case 69:
        print(text, size, "%s(%01X)", x ? "Start" : "Continue", x);
        break;
    case 70:
        print(text, size, "%s(%01X)", x ? "End" : "Middle", x);
        break;
    case 72:
        print(text, size, "TO:%s(%01X)", x ? "Requester" : "Responder", x);
        break;
    case 73:
        print(text, size, "MsgTag: %01X", x);
        break;
    case 74:
        print(text, size, "IC: %01X", x);
        break;
    case 75:
        print(text, size, "%s(%02X)", messageTypeText(x), x);
        break;
    case 79:
        print(text, size, "IBI:%02X", x);
        break;
    case 88:
        print(text, size, "CMD: %02X%s", x, x == 0x0F ? " (MCTP)" : " (!=0Fh)");
        break;
    case 90:
        print(text, size, "Src Slave Addr: %02X (bit0=%d%s)", x >> 1, int(x & 1),
              (x & 1) ? " MCTP" : " !MCTP(IPMI/IPMB)");
        break;
    case 96:
    case 112:
        print(text, size, "%s(%01X)", x ? "Request" : "Response", x);
        break;
    case 97:
    case 113:
        print(text, size, "%s(%01X)", x ? "Datagram" : "Non-datagram", x);
        break;
    case 99:
    case 115:
        print(text, size, "Instance: %01X", x);
        break;
    case 100:
        print(text, size, "%s(%02X)", controlCommandName(x), x);
        break;
    case 101: {
        // A name specific to y goes first; controlCompletionName serves as the fallback.
        const char* specific = controlSpecificCompletionName(y, x);
        print(text, size, "%s: %02X", specific ? specific : controlCompletionName(int(x)), x);
        break;
    }
    case 102:
        print(text, size, "Ctrl Data: %02X", x);
        break;
    case 116:
        print(text, size, "HDR Ver: %01X", x);
        break;
    case 117:
        print(text, size, "%s(%02X)", pldmTypeText(x), x);
        break;
    case 118:
        print(text, size, "PLDM CMD: %02X", x);
        break;
    case 119:
        if (const char* name = pldmBaseCompletionName(y, x))
            print(text, size, "Complete: %02X (%s)", x, name);
        else
            print(text, size, "Complete: %02X", x);
        break;
    case 120:
        print(text, size, "Payload: %02X", x);
        break;
    default: // 80 to 85
        print(text, size, "Data: %02X", x);
        break;
    }
}

} // namespace

// Returns 1 on every path, including those that write no text; `text` and `colour` may be null.
int32_t cVqMCTPAnalysis::describeOtherItem(vqplugin::DecodeParams* params, const DataConvCodeList* item,
                                           char* text, int32_t size, int32_t* colour) {
    if (!item || item->count <= 0)
        return 1;
    // Read only as far as the record's count; a missing code reads as 0.
    const int n = std::min<int>(item->count, 31);
    const uint32_t key = item->codes[0] & 0xFFFFFF;
    const uint32_t value = n >= 4 ? item->codes[3] & 0xFFFFFF : 0;
    const uint32_t x = value & 0xFF, y = value >> 8 & 0xFF;
    const bool shortForm = params && (params->displayFlags & kShortTextFlag);

    if (colour) {
        int c = params ? MctpSettingsView(params).getColourIndex(colourGroup(key)) : 0;
        // These fixed colours override the group colour. A flagged byte count (key 89) turns to
        // 14, while a flagged packet sequence (key 71) keeps its group's colour.
        if (key == kKeyRaw)
            c = 7;
        else if (key == 76 || key == 77)
            c = 11;
        else if (key == 78 || (key == 89 && (value & 0x100)))
            c = 14;
        *colour = c;
    }

    // kKeyRaw lies above 0x80 and has to be named here, or it would be looked up in the field
    // table.
    if (key < 0x80 || key == kKeyRaw) {
        framingText(key, value, shortForm, text, size);
        return 1;
    }
    // The field table is built once and never changed (a decode's row
    // changes live in its own copy), so it is read here from the GUI thread
    // while a decode runs. Of a key's rows the last decides, a special key's
    // full text the first.
    const MctpFieldRow* last = findFieldRow(key);
    if (!last)
        return 1; // no row: the text stays as the caller gave it
    // `last` being set proves the key has a row, so the first-row pointer can be dereferenced.
    // Keys that specialText turns down fall through to rowText.
    if (!shortForm && specialText(*findFirstFieldRow(key), key, x, y, text, size))
        return 1;
    rowText(*last, key, x, shortForm, text, size);
    return 1;
}
