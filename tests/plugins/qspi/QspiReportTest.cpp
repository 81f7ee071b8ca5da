// The QSPI report over decoded traffic: rows per mode with their times, the
// ASCII text, and the user-defined pass with one column per stage.
#include "plugins/qspi/VkQSPI.h"
#include "tests/plugins/qspi/QspiTraffic.h"

#include "engine/plugins/PluginUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace qspi {
namespace {

using qspitest::Traffic;

class QspiReport : public ::testing::Test {
protected:
    std::vector<fakehost::ReportRow> report(Traffic& t, uint32_t optionWord) {
        t.install();
        fakehost::initContext(&m_ctx, &m_abort);
        writeDefaults(&m_ctx);
        m_ctx.settingWords[kOptionWord] = int32_t(optionWord);
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "QSPITEST");
        fakehost::reportPieces().clear();
        m_decoder.analysis(&m_ctx);
        return fakehost::takeReportRows();
    }
    static std::vector<std::string> hexRun(uint32_t from, int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i) {
            char b[4];
            snprintf(b, sizeof b, "%02X", from + uint32_t(i));
            out.push_back(b);
        }
        return out;
    }

    VkQSPI m_decoder;
    DecodeDataSetting m_ctx;
    int32_t m_abort = 0;
};

TEST_F(QspiReport, CommandAddressRowsOfEightData) {
    Traffic t;
    t.cs(true);
    const int64_t cmd = t.byteOnOne(0xEB, false);
    for (uint32_t a : {0x00u, 0x10u, 0x00u})
        t.byteOnLines(a, 4, false);
    std::vector<int64_t> data;
    for (uint32_t d = 0x41; d <= 0x54; ++d)
        data.push_back(t.byteOnLines(d, 4, false));
    t.cs(false);
    const auto rows = report(t, qspitest::options(qspitest::kRisingEdge, 2, kUseCS, kCmdAddr));
    ASSERT_EQ(rows.size(), 3u);
    const struct {
        int64_t time;
        std::string command, address;
        uint32_t first;
        int count;
        std::string ascii;
    } want[3] = {{cmd, "EB", "001000", 0x41, 8, "ABCDEFGH"},
                 {data[8], "", "", 0x49, 8, "IJKLMNOP"},
                 {data[16], "", "", 0x51, 4, "QRST"}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        ASSERT_EQ(rows[r].cells.size(), 12u);
        EXPECT_EQ(rows[r].time, want[r].time);
        EXPECT_EQ(rows[r].cells[0], want[r].command);
        EXPECT_EQ(rows[r].cells[1], want[r].address);
        std::vector<std::string> cells(rows[r].cells.begin() + 2, rows[r].cells.begin() + 2 + want[r].count);
        EXPECT_EQ(cells, hexRun(want[r].first, want[r].count));
        EXPECT_EQ(rows[r].cells[10], want[r].ascii);
        EXPECT_EQ(rows[r].cells[11], "");
    }
}

TEST_F(QspiReport, DataRowsStartAtTheirFirstByte) {
    Traffic t;
    t.cs(true);
    const int64_t first = t.byteOnLines(0x7F, 4, false);
    t.byteOnLines(0x30, 4, false);
    t.cs(false);
    t.cs(true);
    const int64_t second = t.byteOnLines(0x61, 4, false);
    t.cs(false);
    const auto rows = report(t, qspitest::options(qspitest::kRisingEdge, 2, kUseCS, kData));
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].cells.size(), 10u); // D0..D7, ASCII, Information
    EXPECT_EQ(rows[0].time, first);
    EXPECT_EQ(rows[0].cells[0], "7F");
    EXPECT_EQ(rows[0].cells[1], "30");
    EXPECT_EQ(rows[0].cells[8], ".0");
    EXPECT_EQ(rows[1].time, second);
    EXPECT_EQ(rows[1].cells[8], "a");
}

TEST_F(QspiReport, UserDefinedRowsPerTransaction) {
    Traffic t;
    t.cs(true);
    const int64_t cmd = t.byteOnOne(0x9F, false);
    for (uint32_t a : {0x12u, 0x34u, 0x56u})
        t.byteOnOne(a, false);
    t.byteOnOne(0xA5, false);
    for (uint32_t d = 0; d < 18; ++d)
        t.byteOnLines(d, 2, false);
    t.cs(false);
    const auto rows = report(t, qspitest::options(qspitest::kRisingEdge, 0, kUseCS | kUserDefineFormat, 0));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].time, cmd);
    std::string sixteen;
    for (int d = 0; d < 16; ++d)
        sixteen += hexRun(uint32_t(d), 1)[0] + " ";
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"label_0(9F )", "12 34 56 ", "A5 ", sixteen}));
    // The 17th data byte starts a row of its own; the other cells stay as they were.
    EXPECT_EQ(rows[1].cells[3], "10 11 ");
}

TEST_F(QspiReport, NoItemsGiveOnlyTheHeader) {
    Traffic t;
    t.wait(100);
    const auto rows = report(t, qspitest::options(qspitest::kRisingEdge, 2, kUseCS, kCmdAddr));
    EXPECT_TRUE(rows.empty());
}

// Default image words: pixel commands 0x02 and 0x32, 3 address bytes, 368 x
// 448, order "RBG". One row of 0x32 pixels gives picture 0 of 368 x 1; the
// change with CS inactive between the two transactions counts a number too.
TEST_F(QspiReport, PixelCommandsBecomeBitmaps) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray folder = dir.path().toUtf8();
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    Traffic t;
    t.cs(true);
    t.byteOnOne(0x32, false);
    for (int a = 0; a < 3; ++a)
        t.byteOnOne(0, false);
    for (int i = 0; i < 1104; ++i)
        t.byteOnLines(uint32_t(i % 3 + 1), 4, false);
    t.cs(false);
    t.wait(8);
    t.cs(true);
    t.cs(false);
    t.cs(true);
    t.byteOnOne(0x02, false);
    for (int a = 0; a < 3; ++a)
        t.byteOnOne(0, false);
    for (uint32_t b : {0x10u, 0x20u, 0x30u})
        t.byteOnOne(b, false);
    t.cs(false);
    report(t, qspitest::options(qspitest::kRisingEdge, 2, kUseCS | kImageRestoration, kCmdAddr));
    EXPECT_FALSE(m_decoder.failed());
    QFile first(dir.path() + "/VqQSPI_0.bmp");
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray bmp = first.readAll();
    ASSERT_EQ(bmp.size(), 54 + 368 * 3);
    EXPECT_EQ(uint8_t(bmp[18]) | uint8_t(bmp[19]) << 8, 368);
    EXPECT_EQ(int32_t(uint8_t(bmp[22]) | uint8_t(bmp[23]) << 8 | uint8_t(bmp[24]) << 16 | uint32_t(uint8_t(bmp[25])) << 24), -1);
    // R, B, G = 1, 2, 3 arrive; the file holds blue, green, red.
    EXPECT_EQ(QByteArray(bmp.constData() + 54, 3), QByteArray("\x02\x03\x01", 3));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"VqQSPI_0.bmp", "VqQSPI_2.bmp"}));

    // A folder that is not there fails the decode.
    folder += "/missing";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    report(t, qspitest::options(qspitest::kRisingEdge, 2, kUseCS | kImageRestoration, kCmdAddr));
    EXPECT_TRUE(m_decoder.failed());
    vqplugin::resetMsgStore();
}

} // namespace
} // namespace qspi
