#pragma once
// A document folder of the test's own: "EnvConfig.vqr" in a temporary folder
// names <tmp>/docs, so the environment settings, the working directory and the
// temporary files all live below <tmp>. Boxes shown meanwhile are answered
// and their texts kept; an engine test program, without widgets, keeps the
// texts of the engine's notices instead.
#include "engine/foundation/EnvSettings.h"
#include "engine/foundation/SettingsStore.h"
#include "engine/foundation/UserNotice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#ifdef QT_WIDGETS_LIB
#include "widgets/foundation/vQMessageBox.h"

#include <QMessageBox>
#endif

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
#ifdef QT_WIDGETS_LIB
        vQMessageBox::setTestHook([this](QMessageBox& box) {
            boxes << box.text();
            return boxAnswer ? boxAnswer(box) : int(QMessageBox::Ok);
        });
#else
        setUserNoticeHandler([this](NoticeLevel, const QString&, const QString& text) { boxes << text; });
#endif
        reloadEnvSettings();
    }
    void TearDown() override {
#ifdef QT_WIDGETS_LIB
        vQMessageBox::setTestHook(nullptr);
#else
        setUserNoticeHandler(nullptr);
#endif
    }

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
#ifdef QT_WIDGETS_LIB
    std::function<int(QMessageBox&)> boxAnswer;
#endif
};
