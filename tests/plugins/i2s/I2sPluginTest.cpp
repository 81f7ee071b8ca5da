// The I2S plug-in through its exports, loaded from plugin/x64 as the host
// loads it: its description, its defaults decoding a stream, the item texts
// and the drawing into the host's recorder.
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/VqG_Recorder.h"
#include "plugins/i2s/VkI2S.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class I2sPlugin : public PluginLibraryTest {
protected:
    I2sPlugin() : PluginLibraryTest("VqI2S64.so") {}
};

TEST_F(I2sPlugin, DescribesItselfAndDecodesWithItsDefaults) {
    PluginInfo info;
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_STREQ(info.name, "I2S");
    EXPECT_EQ(m_lib.resolve("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(m_lib.resolve("InitProc"), nullptr);
    ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(m_ctx.settingsFlags, 1);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[i2s::kModeWord]), i2s::kDefaultMode);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    char text[64];
    fn<PFN_ChannelName>("ChannelName")(&m_ctx, 2, text, sizeof text);
    EXPECT_STREQ(text, "2 SD");

    // Two 16-bit words of each channel in 16-bit slots, I2S framing: SCK bit
    // 0, WS bit 1, SD bit 2, data set on the falling edge.
    fakehost::Capture& c = fakehost::capture();
    c.changes = {{0, 0}};
    const uint16_t words[] = {0x1234, 0xABCD, 0x0F0F, 0x8001, 0x5555, 0xAAAA};
    int64_t t = 8;
    for (int slot = 0; slot < 6; ++slot)
        for (int b = 0; b < 16; ++b, t += 8) {
            // WS one clock ahead of the slot it names.
            const uint64_t ws = uint64_t(((slot * 16 + b + 1) / 16) % 2);
            const uint64_t sd = uint64_t(words[slot] >> (15 - b) & 1);
            c.changes.push_back({t, ws << 1 | sd << 2});
            c.changes.push_back({t + 4, ws << 1 | sd << 2 | 1});
        }
    c.changes.push_back({t, c.changes.back().levels & ~uint64_t(1)});
    c.tail = t + 10;
    m_ctx.PositionTable[0] = uint64_t(c.tail);
    m_ctx.captureEnd = c.tail;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    ASSERT_GE(n, 5);
    EXPECT_EQ(m_ctx.resultCodes[0], i2s::kIdle);
    auto dataConv = fn<PFN_DataConv>("DataConv");
    std::string all;
    for (int32_t i = 1; i < n; ++i) {
        ASSERT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[i], text, sizeof text), 1);
        all += std::string(text) + " ";
    }
    EXPECT_NE(all.find("R:ABCD L:0F0F R:8001 L:5555"), std::string::npos) << all;

    m_ctx.hostResultCodes = m_ctx.resultCodes;
    m_ctx.hostResultPositions = m_ctx.resultPositions;
    VqG_Recorder rec;
    ASSERT_TRUE(VqG_RecorderInit(&rec));
    const PluginRect rect = {0, 0, 300, 160};
    ASSERT_EQ(fn<PFN_DrawItQ>("DrawItQ")(&m_ctx, &rec, &rect, 0, c.tail, n), 1);
    int maxTexts = 0;
    for (int32_t i = 0; i < rec.count; ++i)
        if (rec.objects[i]->kind == VQG_TEXT_OUT &&
            strncmp(reinterpret_cast<const VqG_TextOut*>(rec.objects[i])->text, "Max: ", 5) == 0)
            ++maxTexts;
    EXPECT_EQ(maxTexts, 2);
    VqG_RecorderRelease(&rec);
}

} // namespace
