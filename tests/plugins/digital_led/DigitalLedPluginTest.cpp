// The digital LED plug-in as the host loads it: identity, channel name,
// columns and defaults, Analysis with its widths, stream mode, and the
// settings dialog offscreen.
#include "DigitalLedLine.h"
#include "engine/plugins/PluginInterface.h"
#include "plugins/digital_led/DigitalLEDDlg.h"
#include "plugins/digital_led/VkDigitalLED.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <cstring>
#include <map>
#include <vector>

using namespace digitalled;
using namespace dledtest;

namespace {

// Reaches the plug-in through its exported functions, looked up by name with fn, and hands each
// one the same m_ctx, so what one call stores is there for the next.
class DigitalLedPlugin : public PluginLibraryTest {
protected:
    DigitalLedPlugin() : PluginLibraryTest("VqDigitalLED64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function; without this check the
        // lookup below would run on a failed setup.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
        // 100 MHz makes a 500-ns cell 50 samples, the kCell that Line builds its runs from.
        m_ctx.sampleRate = kRate;
    }
    // Both end marks in the context get the line's total length, the same value line.install()
    // stores as the capture's tail.
    void install(const Line& line) {
        line.install();
        m_ctx.PositionTable[0] = uint64_t(line.now());
        m_ctx.captureEnd = line.now();
    }
};

// Only 80 of the 86 cells are laid out: the last six are high EOC cells, which the 40 high cells
// after them supply. The closing low cell ends that high run with a change. In all 161 cells, 8050
// samples.
Line oneFrame() {
    Line l;
    l.cells(1, 40).frame(frameCells(86, 0x11, 0x2222, 0x03333333, 0x044), 0, 80).cells(1, 40).cells(0, 1);
    return l;
}

} // namespace

TEST_F(DigitalLedPlugin, IdentityColumnsDefaultsAndAnalysis) {
    PluginInfo info;
    // A null info must be refused with 0 before the real call fills the struct.
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x400000DCu);
    EXPECT_EQ(info.roleCount, 1u);
    EXPECT_EQ(info.channelCount2, 1);
    EXPECT_STREQ(info.name, "Digital LED");
    char name[32];
    ASSERT_EQ(reinterpret_cast<PFN_GetDisplayName>(fn<void*>("GetDisplayName"))(name), 1);
    EXPECT_STREQ(name, "ISELED Digital RGB LED");
    // This export must be absent, so the lookup has to give null.
    EXPECT_EQ(fn<void*>("GetQuickSetInfo"), nullptr);

    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    // One hex digit per item colour, from the top: downstream 2, upstream 3, frequency sync 7,
    // instruction 0, address 1, data 5, CRC 4, EOC 7.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0x23701547u);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    char text[128];
    // The number in the text must come from the role's channel, 5, and not from the argument 3.
    m_ctx.roleChannels[0] = 5;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 3, text, sizeof text), 1);
    EXPECT_STREQ(text, "5 DATA");
    // Back to channel 0, where Line installs its data, before Analysis runs.
    m_ctx.roleChannels[0] = 0;
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Stream,Instr,Addr,Data,CRC");

    install(oneFrame());
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 10)
        << "two idles, eight frame items; the closing idle uncounted";
    // Items 0 and 1 are idle, 2 is the downstream mark and 3 the frequency sync, so the
    // instruction is item 4.
    EXPECT_EQ(m_ctx.resultCodes[4], kInstruction | 0x11);
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 6),
              (std::vector<uint32_t>{50, 50, 80, 120, 80, 0}));
}

