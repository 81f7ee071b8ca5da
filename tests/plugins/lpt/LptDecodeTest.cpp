// The printer port decoder on crafted EPP cycles (each kind both ways, two
// strobes in a cycle, /nWait without a strobe, a cycle without /nWait, the
// direction at the rising edge, a strobe that never rose, the range), the
// settings error; DataConv; the plain report rows; the address table on
// fixture files and its report; ChannelName with the optional roles; and
// the bytes beside an independent reading of generated traffic.
#include "LptLines.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/lpt/LPTAddressTable.h"
#include "plugins/lpt/LPTDecoder.h"
#include "tests/common/TestSupport.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace lpt;
using namespace lpttest;

namespace {

using LptItem = std::pair<int64_t, uint32_t>;

// A function-local static handed out by reference, so the message hook, the fixture and the test
// bodies all work on one counter. It lives as long as the process, which is why SetUp sets it back
// to zero.
int& lptMessageCount() {
    static int n = 0;
    return n;
}
// Stands in for showing the message: both texts are ignored and just the number of calls is kept.
// A test can then tell an empty result that came with a message from one that came without.
void lptMessageHook(const char*, const char*) {
    ++lptMessageCount();
}

// Every test follows the same order: write the lines into an EppLines, call prepare(), change
// settings if needed, then run() or reportRows(). The capture, the report pieces, the hook and the
// message store are shared by the whole process, so SetUp and TearDown put them back around each
// test.
class LptDecode : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::reportPieces().clear();
        lptMessageCount() = 0;
        vqplugin::setDecodeMessageHook(lptMessageHook);
    }
    void TearDown() override {
        vqplugin::setDecodeMessageHook(nullptr);
        // The address table test puts a working directory into this store; without the reset it
        // would still be there for the tests that follow.
        vqplugin::resetMsgStore();
    }
    // Installs a copy of the lines, so cycles added to them later are not seen. The defaults are
    // written last, so a test must make its own changes to roles, range, colours or flags after
    // this call.
    void prepare(const EppLines& lines) {
        lines.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
    }
    // Pairs the two parallel result arrays into (position, code) items up to the count that
    // analysis returns. A count of zero gives an empty vector, whatever the cause.
    std::vector<LptItem> run() {
        const int32_t n = m_dec.analysis(&m_ctx);
        std::vector<LptItem> out;
        for (int32_t i = 0; i < n; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    // The report comes out of the same analysis call as the items, once a text callback is set;
    // the items themselves are dropped here. The callback stays set in m_ctx, so later runs of the
    // same test report too.
    std::vector<fakehost::ReportRow> reportRows() {
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "LPTTEST");
        // Pieces from an earlier call in the same test would otherwise be taken for rows of this
        // one.
        fakehost::reportPieces().clear();
        run();
        return fakehost::takeReportRows();
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    LPTDecoder m_dec;
};

struct LptCycleCase {
    const char* name;
    // Builds the lines and returns the items they must give.
    std::function<std::vector<LptItem>(EppLines&)> build;
};

// An item's code is the byte shifted left by 16 plus its kind: 2 for data, 0 for address, plus 1
// for a write. A data write of 41h is thus 0x00410003. Byte and error items stand at a strobe's
// falling edge, IDLE at the fall of /nWait.
const LptCycleCase kLptCycleCases[] = {
    {"write data 41h",
     [](EppLines& l) {
         int64_t idle = 0;
         // With the builder starting at sample 100, the strobe falls at 110 and rises at 120, and
         // /nWait falls at 125. The two items are therefore at 110 and 125.
         const int64_t t = l.cycle(kDataStrobeLine, true, 0x41, &idle);
         return std::vector<LptItem>{{t, 0x00410003}, {idle, kIdle}};
     }},
    {"read data",
     [](EppLines& l) {
         int64_t idle = 0;
         const int64_t t = l.cycle(kDataStrobeLine, false, 0x80, &idle);
         return std::vector<LptItem>{{t, 0x00800002}, {idle, kIdle}};
     }},
    {"read address 1Fh",
     [](EppLines& l) {
         int64_t idle = 0;
         // An address read is kind 0, so nothing but the byte is set in its code.
         const int64_t t = l.cycle(kAddressStrobeLine, false, 0x1F, &idle);
         return std::vector<LptItem>{{t, 0x001F0000}, {idle, kIdle}};
     }},
    {"write address",
     [](EppLines& l) {
         int64_t idle = 0;
         const int64_t t = l.cycle(kAddressStrobeLine, true, 0xFF, &idle);
         return std::vector<LptItem>{{t, 0x00FF0001}, {idle, kIdle}};
     }},
    {"two strobes in one cycle: an error at the later fall",
     [](EppLines& l) {
         l.set(kWriteLine, 0).data(0x12).wait(5);
         // The address strobe makes a complete pulse from 105 to 115, but its 12h is not reported:
         // the second strobe, falling at 120, turns the whole cycle into one error at 120. IDLE
         // follows at 135.
         l.set(kAddressStrobeLine, 0).wait(10).set(kAddressStrobeLine, 1).wait(5);
         const int64_t t = l.t;
         l.set(kDataStrobeLine, 0).wait(10).set(kDataStrobeLine, 1).wait(5);
         const int64_t idle = l.t;
         l.set(kWaitLine, 0).wait(5).set(kWaitLine, 1).wait(5);
         return std::vector<LptItem>{{t, kError}, {idle, kIdle}};
     }},
    {"/nWait falls without a strobe: IDLE alone",
     [](EppLines& l) {
         // No strobe has fallen since the start, so there is no byte and no error to report, just
         // the IDLE at sample 100.
         const int64_t idle = l.t;
         l.set(kWaitLine, 0).wait(5).set(kWaitLine, 1).wait(5);
         return std::vector<LptItem>{{idle, kIdle}};
     }},
    {"a cycle without /nWait gives nothing",
     [](EppLines& l) {
         l.set(kWriteLine, 0).data(0x55).wait(5);
         // The strobe has fallen and risen, yet no item comes out: a byte is given out when /nWait
         // falls, and here it stays high to the end.
         l.set(kDataStrobeLine, 0).wait(10).set(kDataStrobeLine, 1).wait(5);
         return std::vector<LptItem>{};
     }},
    {"the direction is the one at the rising edge",
     [](EppLines& l) {
         l.set(kWriteLine, 0).data(0x33).wait(5);
         const int64_t t = l.t;
         // /nWrite is low when the strobe falls at 105 and high when it rises at 115. The expected
         // kind is 2, a data read, though the cycle began as a write.
         l.set(kDataStrobeLine, 0).wait(5).set(kWriteLine, 1).wait(5).set(kDataStrobeLine, 1).wait(5);
         const int64_t idle = l.t;
         l.set(kWaitLine, 0).wait(5).set(kWaitLine, 1).wait(5);
         return std::vector<LptItem>{{t, 0x00330002}, {idle, kIdle}};
     }},
    {"a strobe that fell but never rose ends in an error",
     [](EppLines& l) {
         const int64_t t = l.t;
         l.set(kDataStrobeLine, 0).wait(10);
         const int64_t idle = l.t;
         // /nWait falls at 110 with the strobe still low, which gives the error at the strobe's
         // fall, sample 100, and then IDLE. The strobe's late rise shares sample 115 with the rise
         // of /nWait and must add no item.
         l.set(kWaitLine, 0).wait(5).set(kWaitLine, 1).set(kDataStrobeLine, 1).wait(5);
         return std::vector<LptItem>{{t, kError}, {idle, kIdle}};
     }},
    {"the byte with Data7 the highest bit",
     [](EppLines& l) {
         int64_t idle = 0;
         // 01h and 80h are mirror images, so a decoder with the bit order reversed would swap the
         // two codes. The second cycle starts at 140, which also shows that nothing of the first
         // is carried over.
         const int64_t t = l.cycle(kDataStrobeLine, true, 0x01, &idle);
         int64_t idle2 = 0;
         const int64_t t2 = l.cycle(kDataStrobeLine, true, 0x80, &idle2);
         return std::vector<LptItem>{{t, 0x00010003}, {idle, kIdle}, {t2, 0x00800003}, {idle2, kIdle}};
     }},
};

TEST_F(LptDecode, CraftedCycles) {
    for (const LptCycleCase& c : kLptCycleCases) {
        SCOPED_TRACE(c.name);
        EppLines lines;
        // The builder has to run before prepare(), which copies the finished lines into the
        // capture.
        const std::vector<LptItem> expected = c.build(lines);
        prepare(lines);
        EXPECT_EQ(run(), expected);
    }
}

// Two ways to an empty result: a reversed range is no error and gives no message, while a role
// outside the channels gives one message per run.
TEST_F(LptDecode, RangeAndSettingsErrors) {
    EppLines lines;
    lines.cycle(kDataStrobeLine, true, 0x41);
    prepare(lines);
    // An end before the start is an empty range.
    LPTSettingsView(&m_ctx).setRangeSelectors(2, 3);
    // The cycle's edges lie from 110 to 130. If the decoder swapped the ends into 50 to 150 it
    // would find both items, so the empty result shows that it does not.
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = 150;
    m_ctx.PositionTable[VQ_POS_CURSOR_B] = 50;
    EXPECT_TRUE(run().empty());
    LPTSettingsView(&m_ctx).setRangeSelectors(0, 0);
    // Back on the whole buffer: the data write and its IDLE. This also proves that the lines hold
    // something to find when the range is valid.
    EXPECT_EQ(run().size(), 2u);
    EXPECT_EQ(lptMessageCount(), 0);
    // Data0 whose eight lines pass the 128-channel state.
    m_ctx.roleChannels[kData0] = 121;
    // Channel 121 puts Data7 on 128, one past the last channel, 127.
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(lptMessageCount(), 1);
    // 120 is the highest place for Data0, as Data7 is then on 127. With that valid, the second
    // message can come from nothing but /nWait on 128.
    m_ctx.roleChannels[kData0] = 120;
    m_ctx.roleChannels[kWait] = 128;
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(lptMessageCount(), 2);
}

// Turns single codes into text without any analysis; the empty lines are there because prepare()
// also sets up the context and its default colours.
TEST_F(LptDecode, DataConv) {
    EppLines lines;
    prepare(lines);
    // The default palette entry of each kind equals the kind itself, 3 for a data write. Storing 9
    // shows that the stored colour is used and not the kind.
    LPTSettingsView(&m_ctx).setColour(kWriteData, 9);
    struct {
        uint32_t code;
        uint32_t radix;
        // The return value is not a sign of whether text was written: IDLE writes its text and
        // returns 0, while the unknown code 6 returns 0 and leaves the buffer alone.
        int32_t result;
        const char* text;
        int palette; // -1: no colours
    } const cases[] = {
        {0x00410003, VQ_RADIX_HEX, 1, "W/D:41", 9}, {0x00410002, VQ_RADIX_DEC, 1, "R/D:65", 2},
        {0x001F0000, VQ_RADIX_HEX, 1, "R/A:1F", 0}, {0x00FF0001, VQ_RADIX_BIN, 1, "W/A:11111111", 1},
        {kIdle, VQ_RADIX_HEX, 0, "IDLE", -1},       {kError, VQ_RADIX_HEX, 1, "ERR", kErrorPalette},
        {6, VQ_RADIX_HEX, 0, "unchanged", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_ctx.displayRadix = c.radix;
        // A value no case expects, so the 24 checked below must have been written by this call and
        // not left by the case before.
        m_ctx.colourValid = 99;
        char text[32] = "unchanged";
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        if (c.palette >= 0) {
            EXPECT_EQ(m_ctx.colourValid, 24u);
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.palette));
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.palette));
        }
    }
}

