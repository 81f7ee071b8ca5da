// The 8080 bus decoder over bus lines built in the tests: writes and reads
// with and without D/C, strobes while CS is high, WR winning over RD, every
// bus width, both bit orders, the range, abort and settings from capture
// files; the item texts; the report rows; and the written words against
// sigrok-cli's parallel decoder on generated traffic.
#include "I80Lines.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/i80/VqI80Analysis.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace i80;
using namespace i80test;

namespace {

using BusItem = linetest::DecodedItem;

class I80 : public ::testing::Test {
protected:
    void SetUp() override { fakehost::reportPieces().clear(); }
    // The defaults on 64 channels, then the bus word and D/C on channel `dc`.
    void prepare(const BusLines& lines, uint32_t busWord = 1, int dc = -1) {
        lines.install();
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.channelCount = 64;
        writeDefaults(&m_ctx);
        m_ctx.settingWords[kWordBus] = int32_t(busWord);
        if (dc >= 0) {
            m_ctx.settingsFlags |= kFlagDc;
            m_ctx.roleChannels[kSlotData + busWidth(&m_ctx)] = dc;
        }
    }
    std::vector<BusItem> run() {
        const int32_t n = m_dec.analysis(&m_ctx);
        std::vector<BusItem> out;
        for (int32_t i = 0; i < n; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    std::string text(uint64_t code) {
        char t[160];
        memset(t, 0, sizeof t);
        m_last = dataConv(&m_ctx, code, t, sizeof t);
        return t;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    int32_t m_last = 0;
    VqI80Analysis m_dec;
};

constexpr uint32_t kMsbFirst = 1u << 4;

} // namespace

// Each case builds its lines and the items between the opening idle item at
// 0 and the closing one at the tail less one ("Buffer Tail").
TEST_F(I80, DecodesBusCycles) {
    struct Case {
        const char* name;
        uint32_t busWord;
        int dc; // D/C channel, -1 not in use
        std::function<void(BusLines&, std::vector<BusItem>&)> build;
    };
    const uint32_t W = kWrite, R = kRead, C = kCommand, D = kData;
    const Case cases[] = {
        {"write without D/C is data", 1 | kMsbFirst, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x2A), 0x2A | W | D});
         }},
        {"read without D/C is data", 1 | kMsbFirst, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kRdLine, 0xC3), 0xC3 | R | D});
         }},
        {"D/C low is a command, high data", 1 | kMsbFirst, 11,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x2A, 8, 11, 0), 0x2A | W | C});
             e.push_back({l.cycle(kWrLine, 0x55, 8, 11, 1), 0x55 | W | D});
             e.push_back({l.cycle(kRdLine, 0x01, 8, 11, 0), 0x01 | R | C});
             e.push_back({l.cycle(kRdLine, 0x80, 8, 11, 1), 0x80 | R | D});
         }},
        {"strobes while CS is high latch nothing", 1 | kMsbFirst, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.cycle(kWrLine, 0x11);
             l.cycle(kRdLine, 0x22);
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x33), 0x33 | W | D});
         }},
        {"every rising CS adds an idle item", 1 | kMsbFirst, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x01), 0x01 | W | D});
             l.select(false);
             e.push_back({l.change(0, 0, 0).tail() - 10, kIdle});
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x02), 0x02 | W | D});
         }},
        {"WR wins over RD at the same sample", 1 | kMsbFirst, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kWrLine | kRdLine, 0x7E), 0x7E | W | D});
         }},
        {"a falling strobe latches nothing", 1 | kMsbFirst, -1,
         [&](BusLines& l, std::vector<BusItem>&) { l.select(true).change(10, 0, kWrLine).hold(20); }},
        {"LSB First: D0 alone is 0x80", 1, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x01), 0x80 | W | D});
             e.push_back({l.cycle(kWrLine, 0x0F), 0xF0 | W | D});
         }},
        {"MSB First: D0 alone is 0x01", 1 | kMsbFirst, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x01), 0x01 | W | D});
         }},
        {"LSB First on 16 lines", 4, -1,
         [&](BusLines& l, std::vector<BusItem>& e) {
             l.select(true);
             e.push_back({l.cycle(kWrLine, 0x0003, 16), 0xC000 | W | D});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusLines lines;
        std::vector<BusItem> expected{{0, kIdle}};
        c.build(lines, expected);
        expected.push_back({lines.tail() - 1, kIdle});
        prepare(lines, c.busWord, c.dc);
        EXPECT_EQ(run(), expected);
    }
}

