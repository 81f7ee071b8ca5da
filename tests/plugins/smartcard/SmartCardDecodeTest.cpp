// The smart-card decoder over lines the python encoder writes: one table of
// captures and settings (each older settings version, RST during a character,
// the clocks per ETU, a timeout between two characters, no CLK, no RST, a
// parity error, an initial parser state, both conventions), then the settings
// errors and the context the UART decode borrows, given back on every path.
#include "engine/plugins/PluginInterface.h"
#include "plugins/smartcard/VkSmartCard.h"
#include "tests/plugins/smartcard/SmartCardLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

using namespace smartcard;
using namespace smartcardtest;

namespace {

// The items as short words: S, D<byte>/<clocks>, OK, NG, E, RST, TO<gap>, F (idle).
std::string itemWords(const DecodeDataSetting& c, int32_t n) {
    std::string s;
    char t[32];
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t code = c.resultCodes[i];
        switch (kindOf(code)) {
        case kTimeout:
            snprintf(t, sizeof t, "TO%u", code & 0xFFFFF);
            break;
        case kReset:
            snprintf(t, sizeof t, "RST");
            break;
        case kEnd:
            snprintf(t, sizeof t, "E");
            break;
        case kParityResult:
            snprintf(t, sizeof t, "%s", code & 1 ? "OK" : "NG");
            break;
        case kDataByte:
            snprintf(t, sizeof t, "D%02X/%u", code & 0xFF, (code >> 8) & 0xFFFFF);
            break;
        case kCharStart:
            snprintf(t, sizeof t, "S");
            break;
        case kIdleItem:
            snprintf(t, sizeof t, "F");
            break;
        default:
            snprintf(t, sizeof t, "?%08X", code);
        }
        s += s.empty() ? t : std::string(" ") + t;
    }
    return s;
}

// The settings of a case, applied over the defaults.
using Tweak = std::function<void(DecodeDataSetting&)>;

void setVersion(DecodeDataSetting& c, int v) {
    c.settingWords[kMainWord] =
        int32_t((uint32_t(c.settingWords[kMainWord]) & 0x00FFFFFFu) | uint32_t(v) << 24);
}

struct DecodeCase {
    const char* name;
    QStringList encoder;
    Tweak tweak;
    const char* items;
};

const char kTwoBytes[] = "F RST S D3B/372 OK E F S D00/372 OK E F F F F";

