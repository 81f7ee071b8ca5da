// The PCM decoder's items byte for byte on hand-made captures, its settings,
// range and abort, the frame-rate estimate and snapping, and the gains.
#include "engine/plugins/PluginInterface.h"
#include "plugins/pcm/VkPCM.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using PcmItems = std::vector<std::pair<uint32_t, int64_t>>;

// Clock t of the strings on SCK 0, CS 1, DATA 2: CS and DATA set at 10 + 4t
// with the clock away from its latch level, latched at pcmBitAt(t); the
// capture ends two samples after the last clock returns.
int64_t pcmBitAt(int t) {
    // Sample of the latching edge of clock t, counted from 0: clock 2 latches at 20. The items of
    // a word carry the position of its first bit.
    return 12 + 4 * int64_t(t);
}

// Every clock takes four samples. The strings are indexed together, so data must be at least as
// long as cs.
void pcmCapture(const std::string& cs, const std::string& data, bool rising = true) {
    fakehost::Capture& c = fakehost::capture();
    c.changes.clear();
    c.changes.push_back({0, 0});
    // SCK level before the latching edge and after it; swapping the two turns a rising latch into
    // a falling one at the same sample.
    const uint64_t lead = rising ? 0 : 1, latch = rising ? 1 : 0;
    for (size_t t = 0; t < cs.size(); ++t) {
        // CS goes to bit 1 and DATA to bit 2. With CS high, DATA low and a rising latch the levels
        // are 2 and then 3, so the data is steady for two samples before the edge.
        const uint64_t lines = uint64_t(cs[t] == '1') << 1 | uint64_t(data[t] == '1') << 2;
        c.changes.push_back({10 + 4 * int64_t(t), lines | lead});
        c.changes.push_back({12 + 4 * int64_t(t), lines | latch});
    }
    // For 13 clocks the last edge is at 60, the clock returns at 62 and the tail is 64.
    c.tail = 10 + 4 * int64_t(cs.size()) + 2;
    // Only the clock bit changes here; CS and DATA keep their last levels so that the end adds no
    // sync edge.
    c.changes.push_back({c.tail - 2, (c.changes.back().levels & ~uint64_t(1)) | lead});
}

struct PcmCtx {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    VkPCM decoder;
    // Takes the raw setting words, so that a test can pass values no dialog would give. Build it
    // after pcmCapture, since nothing here sets the end of the range.
    PcmCtx(uint32_t format, uint32_t option) {
        fakehost::initContext(&ctx, &abortWord);
        ctx.roleCount = 3;
        ctx.roleChannels[1] = 1;
        ctx.roleChannels[2] = 2;
        ctx.settingsFlags = pcm::kSettingsValid;
        ctx.settingWords[pcm::kFormatWord] = int32_t(format);
        ctx.settingWords[pcm::kOptionWord] = int32_t(option);
    }
    // Keeps the markers and the separate header and value codes, unlike a list of decoded words,
    // so that every stored code is compared.
    PcmItems items() const {
        PcmItems out;
        for (int64_t i = 0; i < decoder.codes.count(); ++i)
            out.push_back({decoder.codes.at(i), decoder.positions.at(i)});
        return out;
    }
};

// A word (header and value) and a blank of 1 to 8 slots at clock t.
void word(PcmItems& v, int slot, uint32_t value, int t, bool partial = false) {
    // Slot from bit 24 and a count of 1 in the low bits: a whole word in slot 1 has the header
    // 0x01000001.
    const uint32_t h = uint32_t(slot) << 24 | (partial ? pcm::kPartial : 0) | 1;
    v.push_back({h, pcmBitAt(t)});
    v.push_back({value, pcmBitAt(t)});
}
void blankAt(PcmItems& v, int slot, int t) {
    // Bit 28 makes the header a blank's, so slot 2 gives 0x12000001. A blank too is followed by a
    // value, which is 0.
    v.push_back({0x10000001u | uint32_t(slot) << 24, pcmBitAt(t)});
    v.push_back({0, pcmBitAt(t)});
}
// The same without a slot limit.
void uword(PcmItems& v, int slot, uint32_t value, int t, bool partial = false) {
    // Here the slot starts at bit 4, which leaves room for more than eight: slot 2 gives
    // 0x00000021.
    v.push_back({uint32_t(slot) << 4 | (partial ? pcm::kPartial : 0) | 1, pcmBitAt(t)});
    v.push_back({value, pcmBitAt(t)});
}

