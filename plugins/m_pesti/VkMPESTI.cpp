#include "plugins/m_pesti/VkMPESTI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace mpesti;

namespace mpesti {

namespace {

// The eight steps of each value once, in a table made when the plug-in is built.
struct Crc8Table {
    uint8_t t[256] = {};
    constexpr Crc8Table() {
        for (int v = 0; v < 256; ++v) {
            uint8_t c = uint8_t(v);
            for (int i = 0; i < 8; ++i)
                c = uint8_t(c & 0x80 ? (c << 1) ^ 0x07 : c << 1);
            t[v] = c;
        }
    }
};
constexpr Crc8Table kCrc8;

} // namespace

uint8_t crc8Step(uint8_t crc, uint8_t byte) {
    return kCrc8.t[uint8_t(crc ^ byte)];
}

} // namespace mpesti

VkMPESTI::VkMPESTI() = default;
VkMPESTI::~VkMPESTI() = default;

void VkMPESTI::decode(DecodeDataSetting* c) {
    m_context = c;
    c->settingWords[kModeWord] = 0;
    for (int d = 0; d < 2; ++d) {
        VkUart::codes[d].reset();
        VkUart::positions[d].reset();
    }
    const uint32_t range = uint32_t(c->settingWords[kRangeWord]);
    m_payload = Payload{};
    m_payload.vwInput = int32_t((range >> 16) & 0xF);
    m_payload.vwOutput = int32_t((range >> 20) & 0xF);

    int64_t start, end;
    rangeBounds(c, &start, &end);
    updateColumnWidths(c);
    // No sample rate, no bit period: a settings error, nothing decoded.
    const double bitTime = uart::bitTimeOf(c->sampleRate, kBaud);
    if (c->sampleRate <= 0 || !(bitTime >= 1.0) || start >= end) {
        addItem(start, 0);
        return;
    }
    if (!recoverFrames(c, start, end, bitTime)) {
        // Aborted: the items so far stay, closed where the walk stopped.
        const int64_t n = itemCount();
        addItem(n ? position(n - 1) : start, 0);
    }
}

namespace {

// How many of a frame's sampling points lie before a change d samples after
// its start edge: the count the bit centres (k + 0.5) x T give by the double
// expression the recovery always used, d * (1 / T) - 0.5 > k. It depends on
// d alone (start and change are whole samples, their difference exact), so it
// is worked out once a decode for every d up to the frame's end.
class BitClock {
public:
    explicit BitClock(double perSample) : m_perSample(perSample) {
        // Past 64 Ki samples (a sample rate above ~1.5 GHz) the rest is computed.
        constexpr int64_t kMax = 1 << 16;
        int64_t d = 0;
        for (; d < kMax; ++d) {
            const int n = exact(d);
            if (n == kFrameBits)
                break;
            m_passed.push_back(uint8_t(n));
        }
        m_complete = d < kMax;
        m_size = int64_t(m_passed.size());
        m_table = m_passed.data();
    }
    int at(int64_t d) const {
        if (__builtin_expect(uint64_t(d) < uint64_t(m_size), 1))
            return m_table[d];
        return m_complete && d >= 0 ? kFrameBits : exact(d);
    }

private:
    int exact(int64_t d) const {
        const double n = double(d) * m_perSample - 0.5;
        if (!(n < kFrameBits))
            return kFrameBits;
        int passed = n > 0 ? int(n) : 0;
        if (passed < n)
            ++passed;
        return passed;
    }
    double m_perSample;
    std::vector<uint8_t> m_passed;
    const uint8_t* m_table = nullptr;
    int64_t m_size = 0;
    bool m_complete = false;
};

// The UART flags of a sampled frame (data bits 0-7, parity bit 8): the
// parity-error flag when data and parity bit hold an even count of ones. The
// parity is folded, not counted: a count is a library call here.
inline uint32_t parityFlag(uint32_t sampled) {
    uint32_t odd = (sampled & 0xFF) ^ ((sampled >> 8) & 1);
    odd ^= odd >> 4;
    odd ^= odd >> 2;
    odd ^= odd >> 1;
    return uint32_t((odd & 1) == 0) << 1;
}

} // namespace

