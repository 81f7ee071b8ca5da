#include "plugins/flexray/cFlexRayDecoder.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace flexray {

namespace {

constexpr int kRateShift = 16;
constexpr uint32_t kRateMask = 0xFFF;

const char* const kNames[] = {"IndBits", "FID",     "PayLen", "HCRC",     "CycCnt",  "DAT", "CRC",
                              "TSS",     "FSS",     "BSS",    "FES",      "DTS",     "WUS", "CAS",
                              "ERROR",   "UNKNOWN", "CID",    "WUS_IDLE", "WUS_LOW", "BSS", "R",
                              "P",       "N",       "C",      "S",        "HCRC_ERR"};
constexpr uint32_t kNameCount = sizeof kNames / sizeof kNames[0];

// Value cells of labels 0..6: width in bits and radix (-1: the host's radix).
struct ValueFormat {
    int width;
    int radix;
};
constexpr ValueFormat kFormats[7] = {{1, VQ_RADIX_DEC},  {11, VQ_RADIX_DEC}, {7, VQ_RADIX_DEC},
                                     {11, VQ_RADIX_HEX}, {6, VQ_RADIX_DEC},  {8, -1},
                                     {24, VQ_RADIX_HEX}};

uint32_t g_widths[18] = {55, 70, 70, 70, 70, 40, 40, 40, 30, 40, 40, 40, 40, 70, 40, 120, 180, 0};

const char* settingsErrorText() {
    return "Settings error: bit time 0 (sample rate 0 or no bit rate found)";
}

} // namespace

const char* const kReportColumns[17] = {"RPNCS", "Frame Id", "Pay Len", "HCRC(h)",      "Cyc Cnt",    "D0",
                                        "D1",    "D2",       "D3",      "D4",           "D5",         "D6",
                                        "D7",    "CRC(h)",   "DTS",     "ASCII(D0-D7)", "Information"};

int sourceOf(uint16_t flags) {
    const int s = (flags >> 1) & 3;
    return s == 3 ? kSourceScope : s;
}

uint32_t configuredRate(const DecodeDataSetting* context) {
    return (uint32_t(context->settingWords[0]) >> kRateShift) & kRateMask;
}

void setConfiguredRate(DecodeDataSetting* context, uint32_t rate) {
    const uint32_t w = uint32_t(context->settingWords[0]) & ~(kRateMask << kRateShift);
    context->settingWords[0] = int32_t(w | (std::min(rate, kRateMask) << kRateShift));
}

int64_t bitRateOf(int64_t rate) {
    if (rate < 100)
        return 1000000;
    if (rate > 2000)
        return 10000000;
    return rate * 10000;
}

int32_t roleCountOf(uint16_t flags) {
    return sourceOf(flags) == kSourceRx && !(flags & kFlagRxEn) ? 1 : 2;
}

int colourIndex(const DecodeDataSetting* context, int group) {
    if (group < 0 || group > 14)
        return 0;
    const uint32_t word = uint32_t(context->settingWords[group < 8 ? 1 : 2]);
    return int((word >> (4 * (group & 7))) & 0xF);
}

void setColourIndex(DecodeDataSetting* context, int group, int index) {
    if (group < 0 || group > 14)
        return;
    int32_t& word = context->settingWords[group < 8 ? 1 : 2];
    const int shift = 4 * (group & 7);
    word = int32_t((uint32_t(word) & ~(0xFu << shift)) | (uint32_t(index & 0xF) << shift));
}

const char* codeName(uint32_t code) {
    code &= 0x7FFF;
    return code < kNameCount ? kNames[code] : "Unknown field";
}

namespace {

// A CRC register's change over `bits` input bits of 0 from each top value
// (`Top` bits wide), MSB first: the frame CRC's step tables.
template <int Top> struct CrcSteps {
    uint32_t t[1u << Top];
    constexpr CrcSteps(int width, uint32_t poly, int bits) : t() {
        const uint32_t mask = (1u << width) - 1;
        for (uint32_t v = 0; v < (1u << Top); ++v) {
            uint32_t reg = v << (width - Top);
            for (int i = 0; i < bits; ++i)
                reg = ((reg << 1) ^ ((reg >> (width - 1)) & 1 ? poly : 0)) & mask;
            t[v] = reg;
        }
    }
};
// The header CRC of 20 input bits from `reg`, a bit at a time.
constexpr uint32_t headerCrcBits(uint32_t reg, uint32_t input) {
    for (int i = 19; i >= 0; --i) {
        const uint32_t top = (reg >> 10) & 1;
        reg = (reg << 1) & 0x7FF;
        if (top != ((input >> i) & 1))
            reg ^= 0x385;
    }
    return reg;
}
// The register is linear in its start and its input together: the CRC is
// that of the start over zeros with the input's parts' CRCs from 0 added.
struct HeaderCrcParts {
    uint32_t zeros, high[256], middle[256], low[16];
    constexpr HeaderCrcParts() : zeros(headerCrcBits(0x1A, 0)), high(), middle(), low() {
        for (uint32_t v = 0; v < 256; ++v) {
            high[v] = headerCrcBits(0, v << 12);
            middle[v] = headerCrcBits(0, v << 4);
        }
        for (uint32_t v = 0; v < 16; ++v)
            low[v] = headerCrcBits(0, v);
    }
};
constexpr HeaderCrcParts kHeaderCrc;
constexpr CrcSteps<8> kFrameByte(24, 0x5D6DCB, 8);
constexpr CrcSteps<8> kFrameByte2(24, 0x5D6DCB, 16);
constexpr CrcSteps<8> kFrameByte3(24, 0x5D6DCB, 24);

} // namespace

