// The J1850 decoder over VPW and PWM lines laid out by the tests' generator:
// the walks as one table of named cases, the CRC against independent values,
// the bounded bit lists and the positions of a frame's end items.
#include "J1850Line.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/j1850/VkJ1850.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace j1850;
using namespace j1850test;

namespace {

struct Item {
    int64_t pos;
    uint32_t code;
};

// Decodes the installed line; `opts` the option word, `manufacturer` the index.
std::vector<Item> decodeLine(uint32_t opts, int manufacturer = 0, int64_t sampleRate = kRate,
                             const std::function<void(DecodeDataSetting&)>& tweak = nullptr) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    writeDefaults(&ctx);
    ctx.sampleRate = sampleRate;
    ctx.settingWords[kWordOptions] = int32_t(opts);
    ctx.settingWords[kWordManufacturer] = manufacturer;
    // The PWM slots at their defaults whatever the mode.
    const int32_t pwm[9] = {8000, 16000, 24000, 48000, 72000, 96000, 32000, 40000, 120000};
    if (opts & kOptPwm)
        for (int i = 0; i < 9; ++i)
            ctx.settingWords[kWordTiming + i] = pwm[i];
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail + 1);
    ctx.captureEnd = fakehost::capture().tail + 1;
    if (tweak)
        tweak(ctx);
    VkJ1850 d;
    d.resetArrays();
    d.decodeRun(&ctx);
    std::vector<Item> out;
    for (int64_t i = 0; i < d.itemCount(); ++i)
        out.push_back({d.positions.at(i), d.codes.at(i)});
    return out;
}

std::vector<uint32_t> codesOf(const std::vector<Item>& items) {
    std::vector<uint32_t> c;
    for (const Item& i : items)
        c.push_back(i.code);
    return c;
}

// Codes of bytes of a kind, then their CRC as good or bad.
void bytesThenCrc(std::vector<uint32_t>& v, const std::vector<uint8_t>& bytes, uint32_t kind, uint32_t good,
                  uint8_t crc) {
    for (uint8_t b : bytes)
        v.push_back(kind + b);
    v.push_back(good + crc);
}

std::string hexCodes(const std::vector<uint32_t>& v) {
    std::string s;
    char b[16];
    for (uint32_t c : v) {
        snprintf(b, sizeof b, "%08X ", c);
        s += b;
    }
    return s;
}

const std::vector<uint8_t> kData = {0x68, 0x6A, 0xF1, 0x01, 0x00}; // CRC 0x17
const std::vector<uint8_t> kIfr = {0x10, 0x41}; // with the data's six, eight bytes in the frame

} // namespace

// The CRC-8 of the bit-wise register against values computed with
// python3-crcmod (crcmod.mkCrcFun(0x11D, initCrc=0, rev=False, xorOut=0xFF)).
TEST(J1850Crc, MatchesIndependentValues) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t crc;
    } const cases[] = {
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B},
        {kData, 0x17},
        {{0x48, 0x6B, 0x10, 0x41, 0x00, 0x01}, 0xEC},
        {{0x00}, 0x3B},
        {std::vector<uint8_t>(11, 0xFF), 0x55},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0x91},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bits;
        for (uint8_t b : c.bytes)
            for (int i = 7; i >= 0; --i)
                bits.push_back(uint8_t((b >> i) & 1));
        EXPECT_EQ(crc8(bits.data(), int(bits.size())), c.crc);
        EXPECT_EQ(j1850test::crc8(c.bytes), c.crc);
    }
}

