#include "EnvFixture.h"

#include "engine/foundation/PathHelpers.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <sys/stat.h>

namespace {

using EnvSettingsTest = EnvFixture;

TEST_F(EnvSettingsTest, MissingFileIsCreatedAndEveryEntryHasItsDefault) {
    EXPECT_TRUE(QFile::exists(settingsFile));
    const int defaults[kEnvSettingCount] = {45, -2, 0, 1, 0, 0, 0, 1, -1, 1, 1, 1, 0, 0,
                                            0,  1,  1, 1, 1, 6, 0, 1, 1,  3, 2, 1, 1};
    for (int n = 0; n < kEnvSettingCount; ++n) {
        if (n == ENV_WORKING_DIRECTORY)
            EXPECT_EQ(getEnvSetting(n).toString(), workDir);
        else
            EXPECT_EQ(getEnvSetting(n), QVariant(defaults[n])) << n;
    }
    EXPECT_EQ(getEnvSetting(-1), QVariant(false));
    EXPECT_EQ(getEnvSetting(27), QVariant(false));
    EXPECT_EQ(getWorkingDirectory(), workDir);
}

TEST_F(EnvSettingsTest, StoredValuesByNumber) {
    const QString existing = tmp.path() + "/work";
    ASSERT_TRUE(QDir().mkpath(existing));
    const struct {
        int n;
        const char* stored; // null: key absent
        QVariant expected;
    } cases[] = {
        {0, "100", 100},
        {0, " 200 ", 200},
        {0, "9", 10},    // below 10..500: clamped
        {0, "abc", 45},  // not a number
        {0, "12ab", 45}, // not a whole number either
        {0, "", 45},
        {8, "-1", -1},
        {8, "10000000", 10000000},
        {8, "10000001", 10000000},
        {19, "99", 15}, // cursor font size 4..15
        {19, "15", 15},
        {23, "2", 3}, // tab count 3..10
        {23, "10", 10},
        {24, "9", 6}, // detail bytes: seven choices, clamped
        {24, "6", 6},
        {2, "9", 9}, // display type: no range, kept
        {2, "3", 3},
        {2, "-1", -1},
        {4, "1", 1},
        {4, "7", 7}, // a check box takes any number, ticked when not 0
        {26, nullptr, 1},
        {1, nullptr, workDir},
        {1, "/no/such/folder", workDir},
        {1, "", workDir},
        {1, "relative/work", workDir},
    };
    for (const auto& c : cases) {
        QByteArray content;
        if (c.stored)
            content = "[" + QByteArray(envSettingRow(c.n).name) + "]\r\n" + c.stored + ";\r\n";
        storeSettings(content);
        EXPECT_EQ(getEnvSetting(c.n), c.expected) << c.n << " '" << (c.stored ? c.stored : "<absent>") << "'";
    }

    // A stored folder that exists, written with backslashes, reads with "/".
    storeSettings("[Working Directory]\r\n" + QString(existing).replace('/', '\\').toUtf8() + ";\r\n");
    EXPECT_EQ(getEnvSetting(ENV_WORKING_DIRECTORY).toString(), existing);
    EXPECT_EQ(getWorkingDirectory(), existing + "/");
    EXPECT_EQ(normalizeStoredFolder("d:\\data\\x"), "D:/data/x");
    EXPECT_EQ(normalizeStoredFolder("/data/x"), "/data/x");
}

TEST_F(EnvSettingsTest, SetterWritesValidNumbersOnly) {
    storeSettings("[Default Label Height]\r\n60;\r\n");
    EXPECT_TRUE(setEnvSetting(11, 0));
    EXPECT_EQ(getEnvSetting(11), QVariant(0));
    EXPECT_EQ(getEnvSetting(0), QVariant(60));
    const QByteArray after = settingsBytes();
    EXPECT_EQ(after,
              "[Default Label Height]\r\n60;\r\n[Show Channel Information In Waveform Display]\r\n0;\r\n");

    EXPECT_FALSE(setEnvSetting(27, 1));
    EXPECT_FALSE(setEnvSetting(-1, 1));
    EXPECT_FALSE(setEnvSetting(19, 99));                   // outside 4..15
    EXPECT_FALSE(setEnvSetting(ENV_WORKING_DIRECTORY, 5)); // a folder is no number
    EXPECT_EQ(settingsBytes(), after);
    EXPECT_EQ(getEnvSetting(19), QVariant(6));

    reloadEnvSettings();
    EXPECT_EQ(getEnvSetting(11), QVariant(0)); // kept in the file
}

TEST_F(EnvSettingsTest, UnusableSettingsFileGivesNoValues) {
    // A folder where the file should be: it can be neither read nor made.
    QFile::remove(settingsFile);
    ASSERT_TRUE(QDir().mkpath(settingsFile));
    reloadEnvSettings();
    EXPECT_FALSE(getEnvSetting(0).isValid());
    EXPECT_FALSE(setEnvSetting(0, 50));
    EXPECT_EQ(getWorkingDirectory(), QString());
}

// Settings files that are pipes (nobody writes their other end): each is
// refused at once instead of holding the reader for ever, its reader goes on
// with the defaults, and nothing is written into it.
TEST_F(EnvSettingsTest, PipesUnderSettingsFileNamesAreRefused) {
    auto makePipe = [](const QString& path) {
        QFile::remove(path);
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    };
    ASSERT_TRUE(makePipe(settingsFile));
    reloadEnvSettings();
    EXPECT_EQ(getEnvSetting(0), QVariant(45));
    EXPECT_EQ(getEnvSetting(19), QVariant(6));
    EXPECT_EQ(getWorkingDirectory(), workDir);
    EXPECT_FALSE(setEnvSetting(0, 50));
    EXPECT_FALSE(QFileInfo(settingsFile).isFile()); // still the pipe

    const struct {
        const char* name;
        std::function<bool(const QString&)> use; // true: the reader saw a file
    } readers[] = {
        {"prepare",
         [](const QString& p) {
             QString path;
             return prepareSettingsFile(&path, p, false) == 0;
         }},
        {"read",
         [](const QString& p) {
             int v = 0;
             return readSettingInt(p, "Key", &v, 1) == 0;
         }},
        {"write",
         [](const QString& p) {
             const int v = 1;
             return writeSettingInt(p, "Key", &v);
         }},
    };
    const QString other = workDir + "SystemEnv.vqr";
    ASSERT_TRUE(makePipe(other));
    for (const auto& r : readers)
        EXPECT_FALSE(r.use(other)) << r.name;

    // The trace log named by EnvConfig.vqr: no log rather than a wait.
    const QString log = tmp.path() + "/trace.log";
    ASSERT_TRUE(makePipe(log));
    QFile cfg(tmp.path() + "/EnvConfig.vqr");
    ASSERT_TRUE(cfg.open(QIODevice::Append));
    cfg.write("[SystemLogFile]\r\n" + log.toUtf8() + ";\r\n");
    cfg.close();
    EXPECT_EQ(getSystemLogPath(), QString());
}

} // namespace
