// The SGPIO report of both modes, written by the core over hand-made items
// into the fake host's report callback, compared line by line.
#include "SgpioKit.h"
#include "plugins/sgpio/VkSGPIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Hand-made item codes go straight into the decoder core, which builds the report, and the text
// that reaches the fake host's callback is compared. SetUp prepares the context and empties the
// arrays; a test then writes the setting words it needs, adds items in time order and calls
// lines() last. Tests with several cases call SetUp again themselves, since m_dec, m_ctx and the
// fake host's pieces would otherwise carry over. It leaves m_abort alone, so a test that sets the
// word must clear it.
class SgpioReport : public ::testing::Test {
protected:
    void SetUp() override {
        fakehost::squareWave(0, 2, 10);
        sgpiotest::sgpioContext(&m_ctx, &m_abort, 0, sgpio::kDefaultColours, sgpio::kDefaultMode);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "SGPIOTEST");
        m_ctx.displayRadix = 0;
        fakehost::reportPieces().clear();
        m_dec.resetArrays();
    }
    void items(std::initializer_list<std::pair<int64_t, uint32_t>> list) {
        for (const auto& [p, c] : list)
            m_dec.addItem(p, c);
    }
    // The report's lines without their line ends, the header first.
    std::vector<std::string> lines() {
        // Both arrays are finished after the last addItem and before buildReport reads them, so
        // lines() belongs at the end of a case.
        m_dec.codes.finish();
        m_dec.positions.finish();
        m_dec.buildReport(&m_ctx, m_dec.itemCount());
        std::string all;
        // A line may arrive in several pieces, so they are joined before the split; the "<end>"
        // piece belongs to no line.
        for (const std::string& p : fakehost::reportPieces())
            if (p != "<end>")
                all += p;
        std::vector<std::string> out;
        size_t from = 0;
        // Text after the last line end is dropped, so a row without its \r\n shows up as a missing
        // line.
        for (size_t at; (at = all.find("\r\n", from)) != std::string::npos; from = at + 2)
            out.push_back(all.substr(from, at - from));
        return out;
    }
    // Builds the colour list that opens the header. Row prefixes point into it with one hex digit
    // per colour, text first and background second: for pairs({3, 1, 7, 0, 1}) the digits 01 are
    // the fixed first pair, 23 palette 3, 45 palette 1, 67 palette 7 and 89 palette 0.
    static std::string pairs(std::initializer_list<int> colours) {
        std::string s = "||000000FFFFFF";
        char t[16];
        for (int c : colours) {
            snprintf(t, sizeof t, "%06X%06X", vqplugin::textColour(c), vqplugin::backgroundColour(c));
            s += t;
        }
        return s;
    }

    VkSGPIO m_dec;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(SgpioReport, DriverRowsPerDrive) {
    struct DriverCase {
        const char* name;
        uint32_t range;
        std::vector<std::string> want;
    };
    // A prefix has two digits per column, so nine columns give 18. In 016723458945894545 the
    // SDataOut bits 1, 0, 1 are coloured 45, 89, 45 and the SDataIn bits 0, 1, 1 are 89, 45, 45: a
    // set bit takes 45, a clear one 89.
    const DriverCase cases[] = {
        {"both lines",
         0,
         {pairs({3, 1, 7, 0, 1}) +
              "||Clock,Device,LOAD,Activity(ODn.0),Locate/Vender Specific(ODn.1),"
              "Locate/Vender Specific(ODn.2),Vender Specific(IDn.0),Vender Specific(IDn.1),"
              "Vender Specific(IDn.2)",
          "|@016723458945894545|@100,\"Device 0\",\"B\",\"   Activity\",\"No locate\",\"Fail\",\"No "
          "Activity\",\"   Locate\",\"Fail\"",
          "|@016723894589458989|@130,\"Device 1\",\" \",\"No Activity\",\"   Locate\",\"OK\",\"   "
          "Activity\",\"No locate\",\"OK\""}},
        {"SDataOut alone",
         sgpio::kSelectOut,
         {pairs({3, 1, 7, 0, 1}) + "||Clock,Device,LOAD,Activity(ODn.0),Locate/Vender Specific(ODn.1),"
                                   "Locate/Vender Specific(ODn.2)",
          "|@016723458945|@100,\"Device 0\",\"B\",\"   Activity\",\"No locate\",\"Fail\"",
          "|@016723894589|@130,\"Device 1\",\" \",\"No Activity\",\"   Locate\",\"OK\""}},
        {"SDataIn alone: its bits in the SDataIn columns, no LOAD",
         sgpio::kSelectIn,
         {pairs({3, 1, 7, 0, 1}) +
              "||Clock,Device,Vender Specific(IDn.0),Vender Specific(IDn.1),Vender Specific(IDn.2)",
          "|@0167894545|@100,\"Device 0\",\"No Activity\",\"   Locate\",\"Fail\"",
          "|@0167458989|@130,\"Device 1\",\"   Activity\",\"No locate\",\"OK\""}},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to come before the setting word is written, because it fills the context again with
        // range 0.
        SetUp();
        m_ctx.settingWords[0] = int32_t(c.range);
        // SDataIn alone has the same bits on both sides.
        const bool inAlone = c.range == sgpio::kSelectIn;
        const uint32_t in0 = 6, out0 = inAlone ? 6 : 5, in1 = 1, out1 = inAlone ? 1 : 2;
        // The drive number starts at bit 12, LOAD at bit 8, the SDataIn bits at 4 and the SDataOut
        // bits at 0. Drive 0 is marked 0xC0000000, the other drive 0x40000000. The gap and end
        // codes add no row.
        items({{0, sgpio::kGap},
               {100, 0xC0000000u | 0xBu << 8 | in0 << 4 | out0},
               {130, 0x40000000u | 1u << 12 | in1 << 4 | out1},
               {160, sgpio::kGap},
               {160, sgpio::kEnd},
               {200, sgpio::kGap}});
        EXPECT_EQ(lines(), c.want);
    }
}