TEST_F(LptDecode, PlainReportRows) {
    // 17 data writes "ABCDEFGHIJKLMNOPQ" close together, a data read, two
    // errors close together, then two writes far from them.
    EppLines lines;
    std::vector<int64_t> at;
    // Seventeen is one more than a row's sixteen byte cells, so the last write has to open a
    // second row.
    for (int i = 0; i < 17; ++i)
        at.push_back(lines.cycle(kDataStrobeLine, true, uint32_t('A' + i)));
    at.push_back(lines.cycle(kDataStrobeLine, false, 0x0A));
    for (int e = 0; e < 2; ++e) {
        at.push_back(lines.t);
        lines.set(kWaitLine, 0).wait(1).set(kWaitLine, 1).wait(1); // IDLE alone, no item
        // The address strobe falls while the data strobe is still low: two strobes in one cycle,
        // hence an error. The loop does it twice, and both errors must end up in one row.
        lines.set(kDataStrobeLine, 0).wait(3).set(kAddressStrobeLine, 0).wait(3);
        lines.set(kAddressStrobeLine, 1).set(kDataStrobeLine, 1).wait(3);
        lines.set(kWaitLine, 0).wait(3).set(kWaitLine, 1).wait(3);
    }
    lines.wait(500);
    at.push_back(lines.cycle(kDataStrobeLine, true, 0x7F));
    at.push_back(lines.cycle(kDataStrobeLine, true, 0x7E));
    prepare(lines);
    const std::vector<fakehost::ReportRow> rows = reportRows();
    ASSERT_EQ(rows.size(), 5u);
    // A row has 19 cells: direction, kind, sixteen bytes in cells 2 to 17, and the bytes as
    // characters in cell 18.
    std::vector<std::string> first{"Write", "Data"};
    for (int i = 0; i < 16; ++i)
        first.push_back(vqplugin::formatText("%02X", 'A' + i));
    first.push_back("ABCDEFGHIJKLMNOP");
    EXPECT_EQ(rows[0].cells, first);
    EXPECT_EQ(rows[0].time, at[0]);
    // The first pair follows the kind of the row: 3 for data writes here, 2 for the data read and
    // 5 for the errors further down.
    EXPECT_EQ(rows[0].pairs[0], kWriteData);
    EXPECT_EQ(rows[0].pairs[2], 4);
    // The seventeenth byte, 51h or Q, alone in its row. Unused byte cells are sent as empty texts,
    // so the characters stay in cell 18.
    EXPECT_EQ(rows[1].cells[2], "51");
    EXPECT_EQ(rows[1].cells[18], "Q");
    EXPECT_EQ(rows[1].cells[3], "");
    EXPECT_EQ(rows[2].cells[0], "Read");
    // 0Ah has no printable form and shows as a dot.
    EXPECT_EQ(rows[2].cells[18], ".");
    EXPECT_EQ(rows[2].pairs[0], kReadData);
    EXPECT_EQ(rows[3].cells[0], "Error");
    EXPECT_EQ(rows[3].cells[1], "");
    EXPECT_EQ(rows[3].pairs[0], 5);
    EXPECT_EQ(rows[4].cells[2], "7F");
    EXPECT_EQ(rows[4].cells[3], "7E");
    EXPECT_EQ(rows[4].cells[18], ".~"); // 7Fh is no character
}

