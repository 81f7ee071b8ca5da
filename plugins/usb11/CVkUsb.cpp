#include "plugins/usb11/CVkUsb.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace usb11 {

uint32_t nrziDecode(uint32_t raw, int previousLevel, int k) {
    uint32_t v = 0;
    int p = previousLevel & 1;
    for (int i = 0; i < k; ++i) {
        const int level = int(raw >> (k - 1 - i)) & 1;
        v |= uint32_t(level == p) << i;
        p = level;
    }
    return v;
}

uint32_t reverseBits(uint32_t v, int k) {
    uint32_t r = 0;
    for (int i = 0; i < k; ++i)
        r |= ((v >> i) & 1u) << (k - 1 - i);
    return r;
}

namespace {
// x^5 + x^2 + 1 over `count` bits fed least significant first, preset to ones.
uint32_t usbCrc5Register(uint32_t bits, int count) {
    uint32_t reg = 0x1F;
    for (int i = 0; i < count; ++i) {
        const uint32_t feedback = ((reg >> 4) ^ (bits >> i)) & 1u;
        reg = (reg << 1) & 0x1Fu;
        if (feedback)
            reg ^= 0x05u;
    }
    return reg;
}
} // namespace

uint32_t crc5Frame(uint32_t value11) {
    return reverseBits(~usbCrc5Register(value11 & 0x7FFu, 11) & 0x1Fu, 5);
}

uint32_t crc5Token(uint32_t address, uint32_t endpoint) {
    return crc5Frame((address & 0x7Fu) | (endpoint & 0xFu) << 7);
}

namespace {
struct UsbRequestEntry {
    uint32_t code;
    uint8_t types[3]; // accepted bmRequestType values; 0xFF ends, all 0xFF: any
};
const UsbRequestEntry kUsbRequests[13] = {
    {0x800500u, {0x80, 0x81, 0x82}}, // GET_STATUS
    {0x800100u, {0x00, 0x01, 0x02}}, // CLEAR_FEATURE
    {0x800C00u, {0xFF, 0xFF, 0xFF}}, // reserved
    {0x800900u, {0x00, 0x01, 0x02}}, // SET_FEATURE
    {0x800D00u, {0xFF, 0xFF, 0xFF}}, // reserved
    {0x800600u, {0x00, 0xFF, 0xFF}}, // SET_ADDRESS
    {0x800300u, {0x80, 0xFF, 0xFF}}, // GET_DESCRIPTOR
    {0x800800u, {0x00, 0xFF, 0xFF}}, // SET_DESCRIPTOR
    {0x800200u, {0x80, 0xFF, 0xFF}}, // GET_CONFIGURATION
    {0x800700u, {0x00, 0xFF, 0xFF}}, // SET_CONFIGURATION
    {0x800400u, {0x81, 0xFF, 0xFF}}, // GET_INTERFACE
    {0x800A00u, {0x01, 0xFF, 0xFF}}, // SET_INTERFACE
    {0x800B00u, {0x82, 0xFF, 0xFF}}, // SYNCH_FRAME
};
enum : uint32_t {
    kReqGetStatus = 0x800500u,
    kReqClearFeature = 0x800100u,
    kReqSetFeature = 0x800900u,
    kReqSetAddress = 0x800600u,
    kReqGetDescriptor = 0x800300u,
    kReqSetDescriptor = 0x800800u,
    kReqGetConfiguration = 0x800200u,
    kReqSetConfiguration = 0x800700u,
    kReqGetInterface = 0x800400u,
    kReqSetInterface = 0x800A00u,
    kReqSynchFrame = 0x800B00u
};
} // namespace

uint32_t requestCode(uint32_t bmRequestType, uint32_t bRequest, bool* known) {
    *known = bRequest < 13;
    if (!*known)
        return 0;
    const UsbRequestEntry& e = kUsbRequests[bRequest];
    if (e.types[0] == 0xFF)
        return e.code;
    for (uint8_t t : e.types)
        if (t != 0xFF && t == bmRequestType)
            return e.code;
    return 0;
}

int requestNumber(uint32_t code) {
    if (code & 0xFFu)
        return -1;
    for (int r = 0; r < 13; ++r)
        if (kUsbRequests[r].code == code)
            return r;
    return -1;
}

uint32_t valueCode(uint32_t request, uint32_t bmRequestType, uint32_t v) {
    switch (request) {
    case kReqSetAddress:
        return 0x31000000u + v;
    case kReqClearFeature:
    case kReqSetFeature: {
        const uint32_t recipient = bmRequestType & 0x1Fu;
        if (recipient == 0 && v == 1)
            return 0x11000001u;
        if (recipient == 2 && v == 0)
            return 0x11000002u;
        return 0x11000000u + v;
    }
    case kReqGetConfiguration:
    case kReqGetInterface:
    case kReqGetStatus:
    case kReqSynchFrame:
        return v == 0 ? 0x61000000u : kValue + v;
    case kReqGetDescriptor:
    case kReqSetDescriptor:
        return 0x21000000u + v;
    case kReqSetConfiguration:
        return 0x41000000u + v;
    case kReqSetInterface:
        return 0x51000000u + v;
    default:
        return kValue + v;
    }
}

uint32_t indexCode(uint32_t request, uint32_t bmRequestType, uint32_t v) {
    const uint32_t noneOrValue = v == 0 ? 0x42000000u : kIndex + v;
    switch (request) {
    case kReqClearFeature:
    case kReqSetFeature:
        if (bmRequestType == 0)
            return noneOrValue;
        if (bmRequestType == 1)
            return 0x12000000u + v;
        if (bmRequestType == 2)
            return 0x22000000u + v;
        return kIndex + v;
    case kReqGetStatus:
        if (bmRequestType == 0x80)
            return noneOrValue;
        if (bmRequestType == 0x81)
            return 0x12000000u + v;
        if (bmRequestType == 0x82)
            return 0x22000000u + v;
        return kIndex + v;
    case kReqGetConfiguration:
    case kReqSetAddress:
    case kReqSetConfiguration:
        return noneOrValue;
    case kReqGetDescriptor:
    case kReqSetDescriptor:
        return 0x32000000u + v;
    case kReqGetInterface:
    case kReqSetInterface:
        return 0x12000000u + v;
    case kReqSynchFrame:
        return 0x22000000u + v;
    default:
        return kIndex + v;
    }
}

} // namespace usb11

using namespace usb11;

