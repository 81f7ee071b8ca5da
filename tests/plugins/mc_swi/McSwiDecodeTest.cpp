// Decoding generated SWI traffic into result codes, one table of named cases:
// each names the generator's case and the items its bytes should give.
#include "McSwiPlugin.h"

#include <cstring>
#include <string>

using namespace switest;

namespace {

// A run of the generator's bytes from `first` on, one letter an item: F
// command flag, T transmit, I idle, S sleep, R reserved flag, L count, O
// opcode, 1 Param1, 2 Param2, D data (indexes from 0), K right CRC, X wrong
// CRC. `row` is the command row of a command packet's count, opcode and parameters.
struct SwiRun {
    int first;
    int row;
    std::string kinds;
};

struct SwiDecodeCase {
    const char* name;
    std::vector<SwiRun> runs;
    bool cutByCursorA = false;
};

uint32_t kindOfLetter(char c) {
    switch (c) {
    case 'F':
        return 0x0C;
    case 'T':
        return 0x0B;
    case 'I':
        return 0x0A;
    case 'S':
        return 0x09;
    case 'R':
        return 0x0D;
    case 'L':
        return 0x08;
    case 'O':
        return 0x07;
    case '1':
        return 0x06;
    case '2':
        return 0x05;
    case 'D':
        return 0x04;
    case 'K':
        return 0x03;
    default:
        return 0x02;
    }
}

// The items the runs give over the case's bytes, after the opening idle and the wake.
std::vector<SwiItem> expectedItems(const SwiCase& c, const SwiDecodeCase& d) {
    std::vector<SwiItem> items = {
        {0, 0x0F000000u}, {c.changes[1].position, kWakeStart}, {c.changes[2].position, kWakeEnd}};
    int lastSet = 1;
    for (const SwiRun& run : d.runs) {
        const bool command = run.kinds.find('F') != std::string::npos;
        uint32_t data = 0;
        for (size_t i = 0; i < run.kinds.size(); ++i) {
            const SwiSent& b = c.bytes[size_t(run.first) + i];
            const char letter = run.kinds[i];
            uint32_t code = setOf(b.set) | kindOfLetter(letter) << 24 | b.value;
            if (command && strchr("LO12", letter))
                code |= uint32_t(run.row) << 16;
            if (letter == 'D')
                code |= (data++ & 0xFF) << 8;
            items.push_back({b.start, code});
            items.push_back({b.end, setOf(b.set) | 0x0F000000u});
        }
    }
    if (!c.bytes.empty())
        lastSet = c.bytes.back().set;
    items.push_back({d.cutByCursorA ? c.cursor : c.tail, setOf(lastSet) | 0x0F000000u});
    return items;
}

const SwiDecodeCase kSwiDecodeCases[] = {
    {"wake", {}},
    {"command right CRC", {{0, 29, "FLO122KK"}}},
    {"command wrong CRC", {{0, 29, "FLO122XX"}}},
    // The response follows the transmit flag in the same packet, in the device's set.
    {"transmit and response", {{0, 0, "T"}, {1, 0, "LDDDDKK"}}},
    {"idle flag", {{0, 0, "I"}}},
    {"sleep flag", {{0, 0, "S"}}},
    {"reserved flag", {{0, 0, "R"}}},
    // A one-byte flag's packet takes the bytes after it and shows only its flag.
    {"bytes after a one-byte flag", {{0, 0, "I"}}},
    // ECDH with Param2 under mask F0FF, Nonce with Param1 under mask FE, Read.
    {"parameter masks", {{0, 5, "FLO122KK"}, {8, 23, "FLO122KK"}, {16, 35, "FLO122DKK"}}},
    // Opcode 0x99 matches no row: the Random row stays.
    {"unknown opcode", {{0, 29, "FLO122KK"}, {8, 29, "FLO122KK"}}},
    {"turnaround end", {{0, 29, "FLO122KK"}, {8, 0, "S"}}},
    // One sample short of the turnaround: the sleep byte joins the command.
    {"below the turnaround", {{0, 29, "FLO122DXX"}}},
    // Pulses out of both sets disarm the machine and leave no item.
    {"pulses between the sets", {{0, 0, "S"}}},
    // 300 bytes: past the 256-byte buffer nothing is lost and the CRC still checks.
    {"over-long packet", {{0, 0, "T"}, {1, 0, "L" + std::string(297, 'D') + "KK"}}},
    // Cut by the range end: count, opcode, parameters and data, no CRC check.
    {"range end", {{0, 29, "FLO122DD"}}, true},
};

} // namespace

TEST_F(McSwiPluginTest, GeneratedTrafficDecodesAsTheTableSays) {
    std::string why;
    const auto& cases = generatedCases(&why);
    if (cases.empty())
        GTEST_SKIP() << why;
    for (const SwiDecodeCase& d : kSwiDecodeCases) {
        SCOPED_TRACE(d.name);
        const auto found = cases.find(d.name);
        ASSERT_NE(found, cases.end());
        const SwiCase& c = found->second;
        c.install();
        m_ctx.settingWords[0] = 0;
        if (d.cutByCursorA) {
            m_ctx.settingWords[0] = int32_t(2u << 20); // to Cursor A
            m_ctx.PositionTable[2] = uint64_t(c.cursor);
        }
        int32_t count = 0;
        const std::vector<SwiItem> items = decodeAll(&count);
        const std::vector<SwiItem> expected = expectedItems(c, d);
        EXPECT_EQ(count, int32_t(expected.size()) - 1); // the closing idle is not counted
        EXPECT_EQ(items, expected);
    }
}

