// The SMI plug-in as the host loads it: identity and widths before and after
// a decode, channel names, column names, defaults, stream mode through a host
// stand-in's streams, and the settings dialog offscreen.
#include "plugins/smi/SmiDlg.h"
#include "plugins/smi/VkSMI.h"
#include "tests/plugins/smi/SmiTestKit.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/CColorPicker.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLocale>

#include <cstring>
#include <map>

using namespace smi;
using namespace smitest;

namespace {

// Exercises the SMI plug-in from the host's side, first through the functions its shared library
// exports and then through its settings dialog. The library tests look up each function by name
// with fn() and call it on a context prepared by DefaultSettings. They compare stream mode with a
// plain Analysis of the same capture. The dialog tests create SmiDlg directly on a context and
// check both directions: stored words into widgets on opening, widgets into words on OK.
class SmiPlugin : public PluginLibraryTest {
protected:
    SmiPlugin() : PluginLibraryTest("VqSMI64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp returns from that function only. Without this check
        // the next lines would call into a library that may not be loaded.
        if (HasFatalFailure())
            return;
        // Cleared so that the count of 2 found later must have been written by DefaultSettings.
        m_ctx.roleCount = 0;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    }
    Encoder m_encoder;
};

TEST_F(SmiPlugin, IdentityNamesDefaultsAndWidths) {
    PluginInfo info;
    // Filled with a non-zero pattern, so fields that must be zero pass only if the plug-in writes
    // them.
    memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 2u);
    EXPECT_EQ(info.channelCount2, 2);
    EXPECT_STREQ(info.name, "SMI");
    // The reported size of 176 is 48 bytes of fields and these 128 bytes, which must all be
    // cleared.
    const uint8_t* tail = reinterpret_cast<const uint8_t*>(&info) + 48;
    EXPECT_TRUE(std::all_of(tail, tail + 128, [](uint8_t b) { return b == 0; }));
    ASSERT_NE(info.columnWidths, nullptr);
    // The pointer leads to the plug-in's own table and is read again after the decode further
    // down, without asking for the info a second time. The table must therefore stay in place and
    // be updated there.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 13), std::vector<uint32_t>(13, 0))
        << "zeros before any decode";
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);

    for (const char* name : {"SetMsgInfo", "ConfigDialog", "DeleteNotify", "DrawIt", "InitProc", "DecodeProc",
                             "ReportProc", "ChannelName", "DataConv", "GetReportColumnStr", "Analysis"})
        EXPECT_NE(fn<void*>(name), nullptr) << name;
    // These two are optional exports that this plug-in must not have, so their lookup has to give
    // null.
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr);
    EXPECT_EQ(fn<void*>("GetDisplayName"), nullptr);

    EXPECT_EQ(m_ctx.settingsFlags, 1u);
    EXPECT_EQ(m_ctx.roleCount, 2);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), kDefaultColours);
    EXPECT_EQ(m_ctx.dialogResult, 1);

    char text[80];
    m_ctx.roleChannels[0] = 7;
    m_ctx.roleChannels[1] = 12;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "7 Clk");
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "12 Data");
    // 61 is the exact fit: the column line has 60 characters plus the terminating zero. One more
    // character in a column name would no longer fit.
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, 61), 1);
    EXPECT_STREQ(text, "Clock,Sel/Desel,R/W,Addr,Data0,Data1,Data2,Data3,Information");
    ASSERT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, kRead, text, sizeof text), 1);
    EXPECT_STREQ(text, "READ");
    EXPECT_EQ(fn<PFN_DeleteNotify>("DeleteNotify")(&m_ctx), 1);

    // At the defaults, on channels 0 and 1.
    m_ctx.roleChannels[0] = 0;
    m_ctx.roleChannels[1] = 1;
    // Only the clock line moves, so no transaction can start and a single item is expected.
    fakehost::squareWave(0, 30, 10);
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 1) << "clock alone: one idle marker";
    // Eight widths are set, as many as there are report columns after Clock; the other five
    // entries stay 0.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 13),
              (std::vector<uint32_t>{80, 50, 50, 50, 50, 50, 50, 100, 0, 0, 0, 0, 0}));
    EXPECT_EQ(m_ctx.progress, 1000);
}

