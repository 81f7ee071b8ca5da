// The block decoders of extended messages' payload bytes: each collects the
// bytes of a field and writes one "OffsetN:Field=Value" row when the field
// is complete.
#include "engine/plugins/paReportWriter.h"
#include "engine/protocols/usb_pd/UsbPdObjectNames.h"
#include "plugins/usb_pd/UsbPdReport.h"

#include <cstdio>

namespace usb_pd {

namespace {
// Turns the payload of an extended USB PD message into report rows, one byte per call.
// extendedMessageRow picks the decoder from this table by message type. Every decoder but the hex
// dump uses blockField, which gathers bytes into mc.accumulator and hands each finished value to a
// text function. fieldStart and the MessageContext carry state between calls, so bytes must come
// in order from index 0, with fieldStart at 0 for the first. Each decoder clears mc.rowReady on
// entry and sets it when a row is due; strings and hex runs gather in mc.lineText.
const ExtendedMessageRow kExtendedMessageTable[] = {
    {1, decodeScedbByte, ""},          {2, decodeStatusByte, ""},
    {3, decodeBatteryCapRefByte, ""},  {4, decodeBatteryStatusRefByte, ""},
    {5, decodeBcdbByte, ""},           {6, decodeGmidbByte, ""},
    {7, decodeMidbByte, ""},           {8, decodeHexDumpByte, "SRQDB:"},
    {9, decodeHexDumpByte, "SRPDB:"},  {10, decodeHexDumpByte, "FRQDB:"},
    {11, decodeHexDumpByte, "FRPDB:"}, {12, decodePpssdbByte, ""},
    {13, decodeCidbByte, ""},          {14, decodeCountryCodesByte, ""},
    {15, decodeSkedbByte, ""},         {16, decodeEcdbByte, ""},
    {30, decodeVdedbByte, ""},
};

// The text functions get their buffer as a bare pointer, so whoever calls one must pass at least
// this many bytes. Longer text is cut off by snprintf.
constexpr size_t kBlockTextSize = 256;
using FieldText = void (*)(uint32_t offset, uint32_t value, MessageContext& mc, char* out);

// One field of a block, as its first byte index and its length in bytes. Lists must be in
// ascending order, because blockField takes the offset of the next entry as the next field to wait
// for.
struct BlockField {
    uint8_t offset, size;
};

// Adds the byte to the field that began at fieldStart; when it completes the
// field, writes its row and moves fieldStart to the next field (or `end`).
// Bytes past the last field, or of no field, write nothing.
void blockField(const BlockField* fields, int count, uint32_t end, FieldText text, uint32_t byte,
                uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc, paReportWriter& w) {
    // The field is looked up by fieldStart, not by byteIndex. A start that no entry has, such as
    // an `end` past the last field, makes the loop run out and the byte is dropped.
    for (int i = 0; i < count; ++i) {
        const BlockField& f = fields[i];
        if (f.offset != *fieldStart)
            continue;
        // This also covers an `end` of 0: after the last field the search finds field 0 again, and
        // trailing bytes fall outside its range. In a 25-byte block, byte 25 is dropped here.
        if (byteIndex < f.offset || byteIndex >= uint32_t(f.offset) + f.size)
            return;
        const uint32_t shift = byteIndex - f.offset;
        // The low byte comes first: 34 then 12 gives 0x1234. The limit also keeps the shift below
        // 32, beyond which it would be undefined.
        if (shift < 4) // a field holds at most four bytes
            mc.accumulator |= (byte & 0xFFu) << (8 * shift);
        // Only the last byte of a field goes on from here, so a payload that stops inside a field
        // gives no row for it.
        if (byteIndex != uint32_t(f.offset) + f.size - 1u)
            return;
        // Cleared first, so a text function that has no case for the offset yields an empty cell
        // and not stray memory.
        char out[kBlockTextSize] = {};
        text(f.offset, mc.accumulator, mc, out);
        w.setCell(kColObjects, out);
        // The next field ORs its bytes in, so bits left over from this one would show up in its
        // value.
        mc.accumulator = 0;
        mc.rowReady = true;
        *fieldStart = i + 1 < count ? fields[i + 1].offset : end;
        return;
    }
}

// Expects a parameter or local array named out in the calling function.
#define BLOCK_TEXT(...) snprintf(out, kBlockTextSize, __VA_ARGS__)

// Chooses one of two texts by a single bit, counted from 0 at the low end.
const char* blockBit(uint32_t v, int bit, const char* clear, const char* set) {
    return (v >> bit) & 1 ? set : clear;
}

// Hex bytes that run together on one shared line, one blank after the last.
void blockRunLine(uint32_t byte, MessageContext& mc) {
    // Each write needs four characters: two digits, the blank and the terminating zero. With less
    // room the byte is left out, so the text is never cut in the middle of a byte.
    const int room = MessageContext::kLineTextSize - mc.lineLength;
    if (mc.lineLength < 0 || room < 4)
        return;
    snprintf(mc.lineText + mc.lineLength, size_t(room), "%02X ", byte & 0xFFu);
    // Moves on by two although three characters were written, so the next byte overwrites the
    // blank. Bytes 41 and 42 give "4142 " with lineLength at 4, one less than the visible text.
    mc.lineLength += 2;
}

// Writes the text of one field; the case labels must match the offsets listed in decodeScedbByte.
void scedbText(uint32_t offset, uint32_t v, MessageContext&, char* out) {
    switch (offset) {
    case 0:
        BLOCK_TEXT("Offset0:VID=%04X", v);
        break;
    case 2:
        BLOCK_TEXT("Offset2:PID=%04X", v);
        break;
    case 4:
        BLOCK_TEXT("Offset4:XID=%08X", v);
        break;
    case 8:
        BLOCK_TEXT("Offset8:FW Version=%02X", v);
        break;
    case 9:
        BLOCK_TEXT("Offset9:HW Version=%02X", v);
        break;
    case 10:
        BLOCK_TEXT("Offset10:Voltage Regulation=%s;%s", blockBit(v, 2, "25% IoC", "90% IoC"),
                   (v & 3) == 0 ? "150mA/us Load Step" : "");
        break;
    case 11:
        BLOCK_TEXT("Offset11:Holdup Time=%u ms", v);
        break;
    case 12:
        BLOCK_TEXT("Offset12:Compliance=%s %s %s", blockBit(v, 0, "LPS(0)", "LPS set(1)"),
                   blockBit(v, 1, "PS1(0)", "PS1 set(1)"), blockBit(v, 2, "PS2(0)", "PS2 set(1)"));
        break;
    case 13:
        BLOCK_TEXT("Offset13:Touch Current=%s %s %s", blockBit(v, 0, "EPS(0)", "Low touch Current EPS(1)"),
                   blockBit(v, 1, "GND(0)", "GND pin supported(1)"),
                   blockBit(v, 2, "GND(0)", "GND pin intended for protective earth(1)"));
        break;
    case 14:
    case 16:
    case 18: {
        // Three fields share this layout, and the offset gives the number: 14, 16 and 18 become 1,
        // 2 and 3. A value of A0AFh reads as 15 * 10 = 150% overload, 5 * 20 = 100 ms, 4 * 5 = 20%
        // duty cycle and the droop bit set. Overload steps of 25 and above are all shown as 250%.
        const uint32_t overload = v & 0x1F;
        BLOCK_TEXT("Offset%u:Peak Current%u=%u%% overload;%u ms overload period;%u%% Duty Cycle;%s", offset,
                   (offset - 14) / 2 + 1, overload >= 25 ? 250 : overload * 10, ((v >> 5) & 0x3F) * 20,
                   ((v >> 11) & 0xF) * 5, blockBit(v, 15, "Voltage droop(0)", "5% voltage droop on VBUS(1)"));
        break;
    }
    case 20:
        // 0 is the default, 1 and 2 are TS1 and TS2, and the rest is reserved. skedbText numbers
        // the same names one higher.
        if (v == 0)
            BLOCK_TEXT("Offset20:Touch Temp=default");
        else if (v <= 2)
            BLOCK_TEXT("Offset20:Touch Temp=TS%u", v);
        else
            BLOCK_TEXT("Offset20:Touch Temp=Reserved");
        break;
    case 21:
        // Bit 1 is shown only when bit 0 reports an external supply; otherwise its place between
        // the semicolons stays empty. A value of 3 gives "Ext supply(1);UnConstrained(1);No
        // Internal Battery(0)".
        BLOCK_TEXT("Offset21:Source Inputs=%s;%s;%s", blockBit(v, 0, "No ext supply(0)", "Ext supply(1)"),
                   (v & 1) ? blockBit(v, 1, "Constrained(0)", "UnConstrained(1)") : "",
                   blockBit(v, 2, "No Internal Battery(0)", "Internal Battery(1)"));
        break;
    case 22:
        // The high half of the byte counts the slots and the low half the fixed batteries: 21h is
        // two slots and one fixed battery.
        BLOCK_TEXT("Offset22:Batteries=%u Batteries Slot;%u Fixed Batteries", (v >> 4) & 0xF, v & 0xF);
        break;
    case 23:
        BLOCK_TEXT("Offset23:SPR PDP=%u", v & 0x7F);
        break;
    case 24:
        BLOCK_TEXT("Offset24:EPR PDP=%u", v);
        break;
    }
}

void statusText(uint32_t offset, uint32_t v, MessageContext& mc, char* out) {
    // For these two sopType values byte 1 holds flags instead of the present input. The test must
    // agree with the one in decodeStatusByte, which chooses the field list.
    if ((mc.sopType == 1 || mc.sopType == 2) && offset == 1) {
        BLOCK_TEXT("Offset1:Flags=%s", (v & 1) ? "Thermal Shutdown" : "None");
        return;
    }
    switch (offset) {
    case 0:
        // 0 and 1 are special values; from 2 on the number is the temperature itself.
        if (v == 0)
            BLOCK_TEXT("Offset0:Internal Temp=Feature not supported");
        else if (v == 1)
            BLOCK_TEXT("Offset0:Internal Temp=< 2 degree C");
        else
            BLOCK_TEXT("Offset0:Internal Temp=%u degree C", v);
        break;
    case 1:
        // Kept for the next field: byte 2 has a meaning only if this bit reports battery power.
        // This relies on byte 1 being decoded before byte 2.
        mc.batteryInput = (v & 8) != 0;
        // Bit 2 tells AC from DC and is read only when bit 1 reports external power. A value of
        // 0Ah gives "External Power;DC;Internal Power from Battery;".
        BLOCK_TEXT("Offset1:Present Input=%s%s%s",
                   (v & 2) ? ((v & 4) ? "External Power;AC;" : "External Power;DC;") : "",
                   (v & 8) ? "Internal Power from Battery;" : "",
                   (v & 0x10) ? "Internal Power from non-Battery" : "");
        break;
    case 2:
        if (mc.batteryInput)
            BLOCK_TEXT("Offset2:Present Battery Input=Hot Swappable Battery(%u);Fixed Battery(%u)",
                       (v >> 4) & 0xF, v & 0xF);
        else
            BLOCK_TEXT("Offset2:Present Battery Input=%s", "Reserved");
        // Used once, then cleared, so that it does not carry over into a later status message.
        mc.batteryInput = false;
        break;
    case 3:
        BLOCK_TEXT("Offset3:Event Flags;OCP event=%u;OTP event=%u;OVP event=%u;%s", (v >> 1) & 1,
                   (v >> 2) & 1, (v >> 3) & 1, blockBit(v, 4, "CV mode", "CF mode"));
        break;
    case 4:
        // The mask limits the index to 0..3, so the table needs four entries.
        BLOCK_TEXT("Offset4:Temperature Status=%s", kPdTemperatureStates[(v >> 1) & 3]);
        break;
    case 5:
        BLOCK_TEXT("Offset5:Power Status=%s;%s;%s;%s;%s",
                   blockBit(v, 1, "Cable supported current(0)", "Cable supported current(1)"),
                   blockBit(v, 2, "Insufficient power(0)", "Insufficient power(1)"),
                   blockBit(v, 3, "Insufficient external power(0)", "Insufficient external power(1)"),
                   blockBit(v, 4, "Event flags(0)", "Event flags(1)"),
                   blockBit(v, 5, "Temperature(0)", "Temperature(1)"));
        break;
    case 6:
        // Two three-bit values, each used as an index from 0 to 7, so both tables need eight
        // entries. 0Bh is state 3 with indicator 1.
        BLOCK_TEXT("Offset6:Power Status Change=New Power State(%s, %u);New Power State Indicator(%s, %u)",
                   kPdPowerStates[v & 7], v & 7, kPdPowerIndicators[(v >> 3) & 7], (v >> 3) & 7);
        break;
    }
}

void batteryCapRefText(uint32_t, uint32_t v, MessageContext&, char* out) {
    // The low half of the byte is for fixed batteries and the high half for swappable ones: 21h
    // gives Fixed(1) and Hot Swappable(2).
    BLOCK_TEXT("Offset0:Battery Cap Ref=Fixed Batteries(%u);Hot Swappable Batteries(%u)", v & 0xF,
               (v >> 4) & 0xF);
}
void batteryStatusRefText(uint32_t, uint32_t v, MessageContext&, char* out) {
    BLOCK_TEXT("Offset0:Battery Status Ref=Fixed Batteries(%u);Hot Swappable Batteries(%u)", v & 0xF,
               (v >> 4) & 0xF);
}

void bcdbText(uint32_t offset, uint32_t v, MessageContext&, char* out) {
    switch (offset) {
    case 0:
        BLOCK_TEXT("Offset0:VID=%04X", v);
        break;
    case 2:
        BLOCK_TEXT("Offset2:PID=%04X", v);
        break;
    case 4:
    case 6: {
        // Both capacities share one format and differ only in the title and in the wording for an
        // unknown value.
        const char* title =
            offset == 4 ? "Offset4:Battery Design Capacity=" : "Offset6:Battery Last Full Charge Capacity=";
        // 0 and FFFFh are markers, not amounts, and must be caught before the scaling. Other
        // values count tenths of a watt-hour: 505 gives 50.5 WH.
        if (v == 0)
            BLOCK_TEXT("%sBattery not present", title);
        else if (v == 0xFFFF)
            BLOCK_TEXT("%s%s", title,
                       offset == 4 ? "design capacity unknown" : "last full charge capacity unknown");
        else
            BLOCK_TEXT("%s%.1f WH", title, v * 0.1);
        break;
    }
    case 8:
        BLOCK_TEXT("Offset8:Battery Type=%s", (v & 1) ? "Invalid Battery reference" : "");
        break;
    }
}

void gmidbText(uint32_t offset, uint32_t v, MessageContext& mc, char* out) {
    if (offset == 0) {
        // Remembered for byte 1, which refers to a battery only when the target is 1.
        mc.manufacturerTarget = v == 1;
        BLOCK_TEXT("Offset0:Manufacturer Info Target=%s", v == 0   ? "Port/Cable Plug"
                                                          : v == 1 ? "Battery"
                                                                   : "");
        return;
    }
    if (mc.manufacturerTarget)
        BLOCK_TEXT("Offset1:Manufacturer Info Ref=Fixed Batteries(%u);Hot Swappable Batteries(%u)", v & 0xF,
                   (v >> 4) & 0xF);
    else
        BLOCK_TEXT("Offset1:Manufacturer Info Ref=Reserved");
    // Cleared after use, so the next message starts without a battery target.
    mc.manufacturerTarget = false;
}

void vidPidText(uint32_t offset, uint32_t v, MessageContext&, char* out) {
    // Every offset other than 0 gets the PID text, so this fits only a list with the fields 0 and
    // 2.
    BLOCK_TEXT(offset == 0 ? "Offset0:VID=%04X" : "Offset2:PID=%04X", v);
}

void ppssdbText(uint32_t offset, uint32_t v, MessageContext&, char* out) {
    if (offset == 2) {
        // 255 is a marker and must be tested before the scaling, or it would read as 12.75 A.
        // Other values count steps of 50 mA: 60 gives 3.00 A.
        if (v == 255)
            BLOCK_TEXT("Offset2:Output Current=Not Support(FF)");
        else
            BLOCK_TEXT("Offset2:Output Current=%.2f A", v * 0.05);
    } else {
        // Bits 1 and 2 choose the temperature state and bit 3 the mode: 0Ah is state 1 in current
        // foldback.
        BLOCK_TEXT("Offset3:Real Time Flags=PTF:%s;%s", kPdTemperatureStates[(v >> 1) & 3],
                   blockBit(v, 3, "Constant Volt. mode", "Current Foldback mode"));
    }
}

void countryCodeText(uint32_t, uint32_t v, MessageContext&, char* out) {
    BLOCK_TEXT("Offset0:Country Code=%02X", v);
}
void countryCountText(uint32_t, uint32_t v, MessageContext&, char* out) {
    BLOCK_TEXT("Offset0:Number of country codes=%u", v);
}

// Writes the text of one field; the case labels must match the offsets listed in decodeSkedbByte.
void skedbText(uint32_t offset, uint32_t v, MessageContext&, char* out) {
    switch (offset) {
    case 0:
        BLOCK_TEXT("Offset0:VID=%04X", v);
        break;
    case 2:
        BLOCK_TEXT("Offset2:PID=%04X", v);
        break;
    case 4:
        BLOCK_TEXT("Offset4:XID=%08X", v);
        break;
    case 8:
        BLOCK_TEXT("Offset8:FW Version=%02X", v);
        break;
    case 9:
        BLOCK_TEXT("Offset9:HW Version=%02X", v);
        break;
    case 10:
        BLOCK_TEXT("Offset10:SKEDB Version=%s", v == 1 ? "1.0" : "Reserved");
        break;
    case 11:
        BLOCK_TEXT("Offset11:Load Step=%s", kPdLoadSteps[v & 3]);
        break;
    case 12:
        BLOCK_TEXT("Offset12:Sink Load Characteristics=%04X", v);
        break;
    case 14:
        BLOCK_TEXT("Offset14:Compliance=%s %s %s", blockBit(v, 0, "LPS(0)", "LPS(1)"),
                   blockBit(v, 1, "PS1(0)", "PS1(1)"), blockBit(v, 2, "PS2(0)", "PS2(1)"));
        break;
    case 15:
        // 0 means not applicable here, so the names sit one higher than in scedbText: 1 is the
        // default, 2 is TS1 and 3 is TS2.
        if (v == 0)
            BLOCK_TEXT("Offset15:Touch Temp=Not applicable");
        else if (v == 1)
            BLOCK_TEXT("Offset15:Touch Temp=Default");
        else if (v <= 3)
            BLOCK_TEXT("Offset15:Touch Temp=TS%u", v - 1);
        else
            BLOCK_TEXT("Offset15:Touch Temp=Reserved");
        break;
    case 16:
        BLOCK_TEXT("Offset16:Battery Info=Swappable(%X);Fixed(%X)", (v >> 4) & 0xF, v & 0xF);
        break;
    case 17:
        BLOCK_TEXT("Offset17:Sink Modes=%s;%s;%s;%s;%s", blockBit(v, 0, "PPS(0)", "PPS(1)"),
                   blockBit(v, 1, "VBus(0)", "VBus(1)"), blockBit(v, 2, "Mains(0)", "Mains(1)"),
                   blockBit(v, 3, "Battery(0)", "Battery(1)"),
                   blockBit(v, 4, "Battery unlimited(0)", "Battery unlimited(1)"));
        break;
    case 18:
        BLOCK_TEXT("Offset18:Sink Min.PDP=%u", v & 0x7F);
        break;
    case 19:
        BLOCK_TEXT("Offset19:Sink Operational PDP=%u", v & 0x7F);
        break;
    case 20:
        BLOCK_TEXT("Offset20:Sink Max.PDP=%u", v & 0x7F);
        break;
    case 21:
        BLOCK_TEXT("Offset21:EPR Sink Min.PDP=%02X", v);
        break;
    case 22:
        BLOCK_TEXT("Offset22:EPR Sink Oper.PDP=%02X", v);
        break;
    case 23:
        BLOCK_TEXT("Offset23:EPR Sink Max.PDP=%02X", v);
        break;
    }
}

void ecdbText(uint32_t offset, uint32_t v, MessageContext&, char* out) {
    static const char* const types[5] = {"Resrv", "EPR_Get_Source_Cap", "EPR_Get_Sink_Cap", "EPR_KeepAlive",
                                         "EPR_KeepAlive"};
    // The bound keeps the lookup inside the five names. A larger value is shown as reserved with
    // its number, so 7 gives "Resrv(7)".
    if (offset == 0)
        BLOCK_TEXT("Offset0:Type=%s(%u)", v < 5 ? types[v] : "Resrv", v);
    else
        BLOCK_TEXT("Offset1:Data=%02X", v);
}

void vdedbText(uint32_t, uint32_t v, MessageContext&, char* out) {
    // The four bytes form one value with the first byte lowest, so the VID comes from bytes 2 and
    // 3, and bit 15 is the top bit of byte 1. FF008001h prints FF00 and 1.
    BLOCK_TEXT("VDM Header/VID(%04X)/Unstructured VDM(%u)", v >> 16, (v >> 15) & 1);
}

// Writes a row for a single value without touching the accumulator or fieldStart, for bytes that
// belong to no field. The text is cut at 31 characters.
void blockRow(paReportWriter& w, MessageContext& mc, const char* format, uint32_t value) {
    char out[32];
    snprintf(out, sizeof out, format, value);
    w.setCell(kColObjects, out);
    mc.rowReady = true;
}

// A shared line of hex bytes from `from` on: a row at every 16th byte and at
// the last, so no byte is lost.
void blockHexLine(const char* title, uint32_t from, uint32_t byte, uint32_t byteIndex, MessageContext& mc) {
    // Only the byte at `from` starts the line and adds the title; later bytes rely on this call
    // having come first.
    if (byteIndex == from) {
        mc.clearLine();
        mc.appendLine("%s", title);
    }
    blockRunLine(byte, mc);
    // With `from` at 4 and a payload of 20 bytes, rows fall due at index 16, after 13 bytes, and
    // at index 19. Only the flag is raised here; the text stays in mc.lineText and no cell is
    // written.
    if ((byteIndex % 16 == 0 && byteIndex > from) || byteIndex + 1 == mc.payloadSize)
        mc.rowReady = true;
}
} // namespace

// Expands to two arguments, the list and its length. It needs a real array, since sizeof on a
// pointer would give a wrong count.
#define BLOCK_FIELDS(list) list, int(sizeof list / sizeof list[0])

// The 17 fields cover bytes 0 to 24 without a gap. Passing 0 as the end puts fieldStart back to
// its starting value after byte 24.
void decodeScedbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                     paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 2},  {2, 2},  {4, 4},  {8, 1},  {9, 1},  {10, 1},
                                        {11, 1}, {12, 1}, {13, 1}, {14, 2}, {16, 2}, {18, 2},
                                        {20, 1}, {21, 1}, {22, 1}, {23, 1}, {24, 1}};
    mc.rowReady = false;
    blockField(BLOCK_FIELDS(fields), 0, scedbText, byte, fieldStart, byteIndex, mc, w);
}

void decodeStatusByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                      paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}};
    // The shorter list ends at 2, an offset it does not contain, so bytes from index 2 on are
    // dropped.
    static const BlockField cableFields[] = {{0, 1}, {1, 1}};
    mc.rowReady = false;
    if (mc.sopType == 1 || mc.sopType == 2)
        blockField(BLOCK_FIELDS(cableFields), 2, statusText, byte, fieldStart, byteIndex, mc, w);
    else
        blockField(BLOCK_FIELDS(fields), 0, statusText, byte, fieldStart, byteIndex, mc, w);
}

void decodeBatteryCapRefByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                             paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 1}};
    mc.rowReady = false;
    // With a single one-byte field and an end of 0, fieldStart stays at 0 throughout, and bytes
    // from index 1 on fall outside the field.
    blockField(BLOCK_FIELDS(fields), 0, batteryCapRefText, byte, fieldStart, byteIndex, mc, w);
}

void decodeBatteryStatusRefByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                                paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 1}};
    mc.rowReady = false;
    blockField(BLOCK_FIELDS(fields), 0, batteryStatusRefText, byte, fieldStart, byteIndex, mc, w);
}

void decodeBcdbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                    paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 1}};
    mc.rowReady = false;
    blockField(BLOCK_FIELDS(fields), 0, bcdbText, byte, fieldStart, byteIndex, mc, w);
}