uint32_t headerCrc(bool sync, bool startup, uint32_t frameId, uint32_t payloadLength) {
    const uint32_t input =
        uint32_t(sync) << 19 | uint32_t(startup) << 18 | (frameId & 0x7FF) << 7 | (payloadLength & 0x7F);
    return kHeaderCrc.zeros ^ kHeaderCrc.high[input >> 12] ^ kHeaderCrc.middle[(input >> 4) & 0xFF] ^
           kHeaderCrc.low[input & 0xF];
}

uint32_t frameCrc(const uint8_t* bytes, int count, bool channelB) {
    // Three bytes a step, their three lookups apart, then a byte at a time.
    uint32_t reg = channelB ? 0xABCDEF : 0xFEDCBA;
    int k = 0;
    for (; k + 3 <= count; k += 3) {
        const uint32_t x = reg ^ (uint32_t(bytes[k]) << 16 | uint32_t(bytes[k + 1]) << 8 | bytes[k + 2]);
        reg = kFrameByte3.t[x >> 16] ^ kFrameByte2.t[(x >> 8) & 0xFF] ^ kFrameByte.t[x & 0xFF];
    }
    for (; k < count; ++k)
        reg = ((reg << 8) & 0xFFFFFF) ^ kFrameByte.t[((reg >> 16) ^ bytes[k]) & 0xFF];
    return reg;
}

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    return g_widths;
}

int32_t dataConv(DecodeDataSetting* context, uint64_t codeOrList, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    char buf[96] = {};
    int group = 15;
    if (!(context->displayFlags & VQ_DISPLAY_CODE_LIST)) {
        const uint32_t code = uint32_t(codeOrList);
        if (code == (kSettingsError | kErrorBit)) {
            snprintf(buf, sizeof buf, "%s", settingsErrorText());
            group = kErrorGroup;
        } else {
            const bool err = code & kErrorBit;
            snprintf(buf, sizeof buf, "%s%s", codeName(code), err ? " Err" : "");
            group = err ? int(kErrorGroup) : int(code & 0x7FFF);
        }
    } else {
        const auto* list = reinterpret_cast<const DataConvCodeList*>(uintptr_t(codeOrList));
        if (!list || list->count < 1) {
            text[0] = 0;
            context->colourValid = 0;
            return 0;
        }
        const uint32_t label = list->codes[0];
        const uint32_t value = list->count > 1 ? list->codes[1] : 0;
        const uint32_t bare = label & 0x7FFF;
        const bool err = label & kErrorBit;
        if (bare == kCid && !err) {
            // A CID that shares its place shows as the lone CID does: idle.
            snprintf(buf, sizeof buf, "%s", codeName(bare));
            group = 15;
        } else if ((bare <= kCrc) || (bare >= kBitR && bare <= kBitS)) {
            int n = 0;
            if (!(context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX))
                n = snprintf(buf, sizeof buf, "%s%s:", codeName(bare), err ? " Err" : "");
            if (bare >= kBitR) {
                snprintf(buf + n, sizeof buf - size_t(n), "%u", value & 1);
                group = 0;
            } else {
                const ValueFormat f = kFormats[bare];
                const uint32_t radix = f.radix < 0 ? context->displayRadix : uint32_t(f.radix);
                vqplugin::formatValueAscii(context->displayFlags, value, radix, f.width, buf + n,
                                           int(sizeof buf) - n);
                group = err ? int(kErrorGroup) : int(bare);
            }
        } else {
            snprintf(buf, sizeof buf, "%s%s", codeName(bare), err ? " Err" : "");
            group = err ? int(kErrorGroup) : int(bare);
        }
    }
    vqplugin::copyTextField(text, size_t(size), buf);
    if (group < 15) {
        vqplugin::setItemColours(context, colourIndex(context, group));
        return 1;
    }
    context->colourValid = 0;
    return 0;
}

int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size) {
    static const char* const kRoles[3][2] = {{"BP", "BM"}, {"TxD", "TxEN"}, {"RxD", "RxEN"}};
    if (!context)
        return 0;
    return vqplugin::channelNameText(context, role, kRoles[sourceOf(context->settingsFlags)], 2, text, size);
}

int32_t reportColumnText(DecodeDataSetting*, char* text, int32_t size) {
    return vqplugin::writeColumnText(text, size, kReportColumns, 17) ? 1 : 0;
}

} // namespace flexray

using namespace flexray;

