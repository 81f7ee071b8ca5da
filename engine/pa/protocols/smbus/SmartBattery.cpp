/*
 * Turns a Smart Battery command code and its data bytes into readable text. The vocabulary's
 * command list is expanded into a table that pairs each code with a formatter, and
 * formatSmartBatteryValue empties the output, checks the arguments and calls the formatter of that
 * row. The formatters only append, so a direct caller must empty the output itself. They share one
 * argument guard, which also assembles the 16-bit word that most of them decode.
 */
#include "engine/pa/protocols/smbus/SmartBattery.h"

#include "engine/pa/framework/PACellText.h"
#include "engine/pa/protocols/smbus/SMBusText.h"

#include <utility>

namespace {
// Succeeds without writing, so a Data command ends up with empty text and not with the "---" of a
// reserved row.
bool formatNone(void*, int, const int*, int, int, QByteArray*) {
    return true;
}

constexpr SmartBatteryFormatter formatterOf(SbsValue value) {
    switch (value) {
    case SbsValue::Reserved:
        break;
    case SbsValue::Word:
        return formatSbsWord;
    case SbsValue::Data:
        return formatNone;
    case SbsValue::BatteryMode:
        return formatSbsBatteryMode;
    case SbsValue::BatteryStatus:
        return formatSbsBatteryStatus;
    case SbsValue::VersionAndScale:
        return formatSbsVersionAndScale;
    case SbsValue::ManufactureDate:
        return formatSbsManufactureDate;
    case SbsValue::String:
        return formatSbsString;
    }
    // Reserved rows come here; the null pointer makes formatSmartBatteryValue write "---".
    return nullptr;
}

constexpr SmartBatteryCommandEntry entryOf(const SmartBatteryCommand& c) {
    const bool reserved = c.value == SbsValue::Reserved;
    return {c.code, c.name,           c.unit, c.kind, quint8(reserved ? 0 : 1), formatterOf(c.value),
            0,      reserved ? -1 : 0};
}

template <size_t... I>
constexpr std::array<SmartBatteryCommandEntry, sizeof...(I)> entriesOf(std::index_sequence<I...>) {
    // Rows keep the order of the vocabulary's list. The lookups index the table by command code,
    // so row i must describe code i.
    return {{entryOf(kSmartBatteryCommands[I])...}};
}
} // namespace

const std::array<SmartBatteryCommandEntry, kSmartBatteryCommandCount> smartBatteryCommands =
    entriesOf(std::make_index_sequence<kSmartBatteryCommandCount>());

namespace {
// The common guard of the formatters; w is the little-endian word at index.
bool wordArgs(int command, const int* values, int length, int index, QByteArray* out, int minLength, int* w) {
    // minLength is 2 for the word formatters, which read two elements, and 1 for strings. The
    // range check on command also covers the later unitOf and kind lookups.
    if (command < 0 || command >= kSmartBatteryCommandCount || !out || !values || index < 0 ||
        length < minLength)
        return false;
    // The low byte comes first: 0x34 followed by 0x12 gives 0x1234. The string formatter passes no
    // w, so a single byte is enough for it.
    if (w)
        *w = (values[index] & 0xFF) + 256 * (values[index + 1] & 0xFF);
    return true;
}
const char* unitOf(int command) {
    return smartBatteryCommands[command].unit;
}
} // namespace

bool smartBatteryCommandName(int code, QByteArray* out) {
    if (!out)
        return false;
    if (code < 0 || code >= kSmartBatteryCommandCount) {
        *out = "Unknown";
        return false;
    }
    *out = smartBatteryCommands[code].name;
    return true;
}