const DecodeCase kDecodeCases[] = {
    {"defaults, baud detected", {"rst", "b:3B", "b:00"}, nullptr, kTwoBytes},
    {"fixed baud",
     {"rst", "b:3B", "b:00"},
     [](DecodeDataSetting& c) { c.settingWords[kOptionWord] |= 9600; },
     kTwoBytes},
    {"version 0 takes the defaults",
     {"rst", "b:3B", "b:00"},
     [](DecodeDataSetting& c) {
         c.settingWords[kMainWord] = 0x00000005;
         c.settingWords[kOptionWord] = 0x00FFFFFF;
         c.roleChannels[kDataChannelRole] = 9;
     },
     kTwoBytes},
    {"version 1 turns CLK and RST on and takes the roles' channels",
     {"rst", "b:3B", "b:00"},
     [](DecodeDataSetting& c) {
         setVersion(c, 1);
         c.settingWords[kOptionWord] = 0;
         c.roleChannels[kClkChannelRole] = c.roleChannels[kDataChannelRole] =
             c.roleChannels[kRstChannelRole] = 7;
     },
     kTwoBytes},
    {"version 3 with a damaged CLK role takes the default channel",
     {"rst", "b:3B", "b:00"},
     [](DecodeDataSetting& c) {
         setVersion(c, 3);
         c.roleChannels[0] = 100000;
         c.roleChannels[kClkChannelRole] = 7;
     },
     kTwoBytes},
    {"version 5 keeps its channels, gets the timeout and the Reset state",
     {"rst", "b:3B", "b:00"},
     [](DecodeDataSetting& c) {
         setVersion(c, 5);
         c.settingWords[kMainWord] = int32_t((uint32_t(c.settingWords[kMainWord]) & 0xFFFF0000u) | 3);
         c.settingWords[kOptionWord] |= int32_t(0x70000000);
         c.roleChannels[0] = c.roleChannels[1] = c.roleChannels[2] = 9;
     },
     kTwoBytes},
    {"RST while a character is open",
     {"rst", "b:3B", "rstin:00:5"},
     nullptr,
     "F RST S D3B/372 OK E F S D00/372 E RST OK F F F F"},
    {"another clock rate conversion",
     {"--etu", "512", "rst", "b:3B", "b:00"},
     nullptr,
     "F RST S D3B/512 OK E F S D00/512 OK E F F F F"},
    {"a timeout between two characters",
     {"rst", "b:3B", "idle:18", "b:00"},
     [](DecodeDataSetting& c) {
         c.settingWords[kMainWord] = int32_t((uint32_t(c.settingWords[kMainWord]) & 0xFFFF0000u) | 10);
     },
     "F RST S D3B/372 OK E TO20 F S D00/372 OK E F F F F"},
    {"no CLK: no clock count, no timeout",
     {"rst", "b:3B", "idle:18", "b:00"},
     [](DecodeDataSetting& c) {
         c.settingWords[kMainWord] = int32_t((uint32_t(c.settingWords[kMainWord]) & 0xFFFF0000u) | 10);
         c.settingWords[kOptionWord] &= ~int32_t(kClkUsed);
     },
     "F RST S D3B/0 OK E F S D00/0 OK E F F F F"},
    {"a CLK line that never moves",
     {"--no-clk", "rst", "b:3B", "b:00"},
     nullptr,
     "F RST S D3B/0 OK E F S D00/0 OK E F F F F"},
    {"no RST",
     {"rst", "b:3B", "b:00"},
     [](DecodeDataSetting& c) { c.settingWords[kOptionWord] &= ~int32_t(kRstUsed); },
     "F S D3B/372 OK E F S D00/372 OK E F F F F"},
    {"a parity error", {"rst", "b:3B", "p:A4"}, nullptr, "F RST S D3B/372 OK E F S DA4/372 NG E F F F F"},
    {"initial state APDU.CLA decodes the same bytes",
     {"rst", "b:3B", "b:00"},
     [](DecodeDataSetting& c) { c.settingWords[kOptionWord] |= int32_t(9u << 28); },
     kTwoBytes},
    {"inverse convention read with even parity",
     {"--inverse", "rst", "b:3F", "b:A4"},
     nullptr,
     "F RST S D03/372 NG E F S DDA/372 NG E F F F F"},
    {"inverse convention with Invert Bits",
     {"--inverse", "rst", "b:3F", "b:A4"},
     [](DecodeDataSetting& c) { c.settingWords[kOptionWord] |= int32_t(kInvertBits); },
     "F RST S D03/372 OK E F S DDA/372 OK E F F F F"},
};

class SmartCardDecode : public ::testing::Test {
protected:
    void SetUp() override {
        if (pythonProgram().isEmpty())
            GTEST_SKIP() << "python3 not installed";
        ASSERT_TRUE(m_dir.isValid());
    }
    // The capture, then a fresh record with the defaults and the case's changes.
    bool prepare(const QStringList& encoder, const Tweak& tweak) {
        m_sent = encode(m_dir, encoder);
        if (!m_sent.ok)
            return false;
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = kRate;
        writeDefaults(&m_ctx);
        if (tweak)
            tweak(m_ctx);
        return true;
    }
    QTemporaryDir m_dir;
    Sent m_sent;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkSmartCard m_dec;
};

} // namespace

