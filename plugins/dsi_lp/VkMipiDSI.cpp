#include "plugins/dsi_lp/VkMipiDSI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <array>
#include <cstring>

namespace dsi {

namespace {
const uint8_t kEccColumns[24] = {0x07, 0x0B, 0x0D, 0x0E, 0x13, 0x15, 0x16, 0x19, 0x1A, 0x1C, 0x23, 0x25,
                                 0x26, 0x29, 0x2A, 0x2C, 0x31, 0x32, 0x34, 0x38, 0x1F, 0x2F, 0x37, 0x3B};

const DataType kHostTypes[] = {
    {0x01, false, false, "Sync Event, V Sync Start"},
    {0x11, false, false, "Sync Event, V Sync End"},
    {0x21, false, false, "Sync Event, H Sync Start"},
    {0x31, false, false, "Sync Event, H Sync End"},
    {0x07, false, false, "Compression Mode Command"},
    {0x08, false, false, "End of Transmission packet (EoTp)"},
    {0x02, false, false, "Color Mode (CM) Off Command"},
    {0x12, false, false, "Color Mode (CM) On Command"},
    {0x22, false, false, "Shut Down Peripheral Command"},
    {0x32, false, false, "Turn On Peripheral Command"},
    {0x03, false, false, "Generic Short WRITE, no parameters"},
    {0x13, false, false, "Generic Short WRITE, 1 parameter"},
    {0x23, false, false, "Generic Short WRITE, 2 parameters"},
    {0x04, false, false, "Generic READ, no parameters"},
    {0x14, false, false, "Generic READ, 1 parameter"},
    {0x24, false, false, "Generic READ, 2 parameters"},
    {0x05, false, true, "DCS Short WRITE, no parameters"},
    {0x15, false, true, "DCS Short WRITE, 1 parameter"},
    {0x06, false, true, "DCS READ, no parameters"},
    {0x16, false, false, "Execute Queue"},
    {0x37, false, false, "Set Maximum Return Packet Size"},
    {0x09, true, false, "Null Packet, no data"},
    {0x19, true, false, "Blanking Packet, no data"},
    {0x29, true, false, "Generic Long Write"},
    {0x39, true, true, "DCS Long Write/write_LUT Command Packet"},
    {0x0A, true, false, "Picture Parameter Set"},
    {0x0B, true, false, "Compressed Pixel Stream"},
    {0x0C, true, false, "Loosely Packed Pixel Stream, 20-bit YCbCr, 4:2:2 Format"},
    {0x1C, true, false, "Packed Pixel Stream, 24-bit YCbCr, 4:2:2 Format"},
    {0x2C, true, false, "Packed Pixel Stream, 16-bit YCbCr, 4:2:2 Format"},
    {0x0D, true, false, "Packed Pixel Stream, 30-bit RGB, 10-10-10 Format"},
    {0x1D, true, false, "Packed Pixel Stream, 36-bit RGB, 12-12-12 Format"},
    {0x3D, true, false, "Packed Pixel Stream, 12-bit YCbCr, 4:2:0 Format"},
    {0x0E, true, false, "Packed Pixel Stream, 16-bit RGB, 5-6-5 Format"},
    {0x1E, true, false, "Packed Pixel Stream, 18-bit RGB, 6-6-6 Format"},
    {0x2E, true, false, "Loosely Packed Pixel Stream, 18-bit RGB, 6-6-6 Format"},
    {0x3E, true, false, "Packed Pixel Stream, 24-bit RGB, 8-8-8 Format"},
};
const DataType kPeripheralTypes[] = {
    {0x02, false, false, "Acknowledge and Error Report"},
    {0x08, false, false, "End of Transmission packet (EoTp)"},
    {0x11, false, false, "Generic Short READ Response, 1 byte returned"},
    {0x12, false, false, "Generic Short READ Response, 2 bytes returned"},
    {0x1A, true, false, "Generic Long READ Response"},
    {0x1C, true, false, "DCS Long READ Response"},
    {0x21, false, false, "DCS Short READ Response, 1 byte returned"},
    {0x22, false, false, "DCS Short READ Response, 2 bytes returned"},
};

// The checksum's steps eight bytes at a time: table k holds a byte's eight
// bit steps followed by k zero bytes' steps.
constexpr std::array<std::array<uint16_t, 256>, 8> kChecksumTables = [] {
    std::array<std::array<uint16_t, 256>, 8> t{};
    for (size_t v = 0; v < 256; ++v) {
        uint16_t crc = uint16_t(v);
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? uint16_t(crc >> 1 ^ 0x8408) : uint16_t(crc >> 1);
        t[0][v] = crc;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t v = 0; v < 256; ++v)
            t[k][v] = uint16_t(t[k - 1][v] >> 8 ^ t[0][t[k - 1][v] & 0xFF]);
    return t;
}();

bool bit(const uint8_t st[16], int channel) {
    return (st[channel >> 3] >> (channel & 7)) & 1;
}
} // namespace

uint8_t headerEcc(uint32_t header24) {
    uint8_t ecc = 0;
    for (int i = 0; i < 24; ++i)
        if (header24 >> i & 1)
            ecc ^= kEccColumns[i];
    return ecc;
}

uint16_t packetChecksum(const uint8_t* bytes, int count) {
    // Eight bytes at a time.
    const auto& tables = kChecksumTables;
    uint16_t crc = 0xFFFF;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        memcpy(&w, bytes + i, 8); // the first byte lowest
        w ^= crc;
        crc = uint16_t(tables[7][w & 0xFF] ^ tables[6][w >> 8 & 0xFF] ^ tables[5][w >> 16 & 0xFF] ^
                       tables[4][w >> 24 & 0xFF] ^ tables[3][w >> 32 & 0xFF] ^ tables[2][w >> 40 & 0xFF] ^
                       tables[1][w >> 48 & 0xFF] ^ tables[0][w >> 56]);
    }
    for (; i < count; ++i)
        crc = uint16_t(crc >> 8 ^ tables[0][(crc ^ bytes[i]) & 0xFF]);
    return crc;
}

