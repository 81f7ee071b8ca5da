// The 3-wire command tables, item texts, defaults, channel names, report
// columns and column widths.
#include "plugins/three_wire/Vq3WireAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace threewire {

namespace {

struct ThreeWireCommandRow {
    uint16_t mask;
    uint16_t value;
    const char* name;
};

const ThreeWireCommandRow kThreeWireLed[] = {
    {0x1FE, 0x000, "(SYS DIS)"},
    {0x1FE, 0x002, "(SYS EN)"},
    {0x1FE, 0x004, "(LED OFF)"},
    {0x1FE, 0x006, "(LED ON)"},
    {0x1FE, 0x010, "(BLINK OFF)"},
    {0x1FE, 0x012, "(BLINK ON)"},
    {0x1F8, 0x020, "(SLAVE MODE)"},
    {0x1F8, 0x028, "(MASTER MODE)"},
    {0x1F8, 0x030, "(RC)"},
    {0x1F8, 0x038, "(EXT CLK)"},
    {0x1F8, 0x040, "(N-MOS and 8 Common Option)"},
    {0x1F8, 0x048, "(N-MOS and 16 Common Option)"},
    {0x1F8, 0x050, "(P-MOS and 8 Common Option)"},
    {0x1F8, 0x058, "(P-MOS and 16 Common Option)"},
    {0x1DE, 0x140, "(PWM 1/16 duty)"},
    {0x1DE, 0x142, "(PWM 2/16 duty)"},
    {0x1DE, 0x144, "(PWM 3/16 duty)"},
    {0x1DE, 0x146, "(PWM 4/16 duty)"},
    {0x1DE, 0x148, "(PWM 5/16 duty)"},
    {0x1DE, 0x14A, "(PWM 6/16 duty)"},
    {0x1DE, 0x14C, "(PWM 7/16 duty)"},
    {0x1DE, 0x14E, "(PWM 8/16 duty)"},
    {0x1DE, 0x150, "(PWM 9/16 duty)"},
    {0x1DE, 0x152, "(PWM 10/16 duty)"},
    {0x1DE, 0x154, "(PWM 11/16 duty)"},
    {0x1DE, 0x156, "(PWM 12/16 duty)"},
    {0x1DE, 0x158, "(PWM 13/16 duty)"},
    {0x1DE, 0x15A, "(PWM 14/16 duty)"},
    {0x1DE, 0x15C, "(PWM 15/16 duty)"},
    {0x1DE, 0x15E, "(PWM 16/16 duty)"},
};

// The LCD rows in list order; `chips` marks the tables that hold a row:
// bit 0 HT1620x, bit 1 HT1621x, bit 2 HT1622x to HT1626, bit 3 HT16220x.
struct ThreeWireLcdRow {
    ThreeWireCommandRow row;
    uint8_t chips;
};
const ThreeWireLcdRow kThreeWireLcd[] = {
    {{0x1FE, 0x000, "(SYS DIS)"}, 0xF},
    {{0x1FE, 0x002, "(SYS EN)"}, 0xF},
    {{0x1FE, 0x004, "(LCD OFF)"}, 0xF},
    {{0x1FE, 0x006, "(LCD ON)"}, 0xF},
    {{0x1FE, 0x008, "(TIMER DIS)"}, 0xF},
    {{0x1FE, 0x00A, "(WDT DIS)"}, 0xF},
    {{0x1FE, 0x00C, "(TIMER EN)"}, 0xF},
    {{0x1FE, 0x00E, "(WDT EN)"}, 0xF},
    {{0x1FE, 0x010, "(TONE OFF)"}, 0xF},
    {{0x1FE, 0x012, "(TONE ON)"}, 0x2},
    {{0x1FE, 0x01A, "(CLR TIMER)"}, 0xD},
    {{0x1F8, 0x018, "(CLR TIMER)"}, 0x2},
    {{0x1FC, 0x01C, "(CLR WDT)"}, 0x3},
    {{0x1FE, 0x01E, "(CLR WDT)"}, 0xC},
    {{0x1F8, 0x028, "(XTAL 32K)"}, 0x2},
    {{0x1F8, 0x030, "(RC 256K)"}, 0x2},
    {{0x1F8, 0x038, "(EXT 256K)"}, 0x2},
    {{0x1F8, 0x030, "(RC 32K)"}, 0x4},
    {{0x1F8, 0x038, "(EXT 32K)"}, 0x4},
    {{0x1FA, 0x040, "(LCD 1/2 bias and 2 Commons Option)"}, 0x3},
    {{0x1FA, 0x048, "(LCD 1/2 bias and 3 Commons Option)"}, 0x3},
    {{0x1FA, 0x050, "(LCD 1/2 bias and 4 Commons Option)"}, 0x3},
    {{0x1FA, 0x042, "(LCD 1/3 bias and 2 Commons Option)"}, 0x3},
    {{0x1FA, 0x04A, "(LCD 1/3 bias and 3 Commons Option)"}, 0x3},
    {{0x1FA, 0x052, "(LCD 1/3 bias and 4 Commons Option)"}, 0x3},
    {{0x1C0, 0x080, "(TONE 4K)"}, 0xF},
    {{0x1C0, 0x0C0, "(TONE 2K)"}, 0xF},
    {{0x1D0, 0x100, "(IRQ DIS)"}, 0xF},
    {{0x1D0, 0x110, "(IRQ EN)"}, 0xF},
    {{0x1DE, 0x140, "(F1)"}, 0xF},
    {{0x1DE, 0x142, "(F2)"}, 0xF},
    {{0x1DE, 0x144, "(F4)"}, 0xF},
    {{0x1DE, 0x146, "(F8)"}, 0xF},
    {{0x1DE, 0x148, "(F16)"}, 0xF},
    {{0x1DE, 0x14A, "(F32)"}, 0xF},
    {{0x1DE, 0x14C, "(F64)"}, 0xF},
    {{0x1DE, 0x14E, "(F128)"}, 0xF},
    {{0x1FE, 0x1C0, "(TEST)"}, 0xF},
    {{0x1FE, 0x1C6, "(NORMAL)"}, 0xF},
};

// Empty until the first decode with items; each decode writes its
// application's widths over the head.
uint32_t g_threeWireWidths[kWidthSlots] = {180, 250, 80, 80};
const uint32_t kThreeWireDriverWidths[] = {180, 250, 80, 80, 0};
const uint32_t kThreeWireX8Widths[] = {120, 80, 40, 40, 40, 40, 40, 40, 40, 40, 120, 0};
const uint32_t kThreeWireX16Widths[] = {120, 80, 80, 80, 80, 80, 80, 80, 80, 80, 0};

const char* const kThreeWireDriverColumns[] = {"Operation", "Command", "Address", "Data"};
const char* const kThreeWireEepromColumns[] = {"Instruction", "Address", "D0", "D1", "D2",          "D3",
                                               "D4",          "D5",      "D6", "D7", "ASCII(D0-D7)"};

const char* const kThreeWireSpecialNames[4] = {"EWEN", "EWDS", "ERAL", "WRAL"};

int threeWireColour(uint32_t colours, int shift) {
    return int((colours >> shift) & 0xF);
}

} // namespace