// The checked values fit one sample per MHz with a floor of 10: 100 MHz gives 100, while 5 MHz
// would give 5 and is raised to 10, as is a rate of zero.
TEST_F(LptDecode, GapLimitFollowsTheSampleRate) {
    EXPECT_EQ(reportGapLimit(100000000), 100);
    EXPECT_EQ(reportGapLimit(5000000), 10);
    EXPECT_EQ(reportGapLimit(0), 10);
    // Two writes 50 samples apart: one row at 100 MHz, two at 5 MHz.
    EppLines lines;
    lines.cycle(kDataStrobeLine, true, 1);
    lines.cycle(kDataStrobeLine, true, 2);
    prepare(lines);
    EXPECT_EQ(reportRows().size(), 1u);
    // Nothing but the rate changes; the capture is the same. The limit drops to 10 samples, less
    // than the distance between the writes, so the second one gets its own row.
    m_ctx.sampleRate = 5000000;
    EXPECT_EQ(reportRows().size(), 2u);
}

struct LptTableCase {
    const char* name;
    const char* text;
    const char* section;
    // Expected in file order, and duplicates are not merged, because the test compares the whole
    // list.
    std::vector<std::pair<uint32_t, std::string>> entries;
};

// Each text is written to a file unchanged and its first section is read. Addresses are
// hexadecimal without a prefix: "10" is 10h, "1g" stops at the g and gives 1, and "0x10" stops at
// the x and gives 0. Spaces around names are cut off.
const LptTableCase kLptTableCases[] = {
    {"the example",
     "[Printer]\nAddr00 = 10, Status\nAddr01 = 1F, Control\n[Other]\nAddr02 = 20, Hidden\n",
     "Printer",
     {{0x10, "Status"}, {0x1F, "Control"}}},
    {"CR LF", "[Printer]\r\nAddr00 = 10, Status\r\n", "Printer", {{0x10, "Status"}}},
    {"an indented first header names the section; only headers in column 1 open it",
     "  [ Bus ]\nAddr0=1,Skipped\n[Bus]\nAddr1=2,Two\n",
     "Bus",
     {{2, "Two"}}},
    {"0x prefix reads 0, trailing junk ends the number",
     "[T]\nAddr=0x10,Zero\nAddr=1g,One\nAddr = ABCD , Wide \n",
     "T",
     {{0, "Zero"}, {1, "One"}, {0xABCD, "Wide"}}},
    {"no comma: address 0, the whole rest the name", "[T]\nAddr = Just a name\n", "T", {{0, "Just a name"}}},
    {"lines before the first header and other sections are never used",
     "Addr=5,Before\n[T]\nAddr=6,In\n[U]\nAddr=7,Out\n[T]\nAddr=8,Again\n",
     "T",
     {{6, "In"}, {8, "Again"}}},
    {"Addr is case-sensitive, = must follow it",
     "[T]\naddr=1,No\n= Addr 2, No\nxAddrY=3,Yes\n",
     "T",
     {{3, "Yes"}}},
};

