#include "plugins/j1850/VkJ1850.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paEdgeWalk.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace j1850 {

const Manufacturer kManufacturers[2] = {{"GM", 1}, {"Chrysler", 0}};

const char* settingsErrorText() {
    return "Settings error: sample rate 0, no pulse can be timed";
}

namespace {

uint32_t g_widths[8] = {170, 250, 80, 250, 250, 80, 250, 0};
const uint32_t kVpwWidths[7] = {170, 250, 80, 270, 250, 80, 250};
const uint32_t kPwmWidths[7] = {170, 250, 80, 250, 80, 250, 250};
const char* const kVpwColumns[7] = {"SOF/BRK", "Data", "Data CRC", "NB", "IFR", "IFR CRC", "Information"};
const char* const kPwmColumns[6] = {"SOF/BRK", "Data", "Data CRC", "IFR", "IFR CRC", "Information"};

uint32_t options(const DecodeDataSetting* c) {
    return uint32_t(c->settingWords[kWordOptions]);
}

int nibble(const DecodeDataSetting* c, int index) {
    return int((uint32_t(c->settingWords[kWordColours]) >> (4 * index)) & 0xFu);
}

} // namespace

namespace {

constexpr uint32_t kJ1850DefaultColours = 0xF05943A6u; // SOF 6, DATA 10, EOD 3, NB 4, IFR 9, EOF 5, IFS 0, BRK 15
// Index 0 sets the option bit, index 1 clears it.
const int32_t kJ1850FirstSets[] = {1, 0};
const vqplugin::SettingChoice kJ1850BitOrders[] = {{"LSB First", "lsbFirst"}, {"MSB First", "msbFirst"}};
const vqplugin::SettingChoice kJ1850Methods[] = {{"PWM", "pwm"}, {"VPW", "vpw"}};
const vqplugin::SettingChoice kJ1850Makers[] = {{kManufacturers[0].name, nullptr}, {kManufacturers[1].name, nullptr}};

constexpr vqplugin::Setting j1850VpwDefault(int slot) {
    return vqplugin::fixedSetting(vqplugin::wordBits(kWordTiming + slot), kVpwDefaults[slot],
                                  vqplugin::kWrittenByDefaults);
}

const vqplugin::Setting kJ1850SettingRows[] = {
    vqplugin::channelSetting("channel", "Channel", 0),
    vqplugin::storedAs(
        vqplugin::radioSetting("Bit Order", vqplugin::wordBits(kWordOptions, 8, 1), 1, kJ1850BitOrders, 2),
        kJ1850FirstSets),
    vqplugin::checkSetting("invertWaveform", "Invert Waveform", vqplugin::wordBits(kWordOptions, 10, 1),
                           false, vqplugin::SettingSlot::Left),
    vqplugin::keptByDefault(vqplugin::inGroup(
        vqplugin::choiceSetting("manufacturer", nullptr, vqplugin::wordBits(kWordManufacturer), 0,
                                kJ1850Makers, 2, vqplugin::SettingSlot::Left),
        "Manufacture")),
    vqplugin::colourSetting("colourSof", "SOF", kWordColours, 0, kJ1850DefaultColours),
    vqplugin::colourSetting("colourData", "DATA", kWordColours, 1, kJ1850DefaultColours),
    vqplugin::colourSetting("colourEod", "EOD", kWordColours, 2, kJ1850DefaultColours),
    vqplugin::colourSetting("colourNb", "NB", kWordColours, 3, kJ1850DefaultColours),
    vqplugin::colourSetting("colourIfr", "IFR", kWordColours, 4, kJ1850DefaultColours),
    vqplugin::colourSetting("colourEof", "EOF", kWordColours, 5, kJ1850DefaultColours),
    vqplugin::colourSetting("colourIfs", "IFS", kWordColours, 6, kJ1850DefaultColours),
    vqplugin::colourSetting("colourBrk", "BRK", kWordColours, 7, kJ1850DefaultColours),
    vqplugin::rangeFromSetting(kWordOptions, 0),
    vqplugin::rangeToSetting(kWordOptions, 4),
    vqplugin::radiosAcross(
        vqplugin::storedAs(vqplugin::radioSetting("Transfer Method", vqplugin::wordBits(kWordOptions, 9, 1),
                                                  1, kJ1850Methods, 2, vqplugin::SettingSlot::Right),
                           kJ1850FirstSets)),
    // The defaults time VPW; OK writes the chosen coding's slots (the dialog's).
    j1850VpwDefault(0),
    j1850VpwDefault(1),
    j1850VpwDefault(2),
    j1850VpwDefault(3),
    j1850VpwDefault(4),
    j1850VpwDefault(5),
};

} // namespace

