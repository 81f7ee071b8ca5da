#include "plugins/mdio/VkMDIO.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <climits>

using namespace mdio;

namespace {

// A preamble without a required length restarts after a pause this long.
constexpr int64_t kPreamblePausePs = 20000000;

// A frame's 32 bits after the preamble: ST 2, OP 2, port 5, device 5, TA 2,
// data 16; the first bit of each field, counted from ST's first.
enum FieldBit {
    kBitST = 0,
    kBitOP = 2,
    kBitPort = 4,
    kBitDev = 9,
    kBitTA = 14,
    kBitData = 16,
    kFrameBits = 32
};

// Items reach the arrays through here. A frame's end lies half a clock past
// its last bit, which an uneven clock can put behind the next frame's first
// item: it waits for that item and stops there, so that the positions never
// run backwards.
struct ItemSink {
    VkMDIO* dec;
    int64_t end;
    int64_t pendingEnd = -1;

    void put(int64_t p, uint32_t c) {
        if (pendingEnd >= 0) {
            dec->addItem(pendingEnd < p ? pendingEnd : p, code(kIdle, 0));
            pendingEnd = -1;
        }
        dec->addItem(p, c);
    }
    // p is the last bit's sample, prev the change before it.
    void frameEnd(int64_t p, int64_t prev) {
        const int64_t at = p + (p - prev);
        pendingEnd = at < end ? at : end;
    }
    __attribute__((noinline)) void brokenPreamble(int64_t preamblePos, int64_t p, int64_t prev) {
        put(preamblePos, code(kPreamble, 0, kErrorFlag));
        frameEnd(p, prev);
    }
    __attribute__((noinline)) void badOpcode(int64_t preamblePos, const int64_t* bitPos, uint32_t bits) {
        put(preamblePos, code(kPreamble, 0));
        put(bitPos[kBitST], code(kStart22, bits >> 2));
        put(bitPos[kBitOP], code(kOpcode, bits & 3, kErrorFlag));
    }
    __attribute__((noinline)) void frame(int64_t preamblePos, const int64_t* bitPos, uint32_t bits,
                                         bool clause45, int64_t p, int64_t prev) {
        const uint32_t c45 = clause45 ? kClause45Flag : 0;
        const uint32_t op = (bits >> 28) & 3;
        put(preamblePos, code(kPreamble, 0, c45));
        put(bitPos[kBitST], code(clause45 ? kStart45 : kStart22, bits >> 30, c45));
        put(bitPos[kBitOP], code(kOpcode, op, c45));
        put(bitPos[kBitPort], code(kPhyAddress, (bits >> 23) & 31, c45));
        put(bitPos[kBitDev], code(clause45 ? kDeviceType : kRegisterAddress, (bits >> 18) & 31, c45));
        put(bitPos[kBitTA], code(kTurnaround, (bits >> 16) & 3, c45));
        put(bitPos[kBitData], code(clause45 && op == 0 ? kAddress : kData, bits & 0xFFFFu, c45));
        frameEnd(p, prev);
    }
};

// The indices of a batch's clock edges: an edge is a change of MDC to the
// level it does not leave from (fall 1: to low).
__attribute__((noinline)) int clockEdges(const uint8_t (*states)[16], int n, int byte, int shift,
                                         uint32_t fall, uint32_t* lastLevel, int* edgeAt) {
    uint32_t last = *lastLevel;
    int edges = 0;
    for (int k = 0; k < n; ++k) {
        const uint32_t level = (states[k][byte] >> shift) & 1u;
        edgeAt[edges] = k;
        edges += int((level ^ last) & (level ^ fall));
        last = level;
    }
    *lastLevel = last;
    return edges;
}

// The frame being received: the preamble's ones, then the bits after it
// (-1: none yet), checked once ST's and OP's bits are in and taken whole at
// the last.
struct FrameScan {
    int ones = 0;
    int64_t preamblePos = 0, lastOne = 0;
    int nbits = -1, checkAt = kBitOP;
    bool clause45 = false;
    uint32_t bits = 0;
    int64_t bitPos[kFrameBits];
};

struct BitLine {
    int byte, shift;
    int length; // the required preamble, 0: ended by a pause
    int64_t maxGap;
};

// The data bits sampled at a batch's clock edges; prev is the change before
// the batch.
__attribute__((noinline)) void scanBits(FrameScan& f, const BitLine& line, const int* edgeAt, int edges,
                                        const int64_t* at, const uint8_t (*states)[16], int64_t prev,
                                        ItemSink& out) {
    int ones = f.ones, nbits = f.nbits, checkAt = f.checkAt;
    int64_t preamblePos = f.preamblePos, lastOne = f.lastOne;
    uint32_t bits = f.bits;
    bool clause45 = f.clause45;
    int64_t* const bitPos = f.bitPos;
    const int byte = line.byte, shift = line.shift, length = line.length;
    const int64_t maxGap = line.maxGap;
    auto restart = [&] {
        ones = 0;
        nbits = -1;
        checkAt = kBitOP;
        bits = 0;
    };
    for (int e = 0; e < edges; ++e) {
        const int k = edgeAt[e];
        const int64_t p = at[k];
        const uint32_t b = (states[k][byte] >> shift) & 1u;
        if (nbits >= 0) {
            bitPos[nbits] = p;
            bits = bits << 1 | b;
            if (++nbits != checkAt)
                continue;
            if (nbits == kBitOP) {
                if (bits >= 2) {
                    restart(); // no start pattern
                } else {
                    clause45 = bits == 0;
                    checkAt = kBitPort;
                }
            } else if (nbits == kBitPort) {
                if (!clause45 && (bits & 3) % 3 == 0) {
                    out.badOpcode(preamblePos, bitPos, bits);
                    restart();
                } else {
                    checkAt = kFrameBits;
                }
            } else {
                out.frame(preamblePos, bitPos, bits, clause45, p, k > 0 ? at[k - 1] : prev);
                restart();
            }
        } else if (b) {
            if (length <= 0 && ones >= 2 && p - lastOne > maxGap)
                ones = 0;
            if (ones == 0)
                preamblePos = p;
            ++ones;
            lastOne = p;
            if (length > 0 && ones == length)
                nbits = 0;
        } else if (ones > 0) {
            if (length > 0) {
                out.brokenPreamble(preamblePos, p, k > 0 ? at[k - 1] : prev);
                restart();
            } else {
                bitPos[0] = p; // the first 0 is ST's first bit
                nbits = 1;
            }
        }
    }
    f.ones = ones;
    f.nbits = nbits;
    f.checkAt = checkAt;
    f.preamblePos = preamblePos;
    f.lastOne = lastOne;
    f.bits = bits;
    f.clause45 = clause45;
}

} // namespace

