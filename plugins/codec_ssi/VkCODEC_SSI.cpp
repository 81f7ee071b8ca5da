#include "plugins/codec_ssi/VkCODEC_SSI.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

using namespace codec_ssi;

void VkCODEC_SSI::setRangeFromSettings(const DecodeDataSetting* context) {
    uint32_t selectors = (uint32_t(context->settingWords[kWordRange]) >> 16) & 0xFF;
    // Selectors past cursor E (6) name the buffer's head or tail.
    if ((selectors & 0xF) > 6)
        selectors &= 0xF0;
    if ((selectors >> 4) > 6)
        selectors &= 0x0F;
    selectorRangeToLastSample(context, selectors, &rangeStart, &rangeEnd);
}

namespace {

enum SsiState {
    kIdle = 0,
    kRwBit = 1,
    kReadAddress = 2,
    kTurn = 3,
    kReadData = 4,
    kWriteAddress = 10,
    kWriteData = 11
};

// The transaction being read, kept in locals of the walk.
struct SsiMachine {
    int state = kIdle;
    uint32_t address = 0, data = 0;
    int addressBits = 0, dataBits = 0;
};

// One rising clock edge at `at`: v is the data level at the edge, b the level
// just before it (address and data bits; start and read/write take v).
inline void risingEdge(SsiMachine& m, VkCODEC_SSI& out, int64_t at, int v, int b) {
    switch (m.state) {
    case kIdle:
        m.address = m.data = 0;
        m.addressBits = m.dataBits = 0;
        if (v) {
            out.addItem(at, kMarker);
            m.state = kRwBit;
        }
        break;
    case kRwBit:
        out.addItem(at, kSync);
        m.state = v ? kReadAddress : kWriteAddress;
        break;
    case kReadAddress:
    case kWriteAddress:
        if (m.addressBits == 0)
            out.addItem(at, m.state == kReadAddress ? kRead : kWrite);
        if (m.addressBits <= 8)
            m.address = m.address * 2 + uint32_t(b);
        if (++m.addressBits == 10) {
            out.addItem(at, kAddress | (m.address & 0x1FF));
            if (m.state == kReadAddress) {
                m.state = kTurn;
            } else {
                // A write's first data bit is the bit of its tenth address edge.
                m.state = kWriteData;
                m.data = uint32_t(b);
                m.dataBits = 1;
            }
        }
        break;
    case kTurn:
        if (v) {
            out.addItem(at, kTurnaround);
            m.state = kReadData;
        }
        break;
    case kReadData:
    case kWriteData:
        if (m.dataBits == 0 && m.state == kReadData)
            out.addItem(at, kSync);
        if (m.dataBits <= 7)
            m.data = m.data * 2 + uint32_t(b);
        if (++m.dataBits == 9) {
            out.addItem(at, kData | (m.data & 0xFF));
            m.state = kIdle;
        }
        break;
    default:
        m.state = kIdle;
        break;
    }
}

} // namespace

void VkCODEC_SSI::decode(DecodeDataSetting* context) {
    setRangeFromSettings(context);
    const int clock = context->roleChannels[0], data = context->roleChannels[1];
    if (clock < 0 || clock >= 128 || data < 0 || data >= 128)
        return;
    addItem(0, kMarker);
    // An empty range ends after the opening marker.
    if (rangeStart >= rangeEnd)
        return;
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(clock);
    cursor.addChannel(data);
    const int clockByte = clock >> 3, dataByte = data >> 3;
    const uint8_t clockMask = uint8_t(1u << (clock & 7)), dataMask = uint8_t(1u << (data & 7));
    // The levels before the first change are those at the range start, so a
    // clock already high there is no edge.
    uint8_t first[16] = {};
    cursor.seek(rangeStart, first);
    int prevClock = (first[clockByte] & clockMask) ? 1 : 0;
    int prevData = (first[dataByte] & dataMask) ? 1 : 0;
    const bool live = context->streamWord != 0;
    paProgress progress(context, rangeStart, rangeEnd, 0);
    SsiMachine m;
    int64_t at[256];
    uint8_t states[256][16];
    for (;;) {
        const int n = cursor.nextChanges(at, states, 256);
        if (n <= 0)
            break;
        if (live ? abortRequested(context) : !progress.update(at[n - 1]))
            return; // stopped: no closing marker
        for (int i = 0; i < n; ++i) {
            const int k = (states[i][clockByte] & clockMask) ? 1 : 0;
            const int v = (states[i][dataByte] & dataMask) ? 1 : 0;
            const int b = prevData;
            prevData = v;
            if (k && !prevClock)
                risingEdge(m, *this, at[i], v, b);
            prevClock = k;
        }
    }
    if (!abortRequested(context))
        addItem(rangeEnd, kMarker);
}
