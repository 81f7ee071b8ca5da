// The program itself, started offscreen on the simulated instruments with an
// I2C scene, driven by a client over its local socket as another program
// would drive it: pages, the capture road with its progress, the window's
// geometry, file saves and loads, the failure statuses of the commands, pages
// on a second instrument, refused numbers and a file named on the command
// line that does not open.
#include "tests/app/remote/RemoteProgramKit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QUuid>

#include <vector>

#include <sys/stat.h>

namespace {

struct StatusCase {
    int page; // 0 none, 1 an LA page, 2 an LA and a PA page (the PA one active)
    QString command;
    const char* answer; // "result/status"
};

} // namespace

TEST_F(RemoteProgramTest, ClientDrivesPagesCaptureWindowAndFiles) {
    launch();
    if (HasFatalFailure())
        return;
    // Every precondition and parameter failure of the commands, by the pages
    // open when they are asked.
    const StatusCase cases[] = {
        {0, "*IDN?", "2/1002"},
        {0, "*FILE:CLOSE -ALL", "2/1002"},
        {0, "*FILE:SAVE -WAVEFILE x.sxw", "2/1002"},
        {0, "*FILE:SELECTPAGE 0", "2/1002"},
        {0, "*LA:CAPTURE:START", "2/1002"},
        {0, "*LA:CAPTURE:STATUS?", "2/1002"},
        {0, "*LA:DECODEREPORT:DATA? 0 0", "2/1002"},
        {0, "*PA:CAPTURE:STOP", "2/1002"},
        {0, "*PA:REPORT:DATA? 0 0", "2/1002"},
        {0, "*WINDOW:SIZE?", "2/1002"},
        {0, "*WINDOW:SIZE 800x600", "2/1002"},
        {0, "*FILE:ADDPAGE", "2/1015"},
        {0, "*FILE:ADDPAGE XY", "2/13"},
        {0, "*FILE:LOAD", "2/1010"},
        {0, "*FILE:LOAD " + dir.path() + "/missing.sxw", "2/1010"},
        {0, "*FILE:LOADLOG:SPLITCNT?", "2/1000"},
        {0, "*FILE", "2/9998"},
        {1, "*PA:CAPTURE:START", "2/1006"},
        {1, "*PA:REPORT:ROWCOUNT?", "2/1006"},
        {1, "*LA:CAPTURE:STOP", "2/1012"},
        {1, "*LA:DECODEREPORT:DATA? 0 0", "2/1007"},
        {1, "*LA:DECODEREPORT:NAME?", "2/1007"},
        {1, "*LA:DECODEREPORT:SELECT 0", "2/1014"},
        {1, "*LA:DECODEREPORT:SELECT", "2/1015"},
        {1, "*LA:CUSTOMIZEDREPORT:COLUMNHEADER? 0", "2/1013"}, // the panel's table exists
        {1, "*LA:TRANSITIONREPORT:ROWCOUNT?", "2/1018"},
        {1, "*LA:TRANSITIONREPORT:SELECT X NOSUCH", "2/1020"},
        {1, "*LA:MEASUREMENTREPORT:DATA? 0 0", "2/1019"},
        {1, "*LA:CONNECTION:SKEW", "2/9998"},
        {1, "*LA:FOO", "2/9998"},
        {1, "*LA:I_CAPTURE:SAMPLERATE", "2/13"},
        {1, "*LA:I_CAPTURE:SAMPLERATE -5M", "2/1028"},
        {1, "*LA:I_CAPTURE:CHANNELWIDTH abc", "2/13"},
        {1, "*LA:I_CAPTURE:CHANNELWIDTH?", "2/2"},
        {1, "*LA:I_CAPTURE:SELECTSLOTB 3", "0/0"},
        {1, "*LA:I_CAPTURE:TRANSITIONALSTORAGE x", "2/13"},
        {1, "*LA:I_CAPTURE:TRIGGERTYPE", "2/13"},
        {1, "*LA:I_CAPTURE:TRIGGERTYPE NoSuchType", "2/13"},
        {1, "*LA:WINDOWSIZE:WAVEFORMSIZE -1", "2/1015"},
        {1, "*LA:WINDOWSIZE:REPORTSIZE", "2/1015"},
        {1, "*FILE:SELECTPAGE 1", "2/1014"},
        {1, "*FILE:SELECTPAGE -1", "2/1014"},
        {1, "*FILE:SELECTPAGE", "2/1015"},
        {1, "*FILE:SAVE", "2/1009"},
        {1, "*FILE:SAVE -TRANSTEXT", "2/1010"},
        {1, "*FILE:SAVE -WAVEFILE x.sxw -START A", "2/1009"},
        {1, "*FILE:SAVE -WAVEFILE " + dir.path() + "/no/such/folder/x.sxw", "2/2"},
        {1, "*FILE:SAVEIMAGE", "2/1017"},
        {1, "*FILE:SAVEIMAGE " + dir.path() + "/no/such/folder/x.png", "2/1017"},
        {1, "*FILE:CLOSE", "2/1015"},
        {1, "*FILE:CLOSE -SOME", "2/1015"},
        {1, "*WINDOW:SIZE", "2/1015"},
        {1, "*WINDOW:SIZE big", "2/1015"},
        {1, "*WINDOW:SCREEN", "2/1015"},
        {2, "*LA:CAPTURE:START", "2/1005"},
        {2, "*LA:DECODEREPORT:DATA? 0 0", "2/1005"},
        {2, "*LA:WINDOWSIZE:REPORTSIZE 10", "2/1005"},
        {2, "*PA:CAPTURE:STOP", "2/1012"},
        {2, "*PA:REPORT:DATA? 0", "2/1015"},
        {2, "*PA:REPORT:DATA? 0 0", "2/1013"},
        {2, "*FILE:SELECTPAGE 2", "2/1014"},
    };
    int pages = 0;
    for (const StatusCase& c : cases) {
        if (c.page > pages) {
            ASSERT_EQ(c.page, pages + 1);
            EXPECT_EQ(client.text("*STB?"), "1");
            EXPECT_EQ(status(pages == 0 ? "*FILE:ADDPAGE LA" : "*FILE:ADDPAGE PA"), "0/0");
            if (pages == 0) {
                const QString idn = client.text("*IDN?");
                EXPECT_TRUE(QRegularExpression("^Model: \\S+, Serial No\\.: \\S+;$").match(idn).hasMatch())
                    << idn.toStdString();
            }
            pages = c.page;
        }
        EXPECT_EQ(status(c.command), c.answer) << "pages " << pages << ": " << c.command.toStdString();
    }
    EXPECT_EQ(status("*FILE:SELECTPAGE 0"), "0/0");
    EXPECT_EQ(client.text("*LA:I_CAPTURE:CHANNELWIDTHLIST?"), "16");

    // The capture road: rate, trigger type, start, progress until the end.
    EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 50M"), "0/0");
    EXPECT_EQ(client.text("*LA:I_CAPTURE:SAMPLERATE?"), "50MHz");
    EXPECT_EQ(status("*LA:I_CAPTURE:TRIGGERTYPE \"Free Run\""), "0/0");
    EXPECT_EQ(status("*LA:CAPTURE:START"), "0/0");
    const QString again = status("*LA:CAPTURE:START");
    // Refused while it runs: the LA window reports itself busy during a capture,
    // so the busy precondition answers before the handler's 1011.
    EXPECT_TRUE(again == "2/1004" || again == "2/1011" || again == "0/0") << again.toStdString();
    QStringList states, progress;
    ASSERT_TRUE(waitText("*LA:CAPTURE:STATUS?", {"Capture Finished", "Analysis Finished"}, 60000, &states));
    for (const QString& s : states)
        EXPECT_TRUE(QRegularExpression("^[A-Z][A-Za-z -]+$").match(s).hasMatch()) << s.toStdString();
    const QString p = client.text("*LA:CAPTURE:PROGRESS?");
    EXPECT_TRUE(p == "0.0%" || p == "0") << p.toStdString();
    EXPECT_TRUE(waitText("*STB?", "1"));
    const QString trig = client.text("*LA:CAPTURE:TRIGGERED?");
    EXPECT_TRUE(trig == "0" || trig == "1") << trig.toStdString();
    EXPECT_EQ(status("*LA:CAPTURE:STOP"), "2/1012");

    // The main window's size: one no screen holds, or below what the pages
    // need, is refused and the program lives on. (With the PA page open the
    // window needs more height than the offscreen screen's 600 pixels; sizes
    // it takes are the in-process tests' part.)
    const QString size = client.text("*WINDOW:SIZE?");
    EXPECT_EQ(status("*WINDOW:SIZE 100000x100000"), "2/1015");
    EXPECT_EQ(status("*WINDOW:SIZE size=0x0"), "2/1015");
    EXPECT_EQ(client.text("*WINDOW:SIZE?"), size);
    EXPECT_EQ(client.text("*WINDOW:SCREEN?"), "0");
    EXPECT_EQ(status("*WINDOW:SCREEN 0"), "0/0");
    EXPECT_EQ(status("*WINDOW:HIDE"), "0/0");
    EXPECT_EQ(status("*WINDOW:SHOW"), "0/0");
    EXPECT_EQ(status("*LA:WINDOWSIZE:REPORTSIZE 100"), "0/0");

    // Files, under the names the client gives.
    const QString image = dir.path() + "/window.png";
    EXPECT_EQ(status("*FILE:SAVEIMAGE " + image), "0/0");
    EXPECT_TRUE(QFile::exists(image));
    const QString capture = dir.path() + "/capture.sxw";
    EXPECT_EQ(status("*FILE:SAVE -WAVEFILE " + capture), "0/0");
    EXPECT_TRUE(QFile::exists(capture));
    EXPECT_EQ(status("*FILE:LOAD " + capture), "0/0");
    EXPECT_EQ(status("*FILE:SELECTPAGE 2"), "0/0");
    EXPECT_EQ(status("*FILE:SELECTPAGE 0"), "0/0");

    // Pages close without questions.
    EXPECT_EQ(status("*FILE:CLOSE -CURRENT"), "0/0");
    EXPECT_EQ(status("*FILE:CLOSE -ALL"), "0/0");
    EXPECT_TRUE(waitText("*WINDOW:SIZE?", "<2/1002>"));
    EXPECT_EQ(program.state(), QProcess::Running);
}

