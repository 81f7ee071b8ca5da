#pragma once
// Turns the channels of a clocked serial bus into sampled bits and words, one
// line per data direction: each line has a clock, an optional chip select and
// one or more data channels, and samples them on the chosen clock edge(s)
// while its frame is open. Steps once per change of any captured channel.
#include "engine/plugins/paSampleCursor.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodeDataSetting;

struct SampledLine {
    int32_t clockChannel = 0;
    uint32_t chipSelectChannel = 0;
    std::vector<int32_t> dataChannels;
    int32_t dataCount = 0;
    int32_t wordWidth = 0;
    int32_t bitCount = 0;
    uint8_t wordComplete = 0;
    uint8_t sampleRising = 0, sampleFalling = 0;
    uint8_t csUsed = 0, csActiveHigh = 0, csActiveLow = 0;
    uint8_t msbFirst = 0;
    uint8_t startEdge = 0; // 1: a frame's first sampling edge is a rising one
    uint64_t word = 0;
    std::vector<int64_t> bitPositions;
    uint8_t clock = 0, prevClock = 0, cs = 0, prevCs = 0;
    uint8_t frameOpen = 0;
    uint8_t synchronised = 0;
    uint64_t wordMask = 0;
    uint8_t activationEvent = 0;
    int64_t activationPosition = 0;
    uint8_t releaseEvent = 0;
    int64_t releasePosition = 0;
};

struct LineClockStats {
    int64_t highTime = 0, lowTime = 0, period = 0;
    uint8_t riseSeen = 0, fallSeen = 0, level = 0;
    int64_t lastRise = 0, lastFall = 0;
    int32_t edges = 0;
};

class ClockedLineSampler {
public:
    explicit ClockedLineSampler(DecodeDataSetting* context);

    void setLineCount(int n);
    bool setWordWidth(int line, int bits);
    bool setClock(int line, int channel, bool sampleRising, bool sampleFalling, bool startRising);
    bool setChipSelect(int line, int channel, bool activeHigh, bool used);
    bool setDataChannels(int line, const int32_t* channels, int count);
    bool setMsbFirst(int line, bool on);

    // Binds the cursor to the range (no glitch filter) and takes the levels at its start.
    bool start(paSampleCursor* cursor, int64_t from, int64_t to);
    // The next change, processed on every line; false when none follows.
    bool step();
    // Steps, exactly as step() would, up to the change at which `line` holds a
    // complete word, one at which a frame opens or closes, or the end of the
    // changes fetched at once (the caller looks at the host's abort word
    // between calls). False when no change follows. A reader with nothing to
    // do until a word completes calls it instead of step().
    bool runToWord(int line);
    // runToWord for a reader that takes each word of `line` as it completes
    // (its bits, first received in the high bits as shifted, the positions of
    // its first and last bit) and drops what the other lines hold then: the
    // run goes on past the word, `sink` called, the lines emptied as
    // readLine with reset empties them.
    using WordSink = void (*)(void* user, uint64_t word, int64_t first, int64_t last);
    bool runWords(int line, WordSink sink, void* user);
    // Position of the change the last step processed.
    int64_t position() const { return m_position; }
    // Whether the last step sampled a bit or opened or closed a frame on any
    // line: a reader needs to look at the lines only then.
    bool stepChanged() const { return m_changed; }

    // The line's word; its bit positions into `positions` (may be null). With
    // completeOnly and no complete word: 0 and nothing changes. With reset the
    // word, its bits and positions are emptied.
    uint64_t readLine(int line, std::vector<int64_t>* positions, bool completeOnly, bool reset);
    bool isWordComplete(int line) const;
    bool isFrameOpen(int line) const;
    // The release position; with clear the release event is taken.
    int64_t takeRelease(int line, bool clear);
    bool hasRelease(int line) const;
    int64_t clockPeriod(int line) const;
    int lineCount() const { return int(m_lines.size()); }

private:
    bool valid(int line) const { return line >= 0 && line < int(m_lines.size()); }
    void takeState(SampledLine& l, const uint8_t state[16]);
    bool refill();
    bool fastRun(int line, WordSink sink, void* user);

    // Where each line's clock and chip select stand in the 16-byte state.
    struct LineTaps {
        uint64_t clockMask = 0, csMask = 0, dataMask = 0;
        uint8_t clockWord = 0, csWord = 0, dataWord = 0; // which 64-bit half of the state
        bool oneDataChannel = false;
    };
    void setTaps(size_t line);
    bool process(SampledLine& l, LineClockStats& s, const LineTaps& t, uint64_t lo, uint64_t hi);
    std::vector<LineTaps> m_taps;

    DecodeDataSetting* m_context;
    paSampleCursor* m_cursor = nullptr;
    int64_t m_from = 0, m_to = 0;
    int64_t m_position = 0;
    std::vector<SampledLine> m_lines;
    std::vector<LineClockStats> m_stats;

    // Changes are fetched from the cursor in batches: a step makes no call.
    static constexpr int kBatch = 256;
    int64_t m_positions[kBatch];
    uint8_t m_states[kBatch][16];
    int m_next = 0, m_count = 0;
    bool m_done = false;
    bool m_changed = false;
    bool m_sharedTaps = false;
};