namespace {

// The symbol table: a row matches a run of w bits of `level` in one of `phases`.
struct SymbolRow {
    int64_t minBits;
    int64_t maxBits;
    int level;
    int phases;
};
constexpr int64_t kAny = INT64_MAX;
// Transceivers and star couplers shorten the TSS on its way (4 bits sent
// arrive as 2): a low run of any length up to 15 bits opens a frame.
constexpr SymbolRow kSymbols[] = {
    {60, kAny, 1, 0xFE}, // end of frame
    {80, 180, 1, 2},     // WUS
    {40, 70, 0, 1 | 2},  // long low
    {1, 15, 0, 1},       // TSS
    {29, 30, 0, 4},      // CAS/MTS
    {2, 2, 1, 4},        // FSS
    {1, 9, 0, 4},        // BSS
    {1, 1, 0, 64},       // FES low
    {1, 1, 1, 64},       // FES or DTS high
    {3, 3, 0, 64},       // DTS low
};

// The bits a run of n samples stands for: n / spb, a remainder of half a bit
// or more rounding up. Runs below 64 Ki samples are looked up in a table made
// once a decode; longer ones are divided.
class RunBits {
public:
    static constexpr uint64_t kSize = uint64_t(1) << 16;

    explicit RunBits(int64_t spb) : m_half(spb / 2), m_table(kSize) {
        m_divider.set(spb);
        int64_t q = 0, rest = 0;
        for (uint64_t n = 0; n < kSize; ++n) {
            m_table[n] = uint16_t(q + (rest != 0 && rest >= m_half));
            if (++rest == spb)
                rest = 0, ++q;
        }
    }
    const uint16_t* table() const { return m_table.data(); }
    int64_t of(int64_t n) const { return uint64_t(n) < kSize ? m_table[size_t(n)] : divided(n); }
    __attribute__((noinline, cold)) int64_t divided(int64_t n) const {
        int64_t rest = 0;
        const int64_t w = m_divider.divide(n, &rest);
        // At one sample a bit half a bit is 0 samples: only a remainder rounds up.
        return w + (rest != 0 && rest >= m_half);
    }

private:
    paDivider m_divider;
    int64_t m_half;
    std::vector<uint16_t> m_table;
};

// Eight kept bits, one a byte, the first the most significant.
inline uint32_t byteOf(const uint8_t* bits) {
    uint64_t x;
    memcpy(&x, bits, 8);
    return uint32_t((x * 0x8040201008040201ull) >> 56);
}

// The bits through the third header byte, which gives the frame's length.
constexpr int kLengthBits = 28;
// The kept bits of a whole frame once its first kLengthBits bits are in with
// their byte-start sequences, or -1.
inline int frameBitsOf(const uint8_t* b) {
    if (!(b[8] & (b[9] ^ 1) & b[18] & (b[19] ^ 1)))
        return -1;
    return 10 * (8 + 2 * int(byteOf(b + 20) >> 1)) - 1;
}

// The walk between changes: the run being walked, the one the last change
// completed and the level of the last run taken (levels as their line's bit
// in the state byte); the frame bits kept and where the next look at them is
// (keeping while kb < target); whether the last change's run is gated.
struct RunWalk {
    int64_t start = 0, doneStart = 0;
    uint32_t level = 0, doneLevel = 0, f = 0, lastEnable = 0;
    int kb = 0, target = -1;
    // The next kept run's bits, a byte each: kept runs alternate in level
    // (a run of the level taken last is kept by no one), and the first, after
    // the byte-start low bit, is high.
    uint64_t fill = 0;
    bool gate = false;
};
constexpr uint64_t kOnes = 0x0101010101010101ull;
// The byte and bit of the data and enable lines in a change's state.
struct Lines {
    int dByte;
    uint32_t dMask;
    int eByte;
    uint32_t eMask;
};

// The changes from i on while a frame's runs are kept, in locals and without
// a call: the change whose run is too long or gated (not kept) or brings the
// kept bits to the target (kept), or got. `kept` holds the run starts at
// their first bit's number and, `levelsAt` bytes on, the bits a byte each.
// A frame's bits begin some changes after the walk's first, so the completed
// run's level is the other one.
template <bool Gated>
__attribute__((noinline)) int keepRuns(RunWalk& w, const int64_t* at, const uint8_t (*states)[16], int i,
                                       int got, Lines lines, const RunBits& runBits, int64_t* kept,
                                       std::ptrdiff_t levelsAt) {
    int64_t start = w.start, doneStart = w.doneStart;
    // A run is skipped when it is short and the line's level after it is
    // `after`, that after the last run taken.
    uint32_t level = w.level, after = w.f ^ lines.dMask, lastEnable = w.lastEnable;
    int64_t kb = w.kb;
    int64_t target = w.target;
    uint64_t fill = w.fill;
    const uint16_t* const table = runBits.table();
    const int64_t* p = at + i;
    const int64_t* const end = at + got;
    const uint8_t* data = &states[i][lines.dByte];
    const uint8_t* enable = Gated ? &states[i][lines.eByte] : nullptr;
    bool gate = false;
    for (; p != end; ++p, data += 16) {
        const int64_t position = *p;
        const uint32_t now = *data & lines.dMask;
        if (now != level) {
            doneStart = start;
            level = now;
            start = position;
        }
        if (Gated) {
            gate = lastEnable != 0;
            lastEnable = *enable & lines.eMask;
            enable += 16;
        }
        const uint64_t n = uint64_t(position - doneStart);
        const int64_t bits = __builtin_expect(n < RunBits::kSize, 1) ? table[n] : runBits.divided(int64_t(n));
        // One test for the common run: 1 to 16 bits, the other level, no gate.
        if (__builtin_expect((uint64_t(bits) - 1 > 15) | (level == after) | gate, 0)) {
            if (bits == 0 || (level == after && bits < 60 && !gate))
                continue;
            after = level;
            break;
        }
        after = level;
        uint8_t* const lv = reinterpret_cast<uint8_t*>(kept) + levelsAt + kb;
        memcpy(lv, &fill, 8);
        memcpy(lv + 8, &fill, 8);
        fill ^= kOnes;
        kept[kb] = doneStart;
        kb += bits;
        if (__builtin_expect(kb >= target, 0)) {
            // The length read here, without leaving the loop, when it is plain.
            const int whole =
                target == kLengthBits ? frameBitsOf(reinterpret_cast<uint8_t*>(kept) + levelsAt) : -1;
            if (whole < 0)
                break;
            target = whole;
        }
    }
    w.start = start;
    w.doneStart = doneStart;
    w.level = level;
    w.doneLevel = level ^ lines.dMask;
    w.f = after ^ lines.dMask;
    w.lastEnable = lastEnable;
    w.kb = int(kb);
    w.target = int(target);
    w.fill = fill;
    w.gate = gate;
    return int(p - at);
}

} // namespace