TEST_F(SmartCardDecode, CapturesAndSettingsGiveTheirItems) {
    for (const DecodeCase& k : kDecodeCases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(prepare(k.encoder, k.tweak));
        const int32_t n = m_dec.analysis(&m_ctx);
        EXPECT_EQ(itemWords(m_ctx, n), k.items);
        EXPECT_STREQ(m_dec.settingsError(), "");
        // Every record leaves the decode at the current version.
        EXPECT_EQ(uint32_t(m_ctx.settingWords[kMainWord]) >> 24, 6u);
        // Items stay in order, a timeout before the idle item it falls before.
        for (int32_t i = 1; i < n; ++i)
            ASSERT_LE(m_ctx.resultPositions[i - 1], m_ctx.resultPositions[i]) << "item " << i;
        // A character's start item sits on its start edge.
        size_t b = 0;
        for (int32_t i = 0; i < n && b < m_sent.bytes.size(); ++i)
            if (kindOf(m_ctx.resultCodes[i]) == kCharStart)
                EXPECT_EQ(m_ctx.resultPositions[i], m_sent.bytes[b++].start);
    }
}

// Where the items of one case fall: a reset on its edge, a character's end at
// its stop position ten bits after the start edge, a timeout midway between
// the first character's stop position and the second start.
TEST_F(SmartCardDecode, ItemsFallWhereTheLinesSayAndTheRecordIsMigrated) {
    ASSERT_TRUE(prepare({"rst", "b:3B", "idle:18", "b:00"}, [](DecodeDataSetting& c) {
        setVersion(c, 5);
        c.settingWords[kMainWord] = int32_t((uint32_t(c.settingWords[kMainWord]) & 0xFFFF0000u) | 10);
        c.settingWords[kOptionWord] |= int32_t(0x90000000u) | 9600;
    }));
    // Version 5 had no timeout of its own: it becomes 9600 ETU, so no timeout item.
    int32_t n = m_dec.analysis(&m_ctx);
    EXPECT_EQ(itemWords(m_ctx, n), "F RST S D3B/372 OK E F S D00/372 OK E F F F F");
    EXPECT_EQ(m_ctx.settingWords[kMainWord], 0x06002580);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kOptionWord]), 0x09000000u | 9600u);

    m_ctx.settingWords[kMainWord] = 0x06000000 | 10;
    n = m_dec.analysis(&m_ctx);
    ASSERT_EQ(itemWords(m_ctx, n), "F RST S D3B/372 OK E TO20 F S D00/372 OK E F F F F");
    const double bit = 0.9984 * double(kRate) / 9600.0;
    EXPECT_EQ(m_ctx.resultPositions[1], m_sent.resets[0]);
    const int64_t stop = int64_t(double(m_sent.bytes[0].start) + 10 * bit);
    EXPECT_EQ(m_ctx.resultPositions[5], stop);
    EXPECT_EQ(m_ctx.resultPositions[6], (stop + m_sent.bytes[1].start) / 2);
    EXPECT_EQ(m_ctx.roleCount, 3);
}

TEST_F(SmartCardDecode, RolesFollowTheLinesInUse) {
    ASSERT_TRUE(prepare({"rst", "b:3B"}, [](DecodeDataSetting& c) {
        c.settingWords[kOptionWord] &= ~int32_t(kRstUsed);
        c.roleChannels[kClkChannelRole] = 0;
        c.roleChannels[kDataChannelRole] = 1;
        c.roleChannels[kRstChannelRole] = 2;
    }));
    m_dec.analysis(&m_ctx);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(m_ctx.roleChannels[2], -1);
    char text[32];
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "1 DATA");
    EXPECT_EQ(channelName(&m_ctx, 2, text, sizeof text), 0);
}

