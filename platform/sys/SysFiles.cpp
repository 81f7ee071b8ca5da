#include "SysFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqsys {

bool createExclusiveFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString createUniqueFile(const std::function<QString()>& nextName, int maxTries) {
    for (int i = 0; i < maxTries; ++i) {
        const QString name = nextName();
        const QByteArray native = QFile::encodeName(name);
        int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST && errno != ELOOP)
            return QString(); // folder missing or not writable: more names will not help
    }
    return QString();
}

const char kFolderLeaseName[] = ".VqLive.lock";

namespace {

QMutex g_leaseMutex;
QHash<QString, int> g_leases; // folder -> descriptor of its lock file

QString leaseKey(const QString& folder) {
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Descriptor of the folder's lock file, opened and shared-locked on first use;
// -1 when it cannot be had. Caller holds g_leaseMutex.
int leaseDescriptor(const QString& folder) {
    const QString key = leaseKey(folder);
    const auto it = g_leases.constFind(key);
    if (it != g_leases.constEnd())
        return it.value();
    const QByteArray native = QFile::encodeName(key + QLatin1Char('/') + QLatin1String(kFolderLeaseName));
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    int r;
    do {
        r = ::flock(fd, LOCK_SH);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    g_leases.insert(key, fd);
    return fd;
}

void relockShared(int fd) {
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

void addInUse(QSet<QString>* files, const QString& path) {
    if (!path.startsWith(QLatin1Char('/')))
        return;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        files->insert(canonical);
}

} // namespace

bool holdFolderLease(const QString& folder) {
    QMutexLocker lock(&g_leaseMutex);
    return leaseDescriptor(folder) >= 0;
}

bool takeFolderLeaseAlone(const QString& folder) {
    QMutexLocker lock(&g_leaseMutex);
    const int fd = leaseDescriptor(folder);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    // A refused conversion may have dropped the shared lock: take it again.
    relockShared(fd);
    return false;
}

void shareFolderLease(const QString& folder) {
    QMutexLocker lock(&g_leaseMutex);
    const auto it = g_leases.constFind(leaseKey(folder));
    if (it != g_leases.constEnd())
        relockShared(it.value());
}

QSet<QString> filesInUseBySelf() {
    QSet<QString> files;
    const QFileInfoList fds = QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo& fd : fds)
        addInUse(&files, fd.symLinkTarget());
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        // address perms offset dev inode path
        for (const QByteArray& line : maps.readAll().split('\n')) {
            const int slash = line.indexOf('/');
            if (slash > 0)
                addInUse(&files, QFile::decodeName(line.mid(slash)));
        }
    }
    return files;
}

MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
    if (this != &o) {
        close();
        m_data = o.m_data;
        m_size = o.m_size;
        m_open = o.m_open;
        o.m_data = nullptr;
        o.m_size = 0;
        o.m_open = false;
    }
    return *this;
}

bool MappedFile::open(const QString& path) {
    close();
    const QByteArray native = QFile::encodeName(path);
    int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        m_data = static_cast<const unsigned char*>(p);
    }
    ::close(fd);
    m_size = st.st_size;
    m_open = true;
    return true;
}

void MappedFile::close() {
    if (m_data && m_size > 0)
        ::munmap(const_cast<unsigned char*>(m_data), static_cast<size_t>(m_size));
    m_data = nullptr;
    m_size = 0;
    m_open = false;
}

} // namespace vqsys
