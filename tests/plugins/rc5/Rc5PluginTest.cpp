// The RC-5 plug-in through its exports, loaded from plugin/x64 as the host
// loads it: info, defaults, the columns of both modes, the item texts as one
// table, a default decode and stream mode; and the settings dialog offscreen.
#include "Rc5Line.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/rc5/RC5Dlg.h"
#include "plugins/rc5/VqRC5Analysis.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>

using namespace rc5;

namespace {

// Resolves the exports once for each test and keeps them as typed pointers. The tests call them
// without null checks, relying on the assertion at the end of SetUp.
class Rc5Plugin : public PluginLibraryTest {
protected:
    Rc5Plugin() : PluginLibraryTest("VqRC564.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure inside the base SetUp returns only from that function. Without this
        // check the lookups below would go on after a failed load.
        if (HasFatalFailure())
            return;
        info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        conv = m_lib.fn<PFN_DataConv>("DataConv");
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        ASSERT_TRUE(info && defaults && columns && conv && analysis);
    }

    PFN_GetPluginInfo info = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DataConv conv = nullptr;
    PFN_Analysis analysis = nullptr;
};

} // namespace

TEST_F(Rc5Plugin, InfoDefaultsAndColumns) {
    // A missing export is reported by name and the loop goes on, so one run lists all that are
    // absent.
    for (const char* name : {"GetPluginInfo", "ChannelName", "ConfigDialog", "DefaultSettings", "Analysis",
                             "DataConv", "GetReportColumnStr", "InitProc", "DecodeProc", "ReportProc",
                             "SetMsgInfo", "DeleteNotify", "DrawIt"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    PluginInfo pi;
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "RC-5");
    ASSERT_NE(pi.columnWidths, nullptr);
    // Seven widths are non-zero, as many as the columns named in standard mode.
    const uint32_t widths[] = {110, 30, 30, 60, 70, 70, 90, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pi.columnWidths[i], widths[i]) << i;

    // Set to something other than the default first, so the 0 expected below proves that
    // DefaultSettings writes the channel.
    m_ctx.roleChannels[0] = 5;
    EXPECT_EQ(defaults(&m_ctx), 1);
    // 13 is bits 0, 2 and 3; bit 3 selects the newer method numbering.
    EXPECT_EQ(m_ctx.settingsFlags, 13);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x654321);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(m_ctx.settingWords[kWordMethod], 0);
    char text[256];
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Status,S1,S2,Toggle,Address,Command,");
    // Adds the bit to the defaults and leaves the others as they are. The standard text ends in a
    // comma with nothing behind it, and extended mode puts the eighth name there.
    m_ctx.settingsFlags |= kFlagExtended;
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Status,S1,S2,Toggle,Address,Command,Command Ext");
    auto* name = reinterpret_cast<int32_t (*)(DecodeDataSetting*, int32_t, char*, int32_t)>(
        m_lib.resolve("ChannelName"));
    // The channel number is put in front of the name, so channel 2 gives "2 RC-5".
    m_ctx.roleChannels[0] = 2;
    ASSERT_EQ(name(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "2 RC-5");
}

// In item order, as the host asks: each command's extended text follows the
// S2 item before it.
TEST_F(Rc5Plugin, ItemTextsAndColours) {
    defaults(&m_ctx);
    struct Case {
        uint32_t code;
        uint32_t radix;
        bool extended;
        int32_t result;
        const char* text;
        int palette; // -1: colours not set
    };
    // The rows depend on each other, because the plug-in carries the S2 state from one call to the
    // next. With S2 at 0 in extended mode, command 0x0C gains 0x40 and shows as 4C; after S2 at 1
    // it stays 0C. Moving or removing an S2 row changes the text owed by the command after it.
    // Decimal radix shows address 20 as "20", while the ASCII radix row still shows the command in
    // hex.
    const Case cases[] = {
        {kError, VQ_RADIX_HEX, false, 1, "Unknown", -1},
        {kIdle, VQ_RADIX_HEX, false, 0, "Idle", -1},
        {kS1 | 1, VQ_RADIX_HEX, false, 1, "S1", 1},
        {kS2 | 0, VQ_RADIX_HEX, false, 1, "S2", 2},
        {kToggle | 0, VQ_RADIX_HEX, false, 1, "T0", 3},
        {kToggle | 1, VQ_RADIX_HEX, false, 1, "T1", 4},
        {kAddress | 5, VQ_RADIX_HEX, false, 1, "Address:05", 5},
        {kAddress | 20, VQ_RADIX_DEC, false, 1, "Address:20", 5},
        {kCommand | 0x0C, VQ_RADIX_ASCII, false, 1, "Command:0C", 6},
        {kS2 | 0, VQ_RADIX_HEX, true, 1, "S2", 2},
        {kCommand | 0x0C, VQ_RADIX_HEX, true, 1, "Command:0C (Ext:4C)", 6},
        {kS2 | 1, VQ_RADIX_HEX, true, 1, "S2", 2},
        {kCommand | 0x0C, VQ_RADIX_HEX, true, 1, "Command:0C (Ext:0C)", 6},
        // Without extended mode S2 leaves the extended bit as it stands.
        {kS2 | 0, VQ_RADIX_HEX, false, 1, "S2", 2},
        {kCommand | 0x0C, VQ_RADIX_HEX, true, 1, "Command:0C (Ext:0C)", 6},
        {0x01000000, VQ_RADIX_HEX, false, 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts as "x", so the row that expects an empty text passes only if the call really
        // writes one.
        char text[64] = "x";
        m_ctx.displayRadix = c.radix;
        m_ctx.settingsFlags = uint16_t(13 | (c.extended ? kFlagExtended : 0));
        // 99 is neither of the two values checked below, so the call has to write the field both
        // when it sets colours and when it doesn't.
        m_ctx.colourValid = 99;
        EXPECT_EQ(conv(&m_ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.palette < 0) {
            EXPECT_EQ(m_ctx.colourValid, 0u);
        } else {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.palette));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.palette));
        }
    }
}