// A frame's bits from its first byte on, a byte a bit, and the place of
// each run at its first bit's number; one block, so that the walk holds one
// pointer.
struct cFlexRayDecoder::FrameBits {
    // Header, 127 payload words, trailer and the FES low bit.
    static constexpr int kMost = 10 * (8 + 2 * 127) - 1;
    // A run is kept whole, up to 16 bits past the last one counted.
    static constexpr int kSize = kMost + 32;
    std::vector<int64_t> block = std::vector<int64_t>(kSize + kSize / 8 + 1);
    static int64_t* first(int64_t* b) { return b; }
    static uint8_t* level(int64_t* b) { return reinterpret_cast<uint8_t*>(b + kSize); }
    const int64_t* first() const { return block.data(); }
    const uint8_t* level() const { return reinterpret_cast<const uint8_t*>(block.data() + kSize); }
};

void cFlexRayDecoder::decode(DecodeDataSetting* context) {
    decodeRun(context);
}

bool cFlexRayDecoder::decodeRun(DecodeDataSetting* context) {
    m_context = context;
    const uint16_t flags = context->settingsFlags;
    m_source = sourceOf(flags);
    const uint32_t word = uint32_t(context->settingWords[0]);
    const uint32_t s = word & 0xF, e = (word >> 4) & 0xF;
    int64_t start = s >= 1 && s <= 6 ? int64_t(context->PositionTable[s]) : 1;
    int64_t end = int64_t(context->PositionTable[e >= 1 && e <= 6 ? e : 0]);
    if (end < start)
        std::swap(start, end);

    m_dataChannel = context->roleChannels[0];
    m_enableChannel = context->roleChannels[1];
    m_mode = m_source == kSourceTx || (flags & kFlagRxEn) ? 1 : 0;
    if (m_dataChannel < 0 || m_dataChannel >= 128 ||
        ((m_mode == 1 || m_source == kSourceScope) && (m_enableChannel < 0 || m_enableChannel >= 128)))
        return false;

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    // The bus pair from the oscilloscope: BP - BM against the threshold, one
    // converted line (channel 0) for both roles; no record, no items.
    if (m_source == kSourceScope) {
        if (!cursor.loadOscilloscopeChannels(m_dataChannel, m_enableChannel, -30000.0))
            return false;
        m_dataChannel = m_enableChannel = 0;
    }
    cursor.clearChannels();
    cursor.addChannel(m_dataChannel);
    if (m_mode == 1)
        cursor.addChannel(m_enableChannel);
    m_rangeStart = cursor.rangeStart();
    m_rangeEnd = cursor.rangeEnd();

    const int64_t rate = context->sampleRate;
    int64_t r = 0;
    bool ok = rate > 0;
    if (ok && (flags & kFlagAutoRate)) {
        const double period = estimateBitPeriod(&cursor, m_dataChannel, rate) + 0.5;
        const uint64_t x = period >= 1 && period < 1e18 ? uint64_t(period) : 0;
        ok = x != 0;
        if (ok)
            r = int64_t(uint64_t(rate) / x / 10000);
    } else {
        r = int64_t(configuredRate(context));
    }
    m_bitRate = bitRateOf(r);
    m_spb = ok ? rate / m_bitRate : 0;
    if (m_spb <= 0) {
        context->reserved252 = 0;
        append(m_rangeStart, kSettingsError | kErrorBit);
        return false;
    }
    context->reserved252 = (flags & kFlagShowScale) ? int32_t(std::min<int64_t>(m_spb, INT32_MAX)) : 0;
    m_channelB = (flags & kFlagChannelB) != 0;
    m_cursor = &cursor;
    walk();
    m_cursor = nullptr;
    return true;
}

