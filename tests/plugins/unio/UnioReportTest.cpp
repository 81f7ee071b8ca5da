// The UNI/O report written by the core over hand-made items into the fake
// host's report callback.
#include "engine/plugins/PluginUtil.h"
#include "plugins/unio/CCVkUnio.h"
#include "plugins/unio/UnioSettings.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A byte as the decoder stores it: data bit k in half-bit 2k.
uint32_t unioSpread(uint32_t code, uint8_t b) {
    // The odd half-bits stay 0 here, so 0xA0 with bits 5 and 7 set becomes 0x4400 before the item
    // code is added. The kind bits of code must lie above bit 15 to stay apart from the spread
    // byte.
    uint32_t p = 0;
    for (int k = 0; k < 8; ++k)
        p |= uint32_t(b >> k & 1) << (2 * k);
    return code | p;
}

struct UnioReportRow {
    int64_t time;
    std::vector<std::string> cells; // the leading cells; the rest blank
    std::string ascii;
};

struct UnioReportCase {
    const char* name;
    uint32_t mode;
    // Position and code of each item, in rising position order, as build() adds them unsorted.
    std::vector<std::pair<int64_t, uint32_t>> items;
    std::vector<UnioReportRow> rows;
};

// Lays out one frame from position at. The command goes in plain while the device, address and
// data bytes are spread. With at = 100 the command stands at 120, the address bytes at 130 and
// 140, and data byte i at 150 + 10 * i; the expected row times below rest on these steps. Without
// an address the data starts at 130.
std::vector<std::pair<int64_t, uint32_t>> unioFrame(int64_t at, uint32_t command, std::vector<uint8_t> data,
                                                    bool address = true) {
    std::vector<std::pair<int64_t, uint32_t>> f = {{at, unio::kStartHeader},
                                                   {at + 10, unioSpread(unio::kDevice, 0xA0)},
                                                   {at + 15, unio::kMak},
                                                   {at + 20, command}};
    int64_t t = at + 30;
    if (address) {
        f.push_back({t, unioSpread(unio::kAddressMsb, 0x01)});
        f.push_back({t + 10, unioSpread(unio::kAddressLsb, 0x02)});
        t += 20;
    }
    for (uint8_t b : data) {
        f.push_back({t, unioSpread(unio::kData, b)});
        f.push_back({t + 5, unio::kMak});
        t += 10;
    }
    return f;
}

// Appends without sorting, so the right-hand frame must begin after the left one ends.
std::vector<std::pair<int64_t, uint32_t>> operator+(std::vector<std::pair<int64_t, uint32_t>> a,
                                                    const std::vector<std::pair<int64_t, uint32_t>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<uint8_t> unioBytes(int n, uint8_t first = 'A') {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i)
        v.push_back(uint8_t(first + i));
    return v;
}

