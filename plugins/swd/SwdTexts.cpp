// Item texts and colours, the report's columns and the defaults of the SWD decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/DeclaredColourWords.h"
#include "engine/protocols/swd/SwdRegisters.h"
#include "plugins/swd/VkSWD.h"

#include <algorithm>
#include <cstdio>
#include <cstdarg>
#include <cstring>
#include <iterator>

namespace swd {

namespace {

// Turns the decoder's stored codes and packed setting words into what the user sees: item labels,
// colours, report headings and the settings dialog. An item reaches dataConv as a group of kind,
// first and second code; the kind picks a name here, the other two add the detail, and kindColour
// picks the colour. The settings live as bit fields in the option, colour and filter words, and
// one table of rows declares those fields for both the dialog and the defaults. readOptions
// unpacks the same bits for decoding, so a field moved in one place must move in the other. The
// names are indexed by kind, so their order must follow the kind constants.
const char* const kKindNames[kKindCount] = {"START",     "SELECT",      "MODE",    "ADDR", "PARITY",
                                            "STOP",      "PARK",        "ACK",     "DATA", "TURN",
                                            "DATA PARITY", "UNKNOWN",   "IDLE",    "JTAG to SWD",
                                            "Line Reset"};
const char* const kReportColumns[] = {"Select", "RnW", "Address (h)", "ACK", "Data", "Information",
                                      "Error Message"};

int appendText(char* text, int size, int at, const char* format, ...) __attribute__((format(printf, 4, 5)));
// Appends formatted text at offset at and returns the new end, so calls can be chained. The result
// never passes size - 1, the place of the terminating zero.
int appendText(char* text, int size, int at, const char* format, ...) {
    if (at >= size - 1)
        return at;
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(text + at, size_t(size - at), format, args);
    va_end(args);
    // vsnprintf returns the length it wanted, not what fitted. With size 10, at 6 and 5 characters
    // to add, 11 is cut back to 9; a format error leaves the end where it was.
    return n < 0 ? at : (at + n < size ? at + n : size - 1);
}

} // namespace

// An out-of-range kind gives an empty string, not null, so the result can be used as text without
// a check.
const char* kindName(uint32_t kind) {
    return kind < kKindCount ? kKindNames[kind] : "";
}

// Kinds 0 to 7 take a nibble each from the colour word, kinds 8 to 10 the three lowest nibbles of
// the filter word; the rest have fixed palette indices. ACK, kind 7, is thus bits 28 to 31 of the
// colour word.
int kindColour(const DecodeDataSetting* context, uint32_t kind) {
    if (kind < 8)
        return int((uint32_t(context->settingWords[kColourWord]) >> (4 * kind)) & 0xF);
    // The filter word's bits from 12 up belong to the register mask, so no further kind can get
    // its nibble here.
    if (kind <= kDataParity)
        return int((uint32_t(context->settingWords[kFilterWord]) >> (4 * (kind - 8))) & 0xF);
    if (kind == kJtagToSwd)
        return 7;
    return kind == kLineReset ? 11 : 15;
}

void dataBytesText(const DecodeDataSetting* context, uint32_t word, char* text, int size) {
    // ASCII is replaced by hex, so a data byte is shown as a number whatever its value.
    const uint32_t radix = context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    const uint32_t gray = context->displayFlags & (VQ_DISPLAY_GRAY_ENCODE | VQ_DISPLAY_GRAY_DECODE);
    TextOut out(text, size_t(size));
    // Most significant byte first: 0x12345678 is taken as 0x12, 0x34, 0x56, 0x78. Each byte is
    // formatted as its own 8-bit value, so Gray coding does not carry over from one byte to the
    // next.
    for (int i = 3; i >= 0; --i) {
        char byte[48];
        vqplugin::formatValue(gray, (word >> (8 * i)) & 0xFF, radix, 8, byte, sizeof byte, nullptr);
        out.add(i == 3 ? "" : " ").add(byte);
    }
}

uint32_t* columnWidthTable() {
    // One table for the whole process, not one per context: updateColumnWidths rewrites entries 4
    // and 5 in place, and whoever holds the pointer sees the change. Seven columns are followed by
    // a zero.
    static uint32_t widths[8] = {60, 60, 250, 60, 180, 250, 150, 0};
    return widths;
}

namespace {

using vqplugin::kWrittenByDefaults;
using vqplugin::kWrittenByDialog;
using vqplugin::wordBits;

// The two-bit field can hold 3, which has no radio button; it is shown as the last choice,
// matching the clamp in readOptions.
int32_t swdShownApType(const DecodeDataSetting* c) {
    return std::min(int32_t((uint32_t(c->settingWords[kOptionWord]) >> 16) & 3), int32_t(kOtherAp));
}
// A stored 3 is shown as "Packed", index 2. Only the shown choice is clamped: readOptions hands on
// the raw field.
int32_t swdShownTar(const DecodeDataSetting* c) {
    return std::min(int32_t((uint32_t(c->settingWords[kOptionWord]) >> 20) & 3), 2);
}
// Bit 23 is "32 Bits" whatever bit 22 says.
int32_t swdShownSize(const DecodeDataSetting* c) {
    // The two bits 01 give index 1, "16 Bits"; 10 and 11 both give index 2. readOptions ranks the
    // bits the same way.
    const uint32_t option = uint32_t(c->settingWords[kOptionWord]);
    return (option >> 23) & 1 ? 2 : int32_t((option >> 22) & 1);
}

// The dialog's colours of the kinds: 0-7 in the colour word, 8 and 9 in the
// filter word's low nibbles; DefaultSettings gives kind k palette index k.
constexpr uint32_t kSwdDialogColours = 0x3765210Bu, kSwdDialogFilterColours = 0x84u;

// Declares one colour row. Only the colour word is named, so a kind of 8 or more lands in the word
// after it, which is what the assertion guards. The row is written by the dialog alone; the
// defaults come from the whole-word rows at the end of the table.
constexpr vqplugin::Setting swdColour(const char* name, const char* caption, int kind) {
    static_assert(kFilterWord == kColourWord + 1, "kinds 8 and on in the filter word");
    return vqplugin::writtenBy(
        vqplugin::colourOfWords(name, caption, kColourWord, kind, kSwdDialogColours, kSwdDialogFilterColours),
        kWrittenByDialog);
}

// In these lists an item's position is the value stored in its bit field, so reordering one
// changes the meaning of saved settings. Here 1 means MSB first, as readOptions reads bit 8.
const vqplugin::SettingChoice kSwdOrderItems[] = {{"LSB First", "lsbFirst"}, {"MSB First", "msbFirst"}};
const vqplugin::SettingChoice kSwdApItems[] = {
    {"MEM-AP", "memAp"}, {"JTAG-AP", "jtagAp"}, {"Other", "otherAp"}};
const vqplugin::SettingChoice kSwdEndianItems[] = {{"Big", nullptr}, {"Little", nullptr}};
const vqplugin::SettingChoice kSwdTarItems[] = {{"Off", nullptr}, {"Single", nullptr}, {"Packed", nullptr}};
const vqplugin::SettingChoice kSwdSizeItems[] = {
    {"8 Bits", nullptr}, {"16 Bits", nullptr}, {"32 Bits", nullptr}};

// Index of the "Parity" row below, counted from 0. A row added or removed before it shifts the
// number.
constexpr int kSwdParityRow = 12;

// Row order matters: the copy row and the filter mask rows are addressed by index. The 21-bit
// register mask is split, bits 0 to 19 in the filter word from bit 12 and bit 20 in bit 25 of the
// option word, and readOptions joins them again.
constexpr vqplugin::Setting kSwdSettingRows[] = {
    vqplugin::channelSetting("clockChannel", "SWDCLK", 0, 0),
    vqplugin::channelSetting("dataChannel", "SWDIO", 1, 1),
    vqplugin::checkSetting("glitchFilter", "Enable Glitch Filter", vqplugin::flagBits(1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("bankKnown", "", wordBits(kOptionWord, 14, 1), false, vqplugin::SettingSlot::Left),
    vqplugin::numberSetting("bank", "Bank", wordBits(kOptionWord, 10, 4), 0, 0, 15, nullptr,
                            vqplugin::SettingSlot::Left),
    vqplugin::numberSetting("ctrlSel", "CtrlSel", wordBits(kOptionWord, 9, 1), 0, 0, 1, nullptr,
                            vqplugin::SettingSlot::Left),
    vqplugin::radioSetting("Bit Order", wordBits(kOptionWord, 8, 1), 0, kSwdOrderItems, 2),
    vqplugin::checkSetting("dpBits", "Show DP Reg bit assignments", wordBits(kOptionWord, 15, 1), false,
                           vqplugin::SettingSlot::Left),
    swdColour("colourStart", "Start", kStart),
    swdColour("colourSelect", "DP / AP", kSelect),
    swdColour("colourMode", "RnW", kMode),
    swdColour("colourAddr", "Addr", kAddr),
    swdColour("colourParity", "Parity", kParity),
    swdColour("colourStop", "Stop", kStop),
    swdColour("colourPark", "Park", kPark),
    swdColour("colourAck", "ACK", kAck),
    swdColour("colourData", "Data", kData),
    swdColour("colourTurn", "Turn", kTurn),
    // DATA PARITY shares the "Parity" colour.
    vqplugin::writtenBy(vqplugin::copySetting(kSwdParityRow, wordBits(kFilterWord, 8, 4)), kWrittenByDialog),
    // [AP Setting]
    vqplugin::radioSetting("AP", wordBits(kOptionWord, 16, 2), kOtherAp, kSwdApItems, 3,
                           vqplugin::SettingSlot::Left, swdShownApType),
    vqplugin::checkSetting("apBits", "Show AP Reg bit assignments", wordBits(kOptionWord, 19, 1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("byteLanes", "Endian", wordBits(kOptionWord, 24, 1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::choiceSetting("endian", "Endian", wordBits(kOptionWord, 18, 1), 0, kSwdEndianItems, 2,
                            vqplugin::SettingSlot::Left),
    vqplugin::choiceSetting("tarAutoInc", "TAR Auto-Inc", wordBits(kOptionWord, 20, 2), 0, kSwdTarItems, 3,
                            vqplugin::SettingSlot::Left, swdShownTar),
    vqplugin::choiceSetting("accessSize", "Access Size", wordBits(kOptionWord, 22, 2), 2, kSwdSizeItems, 3,
                            vqplugin::SettingSlot::Left, swdShownSize),
    // [Filter Setting]: the register mask, its bit 20 in the option word
    vqplugin::numberSetting("filterMask", "Register Display List", wordBits(kFilterWord, 12, 20),
                            int32_t(kAllRegisters & 0xFFFFF), 0, 0xFFFFF, nullptr,
                            vqplugin::SettingSlot::None),
    vqplugin::numberSetting("filterMaskTop", "Register Display List", wordBits(kOptionWord, 25, 1),
                            int32_t(kAllRegisters >> 20), 0, 1, nullptr, vqplugin::SettingSlot::None),
    vqplugin::rangeFromSetting(kOptionWord, 0),
    vqplugin::rangeToSetting(kOptionWord, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2),
    // DefaultSettings: the flags word whole, kind k in palette index k.
    vqplugin::fixedSetting(vqplugin::flagBits(2, 14), 0, kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(kColourWord), int32_t(0x76543210u), kWrittenByDefaults),
    vqplugin::fixedSetting(wordBits(kFilterWord, 0, 12), 0xA98, kWrittenByDefaults),
};

// Stops the build if the index no longer meets the row at bit 16, where the Parity nibble starts;
// otherwise DATA PARITY would copy another kind's colour.
static_assert(kSwdSettingRows[kSwdParityRow].bits.shift == 4 * kParity, "the Parity colour's row");
static_assert(kSwdSettingRows[kRowFilterMask].bits.shift == 12 &&
                  kSwdSettingRows[kRowFilterMaskTop].bits.shift == 25,
              "the mask's rows");

} // namespace

// OK keeps every flag but the glitch filter's.
const vqplugin::SettingsDeclaration kSettings = {"SWD Parameter Settings",
                                                 kSwdSettingRows,
                                                 int(std::size(kSwdSettingRows)),
                                                 0xFFFD,
                                                 1,
                                                 1u << kOptionWord | 1u << kColourWord | 1u << kFilterWord,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 "Parameter Settings"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t reportColumnText(const DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    // The 7 must equal the number of entries in kReportColumns.
    vqplugin::writeColumnText(text, size, kReportColumns, 7, "clock");
    return 1;
}

// Writes the label of one item and sets its colours. Returns 1 when there is something to show,
// and 0 with empty text when the buffer is usable but the item is not.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    // Cleared before the other checks, so an early return leaves a valid empty string.
    text[0] = 0;
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST))
        return 0; // the items are groups of three codes: a lone code says nothing
    // The integer holds a pointer only when the code list flag is set, so this cast must stay
    // behind that test.
    const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList));
    if (!list || list->count < 1)
        return 0;
    const uint32_t kind = list->codes[0];
    // Codes past the group's count are not the item's.
    const uint32_t first = list->count > 1 ? list->codes[1] : 0;
    // A missing code reads as 0, so a SELECT item without its third code is labelled DP.
    const uint32_t second = list->count > 2 ? list->codes[2] : 0;
    // The range test also guards the index into kKindNames below.
    if (kind >= kKindCount || kind == kIdle)
        return 0; // shown as idle: no kind of this decoder
    int at = appendText(text, size, 0, "%s", kKindNames[kind]);
    const Options o = readOptions(context);
    switch (kind) {
    case kSelect:
        appendText(text, size, at, second ? " : AP" : " : DP");
        break;
    case kMode:
        appendText(text, size, at, second ? " : Read" : " : Write");
        break;
    case kAddr:
        // accept() marks AP accesses in the first code: -2 when the bank is known, -1 when it is
        // not. For a DP access it holds CTRLSEL at offset 4 and the read bit elsewhere.
        if (first == uint32_t(-2)) {
            // Bank 15, offset 0xC keeps the bare kind name.
            if (second == 0xFC)
                break;
            int count = 0;
            const Register* table = apRegisters(o.apType, &count);
            const uint8_t* index = apIndexTable(o.apType);
            // The bank sits in bits 4 to 7 and the offset in bits 0 to 3. Registers are four bytes
            // apart, so dropping two bits gives a slot from 0 to 63: 0x14, bank 1 offset 4, is
            // slot 5.
            const int entry = index ? index[(second >> 2) & 0x3F] : 0;
            // The null test must come first, as AP types without a table end up here too. The
            // fallback spells the address out: 0x14 becomes "Bank 1 Register 1 (4)".
            if (!table || entry >= count || strcmp(table[entry].name, "Reserved") == 0)
                appendText(text, size, at, " : Bank %X Register %d (%X)", (second >> 4) & 0xF, (second >> 2) & 3,
                           second & 0xF);
            else
                appendText(text, size, at, " : %s", table[entry].name);
        } else if (first == uint32_t(-1)) {
            // Only the offset is shown; the upper nibble still carries a bank number, but one not
            // confirmed by a SELECT write or the settings.
            appendText(text, size, at, " : %X", second & 0xF);
        } else {
            appendText(text, size, at, " : %s", kDpRegisters[dpIndex(first, second)].name);
        }
        break;
    case kData: {
        char bytes[128];
        // Rejoins the halves storeData split, high one first: 0x1234 and 0x5678 give 0x12345678.
        dataBytesText(context, (first & 0xFFFF) << 16 | (second & 0xFFFF), bytes, sizeof bytes);
        appendText(text, size, at, " : %s", bytes);
        break;
    }
    default:
        break;
    }
    vqplugin::setItemColours(context, kindColour(context, kind));
    return 1;
}

} // namespace swd