void cFlexRayDecoder::walk() {
    uint8_t state[16];
    if (!m_cursor->seek(m_rangeStart, state))
        return;
    m_position = m_rangeStart;
    m_phase = kIdle;
    m_sub = 0;
    m_haveErrorCid = m_haveUnknown = false;
    m_frameId = m_payloadLength = -1;
    m_byteCount = m_bitCount = 0;
    // A malformed frame can name places it never saw (a FES after a
    // byte-start bit): they are those of a fresh decoder, never the last decode's.
    m_byte = 0;
    m_byteStart = m_firstByteStart = m_hcrcStart = m_crcStart = m_bssStart = m_pending = m_longLowStart = 0;
    m_errorCid = m_unknownAt = 0;
    memset(m_bytes, 0, sizeof m_bytes);
    memset(m_frame, 0, sizeof m_frame);
    if (m_mode == 1)
        walkRuns<true>(state);
    else
        walkRuns<false>(state);
    // A frame whose trailer ends the capture still gets its FES or DTS and CID.
    if (m_sub == kFes || m_sub == kDts)
        endOfFrame();
    if (m_haveUnknown) {
        m_haveUnknown = false;
        append(m_unknownAt, kUnknown);
    }
}

// The loop over the changes, apart for a line with an enable line and one
// without. While a frame's bits look like a plain frame they are only kept,
// and decoded whole once its FES low bit is in; anything else hands them
// back to the run steps one by one, as they came.
template <bool Gated> void cFlexRayDecoder::walkRuns(const uint8_t* state) {
    const Lines lines = {m_dataChannel >> 3, 1u << (m_dataChannel & 7), m_enableChannel >> 3,
                         1u << (m_enableChannel & 7)};
    RunWalk w;
    w.level = state[lines.dByte] & lines.dMask;
    w.lastEnable = Gated ? state[lines.eByte] & lines.eMask : 0;
    w.start = w.doneStart = m_rangeStart;
    FrameBits kept;
    int64_t* const first = FrameBits::first(kept.block.data());
    uint8_t* const levels = FrameBits::level(kept.block.data());
    const std::ptrdiff_t levelsAt = levels - reinterpret_cast<uint8_t*>(first);
    int keptFrom = 0;

    const RunBits runBits(m_spb);
    const int64_t span = 2 * ((m_rangeEnd - m_rangeStart) / 1000);
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    for (;;) {
        const int got = m_cursor->nextChanges(at, states, kBatch);
        if (got <= 0 || abortRequested(m_context))
            break;
        if (span != 0) {
            const int64_t p = (at[got - 1] - m_rangeStart) / span;
            if (p > progressWord(m_context) && p <= VQ_PROGRESS_MAX)
                setProgressWord(m_context, int32_t(p));
        }
        for (int i = 0; i < got; ++i) {
            int64_t bits = 0;
            if (w.kb < w.target) {
                i = keepRuns<Gated>(w, at, states, i, got, lines, runBits, first, levelsAt);
                if (i == got)
                    break;
                bits = runBits.of(at[i] - w.doneStart);
                if (w.kb >= w.target) {
                    w.target = frameBitsReached(kept, w.kb, w.target, w.doneStart, at[i]);
                    if (w.target < 0)
                        handBack(kept, keptFrom, w.kb);
                    if (w.target <= 0)
                        w.kb = 0, w.target = -1;
                    continue;
                }
                // A run too long for a frame's, or the enable's end.
                handBack(kept, keptFrom, w.kb);
                w.kb = 0, w.target = -1;
            } else {
                const uint32_t now = states[i][lines.dByte] & lines.dMask;
                if (now != w.level) {
                    w.doneLevel = w.level;
                    w.doneStart = w.start;
                    w.level = now;
                    w.start = at[i];
                }
                if (Gated) {
                    w.gate = w.lastEnable != 0;
                    w.lastEnable = states[i][lines.eByte] & lines.eMask;
                }
                bits = runBits.of(at[i] - w.doneStart);
                if (bits == 0 || (w.doneLevel == w.f && bits < 60 && !w.gate))
                    continue;
                w.f = w.doneLevel;
            }
            if (stepRun(w.doneLevel != 0, bits, w.doneStart, at[i], w.gate)) {
                // The first byte-start sequence: the low run's bits after its
                // first are the first byte's.
                keptFrom = w.kb = int(bits - 1);
                memset(levels, 0, 16);
                first[0] = w.doneStart + m_spb;
                w.target = kLengthBits;
                w.fill = kOnes;
            }
        }
        m_position = at[got - 1];
    }
    if (w.kb < w.target)
        handBack(kept, keptFrom, w.kb);
}

// A run of w bits of `level` from `start`, taken at `position`: true when it
// opens a frame's bits.
bool cFlexRayDecoder::stepRun(int level, int64_t w, int64_t start, int64_t position, bool gate) {
    m_position = position;
    m_runStart = start;
    if (gate && m_phase != kLongLow) {
        m_phase = endOfFrame();
        return false;
    }
    if (m_phase & (kHeader | kPayload | kTrailer)) {
        feedBits(level, start, w);
        return false;
    }
    m_phase = symbol(level, w);
    return m_phase == kHeader;
}

