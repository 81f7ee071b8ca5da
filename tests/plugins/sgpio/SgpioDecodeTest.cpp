// The SGPIO plug-in's decoding through its exports, loaded from plugin/x64 as
// the host loads it, over lines that tests/fixtures/plugins/sgpio/sgpio_vcd.py
// writes: the 3-bit driver frames and the user-defined words each as one
// table of named cases, random traffic of both modes against the items the
// encoder knows it put there, and the host's stop and abort words.
#include "SgpioKit.h"
#include "plugins/sgpio/VkSGPIO.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <functional>
#include <string>

using sgpiotest::SgpioItem;

namespace {

using SgpioLevels = std::array<int, 3>; // SLoad, SDataOut, SDataIn

class SgpioDecode : public ::testing::Test {
protected:
    void SetUp() override {
        if (sgpiotest::sgpioPython().isEmpty())
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_TRUE(m_lib.load("VqSGPIO64.so")) << m_lib.error();
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        ASSERT_TRUE(analysis);
        ASSERT_TRUE(m_dir.isValid());
    }
    void TearDown() override { m_lib.unload(); }

    // Plays `edges` (null keeps the levels) with `pauses`; the edge positions.
    std::vector<int64_t> play(const std::vector<const SgpioLevels*>& edges, const QJsonObject& pauses = {}) {
        QJsonArray list;
        for (const SgpioLevels* e : edges)
            list.append(e ? QJsonValue(QJsonArray{(*e)[0], (*e)[1], (*e)[2]}) : QJsonValue());
        QJsonObject spec{{"half", 4}, {"edges", list}, {"pauses", pauses}, {"tail", 40}};
        const QString specPath = m_dir.filePath("spec.json"), vcd = m_dir.filePath("sgpio.vcd");
        QFile f(specPath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(spec).toJson());
        f.close();
        QJsonArray printed;
        EXPECT_TRUE(sgpiotest::runSgpioEncoder({"edges", specPath, vcd}, vcd, &printed));
        std::vector<int64_t> at;
        for (const auto& v : printed)
            at.push_back(int64_t(v.toDouble()));
        return at;
    }
    std::vector<SgpioItem> decode(uint32_t range, uint32_t mode) {
        sgpiotest::sgpioContext(&m_ctx, &m_abort, range, sgpio::kDefaultColours, mode);
        return sgpiotest::sgpioItems(m_ctx, analysis(&m_ctx));
    }