// The flags byte cleared and the valid bit set; the colour, option,
// manufacturer and six timing words written whole (OK's hook the other three).
const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"J1850 Settings",
                                                 kJ1850SettingRows,
                                                 int(std::size(kJ1850SettingRows)),
                                                 0xFF00,
                                                 1,
                                                 0x1FFu,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {6, 10, 9, 15},
                                                 "Channel",
                                                 nullptr,
                                                 "",
                                                 true});

void writeDefaults(DecodeDataSetting* c) {
    vqplugin::writeDeclaredDefaults(kSettings, c);
}

uint32_t* columnWidths() {
    return g_widths;
}

int32_t columns(const DecodeDataSetting* c, char* text, int32_t size) {
    const bool pwm = (options(c) & kOptPwm) != 0;
    return vqplugin::writeColumnText(text, size, pwm ? kPwmColumns : kVpwColumns, pwm ? 6 : 7) ? 1 : 0;
}

int32_t channelName(const DecodeDataSetting* c, int role, char* text, int32_t size) {
    if (!text || size <= 0)
        return 0;
    char label[32];
    const int channel = role >= 0 && role < 256 ? c->roleChannels[role] : 0;
    vqplugin::channelLabel(c->displayFlags, channel, label, sizeof label);
    snprintf(text, size_t(size), "%s %s", label, "J1850");
    return 1;
}

int32_t dataConv(DecodeDataSetting* c, uint64_t codeOrList, char* text, int32_t size) {
    // The codes of one position: the first is the item.
    uint32_t code = 0;
    if (!vqplugin::dataConvCode(c, codeOrList, &code))
        return 0;
    c->colourValid = 24;
    const uint32_t kind = code & kKindMask, payload = code & kPayloadMask;
    if (kind == kIdle) {
        c->colourValid = 0;
        return 0;
    }
    const bool shortForm = (c->displayFlags & 0x400u) != 0;
    char v[128] = {};
    const bool nb = kind == kNb;
    vqplugin::formatValueAscii(c->displayFlags, nb ? (payload & 1u) : (payload & 0xFFu), c->displayRadix,
                               nb ? 1 : 8, v, sizeof v);
    int palette = 0;
    const char* fixed = nullptr; // a text without a value
    const char* longForm = nullptr;
    switch (kind) {
    case kErrorFrame:
        palette = 14;
        break;
    case kBreak:
        palette = nibble(c, 7);
        fixed = shortForm ? "B" : "Break";
        break;
    case kIfs:
        palette = nibble(c, 6);
        fixed = shortForm ? "I" : "IFS";
        break;
    case kEof:
        palette = nibble(c, 5);
        fixed = shortForm ? "E" : "EOF";
        break;
    case kIfrByte:
        palette = nibble(c, 4);
        longForm = "IFR: %s";
        break;
    case kNb:
        palette = nibble(c, 3);
        longForm = "NB: %s";
        break;
    case kEod:
        palette = nibble(c, 2);
        fixed = shortForm ? "E" : "EOD";
        break;
    case kIfrCrcBad:
    case kDataCrcBad:
        palette = 14;
        longForm = "CRC: %s";
        break;
    case kIfrCrcGood:
    case kDataCrcGood:
        palette = 11;
        longForm = "CRC: %s";
        break;
    case kDataByte:
        palette = nibble(c, 1);
        longForm = "Data: %s";
        break;
    case kSof:
        palette = nibble(c, 0);
        fixed = shortForm ? "S" : "SOF";
        break;
    default:
        break;
    }
    if (text && size > 0) {
        if (kind == kErrorFrame) {
            if (shortForm)
                snprintf(text, size_t(size), "%s", "Err");
            else
                snprintf(text, size_t(size), "Error Frame. Extra bits amount: %d", int(payload));
        } else if (fixed) {
            snprintf(text, size_t(size), "%s", fixed);
        } else if (longForm) {
            if (shortForm)
                snprintf(text, size_t(size), "%s", v);
            else
                snprintf(text, size_t(size), longForm, v);
        } else if (code == kSettingsError) {
            snprintf(text, size_t(size), "%s", settingsErrorText());
            palette = 14;
        }
        // Kinds 0 and 15 otherwise: the buffer is left as it is.
    }
    vqplugin::setItemColours(c, palette);
    return 1;
}

} // namespace j1850

