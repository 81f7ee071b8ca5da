// The digital LED decoder over lines built in the tests: runs rounded to
// cells, the gap limit, each collection size against the frame lengths, the
// restart after a frame with CRC, over-long runs, the capture's first run and
// the end of the data, abort and the settings errors; the item texts; the
// report rows; and the frames of the fixture generator decoded field by field.
#include "DigitalLedLine.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "plugins/digital_led/VkDigitalLED.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace digitalled;
using namespace dledtest;

namespace {

class DigitalLed : public ::testing::Test {
protected:
    void SetUp() override { fakehost::reportPieces().clear(); }
    void prepare(const Line& line) {
        line.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.sampleRate = kRate;
    }
    // The texts of the items Analysis counts, joined by "|".
    std::string run() {
        const int32_t n = m_dec.analysis(&m_ctx);
        std::string out;
        for (int32_t i = 0; i < n; ++i) {
            char text[128];
            dataConv(&m_ctx, m_ctx.resultCodes[i], text, sizeof text);
            out += (i ? "|" : "") + std::string(text);
        }
        return out;
    }
    std::string decode(const Line& line) {
        prepare(line);
        return run();
    }
    // The same texts, each cut at its ':' (the kinds only).
    std::string kinds(const Line& line) {
        std::string all = decode(line), out;
        for (size_t at = 0; at <= all.size();) {
            size_t end = all.find('|', at);
            if (end == std::string::npos)
                end = all.size();
            const std::string item = all.substr(at, end - at);
            out += (out.empty() ? "" : "|") + item.substr(0, item.find(':'));
            at = end + 1;
        }
        return out;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    VkDigitalLED m_dec;
};

// A collection of `n` cells of a downstream frame with CRC, its last cell low,
// between two high gaps.
Line collection(int n) {
    std::vector<int> c = frameCells(86, 0x15, 0x1234, 0x2AAAAAAA, 0x155);
    c[size_t(n - 1)] = 0;
    Line line;
    line.cells(1, 40).frame(c, 0, size_t(n)).cells(1, 40).cells(0, 1);
    return line;
}

} // namespace

TEST_F(DigitalLed, ReadsEachCollectionSizeAsItsFrame) {
    struct Case {
        int cells;
        const char* kinds;
    } const cases[] = {
        {49, "Idle|Idle|Idle"},
        {50, "Idle|Idle|Upstream|Freq|Addr|D15|EOC|Idle"},
        {55, "Idle|Idle|Upstream|Freq|Addr|D15|CRC5|EOC|Idle"},
        {56, "Idle|Idle|Downstream|Freq|Instr|Addr|D30|EOC|Idle"},
        {70, "Idle|Idle|Downstream|Freq|Instr|Addr|D30|EOC|Idle"},
        {71, "Idle|Idle|Downstream|Freq|Instr|Addr|D30|CRC10|EOC|Idle"},
        {80, "Idle|Idle|Downstream|Freq|Instr|Addr|D30|CRC10|EOC|Idle"},
        {81, "Idle|Idle|Idle"}, // fits no frame
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        EXPECT_EQ(kinds(collection(c.cells)), c.kinds);
    }
    // The first run is measured from position 0: the capture's long first
    // level gives the idle item at 0 beside the decode's own.
    prepare(collection(80));
    run();
    EXPECT_EQ(m_ctx.resultPositions[0], 0);
    EXPECT_EQ(m_ctx.resultPositions[1], 0);
    EXPECT_EQ(m_ctx.resultPositions[2], 40 * kCell) << "the frame's cell 0";
    EXPECT_EQ(m_ctx.resultPositions[3], 55 * kCell) << "the frequency sync at cell 15";
}

// Each field's item lies at its first cell, found through the run the cell
// came in: runs of one cell (the alternating data), long ones, and the high
// cells that pad a collection to its frame; the idle item follows the frame.
TEST_F(DigitalLed, PlacesEveryFieldAtItsFirstCell) {
    struct Case {
        int cells;
        std::vector<int> fieldCells; // then the idle item at the frame's end
        int length;
    } const cases[] = {
        {50, {0, 15, 20, 35, 50}, 56},
        {55, {0, 15, 20, 35, 50, 56}, 61},
        {70, {0, 15, 20, 25, 40, 70}, 76},
        {80, {0, 15, 20, 25, 40, 70, 80}, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cells);
        prepare(collection(c.cells));
        const int32_t n = m_dec.analysis(&m_ctx);
        ASSERT_EQ(n, int32_t(c.fieldCells.size()) + 3);
        for (size_t i = 0; i < c.fieldCells.size(); ++i)
            EXPECT_EQ(m_ctx.resultPositions[i + 2], (40 + c.fieldCells[i]) * kCell) << "field " << i;
        EXPECT_EQ(m_ctx.resultPositions[c.fieldCells.size() + 2], (40 + c.length) * kCell) << "idle";
    }
}

TEST_F(DigitalLed, RoundsRunsToCellsAndEndsCollectionsAfterThirtyCells) {
    const std::vector<int> c = frameCells(76, 0x0A, 0x4321, 0x12345678, 0);
    auto line = [&](int64_t jitter) {
        Line l;
        l.cells(1, 40);
        for (size_t k = 0; k < 70; ++k)
            l.run(c[k], kCell + ((k % 2) ? jitter : -jitter));
        l.cells(1, 40).cells(0, 1);
        return l;
    };
    const std::string exact = decode(line(0));
    EXPECT_EQ(exact, "Idle|Idle|Downstream|Freq|Instr: 0A|Addr: 4321|D30: 12345678|EOC|Idle");
    // At 100 MHz a cell is 50 samples: 74 samples are one cell, 75 two.
    EXPECT_EQ(decode(line(24)), exact);
    Line longer;
    longer.cells(1, 40).frame(c, 0, 20).run(c[20], 75).frame(c, 21, 70).cells(1, 40).cells(0, 1);
    EXPECT_NE(decode(longer), exact);

    // A run of 30 cells is collected; 31 end the collection.
    std::vector<int> up = frameCells(86, 0, 0x1111, 0x2222, 0);
    up[49] = 0;
    auto gapped = [&](int cells) {
        Line l;
        l.cells(1, 40).frame(up, 0, 50).cells(1, cells).cells(0, 1).cells(1, 40).cells(0, 1);
        return l;
    };
    EXPECT_EQ(kinds(gapped(30)), "Idle|Idle|Idle") << "81 cells fit no frame";
    EXPECT_EQ(kinds(gapped(31)), "Idle|Idle|Upstream|Freq|Addr|D15|EOC|Idle|Idle");
}

// Runs are looked up in a table of 64Ki samples and divided past it: a gap
// longer than the table, and cells on either side of where the table stops
// being used (61 half cells of 2148 samples fit in it, of 2149 not), give
// the same items at the same cells.
TEST_F(DigitalLed, ReadsFramesAlikeWhateverTheCellAndGap) {
    const std::vector<int> c = frameCells(86, 0x15, 0x1234, 0x2AAAAAAA, 0x155);
    const std::string expected = "Idle|Idle|Downstream|Freq|Instr: 15|Addr: 1234|D30: 2AAAAAAA|CRC10: 155|EOC|Idle";
    struct Case {
        int64_t cell;
        int gapCells;
    } const cases[] = {{kCell, 40}, {kCell, 2000}, {2148, 40}, {2149, 40}, {5000, 40}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cell);
        SCOPED_TRACE(k.gapCells);
        Line line;
        line.run(1, k.gapCells * k.cell);
        for (int v : c)
            line.run(v, k.cell);
        line.run(1, k.gapCells * k.cell).run(0, k.cell);
        prepare(line);
        m_ctx.sampleRate = k.cell * 2000000;
        EXPECT_EQ(run(), expected);
        EXPECT_EQ(m_ctx.resultPositions[2], k.gapCells * k.cell) << "the frame's cell 0";
        EXPECT_EQ(m_ctx.resultPositions[7], (k.gapCells + 70) * k.cell) << "the CRC at cell 70";
    }
}

