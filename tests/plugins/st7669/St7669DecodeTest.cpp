// The ST7669 decoder over serial lines built in the tests: each interface
// type, command and parameter bytes by A0 and by the data/command bit, the
// answers of read commands after their dummy clocks, bytes cut by /CS, the
// idle items while /CS is high, the settings error; the item texts; the
// report rows of each type; and the bytes against sigrok-cli's spi decoder
// on generated traffic.
#include "St7669Lines.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/st7669/CVkST7669.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace st7669;
using namespace st7669test;

namespace {

// Builds serial traffic in memory, decodes it and compares stored items, item texts and report
// rows with values gathered while the traffic was written. The line builder returns the sample of
// a byte's or clock's first bit, so one pass yields both the lines and the expected positions.
// prepare() installs the lines and rebuilds m_ctx from the defaults; any further setting has to go
// in after it and before run(). The last test takes its expected values from sigrok-cli instead,
// pairing words and items by their first sample.
struct StItem {
    int64_t at;
    uint32_t code;
    bool operator==(const StItem& o) const { return at == o.at && code == o.code; }
};
// Lets gtest print a mismatch in readable form. Stream manipulators stick, so the base goes back
// to decimal for whatever is printed next.
std::ostream& operator<<(std::ostream& os, const StItem& i) {
    return os << "{" << i.at << ", 0x" << std::hex << i.code << std::dec << "}";
}

// A byte item is one of these kind flags with the byte in the low eight bits, so 0x2A sent as a
// command is kCmd | 0x2A. The kind can be tested with a mask.
constexpr uint32_t kCmd = kCodeCommand, kDat = kCodeData, kRd = kCodeRead, kIdle = kCodeIdle;

// Holds one context and one decoder for a whole test. Several tests decode more than once with
// them, so an analysis must not keep items of the run before.
class St7669 : public ::testing::Test {
protected:
    void SetUp() override { fakehost::reportPieces().clear(); }
    // The defaults with the type's roles on the lines' channels.
    void prepare(const SerialLines& lines, uint32_t type) {
        lines.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // The type sits from bit 8 up: type 3 gives 0x300. Assigning the whole word also puts both
        // range selectors in the low byte back to 0.
        m_ctx.settingWords[kWordRange] = int32_t(type << 8);
        // Read back from the context, so the word above has to be written first. The roles below
        // follow the type the decoder will see, also for a number above 3.
        const Type t = interfaceType(&m_ctx);
        m_ctx.roleCount = roleCountOf(t);
        // A type without this line gives a negative role, which must not be used as an index.
        if (lcdSiRole(t) >= 0)
            m_ctx.roleChannels[lcdSiRole(t)] = kLcd;
        if (a0Role(t) >= 0)
            m_ctx.roleChannels[a0Role(t)] = kA0;
    }
    // Every stored item, the uncounted last one included.
    std::vector<StItem> run() {
        m_dec.analysis(&m_ctx);
        std::vector<StItem> out;
        for (int64_t i = 0; i < m_dec.itemCount(); ++i)
            out.push_back({m_dec.positions.at(i), m_dec.codes.at(i)});
        return out;
    }
    // The usual way in for a test that needs nothing beyond the defaults and a type.
    std::vector<StItem> decode(const SerialLines& lines, uint32_t type) {
        prepare(lines, type);
        return run();
    }
    std::vector<fakehost::ReportRow> report(const SerialLines& lines, uint32_t type) {
        prepare(lines, type);
        // The callback and the name go in after prepare(), which initialises the context anew.
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "STTEST");
        // The result is dropped on purpose: it empties the host of earlier rows, so the second
        // call returns those of this decode.
        fakehost::takeReportRows();
        run();
        return fakehost::takeReportRows();
    }
    DecodeDataSetting m_ctx;
    // The context is given the address of this flag, so it is a member and lives as long as m_ctx.
    int32_t m_abort = 0;
    CVkST7669 m_dec;
};