TEST_F(SmiPlugin, StreamModeGivesTheItemsOfAnalysisAndAReportThatEndsAtTheStreams) {
    if (!m_encoder.available())
        GTEST_SKIP() << "python3 is not installed";
    Items owed;
    std::string error;
    // The write carries five data bytes, one more than the report has data columns.
    ASSERT_TRUE(m_encoder.run("w A5 01 02 03 04 05\ngap 20\nr 3C 7F", &owed, &error)) << error;
    // The encoder has just replaced the capture, so the context must be given the new end before
    // anything is decoded.
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const Items analysed = resultItems(m_ctx, fn<PFN_Analysis>("Analysis")(&m_ctx));
    EXPECT_EQ(analysed, owed);

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 holds positions in 8 bytes and stream 1 holds codes in 4. InitProc has to declare
    // these sizes before DecodeProc fills the streams.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    Items streamed;
    // Entries with the same index form one item. Stopping at the shorter stream keeps the reads in
    // bounds, and missing items then show up in the comparison.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);

    // A live report with no abort flag set ends at the streams' last item
    // (a hang here is the fault).
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "SMILIVE");
    m_ctx.streamWord = 1;
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    const std::string report = collectedReport();
    EXPECT_NE(report.find("Clock,Sel/Desel,R/W,Addr,Data0,Data1,Data2,Data3,Information"), std::string::npos);
    // The host's stop check refuses the pass.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) { return 1; };
    EXPECT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 0);
}

class SmiDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        writeDefaults(&ctx);
        // Sets the length of the channel lists, so stored channels 0 to 7 are the valid ones in
        // these tests.
        ctx.channelCount = 8;
    }
    template <class T> T* child(SmiDlg& d, const char* name) {
        // Widgets are found by object name, so renaming one in the dialog fails here.
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    std::vector<int> colours(SmiDlg& d) {
        std::vector<int> out;
        // The order is that of the colour word, four bits each from the lowest: 0x00FEDCBA gives A
        // for the first picker and F for the last.
        for (const char* n : {"colourAttn", "colourSelect", "colourReadWrite", "colourAddress", "colourData",
                              "colourAttnDesel"})
            out.push_back(child<CColorPicker>(d, n)->currentIndex());
        return out;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(SmiDialog, OpensStoresDefaultsAndCancels) {
    {
        ctx.roleChannels[0] = 5;
        ctx.roleChannels[1] = 2;
        // The low nibble is the start selector and the next one the end selector, so 0x32 selects
        // entry 2 in rangeFrom and 3 in rangeTo.
        ctx.settingWords[kWordRange] = 0x32;
        ctx.settingWords[kWordColour] = 0x00FEDCBA;
        SmiDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "SMI Settings");
        EXPECT_EQ(child<QComboBox>(d, "clockChannel")->count(), 8);
        EXPECT_EQ(child<QComboBox>(d, "clockChannel")->itemText(3), " CH 3");
        EXPECT_EQ(child<QComboBox>(d, "clockChannel")->currentIndex(), 5);
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 3);
        EXPECT_EQ(colours(d), (std::vector<int>{0xA, 0xB, 0xC, 0xD, 0xE, 0xF}));
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->itemText(0), "Buffer Head");
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->itemText(0), "Buffer Tail");
        child<QComboBox>(d, "dataChannel")->setCurrentIndex(6);
        child<CColorPicker>(d, "colourData")->setCurrentIndex(1);
        // Both words get values that OK must overwrite with 1.
        ctx.dialogResult = 0;
        ctx.settingsFlags = 0x40;
        d.accept();
        // OK's words: channels, flags 1, range, colours.
        EXPECT_EQ(ctx.roleChannels[0], 5);
        EXPECT_EQ(ctx.roleChannels[1], 6);
        EXPECT_EQ(ctx.settingsFlags, 1u);
        EXPECT_EQ(ctx.settingWords[kWordRange], 0x32);
        // Data is the fifth nibble, so picking colour 1 turns FEDCBA into F1DCBA and leaves the
        // other five alone.
        EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x00F1DCBAu);
        EXPECT_EQ(ctx.dialogResult, 1);
    }
    {
        SmiDlg d(&ctx);
        // Default changes the widgets only. The context keeps channel 6 and the edited colours
        // until OK, which is what the Cancel below shows.
        d.onDefault();
        EXPECT_EQ(child<QComboBox>(d, "clockChannel")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->currentIndex(), 1);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 0);
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentIndex(), 0);
        EXPECT_EQ(colours(d), (std::vector<int>{0, 2, 3, 7, 6, 0}));
        d.reject();
        EXPECT_EQ(ctx.dialogResult, 2);
        EXPECT_EQ(ctx.roleChannels[1], 6) << "Cancel stores nothing";
        EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x00F1DCBAu);
    }
    {
        // Never configured: the Default button's choices. Stored channels past
        // the list select its first entry.
        ctx.settingsFlags = 0;
        // A valid channel that must still be ignored, since the flags say nothing has been stored
        // yet.
        ctx.roleChannels[0] = 3;
        SmiDlg d(&ctx);
        EXPECT_EQ(child<QComboBox>(d, "clockChannel")->currentIndex(), 0);
        EXPECT_EQ(colours(d), (std::vector<int>{0, 2, 3, 7, 6, 0}));
        ctx.settingsFlags = 1;
        ctx.roleChannels[0] = 99;
        ctx.roleChannels[1] = -4;
        SmiDlg e(&ctx);
        EXPECT_EQ(child<QComboBox>(e, "clockChannel")->currentIndex(), 0);
        // Entry 0 and not the default 1: a channel out of range falls back to the head of the
        // list, not to the default settings.
        EXPECT_EQ(child<QComboBox>(e, "dataChannel")->currentIndex(), 0);
    }
}

