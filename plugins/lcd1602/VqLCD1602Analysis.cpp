/*
 * Turns the level changes of an LCD1602 bus into items whose code holds a kind bit and the
 * transferred byte. decode() checks the role channels, walks the changes in batches and acts on
 * the edges of E; classify() builds the codes and kindOf() reads the kind back. A run that reaches
 * its end adds one closing item of code kUnknown, while a bad channel or an abort returns without
 * it. The settings rows serve the defaults and the dialog alike, and their order fixes the two
 * indexes that the dialog uses.
 */
#include "plugins/lcd1602/VqLCD1602Analysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paLineGather.h"
#include "engine/plugins/paSampleCursor.h"

#include <iterator>

namespace lcd1602 {

namespace {

// Where one channel sits in a packed state: byte is the channel divided by 8 and bit the mask
// within it. Channel 10 gives byte 1 and mask 0x04.
struct Line {
    int byte = 0;
    uint8_t bit = 0;
    int level(const uint8_t* state) const { return (state[byte] & bit) != 0; }
};

} // namespace

// Tests bit 30 first and bit 20 last. kUnknown is bit 31, outside that span, so a bare unknown
// code gives -1 as well.
int kindOf(uint32_t code) {
    for (int k = 0; k < kKinds; ++k)
        if (code & kindBit(k))
            return k;
    return -1;
}

// RS high means data, written (kind 9) or read (kind 10); RS low with RW high is the status read,
// kind 8. Otherwise the byte is an instruction, named by its highest set bit: 0x38 has bit 5 on
// top, so it is kind 5, "Function Set", and the code is 0x02000038.
uint32_t classify(int rs, int rw, uint8_t byte) {
    if (rs)
        return kindBit(rw ? 10 : 9) | byte;
    if (rw)
        return kindBit(8) | byte;
    // An instruction byte of zero names no command, and __builtin_clz() below is undefined for
    // zero.
    if (byte == 0)
        return kUnknown;
    // The highest set bit: bit 7 is "DDRAM AD Set" (7), bit 0 "Screen Clear" (0).
    return kindBit(31 - __builtin_clz(byte)) | byte;
}

bool fourBit(const DecodeDataSetting* context) {
    return (context->settingsFlags & kFlagFourBit) != 0;
}

bool merged(const DecodeDataSetting* context) {
    return (context->settingsFlags & kFlagMerge) != 0;
}

// Each kind has four bits. Kinds 0 to 7 fill the first colour word and kinds 8 to 10 start again
// at bit 0 of the second, so kind 9 is read with a shift of 4.
int kindColour(const DecodeDataSetting* context, int kind) {
    const uint32_t word = uint32_t(context->settingWords[kind < 8 ? kWordColour : kWordTransferColour]);
    return int((word >> (4 * (kind < 8 ? kind : kind - 8))) & 0xF);
}

namespace {

// Packed with the lowest kind in the lowest digit: kind 0 gets colour 2 and kind 7 colour 1, while
// kinds 8, 9 and 10 get 3, 5 and 9.
constexpr uint32_t kDefaultColours = 0x1ECA8642u, kDefaultTransferColours = 0x953u;
// The order counts: LCD1602Dlg::adjustStored() compares the value with 1 for the 4-line choice,
// and the dialog finds its buttons by these names.
const vqplugin::SettingChoice kDataModes[] = {{"8 Lines", "lines8"}, {"4 Lines", "lines4"}};
// The order of the rows is relied on below. kSettingDataMode counts the rows before the radio
// setting and kSettingRoleCount takes the last row, so a row added near the top or at the end has
// to be matched there.
const vqplugin::Setting kLcdSettingRows[] = {
    // OK writes the flags and the display flags whole; the defaults leave both.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), kFlagStored, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::displayFlagBits(), 0, vqplugin::kWrittenByDialog),
    vqplugin::withTextName(vqplugin::channelSetting("channelRS", "RS", 0, 0), "labelRS"),
    vqplugin::withTextName(vqplugin::channelSetting("channelRW", "RW", 1, 1), "labelRW"),
    vqplugin::withTextName(vqplugin::channelSetting("channelE", "E", 2, 2), "labelE"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB0", "DB0", 3, 3), "labelDB0"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB1", "DB1", 4, 4), "labelDB1"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB2", "DB2", 5, 5), "labelDB2"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB3", "DB3", 6, 6), "labelDB3"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB4", "DB4", 7, 7), "labelDB4"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB5", "DB5", 8, 8), "labelDB5"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB6", "DB6", 9, 9), "labelDB6"),
    vqplugin::withTextName(vqplugin::channelSetting("channelDB7", "DB7", 10, 10), "labelDB7"),
    vqplugin::writtenBy(vqplugin::radioSetting("Data Mode", vqplugin::flagBits(2), 0, kDataModes, 2),
                        vqplugin::kWrittenByDialog),
    // The dialog's Default ticks it, DefaultSettings leaves it clear.
    vqplugin::writtenBy(vqplugin::checkSetting("mergeSame", "To merge the same command", vqplugin::flagBits(1),
                                               true, vqplugin::SettingSlot::Left),
                        vqplugin::kWrittenByDialog),
    vqplugin::colourSetting("colour0", "SCREEN CLEAR", kWordColour, 0, kDefaultColours),
    vqplugin::colourSetting("colour1", "CURSOR RETURN", kWordColour, 1, kDefaultColours),
    vqplugin::colourSetting("colour2", "INPUT SET", kWordColour, 2, kDefaultColours),
    vqplugin::colourSetting("colour3", "DISPLAY SWITCH", kWordColour, 3, kDefaultColours),
    vqplugin::colourSetting("colour4", "SHIFT", kWordColour, 4, kDefaultColours),
    vqplugin::colourSetting("colour5", "FUNCTION SET", kWordColour, 5, kDefaultColours),
    vqplugin::colourSetting("colour6", "CGRAM AD SET", kWordColour, 6, kDefaultColours),
    vqplugin::colourSetting("colour7", "DDRAM AD SET", kWordColour, 7, kDefaultColours),
    vqplugin::colourSetting("colour8", "BUSY/AD READ CT ", kWordTransferColour, 0, kDefaultTransferColours),
    vqplugin::colourSetting("colour9", "DATA WRITE", kWordTransferColour, 1, kDefaultTransferColours),
    vqplugin::colourSetting("colour10", "DATA READ", kWordTransferColour, 2, kDefaultTransferColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    // 7 in the 4-line interface (the dialog's hook).
    vqplugin::fixedSetting(vqplugin::roleCountBits(), kRoles8),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"LCD1602 Ver. 1.0 Settings",
                                                 kLcdSettingRows,
                                                 int(std::size(kLcdSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColour | 1u << kWordTransferColour,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 2, 3, 5},
                                                 "Channel",
                                                 "Setting Commands Color"};
// The last of 29 rows, so index 28. With another row after it, the dialog would write the 4-line
// role count into the wrong setting.
const int kSettingRoleCount = int(std::size(kLcdSettingRows)) - 1;
// Rows 0 and 1 are the fixed flag rows and rows 2 to 12 the channels, which puts the data mode at
// row 13.
const int kSettingDataMode = 2 + kRoles8;

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace lcd1602

using namespace lcd1602;

void LCD1602_Analysis::decode(DecodeDataSetting* context) {
    const bool four = fourBit(context);
    // With four lines the roles in use are RS, RW, E and DB0 to DB3. The channels stored for DB4
    // to DB7 are then neither checked nor read.
    const int roles = four ? kRoles4 : kRoles8;
    // A state record is 16 bytes, which is 128 channels; a channel count outside 1 to 127 falls
    // back to that limit.
    const int limit = context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    // A role on a channel the capture lacks is a settings error: nothing decodes.
    for (int r = 0; r < roles; ++r)
        if (context->roleChannels[r] < 0 || context->roleChannels[r] >= limit)
            return;
    int64_t start = 0, end = 0;
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kWordRange]), &start, &end);

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    for (int r = 0; r < roles; ++r)
        cursor.addChannel(context->roleChannels[r]);
    // Relies on the channel check above, which keeps the byte index within 0 to 15.
    auto lineOf = [context](int role) {
        Line l;
        l.byte = context->roleChannels[role] >> 3;
        l.bit = uint8_t(1u << (context->roleChannels[role] & 7));
        return l;
    };
    const Line rs = lineOf(kRoleRs), rw = lineOf(kRoleRw), e = lineOf(kRoleE);
    // "DB0" is the top bit of what the data lines carry.
    const paLineGather data(context->roleChannels + kRoleData, roles - kRoleData, true);

    uint8_t state[16] = {};
    cursor.seek(cursor.rangeStart(), state);
    // Starting from the real level keeps an E that is already high at the range start from being
    // taken for a rising edge.
    int prevE = e.level(state);

    // Positions wait here until their code is known, so both arrays always
    // grow together: the rising edge of E in a transfer, and in 4-bit mode
    // that of a held first nibble.
    int64_t risePos = 0, firstPos = 0;
    bool inE = false, firstHeld = false;
    int firstRs = 0, firstRw = 0;
    uint8_t firstNibble = 0;

    paProgress progress(context, cursor.rangeStart(), cursor.rangeEnd(), 0);
    constexpr int kBatch = 256;
    int64_t changes[kBatch];
    uint8_t states[kBatch][16];
    int n;
    while ((n = cursor.nextChanges(changes, states, kBatch)) > 0) {
        if (!progress.update(changes[0]) && abortRequested(context))
            return; // aborted: no closing item
        for (int k = 0; k < n; ++k) {
            const uint8_t* st = states[k];
            const int nowE = e.level(st);
            // Changes of the other lines need no work of their own, as each record carries the
            // levels of all lines and they are read at the falling edge of E.
            if (__builtin_expect(nowE == prevE, 1))
                continue;
            prevE = nowE;
            if (nowE) {
                inE = true;
                risePos = changes[k];
                continue;
            }
            // E was high from the start of the range, so this fall has no known rise to place an
            // item at.
            if (!inE)
                continue;
            inE = false;
            const int r = rs.level(st), w = rw.level(st);
            if (!four) {
                addItem(risePos, classify(r, w, uint8_t(data.value(st))));
                continue;
            }
            const uint8_t nibble = uint8_t(data.value(st));
            // The first nibble is the high half and the item is placed at its rise. With RS high
            // and RW low, 4 and then 1 make byte 0x41 and, as a data write, code 0x00200041.
            if (firstHeld && r == firstRs && w == firstRw) {
                addItem(firstPos, classify(r, w, uint8_t(firstNibble << 4 | nibble)));
                firstHeld = false;
                continue;
            }
            // A pair whose halves differ in RS or RW: the first half stands alone.
            if (firstHeld)
                addItem(firstPos, kUnknown);
            // The half just read opens a new pair, also after a mismatch, so it can still be
            // joined with the next one.
            firstHeld = true;
            firstPos = risePos;
            firstRs = r;
            firstRw = w;
            firstNibble = nibble;
        }
    }
    // The report pass goes on from 750 on the same scale, which ends at 1000.
    setProgressWord(context, 500);
    // The closing item takes the position still waiting, else the range end;
    // a held first nibble with a later E still high stands alone before it.
    if (firstHeld && inE)
        addItem(firstPos, kUnknown);
    // With a nibble held from 700 and E high since 900, the unknown item goes to 700 and the
    // closing one to 900. With the nibble alone the closing item takes 700, and with nothing
    // waiting it takes the range end, so positions stay in ascending order.
    addItem(inE ? risePos : firstHeld ? firstPos : end, kUnknown);
}
