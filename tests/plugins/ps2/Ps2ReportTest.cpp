// The report rows of each mode, cell for cell with their colour pairs and
// times, and the Matlab file of Other mode byte for byte (and read back by
// octave where it is installed).
#include "Ps2Kit.h"

#include "engine/plugins/PluginUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <string>

using namespace ps2test;

namespace {

// A row as "<colour pair of each cell> <cells joined by |>".
std::string ps2RowText(const fakehost::ReportRow& r) {
    std::string pairs, cells;
    // Each colour pair becomes one digit, so pairs must stay between 0 and 9 for a row's text to
    // be clear.
    for (int p : r.pairs)
        pairs += char('0' + p);
    // Empty cells are kept, so a row whose last cell is empty ends in "|".
    for (size_t i = 0; i < r.cells.size(); ++i)
        cells += (i ? "|" : "") + r.cells[i];
    return pairs + " " + cells;
}

} // namespace

class Ps2ReportTest : public Ps2PluginTest {
protected:
    void SetUp() override {
        Ps2PluginTest::SetUp();
        // A failed assertion in the base `SetUp` leaves just that function; without this check the
        // lines below would go on with a plug-in that wasn't loaded.
        ASSERT_FALSE(HasFatalFailure());
        m_ctx.reportTextCallback = fakehost::reportText;
        strcpy(m_ctx.reportName, "Ps2TestReport");
        fakehost::takeReportRows();
    }
    // The rows arrive through the callback while `decode` runs, so its items are dropped here. The
    // capture stays installed, and a test can call this again with other options on the same
    // traffic.
    std::vector<fakehost::ReportRow> report(uint32_t options) {
        setOptions(options);
        fakehost::reportPieces().clear();
        decode();
        return fakehost::takeReportRows();
    }
    std::vector<std::string> rowTexts(const std::vector<fakehost::ReportRow>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows)
            out.push_back(ps2RowText(r));
        return out;
    }
};

TEST_F(Ps2ReportTest, KeyboardRows) {
    Ps2Line l;
    const auto host = [&](uint8_t b) {
        l.idle(500);
        return l.host(b);
    };
    const auto device = [&](uint8_t b) {
        l.idle(500);
        return l.device(b);
    };
    const Frame typematic = host(0xF3);
    device(0xFA);
    const Frame rate = host(0x2B);
    device(0xFA);
    host(0xED);
    device(0xFA);
    const Frame leds = host(0x05);
    device(0xFA);
    // The 10 ms pauses set the key codes apart from the answer before them and from each other,
    // while the bytes of a burst lie 300 samples apart and share a row.
    l.idle(10000);
    const std::vector<Frame> up = l.burst({0xE0, 0xF0, 0x75});
    l.idle(10000);
    // Nine codes in one burst: the first eight fill a row with no text, and the ninth, 0x32, goes
    // to a row of its own.
    l.burst({0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x32});
    l.install();
    const std::vector<fakehost::ReportRow> rows = report(0x210046u); // Keyboard, set 3
    // The parameters are read bit by bit. 0x2B is 0 01 01011: bit 7 is 0, delay 1 is 500 ms and
    // rate 11 is 10.9 Hz. 0x05 is 101, so CapsLock and ScrollLock are set and NumberLock is not.
    const std::vector<std::string> expected = {
        "000 Host to Device Command|F3|Set Typematic Rate and Delay",
        "111 Device Response|FA|ACK",
        "000 Set Typematic Rate and Delay Parameter|2B|[7]    Must be 0: 0",
        "444 ||[6:5]  Delay before keys repeat: 500 ms",
        "444 ||[4:0]  Repeat Rate: 10.9 Hz",
        "111 Device Response|FA|ACK",
        "000 Host to Device Command|ED|Set LEDs",
        "111 Device Response|FA|ACK",
        "000 Set LEDs Parameter|05|[2]    CapsLock: Set",
        "444 ||[1]    NumberLock: Not Set",
        "444 ||[0]    ScrollLock: Set",
        "111 Device Response|FA|ACK",
        "111 Device to Host|E0 F0 75 |Not in Table", // set 3 has no extended keys
        "555 Device to Host|1C 1C 1C 1C 1C 1C 1C 1C |",
        "444 |32 |Unknown Key Code",
    };
    EXPECT_EQ(rowTexts(rows), expected);
    ASSERT_EQ(rows.size(), expected.size());
    EXPECT_EQ(rows[0].time, typematic.start);
    EXPECT_EQ(rows[2].time, rate.start);
    // A continuation row carries the time of the frame it explains, here the start of the 0x2B
    // frame.
    EXPECT_EQ(rows[4].time, rate.start);
    EXPECT_EQ(rows[10].time, leds.start);
    EXPECT_EQ(rows[12].time, up[0].start);
    EXPECT_EQ(rows[13].time, up[0].start) << "a long sequence keeps the previous row's time";

    // The same release in set 2 has its name.
    EXPECT_EQ(rowTexts(report(0x110046u))[12], "111 Device to Host|E0 F0 75 |Up Arrow released");
}

