/*
 * Decodes the ST7669 serial interface into items of position and code, and turns the codes into
 * texts and colours. decode checks the channels, then walk steps through the line changes in
 * batches and feeds the rising SCL edges to SerialDecoder, which assembles D/C bits, bytes and
 * read answers. dataConv later maps a stored code back to text. The interface type decides the
 * role layout, the names and the template instance that runs, so roleCountOf, lcdSiRole and a0Role
 * have to agree.
 */
#include "plugins/st7669/CVkST7669.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <iterator>

namespace st7669 {

namespace {

struct Command {
    uint8_t code;
    const char* name;
};
// Searched in this order: 0xDE and 0xE0 both read "EPCTIN".
const Command kCommands[] = {
    {0x00, "NOP"},         {0x01, "SWRESET"},    {0x04, "RDDID"},       {0x09, "RDDST"},
    {0x0A, "RDDPM"},       {0x0B, "RDDMADCTR"},  {0x0C, "RDDCOLMOD"},   {0x0D, "RDDIM"},
    {0x0E, "RDDSM"},       {0x0F, "RDDSDR"},     {0x10, "SLPIN"},       {0x11, "SLPOUT"},
    {0x12, "PTLON"},       {0x13, "NORON"},      {0x20, "INVOFF"},      {0x21, "INVON"},
    {0x22, "APOFF"},       {0x23, "APON"},       {0x25, "WRCNTR"},      {0x28, "DISPOFF"},
    {0x29, "DISPON"},      {0x2A, "CASET"},      {0x2B, "RASET"},       {0x2C, "RAMWR"},
    {0x2D, "RGBSET"},      {0x2E, "RAMRD"},      {0x30, "PTLAR"},       {0x33, "SCRLAR"},
    {0x34, "TEOFF"},       {0x35, "TEON"},       {0x36, "MADCTR"},      {0x37, "CSVSAD"},
    {0x38, "IDMOFF"},      {0x39, "IDMON"},      {0x3A, "COLMOD"},      {0xDA, "RDID1"},
    {0xDB, "RDID2"},       {0xDC, "RDID3"},      {0xB0, "DutySet"},     {0xB1, "FirstCom"},
    {0xB3, "OscDiv"},      {0xB4, "PTLMOD"},     {0xB5, "NLInvSet"},    {0xB7, "ComScanDir"},
    {0xB8, "RmwIn"},       {0xB9, "RmwOut"},     {0xC0, "VopSet"},      {0xC1, "VopOfsetInc"},
    {0xC2, "VopOfsetDec"}, {0xC3, "BiasSel"},    {0xC4, "BstBmpXSel"},  {0xC5, "BstEffSel"},
    {0xC7, "VopOffset"},   {0xCB, "VgSorcSel"},  {0xCC, "ID1Set"},      {0xCD, "ID2Set"},
    {0xCE, "ID3Set"},      {0xD0, "ANASET"},     {0xD7, "RDTstStatus"}, {0xDE, "EPCTIN"},
    {0xE0, "EPCTIN"},      {0xE1, "EPCTOUT"},    {0xE2, "EPMWR"},       {0xE3, "EPMRD"},
    {0xE4, "OTPSEL"},      {0xE5, "ROMSET"},     {0xEB, "HPMSET"},      {0xF0, "FRMSEL"},
    {0xF1, "FRM8SEL"},     {0xF2, "TMPRNG"},     {0xF3, "TMPHYS"},      {0xF4, "TEMPSEL"},
    {0xF7, "THYS"},        {0xF9, "Frame Set"},
};
static_assert(sizeof kCommands / sizeof kCommands[0] == 74, "the controller's table has 74 rows");

// Read commands and their byte counts (the answer is one byte shorter).
struct ReadCount {
    uint8_t code;
    int count;
};
const ReadCount kReadCounts[] = {{0x04, 4}, {0x09, 5}};
const uint8_t kOneByteReads[] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0xDA, 0xDB, 0xDC};

// Indexed by role. A0 stands at 3 here but at 4 in the read list below, the same places a0Role
// gives.
const char* const kRoleNames8[] = {"Chip Select", "SCL", "MPU SI", "A0"};
const char* const kRoleNamesRead[] = {"Chip Select", "SCL", "MPU SI", "LCD SI", "A0"};
const char* const kColumns8[] = {"Command", "Data / Read", nullptr};
const char* const kColumns9[] = {"Data / Command", "Data / Parameter", nullptr};

// A colour is a palette index in four bits of the colour word: shift 0 for D/C, 4 for command, 8
// for data, 12 for read. The default 0x5364 gives 4, 6, 3 and 5 in that order.
int colourOf(const DecodeDataSetting* context, int shift) {
    return int((uint32_t(context->settingWords[kWordColour]) >> shift) & 0xF);
}

} // namespace