// Device numbers of every width, on both sides of the texts made ahead of
// the rows and the ones written as they come.
TEST_F(SgpioReport, DeviceNumberOfEachRow) {
    // 65535 << 12 is 0x0FFFF000, so even the widest number stays clear of the 0x40000000 mark. The
    // closing 7 returns to one digit after five, where leftover characters would show.
    const uint32_t drives[] = {0, 9, 10, 99, 100, 255, 256, 1000, 9999, 10000, 65535, 7};
    items({{0, sgpio::kGap}, {100, 0xC0000000u}});
    int64_t at = 130;
    // Drive 0 is already in the list under its own code; the others start at 160.
    for (uint32_t d : drives)
        if (d != 0)
            items({{at += 30, 0x40000000u | d << 12 | 5u}});
    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 1 + std::size(drives));
    for (size_t i = 0; i < std::size(drives); ++i) {
        // The quote after the number keeps Device 10 from matching a row of Device 100.
        const std::string cell = ",\"Device " + std::to_string(drives[i]) + "\",";
        EXPECT_NE(got[1 + i].find(cell), std::string::npos) << got[1 + i];
    }
}

TEST_F(SgpioReport, UserRowsByPacket) {
    const uint32_t mode = 8 | sgpio::kUserData | sgpio::kStartLow | sgpio::kOutFalling;
    // A user word is two items at one position, the kind and then the value. Kind 0x40000000 is
    // Out and 0x80000000 is In; a set lowest bit opens a packet.
    auto word = [](int64_t p, uint32_t kind, uint32_t value) {
        return std::vector<std::pair<int64_t, uint32_t>>{{p, kind}, {p, value}};
    };
    struct UserReportCase {
        const char* name;
        uint32_t range;
        std::vector<std::vector<std::pair<int64_t, uint32_t>>> words;
        std::vector<std::string> rows; // after the header
    };
    std::vector<std::vector<std::pair<int64_t, uint32_t>>> eleven;
    // Values 0x10 to 0x1A at positions 100 to 200. Eight fill D_0 to D_7, so 0x18 to 0x1A move to
    // a second row, which repeats the packet's time 100 but not its Start.
    for (uint32_t k = 0; k < 11; ++k)
        eleven.push_back(word(100 + 10 * k, k == 0 ? 0x40000001u : 0x40000000u, 0x10 + k));
    auto with = [](std::vector<std::vector<std::pair<int64_t, uint32_t>>> a,
                   std::initializer_list<std::vector<std::pair<int64_t, uint32_t>>> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A cut word has 0x20000000 in the first item and the line's mark in the second. After eleven
    // values it lands in D_3; after exactly eight it opens no row of its own.
    const std::vector<std::pair<int64_t, uint32_t>> cut = {{210, 0x20000000u}, {210, 0x40000000u}};
    const std::vector<std::pair<int64_t, uint32_t>> next = {{300, 0x40000001u}, {300, 0xA5u}};
    const std::string out8 =
        "|@0167892323232323232323|@100,\"Start\",\"Out\",\"10\",\"11\",\"12\",\"13\",\"14\","
        "\"15\",\"16\",\"17\"";
    const std::string nextRow =
        "|@0167892323232323232323|@300,\"Start\",\"Out\",\"A5\",\" \",\" \",\" \",\" \","
        "\" \",\" \",\" \"";
    // With both lines chosen a packet gets an In row even without an In word: the one at 300 has
    // eight blank cells.
    const UserReportCase cases[] = {
        {"eleven values: eight, then three; the last place's word still reported",
         sgpio::kSelectOut,
         with(eleven, {next}),
         {out8,
          "|@0123892323232323232323|@100,\" \",\"Out\",\"18\",\"19\",\"1A\",\" \",\" \",\" \",\" \",\" \"",
          nextRow}},
        {"a cut last word ends the rows with Unknown",
         sgpio::kSelectOut,
         with(eleven, {cut, next}),
         {out8,
          "|@0123892323234523232323|@100,\" \",\"Out\",\"18\",\"19\",\"1A\",\"Unknown\",\" \",\" \",\" \",\" "
          "\"",
          nextRow}},
        {"eight values and a cut word: no room for Unknown",
         sgpio::kSelectOut,
         with(std::vector<std::vector<std::pair<int64_t, uint32_t>>>(eleven.begin(), eleven.begin() + 8),
              {cut, next}),
         {out8, nextRow}},
        {"both lines: the In rows after the Out rows",
         0,
         {{{100, 0x40000001u}, {100, 0x01u}, {100, 0x80000000u}, {100, 0x02u}},
          {{110, 0x40000000u}, {110, 0x03u}, {110, 0x80000000u}, {110, 0x04u}},
          next},
         {"|@0167892323232323232323|@100,\"Start\",\"Out\",\"01\",\"03\",\" \",\" \",\" \",\" \",\" \",\" \"",
          "|@0123AB2323232323232323|@100,\" \",\"In\",\"02\",\"04\",\" \",\" \",\" \",\" \",\" \",\" \"",
          nextRow,
          "|@0123AB2323232323232323|@300,\" \",\"In\",\" \",\" \",\" \",\" \",\" \",\" \",\" \",\" \""}},
    };
    for (const UserReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_ctx.settingWords[0] = int32_t(c.range);
        m_ctx.settingWords[2] = int32_t(mode);
        for (const auto& w : c.words)
            for (const auto& [p, code] : w)
                m_dec.addItem(p, code);
        const std::vector<std::string> got = lines();
        // got[0] and got.begin() + 1 below need at least the header.
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], pairs({7, 0, 3, 1, 4, 7, 7}) + "||Clock,State,Dir,D_0,D_1,D_2,D_3,D_4,D_5,D_6,D_7");
        EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()), c.rows);
    }
}

// Without items only the header goes out; the abort word ends a pass.
TEST_F(SgpioReport, NoItemsHeaderOnlyAndAbortStops) {
    for (uint32_t mode : {sgpio::kDefaultMode, sgpio::kDefaultMode | sgpio::kUserData}) {
        SCOPED_TRACE(mode);
        SetUp();
        m_ctx.settingWords[2] = int32_t(mode);
        EXPECT_EQ(lines().size(), 1u);
        SetUp();
        m_ctx.settingWords[2] = int32_t(mode);
        // In the driver mode 0xC0000000 would give a Device 0 row, so a count of 1 shows that the
        // abort word held it back.
        items({{0, sgpio::kGap}, {100, 0xC0000000u}, {100, 0x40000001u}, {100, 0x05u}});
        m_abort = 1;
        EXPECT_EQ(lines().size(), 1u);
        m_abort = 0;
    }
}

} // namespace
