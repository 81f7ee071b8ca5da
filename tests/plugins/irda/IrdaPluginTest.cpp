// The IrDA plug-in through its exports, loaded from plugin/x64 as the host
// loads it: info, defaults, columns, the item texts as one table, a default
// decode and stream mode; and the settings dialog offscreen (rate limits,
// the sample-rate refusal then Cancel).
#include "IrdaLine.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/irda/IrDADlg.h"
#include "plugins/irda/VkIrDA.h"
#include "tests/plugins/PluginLibraryTest.h"
#include "widgets/plugins/PluginMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace irda;

namespace {

// Each test gets the library loaded by the base fixture and five exports already resolved. The
// exports a single test needs, such as ChannelName or InitProc, are looked up in that test.
class IrdaPlugin : public PluginLibraryTest {
protected:
    IrdaPlugin() : PluginLibraryTest("VqIrDA64.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // An ASSERT that fails in the base SetUp returns only from that function, so without this
        // check the lookups below would run on a library that did not load.
        if (HasFatalFailure())
            return;
        info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        conv = m_lib.fn<PFN_DataConv>("DataConv");
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        // Tests call these pointers without checking them again; a missing export has to stop the
        // test here rather than at a call through null.
        ASSERT_TRUE(info && defaults && columns && conv && analysis);
    }

    PFN_GetPluginInfo info = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DataConv conv = nullptr;
    PFN_Analysis analysis = nullptr;
};

} // namespace

TEST_F(IrdaPlugin, InfoDefaultsAndColumns) {
    // EXPECT rather than ASSERT, with the name streamed in, so one run reports every missing
    // export.
    for (const char* name : {"GetPluginInfo", "ChannelName", "ConfigDialog", "DefaultSettings", "Analysis",
                             "DataConv", "GetReportColumnStr", "InitProc", "DecodeProc", "ReportProc",
                             "SetMsgInfo", "DeleteNotify", "DrawIt"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    EXPECT_EQ(info(nullptr), 0);
    unsigned char bytes[176];
    // The fill pattern makes a field that GetPluginInfo leaves unwritten differ from its expected
    // value, where a zeroed block could hide it. The raw buffer also pins the size of the block:
    // 176 bytes, the number the plug-in reports in pi.size.
    memset(bytes, 0xAA, sizeof bytes);
    ASSERT_EQ(info(reinterpret_cast<PluginInfo*>(bytes)), 1);
    PluginInfo pi;
    memcpy(&pi, bytes, sizeof pi);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "IrDA");
    EXPECT_NE(pi.columnWidths, nullptr);

    // A value other than the default, so the 0 expected below shows that DefaultSettings wrote the
    // channel.
    m_ctx.roleChannels[0] = 5;
    EXPECT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags & 1, 1);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    // One palette index per nibble, lowest first: Start 0, Data 1, Stop 2, Addr 3, CRC 4.
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x43210);
    // The mode word holds 1 for SIR, 2 for HDLC and 4 for 4PPM, so the default is 4PPM, with its
    // rate in bit/s in the next check.
    EXPECT_EQ(m_ctx.settingWords[kWordMode], 4);
    EXPECT_EQ(m_ctx.settingWords[kWordRate], 4000000);

    char text[512];
    const char* list = "Clock,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information";
    // The export gives the same nineteen columns in each mode. The State and Detail columns of the
    // HDLC and 4PPM reports appear only in the header the report writes itself.
    for (uint32_t mode : {kModeSir, kModeHdlc, kModeFir}) {
        m_ctx.settingWords[kWordMode] = int32_t(mode);
        ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
        EXPECT_STREQ(text, list);
    }
    auto* name = reinterpret_cast<int32_t (*)(DecodeDataSetting*, int32_t, char*, int32_t)>(
        m_lib.resolve("ChannelName"));
    // The name is built from the channel assigned to the role, not from the role's index: role 0
    // on channel 3 reads "3 Data".
    m_ctx.roleChannels[0] = 3;
    ASSERT_EQ(name(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "3 Data");
}

