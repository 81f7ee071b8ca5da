// The RC-6 report over hand-made items, byte for byte: a frame row with its
// ASCII, the idle rows on and off, the byte order of 16-bit fields' ASCII,
// an error writing the pending row, and the no-report flag.
#include "engine/plugins/PluginInterface.h"
#include "plugins/rc6/VkRC6.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace rc6;

namespace {

using Rc6ReportItems = std::vector<std::pair<int64_t, uint32_t>>;

// The cases bypass the decoding walk: a test makes a list of position and code pairs, report()
// loads them into a fresh VkRC6, and buildReport turns them into text that the fake host collects.
// The collected lines are then compared with literal ones, so a changed colour string, quote or
// blank cell fails the test. Position and code are what addItem takes; a row's clock is the
// position of the item that opens it.
class Rc6Report : public ::testing::Test {
protected:
    // Returns the lines the report callback received, header first. The flags, width word and
    // display flags come from the caller, and the radix is fixed to hexadecimal, which the
    // expected cells rely on.
    std::vector<std::string> report(const Rc6ReportItems& items, uint16_t flags, uint32_t widthWord,
                                    uint32_t displayFlags = 0) {
        fakehost::squareWave(0, 2, 1000);
        fakehost::initContext(&m_ctx, &m_abort);
        // Runs before the assignments below, so that the values of the case are the ones left in
        // the context when the report is built.
        writeDefaults(&m_ctx);
        m_ctx.settingsFlags = flags;
        m_ctx.settingWords[kWordWidth] = int32_t(widthWord);
        m_ctx.displayFlags = displayFlags;
        m_ctx.displayRadix = VQ_RADIX_HEX;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "RC6TEST");
        // The pieces are held by the fake host, not by this fixture, so those of the previous case
        // would otherwise stand in front of this one's lines.
        fakehost::reportPieces().clear();
        VkRC6 dec;
        // Both arrays are reset before the first addItem and finished after the last one;
        // buildReport then gets the item count from the same object.
        dec.codes.reset();
        dec.positions.reset();
        for (const auto& i : items)
            dec.addItem(i.first, i.second);
        dec.codes.finish();
        dec.positions.finish();
        dec.buildReport(&m_ctx, dec.itemCount());
        return fakehost::reportLines();
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// Six items 100 positions apart, with the value in the low bits of each code: at 1000 the leader
// lies at 1000, mode 5 at 1200 and the information field at 1500. The expected rows show the fixed
// values as "5" and "1".
Rc6ReportItems rc6Frame(int64_t at, uint32_t control, uint32_t info) {
    return {{at, kLeader},           {at + 100, kStartBit | 1},      {at + 200, kMode | 5},
            {at + 300, kToggle | 1}, {at + 400, kControl | control}, {at + 500, kInformation | info}};
}

} // namespace

// The first two cases share one item list and differ in the idle flag, so the three idle rows at
// 0, 2000 and 4000 are their whole difference: three lines against six, header included.
TEST_F(Rc6Report, RowsByCase) {
    Rc6ReportItems eight = {{0, kIdle}};
    for (const auto& i : rc6Frame(1000, 0x41, 0x22))
        eight.push_back(i);
    eight.push_back({2000, kIdle});
    for (const auto& i : rc6Frame(3000, 0x30, 0x31))
        eight.push_back(i);
    // This error comes after a complete frame, and the expected lines hold one row for 3000 and
    // none for 3600: an error does not make a row of its own.
    eight.push_back({3600, kError});
    eight.push_back({4000, kIdle});
    eight.push_back({9999, kError}); // the closing code

    // With width word 1 the fields print as four digits. 0x4142 gives 42 then 41, "BA", and 0x4344
    // gives "DC", hence "BADC".
    Rc6ReportItems wide = {{0, kIdle}};
    for (const auto& i : rc6Frame(1000, 0x4142, 0x4344))
        wide.push_back(i);
    wide.push_back({9999, kError});

    // The error at 1300 comes after the mode, so the row at 1000 keeps mode "0" and has blanks for
    // toggle, control, information and ASCII.
    Rc6ReportItems broken = {{0, kIdle},     {1000, kLeader}, {1100, kStartBit | 1}, {1200, kMode | 0},
                             {1300, kError}, {1400, kIdle},   {9999, kError}};
    struct Case {
        const char* name;
        const Rc6ReportItems* items;
        uint16_t flags;
        uint32_t widthWord;
        std::vector<std::string> lines;
    };
    const uint16_t noIdle = kFlagValid | kFlagNoIdleRows | kFlagNewNumbering,
                   idle = kFlagValid | kFlagNewNumbering;
    const Case cases[] = {
        {"8-bit fields without idle rows",
         &eight,
         noIdle,
         0,
         {R"(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,Mode,Toggle,Control,Information,ASCII)",
          R"(|@01236789ABCDEF|@1000,"RC-6 Frame","5","1","41","22","A\"")",
          R"(|@01236789ABCDEF|@3000,"RC-6 Frame","5","1","30","31","01")"}},
        {"8-bit fields with idle rows",
         &eight,
         idle,
         0,
         {R"(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,Mode,Toggle,Control,Information,ASCII)",
          R"(|@01EFEFEFEFEFEF|@0,"Idle"," "," "," "," "," ")",
          R"(|@01236789ABCDEF|@1000,"RC-6 Frame","5","1","41","22","A\"")",
          R"(|@01EFEFEFEFEFEF|@2000,"Idle"," "," "," "," "," ")",
          R"(|@01236789ABCDEF|@3000,"RC-6 Frame","5","1","30","31","01")",
          R"(|@01EFEFEFEFEFEF|@4000,"Idle"," "," "," "," "," ")"}},
        {"16-bit fields: the low byte first in the ASCII",
         &wide,
         noIdle,
         1,
         {R"(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,Mode,Toggle,Control,Information,ASCII)",
          R"(|@01236789ABCDEF|@1000,"RC-6 Frame","5","1","4142","4344","BADC")"}},
        {"an error writes the pending row",
         &broken,
         noIdle,
         0,
         {R"(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,Mode,Toggle,Control,Information,ASCII)",
          R"(|@012367EFEFEFEF|@1000,"RC-6 Frame","0"," "," "," "," ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> got = report(*c.items, c.flags, c.widthWord);
        // Whole vectors are compared, so a surplus or missing row fails as well as a wrong one.
        EXPECT_EQ(c.lines, got);
    }
}

// The same frame gives a row in RowsByCase, and the idle rows are not switched off here, so the
// empty result comes from display flag 0x200. It covers the header line too.
TEST_F(Rc6Report, NoReportFlagWritesNothing) {
    Rc6ReportItems items = {{0, kIdle}};
    for (const auto& i : rc6Frame(1000, 0x41, 0x22))
        items.push_back(i);
    items.push_back({9999, kError});
    EXPECT_TRUE(report(items, kFlagValid, 0, 0x200).empty());
}
