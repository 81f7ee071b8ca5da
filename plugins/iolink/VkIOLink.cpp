#include "plugins/iolink/VkIOLink.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <vector>

using namespace iolink;

namespace iolink {

Mode reportMode(const DecodeDataSetting* c) {
    const uint32_t w = uint32_t(c->settingWords[kModeWord]);
    for (Mode m : {kOverview, kFrame, kIsdu, kEvent})
        if (w & m)
            return m;
    return kOverview;
}

void rangeBounds(const DecodeDataSetting* c, int64_t* start, int64_t* end) {
    const uint32_t w = uint32_t(c->settingWords[kModeWord]);
    const unsigned from = (w >> 28) & 15, to = (w >> 24) & 15;
    int64_t s = from && from < VQ_POS_COUNT ? int64_t(c->PositionTable[from]) : 0;
    int64_t e = int64_t(c->PositionTable[to < VQ_POS_COUNT ? to : 0]);
    if (s >= e) {
        const int64_t t = s;
        s = e;
        e = t;
    }
    *start = s;
    *end = e;
}

int transmissionTimeout(const DecodeDataSetting* c) {
    return int(uint32_t(c->settingWords[kTimingWord]) & 0xFF);
}

int responseTime(const DecodeDataSetting* c) {
    return int((uint32_t(c->settingWords[kTimingWord]) >> 16) & 0xFF);
}

uint32_t checksum6(const uint8_t* octets, int count) {
    uint32_t c = 0x52;
    for (int i = 0; i < count; ++i)
        c ^= octets[i];
    auto b = [c](int i) { return (c >> i) & 1u; };
    return (b(7) ^ b(5) ^ b(3) ^ b(1)) << 5 | (b(6) ^ b(4) ^ b(2) ^ b(0)) << 4 | (b(7) ^ b(6)) << 3 |
           (b(5) ^ b(4)) << 2 | (b(3) ^ b(2)) << 1 | (b(1) ^ b(0));
}

const char* comSpeed(double r) {
    const double q = r / 4800;
    if (q > 0.9 && q < 1.1)
        return "COM1";
    if (q > 7.2 && q < 8.8)
        return "COM2";
    if (q > 43.2 && q < 52.8)
        return "COM3";
    return "COMx";
}

} // namespace iolink

VkIOLink::VkIOLink() = default;

VkIOLink::~VkIOLink() {
    ownReport.close();
    for (auto& a : extraCodes)
        a.release();
    for (auto& a : extraPositions)
        a.release();
}

void VkIOLink::detect(DecodeDataSetting* c, UartFrameParams* format) {
    // The UART detection reads its range from its own range word: lend it
    // this decoder's selectors for the time of the search.
    const uint32_t w = uint32_t(c->settingWords[kModeWord]);
    const int32_t kept = c->settingWords[uart::kRangeWord];
    c->settingWords[uart::kRangeWord] = int32_t(((w >> 28) & 15) << 8 | ((w >> 24) & 15) << 12);
    *format = UartFrameParams{0, 1, 8, 2, 1, uart::kNoScore, 0};
    autoDetect(c, format, true);
    c->settingWords[uart::kRangeWord] = kept;
}

namespace {

enum State { kIdleState, kStartState, kDataState, kParityState, kStopState };

inline int64_t at(double x) {
    return int64_t(std::floor(x + 0.5));
}

} // namespace

namespace {

// The character pass's state between transitions, one object so that the
// step reaches every field through one pointer.
struct CharacterWalk {
    paResultArray<uint32_t>* C;
    paResultArray<int64_t>* P;
    // the format
    double T, perBit, half, u, H, tt, rt;
    int64_t steadySamples;
    int dataBits, parity, idle;
    // The data bits a distance from the start edge has passed, for the
    // distances before the last data bit's sample point (then all of them).
    std::vector<uint8_t> passedAt;
    // the state
    State state = kIdleState;
    int level = 1;
    double startEdge = 0, startSample = 0, stopSample = 0, paritySample = 0, prevStop = 0;
    int64_t lastEnd = 0, prevTransition = 0;
    uint32_t data = 0, marks = 0;
    int nbits = 0, ones = 0;
    bool parityError = false, completed = false;

    void add(int64_t position, uint32_t code) {
        P->append(position);
        C->append(code);
    }
    uint32_t bitOf(int lv) const { return uint32_t(idle ? lv : 1 - lv); }