namespace {
// The most changes one candidate may hold: far above the largest packet, so
// a line that never shows an EOP cannot hold the whole capture in memory.
constexpr int64_t kUsbCandidateChanges = int64_t(1) << 16;

enum UsbPacketState {
    kUsbPid = 0,
    kUsbFrame = 1,
    kUsbToken = 2,
    kUsbDataState = 3,
    kUsbHandshake = 4,
    kUsbPre = 5
};
} // namespace

// The walk's changes: line level in bit 0, other level in bit 1. Entries are
// read through the cursor in batches and kept from the open candidate's start,
// so that the packet decode and the look-ahead read them again without a seek.
struct CVkUsb::Feed {
    paSampleCursor* cursor = nullptr;
    DecodeDataSetting* context = nullptr;
    int line = 0, other = 1;
    int64_t base = 0; // index of pos[0]
    ItemStage<int64_t> pos;
    ItemStage<uint8_t> st;
    bool done = false;
    bool aborted = false;
    bool levelsReady = false;
    uint8_t lineLevels[256], otherLevels[256], bothLevels[256];
    uint8_t states[256][16];

    int64_t size() const { return base + int64_t(pos.size()); }
    // True when entry i exists (reading more as needed).
    bool has(int64_t i) {
        while (i >= size() && !done)
            fill();
        return i < size();
    }
    int64_t at(int64_t i) const { return pos[size_t(i - base)]; }
    uint8_t state(int64_t i) const { return st[size_t(i - base)]; }
    void fill() {
        if (abortRequested(context)) {
            done = aborted = true;
            return;
        }
        // The cursor writes the positions straight behind the kept ones.
        const size_t at = pos.size();
        int64_t* const p = pos.extend(256);
        uint8_t(*const s)[16] = states;
        const int n = cursor->nextChanges(p, s, 256);
        if (n <= 0) {
            done = true;
            return;
        }
        pos.setSize(at + size_t(n));
        uint8_t* const out = st.extend(size_t(n));
        st.setSize(at + size_t(n));
        const int lineByte = line >> 3, otherByte = other >> 3;
        if (!levelsReady) {
            // The entry of a state byte: the line's level in bit 0, the other's in bit 1.
            for (int b = 0; b < 256; ++b) {
                lineLevels[b] = uint8_t((b >> (line & 7)) & 1);
                otherLevels[b] = uint8_t(((b >> (other & 7)) & 1) << 1);
                bothLevels[b] = uint8_t(lineLevels[b] | otherLevels[b]);
            }
            levelsReady = true;
        }
        if (lineByte == otherByte) {
#pragma GCC unroll 8
            for (int j = 0; j < n; ++j)
                out[j] = bothLevels[s[j][lineByte]];
        } else {
#pragma GCC unroll 8
            for (int j = 0; j < n; ++j)
                out[j] = uint8_t(lineLevels[s[j][lineByte]] | otherLevels[s[j][otherByte]]);
        }
    }
    // Drops the entries before `keep` once they are many.
    void compact(int64_t keep) {
        const int64_t drop = keep - base;
        if (drop < 8192)
            return;
        const size_t rest = pos.size() - size_t(drop);
        memmove(pos.data(), pos.data() + drop, rest * sizeof(int64_t));
        memmove(st.data(), st.data() + drop, rest);
        pos.setSize(rest);
        st.setSize(rest);
        base = keep;
    }
};

CVkUsb::CVkUsb() {
    presetCrc16();
}

CVkUsb::~CVkUsb() = default;

void CVkUsb::decode(DecodeDataSetting* context) {
    run(context);
}

bool CVkUsb::run(DecodeDataSetting* context) {
    if (!context)
        return false;
    // The host's progress timer reads the word while the decode runs.
    __atomic_store_n(&context->progress, 0, __ATOMIC_RELAXED);
    m_lineChannel = std::clamp(context->roleChannels[0], 0, 127);
    m_otherChannel = std::clamp(context->roleChannels[1], 0, 127);
    int64_t from = 0, to = 0;
    selectorRangeToLastSample(context, (uint32_t(context->settingWords[kWordRange]) >> 16) & 0xFFu, &from,
                              &to);
    decodeRange(context, context->settingsFlags, std::min(from, to), std::max(from, to));
    return codes.count() == positions.count();
}

void CVkUsb::setTiming(double bitsPerSecond) {
    m_spb = double(m_rate) / bitsPerSecond;
    m_w = int32_t((m_spb * 10 + 5) / 10);
    // Runs of up to 16 cells read their count from a table.
    const double spb = m_spb;
    const size_t n = spb > 0 ? size_t(std::min(16 * spb + 2, 4096.0)) : 0;
    m_cellTable.resize(n);
    for (size_t d = 0; d < n; ++d)
        m_cellTable[d] = uint8_t(std::min<int64_t>(255, int64_t((double(d) / spb) * 10 + 5) / 10));
}

int64_t CVkUsb::cellsOf(int64_t samples) const {
    if (uint64_t(samples) < m_cellTable.size())
        return m_cellTable[size_t(samples)];
    return int64_t((double(samples) / m_spb) * 10 + 5) / 10;
}

void CVkUsb::decodeRange(DecodeDataSetting* context, uint16_t mode, int64_t from, int64_t to) {
    resetArrays();
    m_closed = false;
    m_context = context;
    m_mode = mode;
    m_rate = context->sampleRate;
    m_from = from;
    m_to = to;
    int speed = mode & 0xF;
    if (speed > kSpeedAuto)
        speed = kSpeedAuto;
    // Auto detect decodes at full-speed timing.
    m_speed = speed == kSpeedLow ? kSpeedLow : kSpeedFull;
    const int dPlus = m_lineChannel, dMinus = m_otherChannel;
    if (m_speed == kSpeedLow) {
        m_lineChannel = dMinus;
        m_otherChannel = dPlus;
    }
    setTiming(m_speed == kSpeedLow ? 1500000.0 : 12000000.0);
    if (m_rate <= 0 || m_w <= 0) {
        vqplugin::showDecodeMessage("USB1.1", m_rate <= 0
                                                  ? "The sample rate is not set: nothing can be decoded."
                                                  : "The sample rate is too low for the chosen USB speed.");
        m_lineChannel = dPlus;
        m_otherChannel = dMinus;
        return;
    }
    paSampleCursor* cursor = new (std::nothrow) paSampleCursor;
    if (!cursor)
        return;
    if (cursor->setRange(context, from, to)) {
        decode(cursor);
    }
    setProgressWord(context, 990);
    delete cursor;
    m_lineChannel = dPlus;
    m_otherChannel = dMinus;
}

void CVkUsb::presetCrc16() {
    m_crc16 = 0xFFFF;
}

