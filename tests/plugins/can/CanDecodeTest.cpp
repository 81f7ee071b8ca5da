// The CAN decoder through the plug-in's Analysis export, over captures of the
// frame builder; the settings rules and CRCs through the decoder's functions.
#include "CanBus.h"
#include "CanOracle.h"
#include "CanPlugin.h"
#include "plugins/can/VkCan.h"
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <random>

using cantest::CanBus;
using cantest::Frame;
using cantest::Word;

namespace cantest {
void PrintTo(const Word& w, std::ostream* os) {
    *os << "{" << w.pos << ", 0x" << std::hex << w.word << std::dec << "}";
}
} // namespace cantest

namespace {

using namespace cantest;

class CanDecode : public CanPluginTest {};

struct FrameCase {
    const char* name;
    Frame frame;
    uint16_t flags;
    bool tx;
};

Frame make(std::function<void(Frame&)> f) {
    Frame fr;
    f(fr);
    return fr;
}

} // namespace

// Every frame kind decodes to the words the builder expects, at the positions
// where their fields begin (stuff-bit words included).
TEST_F(CanDecode, FramesDecodeToTheirFieldWords) {
    const FrameCase cases[] = {
        {"standard, 8 bytes", make([](Frame& f) {
             f.dlc = 8;
             f.data = bytes(8, 0x11);
         }),
         kModeCanH, false},
        {"standard, DLC 12 takes 8 bytes", make([](Frame& f) {
             f.dlc = 12;
             f.data = bytes(8, 3);
         }),
         kModeCanH, false},
        {"remote, DLC 12 kept", make([](Frame& f) {
             f.rtr = true;
             f.dlc = 12;
         }),
         kModeCanH, false},
        {"extended data", make([](Frame& f) {
             f.ext = true;
             f.id = 0x1ABCDEF5;
             f.dlc = 3;
             f.data = {1, 2, 3};
         }),
         kModeCanH, false},
        // The most bytes ahead of the CRC: five header bytes and eight data.
        {"extended, 8 bytes", make([](Frame& f) {
             f.ext = true;
             f.id = 0x15555555;
             f.dlc = 8;
             f.data = bytes(8, 0xC3);
         }),
         kModeCanH, false},
        {"extended, 8 bytes, CRC bit flipped", make([](Frame& f) {
             f.ext = true;
             f.id = 0x0ABCDE01;
             f.dlc = 8;
             f.data = bytes(8, 0x5A);
             f.crcFlip = 14;
         }),
         kModeCanH, false},
        {"extended remote", make([](Frame& f) {
             f.ext = true;
             f.id = 0x00012345;
             f.rtr = true;
             f.dlc = 2;
         }),
         kModeCanH, false},
        {"stuff bit opens RTR", make([](Frame& f) {
             f.id = 0x400;
             f.dlc = 1;
             f.data = {0};
         }),
         kModeCanH, false},
        {"all-zero frame", make([](Frame& f) {
             f.id = 0;
             f.dlc = 8;
             f.data = bytes(8, 0);
         }),
         kModeCanH, false},
        {"CRC bit flipped", make([](Frame& f) {
             f.dlc = 2;
             f.data = {0xAA, 0x55};
             f.crcFlip = 3;
         }),
         kModeCanH, false},
        {"ACK missing on CAN_H", make([](Frame& f) {
             f.dlc = 1;
             f.data = {7};
             f.ack = 1;
         }),
         kModeCanH, false},
        {"ACK recessive on a Tx line", make([](Frame& f) {
             f.dlc = 1;
             f.data = {7};
             f.ack = 1;
         }),
         kModeTx, true},
        {"ACK dominant on a Tx line", make([](Frame& f) {
             f.dlc = 1;
             f.data = {7};
             f.ack = 0;
         }),
         kModeTx, true},
        {"FD ISO 16 bytes with BRS", make([](Frame& f) {
             f.fd = true;
             f.brs = true;
             f.dlc = 10;
             f.data = bytes(16, 5);
         }),
         kModeCanH | kFd | kDataRate2M, false},
        {"FD ISO 20 bytes with BRS", make([](Frame& f) {
             f.fd = true;
             f.brs = true;
             f.dlc = 11;
             f.data = bytes(20, 9);
         }),
         kModeCanH | kFd | kDataRate2M, false},
        {"FD ISO 64 bytes, extended, with BRS", make([](Frame& f) {
             f.fd = true;
             f.ext = true;
             f.id = 0x0F0F0F0F;
             f.brs = true;
             f.dlc = 15;
             f.data = bytes(64, 200);
         }),
         kModeCanH | kFd | kDataRate2M, false},
        {"FD ISO 12 bytes without BRS", make([](Frame& f) {
             f.fd = true;
             f.dlc = 9;
             f.data = bytes(12, 1);
         }),
         kModeCanH | kFd | kDataRate2M, false},
        {"FD non-ISO 16 bytes without BRS", make([](Frame& f) {
             f.fd = true;
             f.iso = false;
             f.dlc = 10;
             f.data = bytes(16, 77);
         }),
         kModeCanH | kFd | kNonIso | kDataRate2M, false},
        {"FD non-ISO 24 bytes with BRS", make([](Frame& f) {
             f.fd = true;
             f.iso = false;
             f.brs = true;
             f.dlc = 12;
             f.data = bytes(24, 4);
         }),
         kModeCanH | kFd | kNonIso | kDataRate2M, false},
        {"FD ISO DLC 0", make([](Frame& f) {
             f.fd = true;
             f.dlc = 0;
         }),
         kModeCanH | kFd | kDataRate2M, false},
        {"FD non-ISO DLC 0", make([](Frame& f) {
             f.fd = true;
             f.iso = false;
             f.dlc = 0;
         }),
         kModeCanH | kFd | kNonIso | kDataRate2M, false},
        {"FD CRC bit flipped", make([](Frame& f) {
             f.fd = true;
             f.brs = true;
             f.dlc = 4;
             f.data = {1, 2, 3, 4};
             f.crcFlip = 10;
         }),
         kModeCanH | kFd | kDataRate2M, false},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        CanBus bus(kT, kTd, 80, c.tx);
        // Twice: the first frame of a capture goes bit by bit, a classic
        // frame after an idle bus through the frame collector.
        bus.idle(20).frame(c.frame).idle(20).frame(c.frame).idle(20).install();
        const std::vector<Word> got = decode(c.flags);
        EXPECT_EQ(words(got), words(bus.expected));
        EXPECT_EQ(got, bus.expected);
    }
}

