// The MIPI DSI plug-in through its exports, loaded from plugin/x64 as the host
// loads it, over D-PHY lines that tests/fixtures/plugins/dsi_lp/dsi_dphy.py
// writes (its checksums from python3-crcmod, its ECC from the parity
// equations): one table over escape mode, turnarounds, LPDT and HS packets,
// the glitch rule, the lane counts, the marks at Stop and the one-channel mode.
#include "engine/plugins/PluginInterface.h"
#include "tests/common/TestSupport.h"
#include "tests/engine/plugins/FakeHost.h"

#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr uint32_t D = 1u << 21, HS = 1u << 22, ANY = 0xFFFFFFFFu;
constexpr uint32_t kHsFlags = 0x1 | 0x2 | 0x194; // saved, HS group, stamp 404

struct Item {
    uint32_t code, value;
    bool operator==(const Item& o) const {
        return code == o.code && (value == o.value || value == ANY || o.value == ANY);
    }
};
std::ostream& operator<<(std::ostream& os, const Item& i) {
    return os << std::hex << "{0x" << i.code << ", 0x" << i.value << "}";
}
uint32_t lanes(std::initializer_list<uint32_t> codes) {
    uint32_t w = HS, k = 0;
    for (uint32_t c : codes)
        w |= c << (5 * k++);
    return w;
}