// Nanoseconds become samples without a whole nanoseconds-per-sample step:
// at 2 GHz (0.5 ns a sample) the same traffic, 200 times finer, decodes alike.
TEST_F(McSwiPluginTest, RatesAboveOneGigahertzKeepTheirTimings) {
    std::string why;
    const auto& cases = generatedCases(&why);
    if (cases.empty())
        GTEST_SKIP() << why;
    const SwiCase& c = cases.at("transmit and response");
    c.install();
    const std::vector<SwiItem> slow = decodeAll();
    ASSERT_GT(slow.size(), 10u);
    c.install(200);
    m_ctx.sampleRate = 2000000000;
    std::vector<SwiItem> fast = decodeAll();
    ASSERT_EQ(fast.size(), slow.size());
    for (size_t i = 0; i < fast.size(); ++i) {
        EXPECT_EQ(fast[i].code, slow[i].code) << i;
        EXPECT_EQ(fast[i].pos, slow[i].pos * 200) << i;
    }
}

// A rate of 0 or a channel past the capture is a settings error said by one
// item; a refused, an empty or a stopped decode gives no count without views.
TEST_F(McSwiPluginTest, SettingsErrorsAndRefusedDecodes) {
    std::string why;
    const auto& cases = generatedCases(&why);
    if (cases.empty())
        GTEST_SKIP() << why;
    const SwiCase& c = cases.at("command right CRC");
    c.install();

    m_ctx.sampleRate = 0;
    std::vector<SwiItem> items = decodeAll();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].code, 0x01000E00u);
    EXPECT_EQ(text(items[1].code).substr(0, 14), "Settings error");
    m_ctx.sampleRate = kRate;
    m_ctx.roleChannels[0] = 200;
    EXPECT_EQ(decodeAll().size(), 3u);
    m_ctx.roleChannels[0] = 0;

    // Start and end on the same cursor: an empty range, no items and no report.
    m_ctx.settingWords[0] = int32_t(2u << 16 | 2u << 20);
    m_ctx.PositionTable[2] = 5000;
    int32_t count = -1;
    EXPECT_TRUE(decodeAll(&count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(fakehost::reportPieces().empty());
    m_ctx.settingWords[0] = 0;

    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_TRUE(decodeAll(&count).empty());
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(fakehost::reportPieces().empty());
    m_ctx.stopCheckCallback = fakehost::stopCheck;

    // Stopped at once: what was stored is published with its views.
    m_abort = 1;
    items = decodeAll(&count);
    EXPECT_GE(count, 0);
    if (count > 0) {
        EXPECT_NE(m_ctx.resultCodes, nullptr);
        EXPECT_NE(m_ctx.resultPositions, nullptr);
    }
    m_abort = 0;
}

// A stored range selector above 6 names the buffer's head or tail.
TEST_F(McSwiPluginTest, SelectorsPastTheCursorsTakeHeadAndTail) {
    std::string why;
    const auto& cases = generatedCases(&why);
    if (cases.empty())
        GTEST_SKIP() << why;
    cases.at("command right CRC").install();
    const std::vector<SwiItem> whole = decodeAll();
    m_ctx.settingWords[0] = int32_t(9u << 16 | 0xFu << 20);
    EXPECT_EQ(decodeAll(), whole);
}

// The machine carries every field from one batch of changes to the next: with
// inert pulses ahead (each disarms it between the sets) putting a batch's
// first change on each change of the traffic in turn, the items only move.
TEST_F(McSwiPluginTest, BatchBoundariesAnywhereDecodeAlike) {
    std::string why;
    const auto& cases = generatedCases(&why);
    if (cases.empty())
        GTEST_SKIP() << why;
    constexpr int64_t kShift = 30000;
    for (const char* name : {"turnaround end", "below the turnaround", "transmit and response"}) {
        SCOPED_TRACE(name);
        const SwiCase& c = cases.at(name);
        c.install();
        const std::vector<SwiItem> base = decodeAll();
        ASSERT_GT(base.size(), 10u);
        // 2 to 257 changes ahead: every offset in a batch of 256.
        for (int k = 2; k < 258; ++k) {
            SCOPED_TRACE(k);
            auto& capture = fakehost::capture();
            capture.changes.clear();
            // An odd count starts low: the first rise is read as no change,
            // and the pulse after it ends the token opened at the start.
            capture.changes.push_back({0, uint64_t(k % 2 == 0)});
            if (k % 2)
                capture.changes.push_back({10, 1});
            for (int i = 0; i < k / 2; ++i) {
                capture.changes.push_back({20 + i * 200, 0});
                capture.changes.push_back({120 + i * 200, 1});
            }
            for (size_t i = 1; i < c.changes.size(); ++i)
                capture.changes.push_back({c.changes[i].position + kShift, c.changes[i].levels});
            capture.tail = c.tail + kShift;
            const std::vector<SwiItem> items = decodeAll();
            ASSERT_EQ(items.size(), base.size());
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_EQ(items[i].code, base[i].code) << i;
                EXPECT_EQ(items[i].pos, base[i].pos + (i == 0 ? 0 : kShift)) << i;
            }
        }
    }
}