using namespace j1850;

// ---- decoder ----

void VkJ1850::decode(DecodeDataSetting* context) {
    decodeRun(context);
}

namespace {

// A count of samples from a double, saturated where the cast would not be defined.
int64_t toSamples(double x, double low, double high) {
    return x <= low ? int64_t(low) : x >= high ? int64_t(high) : int64_t(x);
}

} // namespace

int64_t VkJ1850::samples(int slot) const {
    const double t = double(m_timing[slot]) / 1000.0;
    // Truncated to 32 bits as the device's counts are, saturated at their ends.
    return toSamples(double(m_rate) * t / 1000000.0, double(INT32_MIN), double(INT32_MAX));
}

VkJ1850::Window VkJ1850::window(int slot, double loFactor, double hiFactor, bool aboveLow) const {
    // The sample counts n whose time n * 10^6 / rate (in doubles) lies in
    // [lo t, hi t] (above lo t when `aboveLow`; no end when hi is infinite):
    // found once, so the walks compare integers. Counts stay below 2^52,
    // where doubles still tell them apart.
    const double t = double(m_timing[slot]) / 1000.0;
    const double lo = loFactor * t, hi = hiFactor * t, most = 4503599627370496.0;
    auto time = [this](int64_t n) { return double(n) * 1000000.0 / double(m_rate); };
    auto below = [&](int64_t n) { return aboveLow ? time(n) <= lo : time(n) < lo; };
    Window w;
    if (!(hi > 0) || !(lo >= 0))
        return w; // empty
    int64_t a = toSamples(lo * double(m_rate) / 1000000.0, 1, most);
    while (a > 1 && !below(a - 1))
        --a;
    while (a < int64_t(most) && below(a))
        ++a;
    int64_t b = int64_t(most);
    if (hi < most) {
        b = toSamples(hi * double(m_rate) / 1000000.0 + 1, 0, most);
        while (b > 0 && time(b) > hi)
            --b;
        while (b < int64_t(most) && time(b + 1) <= hi)
            ++b;
    }
    w.lo = a;
    w.hi = b;
    return w;
}

void VkJ1850::settingsRange(int64_t* start, int64_t* end) const {
    const uint32_t opts = options(m_context);
    const uint32_t s = opts & 0xFu, e = (opts >> 4) & 0xFu;
    *start = s >= 1 && s <= 6 ? int64_t(m_context->PositionTable[s]) : 0;
    *end = e >= 1 && e <= 6 ? int64_t(m_context->PositionTable[e]) : int64_t(m_context->PositionTable[0]) - 1;
    if (*start > *end)
        std::swap(*start, *end);
}