// The kept bits reach `target` with the run from `start` taken at
// `position`: the length field read, or the whole frame in. The next
// target, 0 when the frame was decoded, -1 when the bits are no plain frame.
int cFlexRayDecoder::frameBitsReached(const FrameBits& kept, int n, int target, int64_t start,
                                      int64_t position) {
    m_position = position;
    m_runStart = start;
    const uint8_t* b = kept.level();
    if (target == kLengthBits)
        return frameBitsOf(b);
    if (n != target)
        return -1;
    const int cells = (target + 1) / 10;
    // Each byte-start sequence's two bits as one load: 1 then 0.
    uint32_t bad = b[target - 1];
    for (int k = 1; k < cells; ++k) {
        uint16_t pair;
        memcpy(&pair, b + 10 * k - 2, 2);
        bad |= pair ^ 1u;
    }
    if (bad)
        return -1;
    plainFrame(kept, cells);
    return 0;
}

// Where a plain frame's items go: the arrays' room, or appended one by one.
struct cFlexRayDecoder::RoomItems {
    int64_t* position;
    uint32_t* code;
    void add(int64_t at, uint32_t c) {
        *position++ = at;
        *code++ = c;
    }
};
struct cFlexRayDecoder::AddedItems {
    cFlexRayDecoder* d;
    void add(int64_t at, uint32_t c) { d->append(at, c); }
};

// A plain frame's items and the state its run steps leave, written as
// those steps write them (handleByte's header, payload and trailer cases):
// each byte-start sequence's high bit ends a run and its low bit starts one.
// A frame's bits begin after TSS, FSS and the first byte-start sequence,
// which leave the byte count at 0 and the frame ID and length unknown.
void cFlexRayDecoder::plainFrame(const FrameBits& kept, int cells) {
    const int64_t most = 22 + 3 * int64_t(cells - 8);
    int64_t* position = nullptr;
    uint32_t* code = nullptr;
    // A host's streams take their items one by one.
    if (!positions.isStream() && !codes.isStream()) {
        position = positions.room(most);
        code = position ? codes.room(most) : nullptr;
    }
    if (code) {
        const RoomItems end = plainFrameItems(RoomItems{position, code}, kept, cells);
        positions.commitTo(end.position);
        codes.commitTo(end.code);
    } else {
        plainFrameItems(AddedItems{this}, kept, cells);
    }
}

// By value, so that the room's pointers stay in registers.
template <class Out> Out cFlexRayDecoder::plainFrameItems(Out out, const FrameBits& kept, int cells) {
    const uint8_t* b = kept.level();
    const int64_t* first = kept.first();
    const int64_t spb = m_spb;
    // The first bit of byte k: the byte-start low run's second bit, or a run of its own.
    const auto startOf = [&](int k) {
        const int c = 10 * k;
        return b[c] ? first[c] : first[c - 1] + spb;
    };
    // The high bit before byte k ends the run of byte k - 1's last ones (`before`).
    const auto bssOf = [&](int k, uint32_t before) {
        const int ones = __builtin_ctz(~before | 0x100u);
        return first[10 * k - 2 - ones] + ones * spb;
    };
    const int words = (cells - 8) / 2;

    for (int k = 0; k < 5; ++k)
        m_bytes[k] = uint8_t(byteOf(b + 10 * k));
    const int64_t p0 = first[0];
    m_firstByteStart = p0;
    for (int i = 0; i < 5; ++i) {
        out.add(p0 + i * spb, kBitR + uint32_t(i));
        out.add(p0 + i * spb, (m_bytes[0] >> (7 - i)) & 1u);
    }
    m_frameId = ((m_bytes[0] << 8) | m_bytes[1]) & 0x7FF;
    out.add(p0 + 5 * spb, kFid);
    out.add(p0 + 5 * spb, uint32_t(m_frameId));
    out.add(bssOf(2, m_bytes[1]), kBss);
    const int64_t p2 = startOf(2);
    m_payloadLength = m_bytes[2] >> 1;
    out.add(p2, kPayLen);
    out.add(p2, uint32_t(m_payloadLength));
    m_hcrcStart = startOf(3) - spb;
    const int64_t p4 = startOf(4);
    const uint32_t hcrc = ((uint32_t(m_bytes[2]) << 8 | m_bytes[3]) * 4 + (m_bytes[4] >> 6)) & 0x7FF;
    out.add(m_hcrcStart, headerCrcOk(hcrc) ? kHcrc : kHcrc | kErrorBit);
    out.add(m_hcrcStart, hcrc);
    out.add(p4 + 2 * spb, kCycCnt);
    out.add(p4 + 2 * spb, m_bytes[4] & 0x3Fu);
    memcpy(m_frame, m_bytes, 5);

    uint32_t before = m_bytes[4];
    for (int j = 0; j < 2 * words; ++j) {
        const int k = 5 + j;
        const uint32_t v = byteOf(b + 10 * k);
        const int64_t p = startOf(k);
        m_bytes[j] = uint8_t(v);
        out.add(bssOf(k, before), kBss);
        out.add(p, kDat);
        out.add(p, v);
        before = v;
    }
    memcpy(m_frame + 5, m_bytes, size_t(2 * words));

    const int t = 5 + 2 * words;
    for (int k = 0; k < 3; ++k)
        m_bytes[k] = uint8_t(byteOf(b + 10 * (t + k)));
    m_bssStart = bssOf(t + 2, m_bytes[1]);
    m_crcStart = startOf(t);
    m_byteStart = startOf(t + 2);
    out.add(bssOf(t, before), kBss);
    const uint32_t crc = uint32_t(m_bytes[0]) << 16 | uint32_t(m_bytes[1]) << 8 | m_bytes[2];
    out.add(m_crcStart, frameCrcOk(crc, m_channelB, 5 + 2 * words) ? kCrc : kCrc | kErrorBit);
    out.add(m_crcStart, crc);

    // The FES low bit ends the run of the last byte's last zeros, which takes
    // the byte-start low bit too when the byte is 0.
    const int zeros = __builtin_ctz(m_bytes[2] | 0x100u);
    const int back = zeros == 8 ? 9 : zeros;
    m_pending = first[10 * cells - 2 - back] + back * spb;
    m_byte = m_bytes[2];
    m_byteCount = 3;
    m_bitCount = 8;
    m_sub = kFes;
    m_phase = kAfterTrailer;
    return out;
}