QString pythonWithCrcmod() {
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

class DsiDecode : public ::testing::Test {
protected:
    void SetUp() override {
        m_python = pythonWithCrcmod();
        if (m_python.isEmpty())
            GTEST_SKIP() << "python3 with crcmod is not installed";
        m_lib.setFileName(sxatest::binDir() + "/plugin/x64/VqMipiDsiLP64.so");
        ASSERT_TRUE(m_lib.load()) << qPrintable(m_lib.errorString());
        analysis = reinterpret_cast<PFN_Analysis>(m_lib.resolve("Analysis"));
        dataConv = reinterpret_cast<PFN_DataConv>(m_lib.resolve("DataConv"));
        columns = reinterpret_cast<PFN_GetReportColumnStr>(m_lib.resolve("GetReportColumnStr"));
        defaults = reinterpret_cast<PFN_DefaultSettings>(m_lib.resolve("DefaultSettings"));
        ASSERT_TRUE(analysis && dataConv && columns && defaults);
    }
    void TearDown() override { m_lib.unload(); }

    void line(const std::string& spec) {
        ASSERT_TRUE(m_dir.isValid());
        const QString specPath = m_dir.filePath("spec.txt"), out = m_dir.filePath("dphy.txt");
        {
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
            if (w[0] == "end")
                c.tail = w[1].toLongLong();
            else
                c.changes.push_back({w[0].toLongLong(), w[1].toULongLong(nullptr, 16)});
        }
    }
    // The items after the leading idle one, as (code word, value) pairs.
    std::vector<Item> decode(uint32_t mode, uint16_t flags = 1, int64_t rate = 200000000, uint32_t range = 0,
                             bool report = false) {
        fakehost::initContext(&m_ctx, &m_abort);
        if (report) {
            m_ctx.reportTextCallback = fakehost::reportText;
            strcpy(m_ctx.reportName, "DsiTestReport");
            fakehost::reportPieces().clear();
        }
        m_ctx.settingWords[0] = int32_t(mode);
        m_ctx.settingWords[1] = int32_t(range);
        m_ctx.settingsFlags = flags;
        for (int r = 0; r < 7; ++r)
            m_ctx.roleChannels[r] = r;
        m_ctx.sampleRate = rate;
        m_ctx.sampleCount = fakehost::capture().tail;
        m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
        m_ctx.captureEnd = fakehost::capture().tail;
        const int32_t n = analysis(&m_ctx);
        std::vector<Item> items;
        m_positions.clear();
        if (n < 3)
            return items;
        EXPECT_EQ(n % 2, 1);
        EXPECT_EQ(Item({7, 0}), Item({m_ctx.resultCodes[0], m_ctx.resultCodes[1]}));
        EXPECT_EQ(7u, m_ctx.resultCodes[n - 1]) << "the closing code";
        for (int32_t i = 2; i + 1 < n; i += 2) {
            items.push_back({m_ctx.resultCodes[i], m_ctx.resultCodes[i + 1]});
            EXPECT_EQ(m_ctx.resultPositions[i], m_ctx.resultPositions[i + 1])
                << "an item's two codes share a position";
            m_positions.push_back(m_ctx.resultPositions[i]);
        }
        return items;
    }

    QString m_python;
    QTemporaryDir m_dir;
    QLibrary m_lib;
    PFN_Analysis analysis = nullptr;
    PFN_DataConv dataConv = nullptr;
    PFN_GetReportColumnStr columns = nullptr;
    PFN_DefaultSettings defaults = nullptr;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    std::vector<int64_t> m_positions;
};

std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Item kEnd[] = {{6, 1}, {7, 0}}; // Mark-1 then LP-11 after the last byte
std::vector<Item> lpdt(std::vector<Item> body, uint32_t dir = 0) {
    std::vector<Item> v = {{11 | dir, 0}, {14 | dir, 0xE1}};
    v.insert(v.end(), body.begin(), body.end());
    v.push_back({6 | dir, 1});
    v.push_back({7 | dir, 0});
    return v;
}

TEST_F(DsiDecode, TransmissionsDecodeToTheirItems) {
    const uint32_t ecc0529 = 0x1C; // the ECC of 05 29 00
    struct Case {
        const char* name;
        std::string spec;
        uint32_t mode;
        uint16_t flags;
        int64_t rate;
        std::vector<Item> want;
        bool prefix;
        uint32_t range;
    } cases[] = {
        {"escape entry and ULPS", "esc 1E\n", 1, 1, 200000000, {{11, 0}, {16, 0x1E}, kEnd[0], kEnd[1]}},
        {"an undefined escape command", "esc 55\n", 1, 1, 200000000, {{11, 0}, {15, 0x55}, kEnd[0], kEnd[1]}},
        {"LPDT short packet with DCS display", "lpdt | short 05 29 00\n", 3, 1, 200000000,
         lpdt({{1, 0x05}, {23, 0x29}, {3, 0x00}, {4, ecc0529}})},
        {"LPDT short packet, DCS display off", "lpdt | short 05 29 00\n", 1, 1, 200000000,
         lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {4, ecc0529}})},
        {"range selectors past the table count as the whole capture", "lpdt | short 05 29 00\n", 1, 1,
         200000000, lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {4, ecc0529}}), false, 0xFF},
        {"a wrong ECC", "lpdt | short 05 29 00 ecc=00\n", 1, 1, 200000000,
         lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {21, 0x00 | ecc0529 << 8}})},
        {"long packet of word count 0", "lpdt | long 29\n", 1, 1, 200000000,
         lpdt({{1, 0x29}, {2, 0}, {4, 0x1C}, {5, 0xFFFF}})},
        {"DCS long write", "lpdt | long 39 2C0102\n", 3, 1, 200000000,
         lpdt({{1, 0x39}, {2, 3}, {4, ANY}, {23, 0x2C}, {3, 1}, {3, 2}, {5, ANY}})},
        {"a wrong checksum", "lpdt | long 29 AA crc=1234\n", 1, 1, 200000000,
         lpdt({{1, 0x29}, {2, 1}, {4, ANY}, {3, 0xAA}, {22, ANY}})},
        {"EoTp: the next DI is idle, its bytes still decoded", "lpdt | eotp | short 05 29 00\n", 1, 1,
         200000000,
         lpdt({{1, 0x08}, {3, 0x0F}, {3, 0x0F}, {4, ANY}, {7, 0}, {3, 0x29}, {3, 0}, {4, ecc0529}})},
        {"an unknown data type: raw bytes to Stop", "lpdt | raw 3F1122\n", 1, 1, 200000000,
         lpdt({{1, 0x3F}, {17, 0x11}, {17, 0x22}})},
        {"packet decoding off", "lpdt | short 05 29 00\n", 0, 1, 200000000,
         lpdt({{17, 0x05}, {17, 0x29}, {17, 0x00}, {17, ecc0529}})},
        {"turnaround completed: the peripheral's types", "bta done\nlpdt | short 02 00 00\n", 1, 1, 200000000,
         std::vector<Item>{{12, 0}, {6 | D, 1}, {7 | D, 0}} +
             lpdt({{1 | D, 0x02}, {3 | D, 0}, {3 | D, 0}, {4 | D, 0x0B}}, D)},
        {"turnaround not completed",
         "bta\nesc 1E\n",
         1,
         1,
         200000000,
         {{24, 0}, {7, 0}, {11, 0}, {16, 0x1E}, kEnd[0], kEnd[1]}},
        {"a one-sample spike at 100 MHz is skipped", "lpdt spike | short 05 29 00\n", 1, 1, 100000000,
         lpdt({{1, 0x05}, {3, 0x29}, {3, 0x00}, {4, ecc0529}})},
        {"below 100 MHz the spike is a symbol",
         "lpdt spike | short 05 29 00\n",
         1,
         1,
         99999999,
         {{11, 0}, {15, 0xF0}},
         true},
        {"HS with the HS group off: start of HS, no bytes",
         "hs 1 | short 05 29 00\n",
         1,
         1,
         200000000,
         {{8, 0}, {7, 0}}},
        {"HS with a stamp below the dialog's: the group counts as off",
         "hs 1 | short 05 29 00\n",
         1,
         0x1 | 0x2 | 0x190,
         200000000,
         {{8, 0}, {7, 0}}},
        {"HS one lane",
         "hs 1 | short 05 29 00\n",
         1,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D},
          {1 | HS, 0x05},
          {3 | HS, 0x29},
          {3 | HS, 0x00},
          {4 | HS, ecc0529},
          {6 | HS, 0x0F},
          {7, 0}}},
        {"HS four lanes",
         "hs 4 | short 05 29 00\n",
         0x31,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D1D1D},
          {lanes({1, 3, 3, 4}), 0x1C002905},
          {lanes({6, 6, 6, 6}), 0x0F0F0F0F},
          {7, 0}}},
        {"a lane field past four lanes decodes four",
         "hs 4 | short 05 29 00\n",
         0x71,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D1D1D},
          {lanes({1, 3, 3, 4}), 0x1C002905},
          {lanes({6, 6, 6, 6}), 0x0F0F0F0F},
          {7, 0}}},
        {"HS two lanes, long packet",
         "hs 2 | long 29 0102\n",
         0x11,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D},
          {lanes({1, 2}), 0x0229},
          {lanes({2, 4}), ANY},
          {lanes({3, 3}), 0x0201},
          {lanes({5, 5}), ANY},
          {lanes({6, 6}), ANY},
          {7, 0}}},
        {"HS three lanes, wrong checksum",
         "hs 3 | long 29 0102 crc=1234\n",
         0x21,
         kHsFlags,
         200000000,
         {{9 | HS, 0x1D1D1D},
          {lanes({1, 2, 2}), 0x000229},
          {lanes({4, 3, 3}), ANY},
          {lanes({22, 22, 1}), 0xFF1234}, // lane 2's trailer read as the next header
          {lanes({6, 6, 6}), 0x0F0F0F},
          {7, 0}}},
        {"one-channel HS mode",
         "one | raw 5AC3\n",
         0xF0,
         1,
         200000000,
         {{9 | HS, 0x1D}, {17 | HS, 0x5A}, {17 | HS, 0xC3}, {6 | HS, ANY}, {7, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        std::vector<Item> got = decode(c.mode, c.flags, c.rate, c.range);
        if (c.prefix && got.size() > c.want.size())
            got.resize(c.want.size());
        EXPECT_EQ(c.want, got);
    }
}

TEST_F(DsiDecode, ItemsSitAtTheirEdges) {
    line("lpdt | short 05 29 00\n");
    const std::vector<Item> got = decode(1);
    ASSERT_GE(m_positions.size(), 3u);
    EXPECT_EQ(120, m_positions[0]) << "escape entry at the LP-10 edge";
    EXPECT_EQ(200, m_positions[1]) << "the command at its first pulse";
    for (size_t i = 1; i < m_positions.size(); ++i)
        EXPECT_LT(m_positions[i - 1], m_positions[i]);
}

// The report text the host received, one line a row (header first).
std::vector<std::string> reportLines() {
    std::string all;
    for (const std::string& p : fakehost::reportPieces())
        all += p;
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = all.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(all.substr(at, nl - at));
    if (at < all.size())
        lines.push_back(all.substr(at));
    return lines;
}
bool contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

TEST_F(DsiDecode, DataConvTextsAndColours) {
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    ctx.displayFlags = VQ_DISPLAY_CODE_LIST;
    ctx.displayRadix = VQ_RADIX_ASCII; // shown as hexadecimal
    ctx.settingWords[2] = 0x75643210;
    struct Case {
        uint32_t mode, word, value;
        const char* text;
        int palette; // -1: colours 0
        int32_t result;
    } cases[] = {
        {1, 1, 0x05, "DI 05", 3, 1},
        {1, 2, 0x0003, "WC 0003", 4, 1},
        {1, 3, 0xAA, "AA", 5, 1},
        {1, 4, 0x1C, "ECC 1C", 11, 1},
        {1, 5, 0xFFFF, "CRC FFFF", 11, 1},
        {1, 6, 1, "Mark-1", 7, 1},
        {1, 7, 0, "Idle", 15, 0},
        {1, 7 | D, 0, "Idle", 15, 0},
        {1, 8, 0, "SOT(HS)", 0, 1},
        {1, 11, 0, "ESC Mode", 1, 1},
        {1, 12, 0, "BTA", 1, 1},
        {1, 13, 0x62, "RAR", 2, 1},
        {1, 14, 0xE1, "LPDT", 2, 1},
        {1, 15, 0x55, "Undefined 55", 2, 1},
        {1, 16, 0x1E, "ULPS", 2, 1},
        {1, 17, 0x42, "42", 14, 1},
        {0, 17, 0x42, "42", 5, 1},
        {1, 18, 0x5D, "TE", 2, 1},
        {1, 19, 0x21, "ACK", 2, 1},
        {1, 21, 0x1C00, "ECC 00", 14, 1},
        {1, 22, 0x05D71234, "CRC 1234", 14, 1},
        {3, 23, 0x29, "29", 6, 1},
        {1, 24, 0, "BTA (N)", 1, 1},
        {1, 9 | HS, 0x1D1D, "HS Sync 1D", 0, 1},
        {0x11, lanes({3, 3}), 0x3412, "12 34 ", 5, 1},
        {0x31, lanes({1, 3, 3, 4}), 0x1C002905, "05 29 00 1C ", 5, 1},
        {0x11, lanes({21, 21}), 0x0000, "00 00 ", 5, 1},
        {0xF0, 17 | HS, 0x5A, "5A ", 5, 1},
    };
    std::map<int, std::pair<uint32_t, uint32_t>> colours;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ctx.settingWords[0] = int32_t(c.mode);
        DataConvCodeList list = {2, {c.word, c.value}};
        char text[64] = "x";
        EXPECT_EQ(c.result, dataConv(&ctx, uint64_t(uintptr_t(&list)), text, sizeof text));
        EXPECT_STREQ(c.text, text);
        EXPECT_EQ(24u, ctx.colourValid);
        // One palette index, one pair of colours: the same every time it is met.
        const auto seen = colours.emplace(c.palette, std::make_pair(ctx.textColour, ctx.backColour));
        EXPECT_EQ(seen.first->second, std::make_pair(ctx.textColour, ctx.backColour)) << c.palette;
    }
    std::set<uint32_t> backs;
    for (const auto& e : colours)
        backs.insert(e.second.second);
    EXPECT_EQ(colours.size(), backs.size()) << "each palette index its own background";
    // Without a code group: no text, no colours.
    ctx.displayFlags = 0;
    char text[16] = "x";
    dataConv(&ctx, 0x1, text, sizeof text);
    EXPECT_STREQ("", text);
    EXPECT_EQ(0u, ctx.textColour);
    EXPECT_EQ(0u, ctx.backColour);
}

