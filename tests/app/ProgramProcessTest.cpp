// The program itself, started as a process on the offscreen platform: help and
// version, a second instance, a segment left by a killed instance, and a
// missing device runtime. Each run has a home, a temporary folder and an
// instance key of its own, answers its boxes through the environment and ends
// itself (VQ_SIM_ANSWER_BOXES, VQ_SIM_QUIT_AFTER_MS).
#include "platform/sys/SysFiles.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <memory>

#include <sys/stat.h>

namespace {

const char kSecondInstanceBox[] =
    "box: Warning|Another Strandix process detected, this program will continue in "
    "DEMO mode to avoid device ownership conflict!";

class ProgramProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        home = dir.path() + "/home";
        systemp = dir.path() + "/tmp";
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_TRUE(QDir().mkpath(systemp));
        runtime = dir.path() + "/run";
        ASSERT_TRUE(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        key = "sxatest_" + QUuid::createUuid().toString(QUuid::Id128);
    }
    void TearDown() override {
        for (auto& p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(sxatest::slow(5000));
            }
        }
        // A killed instance leaves its segments; remove them as the program would.
        for (const QString& k : {key, QString("Velqor_SXA")}) {
            auto m = segment(k);
            if (m->attach())
                m->detach();
        }
    }

    // Starts the program; the fixture owns the process and kills it at the end.
    QProcess& start(const QStringList& args, const QString& program = QString(), int quitAfterMs = 100,
                    int instruments = 1, bool display = true) {
        processes.push_back(std::make_unique<QProcess>());
        QProcess* p = processes.back().get();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        if (!display) {
            // As in a shell without a window system: the desktop platform, nothing to show on.
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.remove("DISPLAY");
            env.remove("WAYLAND_DISPLAY");
        }
        env.insert("HOME", home);
        env.insert("TMPDIR", systemp);
        env.insert("XDG_RUNTIME_DIR", runtime);
        env.remove("XDG_DOCUMENTS_DIR");
        env.remove("XDG_CONFIG_HOME");
        env.remove("LD_LIBRARY_PATH");
        env.insert("VQ_SIM_INSTANCE_KEY", key);
        env.insert("VQ_SIM_ANSWER_BOXES", "1");
        env.insert("VQ_SIM_REAL_DEVICES", QString::number(instruments));
        if (quitAfterMs > 0)
            env.insert("VQ_SIM_QUIT_AFTER_MS", QString::number(quitAfterMs));
        p->setProcessEnvironment(env);
        const QString exe = program.isEmpty() ? sxatest::programDir() + "/SXA" : program;
        p->setWorkingDirectory(QFileInfo(exe).absolutePath());
        p->start(exe, args);
        EXPECT_TRUE(p->waitForStarted(sxatest::slow(5000)));
        return *p;
    }

    struct Result {
        int code = -1;
        QString out, err;
    };
    Result finish(QProcess& p, int timeoutMs = 20000) {
        Result r;
        EXPECT_TRUE(p.waitForFinished(sxatest::slow(timeoutMs)));
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The instance segment as the program sees it (its temporary folder).
    std::unique_ptr<QSharedMemory> segment(const QString& name = QString()) {
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", systemp.toUtf8());
        auto m = std::make_unique<QSharedMemory>(name.isEmpty() ? key : name);
        qputenv("TMPDIR", saved);
        return m;
    }
    bool waitForSegment(int timeoutMs = 15000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < sxatest::slow(timeoutMs)) {
            auto m = segment();
            if (m->attach(QSharedMemory::ReadOnly))
                return true;
            QThread::msleep(50);
        }
        return false;
    }
    bool waitUntilGone(const QString& path, int timeoutMs = 15000) {
        QElapsedTimer t;
        t.start();
        while (QFile::exists(path) && t.elapsed() < sxatest::slow(timeoutMs))
            QThread::msleep(50);
        return !QFile::exists(path);
    }
    void touch(const QString& path) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    QString workTemp() const { return home + "/Documents/Velqor/SXA/Temp/"; }

    QTemporaryDir dir;
    QString home, systemp, key;
    QString runtime;
    std::vector<std::unique_ptr<QProcess>> processes;
};

TEST_F(ProgramProcessTest, HelpAndVersionEndBeforeTheWindow) {
    struct Case {
        const char* option;
        QStringList expected;
    } cases[] = {
        {"--help",
         {"Strandix", "--host <type>", "Select VqVISA server host <type>", "--port <port>",
          "Select VqVISA host <port>", "[options] [file]", "Capture file (.SXW) to open at start"}},
        {"--version", {"Strandix 1.8.57"}},
    };
    for (const Case& c : cases) {
        // Answered without a display.
        const Result r = finish(start({c.option}, QString(), 100, 1, false));
        EXPECT_EQ(r.code, 0) << c.option << "\n" << r.err.toStdString();
        for (const QString& e : c.expected)
            EXPECT_TRUE(r.out.contains(e)) << c.option << ": " << e.toStdString() << "\n"
                                           << r.out.toStdString();
        EXPECT_FALSE(r.out.contains("demo=")) << c.option; // no window, no event loop
        EXPECT_FALSE(segment()->attach()) << c.option;     // the instance segment was released
    }
}

