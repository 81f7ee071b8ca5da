/*
 * Turns captured line levels into pairs of a position and a bus value, kept in two parallel arrays
 * that the report reads. decodeRun copies the settings, checks width and channels, picks the range
 * and lets walk step through the level changes. Without a clock, sampleBus stores a pair when the
 * value changes; with one, latchBus stores a pair at each active edge the chip select admits, and
 * idle codes mark the gaps. The settings copy has to come first, because it also decides which
 * arrays pairCodes and pairPositions return.
 */
#include "plugins/adc/CVqADCAnalysis.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstdio>
#include <cstring>

using namespace adc;

namespace {

// Bounds the stack buffers in walk and how many changes pass between two progress and abort
// checks.
constexpr int kAdcBatch = 256;

// Channel 13, for example, is bit 5 of byte 1. The channel must be 0 to 127, which decodeRun
// checks beforehand.
inline int adcLevel(const uint8_t state[16], int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
}

bool adcChannelUsable(int channel) {
    return channel >= 0 && channel < 128;
}

} // namespace

namespace adc {

Settings settingsOf(const DecodeDataSetting* c) {
    Settings s;
    s.width = c->settingWords[kWordWidth];
    s.input = uint32_t(c->settingWords[kWordInput]);
    s.range = uint32_t(c->settingWords[kWordRange]);
    return s;
}

// Expects a width of 1 to 32 and first + width no greater than 128. The bus is read from
// consecutive channels starting at first.
uint32_t busValue(const uint8_t state[16], int first, int width, bool msbFirst, bool isSigned) {
    // The lines as one 128-bit word: the bus is a shift and a mask of it.
    unsigned __int128 all;
    // On a little-endian machine bit n of the word is channel n, the same numbering adcLevel uses.
    memcpy(&all, state, sizeof all);
    // The mask is built in 64 bits because a width of 32 would shift a 32-bit one out of range.
    uint32_t raw = uint32_t(uint64_t(all >> first) & ((uint64_t(1) << width) - 1));
    // Reverses the bits so that the lowest channel ends up on top: with width 4, 0001 becomes
    // 1000.
    if (msbFirst) {
        uint32_t r = 0;
        for (int k = 0; k < width; ++k, raw >>= 1)
            r = r << 1 | (raw & 1u);
        raw = r;
    }
    // At 32 bits the top bit already is the sign, so there is nothing to extend.
    if (!isSigned || width >= 32)
        return raw;
    // For width 8, m is 0x7F: 0xF0 has its sign bit set and becomes 0xFFFFFFF0, while 0x70 stays
    // 0x70.
    const uint32_t m = (1u << (width - 1)) - 1;
    return (raw >> (width - 1)) & 1u ? raw | ~m : raw & m;
}

} // namespace adc

// The choice depends on m_settings, so that must be current before the call. pairPositions makes
// the same kind of choice for the matching positions.
paCodeArray& CVqADCAnalysis::pairCodes() {
    return m_settings.mode() == 0 && unclockedCodes.isStream() ? unclockedCodes : codes;
}

paPositionArray& CVqADCAnalysis::pairPositions() {
    return m_settings.mode() == 0 && unclockedPositions.isStream() ? unclockedPositions : positions;
}

void CVqADCAnalysis::decode(DecodeDataSetting* context) {
    decodeRun(context);
}

// Returns 1 when the walk finished or there was nothing to decode, 0 on refused settings or an
// abort.
int CVqADCAnalysis::decodeRun(DecodeDataSetting* context) {
    m_context = context;
    m_settings = settingsOf(context);
    const Settings& s = m_settings;
    const int mode = s.mode();
    if (mode == 2)
        return 1; // chip select without a clock: nothing to decode
    // The settings a decode must refuse rather than shift or read past the state.
    const int clockRoles = mode == 3 ? 2 : mode == 1 ? 1 : 0;
    const int roleCount = s.width + clockRoles;
    const char* error = nullptr;
    if (s.width < 4 || s.width > 32) {
        error = "The data width must be 4 to 32 bits.";
    } else {
        for (int i = 0; i < roleCount && i < 64; ++i)
            m_roles[i] = context->roleChannels[i];
        for (int i = roleCount; i < 64; ++i)
            m_roles[i] = 0;
        m_firstData = m_roles[clockRoles];
        for (int i = 0; i < clockRoles; ++i)
            if (!adcChannelUsable(m_roles[i]))
                error = "The CLK or CS(OE) channel is not a capture channel.";
        // A start at channel 120 with 8 lines just fits; 121 would reach past the 128 captured
        // channels.
        if (m_firstData < 0 || m_firstData + s.width > 128)
            error = "The data channels lie outside the capture's channels.";
    }
    if (error) {
        vqplugin::showDecodeMessage("A/D Converter", error);
        return 0;
    }
    // Without a clock the range runs from 0 up to the last position before PositionTable[0]; the
    // other modes take the range selected by the low byte of the range word.
    if (mode == 0) {
        m_rangeStart = 0;
        m_rangeEnd = int64_t(context->PositionTable[0]) - 1;
    } else {
        selectorRange(context, s.range & 0xFFu, &m_rangeStart, &m_rangeEnd);
    }
    paSampleCursor c;
    m_cursor = &c;
    c.setRange(context, m_rangeStart, m_rangeEnd, 0, 0);
    const int done = walk();
    // The cursor is a local, so the member must not keep pointing at it after the walk.
    m_cursor = nullptr;
    return done;
}