// Byte 0 must go through gmidbText before byte 1, because it decides how byte 1 is worded.
void decodeGmidbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                     paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 1}, {1, 1}};
    mc.rowReady = false;
    blockField(BLOCK_FIELDS(fields), 0, gmidbText, byte, fieldStart, byteIndex, mc, w);
}

// Two fixed fields, then a string of open length. fieldStart moves from 0 to 2 to 4, stays at 4
// while the string is read, and returns to 0 at its zero byte.
void decodeMidbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                    paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 2}, {2, 2}};
    mc.rowReady = false;
    if (byteIndex < 4) {
        blockField(BLOCK_FIELDS(fields), 4, vidPidText, byte, fieldStart, byteIndex, mc, w);
        return;
    }
    // The string ends at its zero byte; later bytes write nothing.
    if (*fieldStart != 4)
        return;
    // Starts the shared line afresh, so text from an earlier row cannot run into the string.
    if (byteIndex == 4) {
        mc.clearLine();
        mc.appendLine("Offset4:Manufacturer String=");
    }
    if ((byte & 0xFFu) != 0) {
        mc.appendLine("%c", char(byte & 0xFFu));
        return;
    }
    // The string is already in mc.lineText, so the cell itself is left empty. The row is raised by
    // the zero byte, not by reaching mc.payloadSize.
    w.setCell(kColObjects, "");
    mc.rowReady = true;
    *fieldStart = 0;
}

