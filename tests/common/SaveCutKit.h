#pragma once
// Saves cut short, for the tests of every kind of save: a target folder made
// anew with an earlier file in it (or a folder or a pipe where the file would
// go), and the safe file's hook cutting the writes to that target.
#include "engine/foundation/SafeSaveFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace savecut {

// Whole: nothing is cut.
enum Mode { Whole, DiskFull, FolderRemoved, TargetIsFolder, TargetIsPipe };

// `folder` made anew; `path` in it holds "earlier", or is a folder, or a pipe
// that nobody reads.
inline void prepare(const QString& folder, const QString& path, Mode mode) {
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(folder));
    if (mode == TargetIsFolder) {
        ASSERT_TRUE(QDir().mkpath(path + "/inner"));
        return;
    }
    if (mode == TargetIsPipe) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return;
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
}

// The write to `path` that goes past `after` bytes fails (DiskFull) or
// first removes `folder` (FolderRemoved); other modes cut nothing.
inline void cutAfter(const QString& folder, const QString& path, Mode mode, qint64 after) {
    if (mode != DiskFull && mode != FolderRemoved) {
        SafeSaveFile::setWriteFailHook(nullptr);
        return;
    }
    SafeSaveFile::setWriteFailHook([=](const QString& target, qint64 written, qint64 len) {
        if (target != path || written + len <= after)
            return true;
        if (mode == FolderRemoved)
            QDir(folder).removeRecursively();
        return mode != DiskFull;
    });
}

} // namespace savecut