TEST_F(I80, DecodesEveryBusWidth) {
    for (int index = 0; index < kWidthCount; ++index) {
        const int w = kBusWidths[index];
        SCOPED_TRACE(w);
        const uint32_t mask = uint32_t((uint64_t(1) << w) - 1);
        const uint32_t value = 0xA5C3E1u & mask;
        BusLines lines;
        lines.select(true);
        // The line past the bus (D/C's slot) high must not reach the value.
        const int64_t at = lines.cycle(kWrLine, value | (1u << w), w + 1);
        prepare(lines, uint32_t(index) | kMsbFirst);
        const std::vector<BusItem> items = run();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[1], (BusItem{at, value | kWrite | kData}));
        // LSB First reverses the w lines.
        uint32_t reversed = 0;
        for (int i = 0; i < w; ++i)
            reversed |= ((value >> i) & 1u) << (w - 1 - i);
        prepare(lines, uint32_t(index));
        EXPECT_EQ(run()[1].code, reversed | kWrite | kData);
    }
}

TEST_F(I80, RangeMarkersAndAbort) {
    BusLines lines;
    lines.select(true);
    const int64_t first = lines.cycle(kWrLine, 1);
    const int64_t second = lines.cycle(kWrLine, 2);
    // From cursor A (between the writes) to the trigger (before it): swapped.
    prepare(lines, 1 | kMsbFirst);
    m_ctx.PositionTable[VQ_POS_CURSOR_A] = uint64_t(first + 5);
    m_ctx.PositionTable[VQ_POS_TRIGGER] = uint64_t(lines.tail() - 3);
    m_ctx.settingWords[kWordRange] = 0x12;
    EXPECT_EQ(run(), (std::vector<BusItem>{
                         {first + 5, kIdle}, {second, 2 | kWrite | kData}, {lines.tail() - 3, kIdle}}));

    EXPECT_EQ(m_ctx.progress, 1000) << "a whole decode without a report";

    // Abort: what was stored stands, the closing idle item is not written.
    prepare(lines, 1 | kMsbFirst);
    m_abort = 1;
    EXPECT_EQ(run(), (std::vector<BusItem>{{0, kIdle}}));
    m_abort = 0;
    // The host's check refuses: nothing decoded or published.
    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
}

// A width index, range selectors or channels a capture file may hold but no
// dialog stores: nothing is read past a table or the state.
TEST_F(I80, SettingsOutsideTheirTablesFallBack) {
    BusLines lines;
    lines.select(true);
    const int64_t at = lines.cycle(kWrLine, 0x5A);
    prepare(lines, 0xF | kMsbFirst); // width index 15 reads as 8 bits
    m_ctx.settingWords[kWordRange] = 0xF9;
    EXPECT_EQ(run(),
              (std::vector<BusItem>{{0, kIdle}, {at, 0x5A | kWrite | kData}, {lines.tail() - 1, kIdle}}));

    // Data lines outside the capture read low; a strobe outside it never rises.
    prepare(lines, 1 | kMsbFirst);
    m_ctx.roleChannels[kSlotData] = 200;
    m_ctx.roleChannels[kSlotData + 1] = -4;
    EXPECT_EQ(run()[1].code, 0x58 | kWrite | kData);
    prepare(lines, 1 | kMsbFirst);
    m_ctx.roleChannels[kSlotWr] = 1000;
    EXPECT_EQ(run().size(), 2u);
    // D/C outside the capture reads low: a command.
    prepare(lines, 1 | kMsbFirst, 100000);
    EXPECT_EQ(run()[1].code, 0x5A | kWrite | kCommand);
}