TEST(J1850Walks, LinesDecodeToTheirItems) {
    const uint8_t dataCrc = j1850test::crc8(kData), ifrCrc = j1850test::crc8(kIfr);
    const std::vector<uint8_t> eleven(11, 0x5A);
    std::vector<uint8_t> thirteen(13, 0x33);
    std::vector<uint8_t> lsbData = {0x12, 0x34};
    // The register runs over the wire order; the CRC byte is read LSB first like the data.
    const uint8_t lsbCrc = j1850test::crc8({reversed(0x12), reversed(0x34)});
    struct Case {
        const char* name;
        std::function<void(Line&)> build;
        uint32_t opts;
        int manufacturer;
        std::function<void(std::vector<uint32_t>&)> expect; // between the two Idle items
        bool invert;
    };
    auto withCrc = [](std::vector<uint8_t> b) {
        b.push_back(j1850test::crc8(b));
        return b;
    };
    const std::vector<uint32_t> frameEnd = {kEof, kIfs, kIdle};
    auto end = [&](std::vector<uint32_t>& v) { v.insert(v.end(), frameEnd.begin(), frameEnd.end()); };
    const Case cases[] = {
        {"VPW frame without IFR",
         [&](Line& l) { l.idleUs(500).vpwSof().vpwBytes(withCrc(kData)).idleUs(400); }, 0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             end(v);
         },
         false},
        {"VPW frame with a bad CRC",
         [&](Line& l) {
             auto b = withCrc(kData);
             b.back() ^= 0x40;
             l.idleUs(500).vpwSof().vpwBytes(b).idleUs(400);
         },
         0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcBad, uint8_t(dataCrc ^ 0x40));
             end(v);
         },
         false},
        {"VPW IFR with CRC (GM, NB 1)",
         [&](Line& l) {
             l.idleUs(500)
                 .vpwSof()
                 .vpwBytes(withCrc(kData))
                 .vpwEod()
                 .vpwNb(1)
                 .vpwBytes(withCrc(kIfr))
                 .idleUs(400);
         },
         0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             v.push_back(kEod);
             v.push_back(kNb + 1);
             bytesThenCrc(v, kIfr, kIfrByte, kIfrCrcGood, ifrCrc);
             end(v);
         },
         false},
        {"VPW IFR without CRC (GM, NB 0)",
         [&](Line& l) {
             l.idleUs(500)
                 .vpwSof()
                 .vpwBytes(withCrc(kData))
                 .vpwEod()
                 .vpwNb(0)
                 .vpwBytes({0x10, 0x20})
                 .idleUs(400);
         },
         0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             v.insert(v.end(), {kEod, kNb + 0, kIfrByte + 0x10, kIfrByte + 0x20});
             end(v);
         },
         false},
        {"VPW IFR with CRC (Chrysler, NB 0)",
         [&](Line& l) {
             l.idleUs(500)
                 .vpwSof()
                 .vpwBytes(withCrc(kData))
                 .vpwEod()
                 .vpwNb(0)
                 .vpwBytes(withCrc(kIfr))
                 .idleUs(400);
         },
         0, 1,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             v.insert(v.end(), {kEod, kNb + 0});
             bytesThenCrc(v, kIfr, kIfrByte, kIfrCrcGood, ifrCrc);
             end(v);
         },
         false},
        {"VPW IFR without CRC (Chrysler, NB 1)",
         [&](Line& l) {
             l.idleUs(500).vpwSof().vpwBytes(withCrc(kData)).vpwEod().vpwNb(1).vpwBytes({0x99}).idleUs(400);
         },
         0, 1,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             v.insert(v.end(), {kEod, kNb + 1, kIfrByte + 0x99});
             end(v);
         },
         false},
        {"VPW LSB first",
         [&](Line& l) {
             l.idleUs(500).vpwSof().vpwBytes({0x12, 0x34, lsbCrc}, true).idleUs(400);
         },
         kOptLsbFirst, 0,
         [&](std::vector<uint32_t>& v) {
             v.insert(v.end(), {kSof, kDataByte + 0x12, kDataByte + 0x34, kDataCrcGood + lsbCrc});
             end(v);
         },
         false},
        {"VPW inverted", [&](Line& l) { l.idleUs(500).vpwSof().vpwBytes(withCrc(kData)).idleUs(400); },
         kOptInvert, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             end(v);
         },
         true},
        // Read the other way up, the idle is an active pulse past 239 us: a break.
        {"VPW not inverted on an inverted line",
         [&](Line& l) { l.idleUs(500).vpwSof().vpwBytes(withCrc(kData)).idleUs(400); }, 0, 0,
         [&](std::vector<uint32_t>& v) {
             v.insert(v.end(), {kBreak, kEof, kIfs});
         },
         true},
        {"VPW eleven bytes and CRC close",
         [&](Line& l) { l.idleUs(500).vpwSof().vpwBytes(withCrc(eleven)).idleUs(400); }, 0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, eleven, kDataByte, kDataCrcGood, j1850test::crc8(eleven));
             end(v);
         },
         false},
        {"VPW thirteen bytes break the frame",
         [&](Line& l) { l.idleUs(500).vpwSof().vpwBytes(thirteen).idleUs(400); }, 0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             std::vector<uint8_t> head(thirteen.begin(), thirteen.begin() + 11);
             bytesThenCrc(v, head, kDataByte, j1850test::crc8(head) == 0x33 ? kDataCrcGood : kDataCrcBad,
                          0x33);
             v.push_back(kErrorFrame + 8);
             v.push_back(kIdle); // where the pause began: the range ends in it
         },
         false},
        {"VPW thirteen bits at the end of data",
         [&](Line& l) {
             l.idleUs(500).vpwSof().vpwBytes({0xA5});
             for (int i = 0; i < 5; ++i)
                 l.vpwBit(i & 1);
             // Five bits end on a passive symbol: one more passive pause would
             // merge with it, so the EOD follows an active bit.
             l.vpwBit(1).vpwEod().vpwNb(1).idleUs(400);
         },
         0, 0,
         [&](std::vector<uint32_t>& v) {
             v.insert(v.end(), {kSof, kDataByte + 0xA5, kErrorFrame + 6});
         },
         false},
        {"VPW bit-long pulses outside a frame are no bits",
         [&](Line& l) {
             l.idleUs(500).holdUs(1, 64).holdUs(0, 128).holdUs(1, 128).idleUs(500);
             l.vpwSof().vpwBytes(withCrc(kData)).idleUs(400);
             l.holdUs(1, 64).holdUs(0, 64).holdUs(1, 128).idleUs(400);
         },
         0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             end(v);
         },
         false},
        {"VPW break inside the data",
         [&](Line& l) { l.idleUs(500).vpwSof().vpwBytes({0x11}).vpwBit(0).holdUs(1, 300).idleUs(400); }, 0, 0,
         [&](std::vector<uint32_t>& v) {
             v.insert(v.end(), {kSof, kDataByte + 0x11, kErrorFrame + 1, kBreak, kEof, kIfs});
         },
         false},
        {"VPW frames with IFR each keep their own 12 bytes",
         [&](Line& l) {
             for (int k = 0; k < 2; ++k)
                 l.idleUs(500)
                     .vpwSof()
                     .vpwBytes(withCrc({1, 2, 3}))
                     .vpwEod()
                     .vpwNb(1)
                     .vpwBytes(withCrc({4, 5, 6, 7, 8, 9, 10}));
             l.idleUs(400);
         },
         0, 0,
         [&](std::vector<uint32_t>& v) {
             for (int k = 0; k < 2; ++k) {
                 v.push_back(kSof);
                 bytesThenCrc(v, {1, 2, 3}, kDataByte, kDataCrcGood, j1850test::crc8({1, 2, 3}));
                 v.insert(v.end(), {kEod, kNb + 1});
                 bytesThenCrc(v, {4, 5, 6, 7, 8, 9, 10}, kIfrByte, kIfrCrcGood,
                              j1850test::crc8({4, 5, 6, 7, 8, 9, 10}));
                 end(v);
             }
         },
         false},
        {"VPW IFR past the frame's 12 bytes",
         [&](Line& l) {
             l.idleUs(500)
                 .vpwSof()
                 .vpwBytes(withCrc({1, 2, 3, 4, 5}))
                 .vpwEod()
                 .vpwNb(1)
                 .vpwBytes(withCrc({6, 7, 8, 9, 10, 11}));
             l.idleUs(400);
         },
         0, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, {1, 2, 3, 4, 5}, kDataByte, kDataCrcGood, j1850test::crc8({1, 2, 3, 4, 5}));
             v.insert(v.end(), {kEod, kNb + 1});
             // 13 bytes: broken, its whole bytes closed with their CRC test.
             bytesThenCrc(v, {6, 7, 8, 9, 10, 11}, kIfrByte, kIfrCrcGood,
                          j1850test::crc8({6, 7, 8, 9, 10, 11}));
             v.push_back(kIdle);
         },
         false},
        {"empty line", [&](Line& l) { l.idleUs(1000); }, 0, 0, [&](std::vector<uint32_t>&) {}, false},
        {"PWM frame without IFR",
         [&](Line& l) { l.idleUs(200).pwmSof().pwmBytes(withCrc(kData), 100).pwmPeriod(32, 48); }, kOptPwm, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             end(v);
         },
         false},
        {"PWM frame with IFR",
         [&](Line& l) {
             l.idleUs(200)
                 .pwmSof()
                 .pwmBytes(withCrc(kData), 48)
                 .pwmBytes(withCrc({0x10}), 100)
                 .pwmPeriod(32, 48);
         },
         kOptPwm, 0,
         [&](std::vector<uint32_t>& v) {
             v.push_back(kSof);
             bytesThenCrc(v, kData, kDataByte, kDataCrcGood, dataCrc);
             v.push_back(kEod);
             bytesThenCrc(v, {0x10}, kIfrByte, kIfrCrcGood, j1850test::crc8({0x10}));
             end(v);
         },
         false},
        {"PWM break",
         [&](Line& l) { l.idleUs(200).pwmSof().pwmBytes({0x0F}).pwmPeriod(40, 130).pwmPeriod(32, 48); },
         kOptPwm, 0,
         [&](std::vector<uint32_t>& v) {
             // The broken frame's one byte is taken as its CRC byte.
             v.insert(v.end(), {kSof, kDataCrcBad + 0x0F, kBreak, kIfs});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line(c.invert);
        c.build(line);
        line.install();
        std::vector<uint32_t> want = {kIdle};
        c.expect(want);
        want.push_back(kIdle);
        const std::vector<uint32_t> got = codesOf(decodeLine(c.opts, c.manufacturer));
        EXPECT_EQ(got, want) << "got  " << hexCodes(got) << "\nwant " << hexCodes(want);
    }
}