TEST_F(DigitalLedPlugin, StreamModeFillsTheHostsStreams) {
    install(oneFrame());
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    // The bound is inclusive: the closing idle lies at index n, just past the returned count, and
    // the streams are expected to carry it too.
    for (int32_t i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // Stream 0 takes 8-byte entries, the positions, and stream 1 takes 4-byte entries, the codes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // Entry i of both streams makes one item. The loop ends with the shorter stream, so an entry
    // lacking in either one leaves the list short of the analysed one.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "DLEDSTREAM");
    // The pieces are shared by the whole process; cleared here, the header found below can only
    // come from ReportProc.
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    // A host stream offers only its newest item: the header is what shows.
    EXPECT_NE(fakehost::joinedReport().find("||Clock,Stream,Instr,Addr,Data,CRC"), std::string::npos);
}

class DigitalLedDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 8;
    }
    // Finds a widget by type and object name. ASSERT macros need a void function, so a missing
    // widget is recorded by name with EXPECT.
    template <class T> T* child(DigitalLEDDlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

TEST_F(DigitalLedDialog, OpensStoresAndCancels) {
    const char* const pickers[] = {"colourDownstream",  "colourUpstream", "colourFreqSync",
                                   "colourInstruction", "colourAddress",  "colourData",
                                   "colourCrc",         "colourEoc"};
    {
        // Never stored by the dialog: the Default action.
        ctx.settingWords[kWordRange] = 0x00000305;
        DigitalLEDDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "DigitalLED Settings");
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->count(), 8);
        // Read as stored settings, the word 0x305 would select channel 5 and start entry 3; the
        // dialog must show its defaults instead.
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->currentIndex(), 0);
        const int defaults[] = {2, 3, 7, 0, 1, 5, 4, 7};
        // The pickers are listed in the digit order of the colour word, so these defaults spell
        // 0x23701547.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(child<QComboBox>(d, pickers[i])->currentIndex(), defaults[i]) << pickers[i];
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentText(), "Buffer Head");
        EXPECT_EQ(child<QComboBox>(d, "rangeTo")->currentText(), "Buffer Tail");
        QStringList captions;
        for (QLabel* l : d.findChildren<QLabel*>())
            captions << l->text();
        EXPECT_TRUE(captions.contains("Start") && captions.contains("End")) << qPrintable(captions.join('|'));
        // The channel, start and end picks all differ, so each can be told apart in the stored
        // word.
        child<QComboBox>(d, "dataChannel")->setCurrentIndex(6);
        child<QComboBox>(d, "rangeFrom")->setCurrentIndex(2);
        child<QComboBox>(d, "rangeTo")->setCurrentIndex(1);
        child<QComboBox>(d, "colourCrc")->setCurrentIndex(9);
        d.accept();
    }
    EXPECT_EQ(ctx.settingsFlags, 0x2001u);
    EXPECT_EQ(ctx.roleCount, 1);
    EXPECT_EQ(ctx.roleChannels[0], 6);
    // Digit by digit: 6 in the lowest is the channel, 2 in bits 8 to 11 the start pick, 1 in bits
    // 12 to 15 the end pick.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordRange]), 0x10001206u);
    // Only the CRC digit has moved, from 4 to 9.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x23701597u);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordMode]), 0x40000000u);
    EXPECT_EQ(ctx.dialogResult, 1);
    {
        // A second dialog on the same context must load what the first one stored.
        DigitalLEDDlg d(&ctx);
        EXPECT_EQ(child<QComboBox>(d, "dataChannel")->currentIndex(), 6);
        EXPECT_EQ(child<QComboBox>(d, "rangeFrom")->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(d, "colourCrc")->currentIndex(), 9);
        // Default resets the pickers alone: CRC shows 4 again, while the context still holds 9
        // after the reject.
        d.onDefault();
        EXPECT_EQ(child<QComboBox>(d, "colourCrc")->currentIndex(), 4);
        d.reject();
    }
    EXPECT_EQ(ctx.dialogResult, 2);
    EXPECT_EQ(ctx.roleChannels[0], 6) << "Cancel stores nothing";
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x23701597u);
}

TEST_F(DigitalLedDialog, ChineseTexts) {
    for (const auto& c :
         {std::make_pair("zh_CN", "DigitalLED 设置"), std::make_pair("zh_TW", "DigitalLED 設定")}) {
        // Set before the dialog is built, since the title is checked straight after construction.
        QLocale::setDefault(QLocale(QLatin1String(c.first)));
        DigitalLEDDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8(c.second)) << c.first;
    }
    // The default locale is process-wide; left at zh_TW it would carry over into tests that run
    // later.
    QLocale::setDefault(QLocale::c());
}