namespace {
// The register kept bit-reversed (first cell sent in bit 0), so that a byte is
// one table step: x^16 + x^15 + x^2 + 1 reflected is 0xA001.
struct UsbCrc16Table {
    uint16_t step[256];
    // ahead[k][i]: byte i followed by k + 1 zero bytes, so that four bytes
    // take one step of four independent lookups.
    uint16_t ahead[3][256];
    constexpr UsbCrc16Table() : step(), ahead() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i;
            for (int b = 0; b < 8; ++b)
                r = (r & 1u) ? (r >> 1) ^ 0xA001u : r >> 1;
            step[i] = uint16_t(r);
        }
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = step[i];
            for (int k = 0; k < 3; ++k) {
                r = (r >> 8) ^ step[r & 0xFFu];
                ahead[k][i] = uint16_t(r);
            }
        }
    }
    uint32_t four(uint32_t crc, const uint8_t* b) const {
        const uint32_t x = crc ^ (uint32_t(b[0]) | uint32_t(b[1]) << 8);
        return uint32_t(ahead[2][x & 0xFFu] ^ ahead[1][x >> 8] ^ ahead[0][b[2]] ^ step[b[3]]);
    }
};
constexpr UsbCrc16Table kUsbCrc16;
} // namespace

void CVkUsb::updateCrc16(uint32_t byte) {
    m_crc16 = (m_crc16 >> 8) ^ kUsbCrc16.step[(m_crc16 ^ byte) & 0xFFu];
}

uint32_t CVkUsb::crc16Remainder() const {
    return ~m_crc16 & 0xFFFFu;
}

void CVkUsb::commitItems() {
    const size_t n = std::min(m_itemCodes.size(), m_itemPositions.size());
    // Mostly every item comes after the last committed one and after the one
    // before it: then they go in one block (a host's stream takes them one by one).
    bool ascending = n > 0 && !codes.isStream() && (m_lastCommitted < 0 || m_itemPositions[0] > m_lastCommitted);
    if (ascending) {
        // Every pair compared, without a branch a pair.
        const int64_t* const p = m_itemPositions.data();
        unsigned descents = 0;
        for (size_t i = 1; i < n; ++i)
            descents |= unsigned(p[i] <= p[i - 1]);
        ascending = descents == 0;
    }
    if (ascending) {
        codes.append(m_itemCodes.data(), int64_t(n));
        positions.append(m_itemPositions.data(), int64_t(n));
        m_lastCommitted = m_itemPositions[n - 1];
        m_itemCodes.clear();
        m_itemPositions.clear();
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        // What an earlier commit already gave stays as it was.
        if (m_itemPositions[i] <= m_lastCommitted && m_lastCommitted >= 0)
            continue;
        codes.append(m_itemCodes[i]);
        positions.append(m_itemPositions[i]);
        m_lastCommitted = m_itemPositions[i];
    }
    m_itemCodes.clear();
    m_itemPositions.clear();
}