const char* commandName(bool lcd, int chip, uint32_t command) {
    const char* name = "";
    if (!lcd) {
        for (const ThreeWireCommandRow& r : kThreeWireLed)
            if ((command & r.mask) == r.value)
                name = r.name;
        return name;
    }
    if (chip < 0 || chip > 6)
        return name; // no table
    const uint8_t bit = chip == 0 ? 1 : chip == 1 ? 2 : chip == 6 ? 8 : 4;
    for (const ThreeWireLcdRow& r : kThreeWireLcd)
        if ((r.chips & bit) && (command & r.row.mask) == r.row.value)
            name = r.row.name;
    return name;
}

uint32_t* columnWidthTable() {
    return g_threeWireWidths;
}

void fillColumnWidths(const DecodeDataSetting* context) {
    const uint32_t device = uint32_t(context->settingWords[kWordDevice]);
    if (!(device & kAppEeprom))
        memcpy(g_threeWireWidths, kThreeWireDriverWidths, sizeof kThreeWireDriverWidths);
    else if (organisation(uint32_t(context->settingWords[kWordColour])) == 1)
        memcpy(g_threeWireWidths, kThreeWireX16Widths, sizeof kThreeWireX16Widths);
    else
        memcpy(g_threeWireWidths, kThreeWireX8Widths, sizeof kThreeWireX8Widths);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const uint32_t device = uint32_t(context->settingWords[kWordDevice]);
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    const bool lcd = (device & kAppLcd) != 0;
    const bool eeprom = !lcd && (device & kAppEeprom) != 0;
    const bool shortForm = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) != 0;
    const uint32_t flags = context->displayFlags;
    const uint32_t radix =
        context->displayRadix == VQ_RADIX_ASCII ? uint32_t(VQ_RADIX_HEX) : context->displayRadix;
    char value[96];
    auto put = [&](const char* prefix, uint32_t v, int bits, const char* suffix) {
        vqplugin::formatValueAscii(flags, v, radix, bits, value, int(sizeof value));
        snprintf(text, size_t(size), "%s%s%s", prefix, value, suffix);
    };
    text[0] = 0;
    int colour = 0;
    int32_t result = 1;
    if (code & 0x00020000u) {
        snprintf(text, size_t(size), "%s", shortForm ? "UNKN" : "UNKNOWN");
        colour = 15;
    } else if (code & 0x00100000u) {
        snprintf(text, size_t(size), "IDLE");
        colour = 15;
        result = 0;
    } else if (code & 0x00080000u) {
        if (eeprom) {
            snprintf(text, size_t(size), "START");
            colour = threeWireColour(colours, kColourStart);
        }
    } else if (code & kOperation) {
        const uint32_t kind = code & 0xFF0000u;
        const char* name = nullptr;
        const char* shortName = nullptr;
        if (kind == kKindRead) {
            name = "OPER.(READ): ";
            shortName = "RD: ";
        } else if (kind == kKindWrite) {
            name = "OPER.(WRITE): ";
            shortName = "WR: ";
        } else if (kind == kKindReadModifyWrite && !eeprom) {
            name = "OPER.(READ-MODIFY-WRITE): ";
            shortName = "RD-MDFY-WR: ";
        } else if (kind == kKindErase) {
            name = eeprom ? "OPER.(ERASE): " : "OPER.(COMMAND): ";
            shortName = eeprom ? "ERS: " : "CMD: ";
        }
        if (name) {
            put(shortForm ? shortName : name, eeprom ? code & 3u : code & 7u, eeprom ? 2 : 3, "");
            colour = threeWireColour(colours, kColourOperation);
        }
    } else if (code & kSpecial) {
        if (eeprom) {
            const uint32_t s = code & 0xF;
            const int k = s == 1 ? 0 : s == 2 ? 1 : s == 4 ? 2 : s == 8 ? 3 : -1;
            if (k >= 0)
                snprintf(text, size_t(size), "%s", kThreeWireSpecialNames[k]);
            colour = threeWireColour(colours, kColourOperation);
        }
    } else if (code & kAddress) {
        const int bits = eeprom ? eepromGeometry(eepromChip(device), organisation(colours)).addressBits : 7;
        put(shortForm ? "A: " : "ADDR: ", code & ((1u << bits) - 1), bits, "");
        colour = threeWireColour(colours, kColourAddress);
    } else if (code & kCommand) {
        if (!eeprom) {
            const uint32_t c = code & 0x1FFu;
            put("CMD.: ", c, 9, commandName(lcd, lcdChip(device), c));
            colour = threeWireColour(colours, kColourCommand);
        }
    } else if (code & kData) {
        const int bits = eeprom ? eepromGeometry(eepromChip(device), organisation(colours)).dataBits : 4;
        put(shortForm ? "D: " : "DATA: ", code & ((1u << bits) - 1), bits, "");
        colour = threeWireColour(colours, kColourData);
    }
    vqplugin::setItemColours(context, colour);
    return result;
}

