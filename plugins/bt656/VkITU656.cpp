/*
 * Turns the captured channel states into pairs of position and code. decode copies the settings
 * into members, sets a cursor over the clock and data channels and picks a parser; walkRisingEdges
 * then fetches the changes in batches, builds a data word at each rising clock edge and passes it
 * to the parser, whose state lasts from one batch to the next. The parsers write straight into
 * room reserved in the two item arrays, which must grow in step. A stop asked for by the host
 * comes back as false and empties the arrays.
 */
#include "plugins/bt656/VkITU656.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <cstring>

namespace bt656 {

// Works at both widths by counting down from the top bit. 0xB6 has F 0, V 1, H 1, so the expected
// nibble is 0110, which matches its low four bits; at 10 bits the same word is 0x2D8. The top bit
// itself is not looked at.
bool xyCheckPasses(uint32_t word, int width) {
    const uint32_t f = (word >> (width - 2)) & 1, v = (word >> (width - 3)) & 1,
                   h = (word >> (width - 4)) & 1;
    const uint32_t expected = (v ^ h) << 3 | (f ^ h) << 2 | (f ^ v) << 1 | (f ^ v ^ h);
    if (((word >> (width - 8)) & 0xF) != expected)
        return false;
    return width != 10 || (word & 3) == 0;
}

int dataWidth(const DecodeDataSetting* context) {
    return (uint32_t(context->settingWords[kWordRange]) & kRangeTenBits) ? 10 : 8;
}

namespace {

constexpr int kBt656Batch = 256;

// Reads the data word of a 16-byte channel state: one shift where the data
// channels follow each other, else bit by bit.
struct Bt656WordReader {
    bool contiguous = false;
    int shift = 0;
    uint32_t mask = 0;
    int count = 0;
    int bytes[10] = {};
    uint8_t bits[10] = {};

    // With Data 0 to Data 7 on channels 1 to 8 the word is the state shifted right by 1 and masked
    // with 0xFF. One channel out of sequence, or a run reaching past channel 127, selects the
    // slower path.
    Bt656WordReader(const int* channels, int width) {
        count = width;
        mask = (1u << width) - 1;
        contiguous = channels[0] >= 0 && channels[0] + width <= 128;
        for (int i = 0; i < width; ++i) {
            const int c = channels[i];
            contiguous = contiguous && c == channels[0] + i;
            // A channel outside the capture reads 0.
            bytes[i] = c >= 0 && c < 128 ? c >> 3 : 0;
            bits[i] = c >= 0 && c < 128 ? uint8_t(1u << (c & 7)) : 0;
        }
        shift = contiguous ? channels[0] : 0;
    }
    uint32_t operator()(const uint8_t* st) const {
        if (contiguous) {
            // The shift path needs a little-endian host: byte 0 must become the lowest eight bits,
            // so that channel c is bit c, as in the bit-by-bit path.
            unsigned __int128 s;
            memcpy(&s, st, 16);
            return uint32_t(s >> shift) & mask;
        }
        uint32_t w = 0;
        for (int i = 0; i < count; ++i)
            w |= uint32_t((st[bytes[i]] & bits[i]) != 0) << i;
        return w;
    }
};

// Progress over the range (1000 at its end) once a batch; false when the
// host asks to stop.
bool bt656Progress(DecodeDataSetting* context, int64_t start, int64_t end, int64_t position) {
    if (abortRequested(context))
        return false;
    // An empty range would divide by zero.
    if (end > start)
        setProgressWord(context, int32_t((position - start) * 1000 / (end - start)));
    return true;
}

// Items written straight into the arrays' room, the pointers in registers.
struct Bt656Out {
    // Nothing here checks the room; walkRisingEdges reserves two entries for each change before it
    // makes one.
    int64_t* p;
    uint32_t* c;
    void add(int64_t position, uint32_t code) {
        *p++ = position;
        *c++ = code;
    }
};

// The order of the words after a SAV; a component counter from 0 to 3 indexes it.
const uint32_t kBt656Components[4] = {kCb, kY, kCr, kY};

// The single-stream parser: one step per rising clock edge.
struct Bt656Single {
    // The all-ones word and the two blanking levels: 0xFF, 0x80 and 0x10 at 8 bits, 0x3FF, 0x200
    // and 0x40 at 10.
    uint32_t ones, chromaBlank, lumaBlank;
    int width;
    // active runs from a SAV to the next all-ones word, eavSeen from an EAV until other data or
    // the next all-ones word. errorReported lets a stretch of unexpected words give one UNKNOWN
    // rather than one a word.
    bool inPreamble = false, eavSeen = false, blanking = false, active = false, errorReported = false;
    int zeros = 0, component = 0;
    int64_t blankingAt = 0, preambleAt = 0;

