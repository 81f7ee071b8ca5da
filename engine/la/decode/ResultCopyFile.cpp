#include "engine/la/decode/ResultCopyFile.h"

#include "engine/foundation/TempFileBuffer.h"
#include "platform/sys/SysFiles.h"
#include "platform/sys/SysMemory.h"
#include "engine/core/MemManager.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

namespace {

std::function<qint64()> g_budget;
std::function<qint64(const QString&)> g_freeSpace;

qint64 budgetKiB() {
    if (g_budget)
        return g_budget();
    cMemManager mem;
    return mem.budgetKiB();
}

// Larger ranges than the address space a process can have are no arrays.
constexpr quint64 kMaxRange = quint64(1) << 47;

qint64 freeBytes(const QString& folder) {
    if (g_freeSpace)
        return g_freeSpace(folder);
    return QStorageInfo(folder).bytesAvailable();
}

} // namespace

bool vqReadableRange(const void* p, quint64 n) {
    if (n == 0)
        return true;
    if (!p || n > kMaxRange)
        return false;
    // Any mapped pages are not enough: a claim that runs on from a small
    // array into the neighbouring mappings would be copied, gigabytes of
    // them, before anything failed.
    return vqsys::readableBytesAt(p) >= n;
}

bool vqSafeCopy(void* dst, const void* src, quint64 n) {
    if (n == 0)
        return true;
    if (!src || !dst || n > kMaxRange)
        return false;
    // Reading our own memory through the kernel turns a bad address into EFAULT.
    const pid_t self = getpid();
    quint64 done = 0;
    while (done < n) {
        const size_t piece = size_t(qMin<quint64>(n - done, quint64(1) << 30));
        iovec local{static_cast<char*>(dst) + done, piece};
        iovec remote{const_cast<char*>(static_cast<const char*>(src)) + done, piece};
        const ssize_t r = process_vm_readv(self, &local, 1, &remote, 1, 0);
        if (r > 0) {
            done += quint64(r);
            continue;
        }
        if (r < 0 && (errno == ENOSYS || errno == EPERM)) {
            // Not allowed here: check the mapping, then copy plainly.
            if (!vqReadableRange(static_cast<const char*>(src) + done, n - done))
                return false;
            std::memcpy(static_cast<char*>(dst) + done, static_cast<const char*>(src) + done,
                        size_t(n - done));
            return true;
        }
        return false;
    }
    return true;
}

void cResultCopyFile::setBudgetSource(std::function<qint64()> budget) {
    g_budget = std::move(budget);
}

void cResultCopyFile::setFreeSpaceSource(std::function<qint64(const QString& folder)> bytes) {
    g_freeSpace = std::move(bytes);
}

cResultCopyFile::cResultCopyFile() {
    const QString folder = getTempFolder();
    if (folder.isEmpty())
        return;
    qint64 number = qint32(quint32(reinterpret_cast<quintptr>(this)));
    const QString name =
        vqsys::createUniqueFile([&] { return folder + QStringLiteral("Vq%1.tmp").arg(number++); });
    m_file.setFileName(name);
}

cResultCopyFile::~cResultCopyFile() {
    release();
    if (!m_file.fileName().isEmpty())
        m_file.remove();
}

void cResultCopyFile::release() {
    if (m_copy) {
        if (m_onHeap)
            std::free(m_copy);
        else
            m_file.unmap(static_cast<uchar*>(m_copy));
    }
    m_copy = nullptr;
    m_size = 0;
    m_onHeap = false;
    if (m_file.isOpen())
        m_file.close();
    if (!m_file.fileName().isEmpty() && m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        m_file.close();
}

const void* cResultCopyFile::store(const void* data, quint64 n, Status* status) {
    release();
    Status dummy;
    Status& st = status ? *status : dummy;
    st = Unreadable;
    if (!data || n == 0 || !vqReadableRange(data, n))
        return nullptr;
    if (quint64(qMax<qint64>(budgetKiB(), 0)) * 1024 > n) {
        if (void* block = std::malloc(size_t(n))) {
            if (!vqSafeCopy(block, data, n)) {
                std::free(block);
                return nullptr;
            }
            m_copy = block;
            m_size = n;
            m_onHeap = true;
            st = Copied;
            return m_copy;
        }
    }
    st = NoMemory;
    if (m_file.fileName().isEmpty())
        return nullptr;
    // A copy the disk cannot take is refused before the disk is filled.
    const qint64 room = freeBytes(QFileInfo(m_file).absolutePath());
    if (room >= 0 && quint64(room) < n) // below 0: not known
        return nullptr;
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return nullptr;
    // write() reports a bad source address as an error instead of faulting.
    quint64 done = 0;
    while (done < n) {
        const qint64 w =
            m_file.write(static_cast<const char*>(data) + done, qint64(qMin<quint64>(n - done, 1 << 26)));
        if (w <= 0)
            break;
        done += quint64(w);
    }
    m_file.close();
    if (done != n) {
        release();
        return nullptr;
    }
    if (!m_file.open(QIODevice::ReadOnly))
        return nullptr;
    uchar* p = m_file.map(0, qint64(n));
    if (!p) {
        m_file.close();
        return nullptr;
    }
    m_copy = p;
    m_size = n;
    m_onHeap = false;
    st = Copied;
    return m_copy;
}