TEST(LptAddressTableFile, ReadsAsTheRulesSay) {
    for (const LptTableCase& c : kLptTableCases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const std::string path = dir.path().toStdString() + "/" + kAddressTableFileName;
        // Binary mode keeps the CR LF case byte for byte as written, on platforms that translate
        // line ends too.
        FILE* f = fopen(path.c_str(), "wb");
        fputs(c.text, f);
        fclose(f);
        LPTAddressTable t;
        // Fatal on purpose, as sectionName(0) below needs at least one section.
        ASSERT_GT(t.loadSections(path), 0);
        EXPECT_EQ(t.sectionName(0), c.section);
        // Loading goes by the trimmed section name, not by an index, so a section that appears
        // twice adds the entries of both places.
        EXPECT_EQ(t.loadEntries(t.sectionName(0)), int(c.entries.size()));
        std::vector<std::pair<uint32_t, std::string>> got;
        for (const LPTAddressTable::Entry& e : t.entries())
            got.push_back({e.address, e.name});
        EXPECT_EQ(got, c.entries);
    }
    LPTAddressTable none;
    // A missing file counts as a table without sections. Loading entries from it, or opening with
    // a null host pointer, also gives 0.
    EXPECT_EQ(none.loadSections("/nonexistent/VqLPTAddrTbl.txt"), 0);
    EXPECT_EQ(none.loadEntries("T"), 0);
    EXPECT_EQ(none.open(nullptr), 0);
}