// The type sits in bits 8 to 11 of the range word, above the range selectors in the low byte. A
// word of 0x0110 gives type 1, k8BitRead. Values 4 to 15 become k9Bit, which keeps the result a
// valid index for roleCountOf.
Type interfaceType(const DecodeDataSetting* context) {
    const uint32_t t = (uint32_t(context->settingWords[kWordRange]) >> 8) & 0xF;
    return t > 3 ? k9Bit : Type(t);
}
bool nineBit(Type t) {
    return t == k9Bit || t == k9BitRead;
}
bool readBack(Type t) {
    return t == k8BitRead || t == k9BitRead;
}
// Indexed by type: the three lines common to all types, plus one each for LCD SI and A0 where
// present. k8BitRead has both and so needs 5.
int roleCountOf(Type t) {
    static const int counts[] = {4, 5, 3, 4};
    return counts[t];
}
int lcdSiRole(Type t) {
    return readBack(t) ? 3 : -1;
}
// A0 comes after LCD SI, so it moves from role 3 in k8Bit to role 4 in k8BitRead.
int a0Role(Type t) {
    return t == k8Bit ? 3 : t == k8BitRead ? 4 : -1;
}

const char* settingsErrorText() {
    return "Settings error: a channel lies outside the capture";
}

const char* commandName(uint32_t code) {
    for (const Command& c : kCommands)
        if (c.code == code)
            return c.name;
    return nullptr;
}

// 0x04 gives 4 - 1 = 3 bytes, 0x09 gives 4 and the one-byte reads give 1. SerialDecoder takes 0 as
// no answer and goes on with the next byte.
int answerLength(uint32_t code) {
    // Kept as the controller's byte counts, which include the command itself.
    for (const ReadCount& c : kReadCounts)
        if (c.code == code)
            return c.count - 1;
    for (uint8_t c : kOneByteReads)
        if (c == code)
            return 1;
    return 0;
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRange(context, uint32_t(context->settingWords[kWordRange]) & 0xFF, start, end);
}