// Eight dummy clocks, then the answer bytes on LCD SI; their first bits.
std::vector<int64_t> answer(SerialLines& l, std::initializer_list<uint32_t> bytes) {
    for (int i = 0; i < 8; ++i)
        l.clock(1, 1); // ones on both lines: a dummy clock taken as a bit shows
    std::vector<int64_t> at;
    for (uint32_t b : bytes)
        at.push_back(l.byte(b, 0, true));
    // One position per answer byte; the dummy clocks get none, as the decoder is expected to store
    // no item for them.
    return at;
}

} // namespace

TEST_F(St7669, DecodesEachTypeAsTheTableGivesIt) {
    struct Case {
        const char* name;
        uint32_t type;
        // Writes the lines and returns what they should decode to, so it has to run before the
        // decode.
        std::function<std::vector<StItem>(SerialLines&)> traffic; // the expected items
    };
    const Case cases[] = {
        {"8-bit: A0 low a command, high a parameter", 0,
         [](SerialLines& l) {
             l.csLow();
             const int64_t c = l.byte(0x2A, 0);
             const int64_t p = l.byte(0x05, 1);
             // Taken before csHigh() moves the time on: the idle item belongs near the last clock,
             // not at the /CS edge.
             const int64_t last = l.now() - 5;
             const int64_t up = l.csHigh();
             (void)up;
             return std::vector<StItem>{{c, kCmd | 0x2A}, {p, kDat | 0x05}, {last, kIdle}};
         }},
        {"8-bit: no read-back, a read command is followed by plain bytes", 0,
         [](SerialLines& l) {
             l.csLow();
             const int64_t c = l.byte(0x04, 0);
             // A0 is low here, so 0x81 has to come out as a command. Had the decoder awaited an
             // answer to 0x04, this byte would have been lost in the dummy clocks.
             const int64_t p = l.byte(0x81, 0);
             const int64_t last = l.now() - 5;
             l.csHigh();
             return std::vector<StItem>{{c, kCmd | 0x04}, {p, kCmd | 0x81}, {last, kIdle}};
         }},
        {"8-bit + LCD SI: each read's answer after its own dummy clocks", 1,
         [](SerialLines& l) {
             l.csLow();
             std::vector<StItem> e;
             e.push_back({l.byte(0x04, 0), kCmd | 0x04});
             // 0x04 is answered by three bytes after a single run of dummy clocks; 0x09 further
             // down is answered by four.
             const auto id = answer(l, {0x85, 0x42, 0x01});
             for (size_t i = 0; i < id.size(); ++i)
                 e.push_back({id[i], kRd | uint32_t(i == 0 ? 0x85 : i == 1 ? 0x42 : 0x01)});
             // Follows the third answer byte directly and must be a command again, which shows
             // that the decoder counted the answer exactly.
             e.push_back({l.byte(0x2A, 0), kCmd | 0x2A});
             e.push_back({l.byte(0x09, 0), kCmd | 0x09});
             const auto st = answer(l, {0x10, 0x20, 0x30, 0x40});
             for (size_t i = 0; i < st.size(); ++i)
                 e.push_back({st[i], kRd | uint32_t(0x10 * (i + 1))});
             e.push_back({l.byte(0xDA, 0), kCmd | 0xDA});
             e.push_back({answer(l, {0x7E})[0], kRd | 0x7E});
             e.push_back({l.byte(0x0A, 1), kDat | 0x0A}); // a parameter of that code asks no answer
             e.push_back({l.byte(0x3C, 1), kDat | 0x3C});
             e.push_back({l.now() - 5, kIdle});
             l.csHigh();
             return e;
         }},
        {"8-bit + LCD SI: /CS high ends an answer", 1,
         [](SerialLines& l) {
             l.csLow();
             std::vector<StItem> e;
             e.push_back({l.byte(0x09, 0), kCmd | 0x09});
             // Just one of the four bytes that 0x09 asks for is sent before /CS rises.
             e.push_back({answer(l, {0x11})[0], kRd | 0x11});
             e.push_back({l.now() - 5, kIdle});
             l.csHigh();
             l.csLow();
             // With the answer dropped at /CS this is a plain command. A decoder still waiting
             // would read it as the second answer byte.
             e.push_back({l.byte(0x29, 0), kCmd | 0x29});
             e.push_back({l.now() - 5, kIdle});
             l.csHigh();
             return e;
         }},
        {"9-bit: the data/command bit before each byte", 2,
         [](SerialLines& l) {
             l.csLow();
             std::vector<StItem> e;
             // The data/command bit is an item of its own at its own clock; the byte after it
             // starts one clock later.
             e.push_back({l.clock(0), kCodeDcCommand});
             e.push_back({l.byte(0x2C), kCmd | 0x2C});
             e.push_back({l.clock(1), kCodeDcData});
             e.push_back({l.byte(0xA5), kDat | 0xA5});
             e.push_back({l.clock(0), kCodeDcCommand});
             e.push_back({l.byte(0x04), kCmd | 0x04}); // no read-back: the next clock is a D/C bit
             e.push_back({l.clock(1), kCodeDcData});
             e.push_back({l.byte(0xFF), kDat | 0xFF});
             e.push_back({l.now() - 5, kIdle});
             l.csHigh();
             return e;
         }},
        {"a type above 3 decodes as 9-bit", 9,
         [](SerialLines& l) {
             l.csLow();
             std::vector<StItem> e;
             e.push_back({l.clock(0), kCodeDcCommand});
             e.push_back({l.byte(0x11), kCmd | 0x11});
             e.push_back({l.now() - 5, kIdle});
             l.csHigh();
             return e;
         }},
        {"9-bit + LCD SI: the answer, then the data/command bit again", 3,
         [](SerialLines& l) {
             l.csLow();
             std::vector<StItem> e;
             e.push_back({l.clock(0), kCodeDcCommand});
             e.push_back({l.byte(0x0C), kCmd | 0x0C});
             // No data/command bit comes before the dummy clocks or the answer. The next one is
             // expected right after the last answer bit.
             e.push_back({answer(l, {0x05})[0], kRd | 0x05});
             e.push_back({l.clock(0), kCodeDcCommand});
             e.push_back({l.byte(0xDC), kCmd | 0xDC});
             e.push_back({answer(l, {0x66})[0], kRd | 0x66});
             e.push_back({l.clock(1), kCodeDcData});
             e.push_back({l.byte(0x3C), kDat | 0x3C});
             e.push_back({l.now() - 5, kIdle});
             l.csHigh();
             return e;
         }},
        {"a byte cut by /CS after 5 bits, then a whole one", 0,
         [](SerialLines& l) {
             l.csLow();
             // Five bits are sent in all. The item stands at the first of them and its code
             // carries no part of the value.
             const int64_t first = l.clock(1);
             for (int i = 0; i < 4; ++i)
                 l.clock(0);
             const int64_t last = l.now() - 5;
             l.csHigh();
             l.csLow();
             // Eight fresh bits give 0x24 whole, so the five bits left over before /CS must not be
             // carried into it.
             const int64_t c = l.byte(0x24, 0); // not in the table: still its command code
             const int64_t last2 = l.now() - 5;
             l.csHigh();
             return std::vector<StItem>{
                 {first, kCodeCut}, {last, kIdle}, {c, kCmd | 0x24}, {last2, kIdle}};
         }},
        {"MPU SI changing while /CS is high: one idle item each", 0,
         [](SerialLines& l) {
             l.csLow();
             const int64_t c = l.byte(0x01, 0);
             const int64_t last = l.now() - 5;
             l.csHigh();
             for (int i = 0; i < 3; ++i)
                 l.set(kMpu, i & 1, 10); // the last bit sent was 1
             // One idle item for /CS rising and one for each of the three changes (to 0, 1 and 0),
             // all at the same last position.
             return std::vector<StItem>{
                 {c, kCmd | 0x01}, {last, kIdle}, {last, kIdle}, {last, kIdle}, {last, kIdle}};
         }},
    };
    for (const Case& c : cases) {
        SerialLines lines;
        // Kept as a separate statement because this call fills `lines`, which the decode then
        // needs complete.
        const std::vector<StItem> expected = c.traffic(lines);
        EXPECT_EQ(decode(lines, c.type), expected) << c.name;
    }
}