TEST(LptAddressTableFile, FirstOfDuplicatesNamesTheAddress) {
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/t.txt";
    FILE* f = fopen(path.c_str(), "wb");
    fputs("[T]\nAddr=5,First\nAddr=5,Second\n", f);
    fclose(f);
    LPTAddressTable t;
    t.loadSections(path);
    t.loadEntries("T");
    EXPECT_EQ(t.lookup(5), "First");
    // An address that is not in the table gives an empty name; the report then shows the bare hex
    // number, like the 33 in AddressTableReportRows.
    EXPECT_EQ(t.lookup(6), "");
}

// An address opens a row and the first data byte after it joins that row. Each further byte gets a
// row of its own with an empty address cell and its own time.
TEST_F(LptDecode, AddressTableReportRows) {
    const QString fixture = sxatest::fixturePath("plugins/lpt/VqLPTAddrTbl.txt");
    const std::string wd = QFileInfo(fixture).absolutePath().toStdString() + "/";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, wd.c_str());
    EppLines lines;
    const int64_t a = lines.cycle(kAddressStrobeLine, true, 0x1F);
    lines.cycle(kDataStrobeLine, true, 0x41);
    const int64_t d2 = lines.cycle(kDataStrobeLine, true, 0x42);
    const int64_t a2 = lines.cycle(kAddressStrobeLine, false, 0x33);
    const int64_t e = lines.t;
    lines.set(kWaitLine, 0).wait(5).set(kWaitLine, 1).wait(5); // IDLE only
    // /nWait falls while the data strobe is low, which makes an error and the fourth row. The
    // /nWait pulse before it is IDLE alone and adds no row.
    lines.set(kDataStrobeLine, 0).wait(5).set(kWaitLine, 0).wait(5).set(kWaitLine, 1).set(kDataStrobeLine, 1);
    (void)e;
    prepare(lines);
    LPTSettingsView(&m_ctx).setAddressTableReport(true);
    // Just the address of this variable is used, as a host pointer that is not null.
    static int hostObject;
    m_ctx.reserved168 = uint64_t(uintptr_t(&hostObject));
    std::vector<fakehost::ReportRow> rows = reportRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].time, a);
    // 1Fh is named by the fixture table and keeps its hex value in brackets. The row's time is
    // that of the address, not of the byte 41h.
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"Control(1F)", "41"}));
    EXPECT_EQ(rows[1].time, d2);
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"", "42"}));
    EXPECT_EQ(rows[2].time, a2);
    EXPECT_EQ(rows[2].cells, (std::vector<std::string>{"33", ""}));
    EXPECT_EQ(rows[3].cells, (std::vector<std::string>{"Error", ""}));
    // No host pointer: no file is read.
    m_ctx.reserved168 = 0;
    rows = reportRows();
    ASSERT_EQ(rows.size(), 4u);
    // The same four rows, but the address is back to plain hex.
    EXPECT_EQ(rows[0].cells[0], "1F");
}