bool VkJ1850::decodeRun(DecodeDataSetting* context) {
    m_context = context;
    const uint32_t opts = options(context);
    const int channel = context->roleChannels[0];
    m_channel = channel >= 0 && channel < 128 ? channel : 0;
    m_invert = (opts & kOptInvert) ? 1 : 0;
    m_lsb = (opts & kOptLsbFirst) != 0;
    const int manufacturer = context->settingWords[kWordManufacturer];
    m_nbWithCrc = kManufacturers[manufacturer == 1 ? 1 : 0].nbWithCrc;
    for (int i = 0; i < 9; ++i)
        m_timing[i] = context->settingWords[kWordTiming + i];
    m_rate = context->sampleRate;

    // Selectors: 0 the buffer head (start) or the capture end less one (end),
    // 1..6 an entry of the position table.
    int64_t start = 0, end = 0;
    settingsRange(&start, &end);
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    cursor.addChannel(m_channel);
    m_cursor = &cursor;
    m_start = cursor.rangeStart();
    m_end = cursor.rangeEnd();
    m_frameState = 0;
    m_frameBytes = 0;
    m_pendingIdle = false;
    m_pendingIfs = -1;
    m_data.clear();
    m_ifr.clear();
    bool ran;
    if (m_rate <= 0) {
        // No time base for any pulse: said once, nothing decoded.
        addItem(m_start, kIdle);
        addItem(m_start, kSettingsError);
        addItem(m_end, kIdle);
        ran = true;
    } else {
        ran = (opts & kOptPwm) ? decodePwm() : decodeVpw();
    }
    m_cursor = nullptr;
    return ran;
}

void VkJ1850::updateColumnWidths(DecodeDataSetting* context) {
    memcpy(columnWidths(), (options(context) & kOptPwm) ? kPwmWidths : kVpwWidths, sizeof kVpwWidths);
}

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "bit packing reads the lowest byte first");

// Eight bits of a list, one a byte, as the byte they make in wire order
// (the first bit the top one) or the other way round; one multiply
// gathers them.
uint32_t wireByte(const uint8_t* bits) {
    uint64_t x;
    memcpy(&x, bits, 8);
    return uint32_t((x * 0x8040201008040201ull) >> 56);
}

uint32_t lsbFirstByte(const uint8_t* bits) {
    uint64_t x;
    memcpy(&x, bits, 8);
    return uint32_t((x * 0x0102040810204080ull) >> 56);
}

struct CrcTable {
    uint8_t next[256];
    CrcTable() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i;
            for (int k = 0; k < 8; ++k)
                r = ((r << 1) ^ ((r & 0x80u) ? 0x1Du : 0u)) & 0xFFu;
            next[i] = uint8_t(r);
        }
    }
};
const CrcTable kCrc;

} // namespace

uint8_t j1850::crc8(const uint8_t* bits, int count) {
    // The register a byte at a time, a bit at a time only past the last whole byte.
    uint32_t r = 0xFF;
    int i = 0;
    for (; i + 8 <= count; i += 8)
        r = kCrc.next[r ^ wireByte(bits + i)];
    for (; i < count; ++i) {
        const uint32_t top = (r >> 7) & 1u;
        r = (r << 1) & 0xFFu;
        if (top != bits[i])
            r ^= 0x1Du;
    }
    return uint8_t(~r);
}

void VkJ1850::emitBytes(const BitList& list, int64_t count, uint32_t kind) {
    for (int64_t j = 0; j < count && 8 * j + 7 < BitList::kKept; ++j) {
        const uint8_t* bits = list.bit + 8 * j;
        addItem(list.position[8 * j], kind + (m_lsb ? lsbFirstByte(bits) : wireByte(bits)));
    }
}

void VkJ1850::closeBlock(BitList& list, uint32_t kind) {
    // Callers close at most 96 bits: a whole frame.
    const int64_t n = list.total < 96 ? list.total : 96;
    if (n < 8) {
        // Too short for a CRC byte: the bits become what bytes they make.
        list.clear();
        return;
    }
    const uint8_t computed = crc8(list.bit, int(n - 8));
    emitBytes(list, (n - 8) / 8, kind);
    const uint8_t* last = list.bit + (n - 8);
    const uint32_t received = m_lsb ? lsbFirstByte(last) : wireByte(last);
    const bool good = computed == received;
    const uint32_t code =
        kind == kDataByte ? (good ? kDataCrcGood : kDataCrcBad) : (good ? kIfrCrcGood : kIfrCrcBad);
    addItem(list.position[n - 8], code + received);
    list.clear();
}

