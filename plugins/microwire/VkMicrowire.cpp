#include "plugins/microwire/VkMicrowire.h"
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/microwire/ClockedLineSampler.h"

#include <cstring>
#include <iterator>
#include <string>

namespace microwire {

// Each row gives the id, the name, the data bits per word, the count of dummy bits ahead of the
// address, and the address bits. A row's id must equal its index, because partById indexes the
// table directly and the settings list uses the same order. The row with id -1 ends the count and
// must stay last.
const EepromPart eepromPartTable[] = {
    {0, "Microchip -- 93xx46A or 93xx46C", 8, 0, 7},  {1, "Microchip -- 93xx46B or 93xx46C", 16, 0, 6},
    {2, "Microchip -- 93xx56A or 93xx56C", 8, 1, 8},  {3, "Microchip -- 93xx56B or 93xx56C", 16, 1, 7},
    {4, "Microchip -- 93xx66A or 93xx66C", 8, 0, 9},  {5, "Microchip -- 93xx66B or 93xx66C", 16, 0, 8},
    {6, "Microchip -- 93xx76A or 93xx76C", 8, 1, 10}, {7, "Microchip -- 93xx76B or 93xx76C", 16, 1, 9},
    {8, "Microchip -- 93xx86A or 93xx86C", 8, 0, 11}, {9, "Microchip -- 93xx86B or 93xx86C", 16, 0, 10},
    {-1, "", 0, 0, uint32_t(-1)},
};

const char* const kRoleNames[kRoleCount] = {"Chip Select", "CLK", "Data In", "Data Out"};

int partCount() {
    int n = 0;
    while (eepromPartTable[n].id != -1)
        ++n;
    return n;
}

// Gives null for an id outside the table, which decode turns into a settings error item. The count
// is worked out once and kept.
const EepromPart* partById(int id) {
    static const int count = partCount();
    return id >= 0 && id < count ? &eepromPartTable[id] : nullptr;
}

namespace {

struct CodeName {
    uint32_t kind;
    const char* name;
};
const CodeName microwireCodeNames[] = {
    {kIdle, "Idle"},
    {kStartBit, "SB"},
    {kRead, "OP: Read"},
    {kWrite, "OP: Write"},
    {kErase, "OP: Erase"},
    {kWral, "OP: WRAL"},
    {kEral, "OP: ERAL"},
    {kEwds, "OP: EWDS"},
    {kEwen, "OP: EWEN"},
    {kDummy, "Dummy"},
    {kUnknown, "Unknown"},
    {kReadAddr, "OP: ReadAddr"},
    {kReadDo, "OP: ReadDO"},
    {kWriteAddr, "OP: WriteAddr"},
    {kWriteDi, "OP: WriteDI"},
    {kEraseAddr, "OP: EraseAddr"},
    {kWralDi, "OP: WRALDI"},
    {kUncomplete, "Uncomplete"},
    {kSettingsError, "Settings error"},
};

uint32_t setBit(uint32_t word, uint32_t bit, bool on) {
    return on ? word | bit : word & ~bit;
}

} // namespace

// Searches the table row by row and gives null for a kind that has no row, so a caller has to be
// ready for a missing name.
const char* codeName(uint32_t kind) {
    for (const CodeName& c : microwireCodeNames)
        if (c.kind == kind)
            return c.name;
    return nullptr;
}

// Rewrites layouts 0 and 1 in place and returns true only when it changed something. Nothing
// outside the mode word and the flags is touched. storedPart and storedLevel read the same older
// fields without converting them, so a change to the mapping here has to be made there too.
bool convertOlderLayout(DecodeDataSetting* context) {
    const uint16_t version = context->settingsFlags & 0xF;
    if (version > 1)
        return false;
    uint32_t mode = uint32_t(context->settingWords[kModeWord]);
    // Layout 1 example: family 2 with the 16-bit organisation set gives 2 * 2 + 1 = 5, the 93xx66B
    // row. Even ids are the 8-bit parts and odd ids the 16-bit ones.
    uint32_t part;
    if (version == 1) {
        // Family (46, 56, 66, 76, 86 as 0-4) in bits 18-21, the 16-bit organisation in bit 15.
        part = 2 * ((mode >> 18) & 0xF) + ((mode >> 15) & 1);
        mode &= ~kPartMask;
    } else {
        // Layout 0 holds the table id itself in bits 12-15. Values 10 to 15 name no row and fall
        // back to part 0.
        part = (mode >> 12) & 0xF;
        if (part > 9)
            part = 0;
        const uint16_t flags = context->settingsFlags;
        // Bits 12-14 hold the three levels in the current layout, so the old part number has to be
        // read out and cleared before the levels are set there.
        mode &= ~(kPartMask | 0xF000u);
        // The older flags do not share one sense: a set 0x10 means active low and a set 0x100
        // means DI on the falling edge, while a set 0x200 means DO on the rising edge. Flags of
        // 0x210 therefore give chip select low, DI rising and DO rising.
        mode = setBit(mode, kCsActiveHigh, !(flags & 0x10));
        mode = setBit(mode, kDiRising, !(flags & 0x100));
        mode = setBit(mode, kDoRising, (flags & 0x200) != 0);
    }
    // A family past the table stays out of range: the decode then reports a settings error.
    mode |= (part & 0xFF) << kPartShift;
    context->settingWords[kModeWord] = int32_t(mode);
    // Only the layout number in the low four bits is replaced; the other flags are kept.
    context->settingsFlags = uint16_t((context->settingsFlags & ~0xFu) | kLayoutCurrent);
    return true;
}

// Turns the stored selectors into a start and an end in ascending order. An end selector of 0, or
// one past the known positions, means the end of the buffer.
void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    // The selectors stand where the framework reads them (settings word 0,
    // bits 0-3 and 4-7); the buffer tail ends the range one sample before it.
    const uint32_t to = (uint32_t(context->settingWords[kModeWord]) >> 4) & 0xF;
    int64_t s = rangeStartPosition(context);
    int64_t e = to != 0 && to < VQ_POS_COUNT ? rangeEndPosition(context)
                                             : int64_t(context->PositionTable[VQ_POS_BUFFER_TAIL]) - 1;
    // Cursors may be placed in either order, so a range from 900 to 100 is decoded as 100 to 900.
    if (e < s) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    // Positions outside the capture (an empty one, stale cursors) are held to it.
    const int64_t last = context->captureEnd != 0 ? context->captureEnd : int64_t(context->PositionTable[0]);
    if (s < context->captureStart)
        s = context->captureStart;
    if (e > last)
        e = last;
    // Holding the two ends separately can leave them crossed. Pulling the end up to the start
    // gives an empty range instead of a negative one, which callers rely on.
    if (e < s)
        e = s;
    *start = s;
    *end = e;
}

