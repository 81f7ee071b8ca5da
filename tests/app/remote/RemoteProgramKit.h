#pragma once
// The program itself, started offscreen on simulated instruments whose
// channels a VCD scene drives, with a remote client on its local socket.
#include "tests/common/TestSupport.h"
#include "tests/app/remote/RemoteTestClient.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <iostream>

class RemoteProgramTest : public ::testing::Test {
protected:
    // Starts the program on `instruments` simulated instruments with the
    // given arguments, its channels driven by the VCD `scene` (a fixture path). With `answerBoxes` the program answers its own message
    // boxes and writes each to its error output ("box: title|text").
    void launch(int instruments = 1, const QStringList& arguments = {}, bool answerBoxes = false,
                const QString& scene = QStringLiteral("remote/i2c_scene.vcd")) {
        startProgram(instruments, arguments, answerBoxes, scene);
        ASSERT_TRUE(client.connectTo(runtime + "/Velqor_SXA", 60000)) << "the program's socket";
        // The start-up dialog is modal: the program is ready once it closed.
        ASSERT_TRUE(waitText("*STB?", "1"));
    }
    // Starts the program as launch does, without waiting for a transport.
    void startProgram(int instruments, const QStringList& arguments, bool answerBoxes = false,
                      const QString& scene = QStringLiteral("remote/i2c_scene.vcd")) {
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
        env.insert("VQ_SIM_REAL_DEVICES", QString::number(instruments));
        env.insert("VQ_SIM_FAST", "1");
        env.insert("VQ_SIM_SCENE", sxatest::fixturePath(scene));
        // A first start would ask for a working directory before the commands run.
        env.insert("VQ_SIM_NO_WORKDIR_CHECK", "1");
        // Unless asked, no box answering from outside: the commands must not
        // leave one open.
        if (answerBoxes) {
            env.insert("VQ_SIM_ANSWER_BOXES", "1");
            program.setProcessChannelMode(QProcess::MergedChannels);
        } else {
            env.remove("VQ_SIM_ANSWER_BOXES");
            // What the program writes on its error output (a checker's
            // report among it) joins the test's own output.
            program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        }
        program.setProcessEnvironment(env);
        const QString exe = sxatest::programDir() + "/SXA";
        program.setWorkingDirectory(sxatest::programDir());
        program.start(exe, arguments);
        ASSERT_TRUE(program.waitForStarted(5000));
    }
    void TearDown() override {
        const qint64 pid = program.processId();
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        // Merged, the error output was read with the rest: the test's output
        // keeps it (a checker's report among it).
        if (program.processChannelMode() == QProcess::MergedChannels)
            std::cerr << (output + QString::fromUtf8(program.readAll())).toStdString();
        if (pid > 0) {
            const QStringList reports = sxatest::sanitizerReportsOf(QStringLiteral("SXA"), pid);
            EXPECT_TRUE(reports.isEmpty())
                << "the program's checker reports: " << qPrintable(reports.join(' '));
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
    // Reads the program's output until it holds `text` (bounded).
    bool waitOutput(const QString& text, int timeoutMs = 30000) {
        QElapsedTimer t;
        t.start();
        while (!output.contains(text) && t.elapsed() < timeoutMs) {
            program.waitForReadyRead(100);
            output += QString::fromUtf8(program.readAll());
        }
        return output.contains(text);
    }
    // A number answered by a query; -1 for anything else.
    int number(const QString& command) {
        bool ok = false;
        const int n = client.text(command).toInt(&ok);
        return ok ? n : -1;
    }

    QTemporaryDir dir;
    QString home, runtime, key;
    QString output; // with answered boxes: what the program wrote
    QProcess program;
    RemoteTestClient client;
};