void VkJ1850::flushError(BitList& list, uint32_t kind) {
    const int64_t n = list.total;
    if (n == 0)
        return;
    auto errorItem = [](int64_t extra) {
        return kErrorFrame + uint32_t(extra < int64_t(kPayloadMask) ? extra : int64_t(kPayloadMask));
    };
    if (n > 96) {
        // Past the byte limit: twelve bytes with their CRC test, and every
        // later bit counted, whole bytes among them too.
        const int64_t firstRest = list.position[96];
        list.total = 96;
        closeBlock(list, kind);
        addItem(firstRest, errorItem(n - 96));
        return;
    }
    if (n % 8 == 0) {
        closeBlock(list, kind);
        return;
    }
    const int64_t k = n / 8;
    emitBytes(list, k, kind);
    addItem(list.position[8 * k], errorItem(n - 8 * k));
    list.clear();
}

void VkJ1850::addIdleBefore(int64_t start) {
    if (m_pendingIdle && m_idleFrom < start)
        addItem(m_idleFrom, kIdle);
    m_pendingIdle = false;
}

void VkJ1850::breakFrame(BitList& list, uint32_t kind, int64_t idleFrom) {
    flushError(list, kind);
    m_frameState = 0;
    m_frameBytes = 0;
    m_pendingIdle = true;
    m_idleFrom = idleFrom;
}

void VkJ1850::endOfFrame(int64_t eof, int64_t ifs, int64_t idle) {
    addItem(eof, kEof);
    addItem(ifs, kIfs);
    addItem(idle, kIdle);
    m_pendingIdle = false;
}

bool VkJ1850::classifyVpwPulse(BitList& list, const Window& shortPulse, const Window& longPulse,
                               int64_t length, int64_t position, int activeValue) {
    if (shortPulse.holds(length))
        list.push(position, activeValue);
    else if (longPulse.holds(length))
        list.push(position, activeValue ^ 1);
    else
        return false;
    m_pendingIdle = false;
    return true;
}

bool VkJ1850::classifyPwmBit(BitList& list, const Window& phase1, const Window& phase0, int64_t length,
                             int64_t position) {
    if (phase1.holds(length))
        list.push(position, 1);
    else if (phase0.holds(length))
        list.push(position, 0);
    else
        return false;
    m_pendingIdle = false;
    return true;
}

void VkJ1850::flushOpenFrame() {
    if (!m_data.empty())
        flushError(m_data, kDataByte);
    else if (!m_ifr.empty())
        flushError(m_ifr, kIfrByte);
}

int VkJ1850::startLevel() {
    uint8_t state[16] = {};
    m_cursor->seek(m_start, state);
    return levelOf(state);
}

// Inlined into each decode, so that the step's state stays in its registers.
template <bool Debounced, typename Step>
__attribute__((always_inline)) inline bool VkJ1850::walkTransitions(int level, int64_t glitch, Step step) {
    paProgress progress(m_context, m_start, m_end, 0);
    const int invert = m_invert;
    // Debounced, each transition waits for the next one: a pulse shorter than
    // `glitch` takes both of its edges away.
    bool held = false;
    int64_t heldAt = 0;
    int heldLevel = 0;
    const bool ran =
        vqplugin::walkLineChanges(*m_cursor, m_channel, progress, false, [&](bool high, int64_t p) {
            const int next = int(high) ^ invert;
            if (next == level)
                return;
            level = next;
            if (!Debounced) {
                step(p, next);
                return;
            }
            if (held) {
                held = false;
                if (p - heldAt < glitch)
                    return;
                step(heldAt, heldLevel);
            }
            heldAt = p;
            heldLevel = next;
            held = true;
        });
    if (!ran) {
        m_data.clear();
        m_ifr.clear();
        return false;
    }
    if (held)
        step(heldAt, heldLevel);
    return true;
}

