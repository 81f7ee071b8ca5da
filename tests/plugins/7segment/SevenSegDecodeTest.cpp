// The 7-segment decoder over segment lines built in the tests: every digit,
// DP, both polarities, unknown combinations between digits, the states
// before the first change and after the last, the range and the settings error; the
// item texts; the report rows; and the digits against sigrok-cli's
// seven_segment decoder on generated traffic.
#include "SevenSegLines.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/7segment/VkSevenSeg.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace sevenseg;
using namespace sevensegtest;

namespace {

// Runs the 7-segment decoder in process over segment lines held for known sample counts, so
// positions and codes of the items can be worked out by hand. A test builds SegmentLines,
// prepare() installs them as the capture and fills the context, and run() decodes and copies the
// items out. Texts and report rows are then checked on the same context, which is why settings
// changed between prepare() and run() take effect. The last test compares the digits with those of
// an outside decoder fed the same states as a VCD.
struct SegItem {
    int64_t at;
    uint32_t code;
    bool operator==(const SegItem& o) const { return at == o.at && code == o.code; }
};
std::ostream& operator<<(std::ostream& os, const SegItem& i) {
    return os << "{" << i.at << ", 0x" << std::hex << i.code << std::dec << "}";
}

constexpr uint32_t U = kUnknown;

class SevenSeg : public ::testing::Test {
protected:
    // The report pieces are shared by the tests of the process, so what an earlier test wrote must
    // go first.
    void SetUp() override { fakehost::reportPieces().clear(); }
    // The defaults with DP in use or not and the polarity word.
    void prepare(const SegmentLines& lines, bool dp, int32_t polarity = 0) {
        // The order matters: the capture is in place before the context is set up, and the changes
        // below follow writeDefaults() so that the defaults do not overwrite them.
        lines.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        // Points at the DP line even when DP is not in use, so the cases with that line high show
        // that the flag, and not a missing channel, keeps it from being read.
        m_ctx.roleChannels[kDpRole] = 7;
        if (dp) {
            m_ctx.settingsFlags |= kFlagDp;
            m_ctx.roleCount = kRoles;
        }
        m_ctx.settingWords[kWordPolarity] = polarity;
    }
    std::vector<SegItem> run() {
        const int32_t n = m_dec.analysis(&m_ctx);
        std::vector<SegItem> out;
        for (int32_t i = 0; i < n; ++i)
            out.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
        return out;
    }
    std::vector<SegItem> decode(const SegmentLines& lines, bool dp, int32_t polarity = 0) {
        prepare(lines, dp, polarity);
        return run();
    }
    // The report's lines, the header first.
    std::vector<std::string> report(const SegmentLines& lines, bool dp) {
        fakehost::reportPieces().clear();
        prepare(lines, dp);
        // Set after prepare(), which sets the context up afresh.
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "SEGTEST");
        run();
        std::string all;
        for (const auto& p : fakehost::reportPieces())
            if (p != "<end>")
                all += p;
        std::vector<std::string> rows;
        // Pieces need not end where lines do, so they are joined first and cut at each CR LF; end
        // + 2 steps over the pair. Text after the last CR LF is dropped.
        for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
            rows.push_back(all.substr(at, end - at));
        return rows;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkSevenSeg m_dec;
};

// With the default of 100 samples a state, the state at index k starts at 100 * k, which is where
// the positions in the tests come from.
SegmentLines holds(std::initializer_list<uint8_t> states) {
    SegmentLines l;
    for (uint8_t s : states)
        l.hold(s);
    return l;
}

} // namespace