bool CVkUsb::decode(paSampleCursor* cursor) {
    DecodeDataSetting* const ctx = m_context;
    m_extSeen = false;
    m_longRuns = false;
    m_lowAfterPre = false;
    m_runLimit = false;
    m_pendingPosition = false;
    m_finalCall = false;
    m_lastToken = 0;
    m_lastCommitted = -1;
    m_resumeIndex = -1;
    m_eopIndex = -1;

    codes.reset();
    positions.reset();
    m_itemCodes.clear();
    m_itemPositions.clear();
    m_resetCodes.clear();
    m_resetPositions.clear();
    presetCrc16();

    const int64_t rangeStart = cursor->rangeStart();
    const int64_t rangeEnd = cursor->rangeEnd();
    m_from = rangeStart;
    m_itemPositions.push_back(rangeStart);
    m_itemCodes.push_back(kIdle);
    ctx->reserved252 = int32_t((m_mode >> 4) & 0xF) * m_w;

    uint8_t state[16];
    cursor->seek(rangeStart, state);
    Feed feed;
    feed.cursor = cursor;
    feed.context = ctx;
    feed.line = m_lineChannel;
    feed.other = m_otherChannel;
    feed.base = 0;
    m_feed = &feed;
    int pl = (state[m_lineChannel >> 3] >> (m_lineChannel & 7)) & 1;
    int po = (state[m_otherChannel >> 3] >> (m_otherChannel & 7)) & 1;

    paProgress progress(ctx, rangeStart, rangeEnd, 0);
    const bool fullSpeed = m_speed == kSpeedFull;
    const double gapLimit = 7.0 * (double(m_rate) / 1500000.0);
    bool tracking = false, candidate = false, inEop = false, candidateEnded = false, packetDecoded = false;
    int64_t se0Start = 0, candidateStart = 0, eopStart = 0, previousChange = rangeStart;
    int failures = 0;
    bool stopped = false;

    // The longest quiet time a packet may hold, in whole samples.
    const int64_t gapSamples = fullSpeed ? int64_t(std::floor(gapLimit)) : INT64_MAX;
    for (int64_t i = 0;; ++i) {
        // Inside a packet most changes swap J and K: nothing but the levels
        // moves, so they pass in one loop over the batch.
        if (candidate && !inEop && !tracking && !m_pendingPosition && pl + po == 1) {
            const int64_t last = m_candidateIndex + kUsbCandidateChanges;
            int64_t previous = previousChange;
            for (;;) {
                const int64_t end = std::min(feed.size(), last + 1);
                const int64_t* const p = feed.pos.data() - feed.base;
                const uint8_t* const st = feed.st.data() - feed.base;
                int64_t j = i;
                // Eight at a time while all are J or K (each state less one
                // is 0 or 1) and the eight together last no longer than a gap.
                while (j + 8 <= end) {
                    uint64_t eight;
                    memcpy(&eight, st + j, 8);
                    if (((eight - 0x0101010101010101ull) & 0xFEFEFEFEFEFEFEFEull) != 0 ||
                        p[j + 7] - previous > gapSamples)
                        break;
                    previous = p[j + 7];
                    j += 8;
                }
                while (j < end && uint8_t(st[j] - 1) < 2 && p[j] - previous <= gapSamples)
                    previous = p[j++];
                if (j > i) {
                    pl = st[j - 1] & 1;
                    po = st[j - 1] >> 1;
                    i = j;
                }
                if (j < end || end > last || feed.done)
                    break;
                if (!progress.update(previous)) {
                    stopped = true;
                    break;
                }
                feed.fill();
            }
            previousChange = previous;
            if (stopped)
                break;
        }
        if (!feed.has(i)) {
            stopped = feed.aborted;
            break;
        }
        const int64_t pos = feed.at(i);
        const uint8_t s = feed.state(i);
        const int l = s & 1, o = s >> 1;
        if (!progress.update(pos)) {
            stopped = true;
            break;
        }
        if (!candidate)
            feed.compact(i);
        if (m_pendingPosition) {
            m_itemPositions.push_back(pos);
            m_pendingPosition = false;
        }
        // Bus reset: an SE0 of more than 2.5 us between J states.
        if (!tracking) {
            if (pl == 1 && po == 0 && l == 0 && o == 0) {
                tracking = true;
                se0Start = pos;
            }
        } else {
            if (l == 1 && o == 0 && double(pos - se0Start) * 1e9 / double(m_rate) > 2500.0) {
                m_itemCodes.push_back(kReset);
                m_itemPositions.push_back(pos);
                if (!packetDecoded) {
                    m_resetPositions.push_back(se0Start);
                    m_resetCodes.push_back(kReset);
                    m_resetPositions.push_back(pos);
                } else {
                    m_resetPositions.clear();
                    m_resetCodes.clear();
                }
            }
            tracking = false;
        }
        // A quiet line between changes is no packet.
        if (fullSpeed && candidate && !inEop && double(pos - previousChange) > gapLimit) {
            candidate = false;
            if (m_itemPositions.size() == m_itemCodes.size() + 1)
                m_itemPositions.pop_back();
        }
        if (candidate && !inEop && i - m_candidateIndex > kUsbCandidateChanges) {
            candidate = false;
            if (fullSpeed && m_itemPositions.size() == m_itemCodes.size() + 1)
                m_itemPositions.pop_back();
        }
        if (!candidate && pl == 1 && l == 0) {
            candidate = true;
            candidateStart = pos;
            m_candidateIndex = i;
            if (fullSpeed && !m_lowAfterPre) {
                // A Reset is followed by Idle from its end, also where it is the only
                // item not yet committed.
                if (candidateEnded && !m_itemCodes.empty() && m_itemCodes.back() != kIdle &&
                    (m_itemCodes.size() >= 2 || m_itemCodes.back() == kReset)) {
                    m_itemCodes.push_back(kIdle);
                    commitItems();
                }
                if (m_itemPositions.size() > m_itemCodes.size())
                    m_itemPositions.resize(m_itemCodes.size());
                m_itemPositions.push_back(pos);
            }
        }
        if (candidate && !inEop && l == 0 && o == 0) {
            // Both lines low: an EOP when it lasts a bit time, else a crossover glitch.
            int64_t j = i + 1;
            while (feed.has(j) && ((feed.state(j) & 1) == (feed.state(j) >> 1)))
                ++j;
            const bool differs = feed.has(j);
            // Up to the range end the lines may stay low: the capture ends in an EOP.
            if ((differs ? feed.at(j) : rangeEnd) - pos >= m_w) {
                inEop = true;
                eopStart = pos;
                m_eopIndex = i;
            } else {
                // A crossover: the SE0 ends within a bit, so it begins no bus reset.
                tracking = false;
                const bool quick = double(pos - previousChange) < double(m_w) / 2;
                if (!differs) {
                    i = feed.size() - 1;
                } else {
                    if (!fullSpeed && !m_itemCodes.empty() && m_itemCodes.back() == kIdle && quick &&
                        pl != po) {
                        candidate = false;
                        pl = feed.state(j) & 1;
                        po = feed.state(j) >> 1;
                        previousChange = feed.at(j);
                        i = j;
                        continue;
                    }
                    i = j;
                }
                previousChange = pos;
                pl = 0;
                po = 0;
                continue;
            }
        } else if (inEop && pl == 0 && l == 1) {
            const double x = double(pos - eopStart) / double(m_w);
            bool endsCandidate = true;
            if (x >= 1.5 && pos - eopStart < 4 * int64_t(m_w)) {
                if (candidateStart != eopStart) {
                    if (decodePacket(candidateStart, eopStart, pos, packetDecoded)) {
                        packetDecoded = true;
                        failures = 0;
                    } else {
                        const bool longEnough = fullSpeed || eopStart - candidateStart > m_w;
                        if (longEnough && !m_itemCodes.empty() && m_itemCodes.back() != kIdle &&
                            m_itemCodes.size() >= 2) {
                            if (!m_runLimit) {
                                if (m_itemPositions.size() <= m_itemCodes.size())
                                    m_itemPositions.push_back(candidateStart);
                                m_itemCodes.push_back(kUnknown);
                            }
                            m_itemPositions.push_back(pos);
                        }
                        m_runLimit = false;
                    }
                }
                if (!fullSpeed) {
                    if (m_itemCodes.empty() || m_itemCodes.back() != kIdle)
                        m_itemCodes.push_back(kIdle);
                    commitItems();
                }
            } else if (x < 8) {
                if (m_itemPositions.size() > m_itemCodes.size())
                    m_itemPositions.resize(m_itemCodes.size());
                m_itemPositions.push_back(candidateStart);
                m_itemCodes.push_back(kUnknown);
                m_itemPositions.push_back(pos);
            } else if (!decodePacket(candidateStart, eopStart, pos, packetDecoded)) {
                m_runLimit = false;
                if (++failures >= 3) {
                    // The same candidate stays in its EOP; the levels stay as they were.
                    failures = 0;
                    endsCandidate = false;
                }
            }
            if (!endsCandidate) {
                previousChange = pos;
                continue;
            }
            candidate = false;
            inEop = false;
            candidateEnded = true;
            if (m_resumeIndex >= 0) {
                // A PRE packet: the walk goes on at the low-speed packet's SYNC.
                i = m_resumeIndex - 1;
                m_resumeIndex = -1;
                const uint8_t before = feed.state(i);
                pl = before & 1;
                po = before >> 1;
                previousChange = feed.at(i);
                continue;
            }
        }
        pl = l;
        po = o;
        previousChange = pos;
    }

    if (!stopped && candidate && inEop) {
        const int64_t eopEnd = std::min(eopStart + 3 * int64_t(m_w), rangeEnd);
        m_finalCall = true;
        decodePacket(candidateStart, eopStart, eopEnd, packetDecoded);
        m_finalCall = false;
        m_itemPositions.push_back(eopEnd);
        m_itemCodes.push_back(kIdle);
    }
    if (!m_itemCodes.empty() && (m_itemCodes.back() == kEop || m_itemCodes.back() == kReset) &&
        m_itemPositions.size() > m_itemCodes.size() && m_itemPositions.back() > 0)
        m_itemCodes.push_back(kIdle);
    commitItems();
    m_feed = nullptr;
    if (codes.count() > 0 && positions.count() == codes.count()) {
        // The last item lasts to the range end: an Idle there closes the
        // items, else one is added.
        if (m_lastCommitted < rangeEnd || codes.count() < 2 || codes.last() != kIdle)
            addItem(rangeEnd, kIdle);
        m_closed = true;
    }
    setProgressWord(ctx, 500);
    return !stopped;
}

