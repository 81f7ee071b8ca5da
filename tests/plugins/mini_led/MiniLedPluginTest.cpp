// The mini-LED plug-in as the host loads it: identity, channel names,
// defaults, Analysis with its widths, stream mode; and the settings dialog
// offscreen: its defaults, the model rules, the delay's sign and limit, the
// unit button, OK's words and Cancel.
#include "MiniLedWave.h"
#include "plugins/mini_led/MiniLEDDlg.h"
#include "plugins/mini_led/VkMiniLED.h"
#include "tests/common/TestSupport.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstring>
#include <map>
#include <vector>

using namespace miniled;
using namespace miniledtest;

namespace {

// Each test starts from a freshly loaded library and a context filled by its own DefaultSettings,
// so the tests see the defaults as a host would get them, through exported functions looked up by
// name.
class MiniLedPlugin : public PluginLibraryTest {
protected:
    MiniLedPlugin() : PluginLibraryTest("VqMiniLED64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function. Without this check
        // the next line would look up a function in a library that may not have loaded.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fn<PFN_DefaultSettings>("DefaultSettings")(&m_ctx), 1);
    }
    // The wave becomes the fake host's capture, and the context must agree on its length: both the
    // first position entry and the capture end are set from it. Call this before Analysis or the
    // stream calls.
    void install(const Wave& w) {
        w.install();
        m_ctx.PositionTable[0] = uint64_t(w.length());
        m_ctx.captureEnd = w.length();
    }
};

// DCLK rises at 20, 40 and so on up to 340, 17 edges in all, enough for two 8-bit words and one
// edge more. Data is high only over [15, 25), so just the edge at 20 reads a 1. LE stays low
// throughout.
Wave twoWords() {
    Wave w(400);
    w.clock(20, 17, 10).set(kDat, 15, 1).set(kDat, 25, 0);
    return w;
}

} // namespace