// Reads the tail of the capture loaded at the time of the call, so the expected list has to be
// framed before another capture replaces it.
PcmItems framed(PcmItems body) {
    body.insert(body.begin(), {pcm::kRangeMarker, 0});
    body.push_back({pcm::kRangeMarker, fakehost::capture().tail});
    return body;
}

struct PcmCase {
    const char* name;
    // In the format the low byte is the word width, the next digit the mode (0 is A, 1 is B, 2 is
    // Multiple) and the top digit the slots less one. 0x1004 is Mode A with two slots of 4 bits.
    uint32_t format, option;
    std::string cs, data;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*expect)(PcmItems&);
};

} // namespace

TEST(PcmItems, TableOfHandMadeCaptures) {
    const PcmCase cases[] = {
        {"A: bits before the first start give nothing, a blank after the frame", 0x1004, pcm::kLatchRising,
         "000"
         "1"
         "00000000"
         "0",
         "110"
         "1"
         "10100011"
         "1",
         [](PcmItems& v) {
             // The sync is at clock 3 and data begins one clock later: 1010 from clock 4, 0011
             // from clock 8.
             word(v, 0, 0xA, 4);
             word(v, 1, 0x3, 8);
             blankAt(v, 0, 12);
         }},
        {"A: a sync held two clocks starts no frame", 0x1004, pcm::kLatchRising, "0011000000000",
         "1011011101011", [](PcmItems&) {}},
        {"A: a sync on a word's last bit ends the frame normally", 0x3004, pcm::kLatchRising,
         "01"
         "0000"
         "0001"
         "1"
         "000",
         "00"
         "1100"
         "0110"
         "1"
         "111",
         [](PcmItems& v) {
             // The sync at clock 9 falls on the last bit of 0110, so that word is whole. The frame
             // allows four slots but ends after two, and the blank takes slot 2.
             word(v, 0, 0xC, 2);
             word(v, 1, 0x6, 6);
             blankAt(v, 2, 10); // the held sync starts nothing
         }},
        {"A: a sync inside a word pads it", 0x1004, pcm::kLatchRising,
         "01"
         "001"
         "00000000"
         "0",
         "00"
         "101"
         "11110000"
         "0",
         [](PcmItems& v) {
             // The sync at clock 4 comes with the third bit. The bits 101 are padded at the low
             // end to 1010, and the new frame starts at clock 5.
             word(v, 0, 0xA, 2, true);
             word(v, 0, 0xF, 5);
             word(v, 1, 0x0, 9);
             blankAt(v, 0, 13);
         }},
        {"A: falling latch, sync active low", 0x0004, pcm::kStartPulseLow,
         "1110"
         "1111"
         "1",
         "0000"
         "0111"
         "0",
         [](PcmItems& v) {
             // Here a low CS is the sync, at clock 3. The positions match the rising cases because
             // the capture's falling edge sits at the same sample.
             word(v, 0, 0x7, 4);
             blankAt(v, 0, 8);
         }},
        {"A: LSB first, 16 bits", 0x0010, pcm::kLatchRising | pcm::kLsbFirst,
         "01"
         "0000000000000000"
         "0",
         "00"
         "1000000000000000"
         "0",
         [](PcmItems& v) {
             // The first bit received becomes bit 0; read MSB first, the same line would give
             // 0x8000.
             word(v, 0, 0x0001, 2);
             blankAt(v, 0, 18);
         }},
        {"B: one inactive clock between two active ones starts none", 0x0104, pcm::kLatchRising,
         "00"
         "1000"
         "0"
         "1"
         "0"
         "1"
         "000"
         "0",
         "00"
         "1001"
         "1"
         "0"
         "1"
         "1"
         "000"
         "0",
         [](PcmItems& v) {
             // In Mode B the start clock carries the first data bit already, so the word lies at
             // clock 2 and not at 3.
             word(v, 0, 0x9, 2);
             blankAt(v, 0, 6);
             word(v, 0, 0x6, 7); // t7 starts; t9 is read as data
             blankAt(v, 0, 11);
         }},
        {"B: a new start cuts the frame", 0x1104, pcm::kLatchRising,
         "00"
         "1000"
         "00"
         "1000"
         "0000"
         "0",
         "00"
         "0101"
         "11"
         "1000"
         "0001"
         "0",
         [](PcmItems& v) {
             word(v, 0, 0x5, 2);
             // The start at clock 8 leaves slot 1 with the bits 11, padded to 1100.
             word(v, 1, 0xC, 6, true);
             word(v, 0, 0x8, 8);
             word(v, 1, 0x1, 12);
             blankAt(v, 0, 16);
         }},
        {"B: a start on a word boundary adds an all-zero partial word there", 0x1104, pcm::kLatchRising,
         "00"
         "1000"
         "1000"
         "0000"
         "0",
         "00"
         "0110"
         "0011"
         "1111"
         "0",
         [](PcmItems& v) {
             word(v, 0, 0x6, 2);
             // The start at clock 6 finds slot 1 open with no bit in it, so the padded word is 0
             // and shares its position with the first word of the new frame.
             word(v, 1, 0x0, 6, true);
             word(v, 0, 0x3, 6);
             word(v, 1, 0xF, 10);
             blankAt(v, 0, 14);
         }},
        {"Multiple: a restart pads the word and counts the slots anew", 0x2204, pcm::kLatchRising,
         "0"
         "1"
         "000000"
         "1"
         "000000000000"
         "0",
         "1"
         "1"
         "101101"
         "1"
         "000100100011"
         "0",
         [](PcmItems& v) {
             word(v, 0, 0xB, 2);
             // The restart at clock 8 leaves 01, padded to 0100. The bit on the restart clock
             // itself belongs to no word, and slot 0 begins at clock 9.
             word(v, 1, 0x4, 6, true);
             blankAt(v, 0, 8);
             word(v, 0, 0x1, 9);
             word(v, 1, 0x2, 13);
             word(v, 2, 0x3, 17);
             blankAt(v, 0, 21);
         }},
        {"Multiple: a restart on the frame's last word ends reception", 0x1204, pcm::kLatchRising,
         "0"
         "1"
         "000000"
         "1"
         "0000"
         "0",
         "0"
         "0"
         "011110"
         "0"
         "1111"
         "0",
         [](PcmItems& v) {
             word(v, 0, 0x7, 2);
             // The padded word sits in slot 1 of 2, the last one. In the case before it was slot 1
             // of 3, and there the frame after the restart was received.
             word(v, 1, 0x8, 6, true);
             blankAt(v, 0, 8);
             blankAt(v, 0, 9); // the bits after it belong to no frame
         }},
        {"Unlimit: words until the next start, restarts pad", 0x8204, pcm::kLatchRising,
         "0"
         "1"
         "00000000"
         "1"
         "0000"
         "1"
         "00",
         "0"
         "0"
         "10010110"
         "0"
         "0011"
         "0"
         "11",
         [](PcmItems& v) {
             uword(v, 0, 0x9, 2);
             uword(v, 1, 0x6, 6);
             // The restart comes right after two whole words, so slot 2 is open without a bit and
             // is padded to 0. The blank that follows keeps its slot from bit 24 even without a
             // limit.
             uword(v, 2, 0x0, 10, true);
             blankAt(v, 0, 10);
             uword(v, 0, 0x3, 11);
             uword(v, 1, 0x0, 15, true);
             blankAt(v, 0, 15); // the two bits after it stay open at the end
         }},
        {"Unlimit, A: a sync on a word's last bit, then the next frame", 0xF004, pcm::kLatchRising,
         "01"
         "0000"
         "0001"
         "0000"
         "0",
         "00"
         "0001"
         "0010"
         "0100"
         "1",
         [](PcmItems& v) {
             uword(v, 0, 0x1, 2);
             // The sync at clock 9 meets the end of 0010, so there is nothing to pad and no blank;
             // the next frame counts from slot 0 again at clock 10.
             uword(v, 1, 0x2, 6);
             uword(v, 0, 0x4, 10);
         }},
    };
    for (const PcmCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.cs.size(), c.data.size());
        // The capture has to be drawn for the edge the option selects, otherwise the decoder would
        // latch two samples off the expected positions.
        pcmCapture(c.cs, c.data, c.option & pcm::kLatchRising);
        PcmCtx t(c.format, c.option);
        ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
        PcmItems want;
        c.expect(want);
        EXPECT_EQ(t.items(), framed(want));
    }
}