TEST_F(SmiDialog, ChannelTextsFollowTheDisplayFlags) {
    ctx.displayFlags = VQ_DISPLAY_DSO_CHANNELS;
    {
        SmiDlg d(&ctx);
        EXPECT_EQ(child<QComboBox>(d, "clockChannel")->itemText(0), " DSO 1");
    }
    ctx.channelCount = 40;
    ctx.displayFlags = VQ_DISPLAY_GROUP_LETTERS;
    SmiDlg d(&ctx);
    // Entry 33 is the second channel of the second group: 33 = 32 + 1, counted from 0. The count
    // was raised to 40 so that this entry exists.
    EXPECT_EQ(child<QComboBox>(d, "dataChannel")->itemText(33), " B1");
}

TEST_F(SmiDialog, ChineseTextsAndTheCloseBox) {
    for (const auto& c : {std::make_pair("zh_CN", "SMI 设置"), std::make_pair("zh_TW", "SMI 設定")}) {
        // The dialog picks its language when it is built, so the locale is set first.
        QLocale::setDefault(QLocale(QLatin1String(c.first)));
        SmiDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second)) << c.first;
        // Character 3 is the one after the underscore, C for zh_CN and T for zh_TW.
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->itemText(0),
                  QString::fromUtf8(c.first[3] == 'C' ? "记录终点" : "記錄終點"));
    }
    // The default locale is shared by the whole process; left Chinese, it would change the texts
    // in dialogs built afterwards.
    QLocale::setDefault(QLocale::c());
    SmiDlg d(&ctx);
    EXPECT_EQ(d.windowTitle(), "SMI Settings");
    ctx.dialogResult = 0;
    // QDialog turns a close into a reject only while it is visible, so it has to be shown first.
    // The result must be 2, the same as for Cancel.
    d.show();
    d.close();
    EXPECT_EQ(ctx.dialogResult, 2);
}

} // namespace