uint32_t CVqADCAnalysis::readBus(const uint8_t state[16]) const {
    return busValue(state, m_firstData, m_settings.width, m_settings.msbFirst(), m_settings.isSigned());
}

void CVqADCAnalysis::sampleBus(int64_t position, const uint8_t state[16]) {
    const uint32_t v = readBus(state);
    // The flag lets the first value through even if it equals the initial m_lastValue.
    if (m_hasLastValue && v == m_lastValue)
        return;
    pairPositions().append(position);
    pairCodes().append(v);
    m_hasLastValue = true;
    m_lastValue = v;
}

// Stores every latched value, repeats included, since each clock edge is a sample of its own.
void CVqADCAnalysis::latchBus(int64_t position, const uint8_t state[16]) {
    pairPositions().append(position);
    pairCodes().append(readBus(state));
}

int CVqADCAnalysis::walk() {
    DecodeDataSetting* context = m_context;
    paSampleCursor& c = *m_cursor;
    m_hasLastValue = false;
    m_lastValue = 0xFFFFFFFFu;
    const int mode = m_settings.mode();
    const int64_t start = c.rangeStart();
    paProgress progress(context, start, c.rangeEnd(), 0);
    int64_t pos[kAdcBatch];
    uint8_t states[kAdcBatch][16];
    uint8_t st[16] = {};
    int n;
    if (mode == 0) {
        if (!c.seek(start, st))
            return abortRequested(context) ? 0 : 1;
        while ((n = c.nextChanges(pos, states, kAdcBatch)) > 0) {
            if (!progress.update(pos[0]))
                return 0;
            for (int k = 0; k < n; ++k)
                sampleBus(pos[k], states[k]);
        }
    } else {
        const uint32_t idle = m_settings.idleCode();
        paCodeArray& outCodes = pairCodes();
        paPositionArray& outPositions = pairPositions();
        // The clocked output opens with an idle entry, so the stretch before the first latched
        // value is covered.
        outPositions.append(start);
        outCodes.append(idle);
        if (!c.seek(start, st))
            return abortRequested(context) ? 0 : 1;
        const int clock = m_roles[0];
        const int chipSelect = m_roles[1];
        const int activeEdge = (m_settings.range & kRising) ? 1 : 0; // the level the clock goes to
        const int activeSelect = (m_settings.range & kActiveHigh) ? 1 : 0;
        int previous = adcLevel(st, clock);
        bool idleWritten = false, dataSeen = false;
        while ((n = c.nextChanges(pos, states, kAdcBatch)) > 0) {
            if (!progress.update(pos[0]))
                return 0;
            for (int k = 0; k < n; ++k) {
                const int level = adcLevel(states[k], clock);
                // A change on another line leaves the clock level equal to previous and is passed
                // over; so is the clock's inactive edge.
                const bool active = level != previous && level == activeEdge;
                previous = level;
                if (!active)
                    continue;
                // Mode 1 must be tested first: role 1 is not a chip select there.
                if (mode == 1 || adcLevel(states[k], chipSelect) == activeSelect) {
                    latchBus(pos[k], states[k]);
                    idleWritten = false;
                    dataSeen = true;
                } else if (!idleWritten && dataSeen) {
                    outPositions.append(pos[k]);
                    outCodes.append(idle);
                    idleWritten = true;
                    dataSeen = false;
                }
            }
        }
    }
    if (abortRequested(context))
        return 0;
    // Decoding takes the first half of the progress scale; writeReport counts on from 500.
    setProgressWord(context, 500);
    return 1;
}