bool formatSmartBatteryValue(void* context, int code, const int* values, int length, int index,
                             QByteArray* out) {
    if (!out)
        return false;
    out->clear();
    if (code < 0 || code >= kSmartBatteryCommandCount || !values || length < 1 || index < 0)
        return false;
    const SmartBatteryCommandEntry& e = smartBatteryCommands[code];
    if (!e.hasFormatter || !e.formatter) {
        // Static text: no allocation for the many reserved rows.
        *out = QByteArrayLiteral("---");
        return true;
    }
    // contextOffset is 0 in every row entryOf builds, so the formatter gets the caller's context
    // pointer unchanged.
    return e.formatter(static_cast<char*>(context) + e.contextOffset, code, values, length, index, out);
}

namespace {
// A flag of a status word and the name shown when it is set.
struct NamedBit {
    int mask;
    const char* name;
};
} // namespace

bool formatSbsWord(void*, int command, const int* values, int length, int index, QByteArray* out) {
    int w = 0;
    if (!wordArgs(command, values, length, index, out, 2, &w))
        return false;
    // These three commands carry signed words in two's complement: 0xFFF6 is 65526, and less 65536
    // it reads as -10. Words of other commands stay in 0 to 65535.
    if ((command == 0x04 || command == 0x0A || command == 0x0B) && w > 0x7FFF)
        w -= 0x10000;
    const int kind = smartBatteryCommands[command].kind;
    const char* unit = unitOf(command);
    // The usual route for numbers: decimal 12000 with the unit "mV" becomes "12000 mV", and
    // hexadecimal words get four digits and an "h" before the blank.
    if ((kind == 0 || kind == 1) && unit) {
        // The digits printf would write, without a printf per record.
        char text[16];
        char* p = kind == 0 ? pacell::putHex(text, quint32(w), 4) : pacell::putDec(text, w);
        if (kind == 0)
            *p++ = 'h';
        *p++ = ' ';
        out->append(text, int(p - text));
        out->append(unit);
        return true;
    }
    switch (kind) {
    case 0:
        appendFormat(out, "%04Xh %s", w, unit);
        break;
    case 1:
        appendFormat(out, "%d %s", w, unit);
        break;
    case 3:
        // Any nonzero word counts as TRUE, not just 1.
        appendFormat(out, "%s %s", w ? "TRUE" : "FALSE", unitOf(command));
        break;
    default:
        out->append(' ');
    }
    return true;
}

bool formatSbsBatteryMode(void*, int command, const int* values, int length, int index, QByteArray* out) {
    int w = 0;
    if (!wordArgs(command, values, length, index, out, 2, &w))
        return false;
    static const NamedBit kBits[] = {
        {0x0001, "INTERNAL_CHARGE_CONTROLLER "},
        {0x0002, "PRIMARY_BATTERY_SUPPORT "},
        {0x0080, "CONDITION_FLAG "},
        {0x0100, "CHARGE_CONTROLLER_ENABLED "},
        {0x0200, "PRIMARY_BATTERY "},
        {0x2000, "ALARM_MODE "},
        {0x4000, "CHARGER_MODE "},
        {0x8000, "CAPACITY_MODE "},
    };
    // Names are written from the lowest bit up, each with its own trailing blank, so they need no
    // separator: 0x8001 gives INTERNAL_CHARGE_CONTROLLER and then CAPACITY_MODE. Bits missing from
    // the table are passed over silently.
    for (const auto& b : kBits)
        if (w & b.mask)
            out->append(b.name);
    out->append(unitOf(command));
    return true;
}

