#pragma once
// A document folder of the test's own: "EnvConfig.vqr" in a temporary folder
// names <tmp>/docs, so the environment settings, the working directory and the
// temporary files all live below <tmp>.
#include "foundation/EnvSettings.h"
#include "foundation/SettingsStore.h"
#include "foundation/widgets/vQMessageBox.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

class EnvFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        docs = tmp.path() + "/docs";
        setEnvConfigFolder(tmp.path());
        QFile cfg(tmp.path() + "/EnvConfig.vqr");
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("[DocumentFolder]\r\n" + docs.toUtf8() + ";\r\n");
        cfg.close();
        settingsFile = docs + "/Velqor/SXA/EnvSettings.vqr";
        workDir = docs + "/Velqor/SXA/";
        vQMessageBox::setTestHook([this](QMessageBox& box) {
            boxes << box.text();
            return boxAnswer ? boxAnswer(box) : int(QMessageBox::Ok);
        });
        reloadEnvSettings();
    }
    void TearDown() override { vQMessageBox::setTestHook(nullptr); }

    // Replaces EnvSettings.vqr and refills the cache from it.
    void storeSettings(const QByteArray& content) {
        QFile f(settingsFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        reloadEnvSettings();
    }
    QByteArray settingsBytes() const {
        QFile f(settingsFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir tmp;
    QString docs, settingsFile, workDir;
    QStringList boxes;
    std::function<int(QMessageBox&)> boxAnswer;
};
