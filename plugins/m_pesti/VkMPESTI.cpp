#include "plugins/m_pesti/VkMPESTI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace mpesti;

namespace mpesti {

uint8_t crc8Step(uint8_t crc, uint8_t byte) {
    // The eight steps of each value once, in a table.
    static const struct Table {
        uint8_t t[256];
        Table() {
            for (int v = 0; v < 256; ++v) {
                uint8_t c = uint8_t(v);
                for (int i = 0; i < 8; ++i)
                    c = uint8_t(c & 0x80 ? (c << 1) ^ 0x07 : c << 1);
                t[v] = c;
            }
        }
    } kTable;
    return kTable.t[uint8_t(crc ^ byte)];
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
    m_state = kCommand;
    m_byteIndex = -1;
    m_payloadCount = m_payloadSize = m_deviceClass = m_endpoints = 0;
    m_vwInput = int32_t((range >> 16) & 0xF);
    m_vwOutput = int32_t((range >> 20) & 0xF);
    m_crc = 0;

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

bool VkMPESTI::recoverFrames(DecodeDataSetting* c, int64_t start, int64_t end, double T) {
    paSampleCursor cur;
    cur.setRange(c, start, end, 0, 0);
    cur.clearChannels();
    const int ch = c->roleChannels[0] >= 0 && c->roleChannels[0] < 128 ? c->roleChannels[0] : 0;
    cur.addChannel(ch);
    uint8_t st[16] = {};
    cur.seek(start, st);
    auto levelOf = [ch](const uint8_t* s) { return (s[(ch >> 3) & 15] >> (ch & 7)) & 1; };
    int level = levelOf(st);

    enum { kIdleLine, kFrame, kLongLow, kWaitHigh } phase = level ? kIdleLine : kWaitHigh;
    const double frame = kFrameBits * T;
    const double shortGap = 30 * T;
    double startEdge = 0;
    int bit = 0; // the next bit to sample: 0 start, 1-8 data, 9 parity, 10 stop
    uint32_t value = 0;
    int parityBit = 0;
    bool rose = false;   // the line went high inside the frame
    bool framed = false; // a frame (or break) came before: a separator is due
    double lastEnd = 0;  // where the last frame ended, or a break's end
    int64_t lastEndPos = 0;

    const double perSample = 1.0 / T;
    // Samples the bits whose centres lie before pos at the level held until
    // pos: how many they are is counted once, and their data bits set by a mask.
    auto sampleUntil = [&](double pos, int held) {
        const double n = (pos - startEdge) * perSample - 0.5;
        int passed = 11;
        if (n < 11) {
            passed = n > 0 ? int(n) : 0;
            if (passed < n)
                ++passed;
        }
        if (passed <= bit)
            return;
        const int from = bit < 1 ? 1 : bit, to = passed < 9 ? passed : 9;
        if (held && to > from)
            value |= ((1u << (to - from)) - 1) << (from - 1);
        if (bit <= 9 && passed > 9)
            parityBit = held;
        bit = passed;
        if (passed < 11)
            return;
        if (held) {
            // The parity of eight bits folded, not counted: a count is a library call here.
            uint32_t odd = value ^ uint32_t(parityBit);
            odd ^= odd >> 4;
            odd ^= odd >> 2;
            odd ^= odd >> 1;
            const bool parityError = (odd & 1) == 0;
            onUartItem(int64_t(startEdge), uart::dataCode(8, value, parityError));
            framed = true;
            lastEnd = startEdge + frame;
            lastEndPos = int64_t(lastEnd + 0.5);
            phase = kIdleLine;
        } else {
            // A low stop bit: a break candidate when the line stayed low throughout.
            phase = rose ? kWaitHigh : kLongLow;
        }
    };

    constexpr int kBatch = 256;
    int64_t pos[kBatch];
    uint8_t states[kBatch][16];
    int64_t steps = 0;
    volatile int32_t* const abortWord = c->abortFlag;
    for (;;) {
        const int n = cur.nextChanges(pos, states, kBatch);
        int i = 0;
        for (; i < n && pos[i] < end; ++i) {
            const int64_t p = pos[i];
            const int nl = levelOf(states[i]);
            if (nl == level)
                continue;
            if ((++steps & 1023) == 0) {
                if (!reportProgress(c, start, end, p, 1, 1, 1))
                    return false;
            } else if (abortWord && __atomic_load_n(abortWord, __ATOMIC_RELAXED) != 0) {
                return false;
            }
            const double x = double(p);
            if (phase == kFrame) {
                sampleUntil(x, level);
                rose |= nl == 1;
            }
            if (nl == 0) {
                if (phase == kIdleLine) {
                    // A frame may start before the last one's nominal end (its
                    // stop bit is taken at the centre): the gap is then empty.
                    if (framed)
                        onUartItem(std::min(lastEndPos, p),
                                   x - lastEnd < shortGap ? uart::kShortIdle : uart::kIdle);
                    startEdge = x;
                    bit = 0;
                    value = 0;
                    parityBit = 0;
                    rose = false;
                    phase = kFrame;
                }
            } else if (phase == kLongLow) {
                const double low = x - startEdge;
                const double us = low * 1e6 / double(c->sampleRate);
                if (low > frame && us >= 40 && us <= 66) {
                    onUartItem(int64_t(startEdge), uart::kBreakStart);
                    onBreak();
                    framed = true;
                    lastEnd = x;
                    lastEndPos = p;
                }
                phase = kIdleLine;
            } else if (phase == kWaitHigh) {
                phase = kIdleLine;
            }
            level = nl;
        }
        if (n < kBatch || i < n)
            break;
    }
    if (phase == kFrame)
        sampleUntil(double(end), level);
    if (framed)
        onUartItem(std::min(lastEndPos, end), uart::kIdle);
    if (!reportProgress(c, start, end, end, 1, 1, 1) && abortRequested(c))
        return false;
    addItem(end, uart::kShortIdle);
    return true;
}

void VkMPESTI::onUartItem(int64_t p, uint32_t u) {
    switch (u & uart::kKindMask) {
    case uart::kData:
        byteItem(p, (u >> 4) & ((1u << (((u >> 20) & 0xF) + 4)) - 1) & 0xFF, u & 0xF);
        break;
    case uart::kBreakStart:
        addItem(p, kInitiatorBreak << 24);
        m_state = kCommand;
        break;
    case uart::kIdle:
    case uart::kShortIdle:
        addItem(p, kIdle << 24);
        break;
    default:
        break;
    }
}

void VkMPESTI::checksumItem(int64_t p, uint32_t e, uint32_t f) {
    addItem(p, itemCode(m_crc == e ? kChecksumPass : kChecksumFail, e, f));
    m_crc = 0;
    m_state = kCommand;
    m_byteIndex = 0;
    m_payloadCount = 0;
}

void VkMPESTI::byteItem(int64_t p, uint32_t e, uint32_t f) {
    const uint8_t b = uint8_t(e);
    switch (m_state) {
    case kFreeData:
        addItem(p, itemCode(kData, e, f));
        break;
    case kCommand:
        if (e == 0x00) {
            addItem(p, itemCode(kRequest, 0, f));
            m_crc = crc8Step(0, 0x00);
            m_byteIndex = -1;
            m_payloadCount = 0;
            m_state = kHeaderState;
        } else if (e == 0x01) {
            addItem(p, itemCode(kVwCommand, 1, f));
            m_payloadCount = 0;
            if (m_vwInput != 0)
                m_state = kVwInputState;
        } else if (e == 0xFF) {
            addItem(p, itemCode(kBroadcast, 0xFF, f));
            m_payloadCount = 0;
            m_state = kBroadcastArg;
        } else {
            addItem(p, itemCode(kData, e, f));
            m_state = kFreeData;
        }
        break;
    case kHeaderState:
        addItem(p, itemCode(kHeader, e, f));
        m_crc = crc8Step(m_crc, b);
        ++m_byteIndex;
        ++m_payloadCount;
        switch (m_byteIndex) {
        case 1:
            m_deviceClass = int32_t(e);
            break;
        case 2:
            m_payloadSize = int32_t(8 * e);
            break;
        case 3:
            m_vwInput = int32_t(e & 0xF);
            m_vwOutput = int32_t(e >> 4);
            break;
        case 10:
            m_endpoints = int32_t(e & 0x1F);
            break;
        case 11:
            m_state = m_endpoints ? kEndpointState : kDestWireState;
            m_byteIndex = 0;
            break;
        default:
            break;
        }
        break;
    case kEndpointState:
        addItem(p, itemCode(kEndpoint, e, f));
        m_crc = crc8Step(m_crc, b);
        ++m_payloadCount;
        if (++m_byteIndex == 5 * m_endpoints) {
            m_state = kDestWireState;
            m_byteIndex = 0;
        }
        break;
    case kDestWireState:
        addItem(p, itemCode(kDestWire, e, f));
        m_crc = crc8Step(m_crc, b);
        ++m_payloadCount;
        if (++m_byteIndex == 2) {
            m_state = kPaddingState;
            m_byteIndex = 0;
        }
        break;
    case kPaddingState:
        if (m_payloadCount == m_payloadSize - 1 && m_byteIndex == 0) {
            checksumItem(p, e, f);
            break;
        }
        addItem(p, itemCode(kPadding, e, f));
        m_crc = crc8Step(m_crc, b);
        ++m_byteIndex;
        if (++m_payloadCount == m_payloadSize - 1) {
            m_state = kChecksumState;
            m_byteIndex = 0;
        }
        break;
    case kChecksumState:
        checksumItem(p, e, f);
        break;
    case kVwInputState:
        addItem(p, itemCode(kVwInput, e, f));
        if (++m_payloadCount == m_vwInput) {
            m_payloadCount = 0;
            m_state = m_vwOutput ? kVwOutputState : kCommand;
        }
        break;
    case kVwOutputState:
        addItem(p, itemCode(kVwOutput, e, f));
        if (++m_payloadCount == m_vwOutput)
            m_state = kCommand;
        break;
    case kBroadcastArg:
        addItem(p, e == 0 ? (kPowerBreak << 24 | (f & 0xF)) : itemCode(kUnknown, e, f));
        m_state = kCommand;
        break;
    default:
        m_state = kCommand;
        break;
    }
}
