// The RC-5 report over hand-made items, byte for byte: frame rows with the
// device names, the extended column, idle rows on and off, an error writing
// the pending row, and the no-report flag.
#include "engine/plugins/PluginInterface.h"
#include "plugins/rc5/VqRC5Analysis.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace rc5;

namespace {

using Rc5ReportItems = std::vector<std::pair<int64_t, uint32_t>>;

// Each test gets a new fixture, but the table tests call report() several times, so report() sets
// up the context again and clears the shared output itself.
class Rc5Report : public ::testing::Test {
protected:
    // Feeds hand-made items straight into a decoder, so a case fixes each position and code
    // itself. The lists keep ascending positions and end with the closing kError item.
    std::vector<std::string> report(const Rc5ReportItems& items, uint16_t flags, uint32_t displayFlags = 0,
                                    uint32_t radix = VQ_RADIX_HEX) {
        fakehost::squareWave(0, 2, 1000);
        fakehost::initContext(&m_ctx, &m_abort);
        // Defaults go in first, then the case's flags and radix over them; in the other order the
        // defaults could undo the case.
        writeDefaults(&m_ctx);
        m_ctx.settingsFlags = flags;
        m_ctx.displayFlags = displayFlags;
        m_ctx.displayRadix = radix;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "RC5TEST");
        // The pieces belong to the fake host, not to the fixture, so without this the lines of the
        // case before would stand in front of this one's.
        fakehost::reportPieces().clear();
        VqRC5Analysis dec;
        // Both lists are reset before the first addItem and finished after the last one, before
        // buildReport reads them.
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

// One whole frame of five items, 100 samples apart, each code being its kind ORed with its value.
// With at = 1000 the items stand at 1000 to 1400, and the expected row carries 1000, the position
// of S1.
Rc5ReportItems rc5Frame(int64_t at, uint32_t s2, uint32_t toggle, uint32_t address, uint32_t command) {
    return {{at, kS1 | 1},
            {at + 100, kS2 | s2},
            {at + 200, kToggle | toggle},
            {at + 300, kAddress | address},
            {at + 400, kCommand | command}};
}

} // namespace

TEST_F(Rc5Report, RowsByCase) {
    // The first address, 20, is 0x14 and has a device name in its row; the second, 11, is 0x0B and
    // shows as the bare number. The frames also differ in S2, toggle and command, so a value
    // carried over from the first row would show.
    Rc5ReportItems two = {{0, kIdle}};
    for (const auto& i : rc5Frame(1000, 1, 0, 20, 0x0C))
        two.push_back(i);
    two.push_back({2000, kIdle});
    for (const auto& i : rc5Frame(3000, 0, 1, 11, 0x3F))
        two.push_back(i);
    two.push_back({9999, kError}); // the closing code

    // The error comes after S1 and S2 only, so the row at 1000 holds those two and blanks for
    // toggle, address and command.
    Rc5ReportItems broken = {{0, kIdle},     {1000, kS1 | 1}, {1100, kS2 | 1},
                             {1200, kError}, {1400, kIdle},   {9999, kError}};
    struct Case {
        const char* name;
        // Points at a list declared above, which has to outlive the table.
        const Rc5ReportItems* items;
        uint16_t flags;
        std::vector<std::string> lines;
    };
    // The two sets differ in kFlagNoIdleRows alone, so the rows at 0 and 2000 are that flag's
    // whole effect.
    const uint16_t noIdle = kFlagValid | kFlagNoIdleRows | kFlagNewNumbering,
                   idle = kFlagValid | kFlagNewNumbering;
    // Command Ext puts the inverse of S2 above the six command bits: S2 = 1 with 0x0C stays 0C,
    // while S2 = 0 with 0x3F gives 0x40 | 0x3F = 7F. The Command column shows the six bits either
    // way.
    const Case cases[] = {
        {"standard, without idle rows",
         &two,
         noIdle,
         {R"r(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,S1,S2,Toggle,Address,Command)r",
          R"r(|@01EF234567ABCD|@1000,"RC-5","1","1","0","14 (CD Player)","0C")r",
          R"r(|@01EF234589ABCD|@3000,"RC-5","1","0","1","0B","3F")r"}},
        {"standard, with idle rows",
         &two,
         idle,
         {R"r(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,S1,S2,Toggle,Address,Command)r",
          R"r(|@01EFEFEFEFEFEF|@0,"Idle"," "," "," "," "," ")r",
          R"r(|@01EF234567ABCD|@1000,"RC-5","1","1","0","14 (CD Player)","0C")r",
          R"r(|@01EFEFEFEFEFEF|@2000,"Idle"," "," "," "," "," ")r",
          R"r(|@01EF234589ABCD|@3000,"RC-5","1","0","1","0B","3F")r"}},
        {"extended: the seven-bit command after S2",
         &two,
         uint16_t(noIdle | kFlagExtended),
         {R"r(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,S1,S2,Toggle,Address,Command,Command Ext)r",
          R"r(|@01EF234567ABCDCD|@1000,"Extended RC-5","1","1","0","14 (CD Player)","0C","0C")r",
          R"r(|@01EF234589ABCDCD|@3000,"Extended RC-5","1","0","1","0B","3F","7F")r"}},
        {"an error writes the pending row",
         &broken,
         noIdle,
         {R"r(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,S1,S2,Toggle,Address,Command)r",
          R"r(|@01EF2345EFEFEF|@1000,"RC-5","1","1"," "," "," ")r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> got = report(*c.items, c.flags);
        EXPECT_EQ(c.lines, got);
    }
}

TEST_F(Rc5Report, NoReportFlagWritesNothing) {
    Rc5ReportItems items = {{0, kIdle}};
    for (const auto& i : rc5Frame(1000, 1, 0, 5, 1))
        items.push_back(i);
    items.push_back({9999, kError});
    // The 0x200 goes in as displayFlags. An empty result rules out the header line too, not just
    // the rows.
    EXPECT_TRUE(report(items, kFlagValid, 0x200).empty());
}

// A value's text is made once a pass and used again: the same address and
// command in each frame, the seven-bit command after each frame's own S2,
// and a pass in another radix right after with its own texts.
TEST_F(Rc5Report, RepeatedValuesKeepEachPassTexts) {
    Rc5ReportItems items;
    const uint32_t s2s[] = {1, 0, 1};
    // Frames start at 1000, 2000 and 3000 and differ only in S2. The middle one has S2 = 0, so its
    // extended command is 0x40 | 0x0C = 4C, or 64 + 12 = 76 in decimal, between two frames without
    // that bit.
    for (int k = 0; k < 3; ++k)
        for (const auto& i : rc5Frame(1000 * (k + 1), s2s[k], 0, 20, 0x0C))
            items.push_back(i);
    items.push_back({9999, kError});
    const uint16_t flags = kFlagValid | kFlagNoIdleRows | kFlagNewNumbering | kFlagExtended;
    const std::string header =
        R"r(||000000FFFFFF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC000000FFCC99000000FF99CC000000FFFFFF||Clock,Status,S1,S2,Toggle,Address,Command,Command Ext)r";
    struct Case {
        uint32_t radix;
        std::vector<std::string> lines;
    };
    // The order matters: were texts of the hex pass still in use, the decimal pass would show 14
    // and 0C where it expects 20 and 12.
    const Case cases[] = {
        {VQ_RADIX_HEX,
         {header, R"r(|@01EF234567ABCDCD|@1000,"Extended RC-5","1","1","0","14 (CD Player)","0C","0C")r",
          R"r(|@01EF234567ABCDCD|@2000,"Extended RC-5","1","0","0","14 (CD Player)","0C","4C")r",
          R"r(|@01EF234567ABCDCD|@3000,"Extended RC-5","1","1","0","14 (CD Player)","0C","0C")r"}},
        {VQ_RADIX_DEC,
         {header, R"r(|@01EF234567ABCDCD|@1000,"Extended RC-5","1","1","0","20 (CD Player)","12","12")r",
          R"r(|@01EF234567ABCDCD|@2000,"Extended RC-5","1","0","0","20 (CD Player)","12","76")r",
          R"r(|@01EF234567ABCDCD|@3000,"Extended RC-5","1","1","0","20 (CD Player)","12","12")r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radix);
        EXPECT_EQ(c.lines, report(items, flags, 0, c.radix));
    }
}