// Each state holds 100 samples, so the changes lie at 100, 200, ...; the
// first state (before the first change) is never decoded, the last (after
// the last change) lasts to the range end, the capture's last sample.
TEST_F(SevenSeg, DecodesEveryIntervalBetweenTwoChanges) {
    // The digits 0 to F after a dark display, then dark again or the last
    // digit held to the capture's end: 16 digits either way.
    auto digits = [](bool darkAfter, std::vector<SegItem>* items) {
        // Without the dark state in front, digit 0 would be the undecoded first state. Digit k
        // starts at 100 * (k + 1), so F starts at 1600; the closing item lies at 1700 where the
        // dark begins, or at 1699, the last sample, when F is held.
        SegmentLines l;
        l.hold(0);
        for (uint32_t k = 0; k < 16; ++k) {
            l.hold(kDigit[k]);
            items->push_back({100 * int64_t(k + 1), k});
        }
        if (darkAfter)
            l.hold(0);
        items->push_back({darkAfter ? 1700 : l.tail() - 1, U});
        return l;
    };
    std::vector<SegItem> everyItems, heldItems;
    const SegmentLines every = digits(true, &everyItems), held = digits(false, &heldItems);

    // Codes are 0 to 15 for a digit, 16 more with DP lit, and U where no digit shows. Polarity 1
    // inverts the lines, so all low is an 8 with DP: 8 + 16 = 24. A run of unknown states gives
    // one U at its start: after a 1 at 100, 0x01 at 200 and 0x03 at 300 give {200, U} and nothing
    // at 300. The dark state at the end is unknown too and joins such a run.
    struct Case {
        const char* name;
        SegmentLines lines;
        bool dp;
        int32_t polarity;
        std::vector<SegItem> items;
    } const cases[] = {
        {"every pattern row, common cathode", every, false, 0, everyItems},
        {"every pattern row, F held to the capture's end", held, false, 0, heldItems},
        {"B and C high: 1", holds({0, 0x06, 0}), false, 0, {{100, 1}, {200, U}}},
        {"DP in use and high: 17", holds({0, 0x06 | kDp, 0}), true, 0, {{100, 17}, {200, U}}},
        {"DP not in use: its level is not read", holds({0, 0x06 | kDp, 0}), false, 0, {{100, 1}, {200, U}}},
        {"common anode: all low is 8 with DP lit", holds({0xFF, 0x00, 0xFF}), true, 1, {{100, 24}, {200, U}}},
        {"common anode without DP", holds({0xFF, 0x00, 0xFF}), false, 1, {{100, 8}, {200, U}}},
        {"a polarity of 2 decodes as cathode", holds({0, 0x06, 0}), false, 2, {{100, 1}, {200, U}}},
        {"B, C, D, E and G: D", holds({0, 0x5E, 0}), false, 0, {{100, 13}, {200, U}}},
        {"A, D, E, F is C; C, D, E, F is no digit",
         holds({0, 0x39, 0x3C, 0}),
         false,
         0,
         {{100, 12}, {200, U}}},
        {"0 with DP then 5: no unknown between",
         holds({0, kDigit[0] | kDp, kDigit[5], 0}),
         true,
         0,
         {{100, 16}, {200, 5}, {300, U}}},
        {"one unknown between digits",
         holds({0, kDigit[1], 0x01, kDigit[2], 0}),
         false,
         0,
         {{100, 1}, {200, U}, {300, 2}, {400, U}}},
        {"two unknowns in a row give one",
         holds({0, kDigit[1], 0x01, 0x03, kDigit[2], 0}),
         false,
         0,
         {{100, 1}, {200, U}, {400, 2}, {500, U}}},
        {"unknowns after the last digit: the closing item ends it",
         holds({0, kDigit[1], 0x01, 0x03, 0}),
         false,
         0,
         {{100, 1}, {200, U}}},
        {"nothing matched: the closing item at the first change",
         holds({0, 0x01, 0x03, 0}),
         false,
         0,
         {{100, U}}},
        {"the state before the first change is not read, the one after the last is",
         holds({kDigit[8], kDigit[1], kDigit[8]}),
         false,
         0,
         {{100, 1}, {200, 8}, {299, U}}},
        {"an unknown state after the last digit, then a digit to the end",
         holds({0, kDigit[1], 0x01, kDigit[7]}),
         false,
         0,
         {{100, 1}, {200, U}, {300, 7}, {399, U}}},
        {"DP moving while not in use parts the interval",
         holds({0, kDigit[1], kDigit[1] | kDp, 0}),
         false,
         0,
         {{100, 1}, {200, 1}, {300, U}}},
        {"no change at all", holds({kDigit[8]}), false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.lines, c.dp, c.polarity), c.items);
    }
}