namespace {

// The program on the simulated instrument whose PA read queue hands out a
// word file of the test's own: I2C transfers around a data-lost mark.
class RemoteProgramPaTest : public RemoteProgramTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Protocol words (START, byte, STOP) and time words (11, ticks);
        // bit 29 of a time word marks lost data.
        const quint32 S = 0x80000800u, P = 0x80000200u;
        auto B = [](quint32 byte, bool nack = false) { return 0x80001000u | byte << 1 | (nack ? 1u : 0u); };
        auto T = [](quint32 ticks) { return 0xC0000000u | ticks; };
        std::vector<quint32> words;
        auto add = [&](std::initializer_list<quint32> w) { words.insert(words.end(), w); };
        add({T(50), S, B(0x78), B(0xA5), B(0x5A), P});       // write 3C: A5 5A
        add({T(50), S, B(0x79), B(0xC3), B(0x3C, true), P}); // read 3C: C3 3C
        add({T(50) | 0x20000000u});                          // lost data
        add({T(50), S, B(0x78), B(0x01), P});                // write 3C: 01
        const QString path = dir.path() + "/pa.words";
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(words.data()), qint64(words.size() * 4)); // little-endian host
        f.close();
        qputenv("VQ_SIM_WORDS", path.toUtf8());
        launch();
        qunsetenv("VQ_SIM_WORDS");
    }

    // Every cell of the PA report, row by row ("|" between cells).
    QStringList paTable() {
        QStringList lines;
        const int rows = client.text("*PA:REPORT:ROWCOUNT?").toInt();
        const int columns = client.text("*PA:REPORT:COLUMNCOUNT?").toInt();
        for (int r = 0; r < rows; ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << client.text(QString("*PA:REPORT:DATA? %1 %2").arg(r).arg(c));
            lines << cells.join('|');
        }
        return lines;
    }
};