class UnioReport : public ::testing::Test {
protected:
    // initContext comes first, as the later lines overwrite parts of what it sets. colourIndex
    // carries the radix of the data bytes, apart from displayRadix, so both are set to hexadecimal
    // for the cells to read as text() prints them.
    void SetUp() override {
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.sampleRate = 10000000;
        unio::writeDefaults(&m_ctx);
        m_ctx.displayRadix = VQ_RADIX_HEX;
        m_ctx.colourIndex = VQ_RADIX_HEX;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "UNIOTEST");
        fakehost::reportPieces().clear();
    }
    // Taking the rows also empties the collected pieces, which lets one test call this repeatedly
    // and count only the newest rows. The header line is not among the rows.
    std::vector<fakehost::ReportRow> report(CCVkUnio& dec, const std::vector<std::pair<int64_t, uint32_t>>& items,
                                            uint32_t mode) {
        build(dec, items, mode);
        return fakehost::takeReportRows();
    }
    // Leaves the report text in the host's pieces, for tests that need the raw lines with the
    // header. The arrays are reset first so that a decoder can be used again, and both are
    // finished before buildReport reads them.
    void build(CCVkUnio& dec, const std::vector<std::pair<int64_t, uint32_t>>& items, uint32_t mode) {
        // The column mode sits from bit 8 up, so mode 5 is stored as 0x500; the low byte becomes
        // 0.
        m_ctx.settingWords[unio::kRangeWord] = int32_t(mode << 8);
        dec.resetArrays();
        for (const auto& [p, c] : items)
            dec.addItem(p, c);
        dec.codes.finish();
        dec.positions.finish();
        dec.buildReport(&m_ctx, dec.itemCount());
    }
    static std::string text(uint8_t b) {
        char t[16];
        snprintf(t, sizeof t, "%02X", b);
        return t;
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(UnioReport, RowsOfBothColumnModes) {
    const std::string dev = "Family: A0  Device:00", rd = "03(READ)";
    const std::string msb = "01", lsb = "02";
    auto data = [](int from, int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i)
            v.push_back(text(uint8_t('A' + from + i)));
        return v;
    };
    // Joins the four leading cells and the data cells; the ASCII text stays apart because its
    // column depends on the mode.
    auto row = [&](int64_t t, std::vector<std::string> head, std::vector<std::string> d, std::string ascii) {
        head.insert(head.end(), d.begin(), d.end());
        return UnioReportRow{t, head, ascii};
    };
    const std::vector<std::string> readHead = {dev, rd, msb, lsb};
    const std::vector<std::string> blankHead = {"", "", "", ""};
    // A row takes the time of its command, 120. With 8 columns a further row takes the time of its
    // own first byte: byte 8 stands at 150 + 80 = 230 and byte 16 at 310. With 16 columns the
    // further row repeats 120.
    const UnioReportCase cases[] = {
        {"READ of three bytes", 0, unioFrame(100, 0x03, unioBytes(3)), {row(120, readHead, data(0, 3), "ABC")}},
        {"twenty bytes, 8 columns",
         0,
         unioFrame(100, 0x03, unioBytes(20)),
         {row(120, readHead, data(0, 8), "ABCDEFGH"), row(230, blankHead, data(8, 8), "IJKLMNOP"),
          row(310, blankHead, data(16, 4), "QRST")}},
        {"twenty bytes, 16 columns",
         1,
         unioFrame(100, 0x03, unioBytes(20)),
         {row(120, readHead, data(0, 16), "ABCDEFGHIJKLMNOP"), row(120, blankHead, data(16, 4), "QRST")}},
        {"WREN alone", 0, unioFrame(100, 0x96, {}, false), {row(120, {dev, "96(WREN)"}, {}, "")}},
        // Each frame keeps its own row, its data from D0.
        {"two frames",
         0,
         unioFrame(100, 0x03, unioBytes(2)) + unioFrame(1000, 0x6C, unioBytes(3, 'a')),
         {row(120, readHead, data(0, 2), "AB"),
          row(1020, {dev, "6C(WRITE)", msb, lsb}, {text('a'), text('b'), text('c')}, "abc")}},
        // A Hold, a NoSAK and a Standby Pulse between bytes change no cell; a quote
        // and a backslash are escaped, a control byte reads '.'.
        {"hold and acknowledges between bytes",
         0,
         unioFrame(100, 0x03, {'"'}) +
             std::vector<std::pair<int64_t, uint32_t>>{{500, unio::kHold},
                                                       {510, unio::kNoSak},
                                                       {520, unio::kStandby},
                                                       {530, unioSpread(unio::kData, '\\')},
                                                       {540, unioSpread(unio::kData, 0x07)}},
         {row(120, readHead, {text('"'), text('\\'), text(7)}, "\"\\.")}},
    };
    for (const UnioReportCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCVkUnio dec;
        const std::vector<fakehost::ReportRow> got = report(dec, c.items, c.mode);
        // Four leading cells, 8 or 16 data cells and the ASCII cell; the clock is held apart as
        // the row's time.
        const size_t columns = c.mode == 0 ? 13 : 21;
        ASSERT_EQ(got.size(), c.rows.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].time, c.rows[i].time);
            ASSERT_EQ(got[i].cells.size(), columns);
            std::vector<std::string> want = c.rows[i].cells;
            // Pads the missing data cells with empty strings so that the ASCII text lands in the
            // last column. Three bytes give 7 cells, padded to 12, and ASCII becomes the 13th.
            want.resize(columns - 1);
            want.push_back(c.rows[i].ascii);
            EXPECT_EQ(got[i].cells, want);
        }
        if (!got.empty()) {
            // Device address, command, word address, data, ASCII.
            const std::vector<int>& p = got[0].pairs;
            ASSERT_EQ(p.size(), columns);
            EXPECT_EQ(p[0], 4);
            EXPECT_EQ(p[1], 5);
        }
    }
}

