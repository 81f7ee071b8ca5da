#include "SysFiles.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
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