// The cells after the time column of the rows that carry text.
QStringList withoutTimes(const QStringList& table) {
    QStringList out;
    for (const QString& line : table)
        out << line.section('|', 1);
    return out;
}

} // namespace

TEST_F(RemoteProgramPaTest, PaPageShowsTheI2cLayoutLiveAfterStopAndAfterReopen) {
    EXPECT_EQ(status("*FILE:ADDPAGE PA"), "0/0");
    // A new page takes its protocol: the I2C layout before any capture.
    EXPECT_EQ(client.text("*PA:REPORT:COLUMNCOUNT?").toStdString(), "7");
    EXPECT_EQ(client.text("*PA:REPORT:ROWCOUNT?").toStdString(), "0");

    // The transfers, the data-lost mark in the last column and the start
    // row, in the layout with the Error column that the decoder takes.
    const QStringList expected = {
        "||||||*** Capture Started", "||||||* = NACK",      "Start|3C|Wr|A5 5A |.Z|| ",
        "Start|3C|Rd|C3 3C* |.<|| ", "||||||*** Data Lost", "Start|3C|Wr|01 |.|| ",
    };
    EXPECT_EQ(status("*PA:CAPTURE:START"), "0/0");
    QStringList live;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 20000) {
        live = paTable();
        if (live.size() >= expected.size())
            break;
        QThread::msleep(50);
    }
    EXPECT_EQ(client.text("*STB?").toStdString(), "0"); // still capturing
    EXPECT_EQ(client.text("*PA:REPORT:COLUMNCOUNT?").toStdString(), "8");
    EXPECT_EQ(withoutTimes(live).join('\n').toStdString(), expected.join('\n').toStdString());

    EXPECT_EQ(status("*PA:CAPTURE:STOP"), "0/0");
    ASSERT_TRUE(waitText("*STB?", "1"));
    const QStringList stopped = paTable();
    ASSERT_EQ(stopped.size(), expected.size() + 1);
    EXPECT_EQ(stopped.mid(0, expected.size()).join('\n').toStdString(),
              live.mid(0, expected.size()).join('\n').toStdString());
    EXPECT_EQ(stopped.last().section('|', 1).toStdString(), "||||||*** Capture Stopped");

    // Saved, closed and opened again: the same table, cell by cell.
    const QString file = dir.path() + "/pa.sxw";
    EXPECT_EQ(status("*FILE:SAVE -WAVEFILE " + file), "0/0");
    EXPECT_EQ(status("*FILE:CLOSE -ALL"), "0/0");
    EXPECT_TRUE(waitText("*WINDOW:SIZE?", "<2/1002>"));
    EXPECT_EQ(status("*FILE:LOAD " + file), "0/0");
    ASSERT_TRUE(waitText("*STB?", "1"));
    EXPECT_EQ(client.text("*PA:REPORT:COLUMNCOUNT?").toStdString(), "8");
    EXPECT_EQ(paTable().join('\n').toStdString(), stopped.join('\n').toStdString());
}

