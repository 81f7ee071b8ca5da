#include "engine/plugins/paResultArray.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The first storage: 2^16 elements; from there it doubles.
constexpr int64_t kFirstCapacity = int64_t(1) << 16;
// Bytes of a file's room made ready ahead of the elements at a time.
constexpr int64_t kFirstStretch = int64_t(64) << 10;
constexpr int64_t kStretch = int64_t(1) << 20;

} // namespace

paResultArrayBase::paResultArrayBase(int elementSize) : m_elementSize(elementSize) {
    m_path = static_cast<char*>(calloc(260, 1));
}

paResultArrayBase::~paResultArrayBase() {
    if (!m_stream)
        release();
    free(m_path);
    m_path = nullptr;
}

void paResultArrayBase::reset() {
    if (m_stream) {
        if (m_stream->reset)
            m_stream->reset(m_stream->user, m_streamNo);
        return;
    }
    unmap();
    m_count = 0;
    m_failed = false;
    if (!openTempFile()) {
        m_failed = true; // the decode goes on in memory and reports no items
        return;
    }
    if (!m_fileMapped && m_data) {
        // Elements of an earlier run without a file: the file takes over.
        dropStorage();
    }
    m_capacity = m_fileMapped ? m_fileBytes / m_elementSize : 0;
}

bool paResultArrayBase::openTempFile() {
    if (m_file)
        return true;
    if (m_borrowed || !m_path)
        return false;
    if (m_path[0]) {
        vqplugin::deleteFileUtf8(m_path);
        m_path[0] = 0;
    }
    m_file = vqplugin::createTempFile(m_path, 260);
    if (!m_file) {
        m_path[0] = 0;
        return false;
    }
    return true;
}

int64_t paResultArrayBase::streamCount() const {
    return m_stream->count ? m_stream->count(m_stream->user, m_streamNo) : 0;
}

void paResultArrayBase::dropStorage() {
    if (m_data)
        munmap(m_data, size_t(m_mappedBytes));
    m_data = nullptr;
    m_mappedBytes = 0;
    m_capacity = 0;
    m_fileBytes = 0;
    m_fileMapped = false;
}

bool paResultArrayBase::roomFor(int64_t n) {
    if (m_stream || m_view || m_borrowed || m_count > m_capacity)
        return false;
    if (m_capacity - m_count >= n)
        return true;
    const bool wasFailed = m_failed;
    if (grow(n))
        return true;
    // The appends one by one that follow find the same fault and record it.
    m_failed = wasFailed;
    return false;
}

// Writes zeros over [from, to) of the file; false when it could not.
static bool zeroFileRange(int fd, int64_t from, int64_t to) {
    static const char zeros[64 * 1024] = {};
    while (from < to) {
        const ssize_t w = pwrite(fd, zeros, size_t(std::min<int64_t>(sizeof zeros, to - from)), off_t(from));
        if (w <= 0)
            return false;
        from += w;
    }
    return true;
}

int64_t paResultArrayBase::readyFileRoom(int fd, int64_t need) {
    // Written through the file, the pages come into the page cache in large
    // folios that one fault maps whole; faulted in through the mapping, each
    // 4 KiB page costs a fault, a read of the unwritten block and a
    // page_mkwrite. A stretch as long as the room already in use, up to
    // kStretch, keeps the zeros written ahead of the elements small.
    const int64_t from = m_capacity * m_elementSize;
    const int64_t stretch = std::min(kStretch, std::max(kFirstStretch, from));
    const int64_t to = std::min(m_fileBytes, std::max(need, from + stretch));
    if (to > from && !zeroFileRange(fd, from, to))
        return m_fileBytes; // the blocks are reserved: the pages fault in as they are written
    return to;
}

bool paResultArrayBase::grow(int64_t n) {
    if (m_borrowed) {
        m_failed = true;
        return false;
    }
    const int64_t e = m_elementSize;
    const int fd = m_file ? fileno(m_file) : -1;
    const int64_t need = (m_count + std::max<int64_t>(n, 1)) * e;
    if (fd >= 0 && m_fileMapped && need <= m_fileBytes && m_fileBytes <= m_mappedBytes) {
        m_capacity = readyFileRoom(fd, need) / e;
        return true;
    }
    int64_t want = std::max<int64_t>(kFirstCapacity, m_capacity * 2);
    want = std::max(want, m_count + std::max<int64_t>(n, 1));
    int64_t bytes = want * e;
    if (fd >= 0) {
        // Blocks are reserved before the pages are written: a write into a
        // mapped hole of a full disk would end the process instead of failing.
        if (m_fileBytes < bytes) {
            const int r = posix_fallocate(fd, off_t(m_fileBytes), off_t(bytes - m_fileBytes));
            if ((r != 0 && r != EOPNOTSUPP && r != EINVAL) || (r != 0 && ftruncate(fd, off_t(bytes)) != 0)) {
                m_failed = true;
                return false;
            }
            m_fileBytes = bytes;
        }
        bytes = m_fileBytes;
    }
    // Storage of the same kind grows in place or moves without copying its pages.
    const bool sameKind = m_data && m_fileMapped == (fd >= 0);
    void* p = sameKind ? mremap(m_data, size_t(m_mappedBytes), size_t(bytes), MREMAP_MAYMOVE)
                       : mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE,
                              fd >= 0 ? MAP_SHARED : MAP_PRIVATE | MAP_ANONYMOUS, fd, 0);
    if (p == MAP_FAILED) {
        m_failed = true;
        return false;
    }
    if (m_data && !sameKind) {
        // Elements kept in memory before the file was opened move into it.
        memcpy(p, m_data, size_t(std::min(m_count, m_capacity) * e));
        munmap(m_data, size_t(m_mappedBytes));
    }
    const bool moved = m_data && !sameKind;
    m_data = static_cast<uint8_t*>(p);
    m_mappedBytes = bytes;
    m_fileMapped = fd >= 0;
    m_capacity = m_fileMapped && !moved ? readyFileRoom(fd, need) / e : bytes / e;
    return true;
}