bool VkMPESTI::recoverFrames(DecodeDataSetting* c, int64_t start, int64_t end, double T) {
    paSampleCursor cur;
    cur.setRange(c, start, end, 0, 0);
    cur.clearChannels();
    const int ch = c->roleChannels[0] >= 0 && c->roleChannels[0] < 128 ? c->roleChannels[0] : 0;
    cur.addChannel(ch);
    uint8_t st[16] = {};
    cur.seek(start, st);
    const int chByte = (ch >> 3) & 15;
    const uint8_t chMask = uint8_t(1u << (ch & 7));
    int level = (st[chByte] & chMask) != 0;

    enum { kIdleLine, kFrame, kLongLow, kWaitHigh };
    int phase = level ? kIdleLine : kWaitHigh;
    const double frame = kFrameBits * T;
    const BitClock clock(1.0 / T);
    int64_t startEdge = 0;
    int bit = 0;       // the bits sampled: 0 start, 1-8 data, 9 parity, 10 stop
    uint32_t word = 0; // data bits 0-7, parity bit 8, as sampled
    int rose = 0;      // the line went high inside the frame
    bool framed = false; // a frame (or break) came before: a separator is due
    int64_t lastEndPos = 0; // where the last frame ended, or a break's end

    // Items go straight into the arrays' room, taken once a batch (at most
    // two a change: a byte and the separator before the next frame); one by
    // one where there is none (a host stream).
    int64_t* outPos = nullptr;
    uint32_t* outCode = nullptr;
    auto add = [&](int64_t p, uint32_t code) {
        if (outPos) {
            *outPos++ = p;
            *outCode++ = code;
        } else {
            addItem(p, code);
        }
    };
    auto commit = [&] {
        if (outPos) {
            paBuildReport::positions.commitTo(outPos);
            paBuildReport::codes.commitTo(outCode);
            outPos = nullptr;
            outCode = nullptr;
        }
    };

    // Every bit sampled: a byte when the stop bit is high, else a low that
    // may be a break.
    auto frameDone = [&](int stop) {
        if (stop) {
            if (const uint32_t code = byteCode(m_payload, word & 0xFF, parityFlag(word)))
                add(startEdge, code);
            framed = true;
            lastEndPos = int64_t(double(startEdge) + frame + 0.5);
            phase = kIdleLine;
        } else {
            phase = rose ? kWaitHigh : kLongLow;
        }
    };

    constexpr int kBatch = 256;
    int64_t pos[kBatch];
    uint8_t states[kBatch][16];
    // The frames a batch ended: the byte's start, the falling edge that
    // ended it and the bits sampled.
    struct Ended {
        int64_t at, next;
        uint32_t sampled;
    };
    Ended frames[kBatch];
    for (;;) {
        const int n = cur.nextChanges(pos, states, kBatch);
        if (n > 0 && !reportProgress(c, start, end, pos[0], 1, 1, 1))
            return false;
        // A host stream takes its items one by one.
        const bool streamed = paBuildReport::positions.isStream() || paBuildReport::codes.isStream();
        outPos = streamed ? nullptr : paBuildReport::positions.room(2 * kBatch);
        outCode = outPos ? paBuildReport::codes.room(2 * kBatch) : nullptr;
        if (!outCode)
            outPos = nullptr;
        int limit = n;
        while (limit > 0 && pos[limit - 1] >= end)
            --limit;
        for (int i = 0; i < limit; ++i) {
            if (phase == kFrame && outPos) {
                // The changes of frames that follow each other, in a loop of
                // their own over locals: a frame whose stop bit is high ends
                // at the next falling edge, which starts the next frame. A
                // low stop bit leaves the change to the steps below.
                int held = level, b = bit, r = rose;
                uint32_t w = word;
                int64_t s = startEdge;
                Ended* ended = frames;
                for (; i < limit; ++i) {
                    const int nl = (states[i][chByte] & chMask) != 0;
                    if (nl == held)
                        continue;
                    const int passed = clock.at(pos[i] - s);
                    w |= (((1u << passed) - (1u << b)) >> 1) & (0u - uint32_t(held));
                    b = passed;
                    if (passed == kFrameBits) {
                        if (!held)
                            break;
                        *ended++ = Ended{s, pos[i], w};
                        s = pos[i];
                        b = 0;
                        w = 0;
                        r = 0;
                        held = nl;
                        continue;
                    }
                    r |= nl;
                    held = nl;
                }
                // Their bytes through the payload state machine, their items in order.
                Payload payload = m_payload;
                for (const Ended* e = frames; e != ended; ++e) {
                    if (const uint32_t code = byteCode(payload, e->sampled & 0xFF, parityFlag(e->sampled))) {
                        *outPos++ = e->at;
                        *outCode++ = code;
                    }
                    lastEndPos = int64_t(double(e->at) + frame + 0.5);
                    *outPos++ = std::min(lastEndPos, e->next);
                    *outCode++ = kIdle << 24;
                }
                m_payload = payload;
                framed |= ended != frames;
                startEdge = s;
                level = held;
                rose = r;
                bit = b;
                word = w;
                if (i == limit)
                    break;
                // The stop bit low: its change again, by the steps below.
            }
            const int nl = (states[i][chByte] & chMask) != 0;
            if (nl == level)
                continue;
            const int64_t p = pos[i];
            if (phase == kFrame) {
                const int passed = clock.at(p - startEdge);
                word |= (((1u << passed) - (1u << bit)) >> 1) & (0u - uint32_t(level));
                bit = passed;
                if (passed == kFrameBits)
                    frameDone(level);
                rose |= nl;
            }
            if (nl == 0) {
                if (phase == kIdleLine) {
                    // A frame may start before the last one's nominal end (its
                    // stop bit is taken at the centre): the gap is then empty.
                    if (framed)
                        add(std::min(lastEndPos, p), kIdle << 24);
                    startEdge = p;
                    bit = 0;
                    word = 0;
                    rose = 0;
                    phase = kFrame;
                }
            } else if (phase == kLongLow) {
                const double low = double(p) - double(startEdge);
                const double us = low * 1e6 / double(c->sampleRate);
                if (low > frame && us >= 40 && us <= 66) {
                    add(startEdge, kInitiatorBreak << 24);
                    m_payload.state = kCommand;
                    framed = true;
                    lastEndPos = p;
                }
                phase = kIdleLine;
            } else if (phase == kWaitHigh) {
                phase = kIdleLine;
            }
            level = nl;
        }
        commit();
        if (n < kBatch || limit < n)
            break;
    }
    if (phase == kFrame) {
        const int passed = clock.at(end - startEdge);
        if (passed > bit) {
            word |= (((1u << passed) - (1u << bit)) >> 1) & (0u - uint32_t(level));
            bit = passed;
            if (passed == kFrameBits)
                frameDone(level);
        }
    }
    if (framed)
        addItem(std::min(lastEndPos, end), kIdle << 24);
    if (!reportProgress(c, start, end, end, 1, 1, 1) && abortRequested(c))
        return false;
    addItem(end, uart::kShortIdle);
    return true;
}