TEST_F(CanDecode, BuilderPutsStuffWordsWhereFieldsBegin) {
    // Guards the table above: two of its frames do put stuff bits at field starts.
    for (uint32_t id : {0x400u, 0x000u}) {
        CanBus bus(kT);
        Frame f;
        f.id = id;
        f.dlc = 1;
        bus.idle(20).frame(f).idle(20).install();
        const auto w = words(bus.expected);
        EXPECT_NE(std::find(w.begin(), w.end(), 2u), w.end()) << id;
        EXPECT_EQ(words(decode(kModeCanH)), w);
    }
}

TEST_F(CanDecode, FramesInARowEachEndInIdle) {
    CanBus bus(kT);
    Frame a, b;
    a.dlc = 2;
    a.data = {0x12, 0x34};
    b.ext = true;
    b.id = 0x1234567;
    b.dlc = 0;
    bus.idle(20).frame(a).idle(3).frame(b).idle(3).frame(a).idle(20).install();
    EXPECT_EQ(decode(kModeCanH), bus.expected);
}

// Live mode: the items go to the host's streams one by one, the whole-frame
// writer's included, as they would into the arrays.
TEST_F(CanDecode, StreamedItemsAreTheArrays) {
    CanBus bus(kT);
    Frame a, b, c;
    a.dlc = 2;
    a.data = {0x12, 0x34};
    b.ext = true;
    b.id = 0x1234567;
    b.dlc = 0;
    c.id = 0x400; // a stuff bit where a field begins
    c.dlc = 1;
    bus.idle(20).frame(a).idle(3).frame(b).idle(3).frame(c).idle(20).install();
    const std::vector<Word> arrays = decode(kModeCanH);
    ASSERT_EQ(arrays, bus.expected);

    static std::vector<int64_t> streams[2];
    HostStreamTable t{};
    t.declare = [](void*, int32_t, int32_t) { return 1; };
    t.streamCall = [](void*, int32_t) { return 1; };
    t.reset = [](void*, int32_t s) {
        streams[s].clear();
        return 1;
    };
    t.count = [](void*, int32_t s) { return int64_t(streams[s].size()); };
    t.append = [](void*, int32_t s, const void* e) {
        streams[s].push_back(s == 0 ? *static_cast<const int64_t*>(e) : *static_cast<const uint32_t*>(e));
        return 1;
    };
    ASSERT_GT(paDecodeProc<VkCan>(&m_ctx, &t, false), 0);
    std::vector<Word> streamed;
    ASSERT_EQ(streams[0].size(), streams[1].size());
    for (size_t i = 0; i < streams[0].size(); ++i)
        streamed.push_back({streams[0][i], uint32_t(streams[1][i])});
    EXPECT_EQ(streamed, arrays);
}

