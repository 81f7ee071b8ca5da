// UNI/O decoding through the plug-in's exports: frames the protocol model in
// unio_frames.py writes, and the host's stop, abort and range rules.
#include "UnioPlugin.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <map>
#include <sstream>

using uniotest::UnioItem;

namespace {

struct UnioCase {
    std::string name;
    uint16_t flags = 2;
    uint32_t tolerance = 0;
    int64_t tail = 0;
    int headers = -1; // >= 0: only the number of start headers is checked
    std::vector<std::pair<int64_t, int>> changes;
    std::vector<UnioItem> items;
    int64_t end = -1;
};

std::vector<UnioCase> generatedUnioCases(std::string* error) {
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        *error = "python3 is not installed";
        return {};
    }
    QProcess proc;
    proc.start(python, {QStringLiteral(UNIO_FRAMES_SCRIPT)});
    if (!proc.waitForFinished(60000) || proc.exitCode() != 0) {
        *error = "the generator failed: " + proc.readAllStandardError().toStdString();
        return {};
    }
    std::istringstream in(proc.readAllStandardOutput().toStdString());
    std::vector<UnioCase> cases;
    std::string key;
    while (in >> key) {
        if (key == "case") {
            cases.emplace_back();
            in >> cases.back().name;
            continue;
        }
        UnioCase& c = cases.back();
        if (key == "flags")
            in >> c.flags;
        else if (key == "tolerance")
            in >> c.tolerance;
        else if (key == "tail")
            in >> c.tail;
        else if (key == "headers")
            in >> c.headers;
        else if (key == "c") {
            int64_t pos;
            int level;
            in >> pos >> level;
            c.changes.emplace_back(pos, level);
        } else if (key == "i") {
            int64_t pos;
            uint32_t code;
            in >> pos >> code;
            c.items.push_back({pos, code});
        } else if (key == "e")
            in >> c.end;
    }
    return cases;
}

// A SCIO line at 100 kbit/s (10 MHz): an 800-us standby pulse and a start
// header's low pulse, then half-bits, Manchester bits and bytes on the grid.
struct UnioLine {
    static constexpr int64_t kHalf = 50;
    std::vector<std::pair<int64_t, int>> changes = {{0, 0}, {200, 1}, {8200, 0}};
    int64_t t = 8300;
    void half(int level) {
        if (changes.back().second != level)
            changes.emplace_back(t, level);
        t += kHalf;
    }
    void bit(int v) { half(v ? 0 : 1), half(v ? 1 : 0); }
    void byte(int v) {
        for (int k = 7; k >= 0; --k)
            bit(v >> k & 1);
    }
    void install() const { uniotest::installLine(changes, t + 10000); }
};

} // namespace

// Standby and header limits, both header endings, READ, WREN with NoMAK and
// MAK, 8- and 12-bit addresses, NoSAK, the MAK and SAK tolerances with a
// glitch, and a hold, at 10 and 100 kbit/s: the items the model gives.
TEST_F(UnioPluginTest, GeneratedFramesDecodeAsTheModelGivesThem) {
    std::string error;
    const std::vector<UnioCase> cases = generatedUnioCases(&error);
    if (cases.empty())
        GTEST_SKIP() << error;
    for (const UnioCase& c : cases) {
        SCOPED_TRACE(c.name);
        uniotest::installLine(c.changes, c.tail);
        freshContext();
        captureChanged();
        m_ctx.settingsFlags = c.flags;
        m_ctx.settingWords[2] = int32_t(c.tolerance);
        int64_t end = 0;
        const std::vector<UnioItem> items = decodeAll(&end);
        if (c.headers >= 0) {
            int headers = 0;
            for (const UnioItem& i : items)
                headers += i.code == uniotest::kUnioHeader;
            EXPECT_EQ(headers, c.headers);
            continue;
        }
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(end, c.end);
    }
}

// Short runs, then a standby pulse: the first of a decode turns the runs
// before it into one Unknown item. Decoding the line again gives the same.
TEST_F(UnioPluginTest, ASecondDecodeGivesTheSameItems) {
    uniotest::installLine({{0, 0}, {100, 1}, {150, 0}, {200, 1}, {1000, 0}, {1050, 1}, {1100, 0}, {1900, 1}},
                          3000);
    captureChanged();
    m_ctx.sampleRate = 1000000;
    const std::vector<UnioItem> first = decodeAll();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(decodeAll(), first);
}