TEST_F(DsiDecode, ReportColumnTextStopsBeforeANameThatDoesNotFit) {
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    ctx.settingWords[0] = 1;
    char text[512];
    EXPECT_EQ(1, columns(&ctx, text, sizeof text));
    EXPECT_STREQ("clock,Mode,Action,VC,DT,WC,DCS,D0,D1,D2,D3,D4,D5,D6,D7,ECC,CRC,Transaction Type,STOP",
                 text);
    ctx.settingWords[0] = 0;
    columns(&ctx, text, sizeof text);
    EXPECT_STREQ("clock,Mode,Action,D0,D1,D2,D3,D4,D5,D6,D7", text);
    for (int size : {1, 5, 6, 11, 12, 13}) {
        columns(&ctx, text, size);
        EXPECT_LT(strlen(text), size_t(size)) << size;
    }
    columns(&ctx, text, 12);
    EXPECT_STREQ("clock,Mode", text);
    columns(&ctx, text, 10);
    EXPECT_STREQ("clock", text);
}

TEST_F(DsiDecode, DefaultSettingsWords) {
    DecodeDataSetting ctx;
    fakehost::initContext(&ctx, &m_abort);
    ctx.settingsFlags = 0x2;
    ctx.roleChannels[2] = 9;
    EXPECT_EQ(1, defaults(&ctx));
    EXPECT_EQ(0x75643210, ctx.settingWords[2]);
    EXPECT_EQ(1, ctx.settingWords[0]);
    EXPECT_EQ(0, ctx.settingWords[1]);
    EXPECT_EQ(0, ctx.roleChannels[0]);
    EXPECT_EQ(1, ctx.roleChannels[1]);
    EXPECT_EQ(9, ctx.roleChannels[2]) << "other roles unchanged";
    EXPECT_EQ(0x3, ctx.settingsFlags) << "saved; the HS group as it was";
    EXPECT_EQ(2, ctx.roleCount);
    EXPECT_EQ(1, ctx.dialogResult);
}