TEST_F(MiniLedPlugin, IdentityDefaultsAndAnalysis) {
    PluginInfo info;
    EXPECT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(nullptr), 0);
    ASSERT_EQ(fn<PFN_GetPluginInfo>("GetPluginInfo")(&info), 1);
    EXPECT_EQ(info.size, 176u);
    EXPECT_EQ(info.version, 0x200u);
    EXPECT_EQ(info.flags, 0x4000009Cu);
    EXPECT_EQ(info.roleCount, 3u);
    EXPECT_EQ(info.channelCount2, 3);
    EXPECT_STREQ(info.name, "Min-LED");
    char name[32];
    ASSERT_EQ(reinterpret_cast<PFN_GetDisplayName>(fn<void*>("GetDisplayName"))(name), 1);
    EXPECT_STREQ(name, "Mini/Micro LED");
    QuickSetInfo quick;
    memset(&quick, 0, sizeof quick);
    ASSERT_EQ(fn<PFN_GetQuickSetInfo>("GetQuickSetInfo")(&quick), 1);
    EXPECT_EQ(quick.channelCount, 3u);
    EXPECT_EQ(quick.level, 1600u);
    EXPECT_EQ(quick.sampleRate, 200000000u);

    EXPECT_EQ(m_ctx.roleCount, 3);
    EXPECT_EQ(std::vector<int>(m_ctx.roleChannels, m_ctx.roleChannels + 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordRange]), 0x10000000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0x25000000u);
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordDelay]), 0x10000000u);
    EXPECT_EQ(m_ctx.sampleRate, 2000000);
    char text[256];
    // Moving LE to channel 7 shows that the name starts with the channel assigned to the role, not
    // with the role's index. It goes back to 1 below because the wave decoded later has LE there.
    m_ctx.roleChannels[1] = 7;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 1, text, sizeof text), 1);
    EXPECT_STREQ(text, "7 LE");
    m_ctx.roleChannels[1] = 1;
    ASSERT_EQ(fn<PFN_ChannelName>("ChannelName")(&m_ctx, 2, text, sizeof text), 1);
    EXPECT_STREQ(text, "2 Data");

    // The defaults decode at the quick set-up's rate.
    install(twoWords());
    m_ctx.sampleRate = int64_t(quick.sampleRate);
    // The result is the index of the last item, not a count: 5 means items 0 to 5, which is why
    // the stream test loops up to and including it.
    ASSERT_EQ(fn<PFN_Analysis>("Analysis")(&m_ctx), 5);
    // The first sampled bit lands in the top bit of the word, so a single 1 at the first edge
    // gives 0x80.
    EXPECT_EQ(m_ctx.resultCodes[2], kData | 0x80);
    ASSERT_EQ(fn<PFN_DataConv>("DataConv")(&m_ctx, m_ctx.resultCodes[2], text, sizeof text), 1);
    // Analysis changes the widths inside the struct handed to GetPluginInfo earlier, so info has
    // to stay alive across these calls. The entries are 150 for the offset cell, sixteen 50s for
    // the words, 200 for the information cell, then a 0.
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 19),
              (std::vector<uint32_t>{150, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 200, 0}));
    // In command mode a row has one cell after the clock, so the widths shrink to 150 and a 0.
    // They follow the mode only once Analysis has run again.
    m_ctx.settingWords[kWordRange] = int32_t(kDefaultRange | kCommandMode);
    fn<PFN_Analysis>("Analysis")(&m_ctx);
    EXPECT_EQ(std::vector<uint32_t>(info.columnWidths, info.columnWidths + 2), (std::vector<uint32_t>{150, 0}));
    ASSERT_EQ(fn<PFN_GetReportColumnStr>("GetReportColumnStr")(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Command");
}

// The same wave is decoded twice, first by Analysis into the result arrays and then by InitProc
// and DecodeProc into the host's streams. The two lists of position and code must be equal.
TEST_F(MiniLedPlugin, StreamModeFillsTheHostsStreams) {
    install(twoWords());
    m_ctx.sampleRate = 100000000;
    const int32_t n = fn<PFN_Analysis>("Analysis")(&m_ctx);
    std::vector<std::pair<int64_t, uint32_t>> analysed;
    for (int32_t i = 0; i <= n; ++i)
        analysed.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});

    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(fn<PFN_InitProc>("InitProc")(&m_ctx, &table), 1);
    // InitProc asks for two streams: stream 0 with 8-byte items for the positions and stream 1
    // with 4-byte items for the codes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(fn<PFN_DecodeProc>("DecodeProc")(&m_ctx, &table), 1);
    std::vector<std::pair<int64_t, uint32_t>> streamed;
    // An item is one entry from each stream at the same index. A stream that ends early shortens
    // this list, and the comparison with the analysed items then fails.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, analysed);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "MINISTREAM");
    // The report pieces are shared by all tests in the process, so text left by an earlier report
    // must go before this one is searched.
    fakehost::reportPieces().clear();
    EXPECT_EQ(fn<PFN_ReportProc>("ReportProc")(&m_ctx, &table), 1);
    // A host stream offers only its newest item: the header is what shows.
    EXPECT_NE(fakehost::joinedReport().find("||Clock,Offset,D0"), std::string::npos);
}

namespace {

// The dialog is built directly on a fake context here, without loading the plug-in library. With 8
// channels in the context, each channel list offers 8 entries.
class MiniLedDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&ctx, &abortWord);
        ctx.channelCount = 8;
    }
    // Widgets are found by object name, so renaming one in the dialog breaks these tests. The
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    template <class T> T* child(MiniLEDDlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QComboBox* list(MiniLEDDlg& d, const char* name) { return child<QComboBox>(d, name); }
    DecodeDataSetting ctx;
    int32_t abortWord = 0;
};

// These are the lists a chip model locks. The DDR box, the delay field and the unit button are
// locked with them but are other widget types, so they are checked one by one.
const char* const kOptionLists[] = {"clock", "dataEdge", "wordSize", "bitOrder", "skipCount"};

} // namespace

