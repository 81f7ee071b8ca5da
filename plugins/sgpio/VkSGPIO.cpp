#include "plugins/sgpio/VkSGPIO.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/paSampleCursor.h"

#include <memory>

using namespace sgpio;

namespace sgpio {

int lineSelection(const DecodeDataSetting* context) {
    const int s = int((uint32_t(context->settingWords[kWordRange]) >> 8) & 3);
    return s == 0 ? 3 : s;
}

int bitsPerWord(const DecodeDataSetting* context) {
    return (context->settingWords[kWordMode] & 0xFF) == 16 ? 16 : 8;
}

bool userDataMode(const DecodeDataSetting* context) {
    return (uint32_t(context->settingWords[kWordMode]) & kUserData) != 0;
}

bool followsIn(const DecodeDataSetting* context) {
    const int lines = lineSelection(context);
    if (lines != 3)
        return lines == 2;
    return (uint32_t(context->settingWords[kWordMode]) & kDisplayIn) != 0;
}

} // namespace sgpio

namespace {

constexpr int kSgpioBatch = 256;

inline bool validChannel(int c) {
    return c >= 0 && c < 128;
}

// A line's bit in the cursor's state.
struct SgpioLine {
    int byte;
    uint8_t mask;
    explicit SgpioLine(int channel) : byte((channel >> 3) & 15), mask(uint8_t(1u << (channel & 7))) {}
    int level(const uint8_t* state) const { return (state[byte] & mask) != 0; }
};

// Runs `walk(position, state)` over the watched changes in batches, with
// the progress and the abort word looked at once a batch. The walk's state
// is a copy of the loop's own while it runs (no address of it leaves the
// loop, so it can stay in registers) and is handed back at the end; false
// when the abort word stopped the walk.
template <class Walk> bool walkChanges(paSampleCursor& cursor, int64_t from, Walk& walk) {
    int64_t at[kSgpioBatch];
    uint8_t states[kSgpioBatch][16];
    DecodeDataSetting* context = cursor.context();
    paProgress progress(context, from, cursor.rangeEnd(), 0);
    Walk w = walk;
    bool whole = true;
    int n;
    while ((n = cursor.nextChanges(at, states, kSgpioBatch)) > 0) {
        if (!progress.update(at[0]) && abortRequested(context)) {
            whole = false;
            break;
        }
        for (int k = 0; k < n; ++k)
            w(at[k], states[k]);
    }
    walk = w;
    return whole;
}

// The 3-bit driver frames: bits at falling SClock edges.
struct SgpioDriveWalk {
    VkSGPIO* d;
    SgpioLine clk, load, first, second;
    int clock;
    bool inFrame = false, endMarked = false;
    int lowCount = 0;
    int64_t bit = 0;
    uint32_t loadBits = 0, inBits = 0, outBits = 0, drive0 = 0;
    int64_t frameStart = 0, groupStart = 0;
    uint32_t lastCode = kGap;

    void put(int64_t position, uint32_t code) {
        d->addItem(position, code);
        lastCode = code;
    }
    void operator()(int64_t p, const uint8_t* s) {
        const int c = clk.level(s);
        const bool falling = clock && !c;
        clock = c;
        if (__builtin_expect(falling, 0))
            fall(p, s);
    }
    void fall(int64_t p, const uint8_t* s) {
        const int l = load.level(s);
        if (!inFrame) {
            // The marker: five SLoad-low clocks, then SLoad high.
            if (!l) {
                lowCount += lowCount < 5;
            } else {
                inFrame = lowCount >= 5;
                lowCount = 0;
                bit = 0;
            }
            return;
        }
        const int place = int(bit % 3);
        if (bit == 0) {
            frameStart = p;
            inBits = outBits = loadBits = 0;
        } else if (place == 0) {
            groupStart = p;
            inBits = outBits = 0;
        }
        if (bit <= 3) {
            loadBits |= uint32_t(l) << bit;
        } else if (!l) {
            lowCount += lowCount < 5;
        } else {
            endMarked = lowCount >= 5;
            lowCount = 0;
        }
        inBits |= uint32_t(second.level(s)) << place;
        outBits |= uint32_t(first.level(s)) << place;
        if (place == 2) {
            const uint32_t drive = uint32_t(bit / 3) & 0xFFFF;
            if (bit == 2) {
                drive0 = inBits << 4 | outBits;
            } else if (bit == 5) {
                put(frameStart, kFrameStart | kDrive | loadBits << 8 | drive0);
                put(groupStart, kDrive | 1u << 12 | inBits << 4 | outBits);
            } else {
                put(groupStart, kDrive | drive << 12 | inBits << 4 | outBits);
            }
        } else if (endMarked && lastCode != kGap) {
            put(groupStart, kGap);
        }
        ++bit;
        if (endMarked) {
            bit = 0;
            endMarked = false;
        }
    }
};

// The user-defined words: both data lines on their latch edges, packets
// from the SLoad latch edge at the start level.
struct SgpioUserWalk {
    VkSGPIO* d;
    SgpioLine clk, load, first, second;
    int width;
    bool followIn, outSelected, inSelected;
    int startLevel, loadEdge, outEdge, inEdge; // edges: 1 rising, 0 falling
    int clock = 0;                             // low before the first change
    bool inPacket = false, pending = false;
    uint32_t startFlag = 0;
    uint32_t outWord = 0, inWord = 0;
    int outCount = 0, inCount = 0;
    int64_t wordPosition = 0;

