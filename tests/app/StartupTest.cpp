// The start-up pieces run inside the test program: command line, start-up
// file, temporary-file cleaning, version number, style and meta-type.
#include "engine/core/KvaFwTrigInfo.h"
#include "engine/foundation/TempFileBuffer.h"
#include "app/ProgramStartup.h"
#include "app/SingleApplication.h"
#include "tests/engine/foundation/EnvFixture.h"

#include <gtest/gtest.h>

#include <QCommandLineParser>
#include <QDir>
#include <QSharedMemory>
#include <QUuid>
#include <QVariant>

namespace {

// Argument lists pass through setupCommandLine, QCommandLineParser::parse and startupOptionsFrom,
// and the resulting host, port and positional files are compared. A port text that does not
// convert as a whole base 10 number gives 0, the same value as a port that was not given, so the
// port alone cannot tell the two cases apart.
TEST(Startup, CommandLine) {
    struct Case {
        const char* name;
        QStringList args;
        QString host;
        int port;
        QStringList files;
    } cases[] = {
        {"none", {}, "", 0, {}},
        {"host and port", {"--host", "tcp", "--port", "5025"}, "tcp", 5025, {}},
        {"host without port", {"--host", "grpc"}, "grpc", 0, {}},
        {"port not a number", {"--port", "abc"}, "", 0, {}},
        {"port in hex is not base 10", {"--port", "0x10"}, "", 0, {}},
        {"port with trailing text", {"--port", "80x"}, "", 0, {}},
        {"two files", {"a.SXW", "b.SXW"}, "", 0, {"a.SXW", "b.SXW"}},
    };
    for (const Case& c : cases) {
        QCommandLineParser parser;
        setupCommandLine(parser);
        // parse() takes the first list entry as the program name and skips it, so "SXA" has to
        // stand in front; without it "--host" would be lost. Unlike process(), parse() reports an
        // error by its return value and does not end the test program.
        ASSERT_TRUE(parser.parse(QStringList{"SXA"} + c.args)) << c.name;
        const StartupOptions o = startupOptionsFrom(parser);
        EXPECT_EQ(o.hostType, c.host) << c.name;
        EXPECT_EQ(o.port, c.port) << c.name;
        EXPECT_EQ(parser.positionalArguments(), c.files) << c.name;
    }

    QCommandLineParser parser;
    setupCommandLine(parser);
    EXPECT_EQ(parser.applicationDescription(), "Strandix");
    EXPECT_TRUE(parser.helpText().contains("--host <type>"));
    EXPECT_TRUE(parser.helpText().contains("Select VqVISA host <port>"));
}

TEST(Startup, SoftwareVersionNumber) {
    EXPECT_EQ(softwareVersionNumber(), 0x00010839u);
    // The 2 lands in the upper 16 bits and the final 1 in the lowest ones: 2 * 0x10000 + 1 =
    // 0x00020001. The middle 0 adds nothing to the sum, so this row does not pin the place of the
    // middle part.
    EXPECT_EQ(packVersionText("2.0.1"), 0x00020001u);
}

TEST(Startup, ComboBoxesOpenThePlainList) {
    myStyle style;
    EXPECT_EQ(style.styleHint(QStyle::SH_ComboBox_Popup), 0);
    // Compared in lower case, so the check does not depend on how the style's object name is
    // capitalized.
    EXPECT_EQ(style.baseStyle()->objectName().toLower(), "fusion");
}

TEST(Startup, TriggerInfoTravelsInQueuedSignals) {
    // A queued connection stores copies of the arguments by meta-type, so the name has to be
    // registered before it can be looked up.
    registerKvaFwTrigInfo();
    const int id = QMetaType::type("KVA_FW_TRIG_INFO");
    ASSERT_NE(id, QMetaType::UnknownType);
    // A signal parameter declared as a non-const reference is looked up with the "&" in its name.
    // Both names must lead to the same id, or such a signal could not be queued.
    EXPECT_EQ(QMetaType::type("KVA_FW_TRIG_INFO&"), id);
    EXPECT_EQ(QMetaType::sizeOf(id), 1024);
    KVA_FW_TRIG_INFO info;
    // Byte 1023 is the last of the 1024, so a copy that stopped short would lose this mark.
    info.bytes[1023] = 0x5A;
    const QVariant v = QVariant::fromValue(info);
    EXPECT_EQ(v.value<KVA_FW_TRIG_INFO>().bytes[1023], 0x5A);
    EXPECT_EQ(KVA_FW_TRIG_INFO().bytes[0], 0);
}

// In one process a second claim meets the first, live one.
TEST(Startup, SecondClaimOfTheInstanceSegmentFails) {
    // A random key keeps this test away from segments of other runs. Id128 writes the UUID as 32
    // hex digits without braces or dashes.
    const QString key = "sxatest_" + QUuid::createUuid().toString(QUuid::Id128);
    std::unique_ptr<QSharedMemory> first(SingleApplication::claimSegment(key));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 1);
    // A refused claim returns null, so there is nothing to delete here. A granted one belongs to
    // the caller, which is why the other two results go into a unique_ptr.
    EXPECT_FALSE(SingleApplication::claimSegment(key));
    EXPECT_TRUE(first->isAttached()); // the check leaves the live segment alone
    // Destroying the QSharedMemory detaches it, and with the last attachment the segment goes. The
    // same key can then be claimed again.
    first.reset();
    std::unique_ptr<QSharedMemory> again(SingleApplication::claimSegment(key));
    EXPECT_TRUE(again);
    EXPECT_EQ(SingleApplication::secondInstanceText(),
              "Another Strandix process detected, this program will continue in DEMO mode to avoid device "
              "ownership conflict!");
}