// The answer lengths of the read commands; every other code asks none.
TEST(St7669Table, ReadCommandsAndNames) {
    // Command code and number of answer bytes. The loop checks all 256 codes, so a length given to
    // a wrong code fails as well.
    const std::map<uint32_t, int> reads = {{0x04, 3}, {0x09, 4}, {0x0A, 1}, {0x0B, 1}, {0x0C, 1}, {0x0D, 1},
                                           {0x0E, 1}, {0x0F, 1}, {0xDA, 1}, {0xDB, 1}, {0xDC, 1}};
    int named = 0;
    for (uint32_t code = 0; code < 256; ++code) {
        const auto r = reads.find(code);
        EXPECT_EQ(answerLength(code), r == reads.end() ? 0 : r->second) << code;
        named += commandName(code) != nullptr;
    }
    EXPECT_EQ(named, 74) << "74 rows, each its own code";
    // 0x24 has no name, which is why the other tests use it as the command missing from the table.
    EXPECT_EQ(commandName(0x24), nullptr);
    // The name starts like those of the read commands, yet 0xD7 is not in the map above and its
    // answer length is 0.
    EXPECT_STREQ(commandName(0xD7), "RDTstStatus");
}

TEST_F(St7669, RangeAndSettingsError) {
    SerialLines lines;
    lines.csLow();
    const int64_t a = lines.byte(0x10, 0);
    const int64_t b = lines.byte(0x11, 0);
    lines.csHigh();
    prepare(lines, 0);
    // Cursor A at the second byte, From = Cursor A; the To selector past the
    // table takes the tail.
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(b - 2);
    // From is 2 in the low nibble and To is 9 in the next, together 0x92. The type bits stay 0, so
    // this remains the plain 8-bit type.
    m_ctx.settingWords[kWordRange] = int32_t(2 | 9 << 4);
    std::vector<StItem> items = run();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0], (StItem{b, kCmd | 0x11})) << "the byte before the range is not read";
    (void)a;

    // Starts over from the defaults, which drops the cursor range set above.
    prepare(lines, 1);
    m_ctx.roleChannels[4] = 16; // A0 past the capture's 16 channels
    // A settings error replaces the decode: one error item at sample 0 and an idle item to close
    // it, with nothing from the bytes on the lines.
    EXPECT_EQ(run(), (std::vector<StItem>{{0, kCodeSettingsError}, {lines.now() + 10, kIdle}}));
    // Still counts as a completed analysis and returns 1, unlike the refused decode in the next
    // test.
    EXPECT_EQ(m_dec.analysis(&m_ctx), 1);
    char text[96];
    ASSERT_EQ(dataConv(&m_ctx, kCodeSettingsError, text, sizeof text), 1);
    EXPECT_STREQ(text, settingsErrorText());
}

