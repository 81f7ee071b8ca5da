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
    // The option word has to be set after writeDefaults(), which would overwrite it. It lies in
    // front of the block that the checksum covers, so no checksum needs renewing. The context and
    // the collected report text start afresh on each call while m_decoder is kept, so a test can
    // decode twice and ask failed() about the latest run.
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
    // hexRun(0x49, 8) gives 49, 4A and so on up to 50. The buffer has room for three digits and
    // the terminator.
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
    // Twenty data bytes, 0x41 to 0x54, at eight a row give rows of 8, 8 and 4.
    ASSERT_EQ(rows.size(), 3u);
    // The first row carries the command and address and takes the command's time. The later rows
    // take the time of their own first data byte, the 9th and the 17th.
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
        // Command, Address, D0 to D7, ASCII and Information; the time is kept apart from the
        // cells.
        ASSERT_EQ(rows[r].cells.size(), 12u);
        EXPECT_EQ(rows[r].time, want[r].time);
        EXPECT_EQ(rows[r].cells[0], want[r].command);
        EXPECT_EQ(rows[r].cells[1], want[r].address);
        // The two cells skipped are Command and Address. The count limits the comparison to cells
        // that hold data, in the last row D0 to D3.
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
    // CS going inactive closes the row with two of its eight cells filled, so the next byte starts
    // a new one.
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
    // 0x7F is not printable and shows as a dot; 0x30 is the digit 0.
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
    // Two bytes more than the sixteen a data cell takes. They travel on two lines after bytes on
    // one line, so the widths come from the stages of the format and not from the single width
    // code in the option word.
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
    // CS stays inactive and CLK never moves, so there is nothing to decode and no row.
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
    // 1104 bytes are 368 pixels of three bytes, exactly one row, and each pixel reads 1, 2, 3.
    for (int i = 0; i < 1104; ++i)
        t.byteOnLines(uint32_t(i % 3 + 1), 4, false);
    t.cs(false);
    t.wait(8);
    // CS goes active and back without a clock edge, so this transaction holds no byte.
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
    // 54 bytes of headers, then 368 * 3 = 1104 bytes for the row. That is a multiple of 4 already,
    // so the row has no padding.
    ASSERT_EQ(bmp.size(), 54 + 368 * 3);
    EXPECT_EQ(uint8_t(bmp[18]) | uint8_t(bmp[19]) << 8, 368);
    // A negative height marks a bitmap stored from the top row down. The highest byte is made
    // unsigned before the shift because 0xFF << 24 does not fit an int.
    EXPECT_EQ(int32_t(uint8_t(bmp[22]) | uint8_t(bmp[23]) << 8 | uint8_t(bmp[24]) << 16 | uint32_t(uint8_t(bmp[25])) << 24), -1);
    // R, B, G = 1, 2, 3 arrive; the file holds blue, green, red.
    EXPECT_EQ(QByteArray(bmp.constData() + 54, 3), QByteArray("\x02\x03\x01", 3));
    // QDir sorts by name, and comparing the whole list also shows that no file with number 1 was
    // written.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"VqQSPI_0.bmp", "VqQSPI_2.bmp"}));

    // A folder that is not there fails the decode.
    folder += "/missing";
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    report(t, qspitest::options(qspitest::kRisingEdge, 2, kUseCS | kImageRestoration, kCmdAddr));
    EXPECT_TRUE(m_decoder.failed());
    // The store outlives the test, so a folder left in it would reach the tests that follow.
    vqplugin::resetMsgStore();
}

