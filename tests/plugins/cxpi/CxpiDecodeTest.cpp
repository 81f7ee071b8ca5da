// The CXPI decoder over lines built bit by bit: one table of scenes (both
// codings, PTYPE, parity, extended DLC, each CRC choice and "None", wake-up
// pulse and byte-start limits, spacing limits, a false start, the counter),
// the positions of items that fall on one sample, rate detection and texts.
#include "plugins/cxpi/CxpiDecoder.h"
#include "plugins/cxpi/CxpiSettings.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "tests/plugins/cxpi/CxpiLine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace cxpi;
using cxpitest::Line;

namespace {

constexpr int64_t kRate = 10000000; // 500 samples a bit at 20 kbps

// Packs an item as the decoder stores it: the type in the top byte, the value in the low bits and,
// for a bad item, the error bit on top of both.
uint32_t code(uint32_t type, uint32_t value, bool err = false) {
    return (type << 24) | value | (err ? kErrorBit : 0);
}
// A CRC item also carries its width from bit 19 up, above the 16 value bits: 1 here for CRC-8, 2
// in crc16().
uint32_t crc8(uint32_t v, bool err = false) {
    return code(kCrc, v, err) | (1u << 19);
}
uint32_t crc16(uint32_t v, bool err = false) {
    return code(kCrc, v, err) | (2u << 19);
}
uint32_t summary(uint32_t flags) {
    return flags | 0x88000000u;
}
// The codes of a frame's bytes as the decoder gives them (no PTYPE).
std::vector<uint32_t> frameCodes(const std::vector<uint8_t>& b, bool extended = false) {
    std::vector<uint32_t> c{code(kId, b[0]), code(kFrameInfo, b[1])};
    size_t i = 2;
    if (extended)
        c.push_back(code(kExtDlc, b[i++]));
    // The loop stops short of the CRC, one byte or two. A plain frame of 5 bytes gives data at 2
    // and 3 and the CRC at 4; an extended frame of 5 bytes starts at 3, where 3 + 2 < 5 fails, so
    // it has no data items.
    for (; i + (extended ? 2 : 1) < b.size(); ++i)
        c.push_back(code(kData, b[i]));
    // The CRC-16 travels high byte first. Neither CRC gets the error bit, so a scene that expects
    // a wrong CRC must build that item itself.
    c.push_back(extended ? crc16(uint32_t(b[b.size() - 2]) << 8 | b.back()) : crc8(b.back()));
    return c;
}
std::vector<uint32_t> cat(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
const std::vector<uint32_t> kIdleCode{kIdle};

// A frame whose identifier carries the wrong parity bit, its CRC-8 right.
std::vector<uint8_t> badParity() {
    // Bit 7 of the identifier byte is its parity. It is flipped before the CRC is computed, so the
    // CRC covers the byte as sent and the parity is the single error in the frame.
    std::vector<uint8_t> b{uint8_t(cxpitest::withParity(0x21) ^ 0x80), 0x00};
    b.push_back(uint8_t(cxpitest::crcBits(b, 8, 0x2F, 0xFF, 0)));
    return b;
}

// Runs the decoder over the installed fake capture and hands back its items as plain vectors. One
// decoder serves all runs of a test, so its settings, such as the fast sampling switch, last from
// one run() to the next.
class CxpiDecode : public ::testing::Test {
protected:
    // The helpers keep state outside the fixture, and run() gives them a pointer to m_ctx;
    // resetting before and after keeps one test's state from the next.
    void SetUp() override { vqplugin::resetHelpers(); }
    void TearDown() override { vqplugin::resetHelpers(); }

    // Decodes the installed capture; `tweak` edits the defaults first.
    void run(const std::function<void(vqplugin::DecodeParams*)>& tweak = nullptr) {
        fakehost::initContext(&m_ctx, &m_abort);
        // The rate goes into the context before fromContext() builds the parameters from it.
        m_ctx.sampleRate = kRate;
        vqplugin::fromContext(&m_ctx, &m_params);
        loadDefaults(&m_params);
        // The tweak comes after loadDefaults(), which would otherwise overwrite its edits.
        if (tweak)
            tweak(&m_params);
        vqplugin::setCurrentContext(&m_ctx);
        // Tests call run() several times on one decoder, so both stores are emptied to keep an
        // earlier run's items out of the comparison.
        m_dec.codes.reset();
        m_dec.positions.reset();
        m_dec.decode(&m_params);
        // Both stores are finished before codes() and positions() read them.
        m_dec.codes.finish();
        m_dec.positions.finish();
    }
    std::vector<uint32_t> codes() const {
        std::vector<uint32_t> c;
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

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    CxpiDecoder m_dec;
};

// The scenes take their expected CRCs from crcBits(), so the helper is first held against the
// known results for the digits 1 to 9. The arguments after the bytes are width, polynomial, start
// value and final XOR.
TEST(CxpiCrc, TestCrcMatchesPublishedCheckValues) {
    const std::vector<uint8_t> digits{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(cxpitest::crcBits(digits, 8, 0x1D, 0xFF, 0xFF), 0x4Bu); // SAE J1850
    EXPECT_EQ(cxpitest::crcBits(digits, 8, 0x07, 0x00, 0x00), 0xF4u);
    // The same polynomial with start values 0 and 0xFFFF, the two that the extended frames below
    // use.
    EXPECT_EQ(cxpitest::crcBits(digits, 16, 0x1021, 0x0000, 0), 0x31C3u);
    EXPECT_EQ(cxpitest::crcBits(digits, 16, 0x1021, 0xFFFF, 0), 0x29B1u);
}

// Each scene draws a line, decodes it with the defaults plus its tweak and compares the complete
// item list, so a surplus item fails as surely as a missing one.
TEST_F(CxpiDecode, ScenesGiveTheirItems) {
    using Tweak = std::function<void(vqplugin::DecodeParams*)>;
    const Tweak nrz = [](vqplugin::DecodeParams* b) { setField(b, kEncoding, 1); };
    // Tolerance entry 0 is the 5% of the scene names. It puts the spacing limits at 9.5 and 19
    // bits, 95% of 10 and 20, which the gaps of 9.4, 9.5, 18.9 and 19 bits test from both sides.
    const auto tol5 = [](bool pwm) {
        // The flag is captured by value because the returned function outlives the call that made
        // it.
        return Tweak([pwm](vqplugin::DecodeParams* b) {
            setField(b, kTolerance, 0);
            setField(b, kEncoding, pwm ? 0 : 1);
        });
    };
    const std::vector<uint8_t> f1 = cxpitest::frame(0x12, 0, {0xA5, 0x01});
    // With f1's own count a second frame of this identifier could raise the counter flag, so
    // scenes that send two frames use f2 as the second.
    const std::vector<uint8_t> f2 = cxpitest::frame(0x12, 1, {0xA5, 0x01}); // the next count
    struct Case {
        std::string name;
        // How the line is drawn. The decoder does not learn of it, so a scene with false here
        // needs a tweak that sets kEncoding to 1.
        bool pwm;
        // Installs the line with its levels swapped; the tweak has to set kPolarity to match.
        bool inverted;
        std::function<void(Line&)> build;
        // Null keeps the defaults, which decode PWM.
        Tweak tweak;
        std::vector<uint32_t> expect; // after the leading idle item
    };
    // Some scenes leave their expected items empty, and these are filled in by index after the
    // table. A scene inserted ahead of them shifts those indices.
    std::vector<Case> cases = {
        {"PWM frame", true, false, [&](Line& l) { l.bytes(f1); }, nullptr, cat({frameCodes(f1), kIdleCode})},
        {"NRZ frame, idle low", false, true, [&](Line& l) { l.bytes(f1); },
         [](vqplugin::DecodeParams* b) {
             setField(b, kEncoding, 1);
             setField(b, kPolarity, 1);
         },
         cat({frameCodes(f1), kIdleCode})},
        {"PTYPE once a frame, then identifier 0", true, false,
         [](Line& l) { l.bytes({0x80, 0x80, 0x00, 0x80}); }, nullptr,
         // 0x80 = identifier 0 with its parity; CRC 0x80 is wrong for choice 0.
         {code(kPtype, 0x80), code(kId, 0x80), code(kFrameInfo, 0x00),
          crc8(0x80, cxpitest::frame(0, 0, {})[2] != 0x80), kIdle}},
        {"PTYPE detection off", true, false,
         [](Line& l) { l.bytes(cxpitest::frame(0, 0, {})); },
         [](vqplugin::DecodeParams* b) { setField(b, kDetectPtype, 0); },
         cat({frameCodes(cxpitest::frame(0, 0, {})), kIdleCode})},
        {"identifier parity wrong", true, false,
         [](Line& l) { l.bytes(badParity()); }, nullptr, {}},
        {"extended DLC 0 checked with CRC-16 init 0xFFFF", false, false,
         [](Line& l) { l.bytes(cxpitest::frame(0x05, 0, {}, 0, true, 0xFFFF)); },
         [](vqplugin::DecodeParams* b) {
             setField(b, kEncoding, 1);
             setField(b, kCrc16, 1);
         },
         cat({frameCodes(cxpitest::frame(0x05, 0, {}, 0, true, 0xFFFF), true), kIdleCode})},
        {"extended DLC 3 with CRC-16 init 0", true, false,
         [](Line& l) { l.bytes(cxpitest::frame(0x33, 0, {1, 2, 3}, 0, true, 0)); }, nullptr,
         cat({frameCodes(cxpitest::frame(0x33, 0, {1, 2, 3}, 0, true, 0), true), kIdleCode})},
        {"CRC-16 None takes any value", true, false,
         [](Line& l) {
             auto b = cxpitest::frame(0x33, 0, {9}, 0, true, 0);
             b.back() ^= 0x5A;
             l.bytes(b);
         },
         [](vqplugin::DecodeParams* b) { setField(b, kCrc16, kCrc16None); }, {}},
        {"CRC-8 None takes any value", true, false,
         [](Line& l) {
             auto b = cxpitest::frame(0x10, 0, {7});
             b.back() ^= 0xFF;
             l.bytes(b);
         },
         [](vqplugin::DecodeParams* b) { setField(b, kCrc8, kCrc8None); }, {}},
        {"wrong CRC-8", true, false,
         [](Line& l) {
             auto b = cxpitest::frame(0x10, 0, {7});
             b.back() ^= 0x01;
             l.bytes(b);
         },
         nullptr, {}},
        {"DLC 13 flagged", true, false,
         [](Line& l) { l.bytes(cxpitest::frame(0x01, 0, std::vector<uint8_t>(13, 0x55))); }, nullptr,
         cat({frameCodes(cxpitest::frame(0x01, 0, std::vector<uint8_t>(13, 0x55))), {summary(kFlagDlc), kIdle}})},
        {"dominant stop bit", false, false,
         [](Line& l) {
             // Only the frame information byte gets a dominant stop bit. The decoder marks that
             // byte, still reads the CRC after it and reports framing in the summary.
             auto b = cxpitest::frame(0x01, 0, {});
             l.byte(b[0]).gap(1).byte(b[1], true).gap(1).byte(b[2]);
         },
         nrz, {}},
        {"wake-up pulse of 14 bits at 20%", true, false,
         [&](Line& l) { l.pulse(14).gap(30).bytes(f1); }, nullptr,
         cat({{code(kWakeUp, 0), kIdle}, frameCodes(f1), kIdleCode})},
        {"dominant 12 bits at 20% starts a byte", true, false, [](Line& l) { l.pulse(12); }, nullptr,
         {code(kId, 0x00, true), summary(kFlagFraming | kFlagIncomplete), kIdle}},
        {"wake-up pulse ends an open frame", true, false,
         [](Line& l) { l.bytes({cxpitest::withParity(0x11), 0x02}).gap(5).pulse(14); }, nullptr,
         {code(kId, cxpitest::withParity(0x11)), code(kFrameInfo, 0x02), summary(kFlagIncomplete), kIdle,
          code(kWakeUp, 0), kIdle}},
        {"inter-byte gap 9.5 bits at 5% is IBS", true, false, [&](Line& l) { l.bytes(f1, 9.5); }, tol5(true),
         cat({frameCodes(f1), {summary(kFlagIbs), kIdle}})},
        {"inter-byte gap 9.4 bits at 5% is none", false, false, [&](Line& l) { l.bytes(f1, 9.4); }, tol5(false),
         cat({frameCodes(f1), kIdleCode})},
        {"gap of 19 bits at 5% starts a frame", true, false,
         [&](Line& l) { l.bytes({f1[0], f1[1]}).gap(19).bytes(f2); }, tol5(true),
         cat({{code(kId, f1[0]), code(kFrameInfo, f1[1]), summary(kFlagIncomplete), kIdle}, frameCodes(f2),
              kIdleCode})},
        {"gap of 18.9 bits at 5% stays in the frame", true, false,
         [&](Line& l) { l.byte(f1[0]).gap(18.9).bytes({f1.begin() + 1, f1.end()}); }, tol5(true),
         cat({frameCodes(f1), {summary(kFlagIbs), kIdle}})},
        {"next frame within 19 bits is IFS", true, false,
         [&](Line& l) { l.bytes(f1).gap(5).bytes(f2); }, tol5(true),
         cat({frameCodes(f1), kIdleCode, frameCodes(f2), {summary(kFlagIfs), kIdle}})},
        {"a dominant glitch shorter than the sample point is no start", true, false,
         [&](Line& l) { l.pulse(0.3).gap(30).bytes(f1); }, nullptr, cat({frameCodes(f1), kIdleCode})},
        {"a frame cut by the capture end is incomplete", false, false,
         [&](Line& l) { l.bytes({f1[0], f1[1], f1[2]}); }, nrz,
         {code(kId, f1[0]), code(kFrameInfo, f1[1]), code(kData, f1[2]), summary(kFlagIncomplete), kIdle}},
    };
    // The parity, CRC-8 and CRC-16 error scenes expect the bytes they built.
    {
        const auto b = badParity();
        // The error bit sits on the identifier alone: the CRC is right for the bytes sent, and a
        // parity error adds no summary item.
        cases[4].expect = {code(kId, b[0], true), code(kFrameInfo, b[1]), crc8(b[2]), kIdle};
        auto e = cxpitest::frame(0x33, 0, {9}, 0, true, 0);
        e.back() ^= 0x5A;
        // The CRC was altered, yet the expected item has no error bit, since the setting None
        // accepts any value; the item still shows the CRC received.
        cases[7].expect = cat({frameCodes(e, true), kIdleCode});
        auto n = cxpitest::frame(0x10, 0, {7});
        n.back() ^= 0xFF;
        cases[8].expect = cat({frameCodes(n), kIdleCode});
        auto w = cxpitest::frame(0x10, 0, {7});
        w.back() ^= 0x01;
        // The same kind of change as in the None scene, but with checking on, so the CRC item is
        // marked as wrong. No summary follows.
        cases[9].expect = {code(kId, w[0]), code(kFrameInfo, w[1]), code(kData, w[2]), crc8(w[3], true),
                           kIdle};
        auto s = cxpitest::frame(0x01, 0, {});
        cases[11].expect = {code(kId, s[0]), code(kFrameInfo, s[1], true), crc8(s[2]), summary(kFlagFraming),
                            kIdle};
    }
    // Every CRC-8 choice on its own frame.
    for (int c = 0; c < 5; ++c) {
        // The loop number picks the CRC in the frame builder and in the decoder's setting alike,
        // so the two lists must keep the same order.
        const auto b = cxpitest::frame(0x2A, 1, {0x10, 0x20, 0x30}, c);
        // The frame and the number are captured by value, because both are gone by the time the
        // scenes run.
        cases.push_back({"CRC-8 choice " + std::to_string(c), true, false, [b](Line& l) { l.bytes(b); },
                         [c](vqplugin::DecodeParams* p) { setField(p, kCrc8, uint32_t(c)); },
                         cat({frameCodes(b), kIdleCode})});
    }
    for (const Case& c : cases) {
        Line line(500, c.pwm);
        c.build(line);
        line.install(c.inverted);
        run(c.tweak);
        // The leading idle item is common to all scenes and is therefore left out of the table.
        std::vector<uint32_t> want{kIdle};
        want.insert(want.end(), c.expect.begin(), c.expect.end());
        EXPECT_EQ(codes(), want) << c.name;
    }
}

// The count has two bits, so 0 follows 3. Between the two frames of identifier 0x07 comes one of
// 0x08 with count 2; a single count kept for all identifiers would take 2 to 0 as a skip and fail
// the first case.
TEST_F(CxpiDecode, CounterFollowsEachIdentifier) {
    struct Case {
        const char* name;
        int ct1, ct2;
        bool check;
        bool flagged;
    } cases[] = {{"next count", 3, 0, true, false},
                 {"skipped count", 0, 2, true, true},
                 {"checking off", 0, 2, false, false}};
    for (const Case& c : cases) {
        const auto a = cxpitest::frame(0x07, c.ct1, {1});
        const auto other = cxpitest::frame(0x08, 2, {1}); // another identifier between them
        const auto b = cxpitest::frame(0x07, c.ct2, {1});
        Line line(500, true);
        // Gaps of 30 bits keep the frames apart without raising a spacing flag, so a summary can
        // come from the counter alone.
        line.bytes(a).gap(30).bytes(other).gap(30).bytes(b);
        line.install();
        run([&](vqplugin::DecodeParams* p) { setField(p, kCheckCounter, c.check ? 1 : 0); });
        auto want = cat({kIdleCode, frameCodes(a), kIdleCode, frameCodes(other), kIdleCode, frameCodes(b)});
        // The summary precedes the closing idle, which is why that idle is left off the list
        // above.
        if (c.flagged)
            want.push_back(summary(kFlagCounter));
        want.push_back(kIdle);
        EXPECT_EQ(codes(), want) << c.name;
    }
}

// A DLC of 14 is flagged, which brings a summary item at the very sample where the closing idle
// falls. The second of the two must move on by one sample.
TEST_F(CxpiDecode, ItemsOnOneSampleTakeConsecutivePositions) {
    const auto f = cxpitest::frame(0x01, 0, std::vector<uint8_t>(14, 0));
    Line line(500, true);
    line.bytes(f);
    line.install();
    run();
    const auto p = positions();
    const auto c = codes();
    // Guards the index two from the end on the next line.
    ASSERT_GE(c.size(), 3u);
    ASSERT_EQ(c[c.size() - 2], summary(kFlagDlc));
    // The summary and the closing idle are both made for the frame's end.
    const int64_t end = int64_t(line.t); // the last byte's end
    EXPECT_EQ(p[p.size() - 2], end);
    EXPECT_EQ(p.back(), end + 1);
    // Positions must rise strictly, so no two items may share a sample.
    for (size_t i = 1; i < p.size(); ++i)
        EXPECT_LT(p[i - 1], p[i]) << i;
    // Byte items sit at their start bits' falling edges.
    EXPECT_EQ(p[1], 1000);
    // The next byte starts 11 bits on: ten bits of the first byte and one of spacing, 11 * 500 =
    // 5500 samples.
    EXPECT_EQ(p[2], 1000 + 11 * 500);
}

// The first table entry close enough to the measured rate wins, not the nearest. So 19200 gives
// 20000, which is 4% away and stands ahead of 19200, and 9600 gives 10000. Rates of 1999 and 25001
// match nothing and give 0.
TEST_F(CxpiDecode, AutomaticRateTakesTheTableInOrder) {
    struct Rate {
        double measured, expect;
    } rates[] = {{19200, 20000}, {9600, 10000}, {20000, 20000}, {4800, 4800},  {2400, 2400},
                 {15000, 15000}, {1999, 0},     {25001, 0},     {18500, 20000}};
    for (const Rate& r : rates)
        EXPECT_EQ(CxpiDecoder::matchStandardRate(r.measured), r.expect) << r.measured;

    struct Case {
        const char* name;
        bool pwm;
        double bps;
        double detected;
    } cases[] = {{"PWM at 19.2 kbps", true, 19200, 20000},
                 {"NRZ at 9.6 kbps", false, 9600, 10000},
                 {"PWM at 1 kbps: nothing", true, 1000, 0}};
    for (const Case& c : cases) {
        const auto f = cxpitest::frame(0x12, 0, {0x55, 0x0F, 0xF0, 0x33});
        const auto g = cxpitest::frame(0x12, 1, {0x55, 0x0F, 0xF0, 0x33});
        // The line has the true bit length, 10000000 / 19200 = 520.83 samples, while the decoder
        // goes on to use the 500 samples of the matched rate.
        Line line(double(kRate) / c.bps, c.pwm);
        line.bytes(f).gap(40).bytes(g);
        line.install();
        run([&](vqplugin::DecodeParams* b) {
            setField(b, kBitRate, kRateAuto);
            setField(b, kEncoding, c.pwm ? 0 : 1);
        });
        EXPECT_EQ(m_dec.detectedBitRate(), c.detected) << c.name;
        // With no rate detected the decoder falls back to 20000 bps.
        const double rate = c.detected > 0 ? c.detected : 20000;
        EXPECT_DOUBLE_EQ(m_dec.samplesPerBit(), double(kRate) / rate) << c.name;
        // At 1 kbps a bit is 20 times as long as the fallback assumes, so the items are not
        // compared there.
        if (c.detected > 0) {
            EXPECT_EQ(codes(), cat({kIdleCode, frameCodes(f), kIdleCode, frameCodes(g), kIdleCode}))
                << c.name;
        }
    }
}

TEST_F(CxpiDecode, RatesRangesAndStops) {
    const auto f = cxpitest::frame(0x12, 0, {0xA5});
    const auto g = cxpitest::frame(0x12, 1, {0xA5});
    Line line(1000, true); // 10 kbps
    line.bytes(f).gap(40).bytes(g);
    line.install();
    // Custom rate; a stored 0 decodes at 20000 bps.
    run([](vqplugin::DecodeParams* b) {
        setField(b, kBitRate, kRateCustom);
        // Word 3 holds the custom rate in bits per second.
        b->settingWords[3] = 10000;
    });
    EXPECT_DOUBLE_EQ(m_dec.samplesPerBit(), 1000);
    // One leading idle, then for each frame its four items and an idle: 1 + 2 * (4 + 1) = 11.
    EXPECT_EQ(codes().size(), 1u + 2 * (frameCodes(f).size() + 1));
    run([](vqplugin::DecodeParams* b) {
        setField(b, kBitRate, kRateCustom);
        b->settingWords[3] = 0;
    });
    EXPECT_DOUBLE_EQ(m_dec.samplesPerBit(), 500);
    // A range from cursor A (entry 2) skips the first frame.
    run([](vqplugin::DecodeParams* b) {
        setField(b, kBitRate, 2);
        setField(b, kRangeStart, 2);
        // The first frame lasts 43 bits, four bytes of ten and three gaps of one, or 43000
        // samples; the gap after it adds 40000, so 64000 lies inside that gap.
        b->positions[2] = 64000; // between the frames
    });
    EXPECT_EQ(codes(), cat({kIdleCode, frameCodes(g), kIdleCode}));
    EXPECT_EQ(m_dec.rangeStart(), 64000);
    // The host stops before the start: no items at all.
    fakehost::capture().changes.clear();
    run();
    EXPECT_TRUE(codes().empty());
}

// Pulse-width lines off the grid (jittered edges, pulses ending at or near
// the sample point, rates of a fractional bit length, glitches, wake-ups
// and false starts, on an inverted line, or beside a channel that changes
// between the line's edges) give the same items with the fast sampler as with
// the exact path alone, for every sample point and tolerance.
TEST_F(CxpiDecode, FastSamplingKeepsTheExactItems) {
    // A choice is an index into kStandardRates, except for kRateCustom, where the custom value is
    // the rate.
    struct Rate {
        uint32_t choice;
        int32_t custom;
    };
    // 500, 520.83, 1041.67, 2083.33 and 426.32 samples a bit at 10 MHz.
    const Rate rates[] = {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {kRateCustom, 23456}};
    // The fixed seed gives the same scenes on each run, so a failing scene number can be repeated.
    // An added or removed draw changes everything drawn after it.
    std::mt19937 rng(160);
    // The scene number picks the rate modulo 5, the jitter modulo 4 and the kind of line modulo 3,
    // so within 40 scenes each pair of these choices meets.
    for (int scene = 0; scene < 40; ++scene) {
        const Rate rate = rates[scene % 5];
        const int samplePoint = int(rng() % 7);
        const int tolerance = int(rng() % 10);
        const double bit =
            double(kRate) / (rate.choice == kRateCustom ? rate.custom : kStandardRates[rate.choice]);
        // Gives 0, 0.08, 0.16 or 0.24 of a bit either way.
        const double jitter = (scene % 4) * 0.08; // of a bit, each edge
        // The C++ standard fixes the output of mt19937 but not that of its uniform distributions,
        // so this scaling keeps the scenes equal across libraries.
        auto uniform = [&](double a, double b) { return a + (b - a) * double(rng()) / 4294967296.0; };
        Line line(bit, true);
        for (int frame = 0; frame < 12; ++frame) {
            const int bytes = 1 + int(rng() % 6);
            for (int b = 0; b < bytes * 10; ++b) {
                // Ten bits a byte: a start bit of 0, eight random data bits and a stop bit of 1.
                const int value = b % 10 == 0 ? 0 : b % 10 == 9 ? 1 : int(rng() & 1);
                // In pulse-width coding both values begin with a dominant pulse; a 1 is short and
                // a 0 long.
                double width = value ? 0.25 : 0.75;
                switch (rng() % 8) {
                case 0: // ends on the sample point, or a sample off it
                    // Puts the end of the pulse one sample before, on or after the sample point.
                    // The offset is divided by the bit length because the width is in bits, and
                    // the cast to int comes before the subtraction because an unsigned 0 - 1 would
                    // wrap.
                    width = kSamplePoints[samplePoint] + double(int(rng() % 3) - 1) / bit;
                    break;
                case 1:
                    width = uniform(0.05, 0.95);
                    break;
                default:
                    break;
                }
                // Jitter is added to the bit's place on the grid, so it does not build up from bit
                // to bit.
                const double at = line.t + b * bit + uniform(-jitter, jitter) * bit;
                line.dominant(at, width * bit);
                if (rng() % 97 == 0) // a glitch inside the bit
                    line.dominant(at + 0.4 * bit, 2);
            }
            // Steps over the bytes just drawn, as they were placed relative to line.t, and adds up
            // to 30 bits. That range lies on both sides of the spacing limits, so some frames run
            // together.
            line.gap(bytes * 10 + uniform(0, 30));
            if (rng() % 7 == 0)
                line.pulse(uniform(5, 20)).gap(15); // a wake-up pulse, or a long dominant
            if (rng() % 7 == 0)
                line.pulse(0.1).gap(5); // a false start
        }
        const bool inverted = scene % 3 == 1;
        line.install(inverted);
        if (scene % 3 == 2) {
            // Channel 1 changing between the line's edges: changes at which
            // the line keeps its level, inside bytes as well.
            auto& changes = fakehost::capture().changes;
            std::vector<fakehost::Change> mixed;
            // The level of channel 1, kept in bit 1 of the levels; toggling it leaves the line on
            // channel 0 as it was.
            uint64_t other = 0;
            for (size_t c = 0; c < changes.size(); ++c) {
                mixed.push_back({changes[c].position, changes[c].levels | other});
                const int64_t next = c + 1 < changes.size() ? changes[c + 1].position : changes[c].position + 10;
                // Needs a free sample between two changes. With a distance of 3 the new change
                // falls 1 or 2 samples on, so positions stay strictly rising.
                if (next - changes[c].position > 2 && rng() % 3 == 0) {
                    other ^= 2;
                    mixed.push_back({changes[c].position + 1 + int64_t(rng() % uint32_t(next - changes[c].position - 1)),
                                     changes[c].levels | other});
                }
            }
            // Replaced after the loop, which still reads the old list.
            changes = mixed;
        }
        auto tweak = [&](vqplugin::DecodeParams* b) {
            setField(b, kPolarity, inverted ? 1 : 0);
            setField(b, kBitRate, rate.choice);
            b->settingWords[3] = rate.custom;
            setField(b, kSamplePoint, uint32_t(samplePoint));
            setField(b, kTolerance, uint32_t(tolerance));
        };
        // The exact path gives the reference. The switch stays as set between runs, so it is set
        // before each one.
        m_dec.setFastSampling(false);
        run(tweak);
        const auto exactCodes = codes();
        const auto exactPositions = positions();
        m_dec.setFastSampling(true);
        run(tweak);
        // Two empty lists would agree as well, so the scene must first prove that it gives items.
        ASSERT_GT(exactCodes.size(), 12u) << scene;
        ASSERT_EQ(codes(), exactCodes) << scene;
        ASSERT_EQ(positions(), exactPositions) << scene;
    }
}

TEST_F(CxpiDecode, TextsAndColours) {
    vqplugin::DecodeParams b;
    // Cleared first, so that fields which loadDefaults() does not set have a known value.
    memset(&b, 0, sizeof b);
    loadDefaults(&b);
    b.displayRadix = 0;
    fakehost::squareWave(0, 2, 10);
    fakehost::initContext(&m_ctx, &m_abort);
    vqplugin::setCurrentContext(&m_ctx);
    // The identifier's text drops the parity bit: 0x92 shows 12, while 0x12 lacks that bit and is
    // an error. In 0xE3 the low four bits give DLC 3, the next two NM 2 and the top two CT 3.
    // Items with the error bit take colour 14.
    struct Case {
        uint32_t code;
        const char* text;
        int32_t colour;
    } cases[] = {
        {kIdle, "Idle", 15},
        {kUnknown, "Unknown", 14},
        {code(kPtype, 0x80), "PTYPE:80", 0},
        {code(kId, 0x92), "ID:12", 0},
        {code(kId, 0x12, true), "ID:12 Parity ERR", 14},
        {code(kFrameInfo, 0xE3), "DLC:3 NM:2 CT:3", 1},
        {code(kExtDlc, 0x20), "DLCEXT:32", 1},
        {code(kData, 0x0A), "0A", 3},
        {code(kData, 0x0A, true), "0A", 14},
        {crc8(0x3C), "CRC:OK (3C)", 11},
        {crc16(0x1234, true), "CRC:ERR (1234)", 14},
        {code(kCrc, 0x3C), "CRC:OK (3C)", 11}, // no width: 8
        {code(kWakeUp, 0), "Wake-up Pulse", 0},
        {summary(0x3F), "ERR: Framing IBS IFS DLC Counter Incomplete ", 14},
        {0x0C000000u, "?C", -1},
    };
    for (const Case& c : cases) {
        char text[128];
        // A value that no case expects, so a colour left unwritten shows up as a failure.
        int32_t colour = 99;
        m_dec.dataConv(&b, c.code, text, sizeof text, &colour);
        EXPECT_STREQ(text, c.text) << std::hex << c.code;
        EXPECT_EQ(colour, c.colour) << std::hex << c.code;
    }
}

} // namespace