uint8_t reverseBits(uint8_t b) {
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

const DataType* findDataType(int direction, int type) {
    const DataType* table = direction ? kPeripheralTypes : kHostTypes;
    const int n = direction ? int(sizeof kPeripheralTypes / sizeof *kPeripheralTypes)
                            : int(sizeof kHostTypes / sizeof *kHostTypes);
    for (int i = 0; i < n; ++i)
        if (table[i].type == type)
            return &table[i];
    return nullptr;
}

uint32_t escapeCode(int command) {
    switch (command) {
    case 0xE1:
        return kLpdt;
    case 0x1E:
        return kUlps;
    case 0x62:
        return kRar;
    case 0x21:
        return kAck;
    case 0x5D:
        return kTee;
    default:
        return kEscapeUnknown;
    }
}

const LinkRules kDsiRules = {findDataType, 0x08, false, false, true, true};

} // namespace dsi

using namespace dsi;

namespace {
// Entry n of the position table; selectors past the table count as 0.
int64_t rangeEntry(const DecodeDataSetting* c, unsigned n, bool isStart) {
    if (n == 0 || n >= VQ_POS_COUNT)
        return isStart ? 1 : int64_t(c->PositionTable[0]);
    return int64_t(c->PositionTable[n]);
}
bool validChannel(int c) {
    return c >= 0 && c < 128;
}
} // namespace

void VkMipiDSI::decode(DecodeDataSetting* context) {
    m_ctx = context;
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    const uint32_t range = uint32_t(context->settingWords[kWordRange]);
    m_start = rangeEntry(context, range & 0xF, true);
    m_end = rangeEntry(context, range >> 4 & 0xF, false);
    if (m_start > m_end)
        std::swap(m_start, m_end);
    packets = mode & kModePackets;
    dcsDisplay = mode & kModeDcs;
    invert = mode & kModeInvert;
    const uint32_t laneField = mode >> 4 & 0xF;
    // The dialog ORs the stamp into bits 2-9 as it stands: compare it there.
    const uint16_t flags = context->settingsFlags;
    const bool hsGroup = (flags & kStampMask) >= kStamp && (flags & kFlagHsGroup);
    alwaysHs = hsGroup && (mode & kModeAlwaysHs);
    hsMissing = !hsGroup;
    oneChannel = !packets && laneField == 15;
    // A stored field past four lanes decodes four: the lane roles end at D3.
    laneCount = oneChannel ? 1 : (laneField + 1 > 4 ? 4 : int(laneField + 1));
    m_dp = context->roleChannels[0];
    m_dn = context->roleChannels[1];
    m_clock = context->roleChannels[2];
    for (int j = 0; j < 4; ++j)
        m_lanes[j] = context->roleChannels[3 + j];
    if (oneChannel) {
        hsMissing = false;
        m_lanes[0] = m_clock; // the single HS data channel
    }
    if (!validChannel(m_dp) || !validChannel(m_dn))
        return;
    if (!hsMissing) {
        bool ok = validChannel(m_clock);
        for (int j = 0; j < laneCount; ++j)
            ok = ok && validChannel(m_lanes[j]);
        if (!ok)
            hsMissing = true, oneChannel = false; // no usable HS channels: LP only
    }
    m_lpLines = LpLines{m_dp >> 3, m_dp & 7, m_dn >> 3, m_dn & 7, invert ? 3 : 0, 0, 0};
    if (m_dp < 64 && m_dn < 64 && m_dp != m_dn) {
        m_lpLines.dpMask = uint64_t(1) << m_dp;
        m_lpLines.bothMask = m_lpLines.dpMask | uint64_t(1) << m_dn;
    }
    planHsLines();
    m_glitch = context->sampleRate >= 100000000;
    m_dir = m_pending = (mode & kModeDirection) ? 1 : 0;
    m_hs = m_eot = false;
    m_laneIndex = 0;
    m_mergeOpen = false;
    m_state = 7;
    bitPeriod = 0;
    m_nextSample = 0;

    paSampleCursor cursor;
    m_cursor = &cursor;
    cursor.setRange(context, m_start, m_end);
    m_mask = kNone;
    // Not the last decode's place: the first selection seeks there.
    m_pos = m_start;
    stateMachine();
    setProgressWord(context, 750);
    if (positions.count() != codes.count() + 1)
        positions.append(cursor.endPosition());
    codes.append(kIdle);
    m_cursor = nullptr;
}

// ---- items

bool VkMipiDSI::lastIdle() const {
    const int64_t n = codes.count();
    return n >= 2 && (codes.at(n - 2) & kCodeMask) == kIdle;
}

// The group's item, the newest, rewritten in place at `position` with code
// word `word` (value m_group): its two entries sit just before the arrays'
// next free slot. False where the arrays are not plain storage (a host
// stream, a finished or failed array) or hold no item.
inline bool VkMipiDSI::rewriteLast(int64_t position, uint32_t word) {
    if (positions.isStream() || codes.isStream() || positions.count() < 2 || codes.count() < 2)
        return false;
    int64_t* const p = positions.room(0);
    uint32_t* const c = codes.room(0);
    if (!p || !c)
        return false;
    p[-2] = p[-1] = position;
    c[-2] = word;
    c[-1] = m_group;
    m_mergeOpen = true;
    return true;
}

void VkMipiDSI::put(uint32_t code, int64_t position, uint32_t value, bool allowBack) {
    if (code == kIdle && lastIdle())
        return;
    // Lane k > 0 of an open group replaces that group's item at its own position.
    const bool merging = m_hs && code != kIdle && m_laneIndex > 0 && m_laneIndex < 4 && m_mergeOpen;
    if (!allowBack && !merging && positions.count() > 0 && position <= positions.last())
        return;
    uint32_t word;
    if (!m_hs || code == kIdle) {
        // Idle items stand alone, in HS too: a burst's lanes never share one.
        word = code | (m_dir ? kDirectionBit : 0);
        m_mergeOpen = false;
    } else {
        const uint32_t k = m_laneIndex < 4 ? m_laneIndex : 0;
        if (!merging) {
            m_accumulator = code;
        } else if (rewriteLast(position, m_accumulator | code << (5 * k) | kHsBit | (m_dir ? kDirectionBit : 0))) {
            m_accumulator |= code << (5 * k);
            return;
        } else {
            positions.dropLast();
            positions.dropLast();
            codes.dropLast();
            codes.dropLast();
            m_accumulator |= code << (5 * k);
        }
        m_mergeOpen = true;
        word = m_accumulator | kHsBit | (m_dir ? kDirectionBit : 0);
        value = m_group;
    }
    positions.append(position);
    positions.append(position);
    codes.append(word);
    codes.append(value);
}