namespace {

// The two older layouts (flags bits 0-3: 0 or 1) keep the part and the
// levels elsewhere; a layout past the current one shows none of the levels
// (the dialog's hook).
int storedLayout(const DecodeDataSetting* c) {
    return c->settingsFlags & 0xF;
}
// Reads the part as the dialog shows it, for settings that may not have been converted yet. The
// result matches convertOlderLayout, including the fallback to 0 for layout 0 values above 9.
int32_t storedPart(const DecodeDataSetting* c) {
    const uint32_t mode = uint32_t(c->settingWords[kModeWord]);
    if (storedLayout(c) == 0) {
        const int part = int((mode >> 12) & 0xF);
        return part > 9 ? 0 : part;
    }
    if (storedLayout(c) == 1)
        return int32_t(2 * ((mode >> 18) & 0xF) + ((mode >> 15) & 1));
    return partId(mode);
}
// Only layout 0 keeps the levels in the flags; layout 1 already has them in the mode word.
// olderSet tells which state of the old flag stands for 1. For chip select it is false, so a set
// 0x10 compares as true == false and gives 0, Active Low.
int32_t storedLevel(const DecodeDataSetting* c, uint32_t bit, uint16_t olderBit, bool olderSet) {
    if (storedLayout(c) == 0)
        return ((c->settingsFlags & olderBit) != 0) == olderSet ? 1 : 0;
    return (uint32_t(c->settingWords[kModeWord]) & bit) ? 1 : 0;
}
int32_t storedCs(const DecodeDataSetting* c) {
    return storedLevel(c, kCsActiveHigh, 0x10, false);
}
int32_t storedDi(const DecodeDataSetting* c) {
    return storedLevel(c, kDiRising, 0x100, false);
}
int32_t storedDo(const DecodeDataSetting* c) {
    return storedLevel(c, kDoRising, 0x200, true);
}

using vqplugin::SettingSlot;
// The rows of eepromPartTable, by id (ids are the rows' indexes).
constexpr int kPartRows = int(std::size(eepromPartTable)) - 1;
// Builds the list texts once, for example "Microchip -- 93xx46A or 93xx46C, 8 Bits". The choices
// point into the strings' own buffers, so both arrays are static and the strings must not be
// altered after they are filled. A choice's position in the list is the part id.
const vqplugin::SettingChoice* partChoices() {
    static std::string texts[kPartRows];
    static vqplugin::SettingChoice choices[kPartRows];
    static const bool filled = [] {
        for (int i = 0; i < kPartRows; ++i) {
            texts[i] = std::string(eepromPartTable[i].name) + ", " + std::to_string(eepromPartTable[i].dataBits) +
                       " Bits";
            choices[i] = {texts[i].c_str(), nullptr};
        }
        return true;
    }();
    (void)filled;
    return choices;
}
// The number is the bit value a choice stands for, as storedLevel returns it. The choice listed
// first stands for 1, so list position and stored value differ.
const vqplugin::SettingChoice kCsLevels[] = {{"Active High", "csActiveHigh", 1}, {"Active Low", "csActiveLow", 0}};
const vqplugin::SettingChoice kDiEdges[] = {{"Rising", "diRising", 1}, {"Falling", "diFalling", 0}};
const vqplugin::SettingChoice kDoEdges[] = {{"Rising", "doRising", 1}, {"Falling", "doFalling", 0}};
const vqplugin::SettingChoice kReportColumns[] = {{"8 Column", nullptr}, {"16 Column", nullptr}};
// The read function replaces a plain look at the bit so that older layouts show correctly. The bit
// number given here must be the one whose mask that function tests.
constexpr vqplugin::Setting levelSetting(const char* caption, int bit, bool first, const vqplugin::SettingChoice* choices,
                                         int32_t (*read)(const DecodeDataSetting*)) {
    return vqplugin::radiosAcross(vqplugin::radioSetting(caption, vqplugin::wordBits(kModeWord, bit, 1), first ? 1 : 0,
                                                         choices, 2, SettingSlot::LeftRow, read));
}
// The rows share out the mode word: range selectors in bits 0-3 and 4-7, report columns in 8-11,
// the levels in 12-14, and eight bits for the part from kPartShift. A new field in that word has
// to stay clear of these.
const vqplugin::Setting kMicrowireSettingRows[] = {
    // OK writes the mode and colour words whole and the current layout; the
    // defaults keep what lies beside their fields.
    vqplugin::fixedSetting(vqplugin::wordBits(kModeWord), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kColourWord, 28, 4), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kModeWord2), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), kLayoutCurrent | kSettingsStored),
    vqplugin::withTextName(vqplugin::channelSetting("csChannel", "Chip Select Channel (CS)", kRoleCs, 0), "csLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("clkChannel", "Clock Channel (CLK)", kRoleClk, 1), "clkLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("diChannel", "Data In Channel (DI)", kRoleDi, 2), "diLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("doChannel", "Data Out Channel (DO)", kRoleDo, 3), "doLabel"),
    vqplugin::inGroup(vqplugin::choiceSetting("eeprom", nullptr, vqplugin::wordBits(kModeWord, kPartShift, 8), 0,
                                              partChoices(), kPartRows, SettingSlot::Left, storedPart),
                      "EEPROMs"),
    levelSetting("Chip Select Edge", 12, true, kCsLevels, storedCs),
    levelSetting("Data Edge(DI)", 13, true, kDiEdges, storedDi),
    // DO is read on the falling edge: a 93xx drives DO just after the rising
    // edge, so a rising edge reads the bit before.
    levelSetting("Data Edge(DO)", 14, false, kDoEdges, storedDo),
    vqplugin::inGroup(vqplugin::choiceSetting("reportColumns", "Show data in report", vqplugin::wordBits(kModeWord, 8, 4),
                                              0, kReportColumns, 2, SettingSlot::Right),
                      "Report"),
    vqplugin::colourSetting("colourEwen", "ERASE/WRITE ENABLE", kColourWord, 0, kDefaultColours),
    vqplugin::colourSetting("colourWrite", "WRITE", kColourWord, 1, kDefaultColours),
    vqplugin::colourSetting("colourRead", "READ", kColourWord, 2, kDefaultColours),
    vqplugin::colourSetting("colourEwds", "ERASE/WRITE DISABLE", kColourWord, 3, kDefaultColours),
    vqplugin::colourSetting("colourErase", "ERASE", kColourWord, 4, kDefaultColours),
    vqplugin::colourSetting("colourEral", "ERASE ALL", kColourWord, 5, kDefaultColours),
    vqplugin::colourSetting("colourWral", "WRITE ALL", kColourWord, 6, kDefaultColours),
    vqplugin::rangeFromSetting(kModeWord, 0),
    vqplugin::rangeToSetting(kModeWord, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), kRoleCount, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"Microwire Settings",
                                                 kMicrowireSettingRows,
                                                 int(std::size(kMicrowireSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 0,
                                                 vqplugin::flagBits(12),
                                                 1,
                                                 {4, 6, 3, 5},
                                                 "Channel"};
// Index of the EEPROM row in kMicrowireSettingRows: four fixed rows and four channel rows come
// before it. Adding or removing a row above it means changing this number.
const int kSettingPart = 8;

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace microwire

namespace mw = microwire;

// Runs one decode over the chosen range. The conversion comes first because the part and the
// levels are then read from the mode word in its current layout; it writes to the caller's
// context.
void VkMicrowire::decode(DecodeDataSetting* context) {
    m_context = context;
    mw::convertOlderLayout(context);
    for (int r = 0; r < mw::kRoleCount; ++r)
        roleChannel[r] = context->roleChannels[r];
    mw::decodeRange(context, &rangeStart, &rangeEnd);

    const uint32_t mode = uint32_t(context->settingWords[mw::kModeWord]);
    m_part = mw::partById(mw::partId(mode));
    // Channel numbers must lie below the capture's channel count, but never reach 128. A count of
    // 16 gives 16, while 0 or 200 gives 128.
    const int limit = context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    bool channelsOk = true;
    for (int r = 0; r < mw::kRoleCount; ++r)
        channelsOk = channelsOk && roleChannel[r] >= 0 && roleChannel[r] < limit;
    // With no usable part or channel nothing is sampled. The error item stands at the start of the
    // range and the idle item marks where it stops.
    if (!m_part || !channelsOk) {
        addItem(rangeStart, mw::code(mw::kSettingsError));
        addItem(rangeEnd > rangeStart ? rangeEnd : rangeStart, mw::code(mw::kIdle));
        return;
    }

    paSampleCursor cursor;
    ClockedLineSampler sampler(context);
    sampler.setLineCount(2);
    const bool csHigh = (mode & mw::kCsActiveHigh) != 0;
    const bool rising[2] = {(mode & mw::kDiRising) != 0, (mode & mw::kDoRising) != 0};
    for (int line = 0; line < 2; ++line) {
        sampler.setClock(line, roleChannel[mw::kRoleClk], rising[line], !rising[line], rising[line]);
        sampler.setChipSelect(line, roleChannel[mw::kRoleCs], csHigh, true);
        const int32_t data = roleChannel[line == 0 ? mw::kRoleDi : mw::kRoleDo];
        sampler.setDataChannels(line, &data, 1);
        sampler.setWordWidth(line, int(m_part->dataBits));
        sampler.setMsbFirst(line, true);
    }
    sampler.start(&cursor, rangeStart, rangeEnd);
    // The sampler lives on this stack frame, so the member pointer is valid only while
    // decodeFrames runs and is cleared straight after.
    m_sampler = &sampler;
    decodeFrames();
    m_sampler = nullptr;
}

// Reports a word cut short, placed at its first bit. Nothing is emitted when no bit was seen.
void VkMicrowire::emitPartialWord(uint64_t value, const std::vector<int64_t>& positions) {
    const size_t n = positions.size();
    if (n == 0)
        return;
    // Keeps only the bits that were sampled: three bits give a mask of 7. More than 32 positions
    // give a value of 0, which also keeps the shift below the width of the type. The value is then
    // cut to 24 bits because it shares one word with the kind.
    const uint64_t mask = n > 32 ? 0 : (uint64_t(1) << n) - 1;
    addItem(positions.front(), mw::code(mw::kUncomplete) | uint32_t(value & mask & 0xFFFFFFu));
}

// Places the idle item at the release of chip select, but at most one clock period after the last
// bit. With the last bit at 1000 and a period of 20, a release at 1012 gives 1012 and one at 1500
// gives 1020.
void VkMicrowire::emitFrameEnd(int64_t lastBit, int line) {
    const bool released = m_sampler->hasRelease(line);
    const int64_t release = m_sampler->takeRelease(line, true);
    const int64_t end = lastBit + m_sampler->clockPeriod(line);
    // Without a release seen (never, as the machine ends frames only after
    // one) the clock period alone places it.
    addItem(released && release < end ? release : end, mw::code(mw::kIdle));
}

namespace {

// The data words the sampler hands over while it runs a frame's data: a READ
// word on DO, or a WRITE (the first of a WRAL) word on DI; as states 3 and 4
// take a completed word.
struct WordTaker {
    VkMicrowire* decoder;
    // Points at the variables of decodeFrames, so words taken through the callback leave the same
    // state behind as words taken in the switch.
    bool* wral;
    int64_t* lastBit;
    uint64_t mask;
    bool read;
    static void take(void* user, uint64_t word, int64_t first, int64_t last) {
        WordTaker& t = *static_cast<WordTaker*>(user);
        // Only the first word after a WRAL is labelled as WRAL data. The flag is cleared below,
        // and later words in the same frame count as WRITE data.
        const uint32_t kind = t.read ? mw::kReadDo : *t.wral ? mw::kWralDi : mw::kWriteDi;
        t.decoder->addItem(first, mw::code(kind, uint32_t(word & t.mask)));
        if (!t.read)
            *t.wral = false;
        *t.lastBit = last;
    }
};

} // namespace

// State 0 awaits the start bit, 1 takes the opcode, 2 the address or the extended opcode, 3 the
// words on DI, 4 the dummy bit and words on DO, and 5 the dummy bits around the address. A READ
// runs 0, 1, 2, 4, or 0, 1, 5, 2, 4 on a part with a dummy bit ahead of the address.
void VkMicrowire::decodeFrames() {
    ClockedLineSampler& s = *m_sampler;
    const uint32_t addressBits = m_part->addressBits;
    const uint64_t dataMask = (uint64_t(1) << m_part->dataBits) - 1;
    const bool dummyPart = m_part->dummyBit != 0;

    int state = 0;
    int opcode = -1;
    bool wral = false;
    // Number of bits state 5 has to gather: 1 for the dummy bit ahead of an address, more for the
    // filler after an extended opcode.
    uint32_t h = 0;
    uint32_t fieldBits = 0;
    uint64_t fieldValue = 0;
    int64_t fieldStart = -1;
    bool dummySeen = false;
    int64_t lastBit = rangeStart;
    std::vector<int64_t> pos;
    pos.reserve(64);

    const auto clearField = [&] {
        fieldBits = 0;
        fieldValue = 0;
        fieldStart = -1;
    };
    // Reads DO as well and drops the result, so that bits clocked there during the opcode and
    // address are not taken for the dummy bit or data in state 4.
    const auto readDi = [&] {
        const uint64_t v = s.readLine(0, &pos, false, true);
        s.readLine(1, nullptr, false, true);
        return v;
    };
    // Called when a step brought no DI bit or chip select is inactive. While the frame is open it
    // just waits. Once closed, a field with at least one bit is reported as unknown, then the idle
    // item follows and the machine starts afresh.
    const auto endCheck = [&] {
        if (s.isFrameOpen(0))
            return;
        if (fieldBits > 0)
            addItem(fieldStart, mw::code(mw::kUnknown));
        emitFrameEnd(lastBit, 0);
        state = 0;
        clearField();
    };

    addItem(rangeStart, mw::code(mw::kIdle));
    paProgress progress(m_context, rangeStart, rangeEnd, 0);
    uint32_t steps = 0;
    for (;;) {
        // Inside a frame's data the words are all that happens until the frame
        // ends: the sampler runs there on its own and hands each word over.
        const int wordLine = state == 3 ? 0 : state == 4 && dummySeen ? 1 : -1;
        if (wordLine >= 0) {
            WordTaker taker{this, &wral, &lastBit, dataMask, state == 4};
            if (!s.runWords(wordLine, &WordTaker::take, &taker))
                break;
            if (!progress.update(s.position()))
                break;
        } else {
            if (!s.step())
                break;
            // Progress is reported once every 256 steps to keep single steps cheap; a false result
            // ends the decode early.
            if ((++steps & 255) == 0 && !progress.update(s.position()))
                break;
        }
        // Nothing sampled, no frame opened or closed: no state reads anything new.
        if (!s.stepChanged())
            continue;
        const bool csActive = s.isFrameOpen(0);
        switch (state) {
        case 0: {
            const uint64_t v = readDi();
            if (!pos.empty() && csActive) {
                lastBit = pos.back();
                // Zeros clocked before the start bit are skipped; the first 1 opens the
                // instruction, and its position becomes the start of the opcode item.
                if (v & 1) {
                    clearField();
                    fieldStart = pos.back();
                    state = 1;
                }
            }
            break;
        }
        case 1: {
            const uint64_t v = readDi();
            if (pos.empty() || !csActive) {
                endCheck();
                break;
            }
            // Bits arrive most significant first. Two of them make the opcode: 10 is READ, 01 is
            // WRITE, 11 is ERASE and 00 announces an extended instruction.
            fieldValue = fieldValue * 2 + (v & 1);
            if (++fieldBits < 2)
                break;
            lastBit = pos.back();
            opcode = int(fieldValue);
            state = 2;
            if (opcode == 0) {
                fieldBits = 0; // an extended instruction: the start bit stays the field's start
                fieldValue = 0;
                break;
            }
            addItem(fieldStart, opcode == 2 ? mw::code(mw::kRead, 2) : opcode == 1 ? mw::code(mw::kWrite, 1) : mw::code(mw::kErase, 3));
            wral = false;
            clearField();
            // These parts expect one dummy bit before the address, so state 5 takes it and then
            // moves on to state 2.
            if (dummyPart) {
                state = 5;
                h = 1;
            }
            break;
        }
        case 2: {
            const uint64_t v = readDi();
            if (pos.empty() || !csActive) {
                endCheck();
                break;
            }
            lastBit = pos.back();
            // An address starts at its own first bit. An extended opcode keeps the start bit's
            // position instead, so its item covers the whole instruction.
            if (fieldBits == 0 && opcode != 0)
                fieldStart = pos.front();
            fieldValue = fieldValue * 2 + (v & 1);
            ++fieldBits;
            if (opcode != 0) {
                if (fieldBits < addressBits)
                    break;
                const uint32_t kind = opcode == 2 ? mw::kReadAddr : opcode == 1 ? mw::kWriteAddr : mw::kEraseAddr;
                addItem(fieldStart, mw::code(kind, uint32_t(fieldValue)));
                // READ goes on to DO and WRITE to DI. ERASE has no data, so the machine goes back
                // to waiting for a start bit.
                state = opcode == 2 ? 4 : opcode == 1 ? 3 : 0;
                dummySeen = false;
                clearField();
                break;
            }
            if (fieldBits < 2)
                break;
            // The next two bits select the instruction by index, so the order of this array is the
            // encoding: 00 EWDS, 01 WRAL, 10 ERAL, 11 EWEN.
            static const uint32_t extended[4] = {mw::code(mw::kEwds, 0), mw::code(mw::kWral, 1), mw::code(mw::kEral, 2), mw::code(mw::kEwen, 3)};
            addItem(fieldStart, extended[fieldValue & 3]);
            wral = (fieldValue & 3) == 1;
            // From here on the variable holds the extended code, and state 5 uses the value 1 to
            // recognise WRAL.
            opcode = int(fieldValue & 3);
            // The instruction is as long as an addressed one, and two of its address bits are
            // already used. The 93xx46A leaves 7 + 0 - 2 = 5 bits and the 93xx56A 8 + 1 - 2 = 7.
            // The smallest result in the table is 4; it must never be 1, since state 5 takes 1 to
            // mean the dummy bit ahead of an address.
            h = addressBits + m_part->dummyBit - 2;
            state = 5;
            clearField();
            break;
        }
        case 3: {
            // A finished word is looked for before chip select, so that it is reported whole and
            // not as a partial one.
            if (s.isWordComplete(0)) {
                const uint64_t w = s.readLine(0, &pos, true, true);
                s.readLine(1, nullptr, false, true);
                if (!pos.empty()) {
                    addItem(pos.front(), mw::code(wral ? mw::kWralDi : mw::kWriteDi, uint32_t(w & dataMask)));
                    lastBit = pos.back();
                }
                wral = false;
            } else if (!csActive) {
                // Bits left over at the release, such as 5 of 8, are shown as an incomplete word
                // ahead of the idle item.
                const uint64_t w = readDi();
                if (!pos.empty()) {
                    emitPartialWord(w, pos);
                    lastBit = pos.back();
                }
                emitFrameEnd(lastBit, 0);
                state = 0;
            }
            break;
        }
        case 4: {
            if (!dummySeen) {
                // No chip-select test while the dummy bit is awaited.
                const uint64_t v = s.readLine(1, &pos, false, true);
                s.readLine(0, nullptr, false, true);
                // The first bit on DO is reported on its own. From the next pass on, the sampler
                // hands over whole words.
                if (!pos.empty()) {
                    addItem(pos.back(), mw::code(mw::kReadDummy, uint32_t(v & 1)));
                    dummySeen = true;
                }
            } else if (s.isWordComplete(1)) {
                const uint64_t w = s.readLine(1, &pos, true, true);
                s.readLine(0, nullptr, false, true);
                if (!pos.empty()) {
                    addItem(pos.front(), mw::code(mw::kReadDo, uint32_t(w & dataMask)));
                    lastBit = pos.back();
                }
            } else if (!s.isFrameOpen(1)) {
                const uint64_t w = s.readLine(1, &pos, false, true);
                s.readLine(0, nullptr, false, true);
                if (!pos.empty()) {
                    emitPartialWord(w, pos);
                    lastBit = pos.back();
                }
                emitFrameEnd(lastBit, 1);
                state = 0;
            }
            break;
        }
        case 5: {
            const uint64_t v = readDi();
            if (!pos.empty() && fieldBits < h && csActive) {
                if (fieldBits == 0)
                    fieldStart = pos.front();
                fieldValue = fieldValue * 2 + (v & 1);
                ++fieldBits;
                lastBit = pos.back();
                if (fieldBits < h)
                    break;
                // A count of 1 marks the dummy bit ahead of an address, so the address comes next.
                if (h == 1) {
                    addItem(fieldStart, mw::code(mw::kAddressDummy, uint32_t(fieldValue)));
                    h = 0;
                    state = 2;
                } else {
                    addItem(fieldStart, mw::code(mw::kDummy, uint32_t(fieldValue)));
                    // Of the extended instructions only WRAL is followed by data. The others stay
                    // in this state until chip select is released.
                    if (opcode == 1)
                        state = 3;
                }
                clearField();
            } else if (!csActive) {
                // Filler cut short by the release is reported as unknown.
                if (fieldBits > 0)
                    addItem(fieldStart, mw::code(mw::kUnknown));
                h = 0;
                emitFrameEnd(lastBit, 0);
                state = 0;
                clearField();
            }
            break;
        }
        }
    }
    // The range can end in the middle of a word. Bits still held while the frame is open are
    // reported as incomplete.
    if (state == 3 || state == 4) {
        const int line = state == 3 ? 0 : 1;
        const uint64_t w = s.readLine(line, &pos, false, true);
        if (!pos.empty() && s.isFrameOpen(line))
            emitPartialWord(w, pos);
    }
    // The closing idle item goes to the end of the range, or to the last bit if that lies later,
    // so it never comes before that bit.
    addItem(rangeEnd > lastBit ? rangeEnd : lastBit, mw::code(mw::kIdle));
}