namespace {

const vqplugin::SettingChoice kThreeWireLcdChips[] = {{"HT1620x", nullptr}, {"HT1621x", nullptr},
                                                      {"HT1622x", nullptr}, {"HT1623", nullptr},
                                                      {"HT1625", nullptr},  {"HT1626", nullptr},
                                                      {"HT16220x", nullptr}};
const vqplugin::SettingChoice kThreeWireEepromChips[] = {{"HT93LC46", nullptr}, {"HT93LC66", nullptr}};
const vqplugin::SettingChoice kThreeWireOrganisations[] = {{"x8", nullptr}, {"x16", nullptr}};
constexpr vqplugin::Setting lineBit(const char* name, const char* label, int shift, bool set) {
    return vqplugin::checkSetting(name, label, vqplugin::wordBits(kWordLine, shift, 1), set);
}
constexpr vqplugin::Setting applicationBit(const char* name, const char* label, int shift, bool set) {
    return vqplugin::checkSetting(name, label, vqplugin::wordBits(kWordDevice, shift, 1), set);
}

// The rows in the dialog's order: CS, WR/SK, the RD box, RD/DO, DATA/DI;
// the application, the edges and the RD line each keep a bit a choice.
const vqplugin::Setting kThreeWireSettingRows[] = {
    vqplugin::channelSetting("spin27006", "CS", 0, 0),
    vqplugin::channelSetting("spin27007", "WR", 1, 1),
    lineBit("check27001", "RD", 0, true),
    vqplugin::channelSetting("spin27008", "RD", 3, 3),
    vqplugin::channelSetting("spin27009", "DATA", 2, 2),
    applicationBit("radio27021", "LED Driver IC", 8, true),
    applicationBit("radio27022", "LCD Driver IC", 9, false),
    applicationBit("radio27024", "EEPROM", 10, false),
    vqplugin::choiceSetting("list27023", "LCD Driver IC", vqplugin::wordBits(kWordDevice, 14, 4), 0,
                            kThreeWireLcdChips, int(std::size(kThreeWireLcdChips))),
    vqplugin::choiceSetting("list27025", "EEPROM", vqplugin::wordBits(kWordDevice, 18, 4), 0,
                            kThreeWireEepromChips, 2),
    vqplugin::choiceSetting("list27026", "EEPROM", vqplugin::wordBits(kWordColour, 16, 4), 0,
                            kThreeWireOrganisations, 2),
    lineBit("radio27010", "Active High", 1, false),
    lineBit("radio27011", "Active Low", 2, true),
    lineBit("radio27012", "Rising", 3, true),
    lineBit("radio27013", "Falling", 4, false),
    vqplugin::colourSetting("colour27016", "OPERATION", kWordColour, kColourOperation / 4, kDefaultColours),
    vqplugin::colourSetting("colour27017", "ADDRESS", kWordColour, kColourAddress / 4, kDefaultColours),
    vqplugin::colourSetting("colour27018", "COMMAND", kWordColour, kColourCommand / 4, kDefaultColours),
    vqplugin::colourSetting("colour27020", "DATA", kWordColour, kColourData / 4, kDefaultColours),
    vqplugin::colourSetting("colour27027", "START", kWordColour, kColourStart / 4, kDefaultColours),
    vqplugin::rangeFromSetting(kWordDevice, 0),
    vqplugin::rangeToSetting(kWordDevice, 4),
    // Four roles with the RD line, else three (the dialog's hook).
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 4),
    // OK: the valid bit, the RD line's bit, the rest of the low byte clear.
    vqplugin::writtenBy(vqplugin::copySetting(kRowRdLine, vqplugin::flagBits(1)), vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(2, 6), 0, vqplugin::kWrittenByDialog),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"3-Wire (HOLTEK) Settings",
                                                 kThreeWireSettingRows,
                                                 int(std::size(kThreeWireSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordDevice | 1u << kWordColour | 1u << kWordLine,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 2, 3},
                                                 nullptr};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context)
        return 0;
    const uint32_t device = uint32_t(context->settingWords[kWordDevice]);
    // The header names the columns as the report writes them.
    bool ok;
    if (!(device & kAppEeprom))
        ok = vqplugin::writeColumnText(text, size, kThreeWireDriverColumns, 4);
    else
        ok = vqplugin::writeColumnText(text, size, kThreeWireEepromColumns,
                                       organisation(uint32_t(context->settingWords[kWordColour])) == 1 ? 10
                                                                                                       : 11);
    return ok ? 1 : 0;
}

int32_t channelName(const DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    static const char* const kEepromRoles[] = {"CS", "SK", "DI", "DO"};
    static const char* const kDriverRoles[] = {"CS", "WR", "DATA", "RD"};
    if (!context)
        return 0;
    const bool eeprom = (uint32_t(context->settingWords[kWordDevice]) & kAppEeprom) != 0;
    return vqplugin::channelNameText(context, role, eeprom ? kEepromRoles : kDriverRoles, 4, text, size);
}

} // namespace threewire