    explicit Bt656Single(int n)
        : ones((1u << n) - 1), chromaBlank(1u << (n - 1)), lumaBlank((1u << (n - 1)) >> 3), width(n) {}

    template <class Out> void componentWord(Out& out, int64_t p, uint32_t w) {
        out.add(p, kBt656Components[component] + w);
        component = (component + 1) & 3;
    }
    // The run is written when it ends but placed where it began, so this has to be called before a
    // later item is added. It does nothing when no run is open.
    template <class Out> void endBlanking(Out& out) {
        if (blanking)
            out.add(blankingAt, kBlanking);
        blanking = false;
    }

    // Where the word nearly every word is, one of a line's active video,
    // needs no step; the walk keeps it in its own loop.
    bool inVideo() const { return active & !inPreamble; }
    int videoComponent() const { return component; }
    void setVideoComponent(int c) { component = c; }

    __attribute__((noinline)) void step(Bt656Out& out, int64_t p, uint32_t w) {
        // A state reached since the last UNKNOWN means a new stretch, which may report again.
        if (inPreamble | eavSeen | blanking | active)
            errorReported = false;
        // All ones starts a reference wherever it comes, even inside another preamble. The open
        // blanking run goes out first to keep the positions in order, and preambleAt is kept
        // because the reference item is placed here, not at its XY word.
        if (w == ones) {
            endBlanking(out);
            inPreamble = true;
            zeros = 0;
            eavSeen = active = errorReported = false;
            preambleAt = p;
            return;
        }
        if (inPreamble) {
            // This must precede the blanking test: 0x80 is the chroma blanking level but also a
            // valid SAV with F, V and H all 0. H, four bits below the word's width, tells EAV
            // (0x9D has it set) from SAV; a failed check marks the item but does not change that
            // choice.
            if (zeros == 2) {
                const uint32_t failed = xyCheckPasses(w, width) ? 0 : kCheckFailed;
                inPreamble = false;
                zeros = 0;
                if ((w >> (width - 4)) & 1) {
                    out.add(preambleAt, kEav + failed + w);
                    eavSeen = true;
                } else {
                    out.add(preambleAt, kSav + failed + w);
                    active = true;
                    component = 0;
                }
            } else if (w == 0) {
                ++zeros;
            } else {
                // The all-ones word cleared active, so after a broken preamble the words give no
                // items until the next all-ones word.
                zeros = 0;
                out.add(preambleAt, kUnknown);
                inPreamble = false;
                errorReported = true;
            }
            return;
        }
        // The same level is a blanking word after an EAV and an ordinary component in active
        // video. With neither state on, it is passed over without an UNKNOWN.
        if (w == chromaBlank) {
            if (blanking)
                return;
            if (eavSeen) {
                blanking = true;
                blankingAt = p;
            } else if (active) {
                componentWord(out, p, w);
            }
            return;
        }
        if (w == lumaBlank && blanking)
            return;
        if (active) {
            blanking = eavSeen = errorReported = false;
            componentWord(out, p, w);
            return;
        }
        // Other data ends the blanking run, then reports itself: the two items that one edge may
        // write. Clearing eavSeen keeps later blanking levels from opening a second run on this
        // line.
        endBlanking(out);
        if (!errorReported) {
            out.add(p, kUnknown);
            inPreamble = eavSeen = active = false;
            errorReported = true;
        }
    }
};

// One stream of the interleaved mode.
struct Bt656Stream {
    int preamble = 0; // 0 none, 1 after the all-ones word, 2 after one zero, 3 after two
    // eav and afterEav hold the words as blanking until the next SAV; active holds them as
    // components.
    bool sav = false, eav = false, afterEav = false, active = false;
    uint32_t tag = 0; // XY nibble + 1
    int component = 0;
    uint32_t luma = 0;
};

struct Bt656Interleaved {
    uint32_t ones;
    int width;
    unsigned edge = 0;
    Bt656Stream streams[4];