TEST_F(RemoteProgramTest, EachPageDrivesTheInstrumentItNames) {
    launch(2);
    if (HasFatalFailure())
        return;
    const QString first = "Model: SX475B, Serial No.: VQSIM0001;";
    const QString second = "Model: SX475B, Serial No.: VQSIM0002;";

    // A serial that no instrument has adds no page.
    EXPECT_EQ(status("*FILE:ADDPAGE LA -SN VQSIM0009"), "2/1027");
    EXPECT_EQ(status("*IDN?"), "2/1002");
    EXPECT_EQ(status("*FILE:ADDPAGE LA"), "0/0");
    EXPECT_EQ(client.text("*IDN?"), first);
    EXPECT_EQ(status("*FILE:ADDPAGE LA -SN VQSIM0002"), "0/0");
    EXPECT_EQ(client.text("*IDN?"), second);

    // A capture on the second instrument ends, with data.
    EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 50M"), "0/0");
    EXPECT_EQ(status("*LA:CAPTURE:START"), "0/0");
    ASSERT_TRUE(waitText("*LA:CAPTURE:STATUS?", {"Capture Finished", "Analysis Finished"}, 60000));
    EXPECT_TRUE(waitText("*STB?", "1"));
    EXPECT_EQ(status("*LA:TRANSITIONREPORT:SELECT -ALL"), "0/0");
    EXPECT_GT(number("*LA:TRANSITIONREPORT:ROWCOUNT?"), 10);
    EXPECT_FALSE(client.text("*LA:TRANSITIONREPORT:DATA? 1 0").startsWith('<'));
    EXPECT_EQ(status("*LA:TRANSITIONREPORT:DATA? 1 x"), "2/1013"); // no cell, not cell 0
    EXPECT_EQ(client.text("*IDN?"), second);

    // The pages keep their instruments as they take turns.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(status("*FILE:SELECTPAGE 0"), "0/0");
        EXPECT_EQ(client.text("*IDN?"), first) << round;
        EXPECT_EQ(status("*FILE:SELECTPAGE 1"), "0/0");
        EXPECT_EQ(client.text("*IDN?"), second) << round;
    }

    // A PA page added after the LA pages captures on its instrument.
    EXPECT_EQ(status("*FILE:ADDPAGE PA"), "0/0");
    EXPECT_EQ(client.text("*IDN?"), first);
    EXPECT_EQ(status("*PA:CAPTURE:START"), "0/0");
    QElapsedTimer t;
    t.start();
    while (number("*PA:REPORT:ROWCOUNT?") <= 0 && t.elapsed() < 30000)
        QThread::msleep(50);
    EXPECT_GT(number("*PA:REPORT:ROWCOUNT?"), 0);
    EXPECT_EQ(status("*PA:CAPTURE:STOP"), "0/0");
    EXPECT_TRUE(waitText("*STB?", "1"));
    EXPECT_GT(number("*PA:REPORT:ROWCOUNT?"), 0);
    EXPECT_EQ(status("*PA:REPORT:DATA? 0 x"), "2/1013");

    EXPECT_EQ(status("*FILE:SELECTPAGE 1"), "0/0");
    EXPECT_EQ(client.text("*IDN?"), second);
    EXPECT_EQ(program.state(), QProcess::Running);
}