namespace {

struct SettingsErrorCase {
    const char* name;
    QStringList encoder;
    Tweak tweak;
    const char* error; // the start of the text
};

const SettingsErrorCase kSettingsErrors[] = {
    {"no baud found on a quiet line", {"idle:40"}, nullptr, "No baud rate could be found"},
    {"a baud above the sample rate",
     {"rst", "b:3B"},
     [](DecodeDataSetting& c) {
         c.settingWords[kOptionWord] |= 0xFFFFFF;
         c.sampleRate = 16000000;
     },
     "The baud rate is above"},
    {"a sample rate of 0",
     {"rst", "b:3B"},
     [](DecodeDataSetting& c) { c.sampleRate = 0; },
     "The sample rate is 0"},
    {"a DATA channel past the analyzer's",
     {"rst", "b:3B"},
     [](DecodeDataSetting& c) { c.roleChannels[kDataChannelRole] = 4000; },
     "The DATA channel"},
};

} // namespace

TEST_F(SmartCardDecode, SettingsThatCannotDecodeGiveNoItemsAndTheirError) {
    for (const SettingsErrorCase& k : kSettingsErrors) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(prepare(k.encoder, k.tweak));
        const DecodeDataSetting before = m_ctx;
        EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
        EXPECT_EQ(std::string(m_dec.settingsError()).rfind(k.error, 0), 0u) << m_dec.settingsError();
        EXPECT_EQ(memcmp(before.settingWords, m_ctx.settingWords, sizeof before.settingWords), 0);
        EXPECT_EQ(m_ctx.settingsFlags, before.settingsFlags);
    }
}

namespace {

// Sets the abort word at the n-th call of the sample callback.
int64_t g_abortAtCall = -1;
int32_t* g_abortWord = nullptr;
int64_t abortingSampleState(int64_t position, uint8_t state[16]) {
    if (g_abortAtCall >= 0 && --g_abortAtCall < 0)
        *g_abortWord = 1;
    return fakehost::sampleState(position, state);
}

} // namespace

// The words lent to the UART decode come back as they were: after a whole
// decode, and after a stop at every stage of one.
TEST_F(SmartCardDecode, TheBorrowedContextComesBackOnEveryPath) {
    ASSERT_TRUE(prepare({"rst", "b:3B", "b:00", "b:A4"}, [](DecodeDataSetting& c) {
        c.settingsFlags = uint16_t(0x2080 | uart::kFlagMsbFirst | uart::kFlagTwoDirections);
        c.settingWords[kOptionWord] |= int32_t(0xB0000000u);
    }));
    m_ctx.sampleStateCallback = abortingSampleState;
    g_abortWord = &m_abort;
    const DecodeDataSetting before = m_ctx;
    g_abortAtCall = -1;
    const int32_t whole = m_dec.analysis(&m_ctx);
    EXPECT_GT(whole, 0);
    // A decode of current settings writes nothing of its record but the results and the progress.
    const size_t results = offsetof(DecodeDataSetting, resultCodes),
                 past = offsetof(DecodeDataSetting, reserved312);
    EXPECT_EQ(memcmp(&before, &m_ctx, results), 0);
    EXPECT_EQ(memcmp(reinterpret_cast<const char*>(&before) + past,
                     reinterpret_cast<const char*>(&m_ctx) + past,
                     offsetof(DecodeDataSetting, progress) - past),
              0);
    // Far enough to stop in the edge walk, the detection and the UART decode.
    for (int64_t at : {1, 20, 2000, 20000, 60000, 120000, 200000}) {
        SCOPED_TRACE(at);
        m_abort = 0;
        g_abortAtCall = at;
        const int32_t n = m_dec.analysis(&m_ctx);
        g_abortAtCall = -1;
        EXPECT_TRUE(n == 0 || n == whole);
        EXPECT_EQ(m_ctx.settingsFlags, before.settingsFlags);
        EXPECT_EQ(memcmp(before.roleChannels, m_ctx.roleChannels, sizeof before.roleChannels), 0);
        EXPECT_EQ(memcmp(before.settingWords, m_ctx.settingWords, sizeof before.settingWords), 0);
    }
    m_abort = 0;
}

TEST_F(SmartCardDecode, AStopBeforeTheDecodeGivesNoItems) {
    ASSERT_TRUE(prepare({"rst", "b:3B"}, nullptr));
    EXPECT_GT(m_dec.analysis(&m_ctx), 0);
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}