TEST_F(St7669, RefusedDecodeStoresNothing) {
    SerialLines lines;
    lines.csLow();
    lines.byte(0x10, 0);
    lines.csHigh();
    prepare(lines, 0);
    // Set after prepare(), which initialises the context. With this callback the analysis must
    // return 0 and leave neither items nor a report.
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    // Reporting is fully set up, so the empty report at the end is down to the refusal and not to
    // a missing callback or name.
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "STTEST");
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    EXPECT_EQ(m_dec.itemCount(), 0);
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

TEST_F(St7669, ItemTextsAndColours) {
    // No traffic is needed: the text and colours follow from the code and the context alone.
    SerialLines none;
    prepare(none, 0);
    struct Case {
        uint32_t code;
        const char* text;
        int colour; // palette index
    };
    // Default colours: D/C 4, Command 6, Data 3, Read 5 (Data's for bytes read back).
    const Case cases[] = {
        {kCodeDcData, "D", 4},
        {kCodeDcCommand, "C", 4},
        {kDat | 0x05, "05", 3},
        {kRd | 0x3C, "3C", 3},
        {kCmd | 0x2A, "CASET ( 2A )", 6},
        {kCmd | 0x00, "NOP ( 00 )", 6},
        {kCmd | 0xDE, "EPCTIN ( DE )", 6},
        {kCmd | 0xE0, "EPCTIN ( E0 )", 6},
        {kCmd | 0xF9, "Frame Set ( F9 )", 6},
        {kCmd | 0x24, "NOP", 14},
        {kCodeCut, "UNKNOWN", 0},
    };
    char text[64];
    // A command with no name shows a bare NOP in colour 14, while the real command 0x00 shows its
    // code as well, as "NOP ( 00 )" in colour 6.
    for (const Case& c : cases) {
        // Cleared each time, so the 24 checked below has to come from this very call.
        m_ctx.colourValid = 0;
        ASSERT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), 1) << c.text;
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(m_ctx.colourValid, 24);
        EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour)) << c.text;
        EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour)) << c.text;
    }
    // An idle item has no text, and the return value 0 says so.
    EXPECT_EQ(dataConv(&m_ctx, kIdle, text, sizeof text), 0);

    m_ctx.displayRadix = VQ_RADIX_DEC;
    ASSERT_EQ(dataConv(&m_ctx, kCmd | 0x2A, text, sizeof text), 1);
    // The radix applies to the number in brackets too: 0x2A is 42.
    EXPECT_STREQ(text, "CASET ( 42 )");

    // The host's group record (idle items at one position, say) shows its first code.
    DataConvCodeList list = {};
    list.count = 2;
    list.codes[0] = kCmd | 0x29;
    list.codes[1] = kIdle;
    m_ctx.displayRadix = VQ_RADIX_HEX;
    // With this flag the value passed is the address of a code list and no longer a code, so the
    // list has to outlive the call.
    m_ctx.displayFlags |= VQ_DISPLAY_CODE_LIST;
    ASSERT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 1);
    EXPECT_STREQ(text, "DISPON ( 29 )");
    // An empty list has no first code to show and is answered like an idle item.
    list.count = 0;
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(&list)), text, sizeof text), 0);
}

