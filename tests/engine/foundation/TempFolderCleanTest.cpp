// Emptying a temporary folder: stale files go, files a live process still
// uses stay.
#include "EnvFixture.h"

#include "engine/foundation/TempFileBuffer.h"
#include "platform/sys/SysFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class TempFolderCleanTest : public EnvFixture {
protected:
    void SetUp() override {
        EnvFixture::SetUp();
        temp = getTempFolder();
        ASSERT_FALSE(temp.isEmpty());
    }
    void make(const QString& name, const QByteArray& bytes = "x") {
        QFile f(temp + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList left() const {
        return QDir(temp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    QString pid() const { return QString::number(QCoreApplication::applicationPid()); }

    QString temp;
};

TEST_F(TempFolderCleanTest, StaleFilesGoOwnAndOpenFilesStay) {
    make("Vq1.tmp");
    make("SWFilter1W0B0.bin");
    make("Test.vqr");
    ASSERT_TRUE(QDir(temp).mkpath("sub/deeper"));
    make("sub/deeper/f.bin");
    ASSERT_TRUE(QFile::link(temp + "Vq1.tmp", temp + "link.tmp"));

    // This process's swap and filter files, one held open and one mapped.
    make("Vq" + pid() + "12.tmp");
    make("SWFilter" + pid() + "W3B0.bin");
    make("held.tmp");
    QFile held(temp + "held.tmp");
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    make("mapped.tmp", QByteArray(4096, 'm'));
    vqsys::MappedFile mapped(temp + "mapped.tmp");
    ASSERT_TRUE(mapped.isOpen());

    EXPECT_EQ(emptyTempFolder(temp), TempCleanResult::Emptied);
    EXPECT_EQ(left(), QStringList({QLatin1String(vqsys::kFolderLeaseName), "SWFilter" + pid() + "W3B0.bin",
                                   "Vq" + pid() + "12.tmp", "held.tmp", "mapped.tmp"}));
    EXPECT_TRUE(QFileInfo(temp).isDir());

    held.close();
    mapped.close();
    EXPECT_EQ(emptyTempFolder(temp), TempCleanResult::Emptied);
    EXPECT_FALSE(left().contains("held.tmp"));
    EXPECT_FALSE(left().contains("mapped.tmp"));
    EXPECT_EQ(emptyTempFolder(tmp.path() + "/missing/"), TempCleanResult::Emptied);
}

// A second running instance marks the folder as its own does; until it ends
// nothing there is removed.
TEST_F(TempFolderCleanTest, NothingGoesWhileAnotherInstanceUsesTheFolder) {
    make("Vq1.tmp");
    const QByteArray lease = QFile::encodeName(temp + QLatin1String(vqsys::kFolderLeaseName));
    const int other = ::open(lease.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_SH | LOCK_NB), 0);

    EXPECT_EQ(emptyTempFolder(temp), TempCleanResult::UsedElsewhere);
    EXPECT_TRUE(QFileInfo::exists(temp + "Vq1.tmp"));
    // Our own mark survived the refused attempt: the other side cannot take
    // the folder alone either.
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);

    ::close(other);
    EXPECT_EQ(emptyTempFolder(temp), TempCleanResult::Emptied);
    EXPECT_FALSE(QFileInfo::exists(temp + "Vq1.tmp"));
}

// Only a folder the program made carries its mark and is emptied: one that
// was there before is used but keeps everything in it.
TEST_F(TempFolderCleanTest, FoldersNotMadeHereAreLeftAlone) {
    const QString users = tmp.path() + "/users/Temp/";
    ASSERT_TRUE(QDir().mkpath(users));
    QFile keep(users + "keep.txt");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    EXPECT_TRUE(ownTempFolder(users));
    EXPECT_FALSE(isOwnTempFolder(users));
    EXPECT_EQ(emptyTempFolder(users), TempCleanResult::NotOwn);
    EXPECT_TRUE(keep.exists());

    const QString made = tmp.path() + "/made/";
    ASSERT_TRUE(QDir().mkpath(made));
    EXPECT_TRUE(ownTempFolder(made + "Temp/"));
    EXPECT_TRUE(isOwnTempFolder(made + "Temp/"));
    EXPECT_FALSE(ownTempFolder(tmp.path() + "/no/such/Temp/"));
}

TEST_F(TempFolderCleanTest, OwnNames) {
    const struct {
        QString name;
        bool own;
    } cases[] = {
        {"Vq" + pid() + "0.tmp", true},
        {"SWFilter" + pid() + "W1_2.bin", true},
        {"Vq.tmp", false},
        {pid() + ".tmp", false}, // no leading letters
        {"Vq" + QString::number(pid().toLongLong() + 1) + "0.tmp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isOwnTempFileName(c.name), c.own) << c.name.toStdString();
}

} // namespace
