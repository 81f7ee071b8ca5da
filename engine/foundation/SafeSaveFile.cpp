#include "engine/foundation/SafeSaveFile.h"

#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex g_hookLock;
SafeSaveFile::WriteFailHook g_hook;

bool writeAllowed(const QString& target, qint64 written, qint64 len) {
    QMutexLocker lock(&g_hookLock);
    return !g_hook || g_hook(target, written, len);
}

} // namespace

SafeSaveFile::SafeSaveFile(const QString& fileName) : QSaveFile(fileName) {}

// A file neither committed nor cancelled is dropped by QSaveFile itself.
SafeSaveFile::~SafeSaveFile() = default;

bool SafeSaveFile::open(OpenMode mode) {
    // A folder keeps QSaveFile's own refusal.
    const QFileInfo target(fileName());
    if (target.exists() && !target.isFile() && !target.isDir()) {
        setErrorString(QStringLiteral("%1 is not a regular file").arg(fileName()));
        return false;
    }
    return QSaveFile::open(mode);
}

void SafeSaveFile::setWriteFailHook(WriteFailHook hook) {
    QMutexLocker lock(&g_hookLock);
    g_hook = std::move(hook);
}

qint64 SafeSaveFile::writeData(const char* data, qint64 len) {
    if (!m_failed && !writeAllowed(fileName(), m_written, len)) {
        m_failed = true;
        setErrorString(QStringLiteral("No space left on device"));
    }
    if (m_failed)
        return -1;
    const qint64 n = QSaveFile::writeData(data, len);
    if (n != len)
        m_failed = true;
    if (n > 0)
        m_written += n;
    return n;
}

bool SafeSaveFile::commit() {
    if (!isOpen())
        return false;
    if (m_failed || error() != QFileDevice::NoError) {
        const QString why = errorString();
        cancelWriting();
        QSaveFile::commit(); // drops the unfinished file
        setErrorString(why);
        return false;
    }
    return QSaveFile::commit();
}