TEST_F(St7669, ColumnsPerType) {
    SerialLines none;
    char text[96];
    // Type 7 stands for the numbers above 3, which get the columns of the 9-bit types.
    for (uint32_t type : {0u, 1u, 2u, 3u, 7u}) {
        prepare(none, type);
        ASSERT_EQ(columns(&m_ctx, text, sizeof text), 1);
        EXPECT_STREQ(text, type < 2 ? "Clock,Command,Data / Read" : "Clock,Data / Command,Data / Parameter")
            << type;
    }
}

TEST_F(St7669, ReportRowsPerType) {
    using Row = fakehost::ReportRow;
    auto row = [](int64_t t, std::vector<std::string> cells, std::vector<int> pairs) {
        Row r;
        r.time = t;
        r.cells = std::move(cells);
        // One number per cell. In the rows expected below, 0 goes with the Command or Data label,
        // 1 with a named command, 2 with a parameter, 3 with an answer byte, 4 with an empty cell
        // and 5 with an unnamed command.
        r.pairs = std::move(pairs);
        return r;
    };
    auto same = [](const std::vector<Row>& a, const std::vector<Row>& b, const char* name) {
        // Fatal, since the loop indexes both lists by the size of the first. It leaves just this
        // lambda, so the remaining blocks still run.
        ASSERT_EQ(a.size(), b.size()) << name;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].time, b[i].time) << name << " row " << i;
            EXPECT_EQ(a[i].cells, b[i].cells) << name << " row " << i;
            EXPECT_EQ(a[i].pairs, b[i].pairs) << name << " row " << i;
        }
    };
    {
        SerialLines l;
        l.csLow();
        const int64_t c = l.byte(0x2A, 0);
        const int64_t p = l.byte(0x00, 1);
        const int64_t n = l.byte(0x24, 0);
        l.csHigh();
        same(report(l, 0),
             {row(c, {"CASET (2A)", ""}, {1, 4}), row(p, {"", "00"}, {4, 2}), row(n, {"NOP", ""}, {5, 4})},
             "8-bit");
    }
    {
        SerialLines l;
        l.csLow();
        const int64_t c = l.byte(0x04, 0);
        // The positions returned are not needed: each answer byte gets a row of its own, timed at
        // the command that asked for it.
        answer(l, {0x85, 0x42, 0x01});
        const int64_t p = l.byte(0x2A, 0);
        l.csHigh();
        same(report(l, 1),
             {row(c, {"RDDID (04)", ""}, {1, 4}), row(c, {"", "85"}, {4, 3}), row(c, {"", "42"}, {4, 3}),
              row(c, {"", "01"}, {4, 3}), row(p, {"CASET (2A)", ""}, {1, 4})},
             "8-bit read-back keeps the command's time");
    }
    {
        SerialLines l;
        l.csLow();
        // The joined row takes the time of this bit, not that of the byte after it.
        const int64_t dc = l.clock(0);
        l.byte(0x2C);
        const int64_t dd = l.clock(1);
        l.byte(0x7F);
        const int64_t dn = l.clock(0);
        l.byte(0x24);
        l.csHigh();
        same(report(l, 2),
             {row(dc, {"Command", "RAMWR (2C)"}, {0, 1}), row(dd, {"Data", "7F"}, {0, 2}),
              row(dn, {"Command", "NOP"}, {0, 5})},
             "9-bit joins the bit and its byte");
    }
    {
        SerialLines l;
        l.csLow();
        const int64_t dc = l.clock(0);
        l.byte(0x0B);
        // The answer row is timed at the data/command bit of its command as well, and its first
        // cell stays empty.
        answer(l, {0x60});
        const int64_t dd = l.clock(1);
        l.byte(0x01);
        l.csHigh();
        same(report(l, 3),
             {row(dc, {"Command", "RDDMADCTR (0B)"}, {0, 1}), row(dc, {"", "60"}, {4, 3}),
              row(dd, {"Data", "01"}, {0, 2})},
             "9-bit read-back");
    }
    {
        SerialLines l;
        l.csLow();
        l.byte(0x2A, 0);
        l.csHigh();
        // report() cannot be used here, as it calls prepare() and decodes at once, with no chance
        // to set the flag in between.
        prepare(l, 0);
        m_ctx.displayFlags |= kNoReportFlag;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "STTEST");
        fakehost::reportPieces().clear();
        run();
        EXPECT_TRUE(fakehost::reportPieces().empty()) << "the host asked for no report";
    }
}