TEST_F(RemoteProgramTest, NumbersACommandCannotTakeAreRefusedAndChangeNothing) {
    launch(2);
    if (HasFatalFailure())
        return;
    // Two pages on two instruments, so that *IDN? tells which page is current.
    ASSERT_EQ(status("*FILE:ADDPAGE LA"), "0/0");
    ASSERT_EQ(status("*FILE:ADDPAGE LA -SN VQSIM0002"), "0/0");
    ASSERT_EQ(status("*FILE:SELECTPAGE 0"), "0/0");
    ASSERT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 50M"), "0/0");
    const QStringList probes = {"*IDN?", "*LA:I_CAPTURE:SAMPLERATE?", "*WINDOW:SCREEN?"};
    QStringList before;
    for (const QString& p : probes)
        before << client.text(p);
    ASSERT_EQ(before.value(1), "50MHz");

    const struct {
        const char* command;
        const char* answer;
    } cases[] = {
        {"*LA:I_CAPTURE:SAMPLERATE abc", "2/13"},
        {"*LA:I_CAPTURE:SAMPLERATE 1e300", "2/13"},
        {"*LA:I_CAPTURE:SAMPLERATE 1e400", "2/13"},
        {"*LA:I_CAPTURE:SAMPLERATE 0", "2/13"},
        {"*LA:I_CAPTURE:SAMPLERATE 0.05", "2/13"},
        {"*LA:I_CAPTURE:SAMPLERATE 2G", "2/13"}, // above the instrument's 1 GHz
        {"*LA:I_CAPTURE:SAMPLERATE 5MHzz", "2/13"},
        {"*LA:I_CAPTURE:SAMPLERATE 10ms", "2/13"}, // a time, not a rate
        {"*LA:I_CAPTURE:SAMPLERATE nan", "2/13"},
        {"*LA:I_CAPTURE:SAMPLERATE -5M", "2/1028"},
        {"*LA:I_CAPTURE:SAMPLERATE -1e400", "2/1028"},
        {"*LA:I_CAPTURE:CHANNELWIDTH 99999999999", "2/13"},
        {"*LA:I_CAPTURE:CHANNELWIDTH 8.5", "2/13"},
        {"*LA:I_CAPTURE:TRANSITIONALSTORAGE 1x", "2/13"},
        {"*LA:I_CAPTURE:SELECTSLOTB 0x10", "2/13"},
        {"*FILE:SELECTPAGE 12345678901234567890", "2/1014"},
        {"*FILE:SELECTPAGE 4294967297", "2/1014"}, // would wrap to 1 in 32 bits
        {"*FILE:SELECTPAGE 2", "2/1014"},
        {"*FILE:SELECTPAGE -1", "2/1014"},
        {"*FILE:SELECTPAGE 1.0", "2/1015"},
        {"*FILE:SELECTPAGE abc", "2/1015"},
        {"*LA:DECODEREPORT:SELECT abc", "2/1015"},
        {"*LA:DECODEREPORT:SELECT 99999999999", "2/1014"},
        {"*LA:WINDOWSIZE:WAVEFORMSIZE 1e3", "2/1015"},
        {"*LA:WINDOWSIZE:REPORTSIZE 99999999", "2/1015"}, // more than both panes hold
        {"*LA:CUSTOMIZEDREPORT:COLUMNHEADER? abc", "2/1013"},
        {"*WINDOW:SCREEN 7", "2/1015"},
        {"*WINDOW:SCREEN 99999999999", "2/1015"},
        {"*WINDOW:SCREEN abc", "2/1015"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(status(c.command), c.answer) << c.command;
        for (int i = 0; i < probes.size(); ++i)
            EXPECT_EQ(client.text(probes.at(i)), before.at(i)) << c.command;
    }

    // The forms the commands do take.
    EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE 100kHz"), "0/0");
    EXPECT_EQ(client.text("*LA:I_CAPTURE:SAMPLERATE?"), "100KHz");
    EXPECT_EQ(status("*LA:I_CAPTURE:SAMPLERATE +2e7"), "0/0");
    EXPECT_EQ(client.text("*LA:I_CAPTURE:SAMPLERATE?"), "20MHz");
    EXPECT_EQ(status("*FILE:SELECTPAGE +1"), "0/0");
    EXPECT_EQ(client.text("*IDN?"), "Model: SX475B, Serial No.: VQSIM0002;");
    EXPECT_EQ(program.state(), QProcess::Running);
}

// A capture file named on the command line that does not open is told as
// the open command tells it; the start page stays.
struct FileArgumentCase {
    const char* name;
    const char* fixture; // copied from the capture-file fixtures; null: no such file
    bool damage;         // a byte near the end of the body flipped
    const char* box;
    const char* load; // the answer of *FILE:LOAD for the same file
};

class RemoteProgramFileArgumentTest : public RemoteProgramTest,
                                      public ::testing::WithParamInterface<FileArgumentCase> {};

TEST_P(RemoteProgramFileArgumentTest, IsToldAtStartAndByTheLoadCommandAlike) {
    const FileArgumentCase& c = GetParam();
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.path() + "/" + c.name;
    if (c.fixture) {
        QFile in(sxatest::fixturePath(QString("capturefile/") + c.fixture));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        if (c.damage)
            bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 0x5a);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    launch(1, {path}, true);
    if (HasFatalFailure())
        return;
    const QString box = QString("box: Error|") + c.box;
    EXPECT_TRUE(waitOutput(box)) << output.toStdString();
    EXPECT_EQ(status("*IDN?"), "2/1002"); // no page was opened
    EXPECT_EQ(output.count("box:"), 1) << output.toStdString();

    EXPECT_EQ(status("*FILE:LOAD " + path), c.load);
    if (QString(c.load) == "2/9998") {
        output.clear();
        EXPECT_TRUE(waitOutput(box)) << "the load command's message differs";
    }
    EXPECT_EQ(program.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RemoteProgramFileArgumentTest,
    ::testing::Values(FileArgumentCase{"missing.SXW", nullptr, false, "Unable to open file!", "2/1010"},
                      FileArgumentCase{"random.SXW", "random.SXW", false, "The file is not validated.",
                                       "2/9998"},
                      FileArgumentCase{"broken.SXW", "v04.SXW", true,
                                       "Unable to open the file due to data corruption.", "2/9998"}),
    [](const ::testing::TestParamInfo<FileArgumentCase>& info) {
        return QString(info.param.name).section('.', 0, 0).toStdString();
    });

// Clients that write a command and are gone before its answer (as one that
// gave up waiting), over and over, while other clients go on: the program
// lives, and what it saved meanwhile reads back.
TEST_F(RemoteProgramTest, ClientsThatLeaveMidCommandDoNotTakeTheProgramDown) {
    launch();
    if (HasFatalFailure())
        return;
    ASSERT_EQ(status("*FILE:ADDPAGE LA"), "0/0");
    const QString file = dir.path() + "/left.sxw";
    ASSERT_EQ(status("*FILE:SAVE -WAVEFILE " + file), "0/0");
    const QStringList commands = {
        "*FILE:ADDPAGE PA",
        "*PA:REPORT:SAVE " + dir.path() + "/left.csv",
        "*FILE:SAVE -WAVEFILE " + file,
        "*FILE:LOAD " + file,
        "*FILE:CLOSE -ALL",
        "*FILE:ADDPAGE LA",
    };
    for (int round = 0; round < 3; ++round) {
        for (const QString& command : commands) {
            RemoteTestClient hostile;
            ASSERT_TRUE(hostile.connectTo(runtime + "/Velqor_SXA", 5000));
            ASSERT_TRUE(hostile.send(command));
            hostile.leave();
            ASSERT_TRUE(waitText("*STB?", "1")) << command.toStdString();
            ASSERT_EQ(program.state(), QProcess::Running) << command.toStdString();
        }
    }
    // A page that has just opened may still be busy decoding: the close
    // answers so until it is not.
    QString closed;
    QElapsedTimer t;
    t.start();
    while ((closed = status("*FILE:CLOSE -ALL")) != "0/0" && t.elapsed() < 60000) {
        // With no page left there is nothing to close; but a command of a
        // client that has gone can still be read after ours (the connections
        // are not ordered), and a page it adds then is closed in the next turn.
        if (closed == "2/1002") {
            if (status("*WINDOW:SIZE?") == "2/1002") {
                closed = "0/0";
                break;
            }
            waitText("*STB?", "1");
            continue;
        }
        // A page still being added, or still busy, stays: the close says so.
        EXPECT_EQ(closed, "2/1004");
        waitText("*STB?", "1");
    }
    EXPECT_EQ(closed, "0/0");
    EXPECT_TRUE(waitText("*STB?", "1"));
    EXPECT_EQ(status("*FILE:LOAD " + file), "0/0");
    EXPECT_EQ(program.state(), QProcess::Running);
}

// Settings files that are pipes nobody writes into: the start goes on with
// the defaults, and the first LA page (which reads the plug-in cache) opens.
TEST_F(RemoteProgramTest, PipesUnderSettingsFileNamesDoNotStopTheStart) {
    ASSERT_TRUE(dir.isValid());
    const QString settings = dir.path() + "/home/Documents/Velqor/SXA/";
    ASSERT_TRUE(QDir().mkpath(settings));
    for (const char* name : {"EnvSettings.vqr", "SystemEnv.vqr", "DecodeEnv.vqr", "UserEnv_LA.vqr"})
        ASSERT_EQ(::mkfifo(QFile::encodeName(settings + name).constData(), 0600), 0) << name;
    launch();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(status("*FILE:ADDPAGE LA"), "0/0");
    EXPECT_TRUE(waitText("*STB?", "1"));
    EXPECT_FALSE(QFileInfo(settings + "EnvSettings.vqr").isFile()); // still the pipe
    EXPECT_EQ(program.state(), QProcess::Running);
}
