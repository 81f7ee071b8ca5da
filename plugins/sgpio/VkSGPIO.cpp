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

inline int levelOf(const uint8_t* state, int channel) {
    return (state[(channel >> 3) & 15] >> (channel & 7)) & 1;
}

inline bool validChannel(int c) {
    return c >= 0 && c < 128;
}

// Runs `change(position, state)` over the watched changes in batches, with
// the progress and the abort word looked at once a batch; false when the
// abort word stopped the walk.
template <class Change> bool walkChanges(paSampleCursor& cursor, int64_t from, Change change) {
    int64_t at[kSgpioBatch];
    uint8_t states[kSgpioBatch][16];
    DecodeDataSetting* context = cursor.context();
    paProgress progress(context, from, cursor.rangeEnd(), 0);
    int n;
    while ((n = cursor.nextChanges(at, states, kSgpioBatch)) > 0) {
        if (!progress.update(at[0]) && abortRequested(context))
            return false;
        for (int k = 0; k < n; ++k)
            change(at[k], states[k]);
    }
    return true;
}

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
    uint32_t lastCode = kGap;
    auto put = [&](int64_t position, uint32_t code) {
        addItem(position, code);
        lastCode = code;
    };
    uint8_t previous[16] = {};
    int64_t groupStart = rangeStart < cursor.rangeEnd() ? rangeStart : cursor.rangeEnd();
    if (cursor.seek(rangeStart, previous)) {
        int64_t frameStart = groupStart;
        bool inFrame = false, endMarked = false;
        int lowCount = 0;
        int64_t bit = 0;
        uint32_t loadBits = 0, inBits = 0, outBits = 0, drive0 = 0;
        int clock = levelOf(previous, clockChannel);
        const int64_t from = cursor.rangeStart() > rangeStart ? cursor.rangeStart() : rangeStart;
        const bool whole = walkChanges(cursor, from, [&](int64_t p, const uint8_t* s) {
            const int c = levelOf(s, clockChannel);
            const bool falling = clock && !c;
            clock = c;
            if (!falling)
                return;
            const int load = levelOf(s, loadChannel);
            if (!inFrame) {
                // The marker: five SLoad-low clocks, then SLoad high.
                if (!load) {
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
                loadBits |= uint32_t(load) << bit;
            } else if (!load) {
                lowCount += lowCount < 5;
            } else {
                endMarked = lowCount >= 5;
                lowCount = 0;
            }
            inBits |= uint32_t(levelOf(s, secondLine)) << place;
            outBits |= uint32_t(levelOf(s, firstLine)) << place;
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
        });
        if (!whole) {
            stopped = true;
            return false;
        }
    }
    if (abortRequested(m_context)) {
        stopped = true;
        return false;
    }
    addItem(groupStart, kEnd);
    addItem(cursor.current() > groupStart ? cursor.current() : groupStart, kGap);
    return positions.count() > 0 && codes.count() > 0;
}

bool VkSGPIO::decodeUserData(paSampleCursor& cursor) {
    const DecodeDataSetting* context = m_context;
    const uint32_t mode = uint32_t(context->settingWords[kWordMode]);
    const int width = bitsPerWord(context);
    const bool followIn = followsIn(context);
    const bool outSelected = lines & 1, inSelected = (lines & 2) != 0;
    const int startLevel = (mode & kStartLow) ? 0 : 1;
    // The edge each line latches on: 1 rising, 0 falling.
    const int loadEdge = (mode & kLoadFalling) ? 0 : 1;
    const int outEdge = (mode & kOutFalling) ? 0 : 1;
    const int inEdge = (mode & kInFalling) ? 0 : 1;

    bool inPacket = false, pending = false;
    uint32_t startFlag = 0;
    uint32_t outWord = 0, inWord = 0;
    int outCount = 0, inCount = 0;
    int64_t wordPosition = 0;
    // Words cut short, the followed stream's first (SDataOut's at the end).
    auto reportCut = [&](bool outFirst) {
        const bool outCut = outSelected && outCount > 0 && outCount < width;
        const bool inCut = inSelected && inCount > 0 && inCount < width;
        if (outFirst) {
            if (outCut)
                emitWord(kCutShort, kOutWord, wordPosition);
            if (inCut)
                emitWord(kCutShort, kInWord, wordPosition);
        } else {
            if (inCut)
                emitWord(kCutShort, kInWord, wordPosition);
            if (outCut)
                emitWord(kCutShort, kOutWord, wordPosition);
        }
        return followIn ? outCut : inCut;
    };

    int clock = 0; // the clock counts as low before the first change
    const bool whole = walkChanges(cursor, cursor.rangeStart(), [&](int64_t p, const uint8_t* s) {
        const int c = levelOf(s, clockChannel);
        if (c == clock)
            return;
        clock = c;
        const int edge = c; // 1 rising, 0 falling
        if (inPacket) {
            if (outSelected && edge == outEdge) {
                outWord = outWord << 1 | uint32_t(levelOf(s, firstLine));
                ++outCount;
                if (pending && !followIn) {
                    wordPosition = p;
                    pending = false;
                }
            }
            if (inSelected && edge == inEdge) {
                inWord = inWord << 1 | uint32_t(levelOf(s, secondLine));
                ++inCount;
                if (pending && followIn) {
                    wordPosition = p;
                    pending = false;
                }
            }
            if (outSelected && outCount == width) {
                emitWord(kOutWord + startFlag, outWord, wordPosition);
                if (!followIn) {
                    pending = true;
                    startFlag = 0;
                }
                outCount = 0;
                outWord = 0;
            }
            if (inSelected && inCount == width) {
                emitWord(kInWord + startFlag, inWord, wordPosition);
                if (followIn) {
                    pending = true;
                    startFlag = 0;
                }
                inCount = 0;
                inWord = 0;
            }
        }
        if (edge == loadEdge && levelOf(s, loadChannel) == startLevel) {
            if (reportCut(!followIn))
                wordPosition = p;
            outCount = inCount = 0;
            outWord = inWord = 0;
            startFlag = 1;
            pending = true;
            inPacket = true;
        }
    });
    if (!whole || abortRequested(m_context)) {
        stopped = true;
        return false;
    }
    reportCut(true);
    return positions.count() > 0 && codes.count() > 0;
}