int64_t CVkUsb::checkSync(int64_t start, bool firstDone, bool again) {
    const bool lowSpeed = m_speed == kSpeedLow;
    if (lowSpeed && !firstDone && !again)
        m_itemPositions.push_back(start);
    Feed& feed = *m_feed;
    int cells = 0;
    uint32_t levels = 0;
    int level = 0;
    int64_t runStart = start;
    // The entries at hand are read in place; only past them the feed reads more.
    bool done = false;
    for (int64_t k = m_candidateIndex + 1; !done && feed.has(k);) {
        const int64_t* const feedPos = feed.pos.data() - feed.base;
        const uint8_t* const feedState = feed.st.data() - feed.base;
        for (const int64_t size = feed.size(); k < size; ++k) {
            const int64_t pos = feedPos[k];
            if (pos > m_limit) {
                done = true;
                break;
            }
            const int l = feedState[k] & 1;
            if (l == level)
                continue;
            const int64_t n = cellsOf(pos - runStart);
            const int take = int(std::min<int64_t>(n, 8 - cells));
            levels = levels << take | (level ? (1u << take) - 1 : 0u);
            cells += take;
            if (cells == 8) {
                if (levels != 0x54u) { // K J K J K J K K
                    done = true;
                    break;
                }
                if (lowSpeed && firstDone)
                    m_itemPositions.push_back(start);
                m_syncIndex = k;
                m_syncExcess = n - take;
                const int64_t syncEnd = pos - int64_t(m_w) * m_syncExcess;
                m_itemCodes.push_back(kSync);
                m_itemPositions.push_back(syncEnd);
                return syncEnd;
            }
            level = l;
            runStart = pos;
        }
    }
    if (!m_itemPositions.empty() && start == m_itemPositions.back() && m_itemCodes.size() == 1 &&
        m_itemCodes[0] == kIdle)
        m_itemPositions.pop_back();
    return 0;
}

void CVkUsb::rebuildFirstPacket() {
    m_itemCodes.clear();
    m_itemPositions.clear();
    m_itemPositions.push_back(m_from);
    m_itemCodes.push_back(kIdle);
    for (size_t i = 0; i < m_resetPositions.size(); ++i) {
        m_itemPositions.push_back(m_resetPositions[i]);
        if (i & 1)
            m_itemCodes.push_back(kIdle);
        if (i < m_resetCodes.size())
            m_itemCodes.push_back(m_resetCodes[i]);
    }
    commitItems();
}

void CVkUsb::emitEop(int64_t next) {
    m_itemCodes.push_back(kEop);
    m_itemPositions.push_back(next);
    if (m_lowAfterPre) {
        m_lowAfterPre = false;
        setTiming(12000000.0);
    }
}