namespace {

int32_t storedType(const DecodeDataSetting* c) {
    return interfaceType(c);
}
// Role 3 holds A0 in the k8Bit type, so the role is looked up by type first; without an LCD SI
// line the dialog gets 0 and not the channel of A0.
int32_t storedLcdSi(const DecodeDataSetting* c) {
    const int role = lcdSiRole(interfaceType(c));
    return role < 0 ? 0 : c->roleChannels[role];
}
int32_t storedA0(const DecodeDataSetting* c) {
    const int role = a0Role(interfaceType(c));
    return role < 0 ? 0 : c->roleChannels[role];
}

// The items as the controller's tool has always shown them.
const vqplugin::SettingChoice kTypes[] = {{"8-bit Serial Interface", nullptr},
                                          {" 8-bit Serail Interface + LCD SI", nullptr},
                                          {" 9-bit Serail Interface", nullptr},
                                          {" 9-bit Serial Interface + LCD SI", nullptr}};
// kSettingIndexes refers to these rows by position and CST7669Dlg finds their widgets by name, so
// moving, adding or renaming a row means changing those too.
const vqplugin::Setting kSt7669SettingRows[] = {
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), kFlagStored, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordUnused), 0, vqplugin::kWrittenByDialog),
    vqplugin::choiceSetting("type", "Type", vqplugin::wordBits(kWordRange, 8, 4), k8Bit, kTypes, 4,
                            vqplugin::SettingSlot::AboveBox, storedType),
    vqplugin::withTextName(vqplugin::channelSetting("channelCs", "Chip Select Channel (/CS)", kRoleCs, 0), "labelCs"),
    vqplugin::withTextName(vqplugin::channelSetting("channelScl", "Clock Channel (SCL)", kRoleScl, 1), "labelScl"),
    vqplugin::withTextName(vqplugin::channelSetting("channelMpuSi", "Serial Data Input (MPU SI)", kRoleMpuSi, 2),
                           "labelMpuSi"),
    // LCD SI and A0 take roles 3 and 4 by the type (the dialog's hook).
    vqplugin::writtenBy(vqplugin::readBy(vqplugin::withTextName(vqplugin::channelSetting(
                                                                    "channelLcdSi", "Serial Data Input (LCD SI)", 3, 0),
                                                                "labelLcdSi"),
                                         storedLcdSi),
                        vqplugin::kWrittenByNeither),
    vqplugin::writtenBy(
        vqplugin::readBy(vqplugin::withTextName(vqplugin::channelSetting("channelA0", "A0", 3, 3), "labelA0"), storedA0),
        vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::roleChannel(3), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleChannel(4), 0, vqplugin::kWrittenByDialog),
    vqplugin::colourSetting("colourDc", "D/C", kWordColour, 0, 0x5364),
    vqplugin::colourSetting("colourCommand", "Command", kWordColour, 1, 0x5364),
    vqplugin::colourSetting("colourData", "Data", kWordColour, 2, 0x5364),
    vqplugin::colourSetting("colourRead", "Read", kWordColour, 3, 0x5364),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 3),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"ST7669 Ver. 1.3a Settings",
                                                 kSt7669SettingRows,
                                                 int(std::size(kSt7669SettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColour,
                                                 vqplugin::flagBits(12),
                                                 1,
                                                 {4, 6, 3, 5},
                                                 "Parameter"};
// Row numbers in kSt7669SettingRows, counted from 0; the role count is the last row. adjustStored
// writes through them, so a wrong number would overwrite another setting.
const SettingIndexes kSettingIndexes = {2, 6, 7, 8, 9, int(std::size(kSt7669SettingRows)) - 1};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    static uint32_t widths[] = {180, 220, 150, 100, 0};
    return widths;
}

const char* const* columnNames(bool nine) {
    return nine ? kColumns9 : kColumns8;
}

int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, columnNames(nineBit(interfaceType(context))), 2);
    return 1;
}

// Only stored type 0 gets the list in which role 3 is A0. The other types share the read list,
// where role 3 is LCD SI.
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    if (!context)
        return 0;
    const bool type0 = (uint32_t(context->settingWords[kWordRange]) >> 8 & 0xF) == 0;
    return vqplugin::channelNameText(context, role, type0 ? kRoleNames8 : kRoleNamesRead, type0 ? 4 : 5, text,
                                     size);
}

// A code carries one kind bit and, where there is one, the byte in bits 0 to 7; the branches test
// the kinds in turn. 0x4000002C is command 0x2C and reads RAMWR with its value in brackets. Idle
// leaves the text empty and returns 0.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    context->colourValid = 24;
    int colour;
    if (code & kCodeDcData) {
        vqplugin::putValueText(text, size, "D");
        colour = colourOf(context, 0);
    } else if (code & kCodeDcCommand) {
        vqplugin::putValueText(text, size, "C");
        colour = colourOf(context, 0);
    } else if (code & (kCodeData | kCodeRead)) {
        vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, text, size);
        colour = colourOf(context, 8);
    } else if (code & kCodeCommand) {
        if (const char* name = commandName(code & 0xFF)) {
            char value[64];
            vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, value,
                                       sizeof value);
            snprintf(text, size_t(size), "%s ( %s )", name, value);
            colour = colourOf(context, 4);
        } else {
            // A byte missing from the command table shows a bare NOP in colour 14; a real 0x00
            // shows its value as well and takes the command colour.
            vqplugin::putValueText(text, size, "NOP");
            colour = 14;
        }
    } else if (code & kCodeCut) {
        vqplugin::putValueText(text, size, "UNKNOWN");
        colour = 0;
    } else if (code == kCodeSettingsError) {
        vqplugin::putValueText(text, size, settingsErrorText());
        colour = 14;
    } else {
        text[0] = 0; // idle
        return 0;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

} // namespace st7669