// Drives the helpers directly, because reaching the highest slot through a capture would take a
// very long frame.
TEST(PcmItems, UnlimitedSlotIndexWrapsWithinItsField) {
    VkPCM d;
    PcmWordState w;
    w.receiving = true;
    // Sixteen stands for no slot limit here.
    w.slotsPerFrame = 16;
    w.width = 8;
    w.slot = int32_t(pcm::kUnlimitedSlotMask);
    w.value = 0x5A;
    d.emitWord(w, false);
    ASSERT_EQ(d.codes.count(), 2);
    EXPECT_EQ(d.codes.at(0), pcm::kUnlimitedSlotMask << 4 | 1u); // kind 0, not partial
    // The index goes round to 0 rather than into the next header field, and reception goes on,
    // whereas a limited frame would end at its last slot.
    EXPECT_EQ(w.slot, 0);
    EXPECT_TRUE(w.receiving);
    // The slot is back at 0. Compared with the plain blank header 0x10000001, the argument true
    // adds bit 27.
    EXPECT_EQ(VkPCM::makeHeader(w, true, 1, pcm::kKindBlank), 0x18000001u);
    w.slotsPerFrame = 8;
    w.slot = 7;
    // With a limit of eight the highest slot, 7, goes to bit 24 and above and just fits below bit
    // 27.
    EXPECT_EQ(VkPCM::makeHeader(w, false, 1, 0), 0x07000001u);
    EXPECT_EQ(VkPCM::reverseBits(0x1, 16), 0x8000u);
    // 32 is the widest word the settings accept, so the reversal has to work over the whole type.
    // The pattern is its own mirror image.
    EXPECT_EQ(VkPCM::reverseBits(0x80000001u, 32), 0x80000001u);
    // Only the given width takes part: 011 becomes 110.
    EXPECT_EQ(VkPCM::reverseBits(0x3, 3), 0x6u);
}