TEST_F(DsiDecode, ReportRows) {
    struct Case {
        const char* name;
        std::string spec;
        uint32_t mode;
        uint16_t flags;
        std::vector<std::vector<const char*>> rows; // parts each row holds, after the header
    } cases[] = {
        {"a long LPDT packet over two rows",
         "lpdt | long 29 000102030405060708090A0B\n",
         1,
         1,
         {{"LP_ESC", "LPDT", "Generic Long Write (29)", "000C", ",00,01,02,03,04,05,06,07,"},
          {",08,09,0A,0B,", "Mark-1"}}},
        {"DCS names with DCS display",
         "lpdt | long 39 2C0102\n",
         3,
         1,
         {{"write_memory_start(2C)", ",01,02,"}}},
        {"no DCS names without it", "lpdt | long 39 2C0102\n", 1, 1, {{",2C,01,02,"}}},
        {"a checksum error", "lpdt | long 29 AA crc=1234\n", 1, 1, {{"1234 (Expect:", "CRC Error"}}},
        {"an uncompleted turnaround",
         "bta\nesc 1E\n",
         1,
         1,
         {{"LP_BTA", "***Not Complete***"}, {"LP_ESC", "ULPS"}}},
        {"packet decoding off", "lpdt | short 05 29 00\n", 0, 1, {{"LP_ESC", "LPDT", ",05,29,00,1C"}}},
        {"HS rows",
         "hs 2 | long 29 0102\n",
         0x11,
         kHsFlags,
         {{"HS", "Generic Long Write (29)", "0002", ",01,02,"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        line(c.spec);
        decode(c.mode, c.flags, 200000000, 0, true);
        const std::vector<std::string> lines = reportLines();
        std::vector<std::string> rows; // the data rows, their quotes dropped
        for (std::string l : lines) {
            if (l.rfind("|@", 0) != 0)
                continue;
            l.erase(std::remove(l.begin(), l.end(), '"'), l.end());
            rows.push_back(l);
        }
        ASSERT_GE(rows.size(), c.rows.size()) << ::testing::PrintToString(lines);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (const char* part : c.rows[r])
                EXPECT_TRUE(contains(rows[r], part)) << part << " in " << rows[r];
    }
}

} // namespace