    void transition(int64_t pos, int nl, bool atEnd) {
        const int old = level;
        const double x = double(pos);
        if (state == kStartState && x >= startSample) {
            const bool brk = x - startEdge > H * T;
            const double gap = startEdge - double(lastEnd);
            if (gap > tt)
                marks = kMessageStart;
            else if (gap > rt)
                marks = kResponse;
            else
                marks &= kResponse;
            add(at(startEdge), (brk ? kBreakStart : kStart) | marks);
            state = kDataState;
        }
        if (state == kDataState) {
            // Bit k (1 ..) is sampled at start + half + k T: those before pos
            // hold the level before this transition.
            const int64_t d = pos - int64_t(startEdge);
            int passed;
            if (d >= 0 && d < int64_t(passedAt.size())) {
                passed = passedAt[size_t(d)];
            } else {
                passed = int(std::ceil((x - startEdge - half) * perBit)) - 1;
                passed = passed < 0 ? 0 : passed > dataBits ? dataBits : passed;
            }
            if (passed > nbits) {
                const uint32_t v = bitOf(old);
                const int count = passed - nbits;
                data |= (v ? ((1u << count) - 1) : 0u) << nbits;
                ones += int(v) * count;
                nbits = passed;
            }
            if (nbits == dataBits) {
                state = parity ? kParityState : kStopState;
                paritySample = startEdge + half + (dataBits + 1) * T;
            }
        }
        if (state == kParityState && paritySample < x) {
            const uint32_t v = bitOf(old);
            ones += int(v);
            parityError = (parity == 1 && ones % 2 == 0) || (parity == 2 && ones % 2 == 1) ||
                          (parity == 3 && v == 0) || (parity == 4 && v == 1);
            state = kStopState;
        }
        if (state == kStopState && x >= stopSample) {
            const int there = stopSample < x ? old : nl;
            // A stop bit cut by the range end counts as good.
            const uint32_t stopError = !atEnd && there != idle ? uint32_t(kStopError) : 0u;
            if (!(stopError && data == 0)) {
                add(at(startEdge + T), kData | (data & 0xFFFFu) << 4 | uint32_t(dataBits - 4) << 20 |
                                           uint32_t(parityError) << 1 | stopError | marks);
                if (parity)
                    add(at(startEdge + (dataBits + 1) * T), kParity | uint32_t(parityError) << 1 | marks);
                add(at(startEdge + u * T), kStop | stopError | marks);
            }
            lastEnd = at(stopSample) >= pos ? pos - 1 : at(stopSample);
            prevStop = stopSample;
            completed = true;
            state = kIdleState;
        }
        if (!atEnd && (pos - prevTransition >= steadySamples || state == kIdleState)) {
            state = kIdleState;
            if (nl != idle) {
                add(lastEnd, (x - prevStop < 30 * T ? uint32_t(kIdleShort) : uint32_t(kIdleLong)) | marks);
                startEdge = x;
                startSample = x + half;
                stopSample = x + H * T;
                data = 0;
                nbits = ones = 0;
                parityError = false;
                state = kStartState;
            }
        }
        level = nl;
        prevTransition = pos;
    }
};

} // namespace

int VkIOLink::characterPass(DecodeDataSetting* c, const UartFrameParams* f) {
    int64_t start, end;
    iolink::rangeBounds(c, &start, &end);
    if (end <= start || abortRequested(c))
        return 0;
    CharacterWalk w;
    w.C = &codes[0];
    w.P = &positions[0];
    const double T = uart::bitTimeOf(c->sampleRate, f->baud);
    w.dataBits = int(f->dataBits);
    w.parity = int(f->parity);
    w.idle = f->idleHigh != 0 ? 1 : 0;
    // No rate found (or none that a sample can hold): a quiet line.
    if (!(T >= 1.0) || w.dataBits < 4 || w.dataBits > 16 || w.parity < 0 || w.parity > 4) {
        w.add(start, kIdleLong);
        w.add(end, kIdleLong);
        return 1;
    }
    w.T = T;
    w.perBit = 1 / T;
    w.tt = (transmissionTimeout(c) + 1) * T;
    w.rt = (responseTime(c) + 1) * T;
    w.half = T / 2;
    w.u = 1 + w.dataBits + (w.parity ? 1 : 0);
    w.H = w.u + 0.5;
    // A level steady for n >= 1.5 H bit times, n the distance in bits rounded
    // half up: as a distance in samples.
    w.steadySamples = int64_t(std::ceil((std::ceil(1.5 * w.H) - 0.5) * T));
    // Start edges fall on whole samples: the bits passed by distance, tabled.
    const double lastSample = w.half + w.dataBits * T;
    if (lastSample < double(1 << 22)) {
        w.passedAt.resize(size_t(lastSample) + 1);
        for (size_t d = 0; d < w.passedAt.size(); ++d) {
            const int passed = int(std::ceil((double(d) - w.half) * w.perBit)) - 1;
            w.passedAt[d] = uint8_t(passed < 0 ? 0 : passed > w.dataBits ? w.dataBits : passed);
        }
    }
    int ch = c->roleChannels[0];
    if (ch < 0 || ch > 127)
        ch = 0;

    paSampleCursor cur;
    cur.setRange(c, start, end, 0, 0);
    cur.clearChannels();
    cur.addChannel(ch);
    uint8_t st[16] = {};
    cur.seek(start, st);
    w.level = (st[ch >> 3] >> (ch & 7)) & 1;
    w.startEdge = double(start);
    w.prevTransition = start;

    const double span = double(end - start);
    int64_t batch[256];
    uint8_t states[256][16];
    const int byte = ch >> 3, bit = ch & 7;
    for (;;) {
        const int got = cur.nextChanges(batch, states, 256);
        if (got > 0) {
            const int32_t p = int32_t(333 + 500.0 * double(batch[got - 1] - start) / span);
            if (p > progressWord(c) && p <= VQ_PROGRESS_MAX)
                setProgressWord(c, p);
        }
        if (abortRequested(c))
            return 0;
        int k = 0;
        for (; k < got && batch[k] < end; ++k) {
            const int nl = (states[k][byte] >> bit) & 1;
            if (nl != w.level)
                w.transition(batch[k], nl, false);
        }
        if (got <= 0 || k < got)
            break;
    }
    w.transition(end, 1 - w.level, true);
    w.add(w.state != kIdleState || !w.completed ? at(w.startEdge) : w.lastEnd, kIdleLong | w.marks);
    w.add(end, kIdleLong | w.marks);
    return 1;
}