TEST_F(DigitalLed, RestartsAndEndsCollections) {
    // After a frame with CRC a low run long enough holds the next frame's 15
    // start cells.
    std::vector<int> a = frameCells(86, 0x01, 0x0102, 0x03040506, 0x3FF);
    std::vector<int> b = frameCells(86, 0x1F, 0x7FFF, 0x01020304, 0x0AA);
    Line restart;
    restart.cells(1, 40).frame(a, 0, 80).cells(0, 25).frame(b, 0, 80).cells(1, 40).cells(0, 1);
    EXPECT_EQ(decode(restart),
              "Idle|Idle|Downstream|Freq|Instr: 01|Addr: 0102|D30: 03040506|CRC10: 3FF|EOC|Idle|"
              "Downstream|Freq|Instr: 1F|Addr: 7FFF|D30: 01020304|CRC10: 0AA|EOC|Idle");

    // Frames without CRC follow each other, each read from its own cells.
    std::vector<int> c = frameCells(76, 0x02, 0x0304, 0x05060708, 0);
    std::vector<int> d = frameCells(76, 0x09, 0x0A0B, 0x0C0D0E0F, 0);
    Line plain;
    plain.cells(1, 40).frame(c, 0, 70).cells(1, 40).frame(d, 0, 70).cells(1, 40).cells(0, 1);
    EXPECT_EQ(decode(plain), "Idle|Idle|Downstream|Freq|Instr: 02|Addr: 0304|D30: 05060708|EOC|Idle|"
                             "Downstream|Freq|Instr: 09|Addr: 0A0B|D30: 0C0D0E0F|EOC|Idle");

    // Cells before a gap never join the cells after it: two halves of a
    // frame with a gap between are no frame (joined, the frame would begin
    // before the idle item of the gap).
    std::vector<int> h = frameCells(76, 0x0A, 0x4321, 0x12345678, 0);
    h[29] = 0;
    h[59] = 0;
    Line halves;
    halves.cells(1, 40).frame(h, 0, 30).cells(1, 40).frame(h, 30, 60).cells(1, 40).cells(0, 1);
    EXPECT_EQ(kinds(halves), "Idle|Idle|Idle|Idle");

    // A short high run past 86 cells starts the collection over with it; a
    // short low one stands for the start cells of a new frame (the cells
    // before are dropped, never read).
    std::vector<int> e = frameCells(76, 0, 0, 0x15555555, 0);
    e[69] = 0;
    Line overHigh;
    overHigh.cells(1, 40).frame(e, 0, 70).cells(1, 20).cells(0, 1).cells(1, 40).cells(0, 1);
    EXPECT_EQ(kinds(overHigh), "Idle|Idle|Idle");
    std::vector<int> f = frameCells(86, 0x15, 0x1234, 0x2AAAAAAA, 0x3FF);
    Line overLow;
    overLow.cells(1, 40).frame(f, 0, 80).cells(0, 20).frame(b, 15, 80).cells(1, 40).cells(0, 1);
    EXPECT_EQ(decode(overLow),
              "Idle|Idle|Downstream|Freq|Instr: 1F|Addr: 7FFF|D30: 01020304|CRC10: 0AA|EOC|Idle");

    // The data ends inside a collection: it is read all the same, but the
    // idle after it would lie past the end (the closing idle stands for it).
    std::vector<int> g = frameCells(56, 0, 0x2468, 0x1357, 0);
    g[49] = 0;
    Line ending;
    ending.cells(1, 40).frame(g, 0, 50).cells(1, 3);
    EXPECT_EQ(decode(ending), "Idle|Idle|Upstream|Freq|Addr: 2468|D15: 1357|EOC");
}

