#include "engine/foundation/PathHelpers.h"

#include "platform/sys/SysFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString toBackslashPath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString toNativeDirPath(const QString& path) {
    const QString p = toBackslashPath(path);
    if (p.isEmpty())
        return p;
    QString r = QDir::toNativeSeparators(QDir::cleanPath(p));
    if (p.endsWith(QLatin1Char('/')) && !r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return r;
}

bool parentDirExists(const QString& path) {
    int i = path.lastIndexOf(QLatin1Char('/'));
    if (i < 0)
        i = path.lastIndexOf(QLatin1Char('\\'));
    if (i < 0)
        return false;
    const QString parent = i == 0 ? QStringLiteral("/") : path.left(i);
    return QFileInfo(parent).isDir();
}

QString elidePath(const QString& path, int maxLength) {
    const QString p = toBackslashPath(path);
    QString head;
    QString rest = p;
    const int first = p.indexOf(QLatin1Char('/'));
    if (first >= 0) {
        head = p.left(first + 1);
        rest = p.mid(first + 1);
        maxLength -= head.size();
    }
    if (rest.size() <= maxLength)
        return p;
    int cut;
    while ((cut = rest.indexOf(QLatin1Char('/'))) >= 0) {
        rest = rest.mid(cut + 1);
        if (rest.size() <= maxLength)
            return head + QLatin1String(".../") + rest;
    }
    return head + QLatin1String("...") + rest.right(maxLength < 0 ? 0 : maxLength);
}

QString withTrailingSlash(const QString& folder) {
    QString f = toBackslashPath(folder);
    if (!f.endsWith(QLatin1Char('/')))
        f += QLatin1Char('/');
    return f;
}

bool isFolderWritable(const QString& folder) {
    if (folder.isEmpty())
        return false;
    // A pipe under the test file's name must not hold the caller.
    QFile f;
    const bool ok = vqsys::openRegularFile(f, withTrailingSlash(folder) + QLatin1String("Test.vqr"),
                                           QIODevice::WriteOnly);
    f.close();
    return ok;
}

bool removeDirRecursive(const QString& folder) {
    QDir dir(toBackslashPath(folder));
    if (!dir.exists())
        return false;
    bool ok = true;
    // Links are removed as entries, never followed into their targets.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries) {
        if (fi.isDir() && !fi.isSymLink()) {
            QDir sub(fi.absoluteFilePath());
            if (!sub.removeRecursively())
                ok = false;
        } else if (!QFile::remove(fi.absoluteFilePath())) {
            ok = false;
        }
    }
    return ok;
}

FILE* openFileUtf8(const char* path, const char* mode) {
    if (!path || !mode || !*path)
        return nullptr;
    // Paths are UTF-8 on this platform: the narrow open takes them as they are.
    return std::fopen(path, mode);
}
