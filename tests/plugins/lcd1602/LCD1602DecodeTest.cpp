// The LCD1602 decoder over display bus lines built in the tests: every kind
// and the order they are told apart in, "DB0" as the top bit, 4-bit pairs and
// broken pairs, data changing while E is high, no transfers, settings errors,
// abort; the item texts; the plain and merged reports; and the transfers
// against sigrok-cli's parallel decoder on generated traffic.
#include "LcdLines.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/lcd1602/VqLCD1602Analysis.h"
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

using namespace lcd1602;
using namespace lcdtest;

namespace {

using LcdItem = linetest::DecodedItem;

// Runs the decoder over lines built in memory. The calls go prepare(), then changes to the context
// such as withReport(), then run(), because prepare() sets the context up afresh and replaces the
// settings flags.
class Lcd1602 : public ::testing::Test {
protected:
    // The report pieces belong to the fake host and outlive a test, so each test starts by
    // emptying them.
    void SetUp() override { fakehost::reportPieces().clear(); }
    void prepare(const LcdLines& lines, bool four = false) {
        lines.install();
        fakehost::initContext(&m_ctx, &m_abort);
        // With 64 channels the valid numbers are 0 to 63, which makes 64 the first one a role
        // cannot use.
        m_ctx.channelCount = 64;
        writeDefaults(&m_ctx);
        // This assignment drops a merge flag set earlier, so withReport() has to follow prepare().
        // The 4-bit mode needs both the flag and the shorter role count.
        m_ctx.settingsFlags = kFlagStored | (four ? kFlagFourBit : 0);
        if (four)
            m_ctx.roleCount = kRoles4;
    }
    // The counted items; the closing item is checked to follow them.
    std::vector<LcdItem> run() {
        // The return value counts the transfers without the closing item, which therefore sits at
        // index m_count. Tests read its position from there after run().
        m_count = m_dec.analysis(&m_ctx);
        std::vector<LcdItem> out;
        for (int32_t i = 0; i < m_count; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        if (m_count > 0)
            EXPECT_EQ(m_ctx.resultCodes[m_count], kUnknown);
        return out;
    }
    // The code is 64 bits wide because it can also carry the address of a group record. The return
    // value of dataConv is kept in m_last for the caller to check.
    std::string text(uint64_t code) {
        char t[160];
        memset(t, 0, sizeof t);
        m_last = dataConv(&m_ctx, code, t, sizeof t);
        return t;
    }
    void withReport(bool merge) {
        // Only sets the flag: passing false does not clear a merge flag that is already there.
        if (merge)
            m_ctx.settingsFlags |= kFlagMerge;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "LCDTEST");
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    // Result of the latest dataConv call made through text().
    int32_t m_last = 0;
    // Result of the latest run(), and so the index of the closing item.
    int32_t m_count = 0;
    LCD1602_Analysis m_dec;
};

} // namespace

TEST_F(Lcd1602, DecodesTransfers) {
    struct Case {
        const char* name;
        bool four;
        // Draws the lines and records the expected items in one go, since the positions are known
        // only while the lines are being built.
        std::function<void(LcdLines&, std::vector<LcdItem>&)> build;
    };
    // An expected code is a kind bit joined with the byte. The position is where E rises, and in
    // 4-bit mode where it rises for the first nibble.
    const Case cases[] = {
        {"Function Set 0x38 at the rising edge of E", false,
         [](LcdLines& l, std::vector<LcdItem>& e) { e.push_back({l.byte(0, 0, 0x38), kindBit(5) | 0x38}); }},
        {"RS before RW before the top bit", false,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             // 0x80 has its top bit set, yet with RW high it is kind 8 or 10 and not the
             // instruction kind 7. The register lines decide first, and the bits of the byte count
             // only when both are low.
             e.push_back({l.byte(1, 0, 0x41), kindBit(9) | 0x41});
             e.push_back({l.byte(1, 1, 0x80), kindBit(10) | 0x80});
             e.push_back({l.byte(0, 1, 0x80), kindBit(8) | 0x80});
         }},
        {"instructions by their highest bit", false,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             // The loop sets one bit at a time, then 0x03 and 0xFF set several: 0x03 is kind 1 and
             // 0xFF is kind 7, so the lower bits do not matter.
             for (int k = 0; k < 8; ++k)
                 e.push_back({l.byte(0, 0, uint8_t(1u << k)), kindBit(k) | (1u << k)});
             e.push_back({l.byte(0, 0, 0x03), kindBit(1) | 0x03});
             e.push_back({l.byte(0, 0, 0xFF), kindBit(7) | 0xFF});
         }},
        {"all low is no instruction", false,
         [](LcdLines& l, std::vector<LcdItem>& e) { e.push_back({l.byte(0, 0, 0), kUnknown}); }},
        {"DB0 alone is 0x80", false,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             // The first data line alone gives 0x80 and the eighth alone gives 0x01, so the line
             // order is the reverse of the bit order.
             e.push_back({l.pulse(0, 0, uint64_t(1) << kFirstData), kindBit(7) | 0x80});
             e.push_back({l.pulse(0, 0, uint64_t(1) << (kFirstData + 7)), kindBit(0) | 0x01});
         }},
        {"data changing while E is high: latched as E falls", false,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             // RS and 0x41 are up before E rises, and the last change holds for 10 samples, so the
             // rising edge is at the tail minus 10.
             l.change(10, dataLines(0x41, 8) | kRsLine, 0).change(10, kELine, 0);
             const int64_t at = l.tail() - 10;
             // The lines go from 0x41 to 0x42, then all low, then 0x43 while E stays high. The
             // item keeps the place of the rising edge but takes 0x43, the value present when E
             // falls.
             l.change(3, dataLines(0x42, 8), dataLines(0x41, 8) & ~dataLines(0x42, 8));
             l.change(3, 0, dataLines(0x42, 8)).change(3, dataLines(0x43, 8), 0);
             l.change(4, 0, kELine).hold(10);
             e.push_back({at, kindBit(9) | 0x43});
         }},
        {"4-bit: 0x3 and 0x8 make 0x38 at the first nibble", true,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             e.push_back({l.pair(0, 0, 0x38), kindBit(5) | 0x38});
             e.push_back({l.pair(1, 0, 0x48), kindBit(9) | 0x48});
         }},
        {"4-bit: DB0 is the top bit of each nibble", true,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             // The first data line is the 8 of the first nibble and the fourth line is the 1 of
             // the second, which makes 0x81.
             const int64_t at = l.pulse(0, 0, uint64_t(1) << kFirstData, 4);
             l.pulse(0, 0, uint64_t(1) << (kFirstData + 3), 4);
             e.push_back({at, kindBit(7) | 0x81});
         }},
        {"4-bit: a pair with differing RS starts again at its second half", true,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             // The nibble with RS low finds no partner and is reported as kUnknown at its own
             // place. The next one, with RS high, becomes a first half, and 0x4 with 0x1 gives the
             // data write 0x41.
             e.push_back({l.pulse(0, 0, dataLines(0x4, 4), 4), kUnknown});
             const int64_t at = l.pulse(1, 0, dataLines(0x4, 4), 4);
             l.pulse(1, 0, dataLines(0x1, 4), 4);
             e.push_back({at, kindBit(9) | 0x41});
         }},
        {"4-bit: data lines 4-7 are not read", true,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             const int64_t at = l.pulse(0, 0, dataLines(0x0F, 8), 8);
             l.pulse(0, 0, dataLines(0x2, 4), 4);
             e.push_back({at, kindBit(1) | 0x02});
         }},
        {"E high at the start is no transfer", false,
         [](LcdLines& l, std::vector<LcdItem>& e) {
             // E falls here without a rising edge in the capture, so there is no place to give a
             // transfer and only the byte after it counts.
             l.change(0, kELine, 0).change(10, 0, kELine);
             e.push_back({l.byte(0, 0, 0x01), kindBit(0) | 0x01});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LcdLines lines;
        std::vector<LcdItem> expected;
        c.build(lines, expected);
        prepare(lines, c.four);
        EXPECT_EQ(run(), expected);
        // With E low and no nibble waiting at the end, the closing item stands on the last sample.
        EXPECT_EQ(m_ctx.resultPositions[m_count], lines.tail() - 1);
    }
}

