#pragma once
// A working directory of the test's own ("EnvConfig.vqr" in a temporary
// folder names <tmp>/docs), so the plug-in cache, the temporary files and the
// report fallback files all live below <tmp>; message boxes are answered.
#include "foundation/EnvSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/widgets/vQMessageBox.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>

class DecodeEnv : public ::testing::Test {
public:
    static QString pluginDir() { return sxatest::binDir() + "/plugin/x64/"; }

protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        setEnvConfigFolder(tmp.path());
        QFile cfg(tmp.path() + "/EnvConfig.vqr");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("[DocumentFolder]\r\n" + (tmp.path() + "/docs").toUtf8() + ";\r\n");
        cfg.close();
        vQMessageBox::setTestHook([](QMessageBox&) { return int(QMessageBox::Ok); });
        reloadEnvSettings();
        workDir = getWorkingDirectory();
        ASSERT_FALSE(workDir.isEmpty());
    }
    void TearDown() override {
        vQMessageBox::setTestHook(nullptr);
        setEnvConfigFolder(QString());
        reloadEnvSettings();
    }

    // Processes events until pred holds; false after ms milliseconds.
    template <typename P> static bool waitUntil(P pred, int ms = 10000) {
        QElapsedTimer t;
        t.start();
        while (!pred()) {
            if (t.elapsed() > ms)
                return false;
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return true;
    }

    QTemporaryDir tmp;
    QString workDir;
};