TEST_F(Ps2ReportTest, MouseRowsWithSignedMovements) {
    Ps2Line l;
    l.idle(500);
    l.host(0xE8);
    l.idle(500);
    l.device(0xFA);
    l.idle(500);
    // The resolution is taken from this traffic: parameter 1 means 2 counts/mm, and the movements
    // further down are divided by it.
    l.host(0x01);
    l.idle(500);
    l.device(0xFA);
    l.idle(10000);
    // Byte 1, 0x28, has the Y sign (bit 5) and the fixed bit 3 set. X is 5 counts, 5 / 2 = 2 mm; Y
    // is 0xF6 - 256 = -10 counts, so -5 mm.
    const std::vector<Frame> packet = l.burst({0x28, 0x05, 0xF6});
    l.install();
    const std::vector<fakehost::ReportRow> rows = report(0x020046u); // Mouse, standard
    const std::vector<std::string> expected = {
        "000 Host to Device Command|E8|Set Resolution",
        "111 Device Response|FA|ACK",
        "000 Set Resolution Parameter|01|Set Resolution: 2 counts/mm",
        "111 Device Response|FA|ACK",
        "111 Device to Host|28 05 F6 |Byte 1: 28h",
        "444 ||[7]    Y Overflow bit: 0",
        "444 ||[6]    X Overflow bit: 0",
        "444 ||[5]    Y Sign Bit: 1",
        "444 ||[4]    X Sign Bit: 0",
        "444 ||[3]    Always 1: 1",
        "444 ||[2]    Middle Btn: Not Clicked",
        "444 ||[1]    Right Btn: Not Clicked",
        "444 ||[0]    Left Btn: Not Clicked",
        "444 ||Byte 2: 05h",
        "444 ||[7:0] X Movement: 2 mm",
        "444 ||Byte 3: F6h",
        "444 ||[7:0] Y Movement: -5 mm",
    };
    EXPECT_EQ(rowTexts(rows), expected);
    ASSERT_EQ(rows.size(), expected.size());
    // Row 16 is the packet's last, the Y movement, and still has the time of the packet's first
    // byte.
    EXPECT_EQ(rows[16].time, packet[0].start);
}

