// The PDM plug-in through its exports, loaded from plugin/x64 as the host
// loads it: its description, its defaults decoding a microphone at the rate
// its quick set-up proposes, the item texts and the drawing.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/pdm/VkPDM.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Calls the library's exported functions by name against the fixture's m_ctx and a fake host
// capture. The decoding test is one chain: DefaultSettings fills the settings, GetQuickSetInfo
// supplies the sample rate, Analysis turns the capture into results, and DataConv and DrawItQ then
// read those results, so its steps can't be reordered.
class PdmPlugin : public PluginLibraryTest {
protected:
    PdmPlugin() : PluginLibraryTest("VqPDM64.so") {}
};

TEST_F(PdmPlugin, DescribesItself) {
    PluginInfo info;
    // The fill pattern makes a field that the plug-in leaves unwritten show up as a wrong value,
    // where zeroed memory could hide it.
    memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_STREQ(info.name, "PDM");
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    QuickSetInfo q = {};
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q), 1);
    EXPECT_EQ(q.channelCount, 2u);
    EXPECT_EQ(q.level, 900u);
    EXPECT_EQ(q.sampleRate, 50000000u);
    char name[32];
    ASSERT_EQ(fn<PFN_GetDisplayName>("GetDisplayName")(name), 1);
    EXPECT_STREQ(name, "PDM");
    m_ctx.roleChannels[0] = 4;
    m_ctx.roleChannels[1] = 5;
    char text[64];
    fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text);
    EXPECT_STREQ(text, "4 CLK");
    fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text);
    EXPECT_STREQ(text, "5 DATA");
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,L,R,Information");
}

TEST_F(PdmPlugin, DefaultsDecodeAMicrophoneAtTheQuickSetRate) {
    // Both channels start at 7, so the 0 and 1 expected below can only come from DefaultSettings.
    m_ctx.roleChannels[0] = 7;
    m_ctx.roleChannels[1] = 7;
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleChannels[1], 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[pdm::kModeWord]), pdm::kDialogMode);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[pdm::kRateWord]), pdm::kDefaultRate);
    EXPECT_EQ(m_ctx.settingsFlags, 0); // the host marks them valid when it keeps them

    // A mono microphone of all ones latched on rising edges, clock 3.125 MHz at 50 MHz.
    fakehost::Capture& c = fakehost::capture();
    // Each entry is a position and the line levels from there on: bit 0 is the clock and bit 1 the
    // data. 2 is clock low with data high, 3 is both high, so the data stays at one throughout.
    c.changes = {{0, 2}};
    int64_t t = 100;
    for (int i = 0; i < 16 * 20; ++i, t += 16) {
        c.changes.push_back({t, 3});
        c.changes.push_back({t + 8, 2});
    }
    c.tail = t + 8;
    QuickSetInfo q = {};
    fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&q);
    m_ctx.sampleRate = int64_t(q.sampleRate);
    m_ctx.PositionTable[0] = uint64_t(c.tail);
    m_ctx.captureEnd = c.tail;
    m_ctx.roleCount = 2;
    // Takes the host's part, since DefaultSettings left the flags at 0.
    m_ctx.settingsFlags = pdm::kSettingsValid;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    // 320 rising edges give one result each, plus one at index 0 that has no item text. The 20
    // samples found below mean 16 clocks to a sample.
    ASSERT_EQ(n, 16 * 20 + 1);
    int samples = 0, steady = 0;
    for (int32_t i = 0; i < n; ++i)
        if (m_ctx.resultCodes[i] & pdm::kHasSample) {
            ++samples;
            // The sample field carries an offset of 0x8000, so a steady value of 4096 is stored as
            // 36864. The first two samples differ while the filter settles.
            steady += pdm::sampleField(m_ctx.resultCodes[i]) == 0x8000 + 4096;
        }
    EXPECT_EQ(samples, 20);
    EXPECT_EQ(steady, 18); // from the third window on

    char text[32];
    auto dataConv = fn<PFN_DataConv>("DataConv");
    EXPECT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[1], text, sizeof text), 1);
    EXPECT_STREQ(text, "L:1");
    EXPECT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[0], text, sizeof text), 0);

    // The row drawn: a band over the ruler, into the host's recorder.
    m_ctx.hostResultCodes = m_ctx.resultCodes;
    m_ctx.hostResultPositions = m_ctx.resultPositions;
    VqG_Recorder rec;
    ASSERT_TRUE(VqG_RecorderInit(&rec));
    const PluginRect rect = {0, 0, 300, 120};
    ASSERT_EQ(fn<PFN_DrawItQ>("DrawItQ")(&m_ctx, &rec, &rect, 0, c.tail, n), 1);
    int texts = 0;
    for (int32_t i = 0; i < rec.count; ++i)
        if (rec.objects[i]->kind == VQG_TEXT_OUT &&
            strcmp(reinterpret_cast<const VqG_TextOut*>(rec.objects[i])->text, "Max: 4096") == 0)
            ++texts;
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(fn<PFN_DrawItQ>("DrawItQ")(nullptr, &rec, &rect, 0, c.tail, n), 1);
    // A null context still returns 1, but the objects of the previous drawing are gone from the
    // recorder.
    EXPECT_EQ(rec.count, 0);
    VqG_RecorderRelease(&rec);
}

} // namespace
