// The PSI5 plug-in through its exports (fixed answers, defaults, Analysis with
// its width table) and its settings dialog through its object: defaults,
// the version and data-bit lists, the region update, OK and Cancel.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/psi5/Psi5Settings.h"
#include "plugins/psi5/cVqPSI5Dlg.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/psi5/Psi5Line.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>
#include <string>
#include <vector>

using namespace psi5;

namespace {

// Loads the built plug-in library and calls it through its exported functions, so a test sees only
// what a host sees. Derived tests start with the pointers resolved and a two-frame capture
// installed.
class Psi5Plugin : public PluginLibraryTest {
protected:
    Psi5Plugin() : PluginLibraryTest("VqPSI564.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so its failure has to be
        // checked here before anything is resolved from the library.
        if (HasFatalFailure())
            return;
        auto get = [&](const char* name) { return m_lib.resolve(name); };
        getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
        defaultSettings = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
        analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
        channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
        quickSet = reinterpret_cast<PFN_GetQuickSetInfo>(get("GetQuickSetInfo"));
        displayName = reinterpret_cast<PFN_GetDisplayName>(get("GetDisplayName"));
        // The exports looked up inside this check are not called by the tests here; they only have
        // to exist.
        ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                    quickSet && displayName && get("DeleteNotify") && get("DrawIt") && get("ConfigDialog") &&
                    get("SetMsgInfo"));
        // 80 samples per bit at 10 MHz are 8000 ns. Both frames carry an even parity bit: 0xABCDEF
        // has 17 ones and 0x123456 has 9, so a check bit of 1 brings them to 18 and 10.
        psi5test::Line line(80);
        line.frame(0xABCDEF, 24, 1, 1).gap(5).frame(0x123456, 24, 1, 1);
        line.install();
        captureChanged();
        m_ctx.sampleRate = 10000000;
    }
    // Runs even when SetUp stopped early, hence the test for a loaded library before the unload.
    void TearDown() override {
        if (m_lib.isLoaded())
            m_lib.unload();
    }

    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
    PFN_GetDisplayName displayName = nullptr;
};

TEST_F(Psi5Plugin, AnswersDefaultsAndAnalysis) {
    PluginInfo info;
    memset(&info, 0, sizeof info);
    EXPECT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0xDCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "PSI5");
    // Has to hold before the next check, which reads four entries through the pointer.
    ASSERT_NE(info.columnWidths, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 4),
              (std::vector<uint32_t>{150, 120, 200, 0}));
    QuickSetInfo q;
    memset(&q, 0, sizeof q);
    EXPECT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 1600u);
    EXPECT_EQ(q.sampleRate, 10000000u);
    char name[32] = {};
    EXPECT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "PSI5");
    // Index 0 answers with the decoder's name, index 2 with the channel number stored here,
    // written as text.
    m_ctx.roleChannels[2] = 11;
    EXPECT_EQ(channelName(&m_ctx, 0, name, sizeof name), 1);
    EXPECT_STREQ(name, "PSI5");
    EXPECT_EQ(channelName(&m_ctx, 2, name, sizeof name), 1);
    EXPECT_STREQ(name, "11");

    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // The data-bit count sits in bits 10 to 15, here 10; the other two terms fill fields further
    // up in the same word.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), (10u << 10) | (3u << 20) | (4u << 25));
    EXPECT_EQ(m_ctx.settingWords[1], 0x210);
    EXPECT_EQ(m_ctx.settingWords[3], 0);
    EXPECT_EQ(m_ctx.settingWords[4], 1);

    // The same column names with and without the split.
    char text[256] = {};
    EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Data,CRC/Parity,Information");
    // Clears the six bits of the data-bit count and puts 24 there to match the frames in the
    // capture. The other fields keep their defaults.
    m_ctx.settingWords[0] = int32_t((uint32_t(m_ctx.settingWords[0]) & ~(63u << 10)) | (24u << 10));
    // Bit 0 turns the split on and region B's size starts at bit 7. Region A has no size of its
    // own: it gets what is left, 24 - 12 = 12.
    m_ctx.settingWords[4] = 1 | (12 << 7); // region B 12, region A 12
    EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Data,CRC/Parity,Information");

    // One leading idle entry, then five for a frame: start, region B, region A, parity and the
    // idle after it.
    const int32_t n = analysis(&m_ctx);
    ASSERT_EQ(n, 1 + 2 * 5);
    EXPECT_EQ(m_ctx.progress, 1000);
    // Read through the pointer GetPluginInfo handed out earlier: the plug-in changes the table in
    // place, and the split adds a column, so five entries are compared instead of four.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 5),
              (std::vector<uint32_t>{70, 80, 120, 200, 0}));
    // Data goes out least significant bit first, so region B, which comes first, holds the low 12
    // bits of 0xABCDEF (DEF) and region A the high ones (ABC).
    const char* want[] = {"Idle", "Start", "RegB:DEF", "RegA:ABC", "Parity:OK (1)", "Idle"};
    for (int i = 0; i < 6; ++i) {
        char t[64] = {};
        EXPECT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[i], t, sizeof t), 1);
        EXPECT_STREQ(t, want[i]) << i;
    }
}