// The kept bits from `from` to `n` as the runs they came as: kept runs
// alternate in level. No kept run is long enough for a long low, the one
// phase that reads the walk's position, so it stays.
void cFlexRayDecoder::handBack(const FrameBits& kept, int from, int n) {
    const uint8_t* b = kept.level();
    const int64_t* first = kept.first();
    for (int i = from; i < n;) {
        const int r = b[i];
        int e = i + 1;
        while (e < n && b[e] == r)
            ++e;
        stepRun(r, e - i, first[i], m_position, false);
        i = e;
    }
}

int cFlexRayDecoder::symbol(int level, int64_t w) {
    int row = 0;
    constexpr int kRows = int(sizeof kSymbols / sizeof kSymbols[0]);
    for (; row < kRows; ++row) {
        const SymbolRow& s = kSymbols[row];
        if (w >= s.minBits && w <= s.maxBits && (s.phases & m_phase) && s.level == level)
            break;
    }
    switch (row) {
    case 0:
        return endOfFrame();
    case 1:
        append(m_longLowStart, kWus);
        m_sub = kWus;
        return kIdle;
    case 2:
        m_longLowStart = m_runStart;
        return kLongLow;
    case 3:
        append(m_runStart, kTss);
        m_sub = kTss;
        m_frameId = m_payloadLength = -1;
        return kAfterTss;
    case 4:
        append(m_runStart, kTss);
        append(m_runStart + bits(15), kCas);
        m_sub = kCas;
        m_frameId = m_payloadLength = -1;
        return kIdle;
    case 5:
        append(m_runStart, kFss);
        m_sub = kFss;
        return kAfterTss;
    case 6:
        append(m_runStart - bits(1), kBss);
        m_sub = kBss;
        m_byteCount = m_bitCount = 0;
        m_phase = kHeader;
        if (w > 1)
            feedBits(0, m_runStart + bits(1), w - 1);
        return m_phase;
    case 7:
        m_pending = m_runStart;
        m_sub = kFes;
        return kAfterTrailer;
    case 8:
        append(m_pending, m_sub);
        return kAfterTrailer;
    case 9:
        m_pending = m_runStart;
        m_sub = kDts;
        return kAfterTrailer;
    default:
        break;
    }
    if (m_phase != kFault) {
        if (m_sub == kCid && w < 3) {
            append(m_runStart, kTss | kErrorBit);
            noteErrorCid(m_runStart + bits(3));
            m_sub = kUnknown;
            return kFault;
        }
        if (m_sub == kTss) {
            append(m_runStart + bits(2), kFss | kErrorBit);
            noteErrorCid(m_runStart + bits(4));
            m_sub = kUnknown;
            return kFault;
        }
        if (m_sub == kFes)
            return endOfFrame();
    }
    return m_phase;
}

// The byte-start sequence's second bit: low opens the byte's bits, high is
// a byte-start error (false).
inline bool cFlexRayDecoder::byteStartSecondBit(int level) {
    if (level == 1) {
        byteStartError(m_bssStart);
        return false;
    }
    if (marksByteStart())
        append(m_bssStart, kBss);
    m_sub = kBss;
    m_bitCount = 0;
    return true;
}

// n bits of `level` from p: the byte-start sequence's second bit, the
// bits and the byte's end in one pass.
inline void cFlexRayDecoder::feedBits(int level, int64_t p, int64_t n) {
    if (m_sub == 19) {
        if (!byteStartSecondBit(level))
            return;
        p += m_spb;
        n -= 1;
    } else if (m_sub == kDat && m_bitCount == 8) {
        byteDone(level, p, n);
        return;
    }
    if (m_bitCount == 0)
        m_byteStart = p;
    m_sub = kDat;
    const int64_t take = std::min<int64_t>(n, 8 - m_bitCount);
    m_byte = ((m_byte << take) | (level ? (1u << take) - 1 : 0)) & 0xFF;
    m_bitCount += int(take);
    if (take != n)
        byteDone(level, p + bits(take), n - take);
}

// A completed byte with k more bits of `level` from p.
void cFlexRayDecoder::byteDone(int level, int64_t p, int64_t k) {
    handleByte();
    if (k == 1 && level == 1) {
        m_bssStart = p;
        m_sub = 19;
    } else if (k == 1) {
        m_pending = p;
        m_sub = kFes;
        m_phase = kAfterTrailer;
    } else {
        byteStartError(m_byteStart + bits(8));
    }
}