TEST_F(Lcd1602, RefusalsAbortAndClosingItem) {
    // No transfers: 0 and no report.
    LcdLines idle;
    idle.hold(100);
    prepare(idle);
    withReport(false);
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(m_count, 0);
    EXPECT_TRUE(fakehost::reportPieces().empty());

    LcdLines lines;
    lines.byte(0, 0, 0x01);
    lines.byte(0, 0, 0x02);
    // A transfer still open at the end: the closing item takes its rising edge.
    lines.change(10, 0, 0).change(10, kELine, 0);
    // E rose at the start of the last 10 samples, so this is taken before the further hold moves
    // the tail.
    const int64_t open = lines.tail() - 10;
    lines.hold(10);
    prepare(lines);
    EXPECT_EQ(run().size(), 2u);
    EXPECT_EQ(m_ctx.resultPositions[2], open);

    // 4-bit: a lone first nibble at the end is where the closing item stands.
    LcdLines half;
    half.pair(0, 0, 0x38);
    const int64_t lone = half.pulse(0, 0, dataLines(0x3, 4), 4);
    prepare(half, true);
    EXPECT_EQ(run().size(), 1u);
    EXPECT_EQ(m_ctx.resultPositions[1], lone);

    // A role on a channel the capture lacks is a settings error.
    prepare(lines);
    // Channel 64 is one past the last of the 64 channels, and the eighth data role is one that
    // only 8-bit mode reads.
    m_ctx.roleChannels[kRoleData + 7] = 64;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    // Not in 4-bit mode, where DB4-DB7 are not used.
    prepare(lines, true);
    m_ctx.roleChannels[kRoleData + 7] = 64;
    // Two pulses pair into one byte, whose top nibbles are 0 here.
    EXPECT_EQ(m_dec.analysis(&m_ctx), 1);
    // RS, RW and the byte are all 0, which is no instruction, but the pair is still counted as an
    // item.
    EXPECT_EQ(m_ctx.resultCodes[0], kUnknown);

    // The host check refuses, then the host aborts.
    prepare(lines);
    // The abort flag was handed to the context by address, so setting it after prepare() is
    // enough.
    m_ctx.stopCheckCallback = fakehost::stopCheck;
    m_abort = 1;
    EXPECT_EQ(m_dec.analysis(&m_ctx), 0);
    m_abort = 0;
}