// Broken lines: error flags, overload frames, a stuck line, glitches.
TEST_F(CanDecode, ErrorFlagsAndOverloadFrames) {
    struct Case {
        const char* name;
        std::function<void(CanBus&)> bus;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        // SOF, two identifier bits, then six dominant bits: the identifier is cut off.
        {"active error flag in the arbitration",
         [](CanBus& b) { b.idle(20).bits(0, 1).bits(1, 2).bits(0, 7).bits(1, 12).pulse(0, 3).idle(5); },
         {3, 0, 0, 27, 0, 29, 0, 1}},
        {"passive error flag in the arbitration",
         [](CanBus& b) { b.idle(20).bits(0, 1).bits(1, 1).bits(0, 2).bits(1, 9).pulse(0, 3).idle(5); },
         {3, 0, 0, 28, 0, 1}},
        {"overload frame in idle",
         [](CanBus& b) { b.idle(20).bits(0, 6).bits(1, 10).pulse(0, 3).idle(5); },
         {30, 0, 31, 0}},
        // The range ends in the overload delimiter: Idle follows it eight bits on.
        {"overload frame at the end",
         [](CanBus& b) { b.idle(20).bits(0, 6).bits(1, 10); },
         {30, 0, 31, 0, 1}},
        {"line never changes", [](CanBus& b) { b.idle(200); }, {}},
        {"glitches shorter than a bit in idle",
         [](CanBus& b) { b.idle(20).pulse(0, 3).pulse(1, 40).pulse(0, 5).idle(20); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanBus bus(kT);
        c.bus(bus);
        bus.install();
        EXPECT_EQ(words(decode(kModeCanH)), c.expected);
    }
}

TEST_F(CanDecode, ErrorFlagWordsSitAtTheFlag) {
    CanBus bus(kT);
    bus.idle(20).bits(0, 1).bits(1, 2);
    const int64_t flag = bus.now();
    bus.bits(0, 7);
    const int64_t del = bus.now();
    bus.bits(1, 12).pulse(0, 3).idle(5).install();
    const auto got = decode(kModeCanH);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got[3], (Word{flag, 27}));
    EXPECT_EQ(got[5], (Word{del, 29}));
    EXPECT_EQ(got[7], (Word{del + 8 * kT, 1}));
}

// A frame that starts less than eight bits after a passive flag or an error
// delimiter: the Idle word sits where the next frame starts, never past it,
// so that the positions the host looks items up by run in order.
TEST_F(CanDecode, IdleAfterAnErrorNeverPassesTheNextFrame) {
    struct Case {
        const char* name;
        bool active;    // a dominant flag, then the delimiter; else a passive flag
        int recessive;  // recessive bits before the next SOF
        bool idleAtEnd; // the Idle word at the run's end rather than 8 bits on
    };
    const Case cases[] = {
        {"active flag, delimiter of 6 bits", true, 6, true},
        {"active flag, delimiter of 7 bits", true, 7, true},
        {"active flag, delimiter of 9 bits", true, 9, false},
        {"passive flag of 6 bits", false, 6, true},
        {"passive flag of 10 bits", false, 10, false},
    };
    Frame f;
    f.dlc = 1;
    f.data = {0xA5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanBus bus(kT);
        bus.idle(20);
        const int64_t sof = bus.now();
        std::vector<Word> want = {{sof, 3}};
        if (c.active) {
            // SOF, two identifier bits, then seven dominant bits.
            bus.bits(0, 1).bits(1, 2);
            const int64_t flag = bus.now();
            bus.bits(0, 7);
            const int64_t del = bus.now();
            bus.bits(1, c.recessive);
            want.insert(want.end(),
                        {{sof + kT, 0}, {sof + kT, 0}, {flag, 27}, {flag, 0}, {del, 29}, {del, 0}});
            want.push_back({c.idleAtEnd ? bus.now() : del + 8 * kT, 1});
        } else {
            // SOF, one identifier bit, two dominant bits, then the recessive flag.
            bus.bits(0, 1).bits(1, 1).bits(0, 2);
            const int64_t flag = bus.now();
            bus.bits(1, c.recessive);
            want.insert(want.end(), {{sof + kT, 0}, {sof + kT, 0}, {flag, 28}, {flag, 0}});
            want.push_back({c.idleAtEnd ? bus.now() : flag + 8 * kT, 1});
        }
        bus.frame(f).idle(20).install();
        want.insert(want.end(), bus.expected.begin(), bus.expected.end());
        const auto got = decode(kModeCanH);
        EXPECT_EQ(got, want);
        for (size_t i = 1; i < got.size(); ++i)
            ASSERT_LE(got[i - 1].pos, got[i].pos) << "word " << i;
    }
}

TEST_F(CanDecode, RangeEndingInTheCrc) {
    Frame f;
    f.dlc = 1;
    f.data = {0x5A};
    CanBus bus(kT);
    bus.idle(20).frame(f);
    const int64_t crcStart = bus.lastCrcStart;
    // Cut inside the CRC: the words up to the CRC code, nothing read past the end.
    bus.install(crcStart + 7 * kT + 3);
    auto got = decode(kModeCanH);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().word, 14u);
    for (const Word& w : got)
        EXPECT_LE(w.pos, crcStart + 7 * kT + 3);
    EXPECT_LE(fakehost::capture().calls, 100000);
}