    PluginLibrary m_lib;
    QTemporaryDir m_dir;
    PFN_Analysis analysis = nullptr;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// --- 3-bit driver frames ---

// Levels at falling clock edges, and the items expected at clock indexes.
struct DriveLine {
    std::vector<SgpioLevels> clocks;
    std::vector<std::pair<int, uint32_t>> items; // clock index, code
    int frameStart = -1;
    // Five SLoad-low clocks and the SLoad-high clock that starts a frame.
    void marker() {
        for (int k = 0; k < 5; ++k)
            clocks.push_back({0, 1, 0});
        clocks.push_back({1, 0, 1});
    }
    // A frame's drives (O and I bits, bit 0 first) and its SLoad bits; bits 4
    // on stay low unless `highAt` says otherwise. The items of drives that
    // the decoder reports.
    void frame(uint32_t load, const std::vector<std::pair<uint32_t, uint32_t>>& drives,
               std::initializer_list<int> highAt = {}) {
        const int start = int(clocks.size());
        for (size_t d = 0; d < drives.size(); ++d)
            for (int b = 0; b < 3; ++b) {
                const int bit = int(d) * 3 + b;
                int l = bit <= 3 ? int((load >> bit) & 1) : 0;
                for (int h : highAt)
                    l |= h == bit;
                clocks.push_back({l, int((drives[d].first >> b) & 1), int((drives[d].second >> b) & 1)});
            }
        items.push_back({start, 0xC0000000u | load << 8 | drives[0].second << 4 | drives[0].first});
        for (size_t d = 1; d < drives.size(); ++d)
            items.push_back({start + int(d) * 3,
                             0x40000000u | uint32_t(d) << 12 | drives[d].second << 4 | drives[d].first});
    }
    // SLoad high after five lows: the frame ends with a gap at this clock.
    void end() {
        clocks.push_back({1, 1, 1});
        items.push_back({int(clocks.size()) - 1, 0x20000000u});
    }
};

struct DriveCase {
    const char* name;
    std::function<void(DriveLine&)> build;
    uint32_t range;
    QJsonObject pauses;
    bool noFrame;
};

TEST_F(SgpioDecode, DriverFrames) {
    const std::vector<std::pair<uint32_t, uint32_t>> four = {{5, 2}, {1, 7}, {6, 0}, {3, 4}};
    const DriveCase cases[] = {
        {"four drives, then the marker",
         [&](DriveLine& l) {
             l.marker();
             l.frame(0xB, four);
             l.end();
         },
         0,
         {},
         false},
        {"SLoad high at bit 6 does not end the frame",
         [&](DriveLine& l) {
             l.marker();
             l.frame(0x3, four, {6});
             l.end();
         },
         0,
         {},
         false},
        {"the end marked on a group's third bit appends that drive and no gap",
         [&](DriveLine& l) {
             l.marker();
             l.frame(0x1, four, {11});
             // The next clock is bit 0 of the next frame.
             l.frame(0x6, {{7, 7}, {0, 1}, {2, 2}});
             l.end();
         },
         0,
         {},
         false},
        {"pauses in the clock move nothing but the positions",
         [&](DriveLine& l) {
             l.marker();
             l.frame(0xB, four);
             l.end();
             l.frame(0x0, {{1, 1}, {2, 2}, {4, 4}});
             l.end();
         },
         0, QJsonObject{{"3", 500}, {"20", 77}, {"33", 1000}}, false},
        {"range selectors past the position table read as the whole capture",
         [&](DriveLine& l) {
             l.marker();
             l.frame(0xB, four);
             l.end();
         },
         0xFF,
         {},
         false},
        {"SDataOut alone reads its line as both",
         [&](DriveLine& l) {
             l.marker();
             l.frame(0x9, {{5, 5}, {1, 1}, {6, 6}});
             l.end();
         },
         sgpio::kSelectOut,
         {},
         false},
        {"four low clocks are no marker",
         [&](DriveLine& l) {
             for (int k = 0; k < 4; ++k)
                 l.clocks.push_back({0, 0, 0});
             l.clocks.push_back({1, 0, 0});
             for (int k = 0; k < 12; ++k)
                 l.clocks.push_back({k == 2, 1, 0});
         },
         0,
         {},
         true},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.name);
        DriveLine line;
        c.build(line);
        std::vector<const SgpioLevels*> edges;
        for (const SgpioLevels& l : line.clocks) {
            edges.push_back(nullptr);
            edges.push_back(&l);
        }
        const std::vector<int64_t> at = play(edges, c.pauses);
        ASSERT_EQ(at.size(), edges.size());
        auto fall = [&](int clock) { return at[size_t(2 * clock + 1)]; };
        std::vector<SgpioItem> want{{0, 0x20000000u}};
        for (const auto& [clock, code] : line.items)
            want.push_back({fall(clock), code});
        // The end code at the last group start, a gap where the walk stopped.
        want.push_back({c.noFrame ? 0 : fall(line.items.back().first), 0x10000000u});
        want.push_back({fakehost::capture().tail, 0x20000000u});
        EXPECT_EQ(decode(c.range, sgpio::kDefaultMode), want);
        EXPECT_EQ(m_ctx.progress, 1000);
    }
}

// Random frames against the items the encoder put into them.
TEST_F(SgpioDecode, DriverTrafficMatchesTheEncoder) {
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        const QString vcd = m_dir.filePath("driver.vcd");
        QJsonArray printed;
        ASSERT_TRUE(sgpiotest::runSgpioEncoder({"driver", QString::number(seed), vcd}, vcd, &printed));
        EXPECT_EQ(decode(0, sgpio::kDefaultMode), sgpiotest::itemsOf(printed));
    }
}

// --- user-defined data ---

// Levels held for a whole clock cycle: cycle c rises at edge 2c and falls at
// edge 2c + 1.
struct UserCase {
    const char* name;
    uint32_t range;
    uint32_t mode;
    const char* cycles; // per cycle SLoad, SDataOut, SDataIn digits, blanks between
    // Expected kind/value pairs: edge index, kind, value (-1: the value of
    // `bits` of line `line` from cycle `from`).
    struct Pair {
        int edge;
        uint32_t kind;
        int64_t value;
        int line, from, bits;
    };
    std::vector<Pair> pairs;
};