void cFlexRayDecoder::handleByte() {
    const uint8_t b = uint8_t(m_byte);
    if (m_byteCount < int(sizeof m_bytes))
        m_bytes[m_byteCount] = b;
    ++m_byteCount;
    switch (m_phase) {
    case kHeader:
        switch (m_byteCount) {
        case 1:
            m_firstByteStart = m_byteStart;
            for (int i = 0; i < 5; ++i) {
                append(m_byteStart + bits(i), kBitR + uint32_t(i));
                append(m_byteStart + bits(i), (b >> (7 - i)) & 1u);
            }
            break;
        case 2:
            m_frameId = ((m_bytes[0] << 8) | m_bytes[1]) & 0x7FF;
            // Counted from the first byte as its indicator bits are: the
            // second byte's start lies less than ten bits on where runs were
            // rounded up.
            append(m_firstByteStart + bits(5), kFid);
            append(m_firstByteStart + bits(5), uint32_t(m_frameId));
            break;
        case 3:
            m_payloadLength = m_bytes[2] >> 1;
            append(m_byteStart, kPayLen);
            append(m_byteStart, uint32_t(m_payloadLength));
            break;
        case 4:
            m_hcrcStart = m_byteStart - bits(1);
            break;
        case 5: {
            const uint32_t crc = ((uint32_t(m_bytes[2]) << 8 | m_bytes[3]) * 4 + (m_bytes[4] >> 6)) & 0x7FF;
            append(m_hcrcStart, headerCrcOk(crc) ? kHcrc : kHcrc | kErrorBit);
            append(m_hcrcStart, crc);
            append(m_byteStart + bits(2), kCycCnt);
            append(m_byteStart + bits(2), m_bytes[4] & 0x3Fu);
            memcpy(m_frame, m_bytes, 5);
            m_sub = kDat;
            m_byteCount = 0;
            // A frame without payload words goes straight to its trailer.
            m_phase = m_payloadLength > 0 ? kPayload : kTrailer;
            if (m_phase == kTrailer)
                m_sub = kCrc;
            break;
        }
        default:
            break;
        }
        break;
    case kPayload:
        append(m_byteStart, kDat);
        append(m_byteStart, b);
        if (m_byteCount >= 2 * m_payloadLength) {
            memcpy(m_frame + 5, m_bytes, size_t(std::min(m_byteCount, int(sizeof m_frame) - 5)));
            m_phase = kTrailer;
            m_sub = kCrc;
            m_byteCount = 0;
        }
        break;
    case kTrailer:
        if (m_byteCount == 1)
            m_crcStart = m_byteStart;
        if (m_byteCount == 3) {
            const uint32_t crc = uint32_t(m_bytes[0]) << 16 | uint32_t(m_bytes[1]) << 8 | m_bytes[2];
            const int length = 5 + 2 * std::max(m_payloadLength, 0);
            append(m_crcStart, frameCrcOk(crc, m_channelB, length) ? kCrc : kCrc | kErrorBit);
            append(m_crcStart, crc);
            m_phase = kAfterTrailer;
            m_sub = kFes;
        }
        break;
    default:
        break;
    }
}

void cFlexRayDecoder::byteStartError(int64_t position) {
    append(position, kBss | kErrorBit);
    // Four bits on can pass the runs that follow: it waits for the frame's end.
    m_unknownAt = position + bits(4);
    m_haveUnknown = true;
    m_phase = kFault;
    m_sub = kUnknown;
}

int cFlexRayDecoder::endOfFrame() {
    int64_t cid = m_runStart;
    switch (m_phase) {
    case kIdle:
        return kIdle;
    case kLongLow:
        append(m_longLowStart, kWus);
        // An idle shorter than the symbol's ends where the run does.
        cid = std::min(m_runStart + bits(179), m_position);
        break;
    case kTrailer:
        append(m_runStart, kFes | kErrorBit);
        m_runStart += bits(2);
        cid = takeCid(m_runStart);
        break;
    case kAfterTrailer:
        if (m_sub == kFes || m_sub == kDts) {
            append(m_pending, m_sub);
            cid = m_pending + bits(2);
        } else {
            cid = m_runStart + bits(2);
        }
        break;
    default:
        cid = takeCid(m_runStart);
        break;
    }
    if (m_haveUnknown) {
        m_haveUnknown = false;
        append(std::min(m_unknownAt, cid), kUnknown);
    }
    append(cid, kCid);
    m_sub = kCid;
    m_phase = kIdle;
    return kIdle;
}

bool cFlexRayDecoder::headerCrcOk(uint32_t received) const {
    const uint8_t b0 = m_bytes[0];
    return headerCrc((b0 >> 4) & 1, (b0 >> 3) & 1, uint32_t(std::max(m_frameId, 0)),
                     uint32_t(std::max(m_payloadLength, 0))) == (received & 0x7FF);
}

bool cFlexRayDecoder::frameCrcOk(uint32_t received, bool channelB, int length) {
    length = std::min(length, int(sizeof m_frame));
    const bool ok = frameCrc(m_frame, length, channelB) == (received & 0xFFFFFF);
    memset(m_frame, 0, size_t(length));
    return ok;
}