namespace {
int32_t* g_abortWord = nullptr;
int64_t g_abortFrom = 0;
// The host's answer, with the abort word set once the decode reads past a position.
int64_t abortingSampleState(int64_t position, uint8_t state[16]) {
    if (position >= g_abortFrom)
        *g_abortWord = 1;
    return fakehost::sampleState(position, state);
}
} // namespace

// A decode stopped by the host keeps the items it had, the fields of a frame
// cut by the stop among them: the first items of the whole decode.
TEST_F(CanDecode, StopKeepsTheItemsBeforeIt) {
    CanBus bus(kT);
    bus.idle(20);
    for (int i = 0; i < 40; ++i) {
        Frame f;
        f.id = uint32_t(0x100 + 37 * i) & 0x7FF;
        f.dlc = 1 + i % 8;
        f.data = bytes(8, uint8_t(i * 11));
        bus.frame(f).idle(3);
    }
    bus.idle(20).install();
    const std::vector<Word> all = decode(kModeCanH);
    ASSERT_FALSE(all.empty());
    g_abortWord = &m_abort;
    m_ctx.sampleStateCallback = abortingSampleState;
    int insideFrame = 0, cuts = 0;
    for (int64_t at = 5000; at < bus.now(); at += 2345) {
        SCOPED_TRACE(at);
        m_abort = 0;
        g_abortFrom = at;
        const std::vector<Word> cut = decode(kModeCanH);
        ASSERT_LT(cut.size(), all.size());
        if (cut.empty())
            continue; // stopped before the first change
        // Every item is the whole decode's: a field still due at the stop
        // gives no code where it was expected.
        EXPECT_TRUE(std::equal(cut.begin(), cut.end(), all.begin()));
        // Cut inside a frame: its SOF code comes after the last Idle code.
        int64_t lastSof = -1, lastIdle = -1;
        for (size_t i = 0; i < cut.size(); i += can::codeHasValue(cut[i].word) ? 2 : 1) {
            if (cut[i].word == can::kSof)
                lastSof = int64_t(i);
            else if (cut[i].word == can::kIdle)
                lastIdle = int64_t(i);
        }
        insideFrame += lastSof > lastIdle;
        ++cuts;
    }
    m_abort = 0;
    // The bus is busy: every stop falls inside a frame, which keeps its first fields.
    EXPECT_GT(cuts, 0);
    EXPECT_EQ(insideFrame, cuts);
}