TEST_F(MiniLedDialog, OpensOnDefaultsAndStoresTheWords) {
    {
        ctx.settingWords[kWordRange] = 0x00080305; // never stored by the dialog
        // The low bits of this word hold the model, yet the dialog must open on "User Defined":
        // words that were not stored count for nothing, whatever bits they carry.
        ctx.settingWords[kWordColour] = 2;
        MiniLEDDlg d(&ctx);
        EXPECT_EQ(d.windowTitle(), "Mini/Micro LED  Settings");
        EXPECT_EQ(list(d, "clockChannel")->count(), 8);
        EXPECT_EQ(list(d, "clockChannel")->currentIndex(), 0);
        EXPECT_EQ(list(d, "latchChannel")->currentIndex(), 1);
        EXPECT_EQ(list(d, "dataChannel")->currentIndex(), 2);
        EXPECT_EQ(list(d, "model")->currentText(), "User Defined");
        EXPECT_FALSE(list(d, "chip")->isEnabled());
        EXPECT_EQ(list(d, "mode")->currentText(), "Data");
        EXPECT_EQ(list(d, "wordSize")->currentText(), "8");
        EXPECT_EQ(list(d, "bitOrder")->currentText(), "LSB First");
        EXPECT_EQ(list(d, "clock")->currentText(), "1");
        EXPECT_FALSE(child<QCheckBox>(d, "ddr")->isChecked());
        EXPECT_EQ(list(d, "dataEdge")->currentText(), "Rising");
        EXPECT_EQ(child<QLineEdit>(d, "delay")->text(), "0");
        EXPECT_EQ(child<QPushButton>(d, "unit")->text(), "ns");
        EXPECT_TRUE(child<QCheckBox>(d, "skipDataBit")->isChecked());
        EXPECT_TRUE(list(d, "skipCount")->isEnabled());
        // The three colours are hex digits of the colour word from the top down: the default
        // 0x25000000 gives 2, 5 and 0.
        EXPECT_EQ(list(d, "colourData1")->currentIndex(), 2);
        EXPECT_EQ(list(d, "colourData2")->currentIndex(), 5);
        EXPECT_EQ(list(d, "colourCmd")->currentIndex(), 0);

        // Each value from here on differs from its default, so a field that is dropped or stored
        // in the wrong place shows up in the words compared below.
        list(d, "latchChannel")->setCurrentIndex(6);
        list(d, "clock")->setCurrentIndex(2);
        child<QCheckBox>(d, "ddr")->setChecked(true);
        list(d, "dataEdge")->setCurrentIndex(1);
        list(d, "mode")->setCurrentIndex(1);
        list(d, "bitOrder")->setCurrentIndex(1);
        list(d, "wordSize")->setCurrentIndex(4);
        list(d, "rangeFrom")->setCurrentIndex(2);
        list(d, "rangeTo")->setCurrentIndex(3);
        list(d, "colourCmd")->setCurrentIndex(9);
        // QLineEdit::setText is not held back by a validator, so the limit of 999 has to come from
        // the dialog's own handling of the text.
        child<QLineEdit>(d, "delay")->setText("-1200");
        list(d, "skipCount")->setCurrentIndex(3);
        child<QCheckBox>(d, "skipDataBit")->setChecked(false);
        EXPECT_FALSE(list(d, "skipCount")->isEnabled());
        d.accept();
    }
    EXPECT_EQ(ctx.settingsFlags, 0x2001u);
    EXPECT_EQ(ctx.roleCount, 3);
    EXPECT_EQ(ctx.roleChannels[1], 6);
    // The low byte 0x32 is the range, from 2 to 3. Then come clock index 2 at bit 8, one bit each
    // for DDR, falling edge, command mode and MSB first (0xF0000), and word size index 4 at bit
    // 20, which means 12 bits.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordRange]), 0x104F0232u);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]), 0x25900000u);
    // The skip count of 3 is stored even though its list is disabled, so it survives while
    // skipping is switched off.
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordDelay]), 0x00380000u | 999u << 4) << "-1200: 999, negative";
    EXPECT_EQ(ctx.dialogResult, 1);
    {
        MiniLEDDlg d(&ctx);
        EXPECT_EQ(list(d, "latchChannel")->currentIndex(), 6);
        EXPECT_EQ(list(d, "wordSize")->currentText(), "12");
        EXPECT_EQ(child<QLineEdit>(d, "delay")->text(), "-999");
        EXPECT_FALSE(list(d, "skipCount")->isEnabled());
        d.reject();
    }
    EXPECT_EQ(ctx.dialogResult, 2);
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordRange]), 0x104F0232u) << "Cancel stores nothing";
}