TEST_F(SevenSeg, DecodesTheRangeInOrderAndRefusesChannelsOutsideTheCapture) {
    const SegmentLines lines = holds({0, kDigit[1], kDigit[2], kDigit[3], kDigit[4], kDigit[5], 0});
    prepare(lines, false);
    // From cursor A (450) to the trigger (250): swapped into 250 .. 450; the
    // state at 250 is the one before the first change, the one from 400
    // lasts to the range's end.
    m_ctx.PositionTable[1] = 250;
    m_ctx.PositionTable[2] = 450;
    // The low nibble selects the start and the next one the end, both as indexes into
    // PositionTable: 0x12 runs from entry 2 to entry 1.
    m_ctx.settingWords[kWordRange] = 2 | 1 << 4;
    EXPECT_EQ(run(), (std::vector<SegItem>{{300, 3}, {400, 4}, {450, U}}));
    // A selector past the position table reads as the head and the tail.
    m_ctx.settingWords[kWordRange] = 9 | 12 << 4;
    // Five digits and the closing item, as over the whole capture.
    EXPECT_EQ(run().size(), 6u);

    prepare(lines, true);
    m_ctx.roleChannels[kDpRole] = 16; // the capture has 16 channels
    // The error takes the place of the digits: one item at the start of the range, and the closing
    // item at its last sample, 700 - 1.
    EXPECT_EQ(run(), (std::vector<SegItem>{{0, kSettingsError}, {699, U}}));
    char text[128];
    EXPECT_EQ(dataConv(&m_ctx, kSettingsError, text, sizeof text), 1);
    EXPECT_STREQ(text, settingsErrorText());
    // Out of use, DP's channel is no error.
    m_ctx.settingsFlags = kFlagStored;
    EXPECT_EQ(run().size(), 6u);
}

TEST_F(SevenSeg, StopsAtOnceWhenTheHostAborts) {
    prepare(holds({0, kDigit[1], kDigit[2], 0}), false);
    // Raised after prepare(), which hands the address of m_abort to the context; the decoder sees
    // the word through that pointer.
    m_abort = 1;
    EXPECT_TRUE(run().empty()) << "no closing item either";
    m_abort = 0;
}

TEST_F(SevenSeg, ItemTextsAndColours) {
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    m_ctx.settingWords[kWordColour] = 3;
    struct Case {
        uint32_t code;
        const char* text;
        int32_t result;
    } const cases[] = {{0, "0", 1},   {5, "5", 1},   {10, "A", 1}, {12, "C", 1}, {15, "F", 1},
                       {16, "0.", 1}, {31, "F.", 1}, {32, "", 0},  {U, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Text and colourValid start with values no case expects, so both must be written even for
        // the codes that return 0, such as 32, the first past F with DP.
        char text[16] = "x";
        m_ctx.colourValid = 7;
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(m_ctx.colourValid, c.result ? 24u : 0u);
        if (c.result) {
            EXPECT_EQ(m_ctx.textColour, vqplugin::textColour(3));
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(3));
        }
    }
    // The host's group record: its first code.
    uint32_t group[] = {2, 17, 5};
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    char text[16];
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(group)), text, sizeof text), 1);
    EXPECT_STREQ(text, "1.");

    char columnsText[128];
    EXPECT_EQ(columns(&m_ctx, columnsText, sizeof columnsText), 1);
    EXPECT_STREQ(columnsText, "Clock,A,B,C,D,E,F,G,DP,Value");
}

TEST_F(SevenSeg, ReportRowsNameTheSegmentsOfEachDigit) {
    const SegmentLines lines = holds({0, kDigit[1] | kDp, kDigit[0], 0x01, kDigit[5], 0});
    std::vector<std::string> rows = report(lines, true);
    ASSERT_EQ(rows.size(), 4u) << "the header and three digits; unknown and closing items write none";
    // The default pair, pair 0 in the item colour (1), pair 1 black on white.
    EXPECT_EQ(rows[0], "||000000FFFFFF00000099CCFF000000FFFFFF||Clock,A,B,C,D,E,F,G,DP,Value");
    // Cuts off the colour part in front of the cells; the search starts at 2 to step past the bars
    // that open a row.
    auto cells = [](const std::string& row) { return row.substr(row.find("|@", 2) + 2); };
    EXPECT_EQ(cells(rows[1]), R"(100,"0","1","1","0","0","0","0","1","1.")");
    EXPECT_EQ(cells(rows[2]), R"(200,"1","1","1","1","1","1","0","0","0")");
    EXPECT_EQ(cells(rows[3]), R"(400,"1","0","1","1","0","1","1","0","5")");

    rows = report(lines, false);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(cells(rows[1]), R"(100,"0","1","1","0","0","0","0"," ","1")") << "DP empty out of use";

    // Drops the pieces report() left behind. Callback and name are set as for a real report, so
    // the flag is what keeps it empty.
    fakehost::reportPieces().clear();
    prepare(lines, false);
    m_ctx.reportTextCallback = fakehost::reportText;
    m_ctx.displayFlags = kNoReportFlag;
    strcpy(m_ctx.reportName, "SEGTEST");
    run();
    EXPECT_TRUE(fakehost::reportPieces().empty());
}