// A bit time of 0 is a settings error: one item says so, and nothing is decoded.
TEST_F(CanDecode, BitTimeOfZeroIsASettingsError) {
    Frame f;
    f.dlc = 1;
    CanBus bus(kT);
    bus.idle(20).frame(f).idle(20).install();
    struct Case {
        const char* name;
        int64_t sampleRate;
        uint16_t flags;
    } const cases[] = {
        {"sample rate below the bit rate", 1000, kModeCanH},
        {"sample rate below the data rate", 1000000, kModeCanH | kFd | kDataRate2M},
        {"no sample rate", 0, kModeCanH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ctx.sampleRate = c.sampleRate;
        const auto got = decode(c.flags);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].word, uint32_t(can::kSettingsError));
        EXPECT_LE(got[0].pos, 1);
    }
}

TEST_F(CanDecode, NoSourceGivesOneUnknownWordNoEstimateASettingsError) {
    CanBus bus(kT);
    bus.idle(50).install();
    // The differential oscilloscope source is not available here.
    EXPECT_EQ(decode(0), (std::vector<Word>{{0, 0}}));
    // Estimating the bit rate on a line without edges finds none: the user
    // is told, as for a bit time of 0.
    EXPECT_EQ(decode(kModeCanH | (1u << 3)), (std::vector<Word>{{0, uint32_t(can::kSettingsError)}}));
}

TEST_F(CanDecode, EstimatedBitRateDecodesTheFrame) {
    CanBus bus(kT);
    Frame f;
    f.dlc = 8;
    f.data = bytes(8, 0x31);
    bus.idle(20).frame(f).idle(20).install();
    m_ctx.settingWords[0] = 0; // no rate set: it comes from the capture
    EXPECT_EQ(decode(kModeCanH | (1u << 3) | (1u << 4)), bus.expected);
    EXPECT_EQ(m_ctx.reserved252, int32_t(kT));
}

