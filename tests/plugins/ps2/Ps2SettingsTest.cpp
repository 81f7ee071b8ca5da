// The settings block as the decode reads it: the two older layouts brought to
// the current one, the defaults, the channel names, and a sample rate of 0.
#include "Ps2Kit.h"

#include "engine/plugins/DecodeMessage.h"
#include "plugins/ps2/PS2Analysis.h"

#include <cstring>
#include <string>

using namespace ps2test;

namespace {

// The settings block before and after a decode: `options`, `colour` and `mode` are words 0, 1 and
// 2, whatever those words mean in the row's layout.
struct LayoutCase {
    const char* name;
    uint16_t flags;
    uint32_t options, colour, mode;
    uint32_t wantOptions, wantColour, wantMode;
};

// In the first layout word 0 moves to bit 8, word 1 to bit 12, word 2 stays in the low byte and
// flag bit 2 becomes bit 19: 0x200 + 0x1000 + 0x64 + 0x80000, with 0x140000 added, is 0x1C1264. In
// the second, the low half of word 1 is kept, bit 1 of word 0 becomes bit 19 and word 2 is
// dropped. Words 1 and 2 then read 0.
const LayoutCase kLayoutCases[] = {
    {"first layout, Matlab flag set", 0x0005, 0x2, 0x1, 0x64, 0x1C1264, 0, 0},
    {"first layout, Matlab flag clear", 0x0001, 0x3, 0x6, 0x21, 0x146321, 0, 0},
    {"second layout, Matlab bit set", 0x8001, 0x2, 0xFFFF1046, 0x5, 0x1C1046, 0, 0},
    {"second layout, Matlab bit clear", 0x8001, 0x1, 0x2146, 0x0, 0x142146, 0, 0},
    {"current layout stays", 0xA001, 0x10046, 0x0, 0x0, 0x10046, 0, 0},
    {"current layout, valid bit clear", 0xA000, 0x240046, 0x0, 0x0, 0x240046, 0, 0},
    {"unknown marker: the defaults, the older words kept", 0x5001, 0x10046, 0x77, 0x9, 0x240046, 0x77, 0x9},
};

} // namespace

TEST_F(Ps2PluginTest, LayoutsAreBroughtToTheCurrentOne) {
    // `install` copies the changes, so the capture outlives this temporary line and serves every
    // row.
    Ps2Line().install();
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        m_ctx.settingsFlags = c.flags;
        m_ctx.settingWords[0] = int32_t(c.options);
        m_ctx.settingWords[1] = int32_t(c.colour);
        m_ctx.settingWords[2] = int32_t(c.mode);
        // The items don't matter here; the decode writes the converted settings back into `m_ctx`,
        // and those are checked.
        decode();
        EXPECT_EQ(m_ctx.settingsFlags, 0xA001);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), c.wantOptions);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[1]), c.wantColour);
        EXPECT_EQ(uint32_t(m_ctx.settingWords[2]), c.wantMode);
    }
}

TEST_F(Ps2PluginTest, DefaultsChannelNamesAndInfo) {
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // A value other than 0 beforehand shows that the defaults really clear this word.
    ctx.settingWords[1] = 0x1234;
    EXPECT_EQ(defaultSettings(&ctx), 1);
    // The defaults leave the valid bit 0 clear; a decode sets it, giving 0xA001.
    EXPECT_EQ(ctx.settingsFlags, 0xA000);
    EXPECT_EQ(ctx.roleChannels[0], 0);
    EXPECT_EQ(ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(ctx.settingWords[0]), 0x240046u);
    EXPECT_EQ(ctx.settingWords[1], 0);
    EXPECT_EQ(ctx.dialogResult, VQ_DIALOG_ACCEPTED);

    ctx.roleChannels[0] = 3;
    ctx.roleChannels[1] = 12;
    char text[32];
    EXPECT_EQ(channelName(&ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 Clock");
    EXPECT_EQ(channelName(&ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "12 Data");
    // Filled first, so that the empty text below proves the call wrote to the buffer even though
    // it returned 0.
    strcpy(text, "x");
    EXPECT_EQ(channelName(&ctx, 2, text, sizeof text), 0);
    EXPECT_STREQ(text, "");

    PluginInfo info{};
    ASSERT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "PS/2");
    EXPECT_EQ(getPluginInfo(nullptr), 0);
}

namespace {
// The message hook is a plain function with nowhere to carry state, so it leaves the text in this
// global for the test to read.
std::string g_ps2Message;
void ps2TakeMessage(const char* title, const char* text) {
    g_ps2Message = std::string(title) + ": " + text;
}
} // namespace

// Every direction decision is a time at the sample rate: without one the
// decode says so and stores nothing.
TEST(Ps2Decoder, SampleRateZeroIsASettingsError) {
    Ps2Line line;
    line.device(0x1C);
    line.install();
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
    fakehost::initContext(&ctx, &abortWord);
    // The defaults select Other mode, which the count of 6 further down depends on.
    ps2dec::writeDefaults(&ctx);
    ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    ctx.captureEnd = fakehost::capture().tail;
    vqplugin::setDecodeMessageHook(ps2TakeMessage);
    PS2_Analysis decoder;
    ctx.sampleRate = 0;
    g_ps2Message.clear();
    EXPECT_EQ(decoder.analysis(&ctx), 0);
    EXPECT_EQ(g_ps2Message, std::string("PS/2: ") + ps2dec::settingsErrorText());
    // The same decoder and capture with the rate back: one device frame gives five items and the
    // closing idle item, and no message.
    ctx.sampleRate = kRate;
    g_ps2Message.clear();
    EXPECT_EQ(decoder.analysis(&ctx), 6);
    EXPECT_EQ(g_ps2Message, "");
    // Taken out again so that messages of later tests don't end up in this test's global.
    vqplugin::setDecodeMessageHook(nullptr);
}