namespace mdio {
const char* settingsErrorText() {
    return "Settings error: sample rate 0, the preamble pause cannot be timed";
}
} // namespace mdio

void VkMDIO::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    const int mdc = context->roleChannels[0], data = context->roleChannels[1];
    if (mdc < 0 || mdc >= 128 || data < 0 || data >= 128 || !decodeRange(context, &start, &end))
        return;
    if (context->sampleRate <= 0) {
        addItem(start, code(kSettingsError, 0, kErrorFlag));
        addItem(end, code(kIdle, 0));
        return;
    }
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    const bool falling = (mode & kModeFalling) != 0;
    const int length = (mode & kModeBitCount) ? int((mode & kModeLengthMask) >> kModeLengthShift) : 0;
    const int64_t period = int64_t(1000000000000LL / context->sampleRate);
    // samples x period > pause, in whole samples.
    const int64_t maxGap = period > 0 ? kPreamblePausePs / period : INT64_MAX;

    // No channel mask: a frame's end reads the previous change of any channel.
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    uint8_t state[16] = {};
    cursor.seek(start, state);
    addItem(start, code(kIdle, 0));
    ItemSink out{this, end};

    const uint32_t fall = falling ? 1u : 0u;
    uint32_t lastMdc = (state[mdc >> 3] >> (mdc & 7)) & 1u;
    int64_t lastChange = start;
    const BitLine line{data >> 3, data & 7, length, maxGap};
    FrameScan frame;

    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    int edgeAt[kBatch];
    for (;;) {
        const int n = cursor.nextChanges(at, states, kBatch);
        if (n <= 0)
            break;
        if (!progress.update(at[0])) {
            out.put(lastChange, code(kIdle, 0)); // aborted: what was found stays
            return;
        }
        const int edges = clockEdges(states, n, mdc >> 3, mdc & 7, fall, &lastMdc, edgeAt);
        scanBits(frame, line, edgeAt, edges, at, states, lastChange, out);
        lastChange = at[n - 1];
    }
    progress.update(end);
    out.put(end, code(kIdle, 0));
}