// A bit time of 2^30 samples: a run 2/3 of a bit past four whole bits, just
// short of rounding up, still counts four, so the second frame keeps its
// fields and only the words after that run move.
TEST_F(CanDecode, LongBitTimeCountsARunNearTheRoundingPoint) {
    const int64_t T = int64_t(1) << 30, late = 2 * T / 3;
    CanBus bus(T);
    Frame f;
    f.id = 0x0FF; // SOF and three dominant id bits: a run of four
    f.dlc = 1;
    f.data = {0x5A};
    bus.idle(20).frame(f).idle(12).frame(f).idle(20).install();
    m_ctx.sampleRate = T * 5000;
    m_ctx.settingWords[0] = int32_t(5u << 16);
    ASSERT_EQ(decode(kModeCanH), bus.expected);

    auto& changes = fakehost::capture().changes;
    size_t sof = changes.size() - 1;
    while (sof > 0 && changes[sof].position - changes[sof - 1].position < 12 * T)
        --sof;
    ASSERT_LT(sof + 1, changes.size());
    const int64_t runEnd = changes[sof + 1].position;
    ASSERT_EQ(runEnd - changes[sof].position, 4 * T);
    for (size_t i = sof + 1; i < changes.size(); ++i)
        changes[i].position += late;
    fakehost::capture().tail += late;
    std::vector<Word> moved = bus.expected;
    for (Word& w : moved)
        if (w.pos >= runEnd)
            w.pos += late;
    EXPECT_EQ(decode(kModeCanH), moved);
}

// Random classic frames at bit times down to two samples, and at the
// longest one the frame collector still counts by its reciprocal: what the
// builder expects, whichever path decodes them.
TEST_F(CanDecode, ClassicFramesAtShortAndLongBitTimes) {
    for (int64_t T : {int64_t(2), int64_t(3), int64_t(5), int64_t(7), int64_t(13), int64_t(1) << 29}) {
        SCOPED_TRACE(T);
        CanBus bus(T);
        bus.idle(20);
        addRandomClassicFrames(bus, uint32_t(T), T > 1000 ? 3 : 40);
        bus.idle(20).install();
        m_ctx.sampleRate = T * (T > 1000 ? 5000 : 500000);
        m_ctx.settingWords[0] = int32_t((T > 1000 ? 5u : 500u) << 16);
        EXPECT_EQ(decode(kModeCanH), bus.expected);
    }
}

// Random lines: bounded results, every word inside the capture, no hang.
TEST_F(CanDecode, RandomLinesGiveBoundedResults) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        CanBus bus(kT, kTd);
        bus.idle(10);
        for (int i = 0; i < 400; ++i)
            bus.pulse(int(rng() & 1), int64_t(1 + rng() % (8 * kT)));
        const int64_t end = bus.now();
        bus.install(end);
        const auto got = decode(round % 2 ? uint16_t(kModeCanH) : uint16_t(kModeCanH | kFd | kDataRate2M));
        EXPECT_LE(got.size(), 400u * 40u);
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_GE(got[i].pos, 0);
            EXPECT_LE(got[i].pos, end + 8 * kT);
            // The host looks items up by position: they never go back.
            if (i > 0)
                ASSERT_LE(got[i - 1].pos, got[i].pos) << "round " << round << ", word " << i;
        }
    }
}

