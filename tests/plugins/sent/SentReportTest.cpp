// The SENT report over hand-made items: fast-channel rows (ended at the CRC
// nibble without a pause, at the pause with one, at the last data nibble in
// version 2008), the error rows, and the rows of each serial message kind
// with their id names.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "plugins/sent/SentDecoder.h"
#include "plugins/sent/SentSettings.h"
#include "tests/engine/plugins/FakeHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace sent;

namespace {

class SentReport : public ::testing::Test {
protected:
    void SetUp() override {
        vqplugin::resetHelpers();
        fakehost::squareWave(0, 2, 10);
        fakehost::initContext(&m_ctx, &m_abort);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "SENTTEST");
        vqplugin::setCurrentContext(&m_ctx);
        vqplugin::fromContext(&m_ctx, &m_params);
        loadDefaults(&m_params);
        fakehost::reportPieces().clear();
        m_dec.codes.reset();
        m_dec.positions.reset();
    }
    void TearDown() override { vqplugin::resetHelpers(); }

    void item(int64_t at, uint32_t code) {
        m_dec.positions.append(at);
        m_dec.codes.append(code);
    }
    // A frame of status 1 and data 0 .. 5, ended by `crcItem`.
    void frame(int64_t at, uint32_t crcItem) {
        item(at, kSync + 16800);
        item(at + 16800, kStatus + 13);
        for (int i = 0; i < 6; ++i)
            item(at + 20000 + 100 * i, kData + uint32_t(12 + i));
        item(at + 21000, crcItem);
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
    SentDecoder m_dec;
};

TEST_F(SentReport, FastChannelRows) {
    item(0, kIdle);
    frame(1000, kCrc + (5 << 4));
    frame(30000, kCrc + kCrcWrong + (7 << 4));
    item(60000, kSyncError);
    item(61000, kSync + 16800);
    item(77800, kStatus + kNibbleError);
    item(90000, kIdle);
    const std::vector<std::string> got = lines();
    ASSERT_EQ(got.size(), 5u);
    // The pairs: 0-5 the colour slots, 6 black on white, 7 white on red.
    EXPECT_EQ(got[0].substr(0, 110),
              "||000000FFFFFF0000003099FF00000099CCFF00000099FFFF000000CCFFCC000000FFFFCC"
              "000000FFCC99000000FFFFFFFFFFFF0000FF");
    EXPECT_NE(got[0].find("||Clock,Sync Width,S & C,Data,CRC,Pause Ticks,Information"), std::string::npos);
    EXPECT_NE(got[1].find(R"(|@012345AB89CDEF|@1000,"168.00 us","1","0 1 2 3 4 5 ","5"," "," ")"),
              std::string::npos)
        << got[1];
    EXPECT_NE(got[2].find(R"(|@012345ABGHCDGH|@30000,"168.00 us","1","0 1 2 3 4 5 ","7"," ","CRC ERR")"),
              std::string::npos)
        << got[2];
    EXPECT_NE(got[3].find(R"(|@60000," "," "," "," "," ","SYNC ERR")"), std::string::npos) << got[3];
    EXPECT_NE(got[4].find(R"(|@61000,"168.00 us"," "," "," "," ","NIBBLES ERR")"), std::string::npos)
        << got[4];
}

TEST_F(SentReport, RowEndsByVersionAndPause) {
    struct Case {
        const char* name;
        int version, pause;
        const char* row;
    } cases[] = {
        {"pause: the row ends at the pause", kVersion2010, 1,
         R"(|@1000,"168.00 us","1","0 1 2 3 4 5 ","5","100"," ")"},
        {"2008: the row ends at the last data nibble", kVersion2008, 0,
         R"(|@1000,"168.00 us","1","0 1 2 3 4 5 "," "," "," ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setField(&m_params, kVersion, uint32_t(c.version));
        setField(&m_params, kPause, uint32_t(c.pause));
        item(0, kIdle);
        if (c.version == kVersion2010) {
            frame(1000, kCrc + (5 << 4));
            item(23000, kPauseItem + 100);
        } else {
            frame(1000, kIdle); // 2008: no CRC nibble
        }
        item(90000, kIdle);
        const auto l = lines();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_NE(l[1].find(c.row), std::string::npos) << l[1];
    }
}

// Eight nibbles of four digits each: the data cell holds every one of them.
TEST_F(SentReport, DataCellOfEightWideNibbles) {
    m_params.displayRadix = VQ_RADIX_BIN;
    setField(&m_params, kNibbles, 7);
    item(0, kIdle);
    item(1000, kSync + 16800);
    item(17800, kStatus + 13);
    for (int i = 0; i < 8; ++i)
        item(20000 + 100 * i, kData + uint32_t(12 + 2 * i));
    item(21000, kCrc + (5 << 4));
    item(90000, kIdle);
    const auto l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_NE(l[1].find(R"(,"0000 0010 0100 0110 1000 1010 1100 1110 ",)"), std::string::npos) << l[1];
}

// A frame's row is the same whether the frame is written whole or item by
// item (as where it straddles the 256 items between two stop checks, or
// holds a nibble error): shifted by items the report passes over, the rows
// stay what they were.
TEST_F(SentReport, RowsDoNotDependOnWhereTheFrameFalls) {
    std::vector<std::string> first;
    for (int shift = 0; shift < 9; ++shift) {
        SCOPED_TRACE(shift);
        SetUp();
        item(0, kIdle);
        for (int k = 0; k < shift; ++k)
            item(1 + k, 0); // no kind: no row
        for (int f = 0; f < 40; ++f) {
            const int64_t at = 1000 + 30000 * f;
            if (f == 17) {
                item(at, kSync + 16800);
                item(at + 16800, kStatus + 14);
                item(at + 20000, kData + 13);
                item(at + 20100, kData + kNibbleError);
                for (int i = 0; i < 6; ++i)
                    item(at + 20200 + 100 * i, kData + uint32_t(12 + i));
                item(at + 21000, kCrc + (2 << 4));
                continue;
            }
            frame(at,
                  f % 5 == 2 ? kCrc + kCrcWrong + (uint32_t(f % 16) << 4) : kCrc + (uint32_t(f % 16) << 4));
        }
        item(2000000, kIdle);
        const std::vector<std::string> got = lines();
        if (shift == 0) {
            first = got;
            ASSERT_EQ(got.size(), 42u); // the header, a row a frame and two for the broken one
            EXPECT_NE(
                got[3].find(R"(|@012345ABGHCDGH|@61000,"168.00 us","1","0 1 2 3 4 5 ","2"," ","CRC ERR")"),
                std::string::npos)
                << got[3];
        } else {
            EXPECT_EQ(got, first);
        }
    }
}

TEST_F(SentReport, SerialMessageRows) {
    setField(&m_params, kMessage, kEnhancedSerial);
    item(0, kIdle);
    item(100, kShortMessage + (0 << 12) + (0xA5 << 4) + 10);
    item(200, kShortMessage + kMessageCrcWrong + (2 << 12) + (0xA5 << 4) + 11);
    item(300, kEnhanced8 + (0x91u << 18) + (0x14 << 12) + 0x123);
    item(400, kEnhanced4 + (0xBEEFu << 10) + (4 << 6) + 0x28);
    item(500, kEnhanced4 + kMessageCrcWrong + (0xBEEFu << 10) + (4 << 6) + 0x29);
    item(600, kIdle);
    const auto l = lines();
    ASSERT_EQ(l.size(), 6u);
    EXPECT_NE(l[0].find("||Clock,ID,Data,CRC,Information"), std::string::npos) << l[0];
    const std::vector<std::string> rows = {
        R"(|@0167AB89EF|@100,"0","A5","A","4b Msg ID:Air Temperature")",
        R"(|@0167ABGHGH|@200,"2","A5","B","CRC4-ERR")",
        R"(|@0167AB89EF|@300,"91","123","14","8b Msg ID:ASCII character OEM codes")",
        R"(|@0167AB89EF|@400,"4","BEEF","28","4b Msg ID:Barometric Pressure")",
        R"(|@0167ABGHGH|@500,"4","BEEF","29","CRC6-ERR")",
    };
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(l[i + 1], rows[i]);
}

} // namespace