TEST_F(Lcd1602, RangeSelectors) {
    LcdLines lines;
    lines.byte(0, 0, 0x01);
    const int64_t second = lines.byte(0, 0, 0x02);
    lines.byte(0, 0, 0x04);
    prepare(lines);
    // From cursor A (entry 2) to the tail; a selector above 6 is the tail.
    m_ctx.PositionTable[2] = uint64_t(second - 5);
    // The low hex digit selects the start and the high one the end: 2 takes entry 2 of the
    // position table, and 9 is above 6 and so means the tail. The start lies 5 samples before the
    // second transfer, which leaves the second and third.
    m_ctx.settingWords[kWordRange] = 0x02 | 0x90;
    const std::vector<LcdItem> items = run();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (LcdItem{second, kindBit(1) | 0x02}));
}

TEST_F(Lcd1602, ItemTexts) {
    LcdLines lines;
    lines.byte(0, 0, 0x38);
    prepare(lines);
    struct Case {
        uint32_t code;
        const char* text;
        int result;
        int colour; // -1: colours untouched
    };
    // The code with kind bits 0 and 7 shows that the lowest kind bit names the item. A byte
    // without a kind bit is shown as bare hex, and kUnknown is the one case that returns 0.
    const Case cases[] = {
        {kindBit(5) | 0x38, "Function Set:38", 1, 12},
        {kindBit(9) | 0x41, "CGRAM/DDRAM Data Write:41", 1, 5},
        {kindBit(10) | 0x00, "CDRAM/DDRAM Data Read:00", 1, 9},
        {kindBit(0) | kindBit(7) | 0x01, "Screen Clear:01", 1, 2},
        {0x5A, "5A", 1, -1},
        {kUnknown, "Unknown", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no colour table lookup is expected to give, so that an untouched colour can
        // be told from one that was set.
        m_ctx.textColour = m_ctx.backColour = 0xDEAD;
        EXPECT_EQ(text(c.code), c.text);
        EXPECT_EQ(m_last, c.result);
        if (c.colour < 0) {
            EXPECT_EQ(m_ctx.textColour, 0xDEADu);
        } else {
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(c.colour));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
            EXPECT_EQ(m_ctx.colourValid, 24u);
        }
    }
    // Depends on the order of the cases: coloured ones set this to 24 and the last ones, without a
    // kind colour, must bring it back to 0.
    EXPECT_EQ(m_ctx.colourValid, 0u);

    // A group record shows its first code.
    DataConvCodeList group = {2, {kindBit(9) | 0x41, kindBit(5) | 0x38}};
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    EXPECT_EQ(text(uint64_t(uintptr_t(&group))), "CGRAM/DDRAM Data Write:41");
}

