// The CXPI plug-in as the host loads it: its fixed answers, the column list
// and width table that follow the data-column setting, Analysis over a line
// with the report it writes, and DataConv with its palette colours.
#include "plugins/cxpi/CxpiDecoder.h"
#include "plugins/cxpi/CxpiSettings.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "tests/plugins/cxpi/CxpiLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Loads the built plug-in library and calls it through its exported functions, as the host would.
// SetUp resolves the exports, puts a line with two frames into the fake host's capture and
// prepares m_ctx, the context through which settings, results and colours pass between test and
// plug-in. The usual order is defaultSettings, then analysis, which fills resultCodes and sends
// report text to the fake host, then dataConv on single codes. Column texts can be asked for at
// any point after the settings are in place.
class CxpiPlugin : public PluginLibraryTest {
protected:
    CxpiPlugin() : PluginLibraryTest("VqCXPI64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // tested here before symbols are resolved from a library that may not have loaded.
        if (HasFatalFailure())
            return;
        // Resolved addresses carry no signature. The casts below are right only while the PFN_
        // types match what the library exports, and the compiler cannot verify that.
        auto get = [&](const char* name) { return m_lib.resolve(name); };
        getPluginInfo = reinterpret_cast<PFN_GetPluginInfo>(get("GetPluginInfo"));
        defaultSettings = reinterpret_cast<PFN_DefaultSettings>(get("DefaultSettings"));
        analysis = reinterpret_cast<PFN_Analysis>(get("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(get("DataConv"));
        channelName = reinterpret_cast<PFN_ChannelName>(get("ChannelName"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(get("GetReportColumnStr"));
        quickSet = reinterpret_cast<PFN_GetQuickSetInfo>(get("GetQuickSetInfo"));
        displayName = reinterpret_cast<PFN_GetDisplayName>(get("GetDisplayName"));
        deleteNotify = reinterpret_cast<PFN_DeleteNotify>(get("DeleteNotify"));
        drawIt = reinterpret_cast<PFN_DrawIt>(get("DrawIt"));
        // ConfigDialog and SetMsgInfo are tested for presence without being kept; the spill file
        // test fetches SetMsgInfo again by itself.
        ASSERT_TRUE(getPluginInfo && defaultSettings && analysis && dataConv && channelName && columns &&
                    quickSet && displayName && deleteNotify && drawIt && get("ConfigDialog") &&
                    get("SetMsgInfo"));
        // 500 samples per bit at the 10000000 samples per second set below make 20000 bit/s, the
        // default rate. Changing one of these numbers means changing the others.
        cxpitest::Line line(500, true);
        // The first frame has identifier 0x12, counter 0 and two data bytes; the second has 0x13,
        // counter 1 and no data. The 40 bit gap separates them, and the counter steps by one
        // because the counter check is on by default.
        line.bytes(cxpitest::frame(0x12, 0, {0xA5, 0x01})).gap(40).bytes(cxpitest::frame(0x13, 1, {}));
        line.install();
        captureChanged();
        m_ctx.sampleRate = 10000000;
        m_ctx.reportTextCallback = fakehost::reportText;
        // The pieces are held by the fake host, outside the fixture, so text from an earlier test
        // could otherwise satisfy a search in this one.
        fakehost::reportPieces().clear();
    }
    void TearDown() override {
        // The spill file test unloads the library itself, hence the question first.
        if (m_lib.isLoaded())
            m_lib.unload();
    }
    std::string columnText() {
        char text[512] = {};
        // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
        EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
        return text;
    }

    PFN_GetPluginInfo getPluginInfo = nullptr;
    PFN_DefaultSettings defaultSettings = nullptr;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_ChannelName channelName = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_GetQuickSetInfo quickSet = nullptr;
    PFN_GetDisplayName displayName = nullptr;
    PFN_DeleteNotify deleteNotify = nullptr;
    PFN_DrawIt drawIt = nullptr;
};

TEST_F(CxpiPlugin, FixedAnswers) {
    PluginInfo info;
    // The filler makes a field the plug-in leaves unset fail its comparison instead of passing as
    // a zero.
    memset(&info, 0xAB, sizeof info);
    // The filler would make this pointer look set, so it is cleared to let the later non-null
    // assertion prove that the plug-in supplied it.
    info.columnWidths = nullptr;
    EXPECT_EQ(getPluginInfo(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0xDCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, -1);
    EXPECT_STREQ(info.name, "CXPI");
    ASSERT_NE(info.columnWidths, nullptr);
    // Fourteen widths and a closing 0, against fifteen column names: Clock has no entry, so a
    // width's index is one less than its column's. D0 to D7 take entries 3 to 10, CRC 11, Error 12
    // and Information 13.
    const std::vector<uint32_t> eight = {56, 100, 60, 42, 42, 42, 42, 42, 42, 42, 42, 64, 120, 310, 0};
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + eight.size()), eight);

    QuickSetInfo q;
    memset(&q, 0, sizeof q);
    EXPECT_EQ(quickSet(&q), 1);
    EXPECT_EQ(q.channelCount, 1u);
    EXPECT_EQ(q.level, 6000u);
    EXPECT_EQ(q.sampleRate, 10000000u);
    EXPECT_EQ(q.extCount, 0u);

    char name[32] = {};
    EXPECT_EQ(displayName(name), 1);
    EXPECT_STREQ(name, "CXPI");
    // Two different channel numbers show the two cases: role 0 answers with the protocol name
    // whatever its channel, while role 1, beyond the plug-in's single role, answers with its
    // number, 7.
    m_ctx.roleChannels[0] = 5;
    m_ctx.roleChannels[1] = 7;
    char text[32] = {};
    EXPECT_EQ(channelName(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "CXPI"); // not the channel number
    EXPECT_EQ(channelName(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "7");
    EXPECT_EQ(deleteNotify(&m_ctx), 1);
    // The call must return 1 even with null pointers and zero sizes.
    EXPECT_EQ(drawIt(&m_ctx, nullptr, nullptr, 0, 0), 1);
}

TEST_F(CxpiPlugin, DefaultsThenDataColumnsChangeColumnsAndWidths) {
    EXPECT_EQ(defaultSettings(&m_ctx), 1);
    EXPECT_EQ(m_ctx.dialogResult, VQ_DIALOG_ACCEPTED);
    // 20 kbps, PWM, 20% tolerance, 50% sample point, PTYPE and counter on.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[0]), (3u << 14) | (3u << 18) | (1u << 26) | (1u << 27));
    EXPECT_EQ(m_ctx.settingWords[1], 0x5310);
    EXPECT_EQ(m_ctx.settingWords[3], 20000);
    EXPECT_EQ(columnText(), "Clock,ID(h),DLC,NM/CT,D0(h),D1(h),D2(h),D3(h),D4(h),D5(h),D6(h),D7(h),CRC(h),"
                            "Error,Information");
    // Sets the data column choice in place, leaving the other defaults in the word untouched.
    m_ctx.settingWords[0] |= 1 << 28; // 16 columns
    // The radix shows in the headings of the data and CRC columns: (b) here, where the default
    // gave (h).
    m_ctx.displayRadix = 3;
    const std::string sixteen = columnText(); // at once, before any Analysis
    EXPECT_NE(sixteen.find(",D15(b),CRC(b),Error,Information"), std::string::npos) << sixteen;

    PluginInfo info;
    memset(&info, 0, sizeof info);
    // Fetched once and not again after the analysis below. The new widths still appear through
    // info.columnWidths, so the plug-in rewrites one table in place and a host may hold on to the
    // pointer.
    getPluginInfo(&info);
    EXPECT_EQ(info.columnWidths[11], 64u); // still the 8-column table: CRC after D7
    EXPECT_EQ(info.columnWidths[14], 0u);
    // Column names follow the setting at once, but the widths change only here. With 16 data
    // columns D0 to D15 take entries 3 to 18, which moves CRC to 19, Information to 21 and the
    // closing 0 to 22.
    analysis(&m_ctx);
    EXPECT_EQ(info.columnWidths[11], 42u);
    EXPECT_EQ(info.columnWidths[18], 42u);
    EXPECT_EQ(info.columnWidths[19], 64u);
    EXPECT_EQ(info.columnWidths[21], 310u);
    EXPECT_EQ(info.columnWidths[22], 0u);
}

TEST_F(CxpiPlugin, AnalysisReportAndTexts) {
    defaultSettings(&m_ctx);
    strcpy(m_ctx.reportName, "CXPIPLUG");
    const int32_t n = analysis(&m_ctx);
    // One leading idle; then identifier, frame information, two data bytes, CRC and idle for the
    // first frame; then the same without data bytes for the second. ASSERT, because the loop below
    // indexes the expected texts up to n.
    ASSERT_EQ(n, 1 + 6 + 4);
    EXPECT_EQ(m_ctx.progress, 1000);
    ASSERT_NE(m_ctx.resultCodes, nullptr);
    // An empty string marks a CRC item, for which only the "CRC:OK " prefix is compared and not
    // the text that follows it.
    const std::vector<std::string> want = {"Idle", "ID:12", "DLC:2 NM:0 CT:0", "A5", "01",  "",
                                           "Idle", "ID:13", "DLC:0 NM:0 CT:1", "",   "Idle"};
    for (int32_t i = 0; i < n; ++i) {
        char text[64] = {};
        EXPECT_EQ(dataConv(&m_ctx, m_ctx.resultCodes[i], text, sizeof text), 1);
        if (!want[size_t(i)].empty())
            EXPECT_EQ(std::string(text), want[size_t(i)]) << i;
        else
            EXPECT_EQ(std::string(text).substr(0, 7), "CRC:OK ") << i;
    }
    // The colour of an ID item comes from the palette; idle is 15 (white on black).
    char text[64];
    // Item 1 is the identifier of the first frame. Besides the text, dataConv leaves the colours
    // for that item in the context.
    dataConv(&m_ctx, m_ctx.resultCodes[1], text, sizeof text);
    EXPECT_EQ(m_ctx.colourValid, 24u);
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(0));
    // A code passed in directly rather than taken from resultCodes. colourValid must drop to 0 and
    // not keep the 24 left by the call before.
    dataConv(&m_ctx, 0x0C000000u, text, sizeof text);
    EXPECT_EQ(m_ctx.colourValid, 0u);

    // The report arrives through the callback in pieces, and a row may be split between them, so
    // they are joined before searching.
    std::string report;
    for (const auto& p : fakehost::reportPieces())
        report += p;
    // The row starts at sample 1000, where the test line places its first start bit. Identifier,
    // DLC, "NM / CT" and the data bytes follow, and the unused data columns stay empty.
    EXPECT_NE(report.find(R"(|@1000,"12","2","0 / 0","A5","01",)"), std::string::npos) << report;
    EXPECT_NE(report.find(R"("Bit Rate: 20 kbps")"), std::string::npos) << report;
}

// The decode's spill files sit in the program's "Temp" folder, none among the
// user's files, and go when the host unloads the plug-in.
TEST_F(CxpiPlugin, SpillFilesLiveInTheTempFolderUntilUnload) {
    QTemporaryDir dir;
    // The working directory is passed with its closing slash, and "Temp" is appended straight
    // after it.
    const QString wd = QDir(dir.path()).absolutePath() + "/";
    const QByteArray wdBytes = wd.toUtf8();
    auto setMsgInfo = m_lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
    ASSERT_NE(setMsgInfo, nullptr);
    // Has to precede the analysis, which creates the files and needs to know the folder by then.
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wdBytes.constData());
    defaultSettings(&m_ctx);
    ASSERT_GT(analysis(&m_ctx), 0);
    EXPECT_EQ(QDir(wd + "Temp").entryList({"Vq*.tmp"}, QDir::Files).size(), 2); // codes, positions
    // QDir::Files leaves folders out, so the Temp folder itself does not count as an entry.
    EXPECT_TRUE(QDir(wd).entryList(QDir::Files).isEmpty());
    // ASSERT, because the listing after it means something only once the library has really gone.
    // That listing has no name filter, so a leftover file of any name would fail it.
    ASSERT_TRUE(m_lib.unload());
    EXPECT_TRUE(QDir(wd + "Temp").entryList(QDir::Files).isEmpty());
}

} // namespace