namespace {

// sigrok-cli's spi words of one line: start sample and value.
std::map<int64_t, uint32_t> sigrokWords(const QString& sigrok, const QString& vcd, int wordSize,
                                        const char* lineClass) {
    QProcess p;
    // The sample number option puts "start-end" before each word. The start is what the decoder's
    // items are matched by.
    p.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                     QStringLiteral("--protocol-decoder-samplenum"), QStringLiteral("-P"),
                     QStringLiteral("spi:clk=scl:mosi=mosi:miso=miso:cs=cs:cs_polarity=active-low:"
                                    "cpol=0:cpha=0:bitorder=msb-first:wordsize=%1")
                         .arg(wordSize),
                     QStringLiteral("-A"), QStringLiteral("spi=%1").arg(QLatin1String(lineClass))});
    std::map<int64_t, uint32_t> words;
    // A program that does not start or finish gives an empty map, which the caller treats as a
    // failure.
    if (!p.waitForFinished(60000))
        return words;
    const QRegularExpression row(QStringLiteral("^(\\d+)-\\d+ spi-1: ([0-9A-Fa-f]+)$"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = row.match(line.trimmed());
        if (m.hasMatch())
            words[m.captured(1).toLongLong()] = m.captured(2).toUInt(nullptr, 16);
    }
    return words;
}

} // namespace