// Builds the dialog directly on a parameter block, without the plug-in library. The dialog keeps
// working on this block, so the tests read its effects from m_params.
class Psi5Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        memset(&m_params, 0, sizeof m_params);
        m_params.channelCount = 8;
    }
    vqplugin::DecodeParams m_params;
};

TEST_F(Psi5Dialog, FreshBlockDefaultsKeptByCancel) {
    // A zeroed block with -1 in its first word stands for settings nobody has filled in. The
    // defaults end up in the block itself, which is why they are still there after Cancel while
    // dialogAccepted stays 0.
    m_params.settingWords[0] = -1;
    cVqPSI5Dlg dlg(&m_params);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("PSI5 Settings"));
    EXPECT_EQ(dlg.version()->currentText(), QStringLiteral("V2.3"));
    EXPECT_EQ(dlg.dataBits()->count(), 19);
    EXPECT_EQ(dlg.dataBits()->currentText(), QStringLiteral("10"));
    EXPECT_EQ(dlg.customTime()->text(), QStringLiteral("8000"));
    EXPECT_FALSE(dlg.customTime()->isEnabled());
    EXPECT_TRUE(dlg.split()->isChecked());
    // No other region takes bits yet, so region A shows the full 10 data bits.
    EXPECT_EQ(dlg.regionA()->text(), QStringLiteral("10"));
    EXPECT_EQ(dlg.channelText()->text(), QStringLiteral("CH 0"));
    dlg.reject();
    EXPECT_EQ(m_params.dialogAccepted, 0);
    EXPECT_EQ(uint32_t(m_params.settingWords[0]), (10u << 10) | (3u << 20) | (4u << 25));
}