// Lane 0's byte of the group just read, an item of code0 at start, with the
// bytes of the next lanes - 1 lanes, items of `code`, joined to it, as their
// puts would write them: one item, at the group's last sample where lanes
// joined it. False, nothing written, where put would refuse lane 0's item or
// the arrays are no plain storage.
inline bool VkMipiDSI::putGroup(uint32_t code0, uint32_t code, int lanes, int64_t start) {
    if (positions.isStream() || codes.isStream())
        return false;
    const int64_t n = positions.count();
    int64_t* const p = positions.room(2);
    uint32_t* const c = p ? codes.room(2) : nullptr;
    if (!c || (n > 0 && start <= p[-1]))
        return false;
    uint32_t word = code0;
    for (int j = 1; j < lanes; ++j)
        word |= code << (5 * j);
    p[0] = p[1] = lanes > 1 ? m_pos : start;
    c[0] = word | kHsBit | (m_dir ? kDirectionBit : 0);
    c[1] = m_group;
    positions.commitTo(p + 2);
    codes.commitTo(c + 2);
    m_accumulator = word;
    m_mergeOpen = true;
    m_laneIndex = uint32_t(lanes - 1);
    return true;
}

void VkMipiDSI::putIdle(int64_t position) {
    put(kIdle, position, 0);
}

// ---- line readers

void VkMipiDSI::reselect(Mask m) {
    m_mask = m;
    m_clockKnown = false;
    m_cursor->clearChannels();
    m_cursor->addChannel(m_dp);
    m_cursor->addChannel(m_dn);
    if (m == kHs) {
        if (!oneChannel)
            m_cursor->addChannel(m_clock);
        for (int j = 0; j < laneCount; ++j)
            m_cursor->addChannel(m_lanes[j]);
    }
    moveTo(m_pos); // the cursor compares against a state of the new mask
}

void VkMipiDSI::moveTo(int64_t position) {
    uint8_t st[16];
    m_clockKnown = false;
    m_batchCount = m_sampleCount = m_sampleNext = m_lpNext = 0;
    m_stopAt = -1;
    m_pos = position;
    m_cursor->seek(position, st);
}

int VkMipiDSI::lineState(const uint8_t st[16]) const {
    const int s = int(dsi::bit(st, m_dp)) << 1 | int(dsi::bit(st, m_dn));
    return invert ? s ^ 3 : s;
}

// The LP line state of batch entry k.
inline int VkMipiDSI::lpLineAt(int k) const {
    const uint8_t* st = m_batchState[k];
    return ((st[m_lpLines.dpByte] >> m_lpLines.dpShift & 1) << 1 | (st[m_lpLines.dnByte] >> m_lpLines.dnShift & 1)) ^
           m_lpLines.flip;
}

// More changes of Dp and Dn behind those not yet taken (and the last one
// taken, whose state stands at the position), up to `want` in all. Without
// HS the walk never leaves LP and takes whole batches; with HS a change read
// ahead past a Stop may lie past a burst that the HS walk then reads again,
// so only as many as the byte begun takes and one more (after a byte, a
// Mark or LP-11 comes before any burst can begin). False when none came.
bool VkMipiDSI::fetchLpBatch(int want) {
    const int from = m_lpNext > 0 ? m_lpNext - 1 : 0;
    const int keep = m_batchCount - from;
    if (from > 0 && keep > 0) {
        memmove(m_batchPos, m_batchPos + from, sizeof(int64_t) * size_t(keep));
        memmove(m_batchState, m_batchState + from, sizeof m_batchState[0] * size_t(keep));
    }
    m_lpNext -= from;
    m_batchCount = keep;
    if (hsMissing || want > kBatch - keep)
        want = kBatch - keep;
    const int n = want > 0 ? m_cursor->nextChanges(m_batchPos + keep, m_batchState + keep, want) : 0;
    if (n <= 0)
        return false;
    m_batchCount += n;
    return true;
}

// Whether the lines move again one sample after LP change k: read from the
// batch, or for its last change from the host, as the walk stands there.
inline bool VkMipiDSI::spikeAfter(int k) {
    const int64_t p = m_batchPos[k];
    if (k + 1 < m_batchCount)
        return m_batchPos[k + 1] == p + 1 && p + 1 <= m_cursor->rangeEnd() && lpLineAt(k + 1) != lpLineAt(k);
    return spikeAfterBatch(k);
}

bool VkMipiDSI::spikeAfterBatch(int k) {
    // The host names the next change of any channel: none at p + 1, no spike.
    const int64_t p = m_batchPos[k];
    if (m_cursor->current() > p + 1)
        return false;
    uint8_t after[16];
    return m_cursor->readState(p + 1, after) && lineState(after) != lpLineAt(k);
}

// A spike follows LP change k: one sample only, the state after it stands
// and the next change is taken, up to ten times; then LP-11.
int VkMipiDSI::passSpikes(int k) {
    for (int retry = 0;; ++retry) {
        const int64_t p = m_batchPos[k];
        if (retry == 10) {
            m_pos = p;
            return 3;
        }
        moveTo(p + 1);
        if (!fetchLpBatch(m_lpAhead < 1 ? 2 : m_lpAhead + 1))
            return kEnd;
        k = m_lpNext++;
        --m_lpAhead;
        if (!spikeAfter(k))
            break;
    }
    m_pos = m_batchPos[k];
    return lpLineAt(k);
}

// The LP line state at the current position.
int VkMipiDSI::lpStateHere() {
    select(kLp);
    // At the last change taken its state stands: no read back from the host.
    const int k = m_lpNext - 1;
    if (k >= 0 && m_batchPos[k] == m_pos && m_pos <= m_cursor->rangeEnd())
        return lpLineAt(k);
    uint8_t st[16];
    return m_cursor->readState(m_pos, st) ? lineState(st) : kEnd;
}