TEST(CanCrc, RegisterMatchesIndependentValues) {
    // Values computed separately by plain polynomial division (python3).
    struct Case {
        const char* bits;
        uint32_t crc15, crc17, crc17iso, crc21, crc21iso;
    };
    const Case cases[] = {
        {"1", 0x4599, 0x1685b, 0x0, 0x102899, 0x0},
        {"0100000000100010", 0x980, 0x8e0d, 0x1386, 0x17eab2, 0x4ef77},
        {"111111111111111111110000000000000", 0x227d, 0xdb81, 0x1a757, 0x3093f, 0x5e134},
        {"0110100110010110101", 0x2790, 0x1c8fa, 0x9c4f, 0x137aaf, 0x1b8f48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        std::vector<int> b;
        std::vector<uint8_t> u;
        for (const char* p = c.bits; *p; ++p) {
            b.push_back(*p - '0');
            u.push_back(uint8_t(*p - '0'));
        }
        EXPECT_EQ(cantest::crc(b, 15, 0x4599, 0), c.crc15);
        EXPECT_EQ(cantest::crc(b, 17, 0x1685B, 0), c.crc17);
        EXPECT_EQ(cantest::crc(b, 21, 0x102899, 1u << 20), c.crc21iso);
        EXPECT_EQ(can::crcOfBits(u.data(), u.size(), 15, 0), c.crc15);
        EXPECT_EQ(can::crcOfBits(u.data(), u.size(), 17, 0), c.crc17);
        EXPECT_EQ(can::crcOfBits(u.data(), u.size(), 17, 1u << 16), c.crc17iso);
        EXPECT_EQ(can::crcOfBits(u.data(), u.size(), 21, 0), c.crc21);
        EXPECT_EQ(can::crcOfBits(u.data(), u.size(), 21, 1u << 20), c.crc21iso);
    }
}

TEST(CanSettings, RatesAndSamplePointFollowTheRoundingRules) {
    EXPECT_EQ(can::bitRateFromSetting(3), 5000);
    EXPECT_EQ(can::bitRateFromSetting(5), 5000);
    EXPECT_EQ(can::bitRateFromSetting(500), 500000);
    EXPECT_EQ(can::bitRateFromSetting(6000), 5000000);
    // Data rate: 250-kbit/s steps from option bits 9-14, else 500-kbit/s steps from bits 10-14.
    EXPECT_EQ(can::dataRateFromSettings(45u << 9, 1u << 12), 10000);
    EXPECT_EQ(can::dataRateFromSettings(3u << 9, 1u << 12), 1000);
    EXPECT_EQ(can::dataRateFromSettings(3u << 10, 0), 2000);
    EXPECT_EQ(can::dataRateFromSettings(31u << 10, 0), 10000);
    EXPECT_EQ(can::dataRateFromSettings(0, 0), 500);
    EXPECT_EQ(can::samplePointFromSetting(65), 80);
    EXPECT_EQ(can::samplePointFromSetting(90), 80);
    EXPECT_EQ(can::samplePointFromSetting(70), 70);
    EXPECT_EQ(can::samplePointFromSetting(75 | (16 << 8)), 75);
}

TEST(CanSettings, OlderLayoutIsMigratedOnce) {
    struct Case {
        uint16_t old;
        uint16_t migrated;
    };
    const Case cases[] = {
        {0x0000, 0x29 | (2 << 1)},        // CAN_L line
        {0x0010, 0x29 | (1 << 1)},        // bit 4: CAN_H line
        {0x0004, 0x29 | 0x10 | (2 << 1)}, // bit 2: publish the bit time
        {0x00A6, 0x00A6},                 // current layout: untouched
    };
    for (const Case& c : cases) {
        DecodeDataSetting ctx;
        memset(&ctx, 0, sizeof ctx);
        ctx.settingsFlags = c.old;
        ctx.settingWords[1] = 0x12345678;
        can::migrateSettings(&ctx);
        EXPECT_EQ(ctx.settingsFlags, c.migrated) << c.old;
        if (!(c.old & 0x20)) {
            EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x76543210u);
            EXPECT_EQ(uint32_t(ctx.settingWords[2]), 0x00ECBA98u);
        } else {
            EXPECT_EQ(uint32_t(ctx.settingWords[1]), 0x12345678u);
        }
    }
}

TEST(CanSettings, ChannelNamesFollowTheLineKind) {
    DecodeDataSetting ctx;
    memset(&ctx, 0, sizeof ctx);
    ctx.roleChannels[0] = 3;
    ctx.roleChannels[1] = 5;
    char text[32];
    const struct {
        uint16_t mode;
        int role;
        const char* expected;
    } cases[] = {{0, 0, "3 CAN_H"}, {0, 1, "5 CAN_L"}, {1, 0, "3 CAN_H"}, {2, 0, "3 CAN_L"}, {3, 0, "3 Tx"}};
    for (const auto& c : cases) {
        ctx.settingsFlags = uint16_t(c.mode << 1 | 0x20);
        ASSERT_EQ(can::channelName(&ctx, c.role, text, sizeof text), 1);
        EXPECT_STREQ(text, c.expected);
    }
}