bool VkJ1850::decodeVpw() {
    // The receive windows of the bus standard, for its nominal 64, 128, 200,
    // 280 and 300 us: short above 34 up to 96 us, long above 96 up to 163,
    // SOF and EOD above 163 up to 239, EOF (passive) and break (active) above
    // 239; other nominal times scale them. Comparator interfaces stretch
    // active pulses by tens of microseconds, which +-10 % cannot take.
    m_short = window(kT1, 34.0 / 64, 96.0 / 64, true);
    m_long = window(kT2, 96.0 / 128, 163.0 / 128, true);
    m_sofEod = window(kT3, 163.0 / 200, 239.0 / 200, true);
    m_brk = window(kT5, 239.0 / 300, kNoEnd, true);
    m_eof = window(kT4, 239.0 / 280, kNoEnd, true);
    m_sEof = samples(kT4);
    m_sIfs = samples(kT6);
    int D = startLevel();
    int64_t F = m_start;
    m_crcInIfr = false;
    addItem(m_start, kIdle);
    // The lengths that are a plain data bit after each level: the short and
    // long windows where they meet and no frame symbol of the level lies in
    // them (none otherwise). Those bits are taken inline, all else out of line.
    // Outside a frame no length is one: 2^63 lies above any length taken from it.
    struct BitWindows {
        uint64_t lo[2];
        uint64_t span[2];
    };
    BitWindows windows[2] = {{{uint64_t(1) << 63, uint64_t(1) << 63}, {0, 0}},
                             {{uint64_t(1) << 63, uint64_t(1) << 63}, {0, 0}}};
    const bool meet = m_short.lo <= m_short.hi && m_long.lo <= m_long.hi && m_short.lo <= m_long.lo &&
                      m_short.hi + 1 >= m_long.lo;
    const int64_t bitFirst = m_short.lo, bitLast = std::max(m_short.hi, m_long.hi);
    auto clear = [&](const Window& w) { return w.lo > w.hi || w.lo > bitLast || w.hi < bitFirst; };
    if (meet && clear(m_eof) && clear(m_sofEod)) {
        windows[1].lo[0] = uint64_t(bitFirst);
        windows[1].span[0] = uint64_t(bitLast - bitFirst);
    }
    if (meet && clear(m_brk)) {
        windows[1].lo[1] = uint64_t(bitFirst);
        windows[1].span[1] = uint64_t(bitLast - bitFirst);
    }
    // What the inline bits read, in locals: the out-of-line steps may write
    // any member.
    const int64_t shortLast = m_short.hi, end = m_end;
    // The frame state and the open list's count in locals, handed back
    // around the out-of-line work. Inside a frame no idle is pending.
    int state = m_frameState;
    BitList* list = state == 4 ? &m_ifr : &m_data;
    const BitWindows* bits = &windows[state == 1 || state == 4];
    int64_t total = list->total;
    auto step = [&](int64_t p, int L) {
        const int64_t d = p - F;
        if (__builtin_expect(uint64_t(d) - bits->lo[D] <= bits->span[D], 1)) {
            // A short pulse is the bit of its level, a long one the other.
            if (total < BitList::kKept) {
                list->position[total] = F;
                list->bit[total] = uint8_t(int(d <= shortLast) ^ D ^ 1);
            }
            ++total;
        } else {
            list->total = total;
            vpwPulse(F, p, D);
            state = m_frameState;
            list = state == 4 ? &m_ifr : &m_data;
            bits = &windows[state == 1 || state == 4];
            total = list->total;
        }
        if (p <= end) {
            F = p;
            D = L;
        }
    };
    // Edges bounce through the interface: pulses under 5 us are none.
    const int64_t glitch = int64_t(std::ceil(double(m_rate) * kVpwGlitchUs / 1000000.0));
    if (!walkTransitions<true>(D, glitch, step))
        return false;
    list->total = total;
    if (m_frameState == 1 || m_frameState == 4) {
        if (D == 1) {
            flushOpenFrame();
        } else if (F + m_sIfs > m_end) {
            flushOpenFrame();
            addItem(F, kIdle);
        } else if (m_frameState == 1) {
            if (m_data.wholeBytes() && m_data.total <= 96) {
                closeBlock(m_data, kDataByte);
                endOfFrame(F, F + m_sEof, F + m_sIfs);
            } else {
                flushError(m_data, kDataByte);
                addItem(F, kIdle);
            }
        } else if (m_ifr.wholeBytes() && m_frameBytes + m_ifr.bytes() <= 12) {
            closeIfr(m_crcInIfr);
            endOfFrame(F, F + m_sEof, F + m_sIfs);
        } else {
            flushError(m_ifr, kIfrByte);
            addItem(F, kIdle);
        }
    }
    addItem(m_end, kIdle);
    m_data.clear();
    m_ifr.clear();
    return true;
}