TEST_F(LptDecode, ChannelNamesWithOptionalRoles) {
    EppLines lines;
    prepare(lines);
    char text[32];
    auto name = [&](int slot) {
        channelName(&m_ctx, slot, text, sizeof text);
        return std::string(text);
    };
    EXPECT_EQ(name(0), "Data0");
    EXPECT_EQ(name(11), "/nAStrb");
    // Slot 12 belongs to an optional role. With neither enabled it has no name, and the channel
    // number stored there is shown instead.
    m_ctx.roleChannels[12] = 40;
    EXPECT_EQ(name(12), "40"); // neither optional role enabled
    LPTSettingsView v(&m_ctx);
    // The channel is given while the role is still off; enabling it must then bring 21 into slot
    // 12 and raise the role count to 13.
    v.setRoleChannel(kIntr, 21);
    v.setRoleEnabled(kIntr, true);
    EXPECT_EQ(m_ctx.roleCount, 13);
    EXPECT_EQ(m_ctx.roleChannels[12], 21);
    EXPECT_EQ(name(12), "/nIntr");
    LPTSettingsView v2(&m_ctx);
    v2.setRoleChannel(kInit, 30);
    // /nInit comes before /nIntr whenever both are on, so enabling it moves /nIntr and its channel
    // 21 from slot 12 to 13. Code that needs a role's channel has to ask the view, as the last
    // check does, and not a fixed slot.
    v2.setRoleEnabled(kInit, true);
    EXPECT_EQ(m_ctx.roleCount, 14);
    EXPECT_EQ(m_ctx.roleChannels[12], 30);
    EXPECT_EQ(m_ctx.roleChannels[13], 21);
    EXPECT_EQ(name(12), "/nInit");
    EXPECT_EQ(name(13), "/nIntr");
    EXPECT_EQ(LPTSettingsView(&m_ctx).roleChannel(kIntr), 21);
}

// Generated traffic, and an independent reading of the generator's lines:
// sample the data lines at each strobe's rising edge (as a parallel-bus
// decoder clocked on the strobes does) and pair them with the /nWait falls.
TEST_F(LptDecode, BytesAgreeWithAnIndependentReading) {
    // The fixed seed repeats the same traffic on every run.
    std::mt19937 rng(351);
    EppLines lines;
    // The order in which the three rng() arguments are evaluated is up to the compiler. That does
    // no harm, because the expected codes are read back from the lines and not from the random
    // numbers.
    for (int i = 0; i < 3000; ++i)
        lines.cycle(rng() & 1 ? kDataStrobeLine : kAddressStrobeLine, rng() & 1, rng() & 0xFF);
    std::vector<uint32_t> expected;
    const std::vector<fakehost::Change>& ch = lines.changes;
    for (size_t i = 1; i < ch.size(); ++i) {
        // Bits that were low in the change before and are high in this one. The loop starts at 1
        // so that there is a change before.
        const uint64_t rose = ~ch[i - 1].levels & ch[i].levels;
        for (int s : {kDataStrobeLine, kAddressStrobeLine})
            if (rose >> s & 1) {
                // The direction is read from the same change as the strobe's rise, the rule that
                // the crafted direction case checks.
                const uint32_t kind =
                    (s == kDataStrobeLine ? 2 : 0) + ((ch[i].levels >> kWriteLine & 1) ? 0 : 1);
                expected.push_back(uint32_t(ch[i].levels & 0xFF) << 16 | kind);
            }
    }
    prepare(lines);
    std::vector<uint32_t> got;
    // IDLE items are left out, since the reading above makes none. Positions are not compared
    // here, just codes and their order.
    for (const LptItem& it : run())
        if ((it.second & 0xFFFF) != kIdle)
            got.push_back(it.second);
    EXPECT_EQ(got, expected);
}

} // namespace