TEST_F(I80, ItemTextsAndColours) {
    BusLines lines;
    prepare(lines, 1, 11);
    m_ctx.settingWords[kWordColour] = 0x5321; // Command 1, Data 2, Read 3, Write 5
    m_ctx.displayRadix = VQ_RADIX_HEX;
    EXPECT_EQ(text(0x2A | kWrite | kCommand), "Write: 2A");
    EXPECT_EQ(m_last, 1);
    EXPECT_EQ(m_ctx.colourValid, 24u);
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(1));
    EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(1));
    // With D/C the kind gives the colour, the strobe only the prefix.
    EXPECT_EQ(text(0x41 | kRead | kData), "Read: 41");
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(2));
    m_ctx.displayFlags = kCompactFlag;
    EXPECT_EQ(text(0x41 | kRead | kData), "41");
    EXPECT_EQ(text(kUnknown | 5), "U");
    EXPECT_EQ(text(kError), "E");
    EXPECT_EQ(text(kIdle), "I");
    m_ctx.displayFlags = 0;

    // Without D/C: Read and Write colours.
    m_ctx.settingsFlags = kFlagStored;
    m_ctx.settingWords[kWordBus] = 4; // 16 bits
    EXPECT_EQ(text(0x4142 | kWrite | kData), "Write: 4142");
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(5));
    EXPECT_EQ(text(0x0022 | kRead | kData), "Read: 0022");
    EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(3));
    m_ctx.displayRadix = VQ_RADIX_DEC;
    EXPECT_EQ(text(0x0100 | kWrite | kData), "Write: 256");

    // Unknown and error items: their text, no valid colours.
    EXPECT_EQ(text(kUnknown), "Unknown");
    EXPECT_EQ(m_last, 1);
    EXPECT_EQ(m_ctx.colourValid, 0u);
    EXPECT_EQ(text(kError | 3), "Error");
    EXPECT_EQ(m_ctx.colourValid, 0u);
    // Idle returns 0 and leaves the colours alone.
    m_ctx.textColour = 0x123456;
    m_ctx.backColour = 0x654321;
    EXPECT_EQ(text(kIdle), "Idle");
    EXPECT_EQ(m_last, 0);
    EXPECT_EQ(m_ctx.textColour, 0x123456u);
    EXPECT_EQ(m_ctx.backColour, 0x654321u);

    // A group record shows its first code; an empty one shows nothing.
    m_ctx.displayRadix = VQ_RADIX_HEX;
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    DataConvCodeList list = {};
    list.count = 2;
    list.codes[0] = 0x0031 | kWrite | kData;
    list.codes[1] = 0x0032 | kWrite | kData;
    EXPECT_EQ(text(uint64_t(uintptr_t(&list))), "Write: 0031");
    list.count = 0;
    EXPECT_EQ(text(uint64_t(uintptr_t(&list))), "");
    EXPECT_EQ(m_last, 0);
}

TEST_F(I80, ReportRows) {
    struct Case {
        const char* name;
        uint32_t busWord;
        int dc;
        uint32_t lines;
        int dcLevel;
        uint64_t strobe;
        std::vector<std::string> cells;
        std::vector<int> pairs;
    };
    const Case cases[] = {
        {"command write with D/C",
         1 | kMsbFirst,
         11,
         0x2A,
         0,
         kWrLine,
         {"Command", "Write", "2A", "*"},
         {0, 0, 0, 4}},
        {"data read with D/C",
         1 | kMsbFirst,
         11,
         0x41,
         1,
         kRdLine,
         {"Data", "Read", "41", "A"},
         {1, 1, 1, 4}},
        {"write without D/C",
         1 | kMsbFirst,
         -1,
         0x7F,
         1,
         kWrLine,
         {"Data", "Write", "7F", "\x7F"},
         {4, 3, 3, 4}},
        {"read without D/C", 1 | kMsbFirst, -1, 0x1D, 1, kRdLine, {"Data", "Read", "1D", "."}, {4, 2, 2, 4}},
        {"16 bits, two characters",
         4 | kMsbFirst,
         -1,
         0x4142,
         1,
         kWrLine,
         {"Data", "Write", "4142", "AB"},
         {4, 3, 3, 4}},
        // The cell holds .\" and .\\ as the writer got them.
        {"16 bits with a quote",
         4 | kMsbFirst,
         -1,
         0x0022,
         1,
         kWrLine,
         {"Data", "Write", "0022", ".\""},
         {4, 3, 3, 4}},
        {"12 bits: two bytes",
         3 | kMsbFirst,
         -1,
         0x05C,
         1,
         kWrLine,
         {"Data", "Write", "05C", ".\\"},
         {4, 3, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusLines lines;
        lines.select(true);
        const int width = kBusWidths[c.busWord & 0xF];
        const int64_t at = lines.cycle(c.strobe, c.lines, width, c.dc >= 0 ? c.dc : -1, c.dcLevel);
        prepare(lines, c.busWord, c.dc);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "I80TEST");
        fakehost::reportPieces().clear();
        run();
        const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].time, at);
        EXPECT_EQ(rows[0].cells, c.cells);
        EXPECT_EQ(rows[0].pairs, c.pairs);
    }
}