TEST_F(IrdaPlugin, ItemTextsAndColours) {
    defaults(&m_ctx);
    // Five different nibbles, none equal to its default, so a text coloured from the wrong nibble
    // or from the default word fails.
    m_ctx.settingWords[kWordColour] = 0x5A3C1; // Start 1, Data C, Stop 3, Addr A, CRC 5
    struct Case {
        uint32_t code;
        uint32_t flags;
        int32_t result;
        const char* text;
        int palette; // -1: no colours
    };
    // Flag 0x400 drops the "Data: " label and leaves the bare byte. A CRC item shows only its low
    // byte, so 0xBEEF reads EF. The preamble shares palette entry 1 with Start, and the CRC error
    // item succeeds with an empty text in entry 0. Idle is the one refused code: result 0, the
    // text "unknown" and no colours.
    const Case cases[] = {
        {kData | 0x41, 0, 1, "Data: 41", 0xC},
        {kData | 0x41, 0x400, 1, "41", 0xC},
        {kAddress | 0x03, 0, 1, "Addr:03", 0xA},
        {kFcs | 0xBEEF, 0, 1, "CRC:EF", 5},
        {kFcs, 0, 1, "CRC:00", 5},
        {kStart, 0, 1, "Start", 1},
        {kStop, 0, 1, "Stop", 3},
        {kPreamble, 0, 1, "PA", 1},
        {kFcsError, 0, 1, "", 0},
        {kIdle, 0, 0, "unknown", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The buffer starts non-empty so that the empty text expected for kFcsError has to be
        // written by the call.
        char text[64] = "x";
        m_ctx.displayFlags = c.flags;
        m_ctx.displayRadix = 0;
        // Both colours are reset on each pass, so a row cannot pass on the colours left by the row
        // before.
        m_ctx.textColour = m_ctx.backColour = 0x123456;
        EXPECT_EQ(conv(&m_ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.palette < 0) {
            // The test does not clear colourValid between rows. The idle row comes after rows that
            // leave 24 there, so DataConv itself has to set it back to 0.
            EXPECT_EQ(m_ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.palette));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.palette));
        }
    }
    char text[8];
    EXPECT_EQ(conv(nullptr, kData, text, sizeof text), 0);
}

// The defaults (4PPM at 4 Mbit/s) decode a line at 64 MHz; the widths of
// the mode are in the table; stream mode hands the same items to the host.
TEST_F(IrdaPlugin, DefaultsDecodeAndStreamMode) {
    const QString python = irdatest::pythonWithCrcmod();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 with crcmod is not installed";
    irdatest::Items encoded;
    std::string error;
    ASSERT_TRUE(irdatest::writeLine(python, "idle 400\nfir 4 49 72 44 41\nidle 400\n", &encoded, &error))
        << error;
    fakehost::initContext(&m_ctx, &m_abort);
    defaults(&m_ctx);
    // 64 MHz over 4 Mbit/s is 16 samples a bit, or 8 for each 125 ns chip of 4PPM.
    m_ctx.sampleRate = 64000000;
    const int32_t n = analysis(&m_ctx);
    // The decoder opens with an idle item at position 0 that the encoder does not list, so it is
    // put in front of the encoder's items.
    irdatest::Items expected = {{0, kIdle}};
    expected.insert(expected.end(), encoded.begin(), encoded.end());
    irdatest::Items got;
    for (int32_t i = 0; i < n; ++i)
        got.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    EXPECT_EQ(got, expected);
    PluginInfo pi;
    info(&pi);
    // The indices follow the column list: 0 is Clock, 1 to 16 are D0 to D15, 17 is ASCII and 18 is
    // Information.
    EXPECT_EQ(pi.columnWidths[0], 80u);
    EXPECT_EQ(pi.columnWidths[16], 40u);
    EXPECT_EQ(pi.columnWidths[17], 150u);
    EXPECT_EQ(pi.columnWidths[18], 200u);

    auto* initProc =
        m_lib.fn<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>("InitProc");
    auto* decodeProc = reinterpret_cast<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>(
        m_lib.resolve("DecodeProc"));
    auto* reportProc = reinterpret_cast<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>(
        m_lib.resolve("ReportProc"));
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    // InitProc declares two streams by element size: stream 0 takes 8-byte positions and stream 1
    // takes 4-byte codes.
    EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    irdatest::Items streamed;
    // Entry i of stream 0 and entry i of stream 1 together make one item.
    for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
        streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
    EXPECT_EQ(streamed, expected);
    // A live host never sets the abort word: the report ends at its items.
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "IRDATEST");
    // The collected pieces are shared between tests, so they are emptied first; otherwise an
    // earlier report could satisfy the header search below.
    fakehost::reportPieces().clear();
    m_ctx.streamWord = 1;
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    // The 4PPM header with State and Detail is enough here; IrdaReportTest.cpp compares the rows
    // themselves.
    EXPECT_NE(fakehost::joinedReport().find("Clock,State,Detail,D0"), std::string::npos);
}