// 8-bit traffic with read-back: every byte the decoder stores is a word of
// sigrok's at the same first clock, command and parameter bytes on MOSI and
// answers on MISO; the words the decoder leaves are the dummy clocks (one a
// read) and the MOSI side of the answers. 9-bit traffic: each data/command
// bit with its byte is one 9-bit word.
TEST_F(St7669, BytesMatchSigrokSpi) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    // A fixed seed makes the traffic the same on each run, so a failure can be repeated.
    std::mt19937 rng(7669);
    static const uint32_t reads[] = {0x04, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0xDA, 0xDB, 0xDC};
    for (bool nine : {false, true}) {
        SerialLines lines;
        int reads8 = 0, answered = 0;
        for (int frame = 0; frame < 60; ++frame) {
            lines.csLow();
            const int bytes = 1 + int(rng() % 6);
            for (int b = 0; b < bytes; ++b) {
                const bool command = rng() % 3 == 0;
                // About a third of the bytes are commands, and half of those come from the read
                // list. Purely random codes would seldom ask for an answer.
                const uint32_t v = command && rng() % 2 ? reads[rng() % 11] : uint32_t(rng() % 256);
                if (nine) {
                    lines.clock(command ? 0 : 1);
                    lines.byte(v);
                } else {
                    lines.byte(v, command ? 0 : 1);
                    // A parameter with the code of a read command gets no answer, the same rule
                    // the decoder is held to.
                    if (command && answerLength(v) > 0) {
                        ++reads8;
                        for (int i = 0; i < 8; ++i)
                            lines.clock(int(rng() % 2), int(rng() % 2));
                        // The answer bits are random on both lines, so a decoder taking them from
                        // the wrong line would soon disagree with sigrok.
                        for (int k = 0; k < answerLength(v); ++k) {
                            ++answered;
                            for (int i = 0; i < 8; ++i)
                                lines.clock(int(rng() % 2), int(rng() % 2));
                        }
                    }
                }
            }
            lines.csHigh();
            lines.wait(int64_t(rng() % 50));
        }
        // The 8-bit traffic must contain at least one read or the comparison would prove little.
        // The 9-bit pass counts none, hence the added 1.
        ASSERT_GT(reads8 + (nine ? 1 : 0), 0);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString vcd = dir.filePath(QStringLiteral("st7669.vcd"));
        {
            // The inner scope closes the file, and so flushes it, before sigrok-cli opens it.
            QFile f(vcd);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(lines.vcd().c_str());
        }
        const std::vector<StItem> ours = decode(lines, nine ? 2 : 1);
        const auto mosi = sigrokWords(sigrok, vcd, nine ? 9 : 8, "mosi-data");
        ASSERT_FALSE(mosi.empty()) << "sigrok-cli gave no words";
        size_t bytesStored = 0;
        if (nine) {
            // The bound leaves room for ours[i + 1], the byte that belongs to a data/command bit.
            for (size_t i = 0; i + 1 < ours.size(); ++i) {
                const uint32_t c = ours[i].code;
                if (!(c & (kCodeDcCommand | kCodeDcData)))
                    continue;
                const auto w = mosi.find(ours[i].at);
                ASSERT_NE(w, mosi.end()) << ours[i];
                // Bit 8 of sigrok's nine-bit word is the data/command bit. A parameter 0xA5 is the
                // word 0x1A5, expected here as a data bit item followed by kDat | 0xA5.
                const uint32_t bit = (c & kCodeDcData) ? 0x100 : 0;
                const uint32_t kind = bit ? kDat : kCmd;
                EXPECT_EQ(ours[i + 1].code, kind | (w->second & 0xFF)) << ours[i + 1];
                EXPECT_EQ(w->second & 0x100, bit) << ours[i];
                ++bytesStored;
            }
            // Equal counts show that no word of sigrok's was missed by the decoder.
            EXPECT_EQ(bytesStored, mosi.size());
            continue;
        }
        const auto miso = sigrokWords(sigrok, vcd, 8, "miso-data");
        size_t answers = 0;
        for (const StItem& it : ours) {
            if (it.code & kRd) {
                // Answers are looked up on MISO, commands and parameters on MOSI; both lines share
                // the clock and so the start samples.
                const auto w = miso.find(it.at);
                ASSERT_NE(w, miso.end()) << it;
                EXPECT_EQ(it.code & 0xFF, w->second) << it;
                ++answers;
            } else if (it.code & (kCmd | kDat)) {
                const auto w = mosi.find(it.at);
                ASSERT_NE(w, mosi.end()) << it;
                EXPECT_EQ(it.code & 0xFF, w->second) << it;
                ++bytesStored;
            } else {
                // Whole bytes were sent with valid settings, so neither a cut byte nor a settings
                // error may turn up.
                EXPECT_EQ(it.code, kIdle) << it;
            }
        }
        EXPECT_EQ(answers, size_t(answered));
        // Accounts for each MOSI word. The command 0x04 takes five: itself, one word of dummy
        // clocks and three words under its answer, that is 1 stored byte + 3 answers + 1 read.
        EXPECT_EQ(bytesStored + answers + size_t(reads8), mosi.size());
    }
}