using namespace st7669;

namespace {

// One decode run over the changes of the watched lines; the type's parts
// fixed at compile time, which takes their tests out of the loop.
template <bool nine, bool read> struct SerialDecoder {
    // kDc waits for the D/C bit of the 9-bit types, kByte gathers eight bits from MPU SI, and
    // kAnswer gathers the read-back bytes from LCD SI.
    enum State { kDc, kByte, kAnswer };
    CVkST7669* out;
    State first = nine ? kDc : kByte;
    State state = first;
    // Place of the next bit, counting down from 7. The value 7 also means that no byte is under
    // way, which idle relies on.
    int bitIndex = 7;
    uint32_t value = 0;
    int64_t firstBit = 0;
    // The latest SCL edge seen with /CS low, or the range start before the first one; idle items
    // are placed here.
    int64_t lastScl = 0;
    int answerLeft = 0;
    int dummy = 0;
    bool data = false;

    // True when the byte is complete.
    bool shift(int bit, int64_t p) {
        // The item belongs at the byte's first bit, but its value is known only at the eighth, so
        // the position is kept until then.
        if (bitIndex == 7)
            firstBit = p;
        // The most significant bit comes first: a first bit of 1 adds 0x80, the eighth adds 0x01.
        // Bits are only ORed in, so the caller must clear value after each complete byte.
        value |= uint32_t(bit) << bitIndex;
        if (bitIndex-- > 0)
            return false;
        bitIndex = 7;
        return true;
    }
    // Runs for each change seen while /CS is high. An unfinished byte is stored as a cut item
    // before the idle item, which keeps the items in time order; three bits taken leave bitIndex
    // at 4, for example. Going back to the first state also drops answer bytes still due.
    void idle() {
        if (bitIndex != 7)
            out->addItem(firstBit, kCodeCut);
        out->addItem(lastScl, kCodeIdle);
        value = 0;
        bitIndex = 7;
        state = first;
        dummy = 0;
    }
    void clock(int64_t p, int mpu, int lcd, int a0) {
        switch (state) {
        case kDc:
            out->addItem(p, mpu ? kCodeDcData : kCodeDcCommand);
            data = mpu != 0;
            state = kByte;
            break;
        case kByte:
            if (shift(mpu, p)) {
                // The 8-bit types take A0 at the clock of the eighth bit, so its level during the
                // first seven does not matter. The 9-bit types use the bit remembered by kDc.
                const bool isData = nine ? data : a0 != 0;
                const uint32_t byte = value;
                value = 0;
                out->addItem(firstBit, byte | (isData ? kCodeData : kCodeCommand));
                // Only a command can start an answer; without the isData test a data byte of 0x04
                // would be taken for a read command.
                const int length = read && !isData ? answerLength(byte) : 0;
                if (length > 0) {
                    state = kAnswer;
                    answerLeft = length;
                    dummy = 0;
                } else {
                    state = first;
                }
            }
            break;
        case kAnswer:
            // Eight clocks are skipped between a read command and its answer. dummy is not reset
            // between answer bytes, so this happens once per command: 0x04 takes 8 + 3 * 8 = 32
            // clocks.
            if (dummy < 8) {
                ++dummy;
                break;
            }
            if (shift(lcd, p)) {
                out->addItem(firstBit, kCodeRead | value);
                value = 0;
                if (--answerLeft == 0) {
                    state = first;
                    dummy = 0;
                }
            }
            break;
        }
    }
};

// A line's byte and mask in the cursor's state.
struct Line {
    int byte = 0;
    uint8_t mask = 0;
    // Channel 10 gives byte 1 and mask 0x04. The state has 16 bytes, so the channel must be 0 to
    // 127, which decode checks before it builds a Line.
    explicit Line(int channel) : byte(channel / 8), mask(uint8_t(1u << (channel % 8))) {}
    // With mask 0 level returns 0, whatever the state holds.
    Line() = default;
    int level(const uint8_t* state) const { return (state[byte] & mask) != 0; }
};

struct Lines {
    Line cs, scl, mpu, lcd, a0;
};

template <bool nine, bool read>
void walk(CVkST7669* out, paSampleCursor& cursor, paProgress& progress, const Lines& l, int64_t start,
          int previousScl) {
    SerialDecoder<nine, read> d;
    d.out = out;
    d.lastScl = start;
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    int n;
    while ((n = cursor.nextChanges(at, states, kBatch)) > 0) {
        // Asked once a batch: a batch is a few microseconds of work.
        if (!progress.update(at[0]))
            return; // aborted: the host takes what is stored
        for (int k = 0; k < n; ++k) {
            const uint8_t* s = states[k];
            // /CS is active low and is tested before the clock, so SCL edges with the chip not
            // selected add no bits.
            if (l.cs.level(s)) {
                d.idle();
                continue;
            }
            const int level = l.scl.level(s);
            if (level == previousScl)
                continue;
            // Bits are taken on the rising edge; a falling edge only moves lastScl. Changes on the
            // other lines were skipped above.
            if (level)
                d.clock(at[k], l.mpu.level(s), read ? l.lcd.level(s) : 0, nine ? 0 : l.a0.level(s));
            d.lastScl = at[k];
            previousScl = level;
        }
    }
}

} // namespace

