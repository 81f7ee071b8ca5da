// Item texts and colours, the report's columns and the report of the digital
// LED decoder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/digital_led/VkDigitalLED.h"

#include <cstdio>
#include <iterator>

namespace digitalled {

namespace {

// The position of a name is its column index, and writeReport passes those indexes as plain
// numbers (3 is Data), so a reordering here has to be carried through its cell calls.
const char* const kColumnNames[] = {"Stream", "Instr", "Addr", "Data", "CRC"};
// Has to equal the number of names above, since columns() and the report's header loop both read
// exactly this many.
constexpr int kColumnCount = 5;
// colourWord's nibbles from the top: the report's colour pairs 0 to 7.
enum Slot { kSlotDown, kSlotUp, kSlotFreq, kSlotInstr, kSlotAddr, kSlotData, kSlotCrc, kSlotEoc };
// Pairs 0 to 7 are numbered like the slots, so the plain pair comes right after them and the error
// colour takes the next one, 9.
constexpr int kPlainPair = 8; // palette index 7
constexpr int kErrorColour = 14;

} // namespace

// 500 ns is exactly one sample at 2 MHz; at a lower rate the cell is shorter than a sample.
const char* settingsErrorText() {
    return "Settings error: no 500-ns cell at this sample rate (2 MHz at least) or the Data channel lies "
           "outside the capture";
}

int colourOf(const DecodeDataSetting* context, int slot) {
    // Slot 0 reads bits 28-31 and slot 7 bits 0-3. For kSlotData (5) the shift is 28 - 20 = 8. The
    // setting rows name the same nibble counted from the bottom, 7 - 5 = 2, so both formulas must
    // change together.
    return int((uint32_t(context->settingWords[kWordColour]) >> (28 - 4 * slot)) & 0xF);
}

uint32_t* columnWidthTable() {
    // The table is static, so the returned pointer stays valid after the call and all callers
    // share the same six entries, zero until someone writes them.
    static uint32_t widths[6] = {};
    return widths;
}

namespace {

// The channel lives in the range word's low byte as well as in role 0; the
// dialog marks the range and mode words and writes the flags whole, the
// defaults leave the flags as they are.
const vqplugin::Setting kDigitalLedSettingRows[] = {
    vqplugin::asChannelList(vqplugin::storedAt(vqplugin::channelSetting("dataChannel", "Data", 0),
                                               vqplugin::wordBits(kWordRange, 0, 8))),
    vqplugin::copySetting(0, vqplugin::roleChannel(0)),
    vqplugin::colourSetting("colourDownstream", "Downstream", kWordColour, 7 - kSlotDown, kDefaultColours),
    vqplugin::colourSetting("colourUpstream", "Upstream", kWordColour, 7 - kSlotUp, kDefaultColours),
    vqplugin::colourSetting("colourFreqSync", "Freq. sync", kWordColour, 7 - kSlotFreq, kDefaultColours),
    vqplugin::colourSetting("colourInstruction", "Instruction", kWordColour, 7 - kSlotInstr, kDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColour, 7 - kSlotAddr, kDefaultColours),
    vqplugin::colourSetting("colourData", "Data", kWordColour, 7 - kSlotData, kDefaultColours),
    vqplugin::colourSetting("colourCrc", "CRC", kWordColour, 7 - kSlotCrc, kDefaultColours),
    vqplugin::colourSetting("colourEoc", "EOC", kWordColour, 7 - kSlotEoc, kDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 8, "Start"),
    vqplugin::rangeToSetting(kWordRange, 12, "End"),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordRange, 28, 4), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordMode), int32_t(kModeStored), vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 0x2001, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 1),
};
// The fixed row for the range word stores 1 in the four bits from bit 28, which is 1 << 28. The
// build stops if kRangeStored no longer matches what that row writes.
static_assert(kRangeStored == 1u << 28, "the stored marker");

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"DigitalLED Settings",
                                                 kDigitalLedSettingRows,
                                                 int(std::size(kDigitalLedSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColour,
                                                 vqplugin::wordBits(kWordRange, 28, 4),
                                                 1,
                                                 {2, 3, 5, 4},
                                                 "Parameter"};

void writeDefaults(DecodeDataSetting* context) {
    // Takes the same declaration the dialog is built from, so a default changed in the rows
    // reaches both.
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    // Without a context or room for text nothing is written and 0 is returned.
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kColumnNames, kColumnCount);
    return 1;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, &code))
        code = kIdle; // an empty group
    const uint32_t v = code & 0xFFFFFFu;
    int slot = -1;
    char out[96];
    // This test must come before the kind switch: the payload is 30 bits wide and covers bits
    // 24-27, where the other codes keep their kind, so data bits could otherwise pass for a kind.
    if (code & kDownData) {
        snprintf(out, sizeof out, "D30: %08X", code & 0x3FFFFFFFu);
        slot = kSlotData;
    } else {
        switch (code & 0x0F000000u) {
        case kEoc:
            snprintf(out, sizeof out, "EOC");
            slot = kSlotEoc;
            break;
        case kUpData:
            // The widths are minimums: v holds up to 24 bits, and a larger value prints all its
            // digits instead of being cut.
            snprintf(out, sizeof out, "D15: %04X", v);
            slot = kSlotData;
            break;
        case kCrc5:
            snprintf(out, sizeof out, "CRC5: %02X", v);
            slot = kSlotCrc;
            break;
        case kCrc10:
            snprintf(out, sizeof out, "CRC10: %03X", v);
            slot = kSlotCrc;
            break;
        case kAddress:
            snprintf(out, sizeof out, "Addr: %04X", v);
            slot = kSlotAddr;
            break;
        case kInstruction:
            snprintf(out, sizeof out, "Instr: %02X", v);
            slot = kSlotInstr;
            break;
        case kFreqSync:
            snprintf(out, sizeof out, "Freq");
            slot = kSlotFreq;
            break;
        case kUpstream:
            snprintf(out, sizeof out, "Upstream");
            slot = kSlotUp;
            break;
        case kDownstream:
            snprintf(out, sizeof out, "Downstream");
            slot = kSlotDown;
            break;
        default:
            // The whole code is compared, not just its kind. The error has no slot, so it takes a
            // fixed palette index and returns before the slot lookup below.
            if (code == kSettingsError) {
                vqplugin::putValueText(text, size, settingsErrorText());
                vqplugin::setItemColours(context, kErrorColour);
                return 1;
            }
            vqplugin::putValueText(text, size, "Idle");
            // Idle still gets its text, but no colours, and the 0 returned sets it apart from the
            // other items.
            context->colourValid = 0;
            return 0;
        }
    }
    // Each path that gets here has filled out and set slot, so the initial -1 never reaches
    // colourOf.
    vqplugin::putValueText(text, size, out);
    vqplugin::setItemColours(context, colourOf(context, slot));
    return 1;
}

} // namespace digitalled