// A display stream of 2 x 1 pictures: data before any sync gives no code;
// the second VSYNC ends the frame, whose file is written at the next change,
// and the rest of that transaction starts the next picture.
TEST_F(QspiReport, DisplayStreamFrames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray folder = dir.path().toUtf8();
    vqplugin::setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.constData());
    Traffic t;
    // Sends a 32-bit command on D0, highest byte first, and returns where each byte begins:
    // 0x11223344 goes out as 11, 22, 33, 44.
    const auto command = [&](uint32_t c) {
        std::vector<int64_t> at;
        for (int i = 0; i < 4; ++i)
            at.push_back(t.byteOnOne(c >> (24 - 8 * i) & 0xFF, false));
        return at;
    };
    t.cs(true);
    command(0x01020304);
    t.byteOnLines(0xAA, 4, true);
    t.cs(false);
    t.cs(true);
    const auto vsync = command(0x11223344);
    for (uint32_t b = 1; b <= 6; ++b)
        t.byteOnLines(b, 4, true);
    t.cs(false);
    // Without a pause the two VSYNC ends lie 536 samples apart.
    t.wait(1000000 - 536);
    t.cs(true);
    const auto vsync2 = command(0x11223344);
    // The 536 samples are 88 left of the fourth command byte after its first edge, 6 * 24 = 144
    // for the data, 4 for each of the two CS changes, and 3 * 96 + 8 = 296 up to the same edge of
    // the second command.
    EXPECT_EQ(vsync2[3] - vsync[3], 1000000);
    for (uint32_t b : {7u, 8u, 9u})
        t.byteOnLines(b, 4, true);
    t.cs(false);
    t.install();
    // report() would put the default image words back, so its steps are repeated here with the
    // changes in between.
    fakehost::initContext(&m_ctx, &m_abort);
    writeDefaults(&m_ctx);
    // Bit 0 selects the display stream. Clearing bits 4 to 6 sets the pixel format to 0, which
    // takes three bytes a pixel, so the six bytes after the first VSYNC fill one 2 x 1 picture.
    m_ctx.settingWords[kImageFlagsWord] = int32_t((uint32_t(m_ctx.settingWords[kImageFlagsWord]) & ~0x73u) | 1u);
    m_ctx.settingWords[kImageWidthWord] = 2;
    m_ctx.settingWords[kImageHeightWord] = 1;
    m_ctx.settingWords[kImageCommand1Word] = 0x11223344;
    m_ctx.settingWords[kImageCommand2Word] = 0x55667788;
    uint32_t words[kWordCount];
    for (int i = 0; i < kWordCount; ++i)
        words[i] = uint32_t(m_ctx.settingWords[i]);
    // The changed image words no longer match the stored checksum, and a block that fails it does
    // not count. The option word set afterwards is not covered.
    const int sum = checksumIndex(words);
    m_ctx.settingWords[sum] = int32_t(blockChecksum(words, sum));
    m_ctx.settingWords[kOptionWord] =
        int32_t(qspitest::options(qspitest::kRisingEdge, 2, kUseCS | kImageRestoration, kCmdAddr));
    m_ctx.sampleRate = 100000000;
    m_ctx.reportTextCallback = fakehost::reportText;
    strcpy(m_ctx.reportName, "QSPITEST");
    fakehost::reportPieces().clear();
    m_decoder.analysis(&m_ctx);
    ASSERT_FALSE(m_decoder.failed());
    // A row per command: its 4 bytes, the sync information, then its data.
    const auto rows = fakehost::takeReportRows();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows)
        ASSERT_EQ(row.cells.size(), 12u);
    EXPECT_EQ(rows[0].cells[0], "01020304");
    EXPECT_EQ(rows[0].cells[11], "");
    EXPECT_EQ(rows[1].cells[0], "11223344");
    EXPECT_EQ(rows[1].cells[11], "VSYNC");
    EXPECT_EQ(rows[1].cells[2], "01");
    char fps[64];
    // 1,000,000 samples at 100 MHz are 10 ms, so the text reads "VSYNC, 100.000000 FPS". The first
    // VSYNC has no earlier one to measure from and shows no rate.
    snprintf(fps, sizeof fps, "VSYNC, %3.6f FPS", 1e8 / double(vsync2[3] - vsync[3]));
    EXPECT_EQ(rows[2].cells[11], fps);
    // In a command code the low byte is the value, the next byte its place from 0 to 3, and bit 16
    // marks the byte that completes a VSYNC: 0xB0010344 is the fourth byte, 44.
    std::vector<uint32_t> codes;
    for (int64_t i = 0; i < m_decoder.itemCount(); ++i)
        codes.push_back(m_decoder.codes.at(i));
    // One idle marker at each change to CS inactive, the range's two around them.
    const std::vector<uint32_t> want = {0xF0000000, 0xB0000001, 0xB0000102, 0xB0000203, 0xB0000304, 0xF0000000,
                                        0xB0000011, 0xB0000122, 0xB0000233, 0xB0010344, 0xE0000001, 0xE0000002,
                                        0xE0000003, 0xE0000004, 0xE0000005, 0xE0000006, 0xF0000000, 0xB0000011,
                                        0xB0000122, 0xB0000233, 0xB0010344, 0xE0000007, 0xE0000008, 0xE0000009,
                                        0xF0000000, 0xF0000000};
    EXPECT_EQ(codes, want);
    // Item 6 is the first VSYNC byte: the opening marker, four bytes of the first command and an
    // idle marker come before it.
    EXPECT_EQ(m_decoder.positions.at(6), vsync[0]);
    // Bitmap rows are padded to a multiple of 4: two pixels take 6 bytes and become 8. The second
    // picture received one pixel, whose 3 bytes become 4.
    EXPECT_EQ(QFile(dir.path() + "/VqQSPI_0.bmp").size(), 54 + 8);
    EXPECT_EQ(QFile(dir.path() + "/VqQSPI_1.bmp").size(), 54 + 4);
    vqplugin::resetMsgStore();
}

} // namespace
} // namespace qspi