int64_t paResultArrayBase::streamAppend(const void* value) {
    if (m_stream->append)
        m_stream->append(m_stream->user, m_streamNo, value);
    return m_stream->count ? m_stream->count(m_stream->user, m_streamNo) : 0;
}

void paResultArrayBase::streamLast(int64_t i, void* out) const {
    // A host stream offers only its last element.
    memset(out, 0, size_t(m_elementSize));
    if (!m_stream->last || !m_stream->count || i != m_stream->count(m_stream->user, m_streamNo) - 1)
        return;
    if (const void* p = m_stream->last(m_stream->user, m_streamNo))
        memcpy(out, p, size_t(m_elementSize));
}

void paResultArrayBase::streamLastValue(void* out) const {
    memset(out, 0, size_t(m_elementSize));
    if (!m_stream->last)
        return;
    if (const void* p = m_stream->last(m_stream->user, m_streamNo))
        memcpy(out, p, size_t(m_elementSize));
}

void paResultArrayBase::setElement(int64_t i, const void* value) {
    if (m_stream || i < 0 || i >= m_count)
        return;
    uint8_t* base = m_view ? m_view : m_data;
    if (!base || (m_view && (i + 1) * m_elementSize > m_viewBytes) || (!m_view && i >= m_capacity))
        return;
    memcpy(base + i * m_elementSize, value, size_t(m_elementSize));
}

void paResultArrayBase::finish() {
    if (m_borrowed || m_view || !m_file || m_stream)
        return;
    if (m_count > m_capacity) {
        m_failed = true; // elements were lost on the way: the view holds those kept
        m_count = m_capacity;
    }
    const int fd = fileno(m_file);
    const int64_t kept = m_count;
    // The file holds exactly the elements; an empty result is one zero byte.
    int64_t size = kept * m_elementSize;
    if (size == 0) {
        if (!m_fileMapped && !grow())
            return;
        m_data[0] = 0;
        size = 1;
    }
    // A file already of that size is left alone: cutting it again costs the
    // page cache its pages at the end.
    if (size != m_fileBytes && ftruncate(fd, off_t(size)) != 0) {
        m_failed = true;
        return;
    }
    m_fileBytes = size;
    m_capacity = size / m_elementSize;
    m_view = m_data;
    m_viewBytes = size;
}

bool paResultArrayBase::dropLast() {
    if (m_stream || m_view || m_count <= 0 || m_count > m_capacity)
        return false;
    --m_count;
    return true;
}

void paResultArrayBase::unmap() {
    if (m_borrowed) {
        m_view = nullptr;
        m_viewBytes = 0;
        m_count = 0;
        return;
    }
    if (m_view)
        m_count = 0; // the finished elements are gone with their view
    m_view = nullptr;
    m_viewBytes = 0;
}

void paResultArrayBase::release() {
    if (m_borrowed) {
        m_view = nullptr;
        m_viewBytes = 0;
        m_count = 0;
        m_borrowed = false;
        return;
    }
    if (m_stream) {
        if (m_stream->streamCall)
            m_stream->streamCall(m_stream->user, m_streamNo);
        return;
    }
    m_view = nullptr;
    m_viewBytes = 0;
    dropStorage();
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
    if (m_path && m_path[0]) {
        vqplugin::deleteFileUtf8(m_path);
        m_path[0] = 0;
    }
    m_count = 0;
}

void paResultArrayBase::bindStream(const HostStreamTable* table, int stream) {
    m_stream = table;
    m_streamNo = stream;
    // The fast paths test only the room: with none, every element reaches the stream.
    m_capacity = 0;
}

void paResultArrayBase::borrowFrom(const paResultArrayBase& other) {
    if (!m_borrowed)
        release();
    m_borrowed = true;
    m_view = other.m_view;
    m_viewBytes = other.m_viewBytes;
    m_count = other.m_count;
}
