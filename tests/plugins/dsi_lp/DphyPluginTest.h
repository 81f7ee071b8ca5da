/*
 * Gives D-PHY plug-in tests a fixture that turns a written line description into samples, runs the
 * plug-in's Analysis on them and hands back what it produced. line() has a Python script expand
 * the description and stores the result in the fake host's capture, which decode() then reads, so
 * line() has to come first. decode() returns the items as code and value pairs, ready to compare
 * with lists built by lpdt(), lanes() and the + operator. Report text collects in the fake host
 * during the same run and is read afterwards with reportLines() or reportRows().
 */
#pragma once
// A D-PHY link plug-in (MIPI DSI, MIPI CSI) through its exports, loaded from
// plugin/x64 as the host loads it, over lines that
// tests/fixtures/plugins/dsi_lp/dsi_dphy.py writes, on the fake host: the
// items of a decode, its report lines and the helpers their tables use.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"
#include "tests/plugins/PluginLibraryTest.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace dphytest {

// ANY is a wildcard for an item's value, never for its code.
constexpr uint32_t D = 1u << 21, HS = 1u << 22, ANY = 0xFFFFFFFFu;
// 0x194 is 404 and has bits 0 and 1 clear, so the OR keeps all three parts apart and gives 0x197.
constexpr uint32_t kHsFlags = 0x1 | 0x2 | 0x194; // saved, HS group, stamp 404

struct Item {
    uint32_t code, value;
    // The wildcard works on either side, so expected and decoded lists can be compared in either
    // order. A decoded value of FFFFFFFFh also matches everything.
    bool operator==(const Item& o) const {
        return code == o.code && (value == o.value || value == ANY || o.value == ANY);
    }
};
// Lets gtest print an item in a failed comparison; codes show in hex, so {14, 0xE1} reads {0xe,
// 0xe1}.
inline std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << std::hex << "{0x" << i.code << ", 0x" << i.value << "}";
}
inline std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// An HS item's code word: lane k's code in bits 5k to 5k+4.
inline uint32_t lanes(std::initializer_list<uint32_t> codes) {
    // HS is bit 22, so four lanes fit below it in bits 0 to 19, while a fifth would run into it.
    // Each code must stay below 32. For example, lanes({1, 2}) is 0x400000 | 1 | 2 << 5 =
    // 0x400041.
    uint32_t w = HS, k = 0;
    for (uint32_t c : codes)
        w |= c << (5 * k++);
    return w;
}
// An LPDT transmission: escape entry, the command, the body, Mark-1 and LP-11.
inline std::vector<Item> lpdt(std::vector<Item> body, uint32_t dir = 0) {
    // dir is merged only into the four items added here; the codes in body must already carry it.
    // With D the first code becomes 0x20000B.
    std::vector<Item> v = {{11 | dir, 0}, {14 | dir, 0xE1}};
    v.insert(v.end(), body.begin(), body.end());
    v.push_back({6 | dir, 1});
    v.push_back({7 | dir, 0});
    return v;
}

// Returns the first interpreter that can import crcmod, or an empty string if neither can. One
// that is missing, too slow or lacks the module just passes the turn to the next.
inline QString pythonWithCrcmod() {
    for (const QString& p : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (p.isEmpty() || !QFile::exists(p))
            continue;
        QProcess q;
        q.start(p, {"-c", "import crcmod"});
        if (q.waitForFinished(30000) && q.exitCode() == 0)
            return p;
    }
    return {};
}

// The report text the host received, one line a row (header first).
inline std::vector<std::string> reportLines() {
    // The pieces are joined before splitting, as a line may be spread over several of them.
    std::string all;
    for (const std::string& p : fakehost::reportPieces())
        all += p;
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(all.substr(at, nl - at));
    // Keeps a last line that has no newline; "a\n\nb" gives "a", "" and "b".
    if (at < all.size())
        lines.push_back(all.substr(at));
    return lines;
}
inline bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// A derived fixture passes the library's name without ".so". The library is loaded afresh for each
// test, and a machine without a suitable Python skips the test before loading.
class PluginTest : public ::testing::Test {
protected:
    explicit PluginTest(const char* library) : m_library(library) {}

    void SetUp() override {
        m_python = pythonWithCrcmod();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 with crcmod is not installed";
        ASSERT_TRUE(m_lib.load(m_library + ".so")) << m_lib.error();
        analysis = m_lib.fn<PFN_Analysis>("Analysis");
        dataConv = m_lib.fn<PFN_DataConv>("DataConv");
        columns = m_lib.fn<PFN_GetReportColumnStr>("GetReportColumnStr");
        defaults = m_lib.fn<PFN_DefaultSettings>("DefaultSettings");
        ASSERT_TRUE(analysis && dataConv && columns && defaults);
    }
    // gtest also calls this after a skip or a failed load, when nothing has been loaded.
    void TearDown() override { m_lib.unload(); }