inline uint32_t VkMPESTI::checksumCode(Payload& s, uint32_t e, uint32_t f) {
    const uint32_t code = itemCode(s.crc == e ? kChecksumPass : kChecksumFail, e, f);
    s.crc = 0;
    s.state = kCommand;
    s.byteIndex = 0;
    s.count = 0;
    return code;
}

inline uint32_t VkMPESTI::byteCode(Payload& s, uint32_t e, uint32_t f) {
    const uint8_t b = uint8_t(e);
    uint32_t code = 0;
    switch (s.state) {
    case kFreeData:
        code = itemCode(kData, e, f);
        break;
    case kCommand:
        if (e == 0x00) {
            code = itemCode(kRequest, 0, f);
            s.crc = crc8Step(0, 0x00);
            s.byteIndex = -1;
            s.count = 0;
            s.state = kHeaderState;
        } else if (e == 0x01) {
            code = itemCode(kVwCommand, 1, f);
            s.count = 0;
            if (s.vwInput != 0)
                s.state = kVwInputState;
        } else if (e == 0xFF) {
            code = itemCode(kBroadcast, 0xFF, f);
            s.count = 0;
            s.state = kBroadcastArg;
        } else {
            code = itemCode(kData, e, f);
            s.state = kFreeData;
        }
        break;
    case kHeaderState:
        code = itemCode(kHeader, e, f);
        s.crc = crc8Step(s.crc, b);
        ++s.byteIndex;
        ++s.count;
        switch (s.byteIndex) {
        case 1:
            s.deviceClass = int32_t(e);
            break;
        case 2:
            s.size = int32_t(8 * e);
            break;
        case 3:
            s.vwInput = int32_t(e & 0xF);
            s.vwOutput = int32_t(e >> 4);
            break;
        case 10:
            s.endpoints = int32_t(e & 0x1F);
            break;
        case 11:
            s.state = s.endpoints ? kEndpointState : kDestWireState;
            s.byteIndex = 0;
            break;
        default:
            break;
        }
        break;
    case kEndpointState:
        code = itemCode(kEndpoint, e, f);
        s.crc = crc8Step(s.crc, b);
        ++s.count;
        if (++s.byteIndex == 5 * s.endpoints) {
            s.state = kDestWireState;
            s.byteIndex = 0;
        }
        break;
    case kDestWireState:
        code = itemCode(kDestWire, e, f);
        s.crc = crc8Step(s.crc, b);
        ++s.count;
        if (++s.byteIndex == 2) {
            s.state = kPaddingState;
            s.byteIndex = 0;
        }
        break;
    case kPaddingState:
        if (s.count == s.size - 1 && s.byteIndex == 0)
            return checksumCode(s, e, f);
        code = itemCode(kPadding, e, f);
        s.crc = crc8Step(s.crc, b);
        ++s.byteIndex;
        if (++s.count == s.size - 1) {
            s.state = kChecksumState;
            s.byteIndex = 0;
        }
        break;
    case kChecksumState:
        return checksumCode(s, e, f);
    case kVwInputState:
        code = itemCode(kVwInput, e, f);
        if (++s.count == s.vwInput) {
            s.count = 0;
            s.state = s.vwOutput ? kVwOutputState : kCommand;
        }
        break;
    case kVwOutputState:
        code = itemCode(kVwOutput, e, f);
        if (++s.count == s.vwOutput)
            s.state = kCommand;
        break;
    case kBroadcastArg:
        code = e == 0 ? (kPowerBreak << 24 | (f & 0xF)) : itemCode(kUnknown, e, f);
        s.state = kCommand;
        break;
    default:
        s.state = kCommand;
        break;
    }
    return code;
}