TEST_F(ProgramProcessTest, StartsOnTheSimulatedInstrumentWithTwoFileArguments) {
    const Result r = finish(start({"a.SXW", "b.SXW", "--port", "notanumber"}));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.trimmed(), "demo=0 devices=1 title=Velqor Strandix     (Ver:1.8.57)");
    // The first file is the one opened; that it does not exist is told once.
    EXPECT_EQ(r.err.count("box:"), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("box: Error|Unable to open file!")) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("deprecated")) << r.err.toStdString();
}

TEST_F(ProgramProcessTest, SecondInstanceWarnsAndRunsInDemo) {
    const QString stale = systemp + "/Velqor Logic Analyzer.1";
    const QString temp = workTemp() + "Vq1.tmp";
    touch(stale);
    // The Temp folder an earlier run made, with the mark it leaves there.
    touch(workTemp() + QLatin1String(vqsys::kFolderLeaseName));
    touch(temp);

    QProcess& first = start({}, QString(), 60000);
    ASSERT_TRUE(waitForSegment());
    // The first instance owns the instrument and cleans what earlier runs left.
    EXPECT_TRUE(waitUntilGone(stale));
    EXPECT_TRUE(waitUntilGone(temp));

    touch(stale);
    touch(temp);
    const Result r = finish(start({}));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err.count(kSecondInstanceBox), 1) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "demo=1 devices=0 title=Velqor Strandix     (Ver:1.8.57, Demo mode)");
    // Demo mode removes nothing.
    EXPECT_TRUE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(temp));

    // The first one is unaffected.
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(waitForSegment(1000));
}

TEST_F(ProgramProcessTest, SegmentOfAKilledInstanceIsCleaned) {
    QProcess& first = start({}, QString(), 60000);
    ASSERT_TRUE(waitForSegment());
    first.kill();
    ASSERT_TRUE(first.waitForFinished(sxatest::slow(5000)));
    // The segment outlives its killed owner...
    EXPECT_TRUE(QFile::exists(segment()->nativeKey()));

    // ...and the next start owns the instrument all the same.
    const Result r = finish(start({}));
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.err.contains("box:")) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), "demo=0 devices=1 title=Velqor Strandix     (Ver:1.8.57)");
}

TEST_F(ProgramProcessTest, MissingRuntimeEndsWithoutTheEventLoop) {
    // A copy of the program with no runtime library beside it.
    const QString appDir = dir.path() + "/app";
    ASSERT_TRUE(QDir().mkpath(appDir));
    ASSERT_TRUE(QFile::copy(sxatest::programDir() + "/SXA", appDir + "/SXA"));
    const Result r = finish(start({}, appDir + "/SXA"));
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.err.contains("box: |The Program can't start because VqLARunW64.dll is missing from your "
                               "computer. Try reinstalling the program to fix this problem. "))
        << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("demo="));
}

TEST_F(ProgramProcessTest, AnswersIdnOverTheLocalSocket) {
    QProcess& program = start({}, QString(), 60000);
    const QString path = runtime + "/Velqor_SXA";
    QElapsedTimer t;
    t.start();
    QLocalSocket client;
    // The socket appears with the main window; retry until it accepts.
    while (t.elapsed() < sxatest::slow(20000)) {
        client.connectToServer(path);
        if (client.waitForConnected(500))
            break;
        client.abort();
        QThread::msleep(100);
    }
    ASSERT_EQ(client.state(), QLocalSocket::ConnectedState) << client.errorString().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The socket appears user-only and is narrowed to 0600 right after; a
    // client may connect in between, so only the user-only part is certain.
    EXPECT_EQ(st.st_mode & 0077, 0u);

    client.write(sxatest::readFixture("remote/idn_request.bin"));
    ASSERT_TRUE(client.waitForBytesWritten(sxatest::slow(5000)));
    QByteArray answer;
    while (answer.size() < 24 && client.waitForReadyRead(sxatest::slow(5000)))
        answer += client.readAll();
    // No page is open yet: the status frame of result 2, status 1002.
    EXPECT_EQ(answer.toHex(' '),
              sxatest::hexBytes("0000000005C74829 0000000003B4C96E 00000002 000003EA").toHex(' '));
    client.disconnectFromServer();
    EXPECT_EQ(program.state(), QProcess::Running);
}

// The folder users start the program from holds what ships: the tests keep
// their programs and plug-ins in a folder of their own.
TEST(ProgramFolder, HoldsNoTestProgramOrTestPlugin) {
    const QDir program(sxatest::programDir());
    ASSERT_TRUE(program.exists("SXA"));
    EXPECT_TRUE(program.exists("libVqLARunW64.so"));
    EXPECT_EQ(program.entryList({"test_*"}, QDir::Files), QStringList());
    const QStringList plugins = QDir(program.filePath("plugin/x64")).entryList(QDir::Files);
    EXPECT_TRUE(plugins.contains("VqI2C64.so")) << plugins.join(' ').toStdString();
    for (const QString& p : plugins)
        EXPECT_FALSE(p.startsWith("VqTest")) << p.toStdString();
}

} // namespace
