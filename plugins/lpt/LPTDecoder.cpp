/*
 * Turns a capture of an EPP port into items, each a position and a code, and renders them as item
 * text and report rows. decode walks the changes of the data and control lines, carrying an open
 * cycle from batch to batch, and emits codes with the kind in the low 16 bits and the byte above
 * them. dataConv and both report writers take those codes apart again. LPTSettingsView stands
 * between them and the record, mapping roles to packed channel slots and bit fields. The settings
 * tables are tied to one another and to SettingIndex by row order, so they must change together.
 */
#include "plugins/lpt/LPTDecoder.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsBoxLayout.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/lpt/LPTAddressTable.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

namespace lpt {

// Indexed by Role, so the order must follow that enum; channelName looks a name up here once
// logicalRole has turned a slot into a role.
const char* const kRoleNames[kRoles] = {"Data0",   "Data1",   "Data2",  "Data3",   "Data4",
                                        "Data5",   "Data6",   "Data7",  "/nWrite", "/nWait",
                                        "/nDStrb", "/nAStrb", "/nInit", "/nIntr"};

namespace {

const char* const kLptColumns[] = {"R/W", "Addr/Data", "D0",  "D1",  "D2",  "D3",  "D4",  "D5",  "D6",   "D7",
                                   "D8",  "D9",        "D10", "D11", "D12", "D13", "D14", "D15", "ASCII"};
constexpr int kLptColumnCount = 19;
// Columns 2 to 17 take the sixteen bytes of a row, which puts ASCII right behind them.
constexpr int kLptAsciiColumn = 18;
// Pairs 0 to 3 belong to the four cycle kinds, so writeReport can use a kind directly as its pair
// number.
constexpr int kLptPlainPair = 4, kLptErrorPair = 5;
// One entry more than there are columns, ending in 0. Not const, because columnWidthTable hands
// out a writable pointer to it.
uint32_t g_lptWidths[kLptColumnCount + 1] = {80, 80, 40, 40, 40, 40, 40, 40, 40,  40,
                                             40, 40, 40, 40, 40, 40, 40, 40, 130, 0};

// Cycle flags.
constexpr unsigned kFlagAddress = 1, kFlagData = 2, kFlagRead = 4, kFlagWrite = 8;

// Exactly one of address and data must be set, and not both directions; the rest is kError. Data
// with read (2 + 4 = 6) gives kReadData, address with write (1 + 8 = 9) gives kWriteAddress, and
// 0, a cycle in which no strobe rose, gives kError.
int lptKind(unsigned flags) {
    const bool address = flags & kFlagAddress, data = flags & kFlagData;
    const bool read = flags & kFlagRead, write = flags & kFlagWrite;
    if ((address && data) || (read && write) || !(address || data))
        return kError;
    if (address)
        return read ? kReadAddress : kWriteAddress;
    return read ? kReadData : kWriteData;
}

// Takes a whole item code and ignores its kind bits; a caller that holds just a byte must shift it
// up first, as cycleCode does.
void lptByteText(const DecodeDataSetting* c, uint32_t code, char* text, int size) {
    vqplugin::formatValueAscii(c->displayFlags, (code >> 16) & 0xFF, c->displayRadix, 8, text, size);
}

// The view wants a writable record, but its constructor and colour() just read, so the const_cast
// changes nothing in c.
void lptColourPairs(paReportWriter* w, const DecodeDataSetting* c) {
    const LPTSettingsView view(const_cast<DecodeDataSetting*>(c));
    for (int k = 0; k < 4; ++k)
        w->setColourPair(k, vqplugin::textColour(view.colour(k)), vqplugin::backgroundColour(view.colour(k)));
    w->setColourPair(kLptPlainPair, 0x000000, 0xFFFFFF);
    w->setColourPair(kLptErrorPair, 0xFFFFFF, 0x0000FF);
}

// Items per progress tick, sized for 250 ticks: 10000 items give 40, and item 9999 falls on tick
// 249. Below 1000 items the quotient is 0, so the minimum of 1 keeps writeAddressTableReport from
// dividing by zero and nextStep in writeReport moving.
int32_t lptProgressStep(int64_t n) {
    const int64_t p = (n / 1000) * 4;
    return p > 0 ? int32_t(p > INT32_MAX ? INT32_MAX : p) : 1;
}

} // namespace

const char* settingsErrorText() {
    return "LPT: a line lies outside the 128 capture channels (Data0 and the seven channels above it, "
           "/nWrite, /nWait, /nDStrb and /nAStrb must all lie within them). Choose other channels in the "
           "settings.";
}

// Unpacks the record's slots into one channel per role. With /nIntr alone enabled, slot 12 holds
// its channel and goes to m_channels[13]. A disabled optional role has no slot and reads as 0.
LPTSettingsView::LPTSettingsView(DecodeDataSetting* context) : m_context(context) {
    for (int k = 0; k < kFixedRoles; ++k)
        m_channels[k] = context->roleChannels[k];
    int slot = kFixedRoles;
    for (int r = kInit; r <= kIntr; ++r)
        m_channels[r] = roleEnabled(r) ? context->roleChannels[slot++] : 0;
}

// 0 is also a valid channel, so ask roleEnabled to tell a disabled optional role from one on
// channel 0.
int LPTSettingsView::roleChannel(int role) const {
    return role >= 0 && role < kRoles ? m_channels[role] : 0;
}

// The channel of a disabled optional role stays in this view and does not reach the record until
// setRoleEnabled turns the role on through the same view.
void LPTSettingsView::setRoleChannel(int role, int channel) {
    if (role < 0 || role >= kRoles)
        return;
    m_channels[role] = channel;
    if (role < kFixedRoles)
        m_context->roleChannels[role] = channel;
    else
        pack();
}

bool LPTSettingsView::roleEnabled(int role) const {
    if (role < kFixedRoles)
        return role >= 0;
    const uint32_t w = uint32_t(m_context->settingWords[kWordSettings]);
    return role == kInit ? (w & kInitEnabled) != 0 : role == kIntr && (w & kIntrEnabled) != 0;
}

// Repacks because the switch can move the other role: enabling /nInit pushes /nIntr from slot 12
// to slot 13. A role switched off keeps its channel in m_channels, so switching it on again with
// this view restores it.
void LPTSettingsView::setRoleEnabled(int role, bool on) {
    if (role != kInit && role != kIntr)
        return;
    uint32_t w = uint32_t(m_context->settingWords[kWordSettings]);
    const uint32_t bit = role == kInit ? kInitEnabled : kIntrEnabled;
    w = on ? w | bit : w & ~bit;
    m_context->settingWords[kWordSettings] = int32_t(w);
    pack();
}

// Writes from m_channels rather than shifting slots in place, so neither optional channel can
// overwrite the other. roleCount ends between 12 and 14; slots past it keep their old contents.
void LPTSettingsView::pack() {
    int slot = kFixedRoles;
    for (int r = kInit; r <= kIntr; ++r)
        if (roleEnabled(r))
            m_context->roleChannels[slot++] = m_channels[r];
    m_context->roleCount = slot;
}

// Four bits a kind: with 0x3210, kind 2 gives 2. The mask wraps larger kinds, so kError must not
// be passed in.
int LPTSettingsView::colour(int kind) const {
    return int((uint32_t(m_context->settingWords[kWordColours]) >> (4 * (kind & 3))) & 0xF);
}

void LPTSettingsView::setColour(int kind, int palette) {
    const int shift = 4 * (kind & 3);
    uint32_t w = uint32_t(m_context->settingWords[kWordColours]);
    // The old four bits are cleared before the new ones go in, and the neighbours stay: 0x3210
    // with kind 1 and palette 9 becomes 0x3290.
    w = (w & ~(0xFu << shift)) | (uint32_t(palette) & 0xF) << shift;
    m_context->settingWords[kWordColours] = int32_t(w);
}

int LPTSettingsView::rangeStartSelector() const {
    return int(uint32_t(m_context->settingWords[kWordSettings]) & 0xF);
}

int LPTSettingsView::rangeEndSelector() const {
    return int((uint32_t(m_context->settingWords[kWordSettings]) >> 4) & 0xF);
}

// Replaces both selectors at once in the low byte, start in bits 0-3 and end in bits 4-7, so 2 and
// 3 store 0x32. The role and report flags from bit 8 up are kept.
void LPTSettingsView::setRangeSelectors(int start, int end) {
    uint32_t w = uint32_t(m_context->settingWords[kWordSettings]) & ~0xFFu;
    w |= (uint32_t(start) & 0xF) | (uint32_t(end) & 0xF) << 4;
    m_context->settingWords[kWordSettings] = int32_t(w);
}

bool LPTSettingsView::addressTableReport() const {
    return (uint32_t(m_context->settingWords[kWordSettings]) & kAddressReport) != 0;
}

void LPTSettingsView::setAddressTableReport(bool on) {
    uint32_t w = uint32_t(m_context->settingWords[kWordSettings]);
    m_context->settingWords[kWordSettings] = int32_t(on ? w | kAddressReport : w & ~kAddressReport);
}

// The inverse of pack().
int LPTSettingsView::logicalRole(int slot) const {
    if (slot < 0)
        return -1;
    if (slot < kFixedRoles)
        return slot;
    int k = slot - kFixedRoles;
    // k counts down on enabled roles alone, because && skips the decrement for a disabled one.
    // With just /nIntr enabled, slot 12 gives kIntr and slot 13 gives -1.
    for (int r = kInit; r <= kIntr; ++r)
        if (roleEnabled(r) && k-- == 0)
            return r;
    return -1;
}

namespace {

using namespace vqplugin;

// The optional roles' channels, packed behind the fixed roles while enabled.
int32_t lptInitChannel(const DecodeDataSetting* c) {
    return LPTSettingsView(const_cast<DecodeDataSetting*>(c)).roleChannel(kInit);
}
int32_t lptIntrChannel(const DecodeDataSetting* c) {
    return LPTSettingsView(const_cast<DecodeDataSetting*>(c)).roleChannel(kIntr);
}

constexpr Setting lptOptional(Setting s) {
    return hiddenSetting(s);
}
// The slot of an optional channel depends on which roles are enabled, so it cannot be bound to a
// fixed slot: it is read through the given function and written by the dialog's storeHook.
constexpr Setting lptOptionalChannel(const char* name, const char* label, int role,
                                     int32_t (*read)(const DecodeDataSetting*)) {
    return writtenBy(readBy(hiddenSetting(channelSetting(name, label, role)), read), kWrittenByHook);
}

// A row's index is its identity: SettingIndex names rows by number and kLptPlaces runs parallel to
// this table. A row added, removed or moved means changing both.
const Setting kLptSettingRows[] = {
    // The defaults clear the flags and both words; OK keeps what it does not own.
    fixedSetting(flagBits(1, 15), 0, kWrittenByDefaults),
    fixedSetting(wordBits(kWordSettings), 0, kWrittenByDefaults),
    fixedSetting(wordBits(kWordColours), 0, kWrittenByDefaults),
    channelRunSetting("spin4004", "Data0(LSB)", kData0, 0, 8),
    // Data1 to Data7 follow Data0 (the dialog writes them from it).
    fixedSetting(roleChannel(1), 1), fixedSetting(roleChannel(2), 2), fixedSetting(roleChannel(3), 3),
    fixedSetting(roleChannel(4), 4), fixedSetting(roleChannel(5), 5), fixedSetting(roleChannel(6), 6),
    fixedSetting(roleChannel(7), 7), channelSetting("spin4010", "/nWrite", kWrite, kWrite),
    channelSetting("spin4011", "/nWait", kWait, kWait),
    channelSetting("spin4012", "/nDStrb", kDataStrobe, kDataStrobe),
    channelSetting("spin4014", "/nAStrb", kAddressStrobe, kAddressStrobe),
    // Kept and stored, never shown.
    lptOptional(checkSetting("check4021", "/nInit", wordBits(kWordSettings, 8, 1), false)),
    lptOptionalChannel("spin4013", "/nInit", kInit, lptInitChannel),
    lptOptional(checkSetting("check4023", "/nIntr", wordBits(kWordSettings, 9, 1), false)),
    lptOptionalChannel("spin4022", "/nIntr", kIntr, lptIntrChannel),
    checkSetting("check4024", "Address Table Report", wordBits(kWordSettings, 12, 1), false,
                 SettingSlot::Left),
    colourSetting("colour4015", "Read Address", kWordColours, 0, 0x3210),
    colourSetting("colour4016", "Write Address", kWordColours, 1, 0x3210),
    colourSetting("colour4017", "Read Data", kWordColours, 2, 0x3210),
    colourSetting("colour4018", "Write Data", kWordColours, 3, 0x3210),
    rangeFromSetting(kWordSettings, 0, "From", "combo4000"),
    rangeToSetting(kWordSettings, 4, "To", nullptr, "combo4001"),
    fixedSetting(roleCountBits(), kFixedRoles), // the dialog adds the optional roles
};
// Catches a changed number of rows, but not two rows swapped; SettingIndex has to be checked by
// hand.
static_assert(std::size(kLptSettingRows) == 27, "the places below follow the rows");

const SettingBox kLptBoxes[] = {
    {"Channel", "picture3000", 0, nullptr},
    {"Color", "picture3001", 1, nullptr},
    {"Range", "picture3002", 1, "Decoded Range"},
};
// The first field of a place is an index into kLptBoxes, with -1 for a row that sits in none of
// them.
constexpr SettingBoxPlace kLptNone = {-1, 0, nullptr, nullptr, 0};
constexpr SettingBoxPlace lptChannelPlace(const char* text, uint16_t flags = 0) {
    return {0, 0, nullptr, text, flags};
}
constexpr SettingBoxPlace kLptColourPlace = {1, 0, nullptr, nullptr, 0};
constexpr uint8_t kLptOptionalFlags = kBoxCaptionOfNext | kBoxKeepOnDefault;
// Same order as kLptSettingRows: row 3 is Data0, 11 to 14 the control lines, 15 to 18 the optional
// boxes and channels, 20 to 23 the colours, 24 and 25 the range.
const SettingBoxPlace kLptPlaces[] = {
    kLptNone,
    kLptNone,
    kLptNone,
    lptChannelPlace("label4003", kBoxRowFree), // the data lines' text under it
    kLptNone,
    kLptNone,
    kLptNone,
    kLptNone,
    kLptNone,
    kLptNone,
    kLptNone,
    lptChannelPlace("label4005"),
    lptChannelPlace("label4006"),
    lptChannelPlace("label4007"),
    lptChannelPlace("label4009"),
    {0, 0, nullptr, nullptr, kLptOptionalFlags},
    lptChannelPlace("label4008", kBoxKeepOnDefault),
    {0, 0, nullptr, nullptr, kLptOptionalFlags},
    lptChannelPlace("label4020", kBoxKeepOnDefault),
    {-1, 0, nullptr, nullptr, 0},
    kLptColourPlace,
    kLptColourPlace,
    kLptColourPlace,
    kLptColourPlace,
    {2, 0, "label3006", nullptr, 0},
    {2, 0, "label3007", nullptr, 0},
    kLptNone,
};
static_assert(std::size(kLptPlaces) == std::size(kLptSettingRows), "one place a row");

} // namespace

const SettingsDeclaration kSettings = {"LPT(EPP) Setting",
                                       kLptSettingRows,
                                       int(std::size(kLptSettingRows)),
                                       0xFFFF, // flags kept by OK ...
                                       1,      // ... and the valid bit set
                                       0,
                                       flagBits(0),
                                       1,
                                       {0, 1, 2, 3},
                                       "Channel"};

const SettingBoxLayout kSettingsLayout = {kLptBoxes, int(std::size(kLptBoxes)), kLptPlaces, true, "", 24};

void writeDefaults(DecodeDataSetting* context) {
    writeDeclaredDefaults(kSettings, context);
}

// Splits the item code into kind and byte: 0x00A50002 is kind 2 with byte 0xA5, so the text is
// "R/D:" and that byte in the record's radix, in the colour of Read Data. IDLE does write its
// text, yet returns 0 and clears colourValid, so it carries no colour.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(context, argument, text, size, &code))
        return 0;
    const uint32_t kind = code & 0xFFFF;
    // Indexed by Kind; the check below must come before the lookup.
    static const char* const kPrefix[] = {"R/A:", "W/A:", "R/D:", "W/D:", "IDLE", "ERR"};
    if (kind > kError)
        return 0;
    if (kind == kIdle) {
        vqplugin::putValueText(text, size, kPrefix[kind]);
        context->colourValid = 0;
        return 0;
    }
    std::string item = kPrefix[kind];
    int palette = kErrorPalette;
    // Error and up have no byte, and colour() would wrap kError (5) to 1, the colour of Write
    // Address; hence the separate error palette.
    if (kind < kIdle) {
        char byte[64];
        lptByteText(context, code, byte, sizeof byte);
        item += byte;
        palette = LPTSettingsView(context).colour(int(kind));
    }
    vqplugin::putValueText(text, size, item.c_str());
    vqplugin::setItemColours(context, palette);
    return 1;
}