bool CVkUsb::decodePacket(int64_t start, int64_t end, int64_t limit, bool firstDone) {
    Feed& feed = *m_feed;
    const bool lowSpeed = m_speed == kSpeedLow;
    m_limit = limit;
    const int64_t syncEnd = checkSync(start, firstDone, false);
    if (!syncEnd)
        return false;
    if (!firstDone && !m_itemCodes.empty() && !m_itemPositions.empty()) {
        // The first packet: what came before it is idle, but for the resets.
        rebuildFirstPacket();
        m_itemPositions.push_back(start);
        m_itemCodes.push_back(kSync);
        m_itemPositions.push_back(syncEnd);
    }
    const int64_t w = m_w;
    const int64_t extra = lowSpeed ? 3 : 2;
    const bool requests = (uint32_t(m_context->settingWords[kWordOption]) & 0xFu) != 0;
    // The cells as NRZI bits, the first in bit 0 of `bits`: a run gives one
    // bit for its transition (none for a stuffed one) and ones after it, so
    // a run costs the same whatever its length.
    uint64_t bits = 0;
    int count = 0;         // bits not yet in a field
    int64_t runExtra = 0;  // cells of the current run beyond those kept as bits
    int previousLevel = 0; // the line level of the last cell (the SYNC's last K)
    // The last runs' ends and cell counts, to find the start of a bit of a
    // request's first byte.
    int64_t runEnds[16];
    int64_t runCells[16];
    int runSlot = 0;
    int runsKept = 0;
    const auto cellEnd = [&](int64_t after) { // end of the cell with `after` cells after it
        for (int r = 0, slot = runSlot; r < std::min(runsKept, 16); ++r, slot = (slot + 15) & 15) {
            if (after < runCells[slot])
                return runEnds[slot] - after * w;
            after -= runCells[slot];
        }
        return runEnds[runSlot];
    };
    const auto addRun = [&](int64_t cells, bool transition, int64_t endPos) {
        // Cells no field takes any more (an SE0 at the limit, a packet whose
        // fields are done) are counted, not kept; the accumulator keeps 60 bits.
        const int64_t kept = std::max<int64_t>(0, std::min<int64_t>(cells, std::min(40, 60 - count)));
        runExtra = cells - kept;
        if (kept > 0) {
            uint64_t run = (uint64_t(1) << kept) - 1;
            if (transition)
                run &= ~uint64_t(1);
            bits |= run << count;
            count += int(kept);
        }
        runSlot = (runSlot + 1) & 15;
        runEnds[runSlot] = endPos;
        runCells[runSlot] = cells;
        ++runsKept;
    };
    int64_t runStart = feed.at(m_syncIndex);
    int runLevel = feed.state(m_syncIndex) & 1;
    addRun(m_syncExcess, false, runStart);

    int state = kUsbPid, sub = 0;
    bool stuffPending = false, fieldsDone = false, zeroLength = false, crc16Next = false, request = false;
    bool prePending = false;
    int byteIndex = 0;
    uint32_t crcBits = 0; // the 11 bits the CRC5 covers
    int64_t run = 0, doneRun = -1, preRun = -1;
    const auto take = [&](int k, int64_t pos, int64_t* fieldEnd) {
        const uint32_t v = uint32_t(bits & ((uint64_t(1) << k) - 1));
        bits >>= k;
        count -= k;
        *fieldEnd = pos - (count + runExtra) * w;
        return v;
    };

    // The walk has read the changes up to the limit already.
    const int64_t* const feedPos = feed.pos.data() - feed.base;
    const uint8_t* const feedState = feed.st.data() - feed.base;
    const int64_t feedEnd = feed.size();
    // A data byte ending before this leaves the CRC16 to come; nor is the EOP
    // or the limit in reach, so a run there is only cells and bytes.
    const int64_t dataFastLimit = end - (extra + 17) * w;
    for (int64_t k = m_syncIndex + 1; k < feedEnd; ++k) {
        if (state == kUsbDataState && !zeroLength && !crc16Next && !request && !m_finalCall) {
            DataRun r{bits, count, runExtra, runStart, runLevel, previousLevel, stuffPending, run};
            k = dataBytes(r, k, feedEnd, dataFastLimit);
            bits = r.bits;
            count = r.count;
            runExtra = r.runExtra;
            runStart = r.runStart;
            runLevel = r.runLevel;
            previousLevel = r.previousLevel;
            stuffPending = r.stuffPending;
            run = r.run;
            if (k >= feedEnd)
                break;
        }
        // Runs of one to six cells after a plain transition that complete no
        // field only add their bits: they pass here without the field steps.
        if (!m_finalCall && !fieldsDone && !prePending && !stuffPending && runLevel != previousLevel &&
            state != kUsbPre) {
            const int need = state == kUsbPid    ? 8
                             : state == kUsbFrame ? (sub == 0 ? 11 : 5)
                             : state == kUsbToken ? (sub == 0 ? 7 : sub == 1 ? 4 : 5)
                             : zeroLength || crc16Next ? 16
                                                       : 8;
            const uint64_t tableSize = m_cellTable.size();
            for (; k < feedEnd; ++k) {
                const int64_t pos = feedPos[k];
                if (pos > limit)
                    break;
                const int l = feedState[k] & 1;
                if (l == runLevel)
                    continue;
                const uint64_t d = uint64_t(pos - runStart);
                if (d >= tableSize)
                    break;
                const int n = m_cellTable[size_t(d)];
                if (unsigned(n - 1) >= 6 || count + n >= need)
                    break;
                ++run;
                previousLevel = runLevel;
                // addRun of a run that fits: all its cells kept, a transition first.
                runExtra = 0;
                bits |= ((uint64_t(1) << n) - 2) << count;
                count += n;
                runSlot = (runSlot + 1) & 15;
                runEnds[runSlot] = pos;
                runCells[runSlot] = n;
                ++runsKept;
                runStart = pos;
                runLevel = l;
            }
            if (k >= feedEnd)
                break;
        }
        const int64_t pos = feedPos[k];
        if (pos > limit)
            break;
        const int l = feedState[k] & 1;
        if (l == runLevel && !m_finalCall)
            continue;
        const int64_t n = cellsOf(pos - runStart);
        if (n >= 9 && !m_longRuns && pos != limit) {
            m_runLimit = true;
            return false;
        }
        ++run;
        if (prePending && run > preRun) {
            // The run after the PRE PID ends the PRE packet; the low-speed
            // packet's SYNC starts where it ends.
            m_itemCodes.push_back(kIdle);
            commitItems();
            m_itemPositions.push_back(pos);
            m_resumeIndex = k;
            m_lowAfterPre = true;
            if (pos - runStart < 2 * w) {
                m_itemCodes.push_back(kUnknown);
                m_pendingPosition = true;
            } else {
                setTiming(1500000.0);
            }
            return true;
        }
        int64_t kept = n;
        bool transition = runLevel != previousLevel;
        if (stuffPending && kept > 0) {
            --kept; // the stuffed bit's transition
            transition = false;
            stuffPending = false;
        }
        if (n == 7 && pos != end && pos != limit)
            stuffPending = true;
        if (n > 0)
            previousLevel = runLevel;
        addRun(kept, transition, pos);

        for (;;) {
            const int64_t avail = count + runExtra;
            int64_t fieldEnd = 0;
            if (state == kUsbPid) {
                if (count < 8)
                    break;
                const uint32_t pidBits = take(8, pos, &fieldEnd);
                uint32_t pattern = 0;
                for (int c = 0, level = 0; c < 8; ++c) {
                    level = ((pidBits >> c) & 1u) ? level : level ^ 1;
                    pattern = pattern << 1 | uint32_t(level);
                }
                uint32_t code = kPid + pattern;
                switch (pattern) {
                case kPatternSof:
                    state = kUsbFrame;
                    m_lastToken = 0;
                    m_extSeen = false;
                    break;
                case kPatternSetup:
                case kPatternIn:
                case kPatternOut:
                    state = kUsbToken;
                    m_lastToken = pattern;
                    m_extSeen = false;
                    break;
                case kPatternExt:
                    state = kUsbToken;
                    m_lastToken = kPatternExt;
                    m_extSeen = true;
                    break;
                case kPatternData0:
                case kPatternData1:
                    if (m_extSeen) {
                        code = kLpmPid;
                        state = kUsbFrame;
                    } else {
                        state = kUsbDataState;
                        request = requests && pattern == kPatternData0 && m_lastToken == kPatternSetup;
                        zeroLength = (end - start) / w >= 30 && (end - start) / w <= extra + 32;
                    }
                    break;
                case kPatternAck:
                case kPatternNak:
                case kPatternStall:
                    state = kUsbHandshake;
                    m_extSeen = false;
                    break;
                case kPatternPre:
                    state = kUsbPre;
                    m_extSeen = false;
                    break;
                default:
                    return false;
                }
                m_longRuns = pattern == kPatternPre;
                m_itemCodes.push_back(code);
                if (state == kUsbHandshake && lowSpeed) {
                    // The PID lasts to the packet end and the EOP follows at once.
                    m_itemPositions.push_back(end);
                    emitEop(pos > end ? pos : limit);
                    return true;
                }
                m_itemPositions.push_back(fieldEnd);
                if (state == kUsbPre) {
                    prePending = true;
                    preRun = run;
                    break;
                }
                if (state == kUsbHandshake) {
                    fieldsDone = true;
                    doneRun = run;
                }
                continue;
            }
            if (fieldsDone) {
                const bool now = state == kUsbHandshake ? avail > 1 : (run == doneRun ? avail >= 1 : n >= 2);
                if (now) {
                    emitEop(pos);
                    return true;
                }
                break;
            }
            if (state == kUsbFrame) {
                if (sub == 0) {
                    if (count < 11)
                        break;
                    const uint32_t v = take(11, pos, &fieldEnd);
                    m_itemCodes.push_back((m_extSeen ? kLpmAttributes : kFrame) + v);
                    m_itemPositions.push_back(fieldEnd);
                    crcBits = v;
                    sub = 1;
                    continue;
                }
                if (count < 5)
                    break;
                const uint32_t received = take(5, pos, &fieldEnd);
                m_itemCodes.push_back(kCrc5 + received +
                                      (received == crc5Frame(crcBits) ? uint32_t(kCrc5Correct) : 0u));
                m_itemPositions.push_back(fieldEnd);
                fieldsDone = true;
                doneRun = run;
                continue;
            }
            if (state == kUsbToken) {
                const int width = sub == 0 ? 7 : sub == 1 ? 4 : 5;
                if (count < width)
                    break;
                const uint32_t v = take(width, pos, &fieldEnd);
                if (sub == 0) {
                    m_itemCodes.push_back(kAddress + v);
                    crcBits = v;
                } else if (sub == 1) {
                    m_itemCodes.push_back(kEndpoint + v);
                    crcBits |= v << 7;
                } else {
                    m_itemCodes.push_back(kCrc5 + v +
                                          (v == crc5Frame(crcBits) ? uint32_t(kCrc5Correct) : 0u));
                    fieldsDone = true;
                    doneRun = run;
                }
                m_itemPositions.push_back(fieldEnd);
                ++sub;
                continue;
            }
            if (state == kUsbDataState) {
                if (zeroLength || crc16Next) {
                    if (count < 16)
                        break;
                    const uint32_t received = take(16, pos, &fieldEnd);
                    const bool correct = zeroLength ? received == 0 : received == crc16Remainder();
                    m_itemCodes.push_back(kCrc16 + received + (correct ? uint32_t(kCrc16Correct) : 0u));
                    m_itemPositions.push_back(fieldEnd);
                    presetCrc16();
                    if (zeroLength) {
                        emitEop(limit);
                        return true;
                    }
                    fieldsDone = true;
                    doneRun = run;
                    continue;
                }
                if (count < 8)
                    break;
                const int64_t after = count - 8 + runExtra; // cells after the byte's last
                const uint32_t byte = take(8, pos, &fieldEnd);
                updateCrc16(byte);
                ++byteIndex;
                if (request) {
                    const int64_t ends[3] = {cellEnd(after + 7), cellEnd(after + 5), fieldEnd};
                    decodeRequestByte(byteIndex, byte, ends);
                } else {
                    m_itemCodes.push_back(kData + byte);
                    m_itemPositions.push_back(fieldEnd);
                }
                const int64_t rest = (end - fieldEnd) / w;
                if (rest >= 14 && rest <= extra + 16)
                    crc16Next = true;
                continue;
            }
            break;
        }
        runStart = pos;
        runLevel = l;
    }
    if (m_finalCall) {
        emitEop(limit);
        m_finalCall = false;
    }
    return true;
}

