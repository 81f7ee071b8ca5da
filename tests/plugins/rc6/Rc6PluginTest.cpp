// The RC-6 plug-in through its exports, loaded from plugin/x64 as the host
// loads it: info, defaults, columns, the item texts as one table, a default
// decode and stream mode; and the settings dialog offscreen.
#include "Rc6Line.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/rc6/RC6Dlg.h"
#include "plugins/rc6/VkRC6.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace rc6;

namespace {

// Resolves the exports that several tests call; the stream exports and ChannelName are looked up
// in the tests that use them.
class Rc6Plugin : public PluginLibraryTest {
protected:
    Rc6Plugin() : PluginLibraryTest("VqRC664.so") {}
    void SetUp() override {
        PluginLibraryTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // lookups below would run on a library that may not have loaded.
        if (HasFatalFailure())
            return;
        info = m_lib.fn<PFN_GetPluginInfo>("GetPluginInfo");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        conv = m_lib.fn<PFN_DataConv>("DataConv");
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        // Stops the test here, so the bodies can call these pointers without a check of their own.
        ASSERT_TRUE(info && defaults && columns && conv && analysis);
    }

    PFN_GetPluginInfo info = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DataConv conv = nullptr;
    PFN_Analysis analysis = nullptr;
};

} // namespace

TEST_F(Rc6Plugin, InfoDefaultsAndColumns) {
    // EXPECT rather than ASSERT, so one run lists every missing export by name.
    for (const char* name : {"GetPluginInfo", "ChannelName", "ConfigDialog", "DefaultSettings", "Analysis",
                             "DataConv", "GetReportColumnStr", "InitProc", "DecodeProc", "ReportProc",
                             "SetMsgInfo", "DeleteNotify", "DrawIt"})
        EXPECT_NE(m_lib.resolve(name), nullptr) << name;
    // A null record is refused with 0; a real one gives 1.
    EXPECT_EQ(info(nullptr), 0);
    PluginInfo pi;
    ASSERT_EQ(info(&pi), 1);
    EXPECT_EQ(pi.size, 176u);
    EXPECT_EQ(pi.version, 0x200u);
    EXPECT_EQ(pi.flags, 0x4000009Cu);
    EXPECT_EQ(pi.roleCount, 1u);
    EXPECT_EQ(pi.channelCount2, -1);
    EXPECT_STREQ(pi.name, "RC-6");
    ASSERT_NE(pi.columnWidths, nullptr);
    // The list ends with a zero width, which is compared as well.
    const uint32_t widths[] = {85, 40, 55, 65, 90, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pi.columnWidths[i], widths[i]) << i;

    // A channel other than the default goes in first, so the 0 expected below shows that
    // DefaultSettings wrote the field.
    m_ctx.roleChannels[0] = 5;
    EXPECT_EQ(defaults(&m_ctx), 1);
    EXPECT_EQ(m_ctx.settingsFlags, 7);
    EXPECT_EQ(m_ctx.roleChannels[0], 0);
    EXPECT_EQ(m_ctx.roleCount, 1);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x654321);
    EXPECT_EQ(m_ctx.settingWords[kWordRange], 0);
    EXPECT_EQ(m_ctx.settingWords[kWordWidth], 0);
    char text[256];
    ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Status,Mode,Toggle,Control,Information,ASCII");
    auto* name = reinterpret_cast<int32_t (*)(DecodeDataSetting*, int32_t, char*, int32_t)>(
        m_lib.resolve("ChannelName"));
    // The name is built from the channel assigned to the role, so 2 gives "2 RC-6".
    m_ctx.roleChannels[0] = 2;
    ASSERT_EQ(name(&m_ctx, 0, text, sizeof text), 1);
    EXPECT_STREQ(text, "2 RC-6");
}