TEST_F(I80, ReportHeaderEscapesAndNoReportFlag) {
    BusLines lines;
    lines.select(true);
    lines.cycle(kWrLine, 0x0022, 16);
    prepare(lines, 4 | kMsbFirst);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "I80TEST");
    run();
    const std::vector<std::string> report = fakehost::reportLines();
    ASSERT_GE(report.size(), 2u);
    EXPECT_NE(report[0].find("Data/Command"), std::string::npos) << report[0];
    EXPECT_NE(report.back().find(R"("0022",".\"")"), std::string::npos) << report.back();

    // The host asks for no report.
    fakehost::reportPieces().clear();
    m_ctx.displayFlags = kNoReportFlag;
    run();
    EXPECT_TRUE(fakehost::reportPieces().empty());

    char columnsText[128];
    ASSERT_EQ(columns(&m_ctx, columnsText, sizeof columnsText), 1);
    EXPECT_STREQ(columnsText, "Clock,Data/Command,Write/Read,Data,ASCII");
}

// sigrok's parallel decoder clocked by WR reads the 8 data lines at each
// rising edge (D0 the least significant bit); with CS held low and no reads
// the words must agree, position for position.
TEST_F(I80, WritesMatchSigrokParallel) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    std::mt19937 rng(8080);
    BusLines lines;
    lines.select(true);
    for (int i = 0; i < 300; ++i) {
        lines.hold(int64_t(rng() % 40));
        lines.cycle(kWrLine, rng() & 0xFF);
    }
    // sigrok shows a word once the next clock edge ends it: one more pulse,
    // with CS high, which latches nothing here.
    lines.select(false);
    lines.cycle(kWrLine, 0);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("bus.vcd"));
    {
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string t = lines.vcd(8);
        ASSERT_EQ(f.write(t.data(), qint64(t.size())), qint64(t.size()));
    }
    QProcess p;
    p.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                     QStringLiteral("--protocol-decoder-samplenum"), QStringLiteral("-P"),
                     QStringLiteral("parallel:clk=wr:d0=d0:d1=d1:d2=d2:d3=d3:d4=d4:d5=d5:d6=d6:d7=d7"),
                     QStringLiteral("-A"), QStringLiteral("parallel=items")});
    ASSERT_TRUE(p.waitForFinished(60000));
    std::vector<std::string> theirs;
    const QRegularExpression row(QStringLiteral("^(\\d+)-\\d+ parallel-1: ([0-9A-Fa-f]+)$"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = row.match(line.trimmed());
        if (m.hasMatch())
            theirs.push_back(
                (m.captured(1) + " " + m.captured(2).toUpper().rightJustified(2, '0')).toStdString());
    }
    prepare(lines, 1 | kMsbFirst);
    m_ctx.displayFlags = kCompactFlag;
    std::vector<std::string> ours;
    for (const BusItem& i : run())
        if (!(i.code & kIdle))
            ours.push_back(std::to_string(i.at) + " " + text(i.code));
    ASSERT_EQ(ours.size(), 300u);
    ASSERT_EQ(ours.size(), theirs.size());
    for (size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(ours[i], theirs[i]) << i;
}