TEST(PcmRun, SettingsFallbackAndRefusals) {
    // Mode A, two 16-bit slots: the fallback the record gets.
    std::string cs = "01" + std::string(32, '0') + "0",
                data = "00" + std::string(16, '1') + std::string(17, '0');
    pcmCapture(cs, data);
    {
        // Arbitrary words, which must not survive when the valid flag is missing.
        PcmCtx t(0x55AA, 0x12345678);
        t.ctx.settingsFlags = 0;
        ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
        // The fallback is written back into the context: 16 bits, Mode A, two slots.
        EXPECT_EQ(uint32_t(t.ctx.settingWords[pcm::kFormatWord]), 0x1010u);
        EXPECT_EQ(uint32_t(t.ctx.settingWords[pcm::kColourWord]), 0x1324501Du);
        EXPECT_EQ(t.ctx.settingWords[pcm::kOptionWord], 0);
        // Falling latch (option 0): each bit is latched where the clock falls, 2 samples before it rises.
        ASSERT_EQ(t.decoder.codes.count(), 8);
        // The eight codes are the two markers around three pairs, which are the words of slots 0
        // and 1 and the blank after the frame.
        EXPECT_EQ(t.decoder.codes.at(1), 0x00000001u);
        EXPECT_EQ(t.decoder.codes.at(2), 0xFFFFu);
        EXPECT_EQ(t.decoder.positions.at(1), pcmBitAt(2) - 2);
        EXPECT_EQ(t.decoder.codes.at(3), 0x01000001u);
        EXPECT_EQ(t.decoder.codes.at(4), 0u);
    }
    struct Refusal {
        const char* name;
        uint32_t format;
        int64_t sampleRate;
        int channel;
        bool error;
    };
    const Refusal refusals[] = {
        {"word width 0", 0x1000, 100000000, 2, true},      {"word width 33", 0x1021, 100000000, 2, true},
        {"unknown mode", 0x1310, 100000000, 2, true},      {"sample rate 0", 0x1010, 0, 2, true},
        {"channel outside", 0x1010, 100000000, 128, true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        PcmCtx t(r.format, pcm::kLatchRising);
        t.ctx.sampleRate = r.sampleRate;
        t.ctx.roleChannels[2] = r.channel;
        EXPECT_FALSE(t.decoder.runAnalysis(&t.ctx));
        // A refusal comes before anything is stored, so not even the start marker is there. An
        // aborted run does leave that marker.
        EXPECT_EQ(t.decoder.codes.count(), 0);
        EXPECT_EQ(t.decoder.settingsError() != nullptr, r.error);
    }
    // The host's check says stop: nothing decoded, no error to show.
    PcmCtx t(0x1010, pcm::kLatchRising);
    t.ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_FALSE(t.decoder.runAnalysis(&t.ctx));
    EXPECT_EQ(t.decoder.codes.count(), 0);
    EXPECT_EQ(t.decoder.settingsError(), nullptr);
}

TEST(PcmRun, RangeSelectorsAndAbort) {
    const std::string cs = "01"
                           "0000"
                           "0"
                           "01"
                           "0000"
                           "0",
                      data = "00"
                             "1001"
                             "0"
                             "00"
                             "0110"
                             "0";
    pcmCapture(cs, data);
    struct RangeCase {
        const char* name;
        uint32_t selectors; // bits 16-19 start, 20-23 end
        int64_t start, end;
    };
    const int64_t tail = fakehost::capture().tail;
    const RangeCase ranges[] = {
        {"head to tail", 0x00, 0, tail},
        {"end before start: swapped", 0x12, 30, 45}, // start cursor A, end trigger
        {"selectors past the table: head and tail", 0xF9, 0, tail},
    };
    for (const RangeCase& r : ranges) {
        SCOPED_TRACE(r.name);
        // The low digit selects the start and the high digit the end. 0x12 takes entry 2 (45) as
        // the start and entry 1 (30) as the end, which come out as 30 to 45. Selector 0 means the
        // head for the start and the tail for the end.
        PcmCtx t(0x0004 | r.selectors << 16, pcm::kLatchRising);
        t.ctx.PositionTable[1] = 30;
        t.ctx.PositionTable[2] = 45;
        ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
        const PcmItems items = t.items();
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items.front(), std::make_pair(pcm::kRangeMarker, r.start));
        EXPECT_EQ(items.back(), std::make_pair(pcm::kRangeMarker, r.end));
        // The swapped range cuts through a frame, so this also checks that no item is placed
        // outside the markers.
        for (const auto& it : items)
            EXPECT_TRUE(it.second >= r.start && it.second <= r.end) << it.second;
    }
    // A range from clock 6 on holds the second frame alone.
    PcmCtx inner(0x0004 | 0x02 << 16, pcm::kLatchRising);
    // The range starts at sample 36, after the first sync, so the first frame is never entered.
    // The second sync is at clock 8 and its word, 0110, begins at clock 9.
    inner.ctx.PositionTable[2] = uint64_t(pcmBitAt(6));
    ASSERT_TRUE(inner.decoder.runAnalysis(&inner.ctx));
    PcmItems want = {{pcm::kRangeMarker, pcmBitAt(6)}};
    word(want, 0, 0x6, 9);
    blankAt(want, 0, 13);
    want.push_back({pcm::kRangeMarker, tail});
    EXPECT_EQ(inner.items(), want);

    // An abort stops the pass at once: no end marker; the run goes on.
    PcmCtx aborted(0x0004, pcm::kLatchRising);
    aborted.abortWord = 1;
    // An abort still returns true, unlike a refused setting, so callers cannot tell it from a full
    // pass by the result.
    EXPECT_TRUE(aborted.decoder.runAnalysis(&aborted.ctx));
    EXPECT_EQ(aborted.items(), (PcmItems{{pcm::kRangeMarker, 0}}));
}