// The Value cell of every digit code, with DP lit and not.
TEST_F(SevenSeg, ReportValueOfEveryDigit) {
    SegmentLines lines;
    lines.hold(0);
    for (int d = 0; d < 16; ++d)
        lines.hold(kDigit[d]).hold(uint8_t(kDigit[d] | kDp));
    lines.hold(0);
    const std::vector<std::string> rows = report(lines, true);
    // The header and 16 digits in two forms. Digit d sits at 1 + 2 * d + lit, so A with DP is row
    // 22 and ends in "1","A.".
    ASSERT_EQ(rows.size(), 33u);
    for (int d = 0; d < 16; ++d) {
        const std::string digit(1, "0123456789ABCDEF"[d]);
        for (int lit = 0; lit < 2; ++lit) {
            const std::string& row = rows[size_t(1 + 2 * d + lit)];
            const std::string tail = lit ? "\"1\",\"" + digit + ".\"" : "\"0\",\"" + digit + "\"";
            // The subtraction below is unsigned and would wrap on a row shorter than the tail.
            ASSERT_GE(row.size(), tail.size());
            EXPECT_EQ(row.substr(row.size() - tail.size()), tail) << d << " " << lit;
        }
    }
}

// Every digit, DP and no-digit states, the last digit held to the capture's end.
TEST_F(SevenSeg, DigitsMatchSigrokSevenSegment) {
    const QString sigrok = QStandardPaths::findExecutable(QStringLiteral("sigrok-cli"));
    if (sigrok.isEmpty())
        GTEST_SKIP() << "sigrok-cli is not installed";
    // A fixed seed gives the same traffic in each run, so a mismatch can be repeated.
    std::mt19937 rng(2866);
    auto isDigit = [](uint8_t s) {
        for (uint8_t d : kDigit)
            if (d == (s & 0x7F))
                return true;
        return false;
    };
    SegmentLines lines;
    lines.hold(0, 50);
    // A state other than the last: a quarter no digit, the rest digits with
    // DP lit or dark.
    auto next = [&](uint8_t last) {
        // Draws again until the state differs from the last one, since equal neighbours would
        // merge into a single interval. The no-digit quarter also redraws when its random byte
        // happens to be a digit, with DP masked out.
        for (;;) {
            uint8_t s = uint8_t(rng());
            if (rng() % 4 != 0) {
                const uint32_t k = rng() % 16;
                s = uint8_t(kDigit[k] | (rng() % 2 ? kDp : 0));
            } else if (isDigit(s)) {
                continue;
            }
            if (s != last)
                return s;
        }
    };
    uint8_t last = 0;
    for (int i = 0; i < 400; ++i) {
        last = next(last);
        lines.hold(last, 20 + int64_t(rng() % 200));
    }
    lines.hold(0, 50);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString vcd = dir.filePath(QStringLiteral("seg.vcd"));
    {
        // The block closes the file, and so flushes it, before the other program opens it.
        QFile f(vcd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string text = lines.vcd();
        ASSERT_EQ(f.write(text.data(), qint64(text.size())), qint64(text.size()));
    }
    QProcess p;
    p.start(sigrok, {QStringLiteral("-I"), QStringLiteral("vcd"), QStringLiteral("-i"), vcd,
                     QStringLiteral("--protocol-decoder-samplenum"), QStringLiteral("-P"),
                     QStringLiteral("seven_segment:a=a:b=b:c=c:d=d:e=e:f=f:g=g:dp=dp"), QStringLiteral("-A"),
                     QStringLiteral("seven_segment")});
    ASSERT_TRUE(p.waitForFinished(60000));
    std::vector<std::string> theirs;
    // Keeps the start sample and the text: 120-340 seven_segment-1: 5. becomes 120 5. with its
    // dot, the form built for our own items below. Other lines are skipped.
    const QRegularExpression row(QStringLiteral("^(\\d+)-\\d+ seven_segment-1: (\\S+)$"));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        const auto m = row.match(line.trimmed());
        if (m.hasMatch())
            theirs.push_back((m.captured(1) + " " + m.captured(2)).toStdString());
    }

    std::vector<std::string> ours;
    // decode() runs once, before the first pass, and leaves m_ctx ready for dataConv(). Unknown
    // and closing items return 0 there and drop out, so digits alone are compared.
    for (const SegItem& i : decode(lines, true)) {
        char text[8];
        if (dataConv(&m_ctx, i.code, text, sizeof text))
            ours.push_back(std::to_string(i.at) + " " + text);
    }
    // Two empty lists would compare equal, so a good part of the 400 states, about three quarters
    // of them digits, must have been decoded.
    ASSERT_GT(ours.size(), 250u);
    EXPECT_EQ(ours, theirs);
}