TEST_F(DigitalLed, AbortsAndRefusesSettingsWithoutACell) {
    prepare(collection(80));
    m_abort = 1;
    EXPECT_EQ(run(), "") << "stopped before the first change, no closing items";
    m_abort = 0;

    prepare(collection(80));
    m_ctx.sampleRate = 1999999; // below 2 MHz a cell is no sample
    EXPECT_EQ(run(), settingsErrorText());
    m_ctx.sampleRate = 2000000;
    EXPECT_NE(run(), settingsErrorText());
    m_ctx.sampleRate = 0;
    EXPECT_EQ(run(), settingsErrorText());
    m_ctx.sampleRate = kRate;
    m_ctx.settingWords[kWordRange] = 16; // the Data channel past the capture's 16
    EXPECT_EQ(run(), settingsErrorText());
}

TEST_F(DigitalLed, ItemTextsAndColours) {
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    struct Case {
        uint32_t code;
        const char* text;
        int colour; // -1: idle
    } const cases[] = {
        {0x80000001u, "D30: 00000001", 5},
        {kEoc, "EOC", 7},
        {kUpData | 0x7ABC, "D15: 7ABC", 5},
        {kCrc5 | 0x1F, "CRC5: 1F", 4},
        {kCrc10 | 0x2AA, "CRC10: 2AA", 4},
        {kAddress | 0x1234, "Addr: 1234", 1},
        {kInstruction | 0x1F, "Instr: 1F", 0},
        {kFreqSync, "Freq", 7},
        {kUpstream, "Upstream", 3},
        {kDownstream, "Downstream", 2},
        {kIdle, "Idle", -1},
        {0x05000000u, "Idle", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char text[64];
        m_ctx.colourValid = 7;
        EXPECT_EQ(dataConv(&m_ctx, c.code, text, sizeof text), c.colour >= 0 ? 1 : 0);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(m_ctx.colourValid, c.colour >= 0 ? 24u : 0u);
        if (c.colour >= 0)
            EXPECT_EQ(m_ctx.backColour, vqplugin::backgroundColour(c.colour));
    }
    uint32_t empty[] = {0};
    m_ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    char text[64];
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(empty)), text, sizeof text), 0);
    EXPECT_STREQ(text, "Idle");
    uint32_t group[] = {2, kCrc5 | 3, kEoc};
    EXPECT_EQ(dataConv(&m_ctx, uint64_t(uintptr_t(group)), text, sizeof text), 1);
    EXPECT_STREQ(text, "CRC5: 03");
    EXPECT_EQ(columns(&m_ctx, text, sizeof text), 1);
    EXPECT_STREQ(text, "Clock,Stream,Instr,Addr,Data,CRC");
}