namespace {

// Mode A frames back to back (the next sync on each frame's last bit), the
// words of each frame given MSB first, `width` bits each; a lead of two idle
// clocks and `trail` idle clocks after.
void modeAFrames(const std::vector<std::vector<uint32_t>>& frames, int width, int trail = 2) {
    // The sync of the first frame is at clock 1, so data begins at clock 2.
    std::string cs = "01", data = "00";
    for (size_t f = 0; f < frames.size(); ++f) {
        for (size_t s = 0; s < frames[f].size(); ++s)
            for (int b = width - 1; b >= 0; --b) {
                const bool lastBit = s + 1 == frames[f].size() && b == 0;
                // The last frame gets no sync on its last bit, so the number of syncs equals the
                // number of frames: three frames of 32 clocks have them at clocks 1, 33 and 65.
                cs += lastBit && f + 1 < frames.size() ? '1' : '0';
                data += (frames[f][s] >> b & 1) ? '1' : '0';
            }
    }
    cs += std::string(size_t(trail), '0');
    data += std::string(size_t(trail), '0');
    pcmCapture(cs, data);
}

} // namespace

TEST(PcmRate, SnapsToTheCommonRates) {
    // Each pair is a measured rate and the rate expected for it. A tie goes to the lower one:
    // 46050 is halfway between 44100 and 48000 and gives 44100. Above 768000 the second argument
    // comes back, the rate to keep.
    const std::pair<int64_t, int64_t> snaps[] = {
        {44100, 44100},   {46000, 44100},   {46050, 44100}, {46051, 48000},   {24000, 24000},
        {8000, 8000},     {1, 8000},        {0, 8000},      {768000, 768000}, {500000, 384000},
        {576000, 384000}, {576001, 768000}, {768001, 1234},
    };
    for (const auto& s : snaps)
        EXPECT_EQ(pcm::snapRate(s.first, 1234), s.second) << s.first;
}