TEST_F(UnioReport, PairsLayoutAndHeader) {
    CCVkUnio dec;
    report(dec, unioFrame(100, 0x03, unioBytes(1)), 1);
    EXPECT_EQ(dec.reportColumns(), 21);
    // Another mode keeps the layout before.
    const std::vector<fakehost::ReportRow> got = report(dec, unioFrame(100, 0x03, unioBytes(1)), 5);
    EXPECT_EQ(dec.reportColumns(), 21);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cells.size(), 21u);
    // Device 4, command 5, both address bytes 6 and the single data byte 7; the 15 blank data
    // cells and the ASCII cell take 10.
    EXPECT_EQ(got[0].pairs, (std::vector<int>{4, 5, 6, 6, 7, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                              10, 10, 10}));

    // A new decoder has no earlier layout to keep, so the unknown mode 7 below falls to 13
    // columns.
    CCVkUnio fresh;
    build(fresh, {}, 0);
    EXPECT_TRUE(fakehost::reportLines().empty()); // no items: no header either
    fakehost::reportPieces().clear();
    // build() rather than report(), since taking the rows would use up the header line checked
    // here.
    build(fresh, unioFrame(100, 0x03, unioBytes(1)), 7);
    EXPECT_EQ(fresh.reportColumns(), 13);
    const std::vector<std::string> lines = fakehost::reportLines();
    ASSERT_FALSE(lines.empty());
    // Pairs 0-4 from the colour word, 5-9 from the tolerance word, then two fixed.
    std::string pairs = "||000000FFFFFF";
    const uint32_t words[2] = {unio::kDefaultColourWord, unio::kDefaultColourToleranceWord};
    char t[16];
    for (int i = 0; i < 10; ++i) {
        // Nibble i % 5 of word i / 5: i = 7 reads bits 8 to 11 of the second word.
        const int index = int(words[i / 5] >> (4 * (i % 5)) & 0xF);
        snprintf(t, sizeof t, "%06X%06X", vqplugin::textColour(index), vqplugin::backgroundColour(index));
        pairs += t;
    }
    pairs += "000000FFFFFFFFFFFF0000FF";
    EXPECT_EQ(lines[0], pairs +
                            "||Clock,Device Address,Command,Word Address MSB,Word Address LSB,D0,D1,D2,D3,D4,D5,D6,"
                            "D7,ASCII(D0-D7)");
}

TEST_F(UnioReport, DisplayFlagKeepsTheEarlierSection) {
    // Without a text callback the report goes to the decoder's section, which the checks below
    // find open.
    m_ctx.reportTextCallback = nullptr;
    // The process id keeps the section names of test programs running at the same time apart.
    snprintf(m_ctx.reportName, sizeof m_ctx.reportName, "UNIOTEST%d", int(getpid()));
    CCVkUnio dec;
    report(dec, unioFrame(100, 0x03, unioBytes(2)), 0);
    ASSERT_TRUE(dec.section.isOpen());
    // A copy as a string, so that the second report cannot change what is compared.
    const std::string name = dec.section.name();
    // With this flag set, the second and longer report must leave the section open under the name
    // it had.
    m_ctx.displayFlags = 0x200;
    report(dec, unioFrame(100, 0x03, unioBytes(4)), 0);
    EXPECT_TRUE(dec.section.isOpen());
    EXPECT_EQ(name, dec.section.name());
    dec.section.close();
}

} // namespace