namespace {
// The cell state that runs other than one to six cells after a plain
// transition move: a stuffed bit to come, or a run without cells before.
struct UsbOddRuns {
    unsigned same;         // the run's level is the last cell's: no transition
    unsigned stuffPending; // the next run's first cell is a stuffed bit's
};

// Such a run's bits (from bit 0 up), how many it keeps, and 16 while the
// state stays out of the plain one, else 0. Out of line: it is rare.
struct UsbOddBits {
    uint64_t bits;
    uint32_t kept, odd;
};
__attribute__((noinline)) UsbOddBits usbOddRun(UsbOddRuns& s, uint64_t n) {
    // A stuffed bit's transition takes one cell and gives no bit.
    const unsigned stuffed = s.stuffPending & unsigned(n > 0);
    const uint64_t kept = n - stuffed;
    const uint64_t transition = uint64_t(~s.same & ~stuffed & 1u);
    s.stuffPending = (s.stuffPending & ~stuffed) | unsigned(n == 7);
    s.same = unsigned(n == 0) & ~s.same & 1u;
    return {((uint64_t(1) << kept) - 1) & ~transition, uint32_t(kept), (s.same | s.stuffPending) ? 16u : 0u};
}
} // namespace

// The bytes of a data packet from change k on, up to the first change past
// `fastLimit` or of a run over eight cells: its index. A run then adds at
// most one byte, so each change takes its byte by selects; out of line, so
// that the loop has the registers to itself.
int64_t CVkUsb::dataBytes(DataRun& r, int64_t k, int64_t feedEnd, int64_t fastLimit) {
    if (m_longRuns || r.count >= 8)
        return k;
    const int64_t* const feedPos = m_feed->pos.data() - m_feed->base;
    const uint8_t* const feedState = m_feed->st.data() - m_feed->base;
    const uint8_t* const cellTable = m_cellTable.data();
    const uint64_t cellTableSize = std::min<uint64_t>(m_cellTable.size(), uint64_t(9 * m_w));
    // A complete byte's end lies back from the change by the cells after it.
    int64_t back[16];
    for (int t = 0; t < 16; ++t)
        back[t] = (t - 8) * int64_t(m_w);
    // The positions ascend: the first past the limit bounds the loop. The
    // limit lies a few bits before the EOP, so it is found back from there.
    int64_t stop = k;
    if (k < feedEnd) {
        const int64_t eop = m_eopIndex;
        if (eop >= k && eop < feedEnd && feedPos[eop] > fastLimit) {
            stop = eop;
            while (stop > k && feedPos[stop - 1] > fastLimit)
                --stop;
        } else {
            stop = std::upper_bound(feedPos + k, feedPos + feedEnd, fastLimit) - feedPos;
        }
    }
    uint64_t bits = r.bits;
    uint64_t count = uint64_t(r.count);
    int64_t runStart = r.runStart;
    unsigned runLevel = unsigned(r.runLevel) & 1u;
    UsbOddRuns odd{unsigned(r.runLevel == r.previousLevel), unsigned(r.stuffPending)};
    // 16 while the odd state is pending, else 0: the runs of one to six
    // cells then take the short way.
    uint64_t oddMark = (odd.same | odd.stuffPending) ? 16 : 0;
    uint32_t crc = m_crc16;
    int64_t taken = 0;
    // Items gather here, on the stack, so that the loop needs no register
    // for their address, and join the packet's in blocks; a change gives at
    // most one, so a block of changes fills at most one block of items.
    constexpr int64_t kBlock = 128;
    uint8_t bytes[kBlock];
    int64_t ends[kBlock];
    // One byte a cell (1 for a one bit): each run stores eight cells at its
    // first, the transition's and seven ones, and the next run overwrites
    // those past its own end, so nothing is cleared and no bit count chains
    // one change to the next.
    alignas(8) uint8_t cells[8 + 7 * kBlock + 8];
    int64_t cellsAfter[8];
    for (int t = 0; t < 8; ++t)
        cellsAfter[t] = t * int64_t(m_w);
    bool ended = false;
    while (!ended && k < stop) {
        const int64_t blockEnd = std::min(stop, k + kBlock);
        const int64_t* const blockPos = feedPos + blockEnd;
        const uint8_t* const blockState = feedState + blockEnd;
        int64_t j = k - blockEnd, skipped = 0, items = 0;
        if (!odd.same) {
            // Runs of one to seven cells; a seven's next transition is the stuffed bit's.
            uint64_t b = count;
            for (int c = 0; c < 8; ++c)
                cells[c] = uint8_t((bits >> c) & 1u);
            uint64_t stuffed = odd.stuffPending;
            for (; j < 0; ++j) {
                const int64_t pos = blockPos[j];
                const unsigned l = blockState[j] & 1u;
                if (l == runLevel) {
                    ++skipped;
                    continue;
                }
                const uint64_t d = uint64_t(pos - runStart);
                if (d >= cellTableSize) {
                    ended = true;
                    break;
                }
                const uint64_t n = cellTable[d];
                if (n - 1 >= 7)
                    break;
                const uint64_t eight = 0x0101010101010100ull + stuffed;
                memcpy(cells + b, &eight, 8);
                const uint64_t kept = n - stuffed;
                ends[b >> 3] = pos - cellsAfter[(b + kept) & 7];
                b += kept;
                stuffed = n == 7;
                runStart = pos;
                runLevel = l;
            }
            items = int64_t(b >> 3);
            for (int64_t i = 0; i < items; ++i) {
                uint64_t eight;
                memcpy(&eight, cells + 8 * i, 8);
                bytes[i] = uint8_t((eight * 0x0102040810204080ull) >> 56);
            }
            count = b & 7u;
            uint64_t rest;
            memcpy(&rest, cells + (b & ~uint64_t(7)), 8);
            bits = ((rest * 0x0102040810204080ull) >> 56) & ((uint64_t(1) << count) - 1);
            odd.stuffPending = unsigned(stuffed);
            oddMark = stuffed ? 16 : 0;
        }
        // The rest of the block, past a run the loop above leaves.
        if (j < 0 && !ended) {
            do {
                const int64_t pos = blockPos[j];
                const unsigned l = blockState[j] & 1u;
                if (l == runLevel) {
                    ++skipped;
                    continue;
                }
                const uint64_t d = uint64_t(pos - runStart);
                if (d >= cellTableSize) {
                    ended = true;
                    break;
                }
                uint64_t n = cellTable[d];
                uint64_t add;
                if ((n | oddMark) - 1 < 6) {
                    add = (uint64_t(1) << n) - 2; // a transition, then ones
                } else {
                    if (n >= 9) {
                        ended = true;
                        break;
                    }
                    const UsbOddBits b = usbOddRun(odd, n);
                    add = b.bits;
                    n = b.kept;
                    oddMark = b.odd;
                }
                bits |= add << count;
                const uint64_t total = count + n; // below 16: bit 3 tells a complete byte
                bytes[items] = uint8_t(bits);
                ends[items] = pos - back[total];
                const uint64_t full = total >> 3;
                items += int64_t(full);
                bits >>= full << 3;
                count = total & 7u;
                runStart = pos;
                runLevel = l;
            } while (++j < 0);
        }
        const int64_t last = j + blockEnd;
        taken += last - k - skipped;
        k = last;
        // The CRC takes the block's bytes here, so that its table step is
        // no link in the chain from one change to the next.
        int64_t i = 0;
        for (; i + 4 <= items; i += 4)
            crc = kUsbCrc16.four(crc, bytes + i);
        for (; i < items; ++i)
            crc = (crc >> 8) ^ kUsbCrc16.step[(crc ^ bytes[i]) & 0xFFu];
        if (items > 0) {
            const size_t codesAt = m_itemCodes.size(), endsAt = m_itemPositions.size();
            uint32_t* const codes = m_itemCodes.extend(size_t(items));
            for (i = 0; i < items; ++i)
                codes[i] = kData + bytes[i];
            memcpy(m_itemPositions.extend(size_t(items)), ends, size_t(items) * sizeof(int64_t));
            m_itemCodes.setSize(codesAt + size_t(items));
            m_itemPositions.setSize(endsAt + size_t(items));
        }
    }
    m_crc16 = crc;
    // A run the loop took leaves no cells beyond the kept bits.
    const int previousLevel = odd.same ? int(runLevel) : int(runLevel ^ 1u);
    r = DataRun{bits, int(count), taken > 0 ? 0 : r.runExtra, runStart, int(runLevel), previousLevel,
                odd.stuffPending != 0, r.run + taken};
    return k;
}