std::vector<SgpioLevels> sgpioCycles(const char* text) {
    std::vector<SgpioLevels> out;
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out.push_back({p[0] - '0', p[1] - '0', p[2] - '0'});
        p += 3;
    }
    return out;
}

TEST_F(SgpioDecode, UserDefinedWords) {
    using sgpio::kDisplayIn, sgpio::kInFalling, sgpio::kLoadFalling, sgpio::kOutFalling, sgpio::kStartLow,
        sgpio::kUserData;
    const uint32_t kOut = sgpio::kSelectOut, kIn = sgpio::kSelectIn;
    const UserCase cases[] = {
        {"SDataOut alone, rising latches, packets from SLoad high; a word cut by the end",
         kOut,
         8 | kUserData,
         "000 100 011 010 001 010 000 011 011 001 000 011 001 011 000",
         {{4, 0x40000001u, -1, 1, 2, 8}, {20, 0x20000000u, 0x40000000, 0, 0, 0}}},
        {"SDataIn alone on role 2, falling latches, packets from SLoad low; 16-bit words, the second "
         "unflagged",
         kIn,
         16 | kUserData | kDisplayIn | kStartLow | kLoadFalling | kInFalling,
         "100 000 "
         "101 100 101 101 101 100 100 101 101 101 100 100 100 101 100 101 "
         "100 101 100 100 101 101 101 101 100 101 100 101 100 100 100 101",
         {{5, 0x80000001u, -1, 2, 2, 16}, {37, 0x80000000u, -1, 2, 18, 16}}},
        {"16-bit words, a packet start after 20 SDataOut bits: the second word cut short",
         kOut,
         16 | kUserData | kStartLow | kOutFalling,
         "100 010 110 110 100 110 100 100 110 110 110 110 100 110 100 100 110 "
         "110 110 100 110 "
         "000 110 110 110 110 110 110 110 110 100 100 100 100 100 100 100",
         {{3, 0x40000001u, -1, 1, 1, 16},
          {35, 0x20000000u, 0x40000000, 0, 0, 0},
          {43, 0x40000001u, -1, 1, 21, 16}}},
        {"both lines followed on SDataIn: the cut words in its order, SDataIn first",
         0,
         8 | kUserData | kDisplayIn | kStartLow | kOutFalling,
         "100 011 111 100 111 100 110 101 111 110 100 000",
         {{4, 0x40000001u, -1, 1, 1, 8},
          {4, 0x80000001u, -1, 2, 2, 8},
          {20, 0x20000000u, 0x80000000, 0, 0, 0},
          {20, 0x20000000u, 0x40000000, 0, 0, 0},
          // The start edge's fall already latches the new packet's first SDataOut bit.
          {22, 0x20000000u, 0x40000000, 0, 0, 0}}},
        {"no packet start, no items",
         0,
         8 | kUserData | kStartLow,
         "100 111 101 110 111 100 111 111 110",
         {}},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<SgpioLevels> cycles = sgpioCycles(c.cycles);
        std::vector<const SgpioLevels*> edges;
        for (const SgpioLevels& l : cycles) {
            edges.push_back(&l);
            edges.push_back(nullptr);
        }
        const std::vector<int64_t> at = play(edges);
        ASSERT_EQ(at.size(), edges.size());
        std::vector<SgpioItem> want;
        for (const UserCase::Pair& p : c.pairs) {
            uint32_t value = uint32_t(p.value);
            if (p.value < 0) {
                value = 0;
                for (int k = 0; k < p.bits; ++k)
                    value = value << 1 | uint32_t(cycles[size_t(p.from + k)][size_t(p.line)]);
            }
            want.push_back({at[size_t(p.edge)], p.kind});
            want.push_back({at[size_t(p.edge)], value});
        }
        // SDataIn alone is on role 2.
        sgpiotest::sgpioContext(&m_ctx, &m_abort, c.range, sgpio::kDefaultColours, c.mode);
        if (c.range == kIn)
            m_ctx.roleChannels[2] = 3;
        EXPECT_EQ(sgpiotest::sgpioItems(m_ctx, analysis(&m_ctx)), want);
    }
}