namespace {

// The message-box hook is a free function with no access to the fixture, so the texts it receives
// go through this list. SetUp empties it for each test.
QStringList& irdaBoxes() {
    static QStringList list;
    return list;
}
// Records the text and answers OK at once, so no modal box waits for a user during an offscreen
// run.
QMessageBox::StandardButton irdaAnswer(QWidget*, const QString&, const QString& text,
                                       QMessageBox::StandardButtons) {
    irdaBoxes() << text;
    return QMessageBox::Ok;
}

// These tests build IrDADlg directly and call its slots, without loading the plug-in library.
class IrdaDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // Far above the highest rate the limit cases store, so the sample-rate refusal cannot
        // interfere with them. The refusal test lowers it.
        m_ctx.sampleRate = 100000000;
        vqplugin::setMessageBoxHook(irdaAnswer);
        irdaBoxes().clear();
    }
    // The hook is global to the process and has to be removed, or later tests would have their
    // boxes answered here.
    void TearDown() override { vqplugin::setMessageBoxHook(nullptr); }
    // Finds a control by its object name, which ties the tests to the names set in the dialog.
    // ASSERT cannot be used in a function that returns a value, so a missing control is recorded
    // by name with EXPECT.
    template <class T> T* child(IrDADlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

// The rate entries are held to their ranges; a text that is no number
// holds OK back.
TEST_F(IrdaDialog, RateLimits) {
    struct Case {
        const char* mode;
        const char* edit;
        const char* text;
        int32_t stored; // 0: OK held back
    };
    // SIR rates are typed in kbit/s and HDLC rates in Mbit/s, while the stored word is in bit/s.
    // So "200" becomes 200000 and is cut to 115200, "1" is raised to 2400, and "0.1" is raised
    // from 100000 to 576000.
    const Case cases[] = {
        {"sir", "sirRate", "200", 115200},      {"sir", "sirRate", "1", 2400},
        {"sir", "sirRate", "9.6", 9600},        {"hdlc", "hdlcRate", "0.1", 576000},
        {"hdlc", "hdlcRate", "1.152", 1152000}, {"hdlc", "hdlcRate", "9", 1152000},
        {"sir", "sirRate", "fast", 0},          {"hdlc", "hdlcRate", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.text);
        // Fresh defaults for each row, so a rate stored by the previous row cannot pass for this
        // one's.
        writeDefaults(&m_ctx);
        IrDADlg d(&m_ctx);
        // The defaults select 4PPM, so the row's own mode is chosen before its rate is typed.
        child<QRadioButton>(d, c.mode)->setChecked(true);
        child<QLineEdit>(d, c.edit)->setText(QString::fromLatin1(c.text));
        QPushButton* ok = nullptr;
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == "OK")
                ok = b;
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(ok->isEnabled(), c.stored != 0);
        // With OK disabled there is nothing to accept, and the block is not checked further.
        if (!c.stored)
            continue;
        d.accept();
        EXPECT_EQ(m_ctx.settingWords[kWordRate], c.stored);
        EXPECT_EQ(m_ctx.settingWords[kWordMode], std::string(c.mode) == "sir" ? 1 : 2);
        EXPECT_EQ(m_ctx.dialogResult, 1);
    }
}