void VkJ1850::vpwPulse(int64_t F, int64_t p, int D) {
    const int64_t d = p - F;
    if (D == 1) {
        // An active pulse ended. A break is taken in any frame state.
        if (m_brk.holds(d)) {
            takeBreak(F, kEof, p, p + m_sIfs);
            m_pendingIfs = p + m_sEof;
        }
        switch (m_frameState) {
        case 0:
            if (m_sofEod.holds(d))
                openFrame(F);
            break;
        case 1:
            if (!classifyVpwPulse(m_data, m_short, m_long, d, F, 1))
                breakFrame(m_data, kDataByte, p);
            break;
        case 3:
            if (m_short.holds(d) || m_long.holds(d)) {
                const int nb = m_short.holds(d) ? 1 : 0;
                m_crcInIfr = nb == m_nbWithCrc;
                addItem(F, kNb + uint32_t(nb));
                m_frameState = 4;
                m_pendingIdle = false;
            } else {
                breakFrame(m_data, kDataByte, p);
            }
            break;
        case 4:
            if (!classifyVpwPulse(m_ifr, m_short, m_long, d, F, 1))
                breakFrame(m_ifr, kIfrByte, p);
            break;
        default:
            break;
        }
    } else if (m_frameState == 1) {
        // A passive pulse ended inside the data.
        if (m_eof.holds(d)) {
            m_frameState = 0;
            if (m_data.wholeBytes() && m_data.total <= 96) {
                closeBlock(m_data, kDataByte);
                endOfFrame(F, std::min(F + m_sEof, p), std::min(F + m_sIfs, p));
            } else {
                breakFrame(m_data, kDataByte, p);
            }
        } else if (m_sofEod.holds(d)) {
            if (m_data.wholeBytes() && m_data.bytes() <= 12) {
                m_frameBytes += m_data.bytes();
                closeBlock(m_data, kDataByte);
                addItem(F, kEod);
                m_frameState = 3;
                m_pendingIdle = false;
            } else {
                breakFrame(m_data, kDataByte, p);
            }
        } else if (!classifyVpwPulse(m_data, m_short, m_long, d, F, 0)) {
            breakFrame(m_data, kDataByte, p);
        }
    } else if (m_frameState == 4) {
        if (m_eof.holds(d)) {
            m_frameState = 0;
            if (m_ifr.wholeBytes() && m_frameBytes + m_ifr.bytes() <= 12) {
                closeIfr(m_crcInIfr);
                endOfFrame(F, std::min(F + m_sEof, p), std::min(F + m_sIfs, p));
            } else {
                breakFrame(m_ifr, kIfrByte, p);
            }
        } else if (!classifyVpwPulse(m_ifr, m_short, m_long, d, F, 0)) {
            breakFrame(m_ifr, kIfrByte, p);
        }
    }
}

void VkJ1850::openFrame(int64_t sof) {
    addIdleBefore(sof);
    addItem(sof, kSof);
    m_frameState = 1;
    m_frameBytes = 0;
}

void VkJ1850::takeBreak(int64_t from, uint32_t endCode, int64_t endAt, int64_t idleFrom) {
    flushOpenFrame();
    addItem(from, kBreak);
    addItem(endAt, endCode);
    m_pendingIdle = true;
    m_idleFrom = idleFrom;
    m_data.clear();
    m_ifr.clear();
    m_frameBytes = 0;
    m_frameState = 0;
}