TEST_F(Lcd1602, PlainReport) {
    LcdLines lines;
    const int64_t a = lines.byte(0, 0, 0x38);
    lines.byte(0, 0, 0x00); // no row
    const int64_t b = lines.byte(1, 0, 0x41);
    prepare(lines);
    withReport(false);
    run();
    const std::vector<std::string> report = fakehost::reportLines();
    ASSERT_FALSE(report.empty());
    EXPECT_NE(report[0].find("Command"), std::string::npos) << report[0];
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].time, a);
    // The cells leave out the clock, which is checked as the time. The colour pair of both cells
    // equals the kind number, 5 here and 9 in the next row.
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"Function Set", "38"}));
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{5, 5}));
    EXPECT_EQ(rows[1].time, b);
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"CGRAM/DDRAM Data Write", "41"}));
    EXPECT_EQ(rows[1].pairs, (std::vector<int>{9, 9}));
    // A zero ends the widths. There are two of them for three column names, Clock having none
    // here.
    EXPECT_EQ(columnWidthTable()[0], 170u);
    EXPECT_EQ(columnWidthTable()[1], 65u);
    EXPECT_EQ(columnWidthTable()[2], 0u);

    char columnsText[64];
    ASSERT_EQ(columns(&m_ctx, columnsText, sizeof columnsText), 1);
    EXPECT_STREQ(columnsText, "Clock,Command,Data");

    // Emptied first, so that the check below sees only what the second run writes.
    fakehost::reportPieces().clear();
    m_ctx.displayFlags = kNoReportFlag;
    run();
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

TEST_F(Lcd1602, MergedReport) {
    LcdLines lines;
    const int64_t first = lines.byte(1, 0, 'H');
    for (const char ch : std::string("e\"l\\"))
        lines.byte(1, 0, uint8_t(ch));
    lines.byte(0, 0, 0x00); // skipped, the run goes on
    lines.byte(1, 0, 0x01);
    // An instruction ends the run and gets its own row. The data write after it starts another
    // row, although its kind is the same as that of the first run.
    const int64_t instruction = lines.byte(0, 0, 0xC0);
    const int64_t after = lines.byte(1, 0, 'o');
    // 60 writes: 42 values fill the 127 characters of Data text.
    const int64_t longRun = lines.byte(0, 1, 0x30);
    for (int i = 1; i < 60; ++i)
        lines.byte(0, 1, 0x30);
    prepare(lines);
    withReport(true);
    run();
    EXPECT_NE(fakehost::reportLines()[0].find("ASCII"), std::string::npos);
    const std::vector<fakehost::ReportRow> rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].time, first);
    EXPECT_EQ(rows[0].cells,
              (std::vector<std::string>{"CGRAM/DDRAM Data Write", "48 65 22 6C 5C 01", "He\"l\\."}));
    EXPECT_EQ(rows[0].pairs, (std::vector<int>{9, 9, 9}));
    EXPECT_EQ(rows[1].time, instruction);
    EXPECT_EQ(rows[1].cells, (std::vector<std::string>{"DDRAM AD Set", "C0", "."}));
    EXPECT_EQ(rows[2].time, after);
    EXPECT_EQ(rows[2].cells[2], "o");
    EXPECT_EQ(rows[3].time, longRun);
    // n values take 3n - 1 characters: 42 need 125, while 43 would need 128 and no longer fit in
    // 127. The remaining 60 - 42 = 18 go into a second row of the same kind.
    std::string data = "30";
    for (int i = 1; i < 42; ++i)
        data += " 30";
    EXPECT_EQ(rows[3].cells, (std::vector<std::string>{"Busy/AD Read CT", data, std::string(42, '0')}));
    EXPECT_EQ(rows[4].cells[2], std::string(18, '0'));
    EXPECT_EQ(rows[4].pairs, (std::vector<int>{8, 8, 8}));
    // Merging widens Data from 65 to 350 and adds a third width for ASCII, so the closing zero
    // moves to index 3.
    EXPECT_EQ(columnWidthTable()[1], 350u);
    EXPECT_EQ(columnWidthTable()[3], 0u);
}