// The defaults decode an envelope line at 10 MHz; stream mode gives the host
// the same items and a report that ends at them.
TEST_F(Rc5Plugin, DefaultsDecodeAndStreamMode) {
    const QString python = rc5test::python3();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    rc5test::Items encoded;
    std::string error;
    ASSERT_TRUE(rc5test::writeLine(python, "idle 5000\nframe 14 0C\nidle 20000\nframe 14 0D\nidle 20000\n",
                                   &encoded, &error))
        << error;
    // The order matters: a fresh context, then the plug-in's defaults, then the sample rate and
    // report fields that this test sets itself.
    fakehost::initContext(&m_ctx, &m_abort);
    defaults(&m_ctx);
    m_ctx.sampleRate = 10000000;
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "RC5TEST");
    // The joined report must hold only the pieces of the analysis that follows.
    fakehost::reportPieces().clear();
    const int32_t n = analysis(&m_ctx);
    // The row of the second frame: S1 1, S2 1, toggle 0, address 0x14 with its device name,
    // command 0x0D.
    EXPECT_NE(fakehost::joinedReport().find("\"RC-5\",\"1\",\"1\",\"0\",\"14 (CD Player)\",\"0D\""),
              std::string::npos)
        << fakehost::joinedReport();
    // One opening idle item, five fields and an idle item for the first frame, five fields for the
    // second: 1 + 6 + 5. The commands therefore sit at indexes 5 and 11. This is an ASSERT because
    // the indexes below rely on it.
    ASSERT_EQ(n, 12);
    EXPECT_EQ(m_ctx.resultCodes[5], kCommand | 0x0C);
    EXPECT_EQ(m_ctx.resultCodes[11], kCommand | 0x0D);
    EXPECT_EQ(m_ctx.resultCodes[12], kError); // the closing code, not counted
    // A decode the host's check refuses reports no items, never -1.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(analysis(&m_ctx), 0);
    // The stream calls below use the same context, so the refusing check has to be taken out
    // first.
    m_ctx.stopCheckCallback = fakehost::stopCheck;

    auto* initProc =
        m_lib.fn<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>("InitProc");
    auto* decodeProc = reinterpret_cast<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>(
        m_lib.resolve("DecodeProc"));
    auto* reportProc = reinterpret_cast<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>(
        m_lib.resolve("ReportProc"));
    // The table is built from this host object, and the results are read from it afterwards, so it
    // has to live through all three calls.
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    // The 12 items and the closing code make 13 entries. The assertion also guards the index on
    // the next line.
    ASSERT_GE(host.streams[1].size(), 13u);
    EXPECT_EQ(uint32_t(host.streams[1][5]), kCommand | 0x0C);
    // A host stream offers only its newest item: the header is what shows.
    fakehost::reportPieces().clear();
    // Set only around the report call and put back to 0 right after it.
    m_ctx.streamWord = 1;
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("||Clock,Status,S1,S2,Toggle,Address,Command"),
              std::string::npos);
}

