// The CXPI report over hand-made items: the header with its colour pairs, a
// frame whose data bytes continue on a second row, a wake-up row, a PTYPE
// frame with extended DLC, and the 16-column layout.
#include "plugins/cxpi/CxpiDecoder.h"
#include "plugins/cxpi/CxpiReport.h"
#include "plugins/cxpi/CxpiSettings.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace cxpi;

namespace {

// Feeds hand-written item codes to a CxpiDecoder and compares the text its report sends to the
// fake host. SetUp wires up the context, parameters and decoder and loads the default settings. A
// test may then change settings, adds its items in time order and calls lines(), which closes both
// arrays and builds the report. The first line returned is the header with colours and column
// titles; the rows follow it.
class CxpiReport : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetHelpers();
        fakehost::squareWave(0, 2, 10);
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "CXPITEST");
        vqplugin::setCurrentContext(&m_ctx);
        vqplugin::fromContext(&m_ctx, &m_params);
        // Defaults are loaded last into the parameters, so a test has to change settings after
        // SetUp or lose them here.
        loadDefaults(&m_params);
        fakehost::reportPieces().clear();
        m_dec.codes.reset();
        m_dec.positions.reset();
    }
    void TearDown() override { vqplugin::resetHelpers(); }

    // Both arrays grow in step: entry i of positions is the time of entry i of codes.
    void item(int64_t at, uint32_t code) {
        m_dec.positions.append(at);
        m_dec.codes.append(code);
    }
    // The type sits from bit 24 up, so a value must stay below 1 << 24 or it changes the type.
    static uint32_t code(uint32_t type, uint32_t value, bool err = false) {
        return (type << 24) | value | (err ? kErrorBit : 0);
    }
    std::vector<std::string> lines() {
        m_dec.codes.finish();
        m_dec.positions.finish();
        m_dec.buildReport(&m_params);
        return fakehost::reportLines();
    }

    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
    vqplugin::DecodeParams m_params;
    CxpiDecoder m_dec;
};

TEST_F(CxpiReport, RowsOfAFixture) {
    item(0, kIdle);
    // The report shows the low seven bits as the ID: 0x92 & 0x7F is 0x12, or 18 in decimal.
    item(100, code(kId, 0x92));
    item(110, code(kFrameInfo, 0x0A)); // DLC 10
    // Bytes 0 to 7 fill the row stamped 100; byte 8 opens a second row stamped with its own
    // position, 120 + 8 = 128.
    for (uint32_t d = 0; d < 10; ++d)
        item(120 + d, code(kData, d));
    // The count from bit 19 up sets the CRC's width: 1 prints "5A" here, while 2 prints "BEEF" in
    // the last frame.
    item(140, code(kCrc, 0x5A, true) | (1u << 19));
    // Adds "IBS " behind the "CRC " that the error bit of the item before has put in the Error
    // column.
    item(150, 0x88000000u | kFlagIbs);
    item(151, kIdle);
    item(200, code(kWakeUp, 0));
    item(201, kIdle);
    item(300, code(kPtype, 0x80));
    item(310, code(kId, 0x05, true));
    item(320, code(kFrameInfo, 0x0F));
    // A frame info of 0x0F takes its length from this item instead, shown as "1 (Ext)".
    item(330, code(kExtDlc, 0x01));
    item(340, code(kData, 0xFF));
    item(350, code(kCrc, 0xBEEF) | (2u << 19));
    item(360, kIdle);
    // After the @ come two hex digits per column, indexing the header's sixteen colours. The CRC
    // column's pair is AB without a CRC, CD for the failed one and EF in the last row; Error turns
    // from 89 to CD once it holds text.
    const std::vector<std::string> expect = {
        "||000000FFFFFF0000003099FF00000099CCFF000000CCFFCC000000FFCC99000000FFFFFFFFFFFF0000FF00000000D000"
        "||Clock,ID(h),DLC,NM/CT,D0(h),D1(h),D2(h),D3(h),D4(h),D5(h),D6(h),D7(h),CRC(h),Error,Information",
        // The first eight data bytes; the frame's texts go to its last row.
        R"x(|@012345456767676767676767AB8989|@100,"12","10","0 / 0","00","01","02","03","04","05","06","07"," "," "," ")x",
        R"x(|@012345456767676767676767CDCD89|@128," "," "," ","08","09"," "," "," "," "," "," ","5A","CRC IBS ","Bit Rate: 20 kbps")x",
        R"x(|@012345456767676767676767AB8989|@200," "," "," "," "," "," "," "," "," "," "," "," "," ","Wake-up Pulse")x",
        R"x(|@012345456767676767676767EFCD89|@300,"05","1 (Ext)","0 / 0","FF"," "," "," "," "," "," "," ","BEEF","Parity ","PTYPE")x",
    };
    EXPECT_EQ(lines(), expect);
}

TEST_F(CxpiReport, SixteenColumnsRadixAndDetectedRate) {
    setField(&m_params, kDataColumns, 1);
    m_params.displayRadix = 1;
    // ID, DLC and NM/CT, 16 data columns, then CRC, Error and Information: 3 + 16 + 3 = 22,
    // without Clock.
    EXPECT_EQ(reportColumns(&m_params).size(), 22u);
    item(0, kIdle);
    item(100, code(kId, 0x92));
    item(110, code(kFrameInfo, 0x0A));
    for (uint32_t d = 0; d < 10; ++d)
        item(120 + d, code(kData, d));
    item(140, code(kCrc, 0x5A) | (1u << 19));
    item(151, kIdle);
    const auto l = lines();
    // The header and a single row: ten bytes fit in 16 columns, so nothing continues below.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NE(l[0].find("||Clock,ID(d),DLC,NM/CT,D0(d),"), std::string::npos) << l[0];
    EXPECT_NE(l[0].find(",D15(d),CRC(d),Error,Information"), std::string::npos) << l[0];
    EXPECT_NE(l[1].find(R"x(|@100,"18","10","0 / 0","0","1","2",)x"), std::string::npos) << l[1];
    EXPECT_NE(l[1].find(R"("9"," "," "," "," "," "," ","90"," ","Bit Rate: 20 kbps")"), std::string::npos)
        << l[1];
}

TEST_F(CxpiReport, RateTexts) {
    struct Case {
        uint32_t rate;
        int32_t custom;
        const char* text;
    } cases[] = {{3, 0, "Bit Rate: 9.6 kbps"},
                 {6, 500, "Bit Rate: 500 bps"},
                 {6, -3, "Bit Rate: 20 kbps"},
                 {7, 0, "Bit Rate: Auto"}};
    for (const Case& c : cases) {
        // Each case needs empty arrays and report pieces, and default settings in place of the
        // last case's.
        SetUp();
        setField(&m_params, kBitRate, c.rate);
        m_params.settingWords[3] = c.custom;
        item(0, kIdle);
        item(10, code(kWakeUp, 0));
        item(11, kIdle);
        const auto l = lines();
        ASSERT_EQ(l.size(), 2u) << c.text;
        EXPECT_NE(l[1].find(std::string(",\"") + c.text + " / Wake-up Pulse\""), std::string::npos) << l[1];
    }
}

} // namespace