// Random packets of both lines in 8- and 16-bit words against the encoder's items.
TEST_F(SgpioDecode, UserTrafficMatchesTheEncoder) {
    for (int bits : {8, 16})
        for (int seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << bits << " bits, seed " << seed);
            const QString vcd = m_dir.filePath("user.vcd");
            QJsonArray printed;
            ASSERT_TRUE(sgpiotest::runSgpioEncoder(
                {"user", QString::number(seed), QString::number(bits), vcd}, vcd, &printed));
            EXPECT_EQ(decode(0, uint32_t(bits) | sgpio::kUserData | sgpio::kStartLow | sgpio::kOutFalling),
                      sgpiotest::itemsOf(printed));
        }
}

// Stream mode: the fresh decoder's items go to the host's streams as
// Analysis publishes them, and its report pass ends.
std::string sgpioReportText() {
    std::string all;
    for (const auto& p : fakehost::reportPieces())
        if (p != "<end>")
            all += p;
    fakehost::reportPieces().clear();
    return all;
}

TEST_F(SgpioDecode, StreamModeGivesAnalysisItemsAndReport) {
    auto init = m_lib.fn<PFN_InitProc>("InitProc");
    auto decodeProc = m_lib.fn<PFN_DecodeProc>("DecodeProc");
    auto reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(init && decodeProc && reportProc);
    const QString vcd = m_dir.filePath("user.vcd");
    QJsonArray printed;
    ASSERT_TRUE(sgpiotest::runSgpioEncoder({"user", "5", "8", vcd}, vcd, &printed));
    for (uint32_t range : {0u, uint32_t(sgpio::kSelectOut)}) {
        SCOPED_TRACE(range);
        const uint32_t mode = 8 | sgpio::kUserData | sgpio::kStartLow | sgpio::kOutFalling;
        sgpiotest::sgpioContext(&m_ctx, &m_abort, range, sgpio::kDefaultColours, mode);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "SGPIOSTREAM");
        fakehost::reportPieces().clear();
        const std::vector<SgpioItem> analysed = sgpiotest::sgpioItems(m_ctx, analysis(&m_ctx));
        const std::string analysedReport = sgpioReportText();
        ASSERT_FALSE(analysed.empty());
        ASSERT_NE(analysedReport.find("\"Start\",\"Out\""), std::string::npos);

        fakehost::StreamHost host;
        const HostStreamTable table = fakehost::streamTable(host);
        ASSERT_EQ(init(&m_ctx, &table), 1);
        EXPECT_EQ(host.sizes, (std::map<int, int>{{0, 8}, {1, 4}}));
        ASSERT_EQ(decodeProc(&m_ctx, &table), 1);
        std::vector<SgpioItem> streamed;
        for (size_t i = 0; i < host.streams[0].size() && i < host.streams[1].size(); ++i)
            streamed.push_back({host.streams[0][i], uint32_t(host.streams[1][i])});
        EXPECT_EQ(streamed, analysed);
        // A host stream offers only its newest element: the pass ends at the
        // items the streams hold, live or not, under Analysis's header.
        const std::string header = analysedReport.substr(0, analysedReport.find("\r\n") + 2);
        for (uint64_t live : {0u, 1u}) {
            m_ctx.streamWord = live;
            EXPECT_EQ(reportProc(&m_ctx, &table), 1);
            EXPECT_EQ(sgpioReportText().substr(0, header.size()), header) << live;
        }
        m_ctx.streamWord = 0;
    }
}

// A refused run publishes nothing, not the previous decode's items; the
// abort word stops both loops.
TEST_F(SgpioDecode, HostStopAndAbortGiveNoItems) {
    const QString vcd = m_dir.filePath("driver.vcd");
    QJsonArray printed;
    ASSERT_TRUE(sgpiotest::runSgpioEncoder({"driver", "3", vcd}, vcd, &printed));
    for (uint32_t mode : {sgpio::kDefaultMode, sgpio::kDefaultMode | sgpio::kUserData}) {
        SCOPED_TRACE(mode);
        ASSERT_GT(decode(0, mode).size(), 0u);
        m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
        EXPECT_EQ(analysis(&m_ctx), 0);
        EXPECT_EQ(m_ctx.resultCodes, nullptr);
        sgpiotest::sgpioContext(&m_ctx, &m_abort, 0, sgpio::kDefaultColours, mode);
        m_abort = 1;
        EXPECT_EQ(analysis(&m_ctx), 0);
        EXPECT_EQ(m_ctx.resultCodes, nullptr);
        m_abort = 0;
    }
}

} // namespace