namespace {

// Gives each test a context holding the default record, without loading the plug-in library; the
// dialog class is used directly.
class Rc5Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
    }
    // Finds a widget by its object name, so renaming one in the dialog breaks these tests at run
    // time and not when they are built.
    template <class T> T* child(CVqPhilipRC5Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

TEST_F(Rc5Dialog, OkWordsDefaultAndOlderNumbering) {
    {
        // The inner scope destroys this dialog before the next one is built, so the second can
        // learn the choices only from the record.
        CVqPhilipRC5Dlg d(&m_ctx);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("RC-5 Settings"));
        child<QSpinBox>(d, "channel")->setValue(3);
        child<QCheckBox>(d, "extended")->setChecked(true);
        child<QCheckBox>(d, "noIdle")->setChecked(false);
        child<QRadioButton>(d, "carrier")->setChecked(true);
        d.accept();
    }
    // The dialog writes the newer numbering flag itself, which is why the carrier is stored as
    // method 1 below. The box for noIdle was cleared, so no bit for it is left in the flags.
    EXPECT_EQ(m_ctx.settingsFlags, kFlagValid | kFlagExtended | kFlagNewNumbering);
    EXPECT_EQ(m_ctx.roleChannels[0], 3);
    EXPECT_EQ(m_ctx.settingWords[kWordMethod], 1);
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x654321);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    {
        // Built from the record the first dialog wrote, so these two checks cover the way back
        // from the stored words to the widgets.
        CVqPhilipRC5Dlg d(&m_ctx);
        EXPECT_TRUE(child<QRadioButton>(d, "carrier")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "extended")->isChecked());
        // Changes the widgets only. The record still says carrier after reject(), as the check on
        // the method word below shows.
        d.onDefault();
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 0);
        EXPECT_FALSE(child<QCheckBox>(d, "extended")->isChecked());
        EXPECT_TRUE(child<QCheckBox>(d, "noIdle")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "envelope")->isChecked());
        d.reject();
    }
    // Was 1 after the first dialog was accepted, so 2 shows that reject() writes its own result.
    EXPECT_EQ(m_ctx.dialogResult, 2);
    EXPECT_EQ(m_ctx.settingWords[kWordMethod], 1); // Cancel keeps the record
    // Without flag bit 3, method value 1 is still the envelope, 2 the carrier.
    m_ctx.settingsFlags = kFlagValid;
    // The value 0 counts as the envelope here too. Each pass builds a new dialog, because the
    // record is read when the dialog is constructed.
    for (const auto& [value, carrier] : {std::pair<int, bool>{1, false}, {2, true}, {0, false}}) {
        m_ctx.settingWords[kWordMethod] = value;
        CVqPhilipRC5Dlg d(&m_ctx);
        EXPECT_EQ(child<QRadioButton>(d, "carrier")->isChecked(), carrier) << value;
    }
}
