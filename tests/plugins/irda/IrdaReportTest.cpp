// The IrDA report over hand-made items, byte for byte per mode: SIR rows of
// sixteen bytes and the short last row, HDLC's address and CRC16 rows, 4PPM's
// CRC32 rows, the bit-rate text, the no-report flag and the stream-mode
// report that ends at the streams' items.
#include "engine/plugins/PluginInterface.h"
#include "plugins/irda/VkIrDA.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace irda;

namespace {

using ReportItems = std::vector<std::pair<int64_t, uint32_t>>;

// Feeds items straight into a VkIrDA and calls its report builder, so the rows are tested without
// a capture being decoded and item positions can be round numbers.
class IrdaReport : public ::testing::Test {
protected:
    std::vector<std::string> report(const ReportItems& items, uint32_t mode, int32_t rate,
                                    uint32_t displayFlags = 0) {
        fakehost::squareWave(0, 2, 1000);
        fakehost::initContext(&m_ctx, &m_abort);
        // The defaults come first because they also fill the mode and rate words, which the next
        // two lines replace with the case's own.
        writeDefaults(&m_ctx);
        m_ctx.settingWords[kWordMode] = int32_t(mode);
        m_ctx.settingWords[kWordRate] = rate;
        m_ctx.displayFlags = displayFlags;
        m_ctx.displayRadix = 0; // hex
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "IRDATEST");
        // The report callback appends to a shared list; without this the lines of the previous
        // case would come back as well.
        fakehost::reportPieces().clear();
        VkIrDA dec;
        // Positions and codes are two parallel stores: both are reset before the first item,
        // addItem takes a position with its code, and both are finished before the count is read
        // and the report is built.
        dec.codes.reset();
        dec.positions.reset();
        for (const auto& i : items)
            dec.addItem(i.first, i.second);
        dec.codes.finish();
        dec.positions.finish();
        dec.buildReport(&m_ctx, dec.itemCount());
        return fakehost::reportLines();
    }
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

// A SIR byte's four items.
void sirByte(ReportItems& items, int64_t at, uint32_t byte) {
    // Ten positions a bit: the start bit at +0, eight data bits from +10, the stop bit at +90 and
    // idle from +100, where the next byte may begin.
    items.insert(items.end(), {{at, kStart}, {at + 10, kData | byte}, {at + 90, kStop}, {at + 100, kIdle}});
}

} // namespace

TEST_F(IrdaReport, RowsByMode) {
    ReportItems sir = {{0, kIdle}};
    // Twenty-one characters, so one full row of sixteen and a last row of five. They include a
    // quote and a backslash, which the ASCII cell has to escape, and a control character, which it
    // shows as a dot. The y ends the \x01 escape because it is not a hex digit.
    const char* text = "Hi \"x\"\\,\x01yz0123456789";
    // The cast to uint8_t keeps a negative char from spreading its sign over the type bits of the
    // code.
    for (int i = 0; text[i]; ++i)
        sirByte(sir, 100 + 100 * i, uint8_t(text[i]));
    sir.push_back({9999, kIdle});

    // One whole frame, then two CRC errors with no frame items around them. Start, stop and idle
    // items give no row; each error gives a CRC16 row of its own with the byte 00.
    const ReportItems hdlc = {
        {0, kIdle},          {100, kStart},        {180, kStart}, {260, kAddress | 0x03}, {340, kData | 0x41},
        {420, kData | 0x42}, {500, kFcs | 0xBEEF}, {660, kStop},  {740, kIdle},           {800, kFcsError},
        {900, kIdle},        {950, kFcsError},     {1000, kIdle}, {9999, kIdle}};
    // The same shape for 4PPM, with a preamble and no address. Its list ends on the idle at 900,
    // without the closing item at 9999 that the other two lists have.
    const ReportItems fir = {{0, kIdle},          {100, kPreamble}, {164, kStart},
                             {292, kData | 0x31}, {356, kFcs},      {612, kStop},
                             {740, kIdle},        {800, kFcsError}, {900, kIdle}};
    struct Case {
        const char* name;
        const ReportItems* items;
        uint32_t mode;
        int32_t rate;
        std::vector<std::string> lines;
    };
    // A row's clock is the position of its first byte, not of the start bit. In the SIR case byte
    // 0 starts at 100 and has its data at 110; byte 16 starts at 1700, so the second row says
    // 1710. Unused cells hold a single space. The bit rate stands in the Information cell of the
    // first row only, whichever kind of row that is, and a rate of 0 leaves it blank. Raw strings
    // keep the report's own backslashes readable.
    const Case cases[] = {
        {"SIR: sixteen bytes a row, the ASCII cell escaped, the bit rate on the first row",
         &sir,
         kModeSir,
         115200,
         {R"(||000000FFFFFF00000099CCFF000000FFFFFF||Clock,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information)",
          R"(|@01232323232323232323232323232323234545|@110,"48","69","20","22","78","22","5C","2C","01","79","7A","30","31","32","33","34","Hi \"x\"\\,.yz01234","Bit rate = 115200 bps")",
          R"(|@01232323232323232323232323232323234545|@1710,"35","36","37","38","39"," "," "," "," "," "," "," "," "," "," "," ","56789"," ")"}},
        {"HDLC: the address row, data, the CRC16 row; a bad frame's CRC16 row",
         &hdlc,
         kModeHdlc,
         1152000,
         {R"(||000000FFFFFF0000003099FF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC0000000000FF000000FFFFFF||Clock,State,Detail,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information)",
          R"(|@018989EFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEF|@260,"Addr","03"," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ","Bit rate = 1152000 bps")",
          R"(|@01EFEF45454545454545454545454545454545EFEF|@340," "," ","41","42"," "," "," "," "," "," "," "," "," "," "," "," "," "," ","AB"," ")",
          R"(|@01ABABEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEF|@500,"CRC16","EF"," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ")",
          R"(|@01ABABEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEF|@800,"CRC16","00"," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ")",
          R"(|@01ABABEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEF|@950,"CRC16","00"," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ")"}},
        {"4PPM: data and the CRC32 rows, no bit rate without a rate word",
         &fir,
         kModeFir,
         0,
         {R"(||000000FFFFFF0000003099FF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC0000000000FF000000FFFFFF||Clock,State,Detail,D0,D1,D2,D3,D4,D5,D6,D7,D8,D9,D10,D11,D12,D13,D14,D15,ASCII,Information)",
          R"(|@01EFEF45454545454545454545454545454545EFEF|@292," "," ","31"," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ","1"," ")",
          R"(|@01ABABEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEF|@356,"CRC32","00"," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ")",
          R"(|@01ABABEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEFEF|@800,"CRC32","00"," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," "," ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> got = report(*c.items, c.mode, c.rate);
        // Whole vectors are compared, so an extra, missing or reordered row fails as well as a
        // changed one.
        EXPECT_EQ(c.lines, got);
    }
}

TEST_F(IrdaReport, NoReportFlagWritesNothing) {
    ReportItems sir = {{0, kIdle}};
    // One complete byte, which would otherwise give a row; with flag 0x200 not even the header
    // line may be written.
    sirByte(sir, 100, 0x41);
    EXPECT_TRUE(report(sir, kModeSir, 115200, 0x200).empty());
}