// The LP line state at the next change of Dp or Dn, kEnd past the last.
inline int VkMipiDSI::nextLp() {
    select(kLp);
    if (m_lpNext == m_batchCount && !fetchLpBatch(m_lpAhead < 1 ? 2 : m_lpAhead + 1))
        return kEnd;
    const int k = m_lpNext++;
    --m_lpAhead;
    if (m_glitch && m_state != 7 && spikeAfter(k))
        return passSpikes(k);
    m_pos = m_batchPos[k];
    return lpLineAt(k);
}

// A spaced-one-hot symbol: 1 (LP-01 pulse), 2 (LP-10 pulse), 3 (LP-11) or kEnd.
int VkMipiDSI::symbol(int64_t* pulseAt, int64_t* began) {
    m_lastLoose = 0;
    int s = nextLp();
    *began = m_pos;
    for (;;) {
        if (s < 0 || s == 3)
            return s;
        if (s == 0) {
            s = nextLp();
            continue;
        }
        const int pulse = s;
        const int64_t at = m_pos;
        s = nextLp();
        if (s < 0)
            return s;
        if (s == 0) {
            *pulseAt = at;
            return pulse;
        }
        m_lastLoose = pulse;
    }
}

// Whether the clock still has `level` one sample after its change, the
// batch's last entry k: the sample after it is read from the host.
bool VkMipiDSI::heldOneSample(int k, bool level) {
    uint8_t st[16];
    return m_cursor->readState(m_batchPos[k] + 1, st) && dsi::bit(st, m_clock) == level;
}

// The next changes of the HS channels, turned into the walk's samples. False
// at the end of the samples or on the host's abort.
bool VkMipiDSI::fetchHsBatch() {
    // The position of the last change taken, as a walk change by change leaves it.
    if (m_batchCount > 0)
        m_pos = m_batchPos[m_batchCount - 1];
    m_sampleNext = m_sampleCount = 0;
    volatile int32_t* abort = m_ctx->abortFlag;
    m_batchCount = abort && *abort ? 0 : m_cursor->nextChanges(m_batchPos, m_batchState, kBatch);
    if (m_batchCount <= 0) {
        m_batchCount = 0;
        return false;
    }
    const bool held = m_rules->heldClockEdges;
    if (!m_hsLines.consecutive)
        held ? sampleBatch<true, true, false>() : sampleBatch<true, false, false>();
    else if (m_hsLines.high)
        held ? sampleBatch<true, true, true>() : sampleBatch<true, false, true>();
    else
        held ? sampleBatch<false, true, true>() : sampleBatch<false, false, true>();
    return true;
}

// The HS lines as masks of the state's two 64-bit halves, for the walks.
void VkMipiDSI::planHsLines() {
    HsLines& p = m_hsLines;
    p = HsLines();
    if (hsMissing || oneChannel)
        return;
    p.stop[m_dp >> 6] |= uint64_t(1) << (m_dp & 63);
    p.stop[m_dn >> 6] |= uint64_t(1) << (m_dn & 63);
    for (int h = 0; h < 2; ++h)
        p.want[h] = invert ? 0 : p.stop[h];
    p.clockMask = uint64_t(1) << (m_clock & 63);
    p.clockHigh = m_clock >= 64;
    p.high = m_dp >= 64 || m_dn >= 64 || m_clock >= 64;
    p.consecutive = (m_lanes[0] & 63) + laneCount <= 64;
    for (int j = 0; j < laneCount; ++j) {
        p.high = p.high || m_lanes[j] >= 64;
        p.consecutive = p.consecutive && m_lanes[j] == m_lanes[0] + j;
        p.flip |= invert ? 1u << (8 * j) : 0;
    }
    p.first = m_lanes[0] & 63;
    p.firstHigh = m_lanes[0] >= 64;
    p.field = (uint64_t(1) << laneCount) - 1;
}

namespace {
// Lane j's bit at bit 8j: a sample shifted by its bit index ORs into a group.
constexpr std::array<uint32_t, 16> kSpread = [] {
    std::array<uint32_t, 16> t{};
    for (uint32_t v = 0; v < 16; ++v)
        for (int j = 0; j < 4; ++j)
            t[v] |= (v >> j & 1) << (8 * j);
    return t;
}();

// What a pass over HS changes reads of them: LP-11, the clock and the lanes.
struct PassLines {
    uint64_t stop0, stop1, want0, want1, clockMask, field;
    uint32_t flip;
    int first, laneCount;
    bool clockHigh, firstHigh;
    const int* lanes;
};

// kHigh: a line is on channel 64 or above, the state's high half is read;
// kConsecutive: the lanes are one field of one half.
template <bool kHigh> inline __attribute__((always_inline)) void halvesOf(const uint8_t* change, uint64_t& lo,
                                                                         uint64_t& hi) {
    memcpy(&lo, change, 8);
    hi = 0;
    if (kHigh)
        memcpy(&hi, change + 8, 8);
}
template <bool kHigh> inline bool clockOf(const PassLines& l, uint64_t lo, uint64_t hi) {
    return ((kHigh && l.clockHigh ? hi : lo) & l.clockMask) != 0;
}
template <bool kHigh> inline bool lp11Of(const PassLines& l, uint64_t lo, uint64_t hi) {
    return (((lo & l.stop0) ^ l.want0) | (kHigh ? (hi & l.stop1) ^ l.want1 : 0)) == 0;
}
// A sample's word: lane j's level (as read) at bit 8j, the clock level after the edge at bit 32.
template <bool kHigh, bool kConsecutive>
inline uint64_t sampleOf(const PassLines& l, uint64_t lo, uint64_t hi, bool level) {
    uint64_t v = 0;
    if (kConsecutive) {
        v = ((kHigh && l.firstHigh ? hi : lo) >> l.first) & l.field;
    } else {
        for (int j = 0; j < l.laneCount; ++j)
            v |= (((l.lanes[j] >= 64 ? hi : lo) >> (l.lanes[j] & 63)) & 1) << j;
    }
    return (kSpread[v] ^ l.flip) | uint64_t(level) << 32;
}

// The accepted clock edges among changes [0, count) of a batch, from clock
// level *clock, up to the first LP-11 change (its index to *stop): their
// indexes to `edges`, their count returned. Held edges look at the change
// after each, which the caller's count leaves in the batch. No branch on the
// data.
template <bool kHigh, bool kHeld>
int edgeRun(const PassLines l, const int64_t* __restrict at, const uint8_t (*__restrict states)[16], int count,
            bool* clock, uint16_t* __restrict edges, int* stop) {
    bool c = *clock;
    int n = 0;
    for (int k = 0; k < count; ++k) {
        uint64_t lo, hi;
        halvesOf<kHigh>(states[k], lo, hi);
        if (lp11Of<kHigh>(l, lo, hi)) {
            *stop = k;
            break;
        }
        bool edge = clockOf<kHigh>(l, lo, hi) != c;
        if (kHeld) {
            // An edge counts once its level holds a sample.
            uint64_t nextLo, nextHi;
            halvesOf<kHigh>(states[k + 1], nextLo, nextHi);
            edge &= at[k + 1] != at[k] + 1 || clockOf<kHigh>(l, nextLo, nextHi) != c;
        }
        edges[n] = uint16_t(k);
        n += edge;
        c = c != edge;
    }
    *clock = c;
    return n;
}

// The samples of the n edges found: positions and sample words.
template <bool kHigh, bool kConsecutive>
void sampleRun(const PassLines l, const int64_t* __restrict at, const uint8_t (*__restrict states)[16],
               const uint16_t* __restrict edges, int n, int64_t* __restrict pos, uint64_t* __restrict out) {
    for (int e = 0; e < n; ++e) {
        const int k = edges[e];
        uint64_t lo, hi;
        halvesOf<kHigh>(states[k], lo, hi);
        pos[e] = at[k];
        out[e] = sampleOf<kHigh, kConsecutive>(l, lo, hi, clockOf<kHigh>(l, lo, hi));
    }
}
} // namespace