void CVkST7669::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    st7669::decodeRange(context, &start, &end);
    const Type type = interfaceType(context);
    const int roles = roleCountOf(type);
    // The state array covers 128 channels, so that is the ceiling; a count of 0 or less also falls
    // back to it.
    const int limit = context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    for (int r = 0; r < roles; ++r) {
        const int channel = context->roleChannels[r];
        if (channel < 0 || channel >= limit) {
            // The idle item closes the range, so that the one item closingItems leaves uncounted
            // is this one and not the error.
            addItem(start, kCodeSettingsError);
            addItem(end, kCodeIdle);
            return;
        }
    }

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    for (int r = 0; r < roles; ++r)
        cursor.addChannel(context->roleChannels[r]);
    const Line cs(context->roleChannels[kRoleCs]);
    const Line scl(context->roleChannels[kRoleScl]);
    const Line mpu(context->roleChannels[kRoleMpuSi]);
    const int lcdRole = lcdSiRole(type), aRole = a0Role(type);
    // A line the type has not stays unread.
    const Line lcd = lcdRole >= 0 ? Line(context->roleChannels[lcdRole]) : Line();
    const Line a0 = aRole >= 0 ? Line(context->roleChannels[aRole]) : Line();

    uint8_t state[16] = {};
    cursor.seek(start, state);
    // Taken at the range start, so that an SCL already high there is not mistaken for a rising
    // edge.
    const int previousScl = scl.level(state);
    paProgress progress(context, start, end, 0);
    const Lines lines{cs, scl, mpu, lcd, a0};
    switch (type) {
    case k8Bit:
        walk<false, false>(this, cursor, progress, lines, start, previousScl);
        break;
    case k8BitRead:
        walk<false, true>(this, cursor, progress, lines, start, previousScl);
        break;
    case k9BitRead:
        walk<true, true>(this, cursor, progress, lines, start, previousScl);
        break;
    default:
        walk<true, false>(this, cursor, progress, lines, start, previousScl);
        break;
    }
}

void CVkST7669::buildReport(DecodeDataSetting* context, int64_t items) {
    if (context->displayFlags & kNoReportFlag)
        return;
    writeSection(context, items);
}