    // Words cut short, SDataOut's first or SDataIn's; whether the word of the
    // stream not followed was one.
    bool reportCut(bool outFirst) {
        const bool outCut = outSelected && outCount > 0 && outCount < width;
        const bool inCut = inSelected && inCount > 0 && inCount < width;
        if (outFirst && outCut)
            d->emitWord(kCutShort, kOutWord, wordPosition);
        if (inCut)
            d->emitWord(kCutShort, kInWord, wordPosition);
        if (!outFirst && outCut)
            d->emitWord(kCutShort, kOutWord, wordPosition);
        return followIn ? outCut : inCut;
    }
    void operator()(int64_t p, const uint8_t* s) {
        const int c = clk.level(s);
        if (__builtin_expect(c != clock, 0))
            edge(p, s, c);
    }
    void edge(int64_t p, const uint8_t* s, int e) {
        clock = e;
        if (inPacket) {
            if (outSelected && e == outEdge) {
                outWord = outWord << 1 | uint32_t(first.level(s));
                ++outCount;
                if (pending && !followIn) {
                    wordPosition = p;
                    pending = false;
                }
            }
            if (inSelected && e == inEdge) {
                inWord = inWord << 1 | uint32_t(second.level(s));
                ++inCount;
                if (pending && followIn) {
                    wordPosition = p;
                    pending = false;
                }
            }
            if (outCount == width) {
                d->emitWord(kOutWord + startFlag, outWord, wordPosition);
                if (!followIn) {
                    pending = true;
                    startFlag = 0;
                }
                outCount = 0;
                outWord = 0;
            }
            if (inCount == width) {
                d->emitWord(kInWord + startFlag, inWord, wordPosition);
                if (followIn) {
                    pending = true;
                    startFlag = 0;
                }
                inCount = 0;
                inWord = 0;
            }
        }
        if (e == loadEdge && load.level(s) == startLevel) {
            if (reportCut(!followIn))
                wordPosition = p;
            outCount = inCount = 0;
            outWord = inWord = 0;
            startFlag = 1;
            pending = true;
            inPacket = true;
        }
    }
};

} // namespace

bool VkSGPIO::run(DecodeDataSetting* context) {
    m_context = context;
    stopped = false;
    // The host check has been asked by the framework's Analysis and stream
    // passes before they come here; a refusal there publishes no items.
    resetArrays();
    lines = lineSelection(context);
    clockChannel = context->roleChannels[0];
    loadChannel = context->roleChannels[1];
    firstLine = context->roleChannels[2];
    secondLine = lines == 3 ? context->roleChannels[3] : firstLine;
    const uint32_t colours = uint32_t(context->settingWords[kWordColour]);
    colourStart = int(colours & 0xF);
    colourOut = int((colours >> 4) & 0xF);
    colourIn = int((colours >> 8) & 0xF);
    if (!validChannel(clockChannel) || !validChannel(loadChannel) || !validChannel(firstLine) ||
        !validChannel(secondLine))
        return true; // nothing to read: no items
    rangeStart = rangeStartPosition(context);
    rangeEnd = rangeEndPosition(context);
    std::unique_ptr<paSampleCursor> cursor(new paSampleCursor);
    cursor->setRange(context, 0, rangeEnd);
    cursor->clearChannels();
    cursor->addChannel(clockChannel);
    cursor->addChannel(loadChannel);
    cursor->addChannel(firstLine);
    cursor->addChannel(secondLine);
    if (userDataMode(context))
        decodeUserData(*cursor);
    else
        decodeDriveFrames(*cursor);
    if (stopped) {
        // A stopped decode publishes nothing.
        resetArrays();
        return false;
    }
    setProgressWord(context, VQ_PROGRESS_MAX);
    return true;
}

bool VkSGPIO::decodeDriveFrames(paSampleCursor& cursor) {
    addItem(0, kGap);
    uint8_t previous[16] = {};
    const int64_t first = rangeStart < cursor.rangeEnd() ? rangeStart : cursor.rangeEnd();
    SgpioDriveWalk walk{
        this, SgpioLine(clockChannel), SgpioLine(loadChannel), SgpioLine(firstLine), SgpioLine(secondLine),
        0};
    walk.frameStart = walk.groupStart = first;
    if (cursor.seek(rangeStart, previous)) {
        // The levels at the range start are the ones before its first change.
        walk.clock = walk.clk.level(previous);
        const int64_t from = cursor.rangeStart() > rangeStart ? cursor.rangeStart() : rangeStart;
        if (!walkChanges(cursor, from, walk)) {
            stopped = true;
            return false;
        }
    }
    if (abortRequested(m_context)) {
        stopped = true;
        return false;
    }
    addItem(walk.groupStart, kEnd);
    addItem(cursor.current() > walk.groupStart ? cursor.current() : walk.groupStart, kGap);
    return positions.count() > 0 && codes.count() > 0;
}

bool VkSGPIO::decodeUserData(paSampleCursor& cursor) {
    const uint32_t mode = uint32_t(m_context->settingWords[kWordMode]);
    SgpioUserWalk walk{this,
                       SgpioLine(clockChannel),
                       SgpioLine(loadChannel),
                       SgpioLine(firstLine),
                       SgpioLine(secondLine),
                       bitsPerWord(m_context),
                       followsIn(m_context),
                       (lines & 1) != 0,
                       (lines & 2) != 0,
                       (mode & kStartLow) ? 0 : 1,
                       (mode & kLoadFalling) ? 0 : 1,
                       (mode & kOutFalling) ? 0 : 1,
                       (mode & kInFalling) ? 0 : 1};
    // Nothing is sampled before the first packet start; the walk takes the
    // whole cursor range.
    if (!walkChanges(cursor, cursor.rangeStart(), walk) || abortRequested(m_context)) {
        stopped = true;
        return false;
    }
    walk.reportCut(true);
    return positions.count() > 0 && codes.count() > 0;
}