// At 1 MHz, 4PPM is refused with the message and nothing is written; Cancel
// then leaves the block as it was.
TEST_F(IrdaDialog, SampleRateRefusalThenCancel) {
    m_ctx.sampleRate = 1000000;
    m_ctx.dialogResult = 0;
    m_ctx.settingWords[kWordMode] = int32_t(kModeSir);
    m_ctx.settingWords[kWordRate] = 9600;
    DecodeDataSetting before;
    // Taken before the dialog is built, so a write by its constructor would show up too.
    memcpy(&before, &m_ctx, sizeof before);
    IrDADlg d(&m_ctx);
    EXPECT_EQ(child<QLineEdit>(d, "sirRate")->text(), "9.600000");
    child<QRadioButton>(d, "fir")->setChecked(true);
    // A second change besides the mode, so the comparison also catches a refused OK that stores
    // only some of the controls.
    child<QCheckBox>(d, "invert")->setChecked(true);
    d.accept();
    EXPECT_EQ(irdaBoxes(), QStringList{"Sampling Frequency Should Not Less Than Data Rate."});
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof before), 0);
    d.reject();
    EXPECT_EQ(m_ctx.dialogResult, 2);
    // Cancel records 2 in dialogResult. That one field is put back so the whole block can be
    // compared with the copy again.
    m_ctx.dialogResult = 0;
    EXPECT_EQ(memcmp(&before, &m_ctx, sizeof before), 0);
}

// OK writes every word from the controls; Default refills them.
TEST_F(IrdaDialog, OkWordsAndDefault) {
    m_ctx.channelCount = 16;
    IrDADlg d(&m_ctx);
    child<QComboBox>(d, "channel")->setCurrentIndex(7);
    child<QCheckBox>(d, "invert")->setChecked(true);
    child<QRadioButton>(d, "hdlc")->setChecked(true);
    child<QLineEdit>(d, "hdlcRate")->setText("1.152");
    d.accept();
    EXPECT_EQ(m_ctx.roleChannels[0], 7);
    // The invert flag lives in the colour word, so ticking it has to leave the five palette
    // nibbles as they were.
    EXPECT_EQ(uint32_t(m_ctx.settingWords[kWordColour]), 0x43210u | kInvertBit);
    EXPECT_EQ(m_ctx.settingWords[kWordMode], 2);
    EXPECT_EQ(m_ctx.settingWords[kWordRate], 1152000);

    // A second dialog on the same block checks the way back: 1152000 is shown as "1.152000", and
    // only the edit of the chosen mode is enabled.
    IrDADlg again(&m_ctx);
    EXPECT_EQ(child<QComboBox>(again, "channel")->currentIndex(), 7);
    EXPECT_TRUE(child<QRadioButton>(again, "hdlc")->isChecked());
    EXPECT_EQ(child<QLineEdit>(again, "hdlcRate")->text(), "1.152000");
    EXPECT_TRUE(child<QLineEdit>(again, "hdlcRate")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(again, "sirRate")->isEnabled());
    // Default acts on the controls of the open dialog; the checks below read the widgets, not the
    // settings block.
    again.onDefault();
    EXPECT_EQ(child<QComboBox>(again, "channel")->currentIndex(), 0);
    EXPECT_FALSE(child<QCheckBox>(again, "invert")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(again, "fir")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(again, "hdlcRate")->isEnabled());
}