TEST(PcmRate, MeasuredFromTheFirstTwoFrameStartsAndKeptOtherwise) {
    // Frames of two 16-bit slots, 32 clocks of 4 samples: a start every 128 samples.
    const std::vector<std::vector<uint32_t>> three = {{1, 2}, {3, 4}, {5, 6}};
    modeAFrames(three, 16);
    PcmCtx t(0x1010, pcm::kLatchRising);
    // No rate is known before the first decode.
    EXPECT_EQ(t.decoder.frameRate(), 0);
    struct Step {
        const char* name;
        int64_t sampleRate;
        int frames;
        int32_t want;
    };
    // One object for all: a decode without a rate to go by keeps the last one.
    const Step steps[] = {
        {"48 kHz", 48000 * 128, 3, 48000},
        {"the midpoint of 44.1 and 48 kHz", 46050 * 128, 3, 44100},
        {"above the table: kept", 800000 * 128, 3, 44100},
        {"one frame start: kept", 96000 * 128, 1, 44100},
        {"8 kHz and below", 5000 * 128, 3, 8000},
        {"a picosecond per sample of 0: kept", int64_t(2000000000000), 3, 8000},
        {"96 kHz", 96000 * 128, 2, 96000},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // One frame gives a single start and so no distance to measure; two are enough.
        modeAFrames(std::vector<std::vector<uint32_t>>(three.begin(), three.begin() + s.frames), 16);
        // The context was built for an earlier capture, and the new one may be shorter or longer,
        // so the end of the range is set again.
        t.ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        t.ctx.captureEnd = fakehost::capture().tail;
        // Starts are 128 samples apart, so the rate measured is the sample rate divided by 128:
        // 6144000 gives 48000.
        t.ctx.sampleRate = s.sampleRate;
        ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
        EXPECT_EQ(t.decoder.frameRate(), s.want);
    }
    // The clock period comes out in samples; playback waits on it.
    EXPECT_GT(t.decoder.clockPeriod(), 0);
    EXPECT_FALSE(t.decoder.audioRequested());
    // The first decode had this flag off and asked for no audio, although a rate and a clock
    // period were known.
    t.ctx.settingsFlags |= pcm::kPlayback;
    ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
    EXPECT_TRUE(t.decoder.audioRequested());
    t.ctx.streamWord = 1; // live mode takes the requests back
    ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
    EXPECT_FALSE(t.decoder.playbackRequested());
    EXPECT_FALSE(t.decoder.audioRequested());
}