// The voltage is gathered here and not by blockField, because its value decides whether the later
// fields are decoded at all. The field list therefore starts at offset 2.
void decodePpssdbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                      paReportWriter& w, const char*) {
    static const BlockField fields[] = {{2, 1}, {3, 1}};
    mc.rowReady = false;
    if (*fieldStart == 0) {
        // An output voltage of FFFFh leaves fieldStart at 0: every later
        // byte is shown as it stands.
        if (byteIndex >= 2) {
            blockRow(w, mc, "%02X", byte & 0xFFu);
            return;
        }
        // byteIndex is 0 or 1 here, so the first byte is the low one.
        mc.accumulator |= (byte & 0xFFu) << (8 * byteIndex);
        if (byteIndex == 0)
            return;
        const uint32_t v = mc.accumulator;
        // Cleared before either outcome, since blockField uses the same accumulator for the fields
        // that follow.
        mc.accumulator = 0;
        if (v == 0xFFFF) {
            blockRow(w, mc, "%02X", byte & 0xFFu);
            return;
        }
        char out[kBlockTextSize];
        // The value counts steps of 20 mV: bytes FA 00 make 250, shown as 5.00 V.
        snprintf(out, sizeof out, "Offset0:Output Voltage=%.2f V", v * 0.02);
        w.setCell(kColObjects, out);
        mc.rowReady = true;
        *fieldStart = 2;
        return;
    }
    // After byte 3 the end of 0 leads back into the branch above, so any bytes from index 4 on are
    // also shown as plain hex rows.
    blockField(BLOCK_FIELDS(fields), 0, ppssdbText, byte, fieldStart, byteIndex, mc, w);
}

void decodeCidbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                    paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 2}};
    mc.rowReady = false;
    // Bytes 2 and 3 match neither branch and write nothing.
    if (byteIndex < 2)
        blockField(BLOCK_FIELDS(fields), 4, countryCodeText, byte, fieldStart, byteIndex, mc, w);
    else if (byteIndex >= 4)
        blockHexLine("Offset4:Country Specific Data=", 4, byte, byteIndex, mc);
}

void decodeCountryCodesByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                            paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 2}};
    mc.rowReady = false;
    // The first two bytes are the count; the codes after it run together as hex on one line, so 55
    // 53 is shown as 5553.
    if (byteIndex < 2)
        blockField(BLOCK_FIELDS(fields), 2, countryCountText, byte, fieldStart, byteIndex, mc, w);
    else
        blockHexLine("Offset2:Country Code=", 2, byte, byteIndex, mc);
}

// The fields cover bytes 0 to 23. The end of 24 matches no entry, so fieldStart stays there and
// later bytes are dropped until it is set back to 0.
void decodeSkedbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                     paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 2},  {2, 2},  {4, 4},  {8, 1},  {9, 1},  {10, 1},
                                        {11, 1}, {12, 2}, {14, 1}, {15, 1}, {16, 1}, {17, 1},
                                        {18, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 1}};
    mc.rowReady = false;
    blockField(BLOCK_FIELDS(fields), 24, skedbText, byte, fieldStart, byteIndex, mc, w);
}

void decodeEcdbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                    paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 1}, {1, 1}};
    mc.rowReady = false;
    blockField(BLOCK_FIELDS(fields), 0, ecdbText, byte, fieldStart, byteIndex, mc, w);
}

void decodeVdedbByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                     paReportWriter& w, const char*) {
    static const BlockField fields[] = {{0, 4}};
    mc.rowReady = false;
    // The first four bytes make one row; each later byte gets a row of its own.
    if (byteIndex < 4)
        blockField(BLOCK_FIELDS(fields), 4, vdedbText, byte, fieldStart, byteIndex, mc, w);
    else
        blockRow(w, mc, "VDEDB(%02X)", byte & 0xFFu);
}

// Searches the table from the start and returns null for a type that is not listed, such as 17, so
// the caller must test the result. The row is static and must not be freed.
const ExtendedMessageRow* extendedMessageRow(uint32_t type) {
    for (const ExtendedMessageRow& r : kExtendedMessageTable)
        if (r.type == type)
            return &r;
    return nullptr;
}

// Here fieldStart is not an offset but a flag: 0 asks for a new line with the prefix, 1 means a
// line is being filled.
void decodeHexDumpByte(uint32_t byte, uint32_t* fieldStart, uint32_t byteIndex, MessageContext& mc,
                       paReportWriter& writer, const char* prefix) {
    mc.rowReady = false;
    if (*fieldStart == 0) {
        mc.clearLine();
        mc.appendLine("%s", prefix ? prefix : "");
        *fieldStart = 1;
    }
    mc.appendLine("%02X ", byte & 0xFFu);
    // A row is due after every 16 bytes and at the last byte. A payload of 20 bytes gives rows of
    // 16 and 4 bytes, each with the prefix, because fieldStart goes back to 0.
    if (byteIndex % 16 == 15 || byteIndex + 1 == mc.payloadSize) {
        mc.rowReady = true;
        *fieldStart = 0;
        // Unlike blockHexLine, the finished line is also written into the cell.
        writer.setCell(kColObjects, mc.lineText);
    }
}

} // namespace usb_pd