// The helpers put their files into the two folders of the environment fixture: the start-up file
// into workDir, which must end in a slash because names are appended to it directly, and the pages
// into tmp.
class StartupFileTest : public EnvFixture {
protected:
    // "LastEnvironment.vqr" in the working directory with these entries.
    void storeLastEnvironment(const QByteArray& content) {
        // Opening a file does not create missing folders, so the working directory is made first.
        ASSERT_TRUE(QDir().mkpath(workDir));
        QFile f(workDir + "LastEnvironment.vqr");
        // WriteOnly truncates, so a table row fully replaces the file of the row before it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // An empty file is enough for a page: the "three pages" row accepts one, so the start-up
    // decision does not depend on the page's content.
    QString makePage(const QString& name) {
        const QString path = tmp.path() + "/" + name;
        QFile f(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }
};

// Neither file is created here, so a name from the command line is passed on without looking for
// the file, unlike a page named in "LastEnvironment.vqr".
TEST_F(StartupFileTest, FirstFileArgumentWins) {
    const StartupFile f = decideStartupFile({"a.SXW", "b.SXW"});
    EXPECT_EQ(f.path, "a.SXW");
    EXPECT_FALSE(f.resumingLastEnvironment);
}

// The file lists sections in brackets with values ending in ";". Its count is 3 while two pages
// are written out, and still page 0 alone is returned. Page 0 is used when the setting is on, the
// count is present and above 0, and the path names an existing file; otherwise the path is empty.
TEST_F(StartupFileTest, LastEnvironmentGivesOnlyItsFirstPage) {
    const QString page0 = makePage("p0.SXW");
    const QString page1 = makePage("p1.SXW");
    const QByteArray three = "[ENV_PAGE_COUNT]\r\n3;\r\n[ENV_PAGE_0]\r\n" + page0.toUtf8() +
                             ";\r\n[ENV_PAGE_1]\r\n" + page1.toUtf8() + ";\r\n";
    struct Case {
        const char* name;
        bool settingOn;
        QByteArray file;
        QString expected;
    } cases[] = {
        {"setting off", false, three, ""},
        {"three pages", true, three, page0},
        {"page count 0", true, "[ENV_PAGE_COUNT]\r\n0;\r\n[ENV_PAGE_0]\r\n" + page0.toUtf8() + ";\r\n", ""},
        {"no page count", true, "[ENV_PAGE_0]\r\n" + page0.toUtf8() + ";\r\n", ""},
        {"empty page", true, "[ENV_PAGE_COUNT]\r\n1;\r\n[ENV_PAGE_0]\r\n;\r\n", ""},
        {"page file gone", true,
         "[ENV_PAGE_COUNT]\r\n1;\r\n[ENV_PAGE_0]\r\n" + tmp.path().toUtf8() + "/gone.SXW;\r\n", ""},
        {"page is a folder", true,
         "[ENV_PAGE_COUNT]\r\n1;\r\n[ENV_PAGE_0]\r\n" + tmp.path().toUtf8() + ";\r\n", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(setEnvSetting(ENV_LOAD_LAST_ENVIRONMENT, c.settingOn ? 1 : 0)) << c.name;
        storeLastEnvironment(c.file);
        const StartupFile f = decideStartupFile({});
        EXPECT_EQ(f.path, c.expected) << c.name;
        // The flag goes with the path: it is set exactly when a page was found, so a rejected file
        // does not look like a resumed environment.
        EXPECT_EQ(f.resumingLastEnvironment, !c.expected.isEmpty()) << c.name;
        EXPECT_EQ(f.resumeIndex, 0) << c.name;
    }
    // The last row left the setting on, so the empty result below comes from the missing file and
    // not from the setting.
    QFile::remove(workDir + "LastEnvironment.vqr");
    EXPECT_TRUE(decideStartupFile({}).path.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

// On Unix, Qt takes the system's temporary folder from TMPDIR. Pointing it at a folder inside tmp
// lets the cleaning run without touching the machine's real temporary files.
class TempCleaningTest : public EnvFixture {
protected:
    void SetUp() override {
        // The base set-up runs before tmp is used and its tear-down runs last, so the redirection
        // lies entirely within the life of the base fixture.
        EnvFixture::SetUp();
        systemTemp = tmp.path() + "/systemp";
        ASSERT_TRUE(QDir().mkpath(systemTemp));
        savedTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", systemTemp.toUtf8());
    }
    void TearDown() override {
        qputenv("TMPDIR", savedTmpDir);
        EnvFixture::TearDown();
    }
    void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    }

    QString systemTemp;
    QByteArray savedTmpDir;
};

// In the system folder a file goes when its name begins with one of the two product names followed
// by a dot. "Velqor Kelvarn" without the dot stays, and so does a folder with a matching name. In
// the program's own Temp folder everything goes, nested folders included.
TEST_F(TempCleaningTest, RemovesOurFilesOfEarlierRuns) {
    for (const char* name : {"Velqor Kelvarn.1", "Velqor Logic Analyzer.x", "Other.tmp", "Velqor Kelvarn"})
        touch(systemTemp + "/" + name);
    ASSERT_TRUE(QDir().mkpath(systemTemp + "/Velqor Logic Analyzer.dir"));
    // The Temp folder an earlier run made.
    const QString temp = workDir + "Temp/";
    ASSERT_EQ(getTempFolder(), temp);
    ASSERT_TRUE(QDir().mkpath(temp + "sub/deeper"));
    touch(temp + "Vq1234.tmp");
    touch(temp + "sub/deeper/x");
    // A link out of the folder goes, what it points at stays.
    const QString outside = tmp.path() + "/outside";
    ASSERT_TRUE(QDir().mkpath(outside));
    touch(outside + "/keep");
    // Cleaning has to remove the link itself. If it followed the link as a folder, it would delete
    // "keep", which lies outside Temp.
    ASSERT_TRUE(QFile::link(outside, temp + "link"));

    EXPECT_TRUE(cleanTemporaryFiles());
    // entryList() sorts by name by default, so the expected names stand in alphabetical order.
    EXPECT_EQ(QDir(systemTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Other.tmp", "Velqor Kelvarn", "Velqor Logic Analyzer.dir"}));
    // The folder itself remains and only its content is removed.
    EXPECT_TRUE(QDir(temp).exists());
    // QDir::System also lists links whose target is missing, so a broken link left behind would be
    // seen.
    EXPECT_TRUE(QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
    EXPECT_TRUE(QFile::exists(outside + "/keep"));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(TempCleaningTest, UnusableTempFolderIsTold) {
    ASSERT_TRUE(QDir().mkpath(workDir));
    touch(workDir + "Temp"); // a file where the folder belongs
    // A plain file named "Temp" prevents a folder of that name from being made. The caller gets
    // false and the user exactly one message.
    EXPECT_FALSE(cleanTemporaryFiles());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(
        boxes[0],
        "Unable to remove temporary file or directory, please check your environment settings and make sure "
        "the working directory is accessible!");
}

} // namespace
