#include "engine/foundation/TempFileBuffer.h"

#include "engine/foundation/EnvSettings.h"
#include "platform/sys/SysFiles.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cstring>
#include <sys/stat.h>

namespace {
constexpr int kMargin = 4096;
QAtomicInt g_counter(0);

qint64 processId() {
    static const qint64 pid = QCoreApplication::applicationPid();
    return pid;
}
} // namespace

QString getTempFolder() {
    const QString work = getWorkingDirectory();
    if (work.isEmpty())
        return QString();
    const QString temp = work + QLatin1String("Temp/");
    return ownTempFolder(temp) ? temp : QString();
}

bool isOwnTempFolder(const QString& folder) {
    struct stat st {};
    const QByteArray mark =
        QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(vqsys::kFolderLeaseName));
    return ::lstat(mark.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ownTempFolder(const QString& folder) {
    if (QDir().mkdir(folder)) {
        // Made here: its mark says so to every later clean-up.
        vqsys::holdFolderLease(folder);
        return true;
    }
    if (!QFileInfo(folder).isDir())
        return false;
    // Tells the clean-ups of other instances that files here are still in
    // use. A folder of that name that this program did not make gets no
    // mark: it is used, but never emptied.
    if (isOwnTempFolder(folder))
        vqsys::holdFolderLease(folder);
    return true;
}

bool isOwnTempFileName(const QString& fileName) {
    int i = 0;
    while (i < fileName.size() && fileName.at(i).isLetter() && fileName.at(i).unicode() < 128)
        ++i;
    return i > 0 && fileName.midRef(i).startsWith(QString::number(processId()));
}

TempCleanResult emptyTempFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return TempCleanResult::Emptied;
    // Only a folder this program made is emptied: a "Temp" of the user's
    // under another working directory keeps its files.
    if (!isOwnTempFolder(folder)) {
        qWarning("%s was not made by this program: nothing in it is removed", qUtf8Printable(folder));
        return TempCleanResult::NotOwn;
    }
    // A folder that cannot hold the mark cannot be emptied either.
    if (!vqsys::holdFolderLease(folder))
        return TempCleanResult::Failed;
    if (!vqsys::takeFolderLeaseAlone(folder))
        return TempCleanResult::UsedElsewhere;
    const QSet<QString> inUse = vqsys::filesInUseBySelf();
    bool ok = true;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        if (e.fileName() == QLatin1String(vqsys::kFolderLeaseName) || isOwnTempFileName(e.fileName()))
            continue;
        if (e.isDir() && !e.isSymLink()) {
            ok = QDir(e.absoluteFilePath()).removeRecursively() && ok;
            continue;
        }
        if (!e.isSymLink() && inUse.contains(e.canonicalFilePath()))
            continue;
        ok = QFile::remove(e.absoluteFilePath()) && ok;
    }
    vqsys::shareFolderLease(folder);
    return ok ? TempCleanResult::Emptied : TempCleanResult::Failed;
}

QString makeTempFileName() {
    const QString folder = getTempFolder();
    if (folder.isEmpty())
        return QString();
    const QString prefix = folder + QStringLiteral("Vq%1").arg(processId());
    return vqsys::createUniqueFile(
        [&] { return prefix + QString::number(g_counter.fetchAndAddRelaxed(1)) + QLatin1String(".tmp"); });
}

cTempFileBuffer::cTempFileBuffer(int n) {
    m_capacity = (n < 0 ? 0 : n) + kMargin;
    m_limit = m_capacity - kMargin;
    m_data = new char[static_cast<size_t>(m_capacity)];
    const QString name = makeTempFileName();
    m_file = new QFile(name);
    if (name.isEmpty())
        fail(QStringLiteral("No temporary file could be created in the working directory"));
}

cTempFileBuffer::~cTempFileBuffer() {
    release();
}

void cTempFileBuffer::fail(const QString& why) {
    if (!m_failed)
        m_error = why;
    m_failed = true;
}

QString cTempFileBuffer::fileName() const {
    return m_file ? m_file->fileName() : QString();
}

bool cTempFileBuffer::flush() {
    if (!m_file)
        return false;
    if (m_file->isOpen() && m_file->openMode() != (QIODevice::WriteOnly | QIODevice::Unbuffered))
        m_file->close();
    if (!m_file->isOpen()) {
        const QString name = m_file->fileName();
        // Removed since (unmapAndRemove): make it again without following a
        // link planted under the name.
        if (name.isEmpty() || (!QFileInfo::exists(name) && !vqsys::createExclusiveFile(name))) {
            fail(QStringLiteral("Cannot create the temporary file %1").arg(name));
            m_length = 0;
            return false;
        }
        // Unbuffered, so that a full disk shows at the write, not at a later close.
        if (!m_file->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            fail(QStringLiteral("Cannot write the temporary file %1: %2").arg(name, m_file->errorString()));
            m_length = 0;
            return false;
        }
    }
    const qint64 want = m_length;
    m_length = 0;
    if (want > 0 && m_file->write(m_data, want) != want) {
        fail(QStringLiteral("Writing the temporary file %1 failed: %2")
                 .arg(m_file->fileName(), m_file->errorString()));
        return false;
    }
    return true;
}

bool cTempFileBuffer::appendSlow(const char* bytes, int n) {
    if (!m_data)
        return false;
    if (!bytes && n == 0) {
        m_data[m_length++] = '\0';
        if (!m_failed)
            flush();
        m_length = 0;
        if (m_file)
            m_file->close();
        return !m_failed;
    }
    if (!bytes || n <= 0)
        return !m_failed;
    if (m_failed)
        return false; // the file is short already; more bytes would only hide the gap
    const int limit = m_limit;
    while (n > 0) {
        const int piece = qMin(n, m_capacity - m_length);
        std::memcpy(m_data + m_length, bytes, static_cast<size_t>(piece));
        m_length += piece;
        bytes += piece;
        n -= piece;
        if (m_length > limit && !flush())
            return false;
    }
    return true;
}

void cTempFileBuffer::unmap() {
    if (m_mapped && m_file)
        m_file->unmap(m_mapped);
    m_mapped = nullptr;
    m_mappedSize = 0;
}

const uchar* cTempFileBuffer::map(int divisor) {
    if (!m_file)
        return nullptr;
    unmap();
    m_file->close();
    if (!m_file->open(QIODevice::ReadOnly))
        return nullptr;
    qint64 size = m_file->size();
    if (divisor != 0)
        size /= divisor;
    if (size <= 0)
        return nullptr;
    uchar* p = m_file->map(0, size);
    if (!p)
        return nullptr;
    m_mapped = p;
    m_mappedSize = static_cast<quint64>(size);
    return m_mapped;
}

const uchar* cTempFileBuffer::remapFile(int divisor, const QString& fileName) {
    if (!m_file)
        return nullptr;
    unmap();
    m_file->close();
    m_file->setFileName(fileName);
    return map(divisor);
}

bool cTempFileBuffer::unmapAndRemove() {
    if (!m_file)
        return false;
    unmap();
    m_file->close();
    m_length = 0;
    m_failed = false;
    m_error.clear();
    return m_file->remove();
}

void cTempFileBuffer::release() {
    delete[] m_data;
    m_data = nullptr;
    m_limit = 0;
    m_length = 0;
    if (m_file) {
        unmap();
        m_file->close();
        if (!m_file->fileName().isEmpty())
            m_file->remove();
        delete m_file;
        m_file = nullptr;
    }
}
