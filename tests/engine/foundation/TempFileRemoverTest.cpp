#include "tests/common/TestSupport.h"

#include "engine/foundation/TempFileRemover.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

bool makeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("body") == 4;
}

// Files queued go only on the remover's thread, all of them (a name outside
// ASCII too), and one already gone does not stall the rest.
TEST(TempFileRemover, RemovesQueuedFilesOffTheCallersThread) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = {dir.filePath("a.tmp"),
                               dir.filePath(QString::fromUtf8("\xC3\xA9t\xC3\xA9.tmp"))};
    for (const QString& f : files)
        ASSERT_TRUE(makeFile(f));
    {
        tempfileremover::Hold hold;
        tempfileremover::removeLater(dir.filePath("missing.tmp"));
        for (const QString& f : files)
            tempfileremover::removeLater(f);
        tempfileremover::removeLater(QString());
        for (const QString& f : files)
            EXPECT_TRUE(QFileInfo::exists(f));
    }
    tempfileremover::drain();
    for (const QString& f : files)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    tempfileremover::drain(); // nothing queued: returns at once
}

} // namespace