// Movements at the ends of their range and ones the resolution divides
// toward zero, a packet each after Set Resolution.
TEST_F(Ps2ReportTest, MouseMovementTexts) {
    struct Case {
        uint8_t resolution, b1, b2, b3;
        const char* x;
        const char* y;
    };
    // Resolutions 0, 2 and 3 stand for 1, 4 and 8 counts/mm, and a sign bit in byte 1 (0x10 for X,
    // 0x20 for Y) takes 256 off the movement byte. Row 2: 0x00 with the sign is -256. Row 3: 0xFF
    // - 256 = -1, and -1 / 8 gives 0; 0x01 - 256 = -255, and -255 / 8 gives -31. Row 4: 100 / 4 =
    // 25 and 3 / 4 = 0.
    const Case cases[] = {
        {0, 0x08, 0xFF, 0x00, "[7:0] X Movement: 255 mm", "[7:0] Y Movement: 0 mm"},
        {0, 0x38, 0x00, 0xFF, "[7:0] X Movement: -256 mm", "[7:0] Y Movement: -1 mm"},
        {3, 0x38, 0xFF, 0x01, "[7:0] X Movement: 0 mm", "[7:0] Y Movement: -31 mm"},
        {2, 0x08, 0x64, 0x03, "[7:0] X Movement: 25 mm", "[7:0] Y Movement: 0 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        Ps2Line l;
        l.idle(500);
        l.host(0xE8);
        l.idle(500);
        l.device(0xFA);
        l.idle(500);
        l.host(c.resolution);
        l.idle(500);
        l.device(0xFA);
        l.idle(10000);
        l.burst({c.b1, c.b2, c.b3});
        l.install();
        const std::vector<std::string> rows = rowTexts(report(0x020046u));
        // Four rows for the command, its parameter and the two answers, nine for byte 1 and two
        // each for bytes 2 and 3; X is then row 14 and Y row 16.
        ASSERT_EQ(rows.size(), 17u);
        EXPECT_EQ(rows[14], std::string("444 ||") + c.x);
        EXPECT_EQ(rows[16], std::string("444 ||") + c.y);
    }
}

TEST_F(Ps2ReportTest, OtherRowsWithParityAckAndAscii) {
    Ps2Line l;
    l.idle(500);
    const Frame a = l.device(0x41);
    l.idle(500);
    const Frame quote = l.device(0x22, true);
    l.idle(500);
    const Frame host = l.host(0xED, 1);
    l.idle(500);
    l.device(0x07);
    l.install();
    const std::vector<fakehost::ReportRow> rows = report(0x040046u);
    // The leading digits colour the six cells in turn. The third is parity, 2 when right and 5
    // when wrong; the fourth is the acknowledge, 5 for the host frame whose acknowledge bit is 1.
    // 0x07 has three ones, so its parity bit 0 is right and keeps 2. Bytes without a printable
    // ASCII character, 0xED and 0x07, show a dot.
    const std::vector<std::string> expected = {
        "112111 Device To Host|41|1||A|",
        "115111 Device To Host|22|0||\"|", // a wrong parity bit; the quote as it is
        "002500 Host To Device|ED|1|1|.|",
        "112111 Device To Host|07|0||.|",
    };
    EXPECT_EQ(rowTexts(rows), expected);
    ASSERT_EQ(rows.size(), 4u);
    // Rows of Other mode are timed at the first data bit, unlike the Keyboard and Mouse rows,
    // which take the start bit.
    EXPECT_EQ(rows[0].time, a.data);
    EXPECT_EQ(rows[1].time, quote.data);
    EXPECT_EQ(rows[2].time, host.data);
}

TEST_F(Ps2ReportTest, NoReportWhenTheHostAsksForNone) {
    Ps2Line l;
    l.device(0x41);
    l.install();
    m_ctx.displayFlags = 0x200;
    EXPECT_TRUE(report(0x040046u).empty());
    // The joined text is checked as well as the rows, so a header written on its own would also be
    // noticed.
    EXPECT_EQ(fakehost::joinedReport(), "");
}

TEST_F(Ps2ReportTest, MatlabFileOfOtherMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto setMsgInfo = m_lib.fn<PFN_SetMsgInfo>("SetMsgInfo");
    ASSERT_TRUE(setMsgInfo);
    const std::string folder = dir.path().toStdString() + "/";
    // The folder is passed with its closing slash, and before the first report, since that is the
    // run that writes the file into it.
    setMsgInfo(VQ_MSG_WORKING_DIRECTORY, folder.c_str());
    Ps2Line l;
    // 200 + 700 puts the device frame at 900 and its first data bit at 1000, or 0.001000 s. That
    // frame ends at 1780; after 500 idle and 100 of low clock the host frame starts at 2380 and
    // its first data bit is taken at 2460, or 0.002460 s.
    l.idle(700);
    l.device(0x41); // its first data bit at 1000
    l.idle(500);
    l.host(0xED);
    l.install();
    report(0x0C0046u); // Other mode, Export Matlab File
    QFile file(dir.filePath("PS2_Matlab.m"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "Time = [0.001000; 0.002460; ];\n"
                                            "Description = ['DH'; 'HD'; ];\n"
                                            "Data = ['41'; 'ED'; ];\n");
    file.close();

    // Without the export bit the file stays as it was.
    ASSERT_TRUE(file.remove());
    report(0x040046u);
    EXPECT_FALSE(file.exists());

    const QString octave = QStandardPaths::findExecutable(QStringLiteral("octave"));
    if (octave.isEmpty())
        GTEST_SKIP() << "octave is not installed";
    // Writes the file again for octave, as it was removed above.
    report(0x0C0046u);
    QProcess p;
    // Octave runs `PS2_Matlab` by name, which it finds because the file lies in its working
    // directory.
    p.setWorkingDirectory(dir.path());
    p.start(octave,
            {"--no-gui", "--quiet", "--eval",
             "PS2_Matlab; printf('%d %.6f %s %s\\n', numel(Time), Time(2), Description(2,:), Data(1,:))"});
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(p.readAllStandardOutput().trimmed().toStdString(), "2 0.002460 HD 41");
}

// In stream mode the report runs to the last item the host's streams hold
// (a live host need not set the abort flag): it returns with its header.
TEST_F(Ps2ReportTest, StreamReportEndsAtTheStreamsItems) {
    Ps2Line l;
    l.device(0x41);
    l.idle(500);
    l.host(0xED);
    l.install();
    setOptions(0x040046u);
    // `decode` isn't used in this test, so the capture's end is put into the context by hand.
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const auto reportProc = m_lib.fn<PFN_ReportProc>("ReportProc");
    ASSERT_TRUE(reportProc);
    fakehost::StreamHost host;
    const HostStreamTable table = fakehost::streamTable(host);
    ASSERT_EQ(initProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 1;
    EXPECT_EQ(decodeProc(&m_ctx, &table), 1);
    // Five items for the device frame, six for the host frame with its acknowledge, and the
    // closing idle item.
    EXPECT_EQ(host.streams[1].size(), 12u);
    // Cleared between the two calls, so that the text checked below comes from `reportProc` alone.
    fakehost::reportPieces().clear();
    EXPECT_EQ(reportProc(&m_ctx, &table), 1);
    m_ctx.streamWord = 0;
    EXPECT_NE(fakehost::joinedReport().find("Clock,Description,Data(h),Parity,ACK,ASCII,Information"),
              std::string::npos);
    // Shows that the report came to its end by itself, with the abort flag still 0.
    EXPECT_EQ(m_abort, 0);
}