// Each VPW symbol at the ends of its receive window and each PWM phase at
// 0.9 and 1.1 times its nominal time is taken, one sample beyond is not.
TEST(J1850Walks, SymbolsAtAndJustPastTheirTolerance) {
    const std::vector<uint8_t> frame = {0x00, j1850test::crc8({0x00})};
    struct Case {
        const char* name;
        bool pwm;
        int symbol; // VPW: 0 SOF, 1 the first (passive short) bit, 2 the second (active long)
                    // PWM: the first bit's active phase (8 us)
        int64_t samples;
        bool taken;
    } const cases[] = {
        // VPW: the receive windows of the bus standard (above 163 up to 239 us,
        // above 34 up to 96, above 96 up to 163) at 10 samples a microsecond.
        {"SOF above 163", false, 0, 1631, true}, {"SOF at 163", false, 0, 1630, false},
        {"SOF at 239", false, 0, 2390, true},    {"SOF above 239", false, 0, 2391, false},
        {"short above 34", false, 1, 341, true}, {"short at 34", false, 1, 340, false},
        {"short at 96", false, 1, 960, true},    {"short above 96", false, 1, 961, false},
        {"long above 96", false, 2, 961, true},  {"long at 96", false, 2, 960, false},
        {"long at 163", false, 2, 1630, true},   {"long above 163", false, 2, 1631, false},
        {"PWM 1 at 0.9", true, 0, 72, true},     {"PWM 1 below", true, 0, 71, false},
        {"PWM 1 at 1.1", true, 0, 88, true},     {"PWM 1 above", true, 0, 89, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        line.idleUs(500);
        std::vector<uint32_t> want = {kIdle, kSof, kDataByte + 0x00, kDataCrcGood + frame[1], kEof, kIfs,
                                      kIdle, kIdle};
        if (!c.pwm) {
            line.hold(1, c.symbol == 0 ? c.samples : 2000);
            line.hold(0, c.symbol == 1 ? c.samples : 640);
            line.hold(1, c.symbol == 2 ? c.samples : 1280);
            // The rest of 0x00 and its CRC.
            for (int i = 2; i < 8; ++i)
                line.vpwBit(0);
            line.vpwBytes({frame[1]}).idleUs(400);
        } else {
            // 0xFF, CRC: the first bit a 1 with the active phase under test.
            line.pwmSof().holdUs(1, 0).hold(1, c.samples).hold(0, 240 - c.samples);
            const std::vector<uint8_t> ff = {0xFF};
            for (int i = 6; i >= 0; --i)
                line.pwmBit(1);
            line.pwmBytes({j1850test::crc8(ff)}, 100).pwmPeriod(32, 48);
            want = {kIdle, kSof, kDataByte + 0xFF, kDataCrcGood + j1850test::crc8(ff), kEof, kIfs,
                    kIdle, kIdle};
        }
        line.install();
        const std::vector<uint32_t> got = codesOf(decodeLine(c.pwm ? kOptPwm : 0));
        if (c.taken)
            EXPECT_EQ(got, want) << hexCodes(got);
        else
            EXPECT_NE(got, want) << hexCodes(got);
    }
}

// A comparator interface stretches every active pulse by 30 us (SOF 230,
// short 94, long 158 us) and its edges bounce for 1 to 2 us; passive pulses
// stay nominal. The frames read as on a clean line.
TEST(J1850Walks, StretchedActivePulsesAndBouncingEdges) {
    struct Shape {
        const char* name;
        double stretchUs;
        double bounceUs;
    } const shapes[] = {{"stretched", 30, 0}, {"bouncing", 0, 1.5}, {"both", 30, 1}, {"both, 2 us", 28, 2}};
    const std::vector<uint8_t> second = {0x3C, 0x01};
    std::vector<uint32_t> want = {kIdle, kSof};
    bytesThenCrc(want, kData, kDataByte, kDataCrcGood, j1850test::crc8(kData));
    want.insert(want.end(), {kEof, kIfs, kIdle, kSof});
    bytesThenCrc(want, second, kDataByte, kDataCrcGood, j1850test::crc8(second));
    want.insert(want.end(), {kEof, kIfs, kIdle, kIdle});
    for (const Shape& sh : shapes) {
        SCOPED_TRACE(sh.name);
        Line line;
        // Each pulse opens with a bounce: the new level, the old, then the new for good.
        auto pulse = [&](int level, double us) {
            if (sh.bounceUs > 0)
                line.holdUs(level, sh.bounceUs).holdUs(level ^ 1, sh.bounceUs);
            line.holdUs(level, level == 1 ? us + sh.stretchUs : us);
        };
        auto frame = [&](const std::vector<uint8_t>& data) {
            std::vector<uint8_t> all = data;
            all.push_back(j1850test::crc8(data));
            pulse(1, 200);
            for (uint8_t b : all)
                for (int i = 7; i >= 0; --i) {
                    const int level = line.level() ^ 1, bit = (b >> i) & 1;
                    pulse(level, (level == 1) == (bit == 1) ? 64 : 128);
                }
            pulse(0, 400);
        };
        line.idleUs(500);
        frame(kData);
        frame(second);
        line.install();
        const std::vector<uint32_t> got = codesOf(decodeLine(0));
        EXPECT_EQ(hexCodes(got), hexCodes(want));
    }
}

// The end of a frame sits where its pause began: EOF there, IFS 280 us and
// Idle 300 us later; a broken frame's error item at its first leftover bit.
TEST(J1850Walks, PositionsOfAFramesEnd) {
    Line line;
    line.idleUs(500).vpwSof().vpwBytes({0x3C, j1850test::crc8({0x3C})});
    const int64_t pause = line.now();
    line.idleUs(400).vpwSof().vpwBytes({0xA5});
    const int64_t ninth = line.now();
    // Four more bits, the last active, before the EOD's passive pulse.
    line.vpwBit(1).vpwBit(0).vpwBit(1).vpwBit(0).vpwEod().vpwNb(1).idleUs(400);
    line.install();
    const std::vector<Item> got = decodeLine(0);
    ASSERT_GE(got.size(), 10u);
    EXPECT_EQ(got[4].code, uint32_t(kEof));
    EXPECT_EQ(got[4].pos, pause);
    EXPECT_EQ(got[5].pos, pause + 2800);
    EXPECT_EQ(got[6].pos, pause + 3000);
    EXPECT_EQ(got[7].code, uint32_t(kSof));
    EXPECT_EQ(got[8].code, kDataByte + 0xA5);
    EXPECT_EQ(got[9].code, kErrorFrame + 4);
    EXPECT_EQ(got[9].pos, ninth);
}

// A line of valid bits that never ends its data keeps its lists bounded: the
// frame breaks with twelve bytes and every later bit counted.
TEST(J1850Walks, BitListsStayBounded) {
    Line line;
    line.idleUs(500).vpwSof();
    for (int i = 0; i < 20000; ++i) // the last one active
        line.vpwBit(i & 1);
    line.idleUs(400);
    line.install();
    const std::vector<uint32_t> got = codesOf(decodeLine(0));
    ASSERT_EQ(got.size(), 1u + 1 + 11 + 1 + 1 + 1 + 1);
    EXPECT_EQ(got[14], kErrorFrame + (20000 - 96));
}

// A frame symbol's window over the long-bit window, apart from the short
// one or meeting it: the symbol still wins over the data bit.
TEST(J1850Walks, FrameSymbolsBeforeAnOverlappingLongBit) {
    struct Case {
        const char* name;
        int slot;
        int32_t ns;
        int level; // of the pulse after the data
        double us;
        uint32_t want;
    } const cases[] = {
        {"EOD, long window apart", kT2, 200000, 0, 200, kEod},
        {"break, long window apart", kT2, 256000, 1, 300, kBreak},
        {"EOD over the long window", kT3, 180000, 0, 150, kEod},
        {"EOF over the long window", kT4, 170000, 0, 150, kEof},
        {"break over the long window", kT5, 150000, 1, 150, kBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        line.idleUs(500).vpwSof().vpwBytes({0x55}); // short pulses only, the last one active
        if (c.level == 1)
            line.vpwBit(0);
        line.holdUs(c.level, c.us);
        if (c.level == 0)
            line.vpwNb(1);
        line.idleUs(400);
        line.install();
        const std::vector<uint32_t> got = codesOf(decodeLine(0, 0, kRate, [&](DecodeDataSetting& ctx) {
            ctx.settingWords[kWordTiming + c.slot] = c.ns;
        }));
        const auto sof = std::find(got.begin(), got.end(), uint32_t(kSof));
        EXPECT_NE(std::find(sof, got.end(), c.want), got.end()) << hexCodes(got);
    }
}

// PWM at a quarter of its nominal times: active phases of 2 and 4 us, under
// the length below which VPW drops a pulse as a bounce, are still bits.
TEST(J1850Walks, PwmKeepsPulsesShorterThanTheVpwBounce) {
    const uint8_t crc = j1850test::crc8({0x3C});
    Line line;
    line.idleUs(50).pwmPeriod(8, 12);
    for (uint8_t b : {uint8_t(0x3C), crc})
        for (int i = 7; i >= 0; --i)
            line.pwmPeriod((b >> i) & 1 ? 2 : 4, b == crc && i == 0 ? 25 : 6);
    line.pwmPeriod(8, 12);
    line.install();
    const int32_t quarter[9] = {2000, 4000, 6000, 12000, 18000, 24000, 8000, 10000, 30000};
    const std::vector<uint32_t> got = codesOf(decodeLine(kOptPwm, 0, kRate, [&](DecodeDataSetting& ctx) {
        for (int i = 0; i < 9; ++i)
            ctx.settingWords[kWordTiming + i] = quarter[i];
    }));
    EXPECT_EQ(got, (std::vector<uint32_t>{kIdle, kSof, kDataByte + 0x3C, kDataCrcGood + crc, kEof, kIfs, kIdle,
                                          kIdle}))
        << hexCodes(got);
}

// A sample rate of 0 times no pulse: one settings-error item, no division.
TEST(J1850Walks, NoSampleRateIsASettingsError) {
    Line line;
    line.idleUs(500).vpwSof().vpwBytes({0x3C}).idleUs(400);
    line.install();
    EXPECT_EQ(codesOf(decodeLine(0, 0, 0)), (std::vector<uint32_t>{kIdle, kSettingsError, kIdle}));
    EXPECT_EQ(codesOf(decodeLine(kOptPwm, 0, 0)), (std::vector<uint32_t>{kIdle, kSettingsError, kIdle}));
}

// Timing slots and sample rates at the ends of their ranges decode without
// a hang or an undefined cast: the two Idle items and what the windows take.
TEST(J1850Walks, ExtremeSettingsStayBounded) {
    Line line;
    line.idleUs(500).vpwSof().vpwBytes({0x3C, j1850test::crc8({0x3C})}).idleUs(400);
    line.install();
    for (int64_t rate : {int64_t(1), int64_t(1000000000000000ll), INT64_MAX}) {
        for (uint32_t opts : {0u, uint32_t(kOptPwm)}) {
            SCOPED_TRACE(std::to_string(rate) + (opts ? " PWM" : " VPW"));
            DecodeDataSetting ctx;
            int32_t abortWord = 0;
            fakehost::initContext(&ctx, &abortWord);
            writeDefaults(&ctx);
            ctx.sampleRate = rate;
            ctx.settingWords[kWordOptions] = int32_t(opts);
            const int32_t timing[9] = {INT32_MAX, -5, 0, INT32_MIN, 1, INT32_MAX, -1, INT32_MAX, 7};
            for (int i = 0; i < 9; ++i)
                ctx.settingWords[kWordTiming + i] = timing[i];
            VkJ1850 d;
            d.resetArrays();
            EXPECT_TRUE(d.decodeRun(&ctx));
            ASSERT_GE(d.itemCount(), 2);
            EXPECT_LE(d.itemCount(), 64);
            EXPECT_EQ(d.codes.at(0), uint32_t(kIdle));
            EXPECT_EQ(d.codes.at(d.itemCount() - 1), uint32_t(kIdle));
        }
    }
}