// slot is a packed host slot, not a Role: with /nIntr alone enabled, slot 12 is named /nIntr.
// Slots past the enabled roles get their channel number as text.
int32_t channelName(DecodeDataSetting* context, int32_t slot, char* text, int32_t size) {
    if (!context || !text || size <= 0 || slot < 0 || slot >= 256)
        return 0;
    const int r = LPTSettingsView(context).logicalRole(slot);
    if (r >= 0 && r < kRoles)
        snprintf(text, size_t(size), "%s", kRoleNames[r]);
    else
        snprintf(text, size_t(size), "%d", context->roleChannels[slot]);
    return 1;
}

int32_t columns(const DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    vqplugin::writeColumnText(text, size, kLptColumns, kLptColumnCount);
    return 1;
}

uint32_t* columnWidthTable() {
    return g_lptWidths;
}

// One millionth of the sample rate, in samples, but at least 10: a rate of 200000000 gives 200,
// and 5000000 gives 10 instead of 5.
int64_t reportGapLimit(int64_t sampleRate) {
    const int64_t g = sampleRate / 1000000;
    return g < 10 ? 10 : g;
}

} // namespace lpt

using namespace lpt;

// Emits a cycle item, placed at the strobe's fall, when /nWait falls, followed by an IDLE item at
// that change. The optional roles take no part. A cycle still open at the end of the range yields
// no item.
void LPTDecoder::decode(DecodeDataSetting* context) {
    const LPTSettingsView view(context);
    const int data0 = view.roleChannel(kData0);
    const int write = view.roleChannel(kWrite), wait = view.roleChannel(kWait);
    const int dataStrobe = view.roleChannel(kDataStrobe), addressStrobe = view.roleChannel(kAddressStrobe);
    auto inState = [](int ch) { return ch >= 0 && ch < 128; };
    // A state is 16 bytes, so a channel outside 0 to 127 would index past it. The data lines are
    // taken as Data0 and the seven channels above it, whatever the record's slots 1 to 7 hold,
    // hence data0 + 7.
    if (data0 < 0 || data0 + 7 >= 128 || !inState(write) || !inState(wait) || !inState(dataStrobe) ||
        !inState(addressStrobe)) {
        vqplugin::showDecodeMessage("LPT", settingsErrorText());
        return;
    }
    // Selector 0 differs by side: as start it means sample 0, as end it means PositionTable[0]. A
    // selector past the table falls back the same way.
    const uint32_t startSel = uint32_t(view.rangeStartSelector()), endSel = uint32_t(view.rangeEndSelector());
    const int64_t start =
        startSel != 0 && startSel < VQ_POS_COUNT ? int64_t(context->PositionTable[startSel]) : 0;
    const int64_t end = int64_t(context->PositionTable[endSel != 0 && endSel < VQ_POS_COUNT ? endSel : 0]);
    if (end <= start)
        return; // an end before the start: nothing to decode

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    for (int k = 0; k < 8; ++k)
        cursor.addChannel(data0 + k);
    // The four control lines of a state gathered by one lookup for each byte
    // that holds one of them: bit 0 /nWrite, 1 /nWait, 2 /nDStrb, 3 /nAStrb.
    constexpr unsigned kW = 1, kWt = 2, kD = 4, kA = 8;
    // The distinct state bytes that hold control lines, at most four, each with a lookup table of
    // its own. With the lines on channels 8 to 11 there is one byte, number 1, and the value 0x05
    // in it maps to kW | kD.
    int ctrlBytes[4];
    uint8_t ctrlPart[4][256] = {};
    int ctrlByteCount = 0;
    const int control[4] = {write, wait, dataStrobe, addressStrobe};
    for (int i = 0; i < 4; ++i) {
        const int ch = control[i];
        cursor.addChannel(ch);
        int j = 0;
        while (j < ctrlByteCount && ctrlBytes[j] != ch / 8)
            ++j;
        if (j == ctrlByteCount)
            ctrlBytes[ctrlByteCount++] = ch / 8;
        // ORs into the table instead of assigning, because lines that share a byte fill the same
        // table one after another.
        for (unsigned v = 0; v < 256; ++v)
            ctrlPart[j][v] = uint8_t(ctrlPart[j][v] | ((v >> (ch % 8)) & 1u) << i);
    }
    auto controlOf = [&](const uint8_t* st) {
        unsigned v = 0;
        for (int j = 0; j < ctrlByteCount; ++j)
            v |= ctrlPart[j][st[ctrlBytes[j]]];
        return v;
    };
    const int dataByte = data0 >> 3, dataShift = data0 & 7;
    // Keeps the second byte inside the state. Data0 is at most 120 here, so in byte 15 the shift
    // is 0 and the repeated upper half is masked away.
    const int dataNext = dataByte < 15 ? dataByte + 1 : 15;
    // Reads two neighbouring bytes as one 16-bit value, since the data lines may straddle them.
    // With Data0 on channel 4 and bytes 0xA0, 0x05, 0x05A0 >> 4 gives 0x5A.
    auto latch = [&](const uint8_t* st) {
        return uint32_t(((unsigned(st[dataByte]) | unsigned(st[dataNext]) << 8) >> dataShift) & 0xFF);
    };

    uint8_t state[16] = {};
    cursor.seek(start, state);
    // Starting from the real levels keeps a line that is already low from counting as a fall. A
    // cycle begun before the range thus has no opening position and leaves just its IDLE item.
    unsigned prev = controlOf(state);
    int64_t cycleStart = -1; // the last strobe's falling edge; -1 none
    unsigned flags = 0;
    uint32_t byte = 0;
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    // The changes of a batch into `put`: the result arrays' own slots or,
    // where they have none (a host stream), addItem.
    // The item code of each set of cycle flags, and whether it carries the byte.
    uint32_t codeOf[16], byteOf[16];
    for (unsigned f = 0; f < 16; ++f) {
        codeOf[f] = uint32_t(lptKind(f));
        // The mask drops the byte of an Error, so its code is plain kError.
        byteOf[f] = codeOf[f] == kError ? 0 : 0xFF;
    }
    // Generic over put so that the direct and the addItem path share the same logic. A change
    // makes at most two calls, which the room asked for below depends on.
    auto walk = [&](int n, auto put) {
        // The cycle's state in locals for the batch.
        unsigned last = prev, fl = flags;
        int64_t opened = cycleStart;
        uint32_t latched = byte;
        for (int k = 0; k < n; ++k) {
            const unsigned cur = controlOf(states[k]);
            const unsigned moved = cur ^ last;
            if (!moved)
                continue; // a data line moved
            last = cur;
            const int64_t x = at[k];
            // A strobe's fall opens the cycle, its rise latches the byte and
            // the direction (both strobes at one change: both flags).
            const unsigned fell = moved & ~cur & (kD | kA), rose = moved & cur & (kD | kA);
            // A further fall before /nWait ends the cycle moves its start to the later change.
            if (fell)
                opened = x;
            if (rose) {
                latched = latch(states[k]);
                // Address and data flags pile up until /nWait falls, while the direction is
                // replaced at each rise. An address read (5) followed by a data rise with /nWrite
                // high gives 1 + 2 + 4 = 7, which lptKind makes an Error.
                fl = (fl & (kFlagAddress | kFlagData)) | (rose & kA ? kFlagAddress : 0) |
                     (rose & kD ? kFlagData : 0) | (cur & kW ? kFlagRead : kFlagWrite);
            }
            // Tested after the strobes, so that a rise at the same change still counts for this
            // cycle. The cycle goes out before its IDLE, which keeps positions in ascending order.
            if (moved & ~cur & kWt) {
                if (opened >= 0)
                    put(opened, codeOf[fl] | (latched & byteOf[fl]) << 16);
                put(x, uint32_t(kIdle));
                opened = -1;
                fl = 0;
            }
        }
        // Written back so that a cycle can span two batches.
        prev = last;
        flags = fl;
        cycleStart = opened;
        byte = latched;
    };
    int n;
    while ((n = cursor.nextChanges(at, states, kBatch)) > 0) {
        if (!progress.update(at[0]))
            return; // aborted: the items so far stay
        // Two slots a change is the worst case. The lambda advances both pointers, so commitTo
        // receives the ends of what was really written.
        int64_t* toPosition = positions.room(2 * n);
        uint32_t* toCode = toPosition ? codes.room(2 * n) : nullptr;
        if (!toCode) {
            walk(n, [this](int64_t p, uint32_t c) { addItem(p, c); });
            continue;
        }
        walk(n, [&](int64_t p, uint32_t c) {
            *toPosition++ = p;
            *toCode++ = c;
        });
        positions.commitTo(toPosition);
        codes.commitTo(toCode);
    }
    // With a report name set, the maximum is left to buildReport, which sets it after its rows.
    if (!context->reportName[0])
        setProgressWord(context, VQ_PROGRESS_MAX);
}