// The batch from the clock level before it: every accepted clock edge
// becomes a sample, up to the first LP-11 change, whose position ends the
// samples. The edges are found first, so that only they are sampled. A held
// edge at the batch's end asks the host.
template <bool kHigh, bool kHeld, bool kConsecutive> void VkMipiDSI::sampleBatch() {
    const HsLines& h = m_hsLines;
    const PassLines l{h.stop[0], h.stop[1], h.want[0],  h.want[1],    h.clockMask, h.field,
                      h.flip,    h.first,   laneCount,  h.clockHigh,  h.firstHigh, m_lanes};
    const int count = m_batchCount;
    bool clock = m_clockLevel;
    int stop = -1;
    int n = edgeRun<kHigh, kHeld>(l, m_batchPos, m_batchState, kHeld ? count - 1 : count, &clock, m_edges, &stop);
    sampleRun<kHigh, kConsecutive>(l, m_batchPos, m_batchState, m_edges, n, m_samplePos, m_sample);
    if (kHeld && stop < 0) {
        const int k = count - 1;
        uint64_t lo, hi;
        halvesOf<kHigh>(m_batchState[k], lo, hi);
        if (lp11Of<kHigh>(l, lo, hi)) {
            stop = k;
        } else {
            const bool level = clockOf<kHigh>(l, lo, hi);
            const bool edge = level != clock && heldOneSample(k, level);
            m_samplePos[n] = m_batchPos[k];
            m_sample[n] = sampleOf<kHigh, kConsecutive>(l, lo, hi, level);
            n += edge;
            clock = clock != edge;
        }
    }
    m_stopAt = stop >= 0 ? m_batchPos[stop] : -1;
    m_sampleCount = n;
    m_clockLevel = clock;
}

// The HS walk: every accepted clock edge (a rising one first while `rising`
// is set) goes to take(position, lane j's level at bit 8j, rising) until it
// returns true (then 0); kStop at LP-11, kEnd at the end of the samples.
template <class Take> inline int VkMipiDSI::walkHs(bool rising, Take take) {
    select(kHs);
    if (!m_clockKnown) {
        uint8_t st[16];
        if (!m_cursor->readState(m_pos, st))
            return kEnd;
        m_clockLevel = dsi::bit(st, m_clock);
        m_clockKnown = true;
    }
    for (;;) {
        const int count = m_sampleCount;
        for (int e = m_sampleNext; e < count; ++e) {
            if (rising && !(m_sample[e] >> 32))
                continue;
            if (take(m_samplePos[e], uint32_t(m_sample[e]), rising)) {
                m_sampleNext = e + 1;
                m_pos = m_samplePos[e];
                return 0;
            }
        }
        m_sampleNext = count;
        if (m_stopAt >= 0) {
            m_pos = m_stopAt;
            m_stopAt = -1;
            m_hs = m_eot = false;
            return kStop;
        }
        if (!fetchHsBatch())
            return kEnd;
    }
}

// Lane j's level in bit j of a walk's state halves.
int VkMipiDSI::laneBits(uint64_t lo, uint64_t hi) const {
    int v = 0;
    for (int j = 0; j < laneCount; ++j)
        v |= int(((m_lanes[j] >= 64 ? hi : lo) >> (m_lanes[j] & 63)) & 1) << j;
    return v;
}

int VkMipiDSI::hsSample(int64_t* at, bool rising) {
    if (oneChannel)
        return oneChannelSample(at);
    int v = 0;
    const int r = walkHs(rising, [&](int64_t p, uint32_t bits, bool&) {
        *at = p;
        v = int((bits & 1) | (bits >> 7 & 2) | (bits >> 14 & 4) | (bits >> 21 & 8));
        return true;
    });
    return r < 0 ? r : v;
}

int VkMipiDSI::oneChannelSample(int64_t* at) {
    select(kHs);
    if (bitPeriod <= 0) {
        m_hs = m_eot = false;
        return kStop;
    }
    if (m_nextSample == 0)
        m_nextSample = m_gridStart = double(m_pos);
    const int64_t centre = int64_t(m_nextSample + bitPeriod / 2);
    int high = 0;
    for (int64_t p = centre - 2; p <= centre + 2; ++p) {
        uint8_t st[16];
        if (p > m_cursor->rangeEnd() || !m_cursor->readState(p, st))
            return kEnd;
        // LP-11 before the grid's start is the Stop the burst began after:
        // a stop there would lead back into the same burst.
        if (double(p) >= m_gridStart && dsi::bit(st, m_dp) && dsi::bit(st, m_dn)) {
            moveTo(p);
            m_hs = m_eot = false;
            return kStop;
        }
        high += dsi::bit(st, m_lanes[0]) != invert;
    }
    *at = int64_t(m_nextSample);
    m_nextSample += bitPeriod;
    moveTo(int64_t(m_nextSample));
    return high >= 2 ? 1 : 0;
}