void VkJ1850::closeIfr(bool withCrc) {
    if (withCrc) {
        closeBlock(m_ifr, kIfrByte);
    } else {
        emitBytes(m_ifr, m_ifr.bytes(), kIfrByte);
        m_ifr.clear();
    }
}

bool VkJ1850::decodePwm() {
    const Window phase1 = window(kT1), phase0 = window(kT2), bitTime = window(kT3), sofEod = window(kT4),
                 activeSof = window(kT7), activeBrk = window(kT8);
    const int64_t sBit = samples(kT3), sEof = samples(kT5), sIfs = samples(kT6), sBrkIfs = samples(kT9);
    int P = startLevel();
    int64_t K = m_start, M = m_start;
    addItem(m_start, kIdle);
    auto endFrame = [&] { endOfFrame(K + sBit, K + sEof, K + sIfs); };
    const bool ran = walkTransitions<false>(P, 0, [&](int64_t p, int L) {
        if (L == 1) {
            // A period ended: W its active phase, V the whole period.
            const int64_t W = M - K, V = p - K;
            if (activeBrk.holds(W) && V >= sBrkIfs)
                takeBreak(K, kIfs, M, M + sIfs);
            switch (m_frameState) {
            case 0:
                if (sofEod.holds(V) && activeSof.holds(W))
                    openFrame(K);
                break;
            case 1:
                if (bitTime.holds(V)) {
                    if (!classifyPwmBit(m_data, phase1, phase0, W, K))
                        breakFrame(m_data, kDataByte, p);
                } else if (V >= sIfs || V <= sEof) {
                    // The last data bit: an IFR follows unless the pause is an IFS.
                    if (!classifyPwmBit(m_data, phase1, phase0, W, K) || !m_data.wholeBytes() ||
                        m_data.bytes() > 12) {
                        breakFrame(m_data, kDataByte, K + sBit);
                        break;
                    }
                    m_frameBytes += m_data.bytes();
                    closeBlock(m_data, kDataByte);
                    if (V >= sIfs) {
                        endFrame();
                        m_frameBytes = 0;
                        m_frameState = 0;
                    } else {
                        m_ifr.clear();
                        addItem(K + sBit, kEod);
                        m_frameState = 4;
                    }
                    m_pendingIdle = false;
                }
                break;
            case 4:
                if (bitTime.holds(V)) {
                    if (!classifyPwmBit(m_ifr, phase1, phase0, W, K))
                        breakFrame(m_ifr, kIfrByte, K + sBit);
                } else if (V >= sIfs) {
                    if (classifyPwmBit(m_ifr, phase1, phase0, W, K) && m_ifr.wholeBytes() &&
                        m_frameBytes + m_ifr.bytes() <= 12) {
                        closeBlock(m_ifr, kIfrByte); // a PWM IFR always carries a CRC
                        endFrame();
                        m_frameState = 0;
                        m_frameBytes = 0;
                    } else {
                        breakFrame(m_ifr, kIfrByte, K + sBit);
                    }
                } else {
                    breakFrame(m_ifr, kIfrByte, K + sEof);
                }
                break;
            default:
                break;
            }
        }
        if (p <= m_end) {
            K = M;
            M = p;
            P = L;
        }
    });
    if (!ran)
        return false;
    if (m_frameState == 1 || m_frameState == 4) {
        const bool data = m_frameState == 1;
        BitList& list = data ? m_data : m_ifr;
        const uint32_t kind = data ? kDataByte : kIfrByte;
        bool closed = false;
        if (m_end >= K + sIfs && P == 0 && classifyPwmBit(list, phase1, phase0, M - K, K) &&
            list.wholeBytes() && (data ? list.total <= 96 : m_frameBytes + list.bytes() <= 12)) {
            closeBlock(list, kind);
            endFrame();
            closed = true;
        }
        // Whatever else the range cut off keeps its bits as a broken frame.
        if (!closed)
            flushError(list, kind);
    }
    addItem(m_end, kIdle);
    m_data.clear();
    m_ifr.clear();
    return true;
}
