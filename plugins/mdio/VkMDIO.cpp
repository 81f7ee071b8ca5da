#include "plugins/mdio/VkMDIO.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <climits>

using namespace mdio;

namespace {

// The fields after the preamble, in the order they come; clause 22 and
// clause 45 frames have the same widths.
enum Field { kFieldST, kFieldOP, kFieldPort, kFieldDev, kFieldTA, kFieldData, kFieldCount };
constexpr int kFieldBits[kFieldCount] = {2, 2, 5, 5, 2, 16};

enum Status { kNone, kPreambleBroken, kBadStart, kBadOpcode };

// A preamble without a required length restarts after a pause this long.
constexpr int64_t kPreamblePausePs = 20000000;

// The frame being received; reset before every frame.
struct FrameParser {
    int ones = 0;
    int64_t preamblePos = 0, lastOne = 0;
    int required = 0;
    int field = -1; // -1: in the preamble
    int bits = 0;
    uint32_t value[kFieldCount] = {};
    int64_t pos[kFieldCount] = {};
    bool clause45 = false;
    bool complete = false;
    int status = kNone;

    void reset(int length) {
        *this = FrameParser();
        required = length;
    }

    // One bit sampled at p; maxGap is the preamble pause in samples.
    void feed(int b, int64_t p, int64_t maxGap) {
        if (field < 0) {
            if (b) {
                if (required <= 0 && ones >= 2 && p - lastOne > maxGap) {
                    reset(required);
                }
                if (ones == 0)
                    preamblePos = p;
                ++ones;
                lastOne = p;
                if (required > 0 && ones == required)
                    field = kFieldST;
            } else if (ones > 0) {
                if (required > 0) {
                    status = kPreambleBroken;
                } else {
                    field = kFieldST; // the first 0 is ST's first bit
                    shift(0, p);
                }
            }
            return;
        }
        shift(b, p);
    }

    void shift(int b, int64_t p) {
        if (bits == 0) {
            pos[field] = p;
            value[field] = 0;
        }
        value[field] = value[field] << 1 | uint32_t(b);
        if (++bits < kFieldBits[field])
            return;
        switch (field) {
        case kFieldST:
            if (value[field] == 1)
                clause45 = false;
            else if (value[field] == 0)
                clause45 = true;
            else
                status = kBadStart;
            break;
        case kFieldOP:
            if (!clause45 && (value[field] == 0 || value[field] == 3)) {
                status = kBadOpcode;
                complete = true;
            }
            break;
        case kFieldData:
            complete = true;
            break;
        default:
            break;
        }
        ++field;
        bits = 0;
    }
};

inline int levelOf(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1;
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
    int lastMdc = levelOf(state, mdc);
    int64_t lastChange = start;

    FrameParser f;
    f.reset(length);
    // A frame's end lies half a clock past its last bit, which an uneven
    // clock can put behind the next frame's first item: it waits for that
    // item and stops there, so that the positions never run backwards.
    int64_t pendingEnd = -1;
    auto put = [&](int64_t p, uint32_t c) {
        if (pendingEnd >= 0) {
            addItem(pendingEnd < p ? pendingEnd : p, code(kIdle, 0));
            pendingEnd = -1;
        }
        addItem(p, c);
    };
    auto frameEnd = [&](int64_t p) {
        const int64_t at = p + (p - lastChange);
        pendingEnd = at < end ? at : end;
    };
    // Step 5: what the parser holds after a bit.
    auto settle = [&](int64_t p) {
        const uint32_t c45 = f.clause45 ? kClause45Flag : 0;
        switch (f.status) {
        case kPreambleBroken:
            put(f.preamblePos, code(kPreamble, 0, kErrorFlag));
            frameEnd(p);
            f.reset(length);
            return;
        case kBadStart:
            f.reset(length);
            return;
        case kBadOpcode:
            put(f.preamblePos, code(kPreamble, 0));
            put(f.pos[kFieldST], code(kStart22, f.value[kFieldST]));
            put(f.pos[kFieldOP], code(kOpcode, f.value[kFieldOP], kErrorFlag));
            f.reset(length);
            return;
        default:
            break;
        }
        if (!f.complete)
            return;
        put(f.preamblePos, code(kPreamble, 0, c45));
        put(f.pos[kFieldST], code(f.clause45 ? kStart45 : kStart22, f.value[kFieldST], c45));
        put(f.pos[kFieldOP], code(kOpcode, f.value[kFieldOP], c45));
        put(f.pos[kFieldPort], code(kPhyAddress, f.value[kFieldPort], c45));
        put(f.pos[kFieldDev], code(f.clause45 ? kDeviceType : kRegisterAddress, f.value[kFieldDev], c45));
        put(f.pos[kFieldTA], code(kTurnaround, f.value[kFieldTA], c45));
        const uint32_t last = f.clause45 && f.value[kFieldOP] == 0 ? kAddress : kData;
        put(f.pos[kFieldData], code(last, f.value[kFieldData], c45));
        frameEnd(p);
        f.reset(length);
    };

    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    for (;;) {
        const int n = cursor.nextChanges(at, states, kBatch);
        if (n <= 0)
            break;
        if (!progress.update(at[0])) {
            put(lastChange, code(kIdle, 0)); // aborted: what was found stays
            return;
        }
        for (int k = 0; k < n; ++k) {
            const int64_t p = at[k];
            const int level = levelOf(states[k], mdc);
            const bool edge = falling ? (lastMdc && !level) : (!lastMdc && level);
            lastMdc = level;
            if (edge) {
                f.feed(levelOf(states[k], data), p, maxGap);
                if (f.ones > 0)
                    settle(p);
            }
            lastChange = p;
        }
    }
    progress.update(end);
    put(end, code(kIdle, 0));
}
