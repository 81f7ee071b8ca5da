// The J1850 report over hand-made items: a VPW frame with both CRCs for each
// manufacturer, a broken frame, an SOF while a row is pending, a break, the
// PWM columns, the no-report flag and a result of idle items only.
#include "engine/plugins/PluginInterface.h"
#include "plugins/j1850/VkJ1850.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace j1850;

namespace {

using Items = std::vector<std::pair<int64_t, uint32_t>>;

// Feeds decoder items straight to the report builder, so positions and codes are exactly those a
// test lists. The context lives in the fixture while the decoder is new for each report.
class J1850Report : public ::testing::Test {
protected:
    std::vector<std::string> report(const Items& items, uint32_t options = 0, int manufacturer = 0,
                                    uint32_t displayFlags = 0) {
        // The context is filled in order: initContext, then writeDefaults, then the values under
        // test, so that the defaults cannot replace what the test asks for.
        fakehost::squareWave(0, 2, 1000);
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.settingWords[kWordOptions] = int32_t(options);
        m_ctx.settingWords[kWordManufacturer] = manufacturer;
        m_ctx.displayFlags = displayFlags;
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "J1850TEST");
        // The pieces are kept by the fake host, outside the fixture. A test that calls report()
        // several times would otherwise read the rows of earlier calls again.
        fakehost::reportPieces().clear();
        VkJ1850 dec;
        dec.codes.reset();
        dec.positions.reset();
        for (const auto& i : items)
            dec.addItem(i.first, i.second);
        // Both lists are finished after the last item and before the report reads them.
        dec.codes.finish();
        dec.positions.finish();
        dec.buildReport(&m_ctx, dec.itemCount());
        // The pieces are joined before splitting, so a row may reach the host in several parts.
        // The "<end>" marker is dropped because it is not row text.
        std::string all;
        for (const auto& p : fakehost::reportPieces())
            if (p != "<end>")
                all += p;
        std::vector<std::string> rows;
        // Each row ends with CR LF, and the step of 2 skips that pair. Text after the last CR LF
        // would not be returned, and no text at all gives an empty vector, which the tests for a
        // missing report rely on.
        for (size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
            rows.push_back(all.substr(at, end - at));
        return rows;
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// A VPW frame: SOF, two data bytes and their CRC, EOD, NB, an IFR byte and its CRC.
Items vpwFrame(int64_t at, uint32_t dataCrc, uint32_t nb, uint32_t ifrCrc) {
    // The CRC arguments are whole codes, kind plus value (kDataCrcGood + 0xAB), so the caller
    // picks good or bad with the value. The nb argument is only the number added to kNb. The row
    // carries the time of the SOF, which is the argument at.
    return {{at, kSof},
            {at + 200, kDataByte + 0x11},
            {at + 300, kDataByte + 0x22},
            {at + 400, dataCrc},
            {at + 500, kEod},
            {at + 600, kNb + nb},
            {at + 700, kIfrByte + 0x33},
            {at + 800, ifrCrc},
            {at + 900, kEof},
            {at + 1000, kIfs}};
}
// Puts idle items around the frame, which add no rows of their own. Positions in the middle must
// lie between 0 and 90000 to stay in rising order.
Items framed(Items middle) {
    Items all = {{0, kIdle}};
    all.insert(all.end(), middle.begin(), middle.end());
    all.push_back({90000, kIdle});
    return all;
}

} // namespace

// Pair p of a column reads as the two letters of 2 + 2p (0-9, A-Z): SOF 0
// "23", Data 1 "45", IFR 2 "67", NB 3 "89", BRK 4 "AB", good CRC 5 "CD",
// plain 6 "EF", bad CRC and errors 7 "GH".
TEST_F(J1850Report, RowsByCase) {
    struct Case {
        const char* name;
        Items items;
        uint32_t options;
        int manufacturer;
        std::vector<std::string> rows; // after the header
    };
    // In the first row, 01 belongs to the clock, then 23 SOF, 45 data, CD good CRC, 89 NB, 67 IFR,
    // CD good IFR CRC and EF information. Bad CRCs turn both CD into GH. An empty cell holds a
    // single space and keeps the plain pair EF.
    const Case cases[] = {
        {"GM, good CRCs, NB 1 announces the IFR CRC",
         framed(vpwFrame(100, kDataCrcGood + 0xAB, 1, kIfrCrcGood + 0x44)),
         0,
         0,
         {R"(|@012345CD8967CDEF|@100,"SOF","11 22","AB","Manufacture Name: GM, NB: 1, Enable CRC","33","44"," ")"}},
        {"Chrysler, bad CRCs, NB 1 without IFR CRC",
         framed(vpwFrame(100, kDataCrcBad + 0xAB, 1, kIfrCrcBad + 0x44)),
         0,
         1,
         {R"(|@012345GH8967GHEF|@100,"SOF","11 22","AB","Manufacture Name: Chrysler, NB: 1, Disable CRC","33","44"," ")"}},
        {"a broken frame writes its row at once, the next SOF a new one",
         framed({{100, kSof},
                 {300, kDataByte + 0x11},
                 {400, kErrorFrame + 3},
                 {1000, kSof},
                 {1200, kDataByte + 0x55},
                 {1300, kDataCrcGood + 0x66},
                 {1400, kEof}}),
         0,
         0,
         {R"(|@012345EFEFEFEFGH|@100,"SOF","11"," "," "," "," ","Error Frame. Extra bits amount: 3")",
          R"(|@012345CDEFEFEFEF|@1000,"SOF","55","66"," "," "," "," ")"}},
        {"an SOF while a row is pending writes that row first",
         framed({{100, kSof},
                 {300, kDataByte + 0x01},
                 {400, kDataCrcGood + 0x02},
                 {500, kSof},
                 {700, kDataByte + 0x03},
                 {800, kDataCrcBad + 0x04},
                 {900, kEof}}),
         0,
         0,
         {R"(|@012345CDEFEFEFEF|@100,"SOF","01","02"," "," "," "," ")",
          R"(|@012345GHEFEFEFEF|@500,"SOF","03","04"," "," "," "," ")"}},
        {"a break stays pending to the end",
         framed({{100, kBreak}}),
         0,
         0,
         {R"(|@01ABEFEFEFEFEFEF|@100,"BRK"," "," "," "," "," "," ")"}},
        {"PWM: IFR in column 3, its CRC in 4, NB ignored",
         framed({{100, kSof},
                 {300, kDataByte + 0x11},
                 {400, kDataCrcGood + 0x12},
                 {450, kNb + 1},
                 {500, kIfrByte + 0x13},
                 {600, kIfrCrcGood + 0x14},
                 {700, kEof}}),
         kOptPwm,
         0,
         {R"(|@012345CD67CDEF|@100,"SOF","11","12","13","14"," ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = report(c.items, c.options, c.manufacturer);
        // The extra row is the header. This has to be an ASSERT because the lines below index rows
        // by the expected count.
        ASSERT_EQ(rows.size(), c.rows.size() + 1);
        // The column names are searched for, not compared from the start, since the colour values
        // stand before them in the same row.
        EXPECT_NE(rows[0].find(c.options & kOptPwm
                                   ? "||Clock,SOF/BRK,Data,Data CRC,IFR,IFR CRC,Information"
                                   : "||Clock,SOF/BRK,Data,Data CRC,NB,IFR,IFR CRC,Information"),
                  std::string::npos)
            << rows[0];
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(rows[i + 1], c.rows[i]);
    }
}

TEST_F(J1850Report, ColourPairsFromTheColourWord) {
    const auto rows = report(framed(vpwFrame(100, kDataCrcGood, 0, kIfrCrcGood)));
    ASSERT_FALSE(rows.empty());
    // Default word 0xF05943A6: SOF 6, DATA 10, IFR 9, NB 4, BRK 15, then 11, 7, 14.
    std::string want = "||000000FFFFFF";
    char pair[16];
    // The order is that of the pairs in the rows: SOF, data, IFR, NB, BRK, good CRC, plain, bad
    // CRC. Counted from the low end, the hex digits of the default word are 6, A, 3, 4, 9, 5, 0,
    // F, so the first five indexes are digits 0, 1, 4, 3 and 7.
    for (int index : {6, 10, 9, 4, 15, 11, 7, 14}) {
        snprintf(pair, sizeof pair, "%06X%06X", vqplugin::textColour(index),
                 vqplugin::backgroundColour(index));
        want += pair;
    }
    // Only the colour part is compared: 2 bars and 9 pairs of 12 hex digits, 110 characters.
    EXPECT_EQ(rows[0].substr(0, want.size()), want);
}

TEST_F(J1850Report, NothingWithoutAReportOrForIdleItemsOnly) {
    EXPECT_TRUE(report(framed(vpwFrame(100, kDataCrcGood, 1, kIfrCrcGood)), 0, 0, 0x200u).empty())
        << "the no-report display flag";
    // A header is written only once there is a row to go under it.
    EXPECT_TRUE(report({{0, kIdle}, {90000, kIdle}}).empty()) << "no row and no column names";
    EXPECT_TRUE(report({{0, kIdle}}).empty());
}

TEST_F(J1850Report, LongTextsStayWithinTheirCells) {
    Items frame = {{100, kSof}};
    // A hundred values of two digits and a space would need 299 characters, far more than the cell
    // holds. The positions 200 to 299 stay below the EOF at 400.
    for (int i = 0; i < 100; ++i)
        frame.push_back({200 + i, kDataByte + uint32_t(i)});
    frame.push_back({400, kEof});
    const auto rows = report(framed(frame));
    ASSERT_EQ(rows.size(), 2u);
    // The 7 skips the searched text itself, so open is the first character of the data cell.
    const size_t open = rows[1].find(R"("SOF",")") + 7;
    const size_t close = rows[1].find('"', open);
    const std::string data = rows[1].substr(open, close - open);
    EXPECT_LT(data.size(), 128u);
    EXPECT_EQ(data.substr(0, 11), "00 01 02 03");
    // n values take 3n - 1 characters, so a remainder of 2 shows that no value was cut. With 42
    // values that is 125 characters.
    EXPECT_EQ(data.size() % 3, 2u) << "whole values only";
}
