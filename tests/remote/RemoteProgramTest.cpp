// The program itself, started offscreen on the simulated instrument with an
// I2C scene, driven by a client over its local socket as another program
// would drive it: pages, the capture road with its progress, the window's
// geometry, file saves and loads, and the failure statuses of the commands.
#include "tests/common/TestSupport.h"
#include "tests/remote/RemoteTestClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QUuid>

namespace {

class RemoteProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home = dir.path() + "/home";
        runtime = dir.path() + "/run";
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(QDir().mkpath(dir.path() + "/tmp"));
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        key = "sxaremote_" + QUuid::createUuid().toString(QUuid::Id128);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home);
        env.insert("TMPDIR", dir.path() + "/tmp");
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.remove("XDG_DOCUMENTS_DIR");
        env.remove("XDG_CONFIG_HOME");
        env.insert("VQ_SIM_INSTANCE_KEY", key);
        env.insert("VQ_SIM_REAL_DEVICES", "1");
        env.insert("VQ_SIM_FAST", "1");
        env.insert("VQ_SIM_SCENE", sxatest::fixturePath("remote/i2c_scene.vcd"));
        // No box answering from outside: the commands must not leave one open.
        env.remove("VQ_SIM_ANSWER_BOXES");
        program.setProcessEnvironment(env);
        const QString exe = sxatest::programDir() + "/SXA";
        program.setWorkingDirectory(sxatest::programDir());
        program.start(exe, QStringList());
        ASSERT_TRUE(program.waitForStarted(5000));
        ASSERT_TRUE(client.connectTo(runtime + "/Velqor_SXA", 60000)) << "the program's socket";
        // The start-up dialog is modal: the program is ready once it closed.
        ASSERT_TRUE(waitText("*STB?", "1"));
    }
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        // The killed program leaves its segments; remove them as it would.
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", (dir.path() + "/tmp").toUtf8());
        for (const QString& k : {key, QString("Velqor_SXA")}) {
            QSharedMemory m(k);
            if (m.attach())
                m.detach();
        }
        qputenv("TMPDIR", saved);
    }

    // Asks until the text answer is one of `wanted` (bounded).
    bool waitText(const QString& command, const QStringList& wanted, int timeoutMs = 60000,
                  QStringList* seen = nullptr) {
        QElapsedTimer t;
        t.start();
        QString last;
        while (t.elapsed() < timeoutMs) {
            last = client.text(command);
            if (seen && (seen->isEmpty() || seen->last() != last))
                *seen << last;
            if (wanted.contains(last))
                return true;
            QThread::msleep(20);
        }
        ADD_FAILURE() << command.toStdString() << " stayed at " << last.toStdString();
        return false;
    }
    bool waitText(const QString& command, const QString& wanted) {
        return waitText(command, QStringList{wanted});
    }
    QString status(const QString& command) {
        const RemoteAnswer a = client.ask(command);
        return a.describe();
    }

    QTemporaryDir dir;
    QString home, runtime, key;
    QProcess program;
    RemoteTestClient client;
};

struct StatusCase {
    int page; // 0 none, 1 an LA page, 2 an LA and a PA page (the PA one active)
    QString command;
    const char* answer; // "result/status"
};

} // namespace

TEST_F(RemoteProgramTest, ClientDrivesPagesCaptureWindowAndFiles) {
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
    EXPECT_EQ(client.text("*FILE:SELECTPAGE abc"), "<0/0>"); // page 0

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
