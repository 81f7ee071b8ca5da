#pragma once
// A working directory of the test's own ("EnvConfig.vqr" in a temporary
// folder names <tmp>/docs), so the plug-in cache, the temporary files and the
// report fallback files all live below <tmp>; message boxes are answered.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "widgets/foundation/vQMessageBox.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QThread>

#include <cstring>
#include <elf.h>

// Modes of VqTestBrokenDecoder64 (settingWords[0]).
enum BrokenDecoderMode {
    kEcho = 0,
    kThrowStd,
    kThrowOther,
    kNegative,
    kAbsurd,
    kBadPointers,
    kNullCodes,
    kGroups,
    kWaitAbort,
    kMany,
    kSlow,
    kHoldMessages
};

// The decode tests' sample rate: 5000 ps per sample.
constexpr quint64 kRate = 200000000;

class DecodeEnv : public ::testing::Test {
public:
    static QString pluginDir() { return sxatest::binDir() + "/plugin/x64/"; }

    // Where the last byte the loader maps of a library lies; what follows it
    // (the section table, debug sections) may go without harm.
    static quint64 mappedExtent(const QByteArray& elf) {
        Elf64_Ehdr eh;
        std::memcpy(&eh, elf.constData(), sizeof eh);
        quint64 mapped = 0;
        for (int i = 0; i < eh.e_phnum; ++i) {
            Elf64_Phdr ph;
            std::memcpy(&ph, elf.constData() + eh.e_phoff + i * sizeof ph, sizeof ph);
            mapped = qMax<quint64>(mapped, ph.p_offset + ph.p_filesz);
        }
        return mapped;
    }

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