// A line that stays low after a byte: an acknowledge of 0000 ends the decode
// with an Unknown item from the byte's end to the edge that ended the run.
TEST_F(UnioPluginTest, StuckLowAcknowledgeEndsTheDecode) {
    UnioLine line;
    line.byte(0x55);
    line.bit(1), line.half(1), line.half(1); // MAK, NoSAK
    const int64_t deviceStart = line.t;
    line.byte(0xA1);
    const int64_t byteEnd = line.t;
    for (int k = 0; k < 6; ++k)
        line.half(0); // stuck low
    const int64_t rise = line.t;
    line.half(1);
    line.install();
    captureChanged();
    int64_t end = 0;
    const std::vector<UnioItem> items = decodeAll(&end);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items[items.size() - 2], (UnioItem{deviceStart, 0x10000u | 0x66A9u}));
    EXPECT_EQ(items.back(), (UnioItem{byteEnd, uniotest::kUnioUnknown}));
    EXPECT_EQ(end, rise);
}

// READs of 60 data bytes, each acknowledged with MAK and SAK (the last with
// NoMAK): the MAK check looks back over the acknowledge's changes, which
// the decode reads in batches, so over several captures some acknowledges
// straddle a batch's end. Every byte still gives its item and both
// acknowledges, and no Unknown item ends the frame.
TEST_F(UnioPluginTest, LongReadsKeepEveryAcknowledge) {
    constexpr int kBytes = 60;
    constexpr uint32_t kDataKind = 0x00080000u, kMak = 0x01000000u, kNoMak = 0x02000000u, kSak = 0x04000000u;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        UnioLine line;
        line.byte(0x55);
        line.bit(1), line.half(1), line.half(1); // MAK, NoSAK
        for (int v : {0xA0, 0x03, 0x00, 0x10})   // device, READ, address
            line.byte(v), line.bit(1), line.bit(1);
        std::vector<uint32_t> patterns;
        uint32_t r = seed * 2654435761u;
        for (int i = 0; i < kBytes; ++i) {
            r = r * 1103515245u + 12345u;
            const int v = int(r >> 16 & 0xFF);
            uint32_t pattern = 0;
            for (int k = 7; k >= 0; --k)
                pattern = pattern << 2 | (v >> k & 1 ? 1u : 2u);
            patterns.push_back(kDataKind | pattern);
            line.byte(v), line.bit(i + 1 < kBytes), line.bit(1);
        }
        line.half(1);
        line.install();
        captureChanged();
        const std::vector<UnioItem> items = decodeAll();
        std::vector<uint32_t> got, want;
        for (size_t i = 0; i < items.size(); ++i)
            if ((items[i].code & 0xFFFF0000u) == kDataKind)
                for (size_t k = i; k < i + 3 && k < items.size(); ++k)
                    got.push_back(items[k].code);
        for (int i = 0; i < kBytes; ++i)
            want.insert(want.end(), {patterns[size_t(i)], i + 1 < kBytes ? kMak : kNoMak, kSak});
        EXPECT_EQ(got, want);
    }
}

// A SAK whose low half is short and whose high half runs on into the next
// byte's first half, less than two half periods after the SAK began: the SAK
// ends at the edge after the high run, not a half period before it.
TEST_F(UnioPluginTest, ShortSakLowHalfEndsAtTheNextEdge) {
    constexpr uint32_t kSak = 0x04000000u;
    UnioLine line;
    line.byte(0x55);
    line.bit(1), line.half(1), line.half(1); // MAK, NoSAK
    for (int v : {0xA0, 0x05, 0x5A}) {       // device, RDSR, a data byte
        line.byte(v);
        line.bit(1);
        if (v != 0x5A)
            line.bit(1);
    }
    const int64_t sakStart = line.t;
    line.changes.emplace_back(line.t, 0);
    line.t += 30;
    line.changes.emplace_back(line.t, 1);
    line.t += 80; // the SAK's high half and the next byte's first (a 0)
    const int64_t edge = line.t;
    line.half(0);
    for (int k = 6; k >= 0; --k)
        line.bit(0);
    line.bit(0), line.bit(1); // NoMAK, SAK
    line.half(1);
    line.install();
    captureChanged();
    const std::vector<UnioItem> items = decodeAll();
    size_t i = 0;
    while (i + 1 < items.size() && !(items[i].code == kSak && items[i].pos == sakStart))
        ++i;
    ASSERT_LT(i + 1, items.size());
    EXPECT_EQ(items[i + 1].pos, edge);
}

