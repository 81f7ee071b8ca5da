// What the host shows of a Microwire decode: the item texts and colours, the
// report's columns and widths, and the report of one row per instruction.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/microwire/VkMicrowire.h"

#include <cstdio>
#include <cstring>

namespace microwire {

namespace {

// Colour nibbles of colourWord, in the order the report pairs take them.
enum Nibble { kEwenColour = 0, kWriteColour, kReadColour, kEwdsColour, kEraseColour, kEralColour, kWralColour };
// Pairs 0 to 6 hold the instruction colours, numbered like Nibble, so the two fixed pairs follow
// them.
constexpr int kPlainPair = 7;
constexpr int kWarningPair = 8;

// Nibble n stands in bits 4n to 4n+3: in a word 0x321, kReadColour (2) gives 3. The cast to
// unsigned keeps a set top bit from being shifted in as a sign.
int nibble(const DecodeDataSetting* context, int n) {
    return int((uint32_t(context->settingWords[kColourWord]) >> (4 * n)) & 0xF);
}

// The part the settings name, read through an older layout where they are one.
const EepromPart* settingsPart(const DecodeDataSetting* context) {
    // Above 1, the low four bits of settingsFlags mark a layout whose mode word can be read as it
    // stands.
    if ((context->settingsFlags & 0xF) > 1)
        return partById(partId(uint32_t(context->settingWords[kModeWord])));
    // The conversion rewrites settings in place, so it runs on a local copy and the const context
    // stays as it was.
    DecodeDataSetting current = *context;
    convertOlderLayout(&current);
    return partById(partId(uint32_t(current.settingWords[kModeWord])));
}

// Field sizes in bits, not in digits or columns.
struct Widths {
    int data;
    int address;
};
Widths fieldWidths(const DecodeDataSetting* context) {
    const EepromPart* p = settingsPart(context);
    // Without a part (a settings error) the widest fields show the value whole.
    return p ? Widths{int(p->dataBits), int(p->addressBits)} : Widths{16, 11};
}

// Keeps the low bits of the value: 0x1FF at 8 bits gives 0xFF. The test comes first because
// shifting a 32-bit one by 32 is undefined.
uint32_t masked(uint32_t value, int bits) {
    return bits >= 32 ? value : value & ((1u << bits) - 1);
}

// Any nonzero value in bits 8 to 11 of the mode word selects sixteen data columns.
bool sixteenColumns(const DecodeDataSetting* context) {
    return ((uint32_t(context->settingWords[kModeWord]) >> 8) & 0xF) != 0;
}

// The order is fixed by index arithmetic elsewhere: data word i at 2 + i, then the ASCII column,
// then Information. The null ends the list and is not in the count of 12 that reportColumnText
// passes.
const char* const kColumns8[] = {"Command", "Address", "D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                                 "ASCII (D0 - D7)", "Information", nullptr};
const char* const kColumns16[] = {"Command", "Address", "D0",  "D1",  "D2",  "D3",  "D4",
                                  "D5",      "D6",      "D7",  "D8",  "D9",  "D10", "D11",
                                  "D12",     "D13",     "D14", "D15", "ASCII (D0 - D15)", "Information",
                                  nullptr};

} // namespace

// One table for the whole process: the pointer stays valid, and updateColumnWidths changes the
// widths behind it. Entries past the initialisers are zero.
uint32_t* columnWidthTable() {
    static uint32_t widths[32] = {150, 100, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40,
                                  40,  40,  40, 40, 40, 130, 80, 80, 80, 80};
    return widths;
}

// With 8 data columns this sets entries 0 to 11, with 16 entries 0 to 19; later entries keep what
// they held. The table's 32 entries must cover the wider case.
void updateColumnWidths(const DecodeDataSetting* context) {
    const int data = sixteenColumns(context) ? 16 : 8;
    uint32_t* w = columnWidthTable();
    w[0] = 120;
    w[1] = 80;
    for (int i = 0; i < data; ++i)
        w[2 + i] = 70;
    w[2 + data] = 130;
    w[3 + data] = 130;
}

// Turns one item into its display text and colour. An item code has its kind in the top 8 bits and
// its value in the low 24. Each case picks a width, two text forms and a colour, and the common
// tail does the formatting.
int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    uint32_t c = 0;
    if (!vqplugin::dataConvCode(context, codeOrList, text, size, &c))
        return 0;
    const uint32_t kind = c >> 24;
    // Idle writes its text but returns 0 and leaves the item colours alone, unlike the kinds
    // below.
    if (kind == kIdle) {
        vqplugin::putValueText(text, size, "Idle");
        return 0;
    }
    const Widths widths = fieldWidths(context);
    const bool shortText = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    const uint32_t value = c & 0xFFFFFFu;
    // Zero bits means a fixed text with no value. Such a case must set both forms, since the tail
    // prints the chosen one without a null check.
    int bits = 0;
    const char* longForm = nullptr;  // printf form over the value, or the text itself
    const char* shortForm = nullptr; // null: the value alone
    int colour = 0;
    switch (kind) {
    // No short form here: with the short display flag, data shows as the bare value.
    case kReadDo:
    case kWriteDi:
    case kWralDi:
        bits = widths.data;
        longForm = "Data: %s";
        colour = nibble(context, kind == kReadDo ? kReadColour : kind == kWriteDi ? kWriteColour : kWralColour);
        break;
    case kReadAddr:
    case kWriteAddr:
    case kEraseAddr:
        bits = widths.address;
        longForm = "Address: %s";
        shortForm = "A: %s";
        colour = nibble(context, kind == kReadAddr ? kReadColour : kind == kWriteAddr ? kWriteColour : kEraseColour);
        break;
    case kRead:
        longForm = "Read", shortForm = "R", colour = nibble(context, kReadColour);
        break;
    case kWrite:
        longForm = "Write", shortForm = "W", colour = nibble(context, kWriteColour);
        break;
    case kErase:
        longForm = "Erase", shortForm = "E", colour = nibble(context, kEraseColour);
        break;
    case kWral:
        longForm = "Write All", shortForm = "WRAL", colour = nibble(context, kWralColour);
        break;
    case kEral:
        longForm = "Erase All", shortForm = "ERAL", colour = nibble(context, kEralColour);
        break;
    case kEwds:
        longForm = "Erase / Write Disable", shortForm = "EWDS", colour = nibble(context, kEwdsColour);
        break;
    case kEwen:
        longForm = "Erase / Write Enable", shortForm = "EWEN", colour = nibble(context, kEwenColour);
        break;
    case kDummy:
    case kAddressDummy:
    case kReadDummy:
        // Only kDummy is a whole byte; the other two are single bits. A read dummy of 1 gets
        // colour 14, the one the error items use, and every other dummy gets 15.
        bits = kind == kDummy ? 8 : 1;
        longForm = "Dummy: %s";
        colour = kind == kReadDummy && (value & 1) ? 14 : 15;
        break;
    case kUnknown:
        longForm = "Unknown", shortForm = "U", colour = 14;
        break;
    case kUncomplete:
        bits = widths.data;
        longForm = "Uncomplete Byte: %s";
        colour = 14;
        break;
    case kStartBit:
        longForm = "Start Bit", shortForm = "S", colour = 2;
        break;
    case kSettingsError:
        // Not an item of the bus: the settings name no part or a channel outside the capture.
        longForm = "Settings error", shortForm = "Error", colour = 14;
        break;
    default:
        vqplugin::setItemColours(context, 0);
        return 1;
    }
    // The longest prefix, "Uncomplete Byte: ", and a full buffer of 127 characters still fit the
    // 192 bytes of out.
    char formatted[128] = {};
    if (bits > 0)
        vqplugin::formatValueAscii(context->displayFlags, masked(value, bits), context->displayRadix, bits,
                                   formatted, int(sizeof formatted));
    char out[192];
    // The form acts as the printf format only when there is a value. The formatted value is passed
    // as an argument, so a percent sign in it is printed as it is.
    const char* form = shortText ? shortForm : longForm;
    if (bits > 0 && !form)
        snprintf(out, sizeof out, "%s", formatted);
    else if (bits > 0)
        snprintf(out, sizeof out, form, formatted);
    else
        snprintf(out, sizeof out, "%s", form);
    vqplugin::putValueText(text, size, out);
    vqplugin::setItemColours(context, colour);
    return 1;
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    const bool wide = sixteenColumns(context);
    // The counts 20 and 12 leave out the closing null of each list and must follow any change to
    // them.
    return vqplugin::writeColumnText(text, size, wide ? kColumns16 : kColumns8, wide ? 20 : 12) ? 1 : 0;
}

} // namespace microwire