void CVkUsb::decodeRequestByte(int index, uint32_t byte, const int64_t* cellEnds) {
    const int64_t byteEnd = cellEnds[2];
    switch (index) {
    case 1:
        m_itemCodes.push_back(kDirection + byte);
        m_itemPositions.push_back(cellEnds[0]);
        m_itemCodes.push_back(kType + byte);
        m_itemPositions.push_back(cellEnds[1]);
        m_itemCodes.push_back(kRecipient + byte);
        m_itemPositions.push_back(byteEnd);
        m_bmRequestType = byte;
        m_request = byte;
        break;
    case 2: {
        bool known = false;
        const uint32_t code = requestCode(m_bmRequestType, byte, &known);
        if (code) {
            m_request = code;
            m_itemCodes.push_back(code);
        } else {
            if (known)
                m_request = 0xFFFFFFFFu;
            m_itemCodes.push_back(kRequest + byte);
        }
        m_itemPositions.push_back(byteEnd);
        break;
    }
    case 3:
    case 5:
    case 7:
        m_previousByte = byte;
        break;
    case 4:
    case 6:
    case 8: {
        const uint32_t v = m_previousByte | byte << 8;
        m_itemCodes.push_back(index == 4   ? valueCode(m_request, m_bmRequestType, v)
                              : index == 6 ? indexCode(m_request, m_bmRequestType, v)
                                           : kLength + v);
        m_itemPositions.push_back(byteEnd);
        break;
    }
    default:
        break;
    }
}