TEST(PcmGains, FullScaleFromTheSlotExtremes) {
    struct GainCase {
        const char* name;
        int width;
        bool lsb;
        std::vector<std::vector<uint32_t>> frames;
        // Extremes of slot 0 over all frames, taken after any bit reversal.
        uint32_t max0, min0;
        // At 8 bits the gain is 127 over the maximum. At 16 bits values are measured from 0x8000,
        // and the smaller of 32767 over the distance above and 32768 over the distance below
        // counts. With a maximum of 0x8000 the upper term would divide by 0 and is left out, so a
        // minimum of 0x4000 gives 32768 / 16384 = 2.
        double gain0, gain1;
    };
    const GainCase cases[] = {
        {"8 bits, no offset", 8, false, {{0x40, 0x7F}, {0x10, 0x01}}, 0x40, 0x10, 127.0 / 64, 127.0 / 127},
        {"16 bits about the middle",
         16,
         false,
         {{0xC000, 0x8000}, {0x4000, 0x8000}},
         0xC000,
         0x4000,
         32767.0 / 16384,
         1.0},
        {"16 bits, the top term's divisor 0",
         16,
         false,
         {{0x8000, 0xFFFF}, {0x4000, 0xFFFF}},
         0x8000,
         0x4000,
         2.0,
         32767.0 / 32767},
        {"8 bits LSB first: extremes of the values",
         8,
         true,
         {{0x02, 0x01}, {0x08, 0x01}},
         0x40,
         0x10,
         127.0 / 64,
         127.0 / 128},
    };
    for (const GainCase& c : cases) {
        SCOPED_TRACE(c.name);
        modeAFrames(c.frames, c.width);
        // Width in the low byte, Mode A and two slots, to match the two words in each frame.
        PcmCtx t(uint32_t(c.width) | 0x1000,
                 pcm::kLatchRising | pcm::kMeetFullScale | (c.lsb ? uint32_t(pcm::kLsbFirst) : 0u));
        ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
        EXPECT_EQ(t.decoder.slotMaximum(0), c.max0);
        EXPECT_EQ(t.decoder.slotMinimum(0), c.min0);
        // In the LSB-first case 0x02 is read as 0x40, hence 127 / 64. Slot 1 reads 0x01 as 0x80,
        // and 127 / 128 shows that a gain may also fall below 1.
        EXPECT_DOUBLE_EQ(t.decoder.gain(0), c.gain0);
        EXPECT_DOUBLE_EQ(t.decoder.gain(1), c.gain1);
        EXPECT_DOUBLE_EQ(t.decoder.gain(2), 1.0); // beyond the slot count
    }
    // Without the option the gains stay as they were; an aborted pass skips them.
    modeAFrames({{0x40, 0x40}}, 8);
    PcmCtx t(0x1008, pcm::kLatchRising);
    ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
    EXPECT_DOUBLE_EQ(t.decoder.gain(0), 1.0);
    t.ctx.settingWords[pcm::kOptionWord] = int32_t(pcm::kLatchRising | pcm::kMeetFullScale);
    // The option is on now, so only the abort can explain a gain that stays at 1.
    t.abortWord = 1;
    ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
    EXPECT_DOUBLE_EQ(t.decoder.gain(0), 1.0);
    t.abortWord = 0;
    ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
    // The same decoder and capture without the abort give the gain, with 0x40 as the maximum.
    EXPECT_DOUBLE_EQ(t.decoder.gain(0), 127.0 / 64);
    // Without a slot limit no extremes are kept, and the gains stay.
    t.ctx.settingWords[pcm::kFormatWord] = int32_t(0x8008);
    ASSERT_TRUE(t.decoder.runAnalysis(&t.ctx));
    EXPECT_DOUBLE_EQ(t.decoder.gain(0), 127.0 / 64);
}