namespace mw = microwire;

void VkMicrowire::updateColumnWidths(DecodeDataSetting* context) {
    mw::updateColumnWidths(context);
}

// Walks the items in order and gathers cells into one open row. An instruction opens a row, its
// address and data fill it, and the row is written when it is full, when its kind is finished or
// when the next instruction arrives.
void VkMicrowire::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    const int64_t n = itemCount();
    const bool unbounded = context->streamWord != 0;
    if (n <= 1 && !unbounded)
        return;
    // Must come before the reads below: nibble and sixteenColumns take the setting words as they
    // stand. This converts the caller's own context, not a copy.
    mw::convertOlderLayout(context);
    int64_t start = 0, end = 0;
    mw::decodeRange(context, &start, &end);
    const mw::Widths widths = mw::fieldWidths(context);

    // setReportColours
    static const int pairNibbles[7] = {mw::kEwenColour, mw::kWriteColour, mw::kReadColour, mw::kEwdsColour,
                                       mw::kEraseColour, mw::kEralColour, mw::kWralColour};
    // Pair p gets the colour of nibble p, so the bare pair numbers 0 to 6 further down are Nibble
    // values: 1 is write, 2 is read, 6 is write all.
    for (int p = 0; p < 7; ++p) {
        const int index = mw::nibble(context, pairNibbles[p]);
        w->setColourPair(p, vqplugin::textColour(index), vqplugin::backgroundColour(index));
    }
    w->setColourPair(mw::kPlainPair, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    w->setColourPair(mw::kWarningPair, vqplugin::textColour(14), vqplugin::backgroundColour(14));
    // setReportColumns
    const bool wide = mw::sixteenColumns(context);
    // Eight data columns put ASCII at 10 and Information at 11; sixteen put them at 18 and 19.
    const int dataColumns = wide ? 16 : 8;
    const int asciiColumn = 2 + dataColumns;
    const int infoColumn = 3 + dataColumns;
    vqplugin::reportDeclareColumns(w, wide ? mw::kColumns16 : mw::kColumns8);
    // Colours are set per column, not per cell, so without this reset after each row a warning
    // colour would carry over into the next one.
    const auto resetColumnColours = [&] {
        for (int c = 0; c <= infoColumn; ++c)
            w->setColumnColour(c, mw::kPlainPair);
    };
    resetColumnColours();

    // Bytes waiting for the ASCII column. Sixteen columns of two-byte words make exactly 32.
    uint8_t pending[32];
    int pendingCount = 0;
    int nextData = 0;
    bool cellsSet = false;
    const auto writeRow = [&] {
        w->writeRow();
        resetColumnColours();
        cellsSet = false;
    };
    // Marks the row as open, so that an instruction without data is still written when the next
    // one starts.
    const auto cell = [&](int column, const char* text, int pair) {
        w->setCell(column, text);
        w->setColumnColour(column, pair);
        cellsSet = true;
    };
    // Ends a data row: the waiting bytes become the ASCII text, 0x41 as A and 0x00 as a dot, and
    // the buffer is emptied for the next row. It leaves nextData to the caller.
    const auto flushDataRow = [&] {
        // The writer escapes the quote and the backslash on the line itself.
        char ascii[33];
        for (int i = 0; i < pendingCount; ++i)
            ascii[i] = pending[i] >= 30 && pending[i] <= 127 ? char(pending[i]) : '.';
        ascii[pendingCount] = 0;
        cell(asciiColumn, ascii, mw::kPlainPair);
        writeRow();
        pendingCount = 0;
    };
    // High byte first for parts wider than 8 bits: the word 0x4142 reads as AB.
    const auto addBytes = [&](uint32_t word) {
        if (widths.data > 8 && pendingCount < 32)
            pending[pendingCount++] = uint8_t(word >> 8);
        if (pendingCount < 32)
            pending[pendingCount++] = uint8_t(word);
    };
    char value[128];
    // The report shows hex whatever radix the display uses. Each call overwrites the same buffer,
    // so use the result before calling again.
    const auto hex = [&](uint32_t v, int bits) {
        vqplugin::formatValueAscii(context->displayFlags, mw::masked(v, bits), VQ_RADIX_HEX, bits, value,
                                   int(sizeof value));
        return value;
    };

    for (int64_t i = 0; reportContinues(context, i, n - 1); ++i) {
        const int64_t position = positions.at(i);
        // Reports progress at item 0 and then once every 256 items.
        if ((i & 255) == 0)
            updateProgress(context, start, end, position, 1);
        const uint32_t code = codes.at(i);
        const uint32_t kind = code >> 24;
        const uint32_t v = code & 0xFFFFFFu;
        switch (kind) {
        case mw::kEwen:
        case mw::kEwds:
        case mw::kEral:
        case mw::kWral:
        case mw::kErase:
        case mw::kWrite:
        case mw::kRead: {
            // Closes the previous instruction's row. Waiting read data needs its ASCII text first;
            // a row with only command and address, such as an erase, is written as it is. Both at
            // once would write an extra row.
            if (pendingCount > 0)
                flushDataRow();
            else if (cellsSet)
                writeRow();
            struct Instruction {
                uint32_t kind;
                const char* text;
                int pair;
            };
            static const Instruction instructions[] = {
                {mw::kEwen, "Erase/Write Enable", 0}, {mw::kEwds, "Erase/Write Disable", 3},
                {mw::kEral, "Erase All", 5},          {mw::kWral, "Write All", 6},
                {mw::kErase, "Erase", 4},             {mw::kWrite, "Write", 1},
                {mw::kRead, "Read", 2}};
            // The row carries the time of its instruction, not of the address or data that follow.
            for (const Instruction& in : instructions)
                if (in.kind == kind) {
                    w->setTime(position);
                    cell(0, in.text, in.pair);
                }
            nextData = 0;
            // These three rows are complete with the command alone. The other four stay open for
            // an address or data.
            if (kind == mw::kEwen || kind == mw::kEwds || kind == mw::kEral)
                writeRow();
            break;
        }
        case mw::kEraseAddr:
        case mw::kWriteAddr:
        case mw::kReadAddr:
            cell(1, hex(v, widths.address), 2);
            break;
        case mw::kWriteDi:
        case mw::kWralDi:
            // A written word always goes to D0 and ends its row at once, so nextData is not used
            // here.
            cell(2, hex(v, widths.data), kind == mw::kWriteDi ? 1 : 6);
            addBytes(v);
            flushDataRow();
            break;
        case mw::kReadDo:
            // A full row is written only when another word arrives: with eight columns, the ninth
            // word finds nextData at 8, flushes, and starts at D0 of a new row. That row has no
            // instruction, so it takes this word's time. Exactly eight words leave no empty row
            // behind.
            if (nextData >= dataColumns) {
                flushDataRow();
                w->setTime(position);
                nextData = 0;
            }
            cell(2 + nextData++, hex(v, widths.data), 2);
            addBytes(v);
            break;
        case mw::kUncomplete:
            // Complete words get their own row first. With none waiting, the partial word joins
            // the row still open, for example a write and its address.
            if (pendingCount > 0)
                flushDataRow();
            w->setTime(position);
            cell(infoColumn, hex(v, widths.data), mw::kWarningPair);
            writeRow();
            break;
        case mw::kUnknown:
        case mw::kSettingsError:
            cell(infoColumn, kind == mw::kUnknown ? "Unknown" : "Settings error", mw::kWarningPair);
            // A settings error follows no instruction that could have set the time, so it sets its
            // own.
            if (kind == mw::kSettingsError)
                w->setTime(position);
            writeRow();
            break;
        default: // idle, dummy and start bits add nothing
            break;
        }
    }
    // Data of a read that ends the decode has no later instruction to close its row.
    if (pendingCount > 0)
        flushDataRow();
}
