// The SENT decoder over lines built period by period: one table of captures
// (sync at and past the tolerance, nibbles at and below the window, half
// ticks, wrong and legacy CRCs, both versions, pause pulses, idle low, short
// and both enhanced serial messages, a message begun before the capture, a frame
// error inside one), the CRCs against the bitwise reference, item positions,
// the fallbacks of stored settings, the texts and the report rows.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/sent/SentDecoder.h"
#include "plugins/sent/SentSettings.h"
#include "tests/plugins/sent/SentLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace sent;
using senttest::Line;

namespace {

// All expected sample counts follow from this: a sync of 56 ticks is 16800 samples, and a nibble
// of value v lasts 12 + v ticks, so value 5 takes 17 ticks or 5100 samples.
constexpr double kTickSamples = 300; // 3 us at 100 MHz
const std::vector<int> kValues = {1, 2, 3, 4, 5, 6};
// Both are CRCs of kValues, the first by the recommended method and the second by the legacy one.
// SentCrc below checks the same pairs, so a change to kValues means new numbers here and there.
constexpr int kCrcRec = 2, kCrcOld = 13; // sent_crc.py

// Status values of serial messages (sent_crc.py): short id 3 data 0xA5 CRC 10.
std::vector<int> shortMessage(uint32_t id, uint32_t data, uint32_t crc) {
    // The message is 16 bits: four of id, eight of data, four of CRC. Id 3, data 0xA5 and CRC 10
    // give 0x3A5A.
    const uint32_t bits = (id << 12) | (data << 4) | crc;
    std::vector<int> s;
    // Each frame carries one message bit, highest first, in bit 2 of its status nibble. Bit 3 is
    // set in the first frame alone and marks the start. 0x3A5A begins with the bits 0011, so the
    // first four status values are 8, 0, 4, 4.
    for (int f = 0; f < 16; ++f)
        s.push_back((f == 0 ? 8 : 0) | (((bits >> (15 - f)) & 1) << 2));
    return s;
}
// An enhanced message takes 18 frames. Bit 3 is set in the first six and clear in the seventh; in
// the eighth it picks the layout, here 0 for an 8-bit id, whose halves 9 and 1 follow in frames 9
// to 12 and 14 to 17. Bit 2 carries the CRC in the first six frames (010100 is 0x14) and the data
// 0x123 in the other twelve.
const std::vector<int> kEnhanced8Status = {8, 12, 8, 12, 8, 8, 0, 0,  8,
                                           4, 0,  8, 4,  0, 0, 0, 12, 4}; // 0x91, 0x123, 0x14
// Bit 3 of the eighth frame is 1 here, so the id has four bits, in frames 9 to 12 (0100 is 4).
// Frames 14 to 17 then carry the top four data bits, 1011 or B, and bit 2 of the last twelve
// frames carries the remaining EEF.
const std::vector<int> kEnhanced4Status = {12, 8, 12, 8, 8, 8, 4,  12, 4,
                                           8,  4, 4,  4, 8, 4, 12, 12, 4}; // 4, 0xBEEF, 0x28

using Codes = std::vector<uint32_t>;
// Builds the items of one frame. The sync item holds its length in samples, status and data items
// hold theirs in ticks, so value 0 is stored as 12. The CRC item is passed in whole because it
// also carries the error mark.
Codes frameCodes(int status, const std::vector<int>& data, uint32_t crcItem, double tick = kTickSamples) {
    Codes c = {kSync + uint32_t(56 * tick), kStatus + uint32_t(12 + status)};
    for (int d : data)
        c.push_back(kData + uint32_t(12 + d));
    c.push_back(crcItem);
    return c;
}
// Appends to a copy of the left operand, so a shared list such as good can be used in several
// sums.
Codes operator+(Codes a, const Codes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs the decoder core directly on a built line. run() does a complete decode, and codes(),
// positions() and text() read its outcome. The helpers in vqplugin are given the address of m_ctx,
// which lives only as long as one test, so they are reset on both sides of it.
class SentDecode : public ::testing::Test {
protected:
    void SetUp() override { vqplugin::resetHelpers(); }
    void TearDown() override { vqplugin::resetHelpers(); }

    // The order matters: context fields are filled before fromContext() reads the record, and
    // tweak comes after loadDefaults(), which would otherwise overwrite what it sets. idleHigh
    // only shapes the installed line; the matching polarity setting is up to tweak.
    void run(const Line& line, const std::function<void(vqplugin::DecodeParams*)>& tweak = nullptr,
             bool idleHigh = true) {
        line.install(idleHigh);
        fakehost::initContext(&m_ctx, &m_abort);
        // With m_stop null, the callback that initContext() put in place stays.
        if (m_stop)
            m_ctx.stopCheckCallback = m_stop;
        vqplugin::fromContext(&m_ctx, &m_params);
        loadDefaults(&m_params);
        if (tweak)
            tweak(&m_params);
        vqplugin::setCurrentContext(&m_ctx);
        // One decoder serves several runs within a test, so the items of the run before are
        // dropped first.
        m_dec.codes.reset();
        m_dec.positions.reset();
        m_dec.decode(&m_params);
        // Each decode here is followed by finish() on both lists before count() and at() are used.
        m_dec.codes.finish();
        m_dec.positions.finish();
    }
    Codes codes() const {
        Codes c;
        for (int64_t i = 0; i < m_dec.codes.count(); ++i)
            c.push_back(m_dec.codes.at(i));
        return c;
    }
    std::vector<int64_t> positions() const {
        std::vector<int64_t> p;
        for (int64_t i = 0; i < m_dec.positions.count(); ++i)
            p.push_back(m_dec.positions.at(i));
        return p;
    }
    std::string text(uint32_t code, int32_t* colour = nullptr) {
        char t[128] = {};
        // -2 is a colour no case expects, so an untouched output can be told from the -1 that an
        // unknown code gives.
        int32_t c = -2;
        m_dec.dataConv(&m_params, code, t, sizeof t, &c);
        if (colour)
            *colour = c;
        return t;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    // Stays in force for every later run() of the same test once it is set.
    StopCheckCallback m_stop = nullptr;
    vqplugin::DecodeParams m_params;
    SentDecoder m_dec;
};

TEST(SentCrc, TablesAgreeWithTheBitwiseReference) {
    // The last argument picks the method: true is the recommended one, false the legacy one. Zeros
    // do not give a CRC of 0 in either, but 5 and 15.
    const uint8_t data[6] = {1, 2, 3, 4, 5, 6}, zeros[6] = {};
    EXPECT_EQ(crc4(data, 6, true), 2u);
    EXPECT_EQ(crc4(data, 6, false), 13u);
    EXPECT_EQ(crc4(zeros, 6, false), 15u);
    EXPECT_EQ(crc4(zeros, 6, true), 5u);
    // The nibbles of a short serial message, id first and then the data from its high half. The
    // result 10 is the CRC that shortMessage(3, 0xA5, 10) is given below.
    const uint8_t shortMsg[3] = {3, 0xA, 5};
    EXPECT_EQ(crc4(shortMsg, 3, true), 10u);
}

TEST_F(SentDecode, CapturesGiveTheirItems) {
    using Tweak = std::function<void(vqplugin::DecodeParams*)>;
    // One capture: build writes the line, tweak changes settings on top of the defaults, and
    // expect lists the items. idleHigh has to agree with the polarity tweak sets, or the line is
    // read upside down.
    struct Case {
        std::string name;
        std::function<void(Line&)> build;
        Tweak tweak;
        Codes expect; // between the leading idle marker and the closing one
        bool idleHigh = true;
    };
    // The CRC value is stored from bit 4 up, so a CRC of 2 adds 32 to kCrc.
    const Codes good = frameCodes(0, kValues, kCrc + (kCrcRec << 4));
    // Two frames back to back also show that the decoder returns to waiting for a sync after a
    // complete frame.
    auto twoFrames = [](Line& l) { l.frame(0, kValues, kCrcRec).frame(0, kValues, kCrcRec).end(); };
    const std::vector<Case> cases = {
        {"two frames", twoFrames, nullptr, good + good},
        {"idle low inverts the line", twoFrames,
         [](vqplugin::DecodeParams* b) { setField(b, kPolarity, kIdleLow); }, good + good, false},
        {"legacy CRC", [](Line& l) { l.frame(0, kValues, kCrcOld).end(); },
         [](vqplugin::DecodeParams* b) { setField(b, kCrcVariant, kCrcLegacy); },
         frameCodes(0, kValues, kCrc + (kCrcOld << 4))},
        {"wrong CRC", [](Line& l) { l.frame(0, kValues, kCrcOld).end(); }, nullptr,
         frameCodes(0, kValues, kCrc + kCrcWrong + (kCrcOld << 4))},
        {"sync at the lower tolerance: the frame's own tick",
         [](Line& l) { l.tick(0.8 * kTickSamples).frame(0, kValues, kCrcRec).end(); }, nullptr,
         frameCodes(0, kValues, kCrc + (kCrcRec << 4), 0.8 * kTickSamples)},
        {"sync at the upper tolerance",
         [](Line& l) { l.tick(1.2 * kTickSamples).frame(0, kValues, kCrcRec).end(); }, nullptr,
         frameCodes(0, kValues, kCrc + (kCrcRec << 4), 1.2 * kTickSamples)},
        {"sync past the tolerance after a good frame: each period a sync error",
         [](Line& l) {
             // 56 ticks stretched by 1.21 measure 67.76 nominal ticks, just over the 67.2 that the
             // case before still accepts. The frame's other eight periods are far too short for a
             // sync, so all nine give an error.
             l.frame(0, kValues, kCrcRec).tick(1.21 * kTickSamples).frame(0, kValues, kCrcRec).end();
         },
         nullptr, good + Codes(9, kSyncError)},
        {"nibble of 10 ticks is value 0",
         [](Line& l) {
             // The item keeps the measured 10 ticks while the CRC takes the nibble as 0. The data
             // is then six zeros, whose recommended CRC is the 5 sent here.
             l.period(56)
                 .nibble(0)
                 .period(10)
                 .nibble(0)
                 .nibble(0)
                 .nibble(0)
                 .nibble(0)
                 .nibble(0)
                 .nibble(5)
                 .end();
         },
         nullptr,
         Codes{kSync + 16800, kStatus + 12, kData + 10, kData + 12, kData + 12, kData + 12, kData + 12,
               kData + 12, kCrc + (5 << 4)}},
        {"nibble of 9.5 ticks: an error and the state stays",
         [](Line& l) {
             // The limit applies to the length before rounding, as 9.5 would round up to an
             // acceptable 10. The bad period is not counted as data, so the six periods after it
             // fill the data nibbles, the last of them being the one built as the CRC, and no CRC
             // item appears.
             l.period(56)
                 .nibble(0)
                 .period(9.5)
                 .nibble(1)
                 .nibble(2)
                 .nibble(3)
                 .nibble(4)
                 .nibble(5)
                 .nibble(6)
                 .end();
         },
         nullptr,
         Codes{kSync + 16800, kStatus + 12, kData + kNibbleError, kData + 13, kData + 14, kData + 15,
               kData + 16, kData + 17, kData + 18}},
        {"version 2008: the CRC period is a sync candidate", twoFrames,
         [](vqplugin::DecodeParams* b) { setField(b, kVersion, kVersion2008); },
         Codes{kSync + 16800, kStatus + 12, kData + 13, kData + 14, kData + 15, kData + 16, kData + 17,
               kData + 18, kSyncError, kSync + 16800, kStatus + 12, kData + 13, kData + 14, kData + 15,
               kData + 16, kData + 17, kData + 18, kSyncError}},
        {"half ticks round up, as std::lround does",
         [](Line& l) {
             // 12.5 is the telling value: rounding half to even would give 12, whereas 13 is
             // expected. The status of 13.5 ticks becomes 14 and the pause of 100.5 becomes 101.
             // The data still reads 1 to 6, so the CRC of 2 stays right.
             l.period(56)
                 .period(13.5)
                 .period(12.5)
                 .nibble(2)
                 .nibble(3)
                 .nibble(4)
                 .nibble(5)
                 .nibble(6)
                 .nibble(kCrcRec)
                 .period(100.5)
                 .end();
         },
         [](vqplugin::DecodeParams* b) { setField(b, kPause, 1); },
         Codes{kSync + 16800, kStatus + 14, kData + 13, kData + 14, kData + 15, kData + 16, kData + 17,
               kData + 18, kCrc + (kCrcRec << 4), kPauseItem + 101}},
        {"pause pulse and a pause too short",
         [](Line& l) { l.frame(0, kValues, kCrcRec).period(100).frame(0, kValues, kCrcRec).period(8).end(); },
         [](vqplugin::DecodeParams* b) { setField(b, kPause, 1); },
         good + Codes{kPauseItem + 100} + good + Codes{kPauseError}},
        {"four data nibbles",
         [](Line& l) {
             // The stored setting is not the count itself: 3 selects four nibbles. Status 7 has no
             // influence on the CRC, which is 12 for four zeros.
             l.frame(7, {0, 0, 0, 0}, 12).end();
         },
         [](vqplugin::DecodeParams* b) { setField(b, kNibbles, 3); },
         frameCodes(7, {0, 0, 0, 0}, kCrc + (12 << 4))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(kTickSamples);
        c.build(line);
        run(line, c.tweak, c.idleHigh);
        const Codes got = codes();
        // Needed before front(), back() and the trimmed range below, which are undefined on a list
        // that is too short.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got.front(), kIdle);
        EXPECT_EQ(got.back(), kIdle);
        EXPECT_EQ(Codes(got.begin() + 1, got.end() - 1), c.expect);
    }
}

TEST_F(SentDecode, ItemsStandAtThePeriodsTheyMeasure) {
    Line line(kTickSamples);
    line.frame(0, kValues, kCrcRec).end();
    run(line);
    // One position per item: 0 for the leading idle, then the start of each measured period, then
    // the closing idle. For a single frame that makes 1 + 9 + 1 = 11.
    std::vector<int64_t> expect = {0};
    expect.insert(expect.end(), line.starts.begin(), line.starts.end());
    expect.push_back(int64_t(line.t)); // the closing idle at the start of the period still open
    EXPECT_EQ(positions(), expect);
    // The Part's example: 16 800 samples are a sync of 56 ticks, 5 100 samples a nibble of 17.
    EXPECT_EQ(codes()[1], kSync + 16800);
}

// Frames over many of the walk's batches, every eighth with a wrong CRC and
// one with a nibble error: what a period carries over to the next (the tick,
// the CRC over the data so far, the state) must not depend on where a batch
// ends.
TEST_F(SentDecode, FramesAcrossTheWalksBatches) {
    Line line(kTickSamples);
    Codes expect;
    // Sixty frames of nine periods and the one extra period in frame 31 make 541 periods.
    for (int f = 0; f < 60; ++f) {
        std::vector<int> data(6);
        uint8_t values[6];
        // Fills the int list for the line builder and the byte array for crc4() with the same
        // values. Frame 1, for example, gets 7, 12, 1, 6, 11, 0.
        for (int k = 0; k < 6; ++k)
            values[k] = uint8_t(data[size_t(k)] = (f * 7 + k * 5) % 16);
        const int status = f % 16;
        const uint32_t right = crc4(values, 6, true);
        if (f == 31) { // a period of 9.5 ticks after the second data nibble
            line.period(56).nibble(status).nibble(data[0]).nibble(data[1]).period(9.5);
            for (int k = 2; k < 6; ++k)
                line.nibble(data[size_t(k)]);
            // Frame 31 keeps its right CRC, since 31 % 8 is 7 and not 3, so the item after the
            // error also proves that the running CRC skipped the bad period.
            line.nibble(int(right));
            // The error is not counted: the four nibbles after it end the data.
            Codes c = {kSync + 16800, kStatus + uint32_t(12 + status), kData + uint32_t(12 + data[0]),
                       kData + uint32_t(12 + data[1]), kData + kNibbleError};
            for (int k = 2; k < 6; ++k)
                c.push_back(kData + uint32_t(12 + data[size_t(k)]));
            c.push_back(kCrc + (right << 4));
            expect = expect + c;
            continue;
        }
        // Frames 3, 11, 19 and so on get a wrong CRC. The modulo keeps it a nibble when the right
        // one is 15.
        const uint32_t sent = f % 8 == 3 ? (right + 1) % 16 : right;
        line.frame(status, data, int(sent));
        expect = expect + frameCodes(status, data, kCrc + (sent == right ? 0 : kCrcWrong) + (sent << 4));
    }
    line.end();
    run(line);
    const Codes got = codes();
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(Codes(got.begin() + 1, got.end() - 1), expect);
    std::vector<int64_t> at = {0};
    at.insert(at.end(), line.starts.begin(), line.starts.end());
    at.push_back(int64_t(line.t));
    EXPECT_EQ(positions(), at);
}

TEST_F(SentDecode, SerialMessages) {
    struct Case {
        std::string name;
        int kind;
        std::vector<int> status; // one frame each
        uint32_t message;
        int firstFrame; // the frame the message stands at
        bool idleAfter;
    };
    // Five frames with bit 3 of the status clear stand for the tail of an earlier message. They
    // must not count as a start, so the message is expected at frame 5.
    std::vector<int> begunBefore = {0, 0, 0, 0, 0};
    const std::vector<int> s = shortMessage(3, 0xA5, 10);
    begunBefore.insert(begunBefore.end(), s.begin(), s.end());
    const std::vector<Case> cases = {
        {"short", kShortSerial, s, kShortMessage + (3 << 12) + (0xA5 << 4) + 10, 0, true},
        {"short with a wrong CRC", kShortSerial, shortMessage(3, 0xA5, 11),
         kShortMessage + (3 << 12) + (0xA5 << 4) + 11 + kMessageCrcWrong, 0, true},
        {"short begun before the capture", kShortSerial, begunBefore,
         kShortMessage + (3 << 12) + (0xA5 << 4) + 10, 5, true},
        {"enhanced, 8-bit id", kEnhancedSerial, kEnhanced8Status,
         kEnhanced8 + (0x91u << 18) + (0x14 << 12) + 0x123, 0, false},
        {"enhanced, 4-bit id", kEnhancedSerial, kEnhanced4Status,
         kEnhanced4 + (0xBEEFu << 10) + (4 << 6) + 0x28, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fast-channel CRC leaves out the status nibble: the same for every frame.
        Line built(kTickSamples);
        // Each start is noted before frame() moves the line's time on.
        std::vector<int64_t> frameAt;
        for (int st : c.status) {
            frameAt.push_back(int64_t(built.t));
            built.frame(st, kValues, kCrcRec);
        }
        built.end();
        // With a serial kind selected, the main lists hold the message where the nibble items
        // would be. Those move to nibbleCodes, nine for each frame and one more: 145 for a short
        // message of 16 frames.
        run(built, [&](vqplugin::DecodeParams* b) { setField(b, kMessage, c.kind); });
        Codes expect = {kIdle, c.message};
        std::vector<int64_t> at = {0, frameAt[size_t(c.firstFrame)]};
        // A short message is followed by an idle of its own, before the closing one. With a last
        // status of 0 it stands 68 ticks, or 20400 samples, after the start of the last frame;
        // with the CRC of 11 that status is 4 and it is 72 ticks. The enhanced cases expect no
        // such idle.
        if (c.idleAfter) {
            expect.push_back(kIdle);
            // The end of the last frame's status nibble.
            at.push_back(frameAt.back() + int64_t((56 + 12 + c.status.back()) * kTickSamples));
        }
        expect.push_back(kIdle);
        at.push_back(int64_t(built.t));
        EXPECT_EQ(codes(), expect);
        EXPECT_EQ(positions(), at);
        // The nibble items went to the second pair.
        EXPECT_EQ(m_dec.nibbleCodes.count(), int64_t(1 + 9 * c.status.size()));
    }
}

TEST_F(SentDecode, AFrameErrorDropsItsFrameFromTheMessage) {
    // Message A loses frame 5 to a wrong CRC: its rest and B's first frame do
    // not make a message, B is found whole at its own first frame.
    const std::vector<int> a = shortMessage(3, 0xA5, 10), b = shortMessage(1, 0x42, 0);
    Line line(kTickSamples);
    std::vector<int64_t> bAt;
    // The fifth frame is sent with CRC 3 where 2 is right; its status bit is otherwise as message
    // A needs it.
    for (size_t i = 0; i < a.size(); ++i)
        line.frame(a[i], kValues, i == 4 ? kCrcRec + 1 : kCrcRec);
    for (int st : b) {
        bAt.push_back(int64_t(line.t));
        line.frame(st, kValues, kCrcRec);
    }
    line.end();
    run(line, [](vqplugin::DecodeParams* p) { setField(p, kMessage, kShortSerial); });
    const Codes got = codes();
    // The leading idle, message B, the idle after it and the closing one: nothing is reported for
    // A.
    ASSERT_EQ(got.size(), 4u);
    // The mask keeps the top three bits, the id and the data. The CRC nibble and bits 16 to 28 are
    // not compared, as B was given a plain 0 for its CRC.
    EXPECT_EQ(got[1] & 0xE000FFF0u, kShortMessage + (1 << 12) + (0x42 << 4));
    EXPECT_EQ(positions()[1], bAt[0]);
}

TEST_F(SentDecode, StoredFieldsOutsideTheirTablesUseTheDefaults) {
    Line line(kTickSamples);
    line.frame(0, kValues, kCrcRec).end();
    // All four values lie outside their tables, and each must fall back by itself: the expected
    // items are exactly those of an untouched default decode with 3 us ticks and six nibbles.
    run(line, [](vqplugin::DecodeParams* b) {
        setField(b, kTick, 200);
        setField(b, kTolerance, 12);
        setField(b, kNibbles, 9);
        setField(b, kMessage, 7);
    });
    EXPECT_EQ(codes(), Codes{kIdle} + frameCodes(0, kValues, kCrc + (kCrcRec << 4)) + Codes{kIdle});
}

TEST_F(SentDecode, NoSampleRateIsASettingsErrorAndAStopGivesNothing) {
    Line line(kTickSamples);
    line.frame(0, kValues, kCrcRec).end();
    // The steps of run() are repeated by hand because the rate has to be cleared between
    // initContext() and fromContext(), where run() offers no way in.
    line.install();
    fakehost::initContext(&m_ctx, &m_abort);
    m_ctx.sampleRate = 0;
    vqplugin::fromContext(&m_ctx, &m_params);
    loadDefaults(&m_params);
    vqplugin::setCurrentContext(&m_ctx);
    m_dec.decode(&m_params);
    m_dec.codes.finish();
    m_dec.positions.finish();
    EXPECT_EQ(codes(), (Codes{kIdle, kSettingsError}));
    EXPECT_EQ(text(kSettingsError), "Settings error: sample rate 0");

    // The stopped run gives no items at all, not even the leading idle. run() resets the lists
    // first, so the two items above cannot remain in the count.
    m_stop = fakehost::stopCheckNothing;
    run(line);
    EXPECT_EQ(m_dec.codes.count(), 0);
}

TEST_F(SentDecode, Texts) {
    Line line(kTickSamples);
    line.end();
    // A decode of a line without frames is enough: it fills m_params, from which the sync text
    // takes the sample rate. At 100 MHz, 16800 samples read as 168.00 us.
    run(line);
    // Status and data texts subtract the 12 base ticks and stay within one hex digit: 17 ticks
    // read 5, 10 ticks read 0 and 30 ticks read F. A code of no known kind gives an empty text and
    // colour -1.
    struct Case {
        uint32_t code;
        const char* text;
        int32_t colour;
    } cases[] = {
        {kIdle, "Idle", 15},
        {kSync + 16800, "Sync Width: 168.00 us", 0},
        {kSyncError, "Sync_Err", 14},
        {kStatus + 17, "S & C: 5", 1},
        {kStatus + kNibbleError, "Nibbles_Err", 14},
        {kData + 10, "Dat: 0", 4},
        {kData + 30, "Dat: F", 4},
        {kCrc + (5 << 4), "CRC: 5", 3},
        {kCrc + kCrcWrong + (5 << 4), "CRC_Err: 5", 14},
        {kCrc + kNibbleError, "Nibbles_Err", 14},
        {kPauseItem + 100, "Pause Ticks: 100", 5},
        {kPauseError, "Pause_Err", 14},
        {kShortMessage + (3 << 12) + (0xA5 << 4) + 10, "Msg. ID:3  Dat:A5  CRC4:A", 1},
        {kShortMessage + kMessageCrcWrong + (3 << 12) + (0xA5 << 4) + 11, "Msg. ID:3  Dat:A5  CRC4:B(Err)",
         14},
        {kEnhanced8 + (0x91u << 18) + (0x14 << 12) + 0x123, "8b-ID:91  12b-Dat:123  CRC6:14", 1},
        {kEnhanced4 + (0xBEEFu << 10) + (4 << 6) + 0x28 + kMessageCrcWrong,
         "4b-ID:4  16b-Dat:BEEF  CRC6:28(Err)", 14},
        {0x100u, "", -1},
    };
    for (const Case& c : cases) {
        int32_t colour = 0;
        // The text check must come first, as its call fills colour for the check after it.
        EXPECT_EQ(text(c.code, &colour), c.text) << std::hex << c.code;
        EXPECT_EQ(colour, c.colour) << std::hex << c.code;
    }
}

// The first argument is the width of the id in bits, the second the id. 0x2C and 0x2D stand on
// either side of a range's end, and 0x8F and 0x98 lie outside the range that 0x91 belongs to.
TEST(SentNames, MessageIds) {
    EXPECT_STREQ(messageIdName(4, 1), "Undefinded");
    EXPECT_STREQ(messageIdName(4, 9), "Undefined");
    EXPECT_STREQ(messageIdName(8, 0x28), "Supplementary data channel #4Characteristic Y2");
    EXPECT_STREQ(messageIdName(8, 0x2C), "Sensor ID #4");
    EXPECT_STREQ(messageIdName(8, 0x2D), "Reserved");
    EXPECT_STREQ(messageIdName(8, 0x8F), "To be defined by OEM/Supplier");
    EXPECT_STREQ(messageIdName(8, 0x91), "ASCII character OEM codes");
    EXPECT_STREQ(messageIdName(8, 0x98), "To be defined by OEM/Supplier");
}

} // namespace
