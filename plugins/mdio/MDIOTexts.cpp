// The MDIO items' texts and colours, the report's columns and rows, and the
// defaults. Device and register names come from the protocol's one table.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/mdio/MDIONames.h"
#include "plugins/mdio/VkMDIO.h"

#include <cstdio>
#include <iterator>

namespace mdio {

namespace {

// Clock, ST, OP, PHYADR, REGADR/DEVTYPE, ADDR/DATA; ended by 0, never rewritten.
uint32_t g_mdioColumnWidths[] = {90, 100, 80, 200, 400, 180, 0};

// Five names against six widths: the clock column has no name here, so index 0 is ST. put() in
// writeReport() counts its columns the same way.
const char* const kMdioColumnNames[] = {"ST", "OP", "PHYADR", "REGADR/DEVTYPE", "ADDR/DATA"};

constexpr int kIdleColour = 15, kErrorColour = 14;

// Nibble 0 is the lowest four bits. With the default colours 0x65543210, index 7 (DATA) gives 6,
// while indices 5 and 6 (DEVTYPE and ADDR) both give 5.
int nibble(uint32_t word, int index) {
    return int((word >> (4 * index)) & 0xFu);
}

// The palette index an item is shown in.
int itemColour(const DecodeDataSetting* context, uint32_t c) {
    // Tested ahead of the kind, so a rejected opcode or a broken preamble takes the error colour
    // instead of its field's own.
    if (c & kErrorFlag)
        return kErrorColour;
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    switch (kindOf(c)) {
    case kPreamble:
        // The eight nibbles of the colour word are taken by the other fields, so the preamble's
        // colour sits in the low nibble of the mode word: the default 26 is 0x1A, hence colour 10.
        return nibble(uint32_t(context->settingWords[kWordMode]), 0);
    case kStart22:
    case kStart45:
        return nibble(colours, kColourST);
    case kOpcode:
        return nibble(colours, kColourOP);
    case kTurnaround:
        return nibble(colours, kColourTA);
    case kPhyAddress:
        return nibble(colours, kColourPhy);
    case kRegisterAddress:
        return nibble(colours, kColourReg);
    case kDeviceType:
        return nibble(colours, kColourDev);
    case kAddress:
        return nibble(colours, kColourAddr);
    case kData:
        return nibble(colours, kColourData);
    case kIdle:
    case kUnknown:
        return kIdleColour;
    case kSettingsError:
        return kErrorColour;
    default:
        return 0;
    }
}

// A field value in the display radix (ASCII shows as hexadecimal).
void valueText(const DecodeDataSetting* context, uint32_t value, int bits, char* out, int size) {
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    vqplugin::formatValue(context->displayFlags, value, radix, bits, out, size, nullptr);
}

} // namespace

// Turns one item code into its text and colours. The result is 1 for an item and 0 for an idle
// one, which still gets its text and colours, or when no code could be had from the argument.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t c = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &c))
        return 0;
    const bool brief = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    const bool clause45 = (c & kClause45Flag) != 0;
    const uint32_t value = c & 0xFFFFu;
    char v[48];
    // Kinds 12 to 14 have no case below, so they end with this empty text and colour 0.
    text[0] = 0;
    int32_t result = 1;
    switch (kindOf(c)) {
    case kIdle:
        snprintf(text, size_t(size), "%s", brief ? "I" : "Idle");
        result = 0;
        break;
    case kPreamble:
        snprintf(text, size_t(size), "%s", brief ? "P" : "Preamble");
        break;
    case kStart22:
    case kStart45: {
        // The clause comes from the kind here; the later fields of a frame carry it as a flag,
        // because their kinds alone need not tell it.
        const bool c45 = kindOf(c) == kStart45;
        if (brief)
            snprintf(text, size_t(size), "%s", c45 ? "45" : "22");
        else
            snprintf(text, size_t(size), "ST: %s", mdioClauseName(c45));
        break;
    }
    case kOpcode:
        if (brief) {
            valueText(context, value, 2, v, sizeof v);
            snprintf(text, size_t(size), "%s", v);
        } else {
            // The clause goes along with the value because the same two bits name different
            // operations: 0 is the address operation in clause 45 but no valid opcode in clause
            // 22.
            mdioOperationLabel(clause45, value, text, size);
        }
        break;
    case kTurnaround:
        snprintf(text, size_t(size), "%s", brief ? "T" : "TA");
        break;
    case kPhyAddress:
    case kRegisterAddress:
        // The decoder supplies 5-bit addresses, but they are formatted with a width of 8.
        // writeReport() passes the same width, so change both together to keep item and report
        // alike.
        valueText(context, value, 8, v, sizeof v);
        snprintf(text, size_t(size), "%s%s",
                 brief                      ? ""
                 : kindOf(c) == kPhyAddress ? "PHYADR: "
                                            : "REGADR: ",
                 v);
        break;
    case kDeviceType:
        // Width 5 here, unlike the two address kinds above; the report's DEVTYPE cell uses 5 too.
        valueText(context, value, 5, v, sizeof v);
        if (brief)
            snprintf(text, size_t(size), "%s", v);
        else
            snprintf(text, size_t(size), "DEVTYPE: %s (%s)", mdioDeviceNameText(int(value & 0x1F)), v);
        break;
    case kAddress:
    case kData:
        valueText(context, value, 16, v, sizeof v);
        snprintf(text, size_t(size), "%s%s", brief ? "" : kindOf(c) == kAddress ? "ADDR: " : "DATA: ", v);
        break;
    case kSettingsError:
        snprintf(text, size_t(size), "%s", settingsErrorText());
        break;
    case kUnknown:
        snprintf(text, size_t(size), "%s", brief ? "P" : "U");
        break;
    default:
        break;
    }
    // Runs for every kind, after the text, so that each item sets its own colours and none are
    // left over from the item before.
    vqplugin::setItemColours(context, itemColour(context, c));
    return result;
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kMdioColumnNames, 5);
    return 1;
}

