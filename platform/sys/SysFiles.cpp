/*
 * Creates and opens files with checks on what lies behind the path, tests ELF files for
 * completeness, and keeps advisory folder locks shared between processes. The folder leases live
 * in one table under a mutex: a lease starts shared, can be made exclusive when no other holder
 * exists, and is then shared again. The remaining code lists the files this process has open or
 * mapped and maps whole files for reading.
 */
#include "SysFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vqsys {

bool createExclusiveFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    // With O_CREAT, O_EXCL makes the existence test and the creation one step, and it also refuses
    // a symbolic link at the path. Mode 0600 leaves access to the owner alone.
    int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QString createUniqueFile(const std::function<QString()>& nextName, int maxTries) {
    // Only a name already taken leads to another try. An empty result means either that the tries
    // ran out or that opening failed for another reason.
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

bool openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode, QString* why) {
    auto fail = [&](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = mode & QIODevice::WriteOnly;
    if (path.isEmpty() || (!reads && !writes))
        return fail(QStringLiteral("no file"));
    // O_NONBLOCK keeps the open from hanging on a pipe with no peer. It is removed once the
    // descriptor is known to be a regular file.
    int flags = (reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
    if (writes && !(mode & QIODevice::ExistingOnly))
        flags |= O_CREAT;
    if (writes && (mode & QIODevice::NewOnly))
        flags |= O_EXCL;
    if (mode & QIODevice::Append)
        flags |= O_APPEND;
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags, 0666);
    struct stat st {};
    // The error text is taken first because the stat call below can overwrite errno.
    if (fd < 0) {
        // A pipe without a reader refuses a writer (ENXIO): say what it is.
        const QString text = QString::fromLocal8Bit(std::strerror(errno));
        if (::stat(native.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            return fail(QStringLiteral("%1 is not a regular file").arg(path));
        return fail(text);
    }
    // Checks the opened descriptor, not the path, so the answer holds for the very file that will
    // be used.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("%1 is not a regular file").arg(path));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // As QFile: writing alone empties the file unless it appends or keeps it.
    const bool truncate =
        (mode & QIODevice::Truncate) ||
        (writes && !reads && !(mode & (QIODevice::Append | QIODevice::ExistingOnly | QIODevice::NewOnly)));
    // Emptying waits until the file type is known, which O_TRUNC in the open would not allow.
    // WriteOnly alone empties the file; WriteOnly with Append, or ReadWrite without Truncate,
    // keeps its contents.
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const QString text = QString::fromLocal8Bit(std::strerror(errno));
        ::close(fd);
        return fail(text);
    }
    // These three flags have already been carried out on the descriptor, so QFile gets only the
    // rest.
    const QIODevice::OpenMode kept =
        mode & ~(QIODevice::Truncate | QIODevice::NewOnly | QIODevice::ExistingOnly);
    // The file owns the descriptor from here, also when it fails.
    if (!file.open(fd, kept, QFileDevice::AutoCloseHandle))
        return fail(file.errorString());
    return true;
}

bool isWholeElfLibrary(const QString& path, QString* why) {
    auto fail = [&](const char* text) {
        if (why)
            *why = QString::fromLatin1(text);
        return false;
    };
    QFile f;
    QString openWhy;
    if (!openRegularFile(f, path, QIODevice::ReadOnly, &openWhy)) {
        if (why)
            *why = openWhy;
        return false;
    }
    const quint64 size = quint64(f.size());
    Elf64_Ehdr eh;
    if (f.read(reinterpret_cast<char*>(&eh), sizeof eh) != qint64(sizeof eh))
        return fail("shorter than an ELF header");
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0)
        return fail("no ELF header");
    if (eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_ident[EI_DATA] != ELFDATA2LSB)
        return fail("not a 64-bit library of this machine");
    // PN_XNUM means that the real count is stored elsewhere, so such files are refused. The table
    // thus stays below 4 MB and its size fits an int.
    if (eh.e_phentsize != sizeof(Elf64_Phdr) || eh.e_phnum == 0 || eh.e_phnum == PN_XNUM)
        return fail("bad program header table");
    const quint64 tableBytes = quint64(eh.e_phnum) * sizeof(Elf64_Phdr);
    // Subtracting after the first test avoids the overflow that adding offset and length could
    // cause. The segment test below works alike: in a file of 4096 bytes, a segment at 4000 with
    // 200 bytes fails, since only 96 remain.
    if (eh.e_phoff > size || tableBytes > size - eh.e_phoff)
        return fail("program headers past the end of the file");
    QByteArray table(int(tableBytes), '\0');
    if (!f.seek(qint64(eh.e_phoff)) || f.read(table.data(), table.size()) != table.size())
        return fail("program headers unreadable");
    for (int i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph;
        // Copied out because the byte array does not promise the alignment of Elf64_Phdr.
        std::memcpy(&ph, table.constData() + i * int(sizeof ph), sizeof ph);
        if (ph.p_offset > size || ph.p_filesz > size - ph.p_offset)
            return fail("a segment reaches past the end of the file (cut short?)");
    }
    return true;
}

const char kFolderLeaseName[] = ".VqLive.lock";

namespace {

QMutex g_leaseMutex;
// Descriptors stay open because closing one would drop its lock. There is one per folder, since
// flock treats separately opened descriptors as rivals even within a process.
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
        // Waits, with g_leaseMutex held, while another process has the folder exclusively; a
        // signal only restarts the wait.
        r = ::flock(fd, LOCK_SH);
    } while (r != 0 && errno == EINTR);
    if (r != 0) {
        ::close(fd);
        return -1;
    }
    g_leases.insert(key, fd);
    return fd;
}

// Also turns an exclusive lock into a shared one, as flock converts the lock the descriptor
// already holds.
void relockShared(int fd) {
    while (::flock(fd, LOCK_SH) != 0 && errno == EINTR) {
    }
}

void addInUse(QSet<QString>* files, const QString& path) {
    // Skips targets such as "pipe:[123]". A path that no longer exists has an empty canonical form
    // and is left out below.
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
    // Succeeds only when no other descriptor holds the lock, and never waits. The folder then
    // stays exclusive until shareFolderLease is called.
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
    // A mapping outlives its descriptor: a file held by MappedFile, which closes its own after
    // mapping, shows up only here.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        // address perms offset dev inode path
        for (const QByteArray& line : maps.readAll().split('\n')) {
            // The fields before the path contain no slash, so the first one starts the path, and
            // paths with spaces stay whole. Anonymous mappings have none.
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
        // The source gives up the mapping so that it is unmapped only once.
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
    // mmap refuses a length of 0, so an empty file counts as open with null data and size 0.
    if (st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (p == MAP_FAILED) {
            ::close(fd);
            return false;
        }
        m_data = static_cast<const unsigned char*>(p);
    }
    ::close(fd);
    // The mapping remains valid after the descriptor is closed.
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