// The HS channel's edge distances while the line is not LP-11. The mean of
// the distances near the shortest: runs of equal bits would stretch a plain mean.
void VkMipiDSI::estimatePeriod() {
    select(kHs);
    const int64_t from = m_pos;
    uint8_t st[16];
    bitPeriod = 0;
    if (!m_cursor->readState(m_pos, st))
        return;
    bool level = dsi::bit(st, m_lanes[0]);
    int64_t last = m_pos;
    int64_t distances[20];
    int n = 0;
    int64_t p = 0;
    while (n < 20 && m_cursor->nextChange(&p, st)) {
        if (lineState(st) == 3)
            break;
        const bool l = dsi::bit(st, m_lanes[0]);
        if (l == level)
            continue;
        if (p - last > 1 && last != from)
            distances[n++] = p - last;
        level = l;
        last = p;
    }
    if (n > 0) {
        int64_t shortest = distances[0];
        for (int i = 1; i < n; ++i)
            shortest = distances[i] < shortest ? distances[i] : shortest;
        int64_t sum = 0, count = 0;
        for (int i = 0; i < n; ++i)
            if (2 * distances[i] < 3 * shortest)
                sum += distances[i], ++count;
        bitPeriod = double(sum) / double(count);
    }
    // Past the request's transitions, to just before the first high HS bit.
    moveTo(from + 1000 < m_cursor->rangeEnd() ? from + 1000 : m_cursor->rangeEnd());
    if (!m_cursor->readState(m_pos, st))
        return;
    int64_t high = m_pos;
    while (!dsi::bit(st, m_lanes[0]) && m_cursor->nextChange(&high, st)) {
    }
    // No change left: the failed step names -1, and a move there would
    // start the decode over from the range start, again and again.
    if (high < from)
        high = m_cursor->rangeEnd();
    moveTo(high > from ? high - 1 : high);
}

int VkMipiDSI::stopInByte(int64_t began, uint32_t markValue) {
    if (began < m_pos) {
        m_dir = m_pending;
        if (m_hs) {
            // The partial byte of every lane as one item.
            uint32_t word = kHsBit | (m_dir ? kDirectionBit : 0);
            for (int j = 0; j < laneCount; ++j)
                word |= kMark << (5 * j);
            if (positions.count() == 0 || began > positions.last()) {
                positions.append(began);
                positions.append(began);
                codes.append(word);
                codes.append(m_group);
            }
            m_mergeOpen = false;
        } else {
            put(kMark, began, markValue);
        }
    }
    const bool hs = m_hs;
    m_hs = false;
    putIdle(m_pos);
    m_hs = hs;
    return kStop;
}

// The eight samples of an HS byte group into m_group, lane j's bit i at
// 8j + i: 0, kStop or kEnd (*began then the position before the sample that
// ended it).
// The common group into m_group: eight samples at hand before any stop, the
// first one rising where it must be. False, nothing taken, otherwise.
inline bool VkMipiDSI::takeGroup(int64_t* start) {
    const int e = m_sampleNext;
    if (e + 8 > m_sampleCount || (m_rules->risingFirstBit && !(m_sample[e] >> 32)) || m_mask != kHs)
        return false;
    const uint64_t* const samples = m_sample + e;
    uint32_t group = 0;
    for (int i = 0; i < 8; ++i)
        group |= uint32_t(samples[i]) << i;
    m_group = group;
    *start = m_samplePos[e];
    m_pos = m_samplePos[e + 7];
    m_sampleNext = e + 8;
    return true;
}

int VkMipiDSI::readHsGroup(int64_t* start, int64_t* began) {
    m_group = 0;
    if (oneChannel) {
        for (int i = 0; i < 8; ++i) {
            *began = m_pos;
            int64_t at = m_pos;
            const int r = oneChannelSample(&at);
            if (r < 0)
                return r;
            if (i == 0)
                *start = at;
            m_group |= uint32_t(r & 1) << i;
        }
        return 0;
    }
    if (takeGroup(start))
        return 0;
    const bool rising = m_rules->risingFirstBit;
    uint32_t group = 0;
    int i = 0;
    const int r = walkHs(rising, [&](int64_t p, uint32_t bits, bool& first) {
        if (i == 0)
            *start = p;
        group |= bits << i;
        first = false;
        if (++i == 8)
            return true;
        *began = p;
        return false;
    });
    m_group = group;
    return r;
}

inline int VkMipiDSI::readByte(int64_t* start) {
    if (m_hs) {
        ++m_laneIndex;
        if (m_laneIndex < uint32_t(laneCount)) {
            *start = m_pos;
            return int(m_group >> (8 * m_laneIndex) & 0xFF);
        }
        if (takeGroup(start)) {
            m_laneIndex = 0;
            return int(m_group & 0xFF);
        }
        return readHsByte(start);
    }
    return readLpByte(start);
}

// An HS byte whose group the samples at hand do not hold.
int VkMipiDSI::readHsByte(int64_t* start) {
    int64_t began = m_pos;
    const int r = readHsGroup(start, &began);
    if (r == kEnd)
        return kEnd;
    if (r == kStop) {
        m_hs = true; // the mark is still an HS item
        const int s = stopInByte(began, 0);
        m_hs = false;
        return s;
    }
    m_laneIndex = 0;
    return int(m_group & 0xFF);
}