namespace {

// The length as the dialogs have stored it: one lower (flags bit 13), as it
// is (bit 14), or not at all (32).
int32_t storedLength(const DecodeDataSetting* c) {
    // The length is bits 6 to 13 of the mode word. For example 0x4810 has the bit count on (bit
    // 14), the rising edge (bit 4) and a length of 0x0800 >> 6 = 32.
    const int stored = int((uint32_t(c->settingWords[kWordMode]) & kModeLengthMask) >> kModeLengthShift);
    // This flag wins if both are set: a stored 31 then reads as 32.
    if (c->settingsFlags & kFlagLengthLess1)
        return stored + 1;
    return c->settingsFlags & kFlagLengthAsIs ? stored : kMaxLength;
}
// The range lists open at their first entries, whatever is stored.
int32_t firstEntry(const DecodeDataSetting*) {
    return 0;
}

using vqplugin::SettingSlot;
// The values go into the two bits from bit 4 of the mode word, so 1 becomes kModeRising (bit 4)
// and 2 becomes kModeFalling (bit 5).
const vqplugin::SettingChoice kEdges[] = {{"Rising", "rising", 1}, {"Falling", "falling", 2}};
// Each row binds a control to its bits in the record, and these positions must agree with the
// masks in VkMDIO.h that decode() reads. CMDIODlg looks up "enableBitCount", "length" and
// "lengthText" by name and uses the pointers unchecked, so renaming one here means renaming it
// there.
const vqplugin::Setting kMdioSettingRows[] = {
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), kFlagsWritten, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::displayFlagBits(15, 1), 0, vqplugin::kWrittenByDialog),
    vqplugin::withTextName(vqplugin::channelSetting("mdcChannel", "Management Data Clock (MDC)", 0, 0), "mdcLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("mdioChannel", "Management Data Input/Output (MDIO)", 1, 1),
                           "mdioLabel"),
    vqplugin::inGroup(vqplugin::checkSetting("enableBitCount", "Enable Bit Count", vqplugin::wordBits(kWordMode, 14, 1),
                                             false, SettingSlot::Left),
                      "Preamble"),
    // The defaults leave the length 0; the dialog shows 32 for it.
    vqplugin::writtenBy(
        vqplugin::readBy(vqplugin::inGroup(vqplugin::withTextName(vqplugin::numberSetting(
                                                                          "length", "Bit", vqplugin::wordBits(kWordMode, 6, 8),
                                                                          kMaxLength, kMinLength, kMaxLength, nullptr,
                                                                          SettingSlot::Left),
                                                                      "lengthText"),
                                           "Preamble"),
                         storedLength),
        vqplugin::kWrittenByDialog),
    vqplugin::inGroup(vqplugin::radiosAcross(vqplugin::radioSetting("Data Edge", vqplugin::wordBits(kWordMode, 4, 2), 1,
                                                                    kEdges, 2)),
                      "Data"),
    vqplugin::colourSetting("colourPreamble", "Preamble (PRE)", kWordMode, 0, uint32_t(kDefaultMode)),
    vqplugin::colourSetting("colourST", "Start of Frame (ST)", kWordColour, kColourST, uint32_t(kDefaultColours)),
    vqplugin::colourSetting("colourOP", "OP Code (OP)", kWordColour, kColourOP, uint32_t(kDefaultColours)),
    vqplugin::colourSetting("colourPhy", "PHY Address (PHYADR)", kWordColour, kColourPhy, uint32_t(kDefaultColours)),
    vqplugin::colourSetting("colourReg", "Register Address (REGADR)", kWordColour, kColourReg,
                            uint32_t(kDefaultColours)),
    vqplugin::colourSetting("colourTA", "Turnaround (TA)", kWordColour, kColourTA, uint32_t(kDefaultColours)),
    vqplugin::colourSetting("colourDev", "DeviceType (DEVTYPE)", kWordColour, kColourDev, uint32_t(kDefaultColours)),
    vqplugin::colourSetting("colourAddr", "Address (ADDR)", kWordColour, kColourAddr, uint32_t(kDefaultColours)),
    vqplugin::colourSetting("colourData", "Data (DATA)", kWordColour, kColourData, uint32_t(kDefaultColours)),
    vqplugin::readBy(vqplugin::rangeFromSetting(kWordRange, 0), firstEntry),
    vqplugin::readBy(vqplugin::rangeToSetting(kWordRange, 4), firstEntry),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
};

} // namespace