TEST_F(MiniLedDialog, ChipModelsFixTheOptionsAndTheUnitGoesBackToNs) {
    // Clock index 3, the falling edge and a delay of 25 us are all values that a chip model must
    // override, so the forced defaults further down cannot pass by accident.
    ctx.settingWords[kWordRange] = int32_t(kRangeStored | 3u << 8 | kFallingEdge);
    ctx.settingWords[kWordColour] = int32_t(kDefaultColour);
    // The low digit is the unit, here 1 for us, and the number starts at bit 4.
    ctx.settingWords[kWordDelay] = int32_t(1u | 25u << 4);
    MiniLEDDlg d(&ctx);
    EXPECT_EQ(child<QPushButton>(d, "unit")->text(), "us");
    EXPECT_EQ(child<QLineEdit>(d, "delay")->text(), "25");
    child<QPushButton>(d, "unit")->click();
    EXPECT_EQ(child<QPushButton>(d, "unit")->text(), "ns");
    EXPECT_EQ(child<QLineEdit>(d, "delay")->text(), "25") << "only the unit changes";

    QComboBox* model = list(d, "model");
    model->setCurrentIndex(kIcnd);
    // setCurrentIndex does not emit activated, which Qt sends only for a choice by the user, so
    // the test emits it to run the model rules.
    emit model->activated(kIcnd);
    QComboBox* chip = list(d, "chip");
    EXPECT_TRUE(chip->isEnabled());
    ASSERT_EQ(chip->count(), 4);
    EXPECT_EQ(chip->itemText(0), "ICND2055");
    EXPECT_EQ(chip->itemText(3), "ICND2069");
    for (const char* name : kOptionLists)
        EXPECT_FALSE(list(d, name)->isEnabled()) << name;
    EXPECT_FALSE(child<QCheckBox>(d, "ddr")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(d, "delay")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(d, "unit")->isEnabled());
    EXPECT_EQ(list(d, "clock")->currentText(), "1") << "forced";
    EXPECT_EQ(list(d, "dataEdge")->currentText(), "Rising");
    EXPECT_EQ(child<QLineEdit>(d, "delay")->text(), "0");
    EXPECT_TRUE(list(d, "mode")->isEnabled());
    // Mode stays free under a chip model. Command is picked here so that the next change of model
    // can be seen to put it back to Data.
    list(d, "mode")->setCurrentIndex(1);

    model->setCurrentIndex(kMbi);
    emit model->activated(kMbi);
    // The chip list is rebuilt for each model, not extended: four entries become one.
    ASSERT_EQ(chip->count(), 1);
    EXPECT_EQ(chip->currentText(), "MBI5762");
    d.accept();
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordColour]) & 0xFFFFFu, uint32_t(kMbi)) << "chip 0, LED array 0";
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordRange]), 0x10000000u) << "the options forced, Data mode";
    EXPECT_EQ(uint32_t(ctx.settingWords[kWordDelay]), 0x10000000u);

    MiniLEDDlg again(&ctx);
    EXPECT_EQ(list(again, "model")->currentText(), "MBI");
    // A reopened dialog locks the options from the stored model alone, with no activated signal
    // sent.
    EXPECT_FALSE(list(again, "clock")->isEnabled());
    QComboBox* againModel = list(again, "model");
    againModel->setCurrentIndex(kUserDefined);
    emit againModel->activated(kUserDefined);
    EXPECT_FALSE(list(again, "chip")->isEnabled());
    EXPECT_EQ(list(again, "chip")->count(), 0);
    for (const char* name : kOptionLists)
        EXPECT_TRUE(list(again, name)->isEnabled()) << name;
}