TEST_F(Psi5Dialog, VersionListsRegionsAndOk) {
    loadDefaults(&m_params);
    m_params.settingsFlags = 1;
    // 12 is a length that the long list has and the short one lacks, so the version change below
    // cannot keep it.
    setField(&m_params, kDataBits, 12);
    cVqPSI5Dlg dlg(&m_params);
    EXPECT_EQ(dlg.dataBits()->currentText(), QStringLiteral("12"));
    // V2.3 to V1.3 with 12 bits: the short list, 12 not in it, "8" selected.
    dlg.version()->setCurrentIndex(0);
    QStringList shown;
    for (int i = 0; i < dlg.dataBits()->count(); ++i)
        shown << dlg.dataBits()->itemText(i);
    EXPECT_EQ(shown, (QStringList{"8", "10", "16", "20", "24"}));
    EXPECT_EQ(dlg.dataBits()->currentText(), QStringLiteral("8"));
    // On to V2.0: 8 is not in the long list, its first entry is selected.
    dlg.version()->setCurrentIndex(1);
    EXPECT_EQ(dlg.dataBits()->currentText(), QStringLiteral("10"));
    // 10 is in both lists, so going back to V1.3 keeps the selection instead of falling back to 8.
    dlg.version()->setCurrentIndex(0);
    EXPECT_EQ(dlg.dataBits()->currentText(), QStringLiteral("10"));
    // Entry 0 of the short list is 8, the number the region sums below start from.
    dlg.dataBits()->setCurrentIndex(0);

    // The steps add up, so their order matters: region A goes 8 - 2 = 6, 6 - 4 = 2, 2 - 2 = 0 and
    // 0 - 3 = -3. Messaging entry 1 means 2 bits; in the other lists the index chosen equals the
    // size.
    struct Step {
        int list; // messaging, frame ctrl, status, region B
        int index;
        const char* regionA;
    } steps[] = {{0, 1, "6"}, {1, 4, "2"}, {2, 2, "0"}, {3, 3, "-3  (exceeds # data bits)"}};
    for (const Step& s : steps) {
        dlg.regionList(s.list)->setCurrentIndex(s.index);
        EXPECT_EQ(dlg.regionA()->text(), QLatin1String(s.regionA)) << s.list;
    }
    // Clicked twice: off disables the region lists, on enables them again and leaves the split set
    // for the OK below.
    dlg.split()->click();
    EXPECT_FALSE(dlg.regionList(0)->isEnabled());
    dlg.split()->click();
    EXPECT_TRUE(dlg.regionList(3)->isEnabled());

    dlg.bitRate()->setCurrentIndex(kRateCustom);
    EXPECT_TRUE(dlg.customTime()->isEnabled());
    dlg.customTime()->setText(QStringLiteral("fast"));
    dlg.errorCheck()->setCurrentIndex(kCrc3);
    dlg.manchester()->setCurrentIndex(1);
    dlg.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    const vqplugin::DecodeParams* b = &m_params;
    EXPECT_EQ(m_params.dialogAccepted, 1);
    EXPECT_EQ(m_params.settingsFlags, 1);
    EXPECT_EQ(field(b, kVersion), 0u);
    EXPECT_EQ(field(b, kDataBits), 8u);
    EXPECT_EQ(field(b, kBitRate), 2u);
    EXPECT_EQ(b->settingWords[3], 0); // not a number: 0, decoded at 8000 ns
    EXPECT_EQ(field(b, kCheck), 2u);
    EXPECT_EQ(field(b, kManchester), 1u);
    EXPECT_TRUE(splitOn(b));
    EXPECT_EQ(messagingBits(b), 2);
    EXPECT_EQ(frameControlBits(b), 4);
    EXPECT_EQ(statusBits(b), 2);
    EXPECT_EQ(regionBBits(b), 3);
    // Region sizes above the data bits: the decoder does not split.
    EXPECT_FALSE(psi5Regions(b).split);
    EXPECT_EQ(psi5Regions(b).size[kRegionA], 8);
}

// Setters limit their input instead of rejecting it. Messaging knows only the sizes 0 and 2, so 1
// becomes 0 and 5 becomes 2.
TEST_F(Psi5Dialog, RegionSettersClamp) {
    struct Case {
        void (*set)(vqplugin::DecodeParams*, int);
        int (*get)(const vqplugin::DecodeParams*);
        int in, out;
    } cases[] = {{setFrameControl, frameControlBits, 9, 4},
                 {setFrameControl, frameControlBits, -1, 0},
                 {setStatus, statusBits, 3, 2},
                 {setRegionB, regionBBits, 15, 12},
                 {setRegionB, regionBBits, -4, 0},
                 {setMessaging, messagingBits, 1, 0},
                 {setMessaging, messagingBits, 5, 2}};
    for (const Case& c : cases) {
        // The region sizes share this word, so it is cleared to keep one case's bits out of the
        // next.
        m_params.settingWords[4] = 0;
        c.set(&m_params, c.in);
        EXPECT_EQ(c.get(&m_params), c.out) << c.in;
    }
}

} // namespace