TEST_F(Rc6Plugin, ItemTextsAndColours) {
    defaults(&m_ctx);
    struct Case {
        uint32_t code;
        uint32_t radix;
        uint32_t widthWord;
        int32_t result;
        const char* text;
        int palette; // -1: colours not set
    };
    // The width word picks the field size: 0x4142 shows as 42 with word 0 and as 4142 with word 1.
    // The ASCII radix still gives hex digits here, and decimal gives 200. Idle returns 0 although
    // its text is filled in, and a code of no known kind returns 1 with an empty text and palette
    // 0.
    const Case cases[] = {
        {kError, VQ_RADIX_HEX, 0, 1, "Unknown", -1},
        {kIdle, VQ_RADIX_HEX, 0, 0, "Idle", -1},
        {kLeader, VQ_RADIX_HEX, 0, 1, "Leader", 1},
        {kStartBit | 1, VQ_RADIX_HEX, 0, 1, "Start", 2},
        {kMode | 5, VQ_RADIX_HEX, 0, 1, "Mode:5", 3},
        {kToggle | 1, VQ_RADIX_HEX, 0, 1, "T:1", 4},
        {kControl | 0x41, VQ_RADIX_ASCII, 0, 1, "Control:41", 5},
        {kControl | 0x4142, VQ_RADIX_HEX, 0, 1, "Control:42", 5},
        {kInformation | 0x4142, VQ_RADIX_HEX, 1, 1, "Information:4142", 6},
        {kInformation | 200, VQ_RADIX_DEC, 0, 1, "Information:200", 6},
        {0x00400000, VQ_RADIX_HEX, 0, 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts non-empty, so the case that expects "" shows that the text was really written.
        char text[64] = "x";
        m_ctx.displayRadix = c.radix;
        m_ctx.settingWords[kWordWidth] = int32_t(c.widthWord);
        // 99 is neither of the two expected values, 0 and 24, so a call that leaves the field
        // alone fails in both branches.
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
TEST_F(Rc6Plugin, DefaultsDecodeAndStreamMode) {
    const QString python = rc6test::pythonWithCrcmod();
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    rc6test::Items encoded;
    std::string error;
    ASSERT_TRUE(rc6test::writeLine(python, "idle 5000\nframe 0C 41\nidle 20000\nframe 0C 42\nidle 20000\n",
                                   &encoded, &error))
        << error;
    fakehost::initContext(&m_ctx, &m_abort);
    defaults(&m_ctx);
    // The script has no rate line, so the encoder writes for 10 MHz and the context must say the
    // same.
    m_ctx.sampleRate = 10000000;
    const int32_t n = analysis(&m_ctx);
    // Two frames of seven items each: idle, leader, start, mode, toggle, control, information. The
    // information items therefore stand at 6 and 13. The idle line after the last frame adds none,
    // as no leader follows it.
    ASSERT_EQ(n, 14);
    EXPECT_EQ(m_ctx.resultCodes[6], kInformation | 0x41);
    EXPECT_EQ(m_ctx.resultCodes[13], kInformation | 0x42);
    EXPECT_EQ(m_ctx.resultCodes[14], kError); // the closing code, not counted
    // A decode the host's check refuses reports no items, never -1.
    m_ctx.stopCheckCallback = [](void*, DecodeDataSetting*, int32_t) -> int32_t { return 1; };
    EXPECT_EQ(analysis(&m_ctx), 0);
    // The stream calls below use the same context, so the refusing check must not stay in place.
    m_ctx.stopCheckCallback = fakehost::stopCheck;

    auto* initProc =
        m_lib.fn<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>("InitProc");
    auto* decodeProc = reinterpret_cast<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>(
        m_lib.resolve("DecodeProc"));
    auto* reportProc = reinterpret_cast<int32_t (*)(DecodeDataSetting*, const HostStreamTable*)>(
        m_lib.resolve("ReportProc"));
    // Collects what the plug-in writes through the table, so it has to live as long as the table
    // is in use.
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    // InitProc comes before DecodeProc, and ReportProc last; a failure in either of the first two
    // ends the test, since the checks after them read what they produced.
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
    // The 14 items and the closing code, so index 6 is the same item as in resultCodes above.
    ASSERT_GE(host.streams[1].size(), 15u);
    EXPECT_EQ(uint32_t(host.streams[1][6]), kInformation | 0x41);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "RC6TEST");
    fakehost::reportPieces().clear();
    // Set for the ReportProc call alone and put back to 0 right after it.
    m_ctx.streamWord = 1;
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Clock,Status,Mode"), std::string::npos);
}

namespace {

// Builds the dialog class directly on a default record, without loading the library.
class Rc6Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
    }
    // Finds a widget by its object name, so renaming one in the dialog breaks these tests. EXPECT
    // is used because the ASSERT macros need a function that returns void.
    template <class T> T* child(RC6Dlg& d, const char* name) {
        T* w = d.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

} // namespace

// Each dialog lives in its own block and is gone before the next one opens, so the second can only
// know the first one's choices through the record.
TEST_F(Rc6Dialog, OkWordsDefaultAndOlderNumbering) {
    {
        RC6Dlg d(&m_ctx);
        child<QSpinBox>(d, "channel")->setValue(3);
        child<QComboBox>(d, "width")->setCurrentIndex(1);
        child<QCheckBox>(d, "noIdle")->setChecked(false);
        child<QRadioButton>(d, "carrier")->setChecked(true);
        d.accept();
    }
    // Unticking noIdle leaves just these two flags.
    EXPECT_EQ(m_ctx.settingsFlags, kFlagValid | kFlagNewNumbering);
    EXPECT_EQ(m_ctx.roleChannels[0], 3);
    // The low byte is the width index, 1, and the byte above it the method, 1 for the carrier in
    // the newer numbering: 1 << 8 | 1 = 0x101.
    EXPECT_EQ(m_ctx.settingWords[kWordWidth], 0x101);
    EXPECT_EQ(m_ctx.settingWords[kWordColour], 0x654321);
    EXPECT_EQ(m_ctx.dialogResult, 1);
    {
        RC6Dlg d(&m_ctx);
        EXPECT_TRUE(child<QRadioButton>(d, "carrier")->isChecked());
        EXPECT_EQ(child<QComboBox>(d, "width")->currentIndex(), 1);
        // Changes the widgets only; the record still holds 0x101 after the reject below.
        d.onDefault();
        EXPECT_EQ(child<QSpinBox>(d, "channel")->value(), 0);
        EXPECT_TRUE(child<QCheckBox>(d, "noIdle")->isChecked());
        EXPECT_TRUE(child<QRadioButton>(d, "envelope")->isChecked());
        d.reject();
    }
    // Cancel does write its result, 2, where OK gave 1.
    EXPECT_EQ(m_ctx.dialogResult, 2);
    EXPECT_EQ(m_ctx.settingWords[kWordWidth], 0x101); // Cancel keeps the record
    // Without flag bit 2, method value 1 is still the envelope, 2 the carrier.
    m_ctx.settingsFlags = kFlagValid;
    // The word 0x100, which meant the carrier above, now selects the envelope, and 0x200 the
    // carrier; 0 is the envelope in both numberings.
    for (const auto& [value, carrier] : {std::pair<int, bool>{1, false}, {2, true}, {0, false}}) {
        m_ctx.settingWords[kWordWidth] = value << 8;
        RC6Dlg d(&m_ctx);
        EXPECT_EQ(child<QRadioButton>(d, "carrier")->isChecked(), carrier) << value;
    }
}