// The MAK's mid-bit rise and the SAK's low half on either side of their
// limits (the rise before 0.4 of the MAK at the default input tolerance, the
// low half short of 0.3 of the SAK at an output tolerance of 20 %), where the
// quotients equal the limits.
TEST_F(UnioPluginTest, AcknowledgeEdgesAtTheirToleranceLimits) {
    constexpr uint32_t kDevice = 0x00010000u, kMak = 0x01000000u, kSak = 0x04000000u, kUnknown = 0x10000000u;
    const struct {
        int64_t makLow, sakLow;
        uint32_t mak, sak; // the codes after the device byte
    } cases[] = {
        {40, 30, kMak, kSak},
        {39, 30, kUnknown, kUnknown},
        {40, 29, kMak, kUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.makLow << " " << c.sakLow);
        UnioLine line;
        line.byte(0x55);
        line.bit(1), line.half(1), line.half(1); // MAK, NoSAK
        line.byte(0xA1);                         // ends high: the MAK begins with a fall
        for (const int64_t low : {c.makLow, c.sakLow}) {
            line.changes.emplace_back(line.t, 0);
            line.changes.emplace_back(line.t + low, 1);
            line.t += 2 * UnioLine::kHalf;
        }
        line.byte(0x03);
        line.bit(0), line.bit(1); // NoMAK, SAK
        line.half(1);
        line.install();
        captureChanged();
        m_ctx.settingWords[2] &= ~0x0F000000; // output tolerance 20 %
        const std::vector<UnioItem> items = decodeAll();
        size_t i = 0;
        while (i < items.size() && (items[i].code & 0xFFFF0000u) != kDevice)
            ++i;
        ASSERT_LT(i + 2, items.size());
        EXPECT_EQ(items[i + 1].code, c.mak);
        EXPECT_EQ(items[i + 2].code, c.sak);
    }
}

// A run longer than 2^31 samples is timed in 64 bits: a standby pulse, not a
// wrapped negative time; one whose time in microseconds times the sample
// count leaves 64 bits (2^44 samples) too.
TEST_F(UnioPluginTest, LongRunsAreTimedInSixtyFourBits) {
    for (const int64_t long_ : {int64_t(3) << 30, int64_t(1) << 44}) {
        SCOPED_TRACE(long_);
        uniotest::installLine({{0, 0}, {200, 1}, {200 + long_, 0}, {400 + long_, 1}}, 1000 + long_);
        captureChanged();
        m_ctx.sampleRate = 1000000000;
        int64_t end = 0;
        const std::vector<UnioItem> items = decodeAll(&end);
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1], (UnioItem{200, uniotest::kUnioStandby}));
        EXPECT_EQ(end, 200 + long_);
    }
}

// The host's stop check, an abort and a sample rate of 0 give no items, and
// never the previous decode's as new; a range selector past the cursors
// names the buffer's head or tail.
TEST_F(UnioPluginTest, RefusedAbortedAndBadSettingsGiveNoItems) {
    uniotest::installLine({{0, 0}, {200, 1}, {7200, 0}, {10200, 1}, {20000, 0}}, 30000);
    captureChanged();
    const std::vector<UnioItem> whole = decodeAll();
    ASSERT_EQ(whole.size(), 4u);

    m_ctx.settingWords[0] = 0x87; // From 7, To 8: head and tail
    EXPECT_EQ(decodeAll(), whole);
    m_ctx.settingWords[0] = 0;

    m_ctx.stopCheckCallback = fakehost::stopCheckNothing;
    EXPECT_EQ(analysis(&m_ctx), 0);
    EXPECT_EQ(m_ctx.resultCodes, nullptr);
    m_ctx.stopCheckCallback = fakehost::stopCheck;

    m_abort = 1;
    EXPECT_EQ(analysis(&m_ctx), 0);
    m_abort = 0;

    m_ctx.sampleRate = 0;
    EXPECT_EQ(analysis(&m_ctx), 0);
    m_ctx.sampleRate = uniotest::kUnioRate;
    EXPECT_EQ(decodeAll(), whole);
}

// Stream mode: DecodeProc gives the host the positions on stream 0 and the
// codes on stream 1, as Analysis gives them.
TEST_F(UnioPluginTest, StreamModeGivesTheSameItems) {
    uniotest::installLine({{0, 0}, {200, 1}, {7200, 0}, {10200, 1}, {20000, 0}}, 30000);
    captureChanged();
    int64_t end = 0;
    const std::vector<UnioItem> items = decodeAll(&end);
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    EXPECT_EQ(host.sizes[0], 8);
    EXPECT_EQ(host.sizes[1], 4);
    m_ctx.streamWord = 1;
    EXPECT_EQ(decodeProc(&m_ctx, &table), 1);
    ASSERT_GE(host.streams[0].size(), items.size() + 1);
    ASSERT_GE(host.streams[1].size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(host.streams[0][i], items[i].pos);
        EXPECT_EQ(uint32_t(host.streams[1][i]), items[i].code);
    }
    EXPECT_EQ(host.streams[0][items.size()], end);

    // The report pass in stream mode: a host stream offers only its newest
    // item, so only the header can be checked.
    auto reportProc = fn<PFN_ReportProc>("ReportProc");
    ASSERT_NE(reportProc, nullptr);
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "UNIOSTREAM");
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    EXPECT_NE(fakehost::joinedReport().find("||Clock,Device Address,Command,Word Address MSB,Word Address "
                                            "LSB,D0,D1,D2,D3,D4,D5,D6,D7,ASCII(D0-D7)"),
              std::string::npos)
        << fakehost::joinedReport();
}