// frames.txt: frames of the four lengths written by make_frames.py from the
// cell rules, with the fields each must give; runs off their cell counts by
// up to 20 samples, gaps high and (after frames with CRC) low.
TEST_F(DigitalLed, ReportsEveryFrameOfTheGenerator) {
    QFile f(sxatest::fixturePath("plugins/digital_led/frames.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::vector<std::string> expected;
    Line line;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QList<QByteArray> w = raw.trimmed().split(' ');
        if (w.size() == 6 && w[0] == "expect") {
            std::string row;
            for (int i = 1; i < 6; ++i)
                row += std::string(i > 1 ? "|" : "") + (w[i] == "-" ? " " : w[i].toStdString());
            expected.push_back(row);
        } else if (w.size() == 2) {
            line.run(w[0] == "H" ? 1 : 0, w[1].toLongLong());
        }
    }
    ASSERT_EQ(expected.size(), 24u);
    prepare(line);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "DLEDTEST");
    run();
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    // Pairs: the default, the eight item colours, palette 7 and palette 14.
    EXPECT_NE(lines[0].find("||Clock,Stream,Instr,Addr,Data,CRC"), std::string::npos) << lines[0];
    std::vector<std::string> rows;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string cells = lines[i].substr(lines[i].find("|@", 2) + 2);
        cells = cells.substr(cells.find(',') + 1);
        std::string row;
        for (size_t at = 0; at < cells.size();) {
            const size_t end = cells.find("\",\"", at);
            const std::string cell =
                cells.substr(at + 1, (end == std::string::npos ? cells.size() - 1 : end) - at - 1);
            row += (row.empty() ? "" : "|") + cell;
            at = end == std::string::npos ? cells.size() : end + 2;
        }
        rows.push_back(row);
    }
    EXPECT_EQ(rows, expected);

    // No report under the no-report display flag.
    fakehost::reportPieces().clear();
    m_ctx.displayFlags = kNoReportFlag;
    run();
    EXPECT_TRUE(fakehost::reportPieces().empty());
}