using namespace digitalled;

void VkDigitalLED::buildReport(DecodeDataSetting* context, int64_t items) {
    // The host's flag is checked first, so no section is started when it wants no report.
    if (context->displayFlags & kNoReportFlag)
        return;
    writeSection(context, items);
}

void VkDigitalLED::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    const int64_t n = itemCount();
    // A lone item outside a stream leaves nothing to report, not even a header. In a stream the
    // count does not decide this.
    if (n == 1 && !codes.isStream())
        return;
    // Pair numbers equal slot numbers, which lets the cells below pass a slot directly as their
    // pair.
    for (int pair = 0; pair < 8; ++pair) {
        const int colour = colourOf(c, pair);
        w->setColourPair(pair, vqplugin::textColour(colour), vqplugin::backgroundColour(colour));
    }
    w->setColourPair(kPlainPair, vqplugin::textColour(7), vqplugin::backgroundColour(7));
    w->setColourPair(kPlainPair + 1, vqplugin::textColour(kErrorColour),
                     vqplugin::backgroundColour(kErrorColour));
    for (int i = 0; i < kColumnCount; ++i)
        w->setColumnName(i, kColumnNames[i]);
    w->writeHeader();
    auto plainColumns = [w] {
        for (int i = 0; i < kColumnCount; ++i)
            w->setColumnColour(i, kPlainPair);
    };
    // The first row needs the plain colours too; later rows get them after each EOC.
    plainColumns();
    int64_t start = 0, end = 0;
    digitalled::decodeRange(c, &start, &end);
    char text[16];
    // "%0<digits>X" of value, without the format pass.
    auto cell = [&](int column, int pair, int digits, uint32_t value) {
        // The length starts at the minimum and grows until the value fits, up to 8 digits. Testing
        // length < 8 first keeps the shift below 32 bits. For 0x1A5 with 2 digits, a shift by 8
        // leaves 1, so the length becomes 3; a shift by 12 leaves 0 and the text is "1A5".
        int length = digits;
        while (length < 8 && (value >> (4 * length)) != 0)
            ++length;
        // Digits are filled from the right, the lowest nibble first, which uses up the local copy
        // of value.
        for (int k = length - 1; k >= 0; --k, value >>= 4)
            text[k] = "0123456789ABCDEF"[value & 0xF];
        text[length] = 0;
        w->setCell(column, text, length);
        w->setColumnColour(column, pair);
    };
    paProgress progress(c, start, end, 1);
    for (int64_t i = 0; reportContinues(c, i, n - 1); ++i) {
        if (!progress.update(positions.at(i)))
            break; // aborted, or an empty range
        const uint32_t code = codes.at(i);
        // Tested ahead of the kind for the same reason as in dataConv; continue keeps the payload
        // out of the switch.
        if (code & kDownData) {
            cell(3, kSlotData, 8, code & 0x3FFFFFFFu);
            continue;
        }
        const uint32_t v = code & 0xFFFFFFu;
        switch (code & 0x0F000000u) {
        case kDownstream:
        case kUpstream:
            // A row is gathered over several items: the direction item gives its time and first
            // column, the following items fill the other columns, and EOC writes it.
            w->setTime(positions.at(i));
            w->setCell(0, code == kDownstream ? "Down" : "UP");
            w->setColumnColour(0, code == kDownstream ? kSlotDown : kSlotUp);
            break;
        case kInstruction:
            cell(1, kSlotInstr, 2, v);
            break;
        case kAddress:
            cell(2, kSlotAddr, 4, v);
            break;
        case kUpData:
            cell(3, kSlotData, 4, v);
            break;
        case kCrc10:
            cell(4, kSlotCrc, 3, v);
            break;
        case kCrc5:
            cell(4, kSlotCrc, 2, v);
            break;
        case kEoc:
            w->writeRow();
            // Cells colour only the columns they fill, so without this reset a column left empty
            // in the next row would keep the colour of the row before.
            plainColumns();
            break;
        default: // frequency sync, idle
            break;
        }
    }
}