// An escape-mode byte, most significant bit first: kStop at LP-11, kEnd at
// the end of the samples.
int VkMipiDSI::readLpByte(int64_t* start) {
    select(kLp);
    m_lpAhead = m_lpAhead < 16 ? 16 : m_lpAhead; // two changes a bit
    // The common byte: eight pulses, each followed by LP-00, from the batch,
    // the change after them at hand too where the glitch filter must know
    // that none follows one sample after another.
    const int need = 16 + (m_glitch ? 1 : 0);
    if (m_batchCount - m_lpNext < need)
        fetchLpBatch(need - (m_batchCount - m_lpNext));
    const int k0 = m_lpNext;
    if (m_batchCount - k0 >= need && m_lpLines.bothMask) {
        // Dp and Dn in the state's low word: a pulse has exactly one of them
        // up (as read, inverted or not), LP-00 the lines at their rest.
        const uint64_t both = m_lpLines.bothMask, dp = m_lpLines.dpMask, rest = m_lpLines.flip ? both : 0;
        const int flip = m_lpLines.flip & 1;
        // No branch on the data inside: the tests are or-ed together.
        int bad = 0, v = 0;
        for (int i = 0; i < 8; ++i) {
            uint64_t pulse, after;
            memcpy(&pulse, m_batchState[k0 + 2 * i], 8);
            memcpy(&after, m_batchState[k0 + 2 * i + 1], 8);
            pulse &= both;
            bad |= int(pulse == 0) | int(pulse == both) | int((after & both) != rest);
            v = v << 1 | (int((pulse & dp) != 0) ^ flip);
        }
        if (m_glitch) {
            const int64_t* at = m_batchPos + k0;
            for (int i = 0; i < 16; ++i)
                bad |= int(at[i + 1] == at[i] + 1);
        }
        if (!bad) {
            m_lastLoose = 0;
            *start = m_batchPos[k0];
            m_pos = m_batchPos[k0 + 15];
            m_lpNext = k0 + 16;
            m_lpAhead -= 16;
            return v;
        }
    }
    int v = 0;
    for (int i = 0; i < 8; ++i) {
        int64_t at = m_pos, began = m_pos;
        const int s = symbol(&at, &began);
        if (s == kEnd)
            return kEnd;
        if (s == 3)
            return stopInByte(began, m_lastLoose == 1 ? 0 : 1);
        if (i == 0)
            *start = at;
        v = v << 1 | (s == 2);
    }
    return v;
}

inline int VkMipiDSI::readPacketByte(int64_t* start) {
    const int b = readByte(start);
    return b >= 0 && !m_hs ? reverseBits(uint8_t(b)) : b;
}

// ---- the state machine

int VkMipiDSI::stateMachine() {
    resetArrays();
    m_laneIndex = 0;
    select(kLp);
    if (!lastIdle())
        put(kIdle, 0, 0, true);
    moveTo(m_start);
    m_state = 7;
    const int64_t span = (m_end - m_start) / 1000 * 2;
    volatile int32_t* abort = m_ctx->abortFlag;
    // The progress word's step the position is in: within it the word stays.
    int64_t stepFrom = 1, stepTo = 0;
    for (;;) {
        if (abort && *abort)
            return m_state;
        if (span != 0 && (m_pos - m_start < stepFrom || m_pos - m_start >= stepTo)) {
            const int64_t done = m_pos - m_start, step = done / span;
            setProgressWord(m_ctx, int32_t(step));
            stepFrom = done >= 0 ? step * span : 1;
            stepTo = done >= 0 ? stepFrom + span : 0;
        }
        const int next = runState(m_state);
        if (next < 0)
            break;
        m_state = next;
    }
    if (codes.count() == 0 || (!lastIdle() && positions.last() < m_pos))
        putIdle(m_pos);
    return m_state;
}

int VkMipiDSI::runState(int state) {
    switch (state) {
    case 7:
        return onStop();
    case 8:
        return onHsRequest();
    case 9:
        return onHsSync();
    case 10:
        return onWaitLp11();
    case 11:
        return onEscape();
    case 12:
        return onTurnaround();
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
        return onDataBytes();
    case 14:
        return onHeader();
    case 2:
        return onWordCount();
    case 3:
        return onPayload();
    case 4:
        return onEcc();
    case 5:
        return onChecksum();
    default:
        return kEnd;
    }
}

int VkMipiDSI::onStop() {
    if (m_pending != m_dir) {
        // The turnaround never completed: its request item says so.
        for (int64_t i = codes.count() - 2; i >= 0; i -= 2) {
            const uint32_t c = codes.at(i);
            if ((c & kCodeMask) == kIdle)
                continue;
            if ((c & kCodeMask) == kTurnaround)
                codes.setAt(i, (c & ~kCodeMask) | kTurnaroundIncomplete);
            break;
        }
        m_pending = m_dir;
    }
    m_hs = false;
    const int64_t begin = m_pos;
    const int cur = lpStateHere();
    if (cur < 0)
        return kEnd;
    const int nxt = nextLp();
    if (nxt < 0)
        return kEnd;
    if (cur == 3 && nxt == 2) {
        if (alwaysHs)
            return 8;
        const int64_t edge = m_pos;
        int64_t at = 0, began = 0;
        const int s = symbol(&at, &began);
        if (s < 0)
            return kEnd;
        if (s == 1) {
            put(kEscapeEntry, edge, 0);
            return 11;
        }
        if (s == 2) {
            put(kTurnaround, edge, 0);
            return 12;
        }
        return 7;
    }
    if (cur == 3 && nxt == 1)
        return 8;
    if (alwaysHs && nxt != cur) {
        m_nextSample = 0; // a burst's samples on its own grid, not the last burst's
        return nxt == 0 ? 9 : 8;
    }
    if (m_pos < begin)
        moveTo(begin + 1);
    return 7;
}

int VkMipiDSI::onHsRequest() {
    m_hs = true;
    const int s = nextLp();
    if (s < 0)
        return kEnd;
    if (s != 3 && hsMissing) {
        m_hs = false;
        put(kHsStart, m_pos, 0);
        return 10;
    }
    if (s == 0) {
        if (oneChannel) {
            m_nextSample = 0;
            estimatePeriod();
        }
        return 9;
    }
    m_hs = false;
    return 7;
}

int VkMipiDSI::onWaitLp11() {
    const int s = nextLp();
    if (s < 0)
        return kEnd;
    if (s != 3)
        return 10;
    putIdle(m_pos);
    return 7;
}

int VkMipiDSI::onHsSync() {
    m_hs = true;
    m_group = 0;
    m_laneIndex = 0;
    m_mergeOpen = false;
    int64_t began[8];
    int reads = 0;
    volatile int32_t* abort = m_ctx->abortFlag;
    while (!(abort && *abort)) {
        began[reads % 8] = m_pos;
        ++reads;
        int64_t at = 0;
        const int r = hsSample(&at);
        if (r == kEnd)
            return kEnd;
        if (r == kStop)
            return 7;
        uint32_t g = 0;
        for (int j = 0; j < laneCount; ++j)
            g |= ((m_group >> (8 * j) << 1 | uint32_t(r >> j & 1)) & 0xFF) << (8 * j);
        m_group = g;
        if ((m_group & 0xFF) == 0x1D)
            break;
    }
    if (abort && *abort)
        return kEnd;
    int64_t first = began[(reads > 8 ? reads - 8 : 0) % 8];
    put(kHsSync, first, m_group);
    m_laneIndex = uint32_t(laneCount);
    if (oneChannel)
        return 17;
    return onHeader();
}