    explicit Bt656Interleaved(int n) : ones((1u << n) - 1), width(n) {}

    // Each stream keeps its own active video: every word takes a step.
    bool inVideo() const { return false; }
    int videoComponent() const { return 0; }
    void setVideoComponent(int) {}

    bool blankingLevel(uint32_t w) const {
        return w == 0x80 || w == 0x10 || (width == 10 && (w == 0x200 || w == 0x40));
    }

    void step(Bt656Out& out, int64_t p, uint32_t w) {
        // Each rising edge uses up one turn, whether or not it gives an item, or the streams would
        // slip. The counter may wrap, since its range is a multiple of 4.
        Bt656Stream& s = streams[edge++ & 3];
        if (w == ones) {
            out.add(p, kPreamble | w);
            s.preamble = 1;
            return;
        }
        if (s.preamble == 1 || s.preamble == 2) {
            if (w == 0) {
                out.add(p, kPreamble);
                ++s.preamble;
            } else {
                out.add(p, kUnknown);
                // Forgets the tag and active video too, so this stream stays silent until its next
                // all-ones word.
                s = Bt656Stream();
            }
            return;
        }
        if (s.preamble == 3) {
            // The low nibble names the stream here, so xyCheckPasses can't be used: just the top
            // bit and, at 10 bits, the two low bits are checked. A nibble of 2 gives tag 3; the
            // added 1 keeps tag 0 for "no stream".
            const bool failed = (width == 10 && (w & 3)) || !((w >> (width - 1)) & 1);
            const uint32_t v = (width == 10 ? w >> 2 : w) & 0xF;
            s.tag = v + 1;
            const bool isEav = (w >> (width - 4)) & 1;
            out.add(p, (isEav ? kEav : kSav) | s.tag << kStreamShift | (w & kWordMask) |
                           (failed ? kCheckFailed : 0));
            if (isEav) {
                s.eav = true;
                s.sav = s.active = false;
            } else {
                // A SAV opens the line's active video: the EAV before it no
                // longer holds the words as blanking.
                s.sav = s.active = true;
                s.eav = s.afterEav = false;
            }
            s.preamble = 0;
            s.component = 0;
            s.luma = 0;
            return;
        }
        if (s.eav || s.afterEav) {
            s.afterEav = true;
            // Each word gives an item of its own here, where the single stream merges them into
            // one run.
            out.add(p, (blankingLevel(w) ? kBlanking : kUnknown) | s.tag << kStreamShift);
            return;
        }
        if (s.active) {
            static const uint32_t kinds[4] = {kCb, kY, kCr, kY};
            out.add(p, kinds[s.component] | s.luma << kLumaShift | s.tag << kStreamShift | (w & kWordMask));
            // The index moves on after Cr and after the second Y, giving Cb0 Y0 Cr0 Y1, then Cb2
            // Y2 Cr2 Y3. The modulo keeps it within the seven bits below kCheckFailed.
            if (s.component >= 2)
                s.luma = (s.luma + 1) % kLumaModulo;
            s.component = (s.component + 1) & 3;
            return;
        }
        s = Bt656Stream();
    }
};

// Walks the rising clock edges of the cursor's range in batches; each edge
// writes at most two items (a blanking run and what ends it). A line's active
// video, nearly every word of a single stream, takes a loop of its own.
template <class Parser>
bool walkRisingEdges(paSampleCursor& cursor, DecodeDataSetting* context, int clock, const uint8_t* first,
                     const Bt656WordReader& word, Parser& parser, paBuildReport& d, int64_t start,
                     int64_t end) {
    // A clock channel outside 0 to 127 gets an empty bit mask, so it reads low throughout and no
    // edge is found.
    const int clockByte = clock >= 0 && clock < 128 ? clock >> 3 : 0;
    const uint8_t clockBit = clock >= 0 && clock < 128 ? uint8_t(1u << (clock & 7)) : 0;
    // Starts from the level at the range start, so a clock that is already high there is not taken
    // for an edge.
    bool clockHigh = (first[clockByte] & clockBit) != 0;
    const uint32_t ones = parser.ones;
    int64_t positions[kBt656Batch];
    uint8_t states[kBt656Batch][16];
    int n;
    while ((n = cursor.nextChanges(positions, states, kBt656Batch)) > 0) {
        if (!bt656Progress(context, start, end, positions[n - 1]))
            return false;
        int64_t* p = d.positions.room(2 * n);
        uint32_t* c = d.codes.room(2 * n);
        if (!p || !c)
            return true; // no room: the arrays failed and the decode gives no items
        // Local copies for the fast loop. They are handed back before each step and at the end of
        // the batch, because step and the next batch read the parser's own.
        bool video = parser.inVideo();
        int component = parser.videoComponent();
        for (int k = 0; k < n; ++k) {
            const bool high = (states[k][clockByte] & clockBit) != 0;
            if (high & !clockHigh) {
                const uint32_t w = word(states[k]);
                // Must write what step would write for a word of active video, blanking levels
                // included. All ones goes to step, as it ends the line.
                if (video & (w != ones)) {
                    *p++ = positions[k];
                    *c++ = kBt656Components[component] + w;
                    component = (component + 1) & 3;
                } else {
                    parser.setVideoComponent(component);
                    Bt656Out out{p, c};
                    parser.step(out, positions[k], w);
                    p = out.p;
                    c = out.c;
                    component = parser.videoComponent();
                    video = parser.inVideo();
                }
            }
            clockHigh = high;
        }
        parser.setVideoComponent(component);
        // The room was for the worst case; this keeps just the entries written, the same number in
        // both arrays.
        d.positions.commitTo(p);
        d.codes.commitTo(c);
    }
    return true;
}

} // namespace

} // namespace bt656