void LPTDecoder::buildReport(DecodeDataSetting* context, int64_t items) {
    // Rows gather in a temporary file of our own first.
    writeSection(context, items, true);
    setProgressWord(context, VQ_PROGRESS_MAX);
}

// Gathers up to sixteen bytes of one kind into a row. A row is written when the next one opens,
// because its ASCII text is not complete before then.
void LPTDecoder::writeReport(paReportWriter* w, DecodeDataSetting* c) {
    if (LPTSettingsView(c).addressTableReport()) {
        writeAddressTableReport(w, c);
        return;
    }
    for (int i = 0; i < kLptColumnCount; ++i)
        w->setColumnName(i, kLptColumns[i]);
    lptColourPairs(w, c);
    w->writeHeader();
    for (int i = 0; i < kLptColumnCount; ++i)
        w->setColumnColour(i, kLptPlainPair);
    const int64_t n = itemCount();
    const int32_t step = lptProgressStep(n);
    const int64_t gap = reportGapLimit(c->sampleRate);
    // The 256 byte texts, made once a pass.
    struct ByteText {
        char text[64];
        int length;
    };
    std::unique_ptr<ByteText[]> bytes(new ByteText[256]);
    for (uint32_t b = 0; b < 256; ++b) {
        // The kind given here has no effect, as lptByteText looks at the byte alone; the texts
        // serve all four cycle kinds.
        lptByteText(c, cycleCode(kReadData, b), bytes[b].text, sizeof bytes[b].text);
        bytes[b].length = int(strlen(bytes[b].text));
    }
    const ReportItems items = reportItems(c);
    bool open = false;
    int prevKind = -1, values = 0;
    int64_t prevPosition = 0;
    char ascii[20];
    // The word is 750 + j / step: it changes only at a multiple of step.
    int64_t nextStep = 0;
    int32_t progress = 750;
    for (int64_t j = 0; reportContinues(c, j, n); ++j) {
        if (j == nextStep) {
            setProgressWord(c, progress++);
            nextStep += step;
        }
        const uint32_t code = items.code(j);
        const int64_t position = items.position(j);
        const int kind = int(code & 0xFFFF);
        // Skipped before prevKind is touched, so the IDLE between two cycles does not split their
        // row.
        if (kind == kIdle)
            continue;
        // values <= 15 leaves room for a sixteenth byte. The gap runs from item start to item
        // start: with a limit of 200, items at 1000 and 1200 share a row, while 1201 opens a new
        // one. Errors within the gap share a row too, as they add no values.
        const bool continues =
            open && kind == prevKind && values <= 15 && (prevPosition <= 0 || position - prevPosition <= gap);
        if (!continues) {
            if (open) {
                ascii[values] = 0;
                w->setCell(kLptAsciiColumn, ascii, values);
                w->writeRow();
            }
            open = true;
            values = 0;
            w->setTime(position);
            const int pair = kind < kIdle ? kind : kLptErrorPair;
            w->setColumnColour(0, pair);
            w->setColumnColour(1, pair);
            if (kind < kIdle) {
                if (kind == kReadAddress || kind == kReadData)
                    w->setCell(0, "Read", 4);
                else
                    w->setCell(0, "Write", 5);
                if (kind <= kWriteAddress)
                    w->setCell(1, "Address", 7);
                else
                    w->setCell(1, "Data", 4);
            } else {
                w->setCell(0, "Error", 5);
            }
        }
        if (kind < kIdle) {
            const uint32_t b = (code >> 16) & 0xFF;
            // D0 is column 2, so the sixteenth value (values 15) lands in column 17, just before
            // ASCII.
            w->setCell(2 + values, bytes[b].text, bytes[b].length);
            ascii[values++] = b >= 0x1F && b <= 0x7E ? char(b) : '.';
        }
        prevKind = kind;
        prevPosition = position;
    }
    // No later item closes the last row, so its ASCII cell is filled here.
    if (open) {
        ascii[values] = 0;
        w->setCell(kLptAsciiColumn, ascii, values);
    }
}