    // Replaces the captured samples by those of spec. A failed assertion here returns only from
    // this method, so the test body goes on unless it checks for the failure.
    void line(const std::string& spec) {
        ASSERT_TRUE(m_dir.isValid());
        const QString specPath = m_dir.filePath("spec.txt"), out = m_dir.filePath("dphy.txt");
        {
            // The inner scope closes the file, and so flushes it, before the script is started to
            // read it.
            QFile f(specPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(spec.c_str());
        }
        QProcess p;
        p.start(m_python, {sxatest::fixturePath("plugins/dsi_lp/dsi_dphy.py"), specPath, out});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(0, p.exitCode()) << p.readAllStandardError().toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fakehost::Capture& c = fakehost::capture();
        c.changes.clear();
        while (!f.atEnd()) {
            const QList<QByteArray> w = f.readLine().trimmed().split(' ');
            if (w.size() != 2)
                continue;
            // "end 5000" sets the capture's length; any other pair is a decimal position and a hex
            // word, so "120 3f" adds {120, 0x3F}.
            if (w[0] == "end")
                c.tail = w[1].toLongLong();
            else
                c.changes.push_back({w[0].toLongLong(), w[1].toULongLong(nullptr, 16)});
        }
    }
    // The items after the leading idle one, as (code word, value) pairs.
    std::vector<Item> decode(uint32_t mode, uint16_t flags = 1, int64_t rate = 200000000, uint32_t range = 0,
                             bool report = false) {
        return decodeWith(analysis, mode, flags, rate, range, report);
    }
    // Takes the entry point as an argument, so a test can run another Analysis function under the
    // same settings. An empty result can mean a failed run as well as one that found no items.
    std::vector<Item> decodeWith(PFN_Analysis run, uint32_t mode, uint16_t flags = 1,
                                 int64_t rate = 200000000, uint32_t range = 0, bool report = false) {
        fakehost::initContext(&m_ctx, &m_abort);
        if (report) {
            // Clearing the pieces limits the text to this run. Without report this step is passed
            // over, so rows must be read only after a run that asked for them.
            m_ctx.reportTextCallback = fakehost::reportText;
            strcpy(m_ctx.reportName, "DsiTestReport");
            fakehost::reportPieces().clear();
        }
        m_ctx.settingWords[0] = int32_t(mode);
        m_ctx.settingWords[1] = int32_t(range);
        m_ctx.settingsFlags = flags;
        for (int r = 0; r < 7; ++r)
            m_ctx.roleChannels[r] = m_roles[r];
        // The two callbacks are replaced as a pair and only the first is tested, so a test must
        // set both.
        if (m_sampleState) {
            m_ctx.sampleStateCallback = m_sampleState;
            m_ctx.sampleChangeCallback = m_sampleChange;
        }
        m_ctx.sampleRate = rate;
        // The same end is given in three places and comes from the fake capture's tail even when a
        // test supplies its own sample callbacks.
        m_ctx.sampleCount = fakehost::capture().tail;
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        const int32_t n = run(&m_ctx);
        std::vector<Item> items;
        m_positions.clear();
        if (n < 3)
            return items;
        // The codes are pairs followed by a single closing one, hence the odd count. With n = 7,
        // indices 0 and 1 are the idle pair, 2 to 5 hold two items and 6 is the closing 7, which
        // the loop's i + 1 < n leaves out.
        EXPECT_EQ(n % 2, 1);
        EXPECT_EQ(Item({7, 0}), Item({m_ctx.resultCodes[0], m_ctx.resultCodes[1]}));
        EXPECT_EQ(7u, m_ctx.resultCodes[n - 1]) << "the closing code";
        for (int32_t i = 2; i + 1 < n; i += 2) {
            items.push_back({m_ctx.resultCodes[i], m_ctx.resultCodes[i + 1]});
            EXPECT_EQ(m_ctx.resultPositions[i], m_ctx.resultPositions[i + 1])
                << "an item's two codes share a position";
            // Kept in step with items: m_positions[k] is where items[k] lies.
            m_positions.push_back(m_ctx.resultPositions[i]);
        }
        return items;
    }
    // The report's data rows, their quotes dropped.
    static std::vector<std::string> reportRows() {
        std::vector<std::string> rows;
        for (std::string l : reportLines()) {
            // Only rows that start with "|@" count as data, which leaves out the header.
            if (l.rfind("|@", 0) != 0)
                continue;
            l.erase(std::remove(l.begin(), l.end(), '"'), l.end());
            rows.push_back(l);
        }
        return rows;
    }

    QString m_library;
    QString m_python;
    QTemporaryDir m_dir;
    PluginLibrary m_lib;
    // These point into m_lib and are valid only until TearDown() unloads it.
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    std::vector<int64_t> m_positions;
    // The channel of each role, and a host of its own for the samples (none: the fake host's).
    int32_t m_roles[7] = {0, 1, 2, 3, 4, 5, 6};
    SampleStateCallback m_sampleState = nullptr;
    SampleChangeCallback m_sampleChange = nullptr;
};

} // namespace dphytest