using bt656::Bt656Interleaved;
using bt656::Bt656Single;
using bt656::Bt656WordReader;

void VkITU656::decode(DecodeDataSetting* context) {
    resetArrays();
    const uint32_t range = uint32_t(context->settingWords[bt656::kWordRange]);
    width = (range & bt656::kRangeTenBits) ? 10 : 8;
    streamCount = (range & bt656::kRangeInterleaved) ? 4 : 1;
    clockChannel = context->roleChannels[0];
    for (int i = 0; i < 10; ++i)
        dataChannels[i] = context->roleChannels[i + 1];
    decodeRange(context, &rangeStart, &rangeEnd);

    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(clockChannel);
    for (int i = 0; i < width; ++i)
        cursor.addChannel(dataChannels[i]);
    // From here on the cursor's own bounds are used, also for the progress and the end marker.
    rangeStart = cursor.rangeStart();
    rangeEnd = cursor.rangeEnd();
    uint8_t first[16] = {};
    cursor.seek(rangeStart, first);
    if (positions.count() == 0)
        addItem(0, bt656::kUnknown); // the start marker

    const bool done = streamCount != 1 ? interleaved(cursor, first) : singleStream(cursor, first);
    if (!done)
        resetArrays(); // stopped: no items rather than a part of them
}

bool VkITU656::singleStream(paSampleCursor& cursor, const uint8_t* first) {
    DecodeDataSetting* context = cursor.context();
    Bt656Single parser(width);
    const Bt656WordReader word(dataChannels, width);
    if (!bt656::walkRisingEdges(cursor, context, clockChannel, first, word, parser, *this, rangeStart,
                                rangeEnd))
        return false;
    // Two entries: a blanking run still open at the range end, and the end marker. The marker is
    // left out where an UNKNOWN already covers the stretch up to the end.
    paItemWriter out(positions, codes, 2);
    parser.endBlanking(out);
    if (!parser.errorReported)
        out.add(rangeEnd, bt656::kUnknown);
    return true;
}

// Nothing to close afterwards: this parser writes each item at its own word and keeps no run open.
bool VkITU656::interleaved(paSampleCursor& cursor, const uint8_t* first) {
    Bt656Interleaved parser(width);
    const Bt656WordReader word(dataChannels, width);
    return bt656::walkRisingEdges(cursor, cursor.context(), clockChannel, first, word, parser, *this,
                                  rangeStart, rangeEnd);
}