// The dialog always shows the record (an opening repairs what it lacks).
const vqplugin::SettingsDeclaration kSettings = {"MDIO Settings",
                                                 kMdioSettingRows,
                                                 int(std::size(kMdioSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordMode,
                                                 vqplugin::flagBits(0, 0),
                                                 0,
                                                 {10, 0, 1, 2},
                                                 "Setting"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    return g_mdioColumnWidths;
}

} // namespace mdio

using namespace mdio;

// Walks the items in order and gathers a frame's fields in cells. The address or data item comes
// last in a frame and writes the row, so each complete frame gives one row.
void VkMDIO::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    for (int i = 0; i < 5; ++i)
        w->setColumnName(i, kMdioColumnNames[i]);
    // The host's reader holds 15 pairs: a cell of palette index 15 keeps its column's pair.
    for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    w->writeHeader();
    for (int i = 0; i < 5; ++i)
        w->setColumnColour(i, 7);

    int64_t start = 0, end = 0;
    decodeRange(context, &start, &end);
    paProgress progress(context, start, end, 1);
    const int64_t limit = itemCount() - 1; // the closing idle item is left out
    // The device of the clause 45 frame being read, -1 when there is none. The address item needs
    // it to name the register, since a register number means something only within its device.
    int device = -1;
    char value[48];
    // A frame's cells are kept until its last field: one that stops early
    // leaves no row, and the next frame writes over its cells.
    struct Cell {
        char text[160];
        int colour;
    } cells[5] = {};
    // The initialiser above leaves the colours at 0; 7 is the colour the columns were just given.
    for (Cell& k : cells)
        k.colour = 7;
    // Fills one cell and takes its colour from the item code, so that the report and the item
    // display agree on field and error colours.
    auto put = [&](int column, uint32_t c, const char* text) {
        snprintf(cells[column].text, sizeof cells[column].text, "%s", text);
        cells[column].colour = itemColour(context, c);
    };
    auto writeRow = [&] {
        for (int k = 0; k < 5; ++k) {
            // setCell() takes no colour, so the column's colour is set again for every row.
            w->setColumnColour(k, cells[k].colour); // refused for 15: the column's pair stays
            w->setCell(k, cells[k].text);
        }
        w->writeRow();
    };
    for (int64_t i = 0; reportContinues(context, i, limit); ++i) {
        const uint32_t c = codes.at(i);
        const int64_t p = positions.at(i);
        progress.update(p);
        const uint32_t v = c & 0xFFFFu;
        switch (kindOf(c)) {
        case kPreamble:
            // The row's time is the first preamble bit. A broken preamble sets it too, but writes
            // no row, and the next preamble replaces it.
            w->setTime(p);
            break;
        case kStart22:
            put(0, c, mdioClauseName(false));
            break;
        case kStart45:
            put(0, c, mdioClauseName(true));
            break;
        case kOpcode:
            // A rejected clause 22 opcode also arrives here, with the error flag. Its frame has no
            // data item, so the cell is overwritten by the next frame's opcode.
            put(1, c, mdioOperationName((c & kClause45Flag) != 0, v, MdioOpSpelling::Report));
            break;
        case kPhyAddress:
            valueText(context, v, 8, value, sizeof value);
            put(2, c, value);
            break;
        case kRegisterAddress:
            valueText(context, v, 8, value, sizeof value);
            put(3, c, value);
            break;
        case kDeviceType: {
            // Kept as a number for the address item of the same frame; the cell itself shows the
            // name and the value.
            device = int(v & 0x1F);
            valueText(context, v, 5, value, sizeof value);
            char cell[160];
            snprintf(cell, sizeof cell, "%s (%s)", mdioDeviceNameText(device), value);
            put(3, c, cell);
            break;
        }
        // Sent only for a clause 45 frame with opcode 0, whose 16 bits select a register instead
        // of carrying data.
        case kAddress:
            valueText(context, v, 16, value, sizeof value);
            // With DEVTYPE 1 and address 5, register 5 of device 1 is looked up and the cell reads
            // as its name followed by the value in brackets.
            if (device >= 0) {
                char name[64], cell[160];
                mdioMmdRegisterName(device, int(v), name, sizeof name);
                snprintf(cell, sizeof cell, "%s(%s)", name, value);
                // Used up, so that a later address cannot be named after this frame's device.
                device = -1;
                put(4, c, cell);
            } else {
                put(4, c, value);
            }
            writeRow();
            break;
        // Ends the row of every clause 22 frame and of the clause 45 frames whose opcode is not 0.
        // Only the value is shown, without a register name.
        case kData:
            valueText(context, v, 16, value, sizeof value);
            put(4, c, value);
            writeRow();
            break;
        // decode() sends this item in place of any frames, so the row is made here: the time is
        // the start of the range, the other cells are empty and the message stands in the last
        // column.
        case kSettingsError:
            w->setTime(p);
            for (Cell& k : cells)
                k.text[0] = 0;
            put(4, c, settingsErrorText());
            writeRow();
            break;
        // Turnaround and idle items have no column and leave the cells as they are.
        default:
            break;
        }
    }
}