// ---- the packet layer

int VkMipiDSI::onEscape() {
    int64_t start = m_pos;
    const int b = readByte(&start);
    if (b < 0)
        return b == kStop ? 7 : kEnd;
    const uint32_t code = escapeCode(b);
    m_eot = false;
    put(code, start, uint32_t(b));
    if (!packets || code == kEscapeUnknown)
        return 17;
    return int(code == kLpdt ? 14 : code);
}

int VkMipiDSI::onTurnaround() {
    m_pending = m_dir ^ 1;
    return onDataBytes();
}

int VkMipiDSI::onDataBytes() {
    int64_t start = m_pos;
    const int b = readPacketByte(&start);
    if (b < 0)
        return b == kStop ? 7 : kEnd;
    if (m_eot)
        putIdle(start);
    else if (!m_hs || m_laneIndex != 0 || !putGroup(kRaw, kRaw, laneCount, start))
        put(kRaw, start, uint32_t(b));
    return 17;
}

int VkMipiDSI::onHeader() {
    int64_t start = m_pos;
    const int b = readPacketByte(&start);
    if (b < 0)
        return b == kStop ? 7 : kEnd;
    const int type = b & 0x3F;
    int next = 17;
    if (const DataType* t = m_rules->findType(m_dir, type)) {
        m_long = t->isLong;
        m_count = 2;
        m_dcsFirst = t->dcs;
        next = t->isLong ? 2 : 3;
    } else {
        m_long = true;
    }
    m_di = b;
    if (!m_eot)
        put(kDataId, start, uint32_t(b));
    else
        putIdle(start);
    m_eot = type == m_rules->endOfTransmissionType;
    return next;
}

int VkMipiDSI::onWordCount() {
    int64_t loStart = m_pos, hiStart = m_pos;
    const int lo = readPacketByte(&loStart);
    if (lo < 0)
        return lo == kStop ? 7 : kEnd;
    if (m_hs)
        put(kWordCount, loStart, uint32_t(lo));
    const int hi = readPacketByte(&hiStart);
    if (hi < 0)
        return hi == kStop ? 7 : kEnd;
    if (m_hs)
        put(kWordCount, hiStart, uint32_t(hi));
    else
        put(kWordCount, loStart, uint32_t(lo | hi << 8));
    m_count = lo | hi << 8;
    m_h1 = lo;
    m_h2 = hi;
    return 4;
}

int VkMipiDSI::onEcc() {
    int64_t start = m_pos;
    const int e = readPacketByte(&start);
    if (e < 0)
        return e == kStop ? 7 : kEnd;
    const uint8_t x = headerEcc(uint32_t(m_di) | uint32_t(m_h1) << 8 | uint32_t(m_h2) << 16);
    if (e == x)
        put(kEcc, start, uint32_t(e));
    else
        put(kEccWrong, start, uint32_t(e) | uint32_t(x) << 8);
    return m_long ? 3 : 14;
}

int VkMipiDSI::onPayload() {
    // No clearing: the checksum state follows only once every byte of this
    // packet is written (a Stop in between leaves for state 7).
    for (int k = 0; k < m_count; ++k) {
        int64_t start = m_pos;
        const int b = readPacketByte(&start);
        if (b < 0)
            return b == kStop ? 7 : kEnd;
        const uint32_t code = k == 0 && dcsDisplay && m_dcsFirst ? kDcs : kData;
        if (m_long && m_hs && m_laneIndex == 0) {
            // The group's lanes that still belong to the payload, as one item.
            const int lanes = m_count - k < laneCount ? m_count - k : laneCount;
            if (putGroup(code, kData, lanes, start)) {
                for (int j = 0; j < lanes; ++j, ++k)
                    if (k < kPayloadSize)
                        m_payload[k] = uint8_t(m_group >> (8 * j));
                --k;
                continue;
            }
        }
        put(code, start, uint32_t(b));
        if (m_long) {
            if (k < kPayloadSize) // a word count of 65,535 fills the buffer exactly
                m_payload[k] = uint8_t(b);
        } else if (k == 0) {
            m_h1 = b;
        } else {
            m_h2 = b;
        }
    }
    return m_long ? 5 : 4;
}

int VkMipiDSI::onChecksum() {
    int64_t loStart = m_pos, hiStart = m_pos;
    const int lo = readPacketByte(&loStart);
    if (lo < 0)
        return lo == kStop ? 7 : kEnd;
    const uint16_t x = packetChecksum(m_payload, m_count < kPayloadSize ? m_count : kPayloadSize);
    int64_t loItem = -1;
    const uint32_t loLane = m_laneIndex < 4 ? m_laneIndex : 0;
    if (m_hs) {
        const int64_t before = codes.count();
        put(kChecksum, loStart, uint32_t(lo));
        if (codes.count() >= 2 && codes.count() >= before)
            loItem = codes.count() - 2;
    }
    const int hi = readPacketByte(&hiStart);
    if (hi < 0)
        return hi == kStop ? 7 : kEnd;
    const uint32_t r = uint32_t(lo | hi << 8);
    const uint32_t code = r == x ? kChecksum : kChecksumWrong;
    if (m_hs) {
        // The low byte's item was written before the checksum was known.
        if (code != kChecksum && loItem >= 0) {
            const uint32_t w = codes.at(loItem);
            const uint32_t fixed = (w & ~(kCodeMask << (5 * loLane))) | code << (5 * loLane);
            codes.setAt(loItem, fixed);
            if (m_laneIndex != 0) // hi joins the same group
                m_accumulator = (m_accumulator & ~(kCodeMask << (5 * loLane))) | code << (5 * loLane);
        }
        put(code, hiStart, uint32_t(hi));
    } else {
        put(code, loStart, code == kChecksum ? r : r | uint32_t(x) << 16);
    }
    return 14;
}