bool formatSbsBatteryStatus(void*, int command, const int* values, int length, int index, QByteArray* out) {
    int w = 0;
    if (!wordArgs(command, values, length, index, out, 2, &w))
        return false;
    // The order matters: the loop below takes entries 0 to 7 as alarms and 8 to 11 as status
    // flags, so a flag added or moved must keep those bounds right.
    static const NamedBit kFlags[12] = {
        {0x8000, "OVER_CHARGED_ALARM "},
        {0x4000, "TERMINATE_CHARGE_ALARM "},
        {0x2000, "Reserved "},
        {0x1000, "OVER_TEMP_ALARM "},
        {0x0800, "TERMINATE_DISCHARGE_ALARM "},
        {0x0400, "Reserved "},
        {0x0200, "REMAINING_CAPACITY_ALARM "},
        {0x0100, "REMAINING_TIME_ALARM "},
        {0x0080, "INITIALIZED "},
        {0x0040, "DISCHARGING "},
        {0x0020, "FULLY_CHARGED "},
        {0x0010, "FULLY_DISCHARGED "},
    };
    static const char* const kErrors[8] = {"None",
                                           "Busy",
                                           "ReservedCommand",
                                           "UnsupportedCommand",
                                           "AccessDenied",
                                           "Overflow/Underflow",
                                           "BadSize",
                                           "UnknownError"};
    // Two groups: alarms (the first eight flags) and status flags.
    for (int group = 0; group < 2; ++group) {
        const int from = group == 0 ? 0 : 8, to = group == 0 ? 8 : 12;
        // Counting the set flags first tells the second loop which one is last and takes the
        // closing brace. A group with no flag set writes nothing, braces included.
        int set = 0;
        for (int i = from; i < to; ++i)
            set += (w & kFlags[i].mask) ? 1 : 0;
        int seen = 0;
        for (int i = from; i < to; ++i) {
            if (!(w & kFlags[i].mask))
                continue;
            if (seen++ == 0)
                out->append(group == 0 ? "Alarms{" : "Status{");
            out->append(kFlags[i].name);
            if (seen == set)
                out->append('}');
        }
    }
    // The low four bits are a number, not flags; 8 to 15 have no name and show "--". The word
    // 0x00C0 reads "Status{INITIALIZED DISCHARGING }Error{None}".
    const int error = w & 0x0F;
    appendFormat(out, "Error{%s}", error < 8 ? kErrors[error] : "--");
    out->append(unitOf(command));
    return true;
}

bool formatSbsManufactureDate(void*, int command, const int* values, int length, int index, QByteArray* out) {
    int w = 0;
    if (!wordArgs(command, values, length, index, out, 2, &w))
        return false;
    // Day in bits 0 to 4, month in bits 5 to 8, years since 1980 in the top seven: 0x506F holds
    // 15, 3 and 40, shown as 15/3/2020.
    appendFormat(out, "%d/%d/%d %s", w & 0x1F, (w >> 5) & 0x0F, (w >> 9) + 1980, unitOf(command));
    return true;
}

bool formatSbsVersionAndScale(void*, int command, const int* values, int length, int index, QByteArray* out) {
    int w = 0;
    if (!wordArgs(command, values, length, index, out, 2, &w))
        return false;
    // The version is named only when the revision nibble is 1; other pairs stay "Reserved". For
    // 0x1031 the revision is 1 and the version 3, so the text names 1.1 with PEC, with Vscale 0
    // and IPScale 1.
    const int revision = w & 0x0F, version = (w >> 4) & 0x0F;
    const char* text = "Reserved ";
    if (revision == 1 && version == 1)
        text = "Version 1.0 ";
    else if (revision == 1 && version == 2)
        text = "Version 1.1 ";
    else if (revision == 1 && version == 3)
        text = "Version 1.1 with optional PEC support ";
    appendFormat(out, "%s Vscale=%d IPScale=%d %s", text, (w >> 8) & 0x0F, (w >> 12) & 0x0F, unitOf(command));
    return true;
}

bool formatSbsString(void*, int command, const int* values, int length, int index, QByteArray* out) {
    if (!wordArgs(command, values, length, index, out, 1, nullptr))
        return false;
    // Longer strings are cut to their first 511 bytes.
    const int n = qMin(length, 511);
    for (int i = 0; i < n; ++i) {
        const int v = values[index + i];
        // Only printable ASCII, 32 to 126, is kept; zero bytes and control characters become dots,
        // so the text keeps one character per byte.
        out->append(v <= 31 || v >= 127 ? '.' : char(v));
    }
    return true;
}