// Pairs an address with the data item after it. Address 05, data 11, data 12 make two rows: the
// first with 05 and 11, the second with 12 in the Data column.
void LPTDecoder::writeAddressTableReport(paReportWriter* w, DecodeDataSetting* c) {
    LPTAddressTable table;
    const bool named = table.open(reinterpret_cast<const void*>(uintptr_t(c->reserved168))) > 0;
    // Names come from the first section alone; without a table the addresses appear as bare
    // values.
    if (named)
        table.loadEntries(table.sectionName(0));
    w->setColumnName(0, "Address");
    w->setColumnName(1, "Data");
    lptColourPairs(w, c);
    w->writeHeader();
    w->setColumnColour(0, kLptPlainPair);
    w->setColumnColour(1, kLptPlainPair);
    const int64_t n = itemCount();
    const int32_t step = lptProgressStep(n);
    bool first = true;
    int prevKind = -1;
    for (int64_t j = 0; reportContinues(c, j, n); ++j) {
        setProgressWord(c, int32_t(750 + j / step));
        const uint32_t code = codes.at(j);
        const int64_t position = positions.at(j);
        const int kind = int(code & 0xFFFF);
        if (kind == kIdle)
            continue;
        char value[100];
        lptByteText(c, code, value, sizeof value);
        const bool address = kind <= kWriteAddress, data = kind == kReadData || kind == kWriteData;
        const bool prevData = prevKind == kReadData || prevKind == kWriteData;
        // An Error opens a row of its own too, so that it never takes the
        // place of the address before it.
        if (first) {
            w->setTime(position);
            first = false;
        } else if (address || (data && prevData) || prevKind == kError || kind == kError) {
            w->writeRow();
            w->setTime(position);
        }
        if (address) {
            // Both arms of the conditional end as a temporary string, which this reference keeps
            // alive to the end of the block. A name CTRL for the text 05 is shown as CTRL(05).
            const std::string& name = named ? table.lookup((code >> 16) & 0xFF) : std::string();
            w->setCell(0, name.empty() ? value : vqplugin::formatText("%s(%s)", name.c_str(), value).c_str());
        } else if (data) {
            w->setCell(1, value);
        } else {
            w->setCell(0, "Error");
        }
        prevKind = kind;
    }
}