// sigrok's parallel decoder clocked by the falling edge of E reads DB7 .. DB0
// as its d0 .. d7 and RS, RW as d8, d9; every transfer must agree with it,
// byte, register lines and place (E rises 10 samples before it falls here).
TEST_F(Lcd1602, TransfersMatchSigrokParallel) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    for (const bool four : {false, true}) {
        SCOPED_TRACE(four ? "4-bit" : "8-bit");
        // The seed is fixed and set again for each mode, so every run repeats the same traffic and
        // both modes carry the same bytes and register lines.
        std::mt19937 rng(1602);
        LcdLines lines;
        for (int i = 0; i < 200; ++i) {
            lines.hold(int64_t(rng() % 30));
            const int rs = rng() & 1, rw = rng() & 1;
            const uint8_t value = uint8_t(rng() | 1); // 0 with RS, RW low is no transfer
            if (four)
                lines.pair(rs, rw, value);
            else
                lines.byte(rs, rw, value);
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString vcd = dir.filePath(QStringLiteral("lcd.vcd"));
        {
            // The file has a scope of its own so that it is written out and closed before
            // sigrok-cli opens it.
            QFile f(vcd);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const std::string t = lines.vcd();
            ASSERT_EQ(f.write(t.data(), qint64(t.size())), qint64(t.size()));
        }
        // sigrok's decoder takes eight data lines: 8-bit traffic is read twice,
        // the byte and then RS, RW.
        auto wordsOf = [&](const QString& spec) {
            QProcess p;
            p.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                             QStringLiteral("--protocol-decoder-samplenum"), QStringLiteral("-P"),
                             QStringLiteral("parallel:clk=e:clock_edge=falling:") + spec, QStringLiteral("-A"),
                             QStringLiteral("parallel=items")});
            // An EXPECT, because a gtest ASSERT returns without a value and cannot be used in a
            // lambda that returns one.
            EXPECT_TRUE(p.waitForFinished(60000));
            std::vector<std::pair<int64_t, uint32_t>> out;
            // Keeps the start sample and the hex word of an annotation and passes over other
            // output.
            const QRegularExpression row(QStringLiteral("^(\\d+)-\\d+ parallel-1: ([0-9A-Fa-f]+)$"));
            for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
                const auto m = row.match(line.trimmed());
                if (m.hasMatch())
                    out.push_back({m.captured(1).toLongLong(), m.captured(2).toUInt(nullptr, 16)});
            }
            return out;
        };
        std::vector<std::pair<int64_t, uint32_t>> words;
        if (four) {
            // Four data lines leave room for RS and RW in the same word, as bits 4 and 5. DB0 goes
            // to d3 since it is the top bit of the nibble.
            words = wordsOf(QStringLiteral("d0=db3:d1=db2:d2=db1:d3=db0:d4=rs:d5=rw"));
        } else {
            words = wordsOf(QStringLiteral("d0=db7:d1=db6:d2=db5:d3=db4:d4=db3:d5=db2:d6=db1:d7=db0"));
            const auto control = wordsOf(QStringLiteral("d0=rs:d1=rw"));
            // The two readings are joined by index, so they must have the same length. RS and RW
            // then land in bits 8 and 9, above the byte.
            ASSERT_EQ(control.size(), words.size());
            for (size_t i = 0; i < words.size(); ++i)
                words[i].second |= control[i].second << 8;
        }
        // sigrok shows a word when the next clock edge ends it: the last one is not shown.
        std::vector<LcdItem> theirs;
        const size_t step = four ? 2 : 1;
        // In 4-bit mode the unshown last word leaves a first nibble without its partner, and this
        // condition drops it: 399 words make 199 bytes.
        for (size_t i = 0; i + step <= words.size(); i += step) {
            uint32_t byte = words[i].second & 0xFF, rs = (words[i].second >> 8) & 1, rw = (words[i].second >> 9) & 1;
            if (four) {
                byte = (words[i].second & 0xF) << 4 | (words[i + 1].second & 0xF);
                rs = (words[i].second >> 4) & 1;
                rw = (words[i].second >> 5) & 1;
            }
            // sigrok gives the falling edge, while the decoder's items stand at the rising edge 10
            // samples earlier.
            theirs.push_back({words[i].first - 10, classify(int(rs), int(rw), uint8_t(byte))});
        }
        prepare(lines, four);
        std::vector<LcdItem> ours = run();
        ASSERT_EQ(ours.size(), 200u);
        ASSERT_GE(theirs.size(), 199u);
        // Drops our last transfer when sigrok did not show it. Our count was checked against the
        // full 200 before this.
        ours.resize(theirs.size());
        EXPECT_EQ(ours, theirs);
    }
}
