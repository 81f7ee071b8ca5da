#include "engine/plugins/paResultArray.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
    m_fill[0] = m_fill[1] = 0;
    m_spilled = 0;
    m_count = 0;
    m_active = 0;
    m_windowStart = 0;
    m_windowCount = 0;
    m_failed = false;
    m_written = false;
    unmap();
    if (m_file) {
        // Reuse the file of the last decode, emptied down to one zero byte so
        // that even an empty result maps.
        fflush(m_file);
        if (ftruncate(fileno(m_file), 0) != 0) {
            // the later writes overwrite what is left
        }
        rewind(m_file);
        fputc(0, m_file);
        rewind(m_file);
    }
    openTempFile();
}

bool paResultArrayBase::openTempFile() {
    if (m_file)
        return true;
    if (m_borrowed || !m_path)
        return false;
    if (m_path[0]) {
        // The named file of an earlier decode is gone (closed after a failure).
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

int64_t paResultArrayBase::count() const {
    if (m_stream)
        return m_stream->count ? m_stream->count(m_stream->user, m_streamNo) : 0;
    return m_count;
}

bool paResultArrayBase::allocateBlock() {
    m_block = static_cast<uint8_t*>(malloc(size_t(2 * kBlock * m_elementSize)));
    return m_block != nullptr;
}

bool paResultArrayBase::writeElements(const void* data, int64_t n) {
    if (!m_file)
        return false;
    return fwrite(data, size_t(m_elementSize), size_t(n), m_file) == size_t(n);
}

void paResultArrayBase::switchBuffer() {
    const int other = 1 - m_active;
    if (m_fill[other] == kBlock) {
        if (!writeElements(buffer(other), kBlock))
            m_failed = true; // those elements are lost; the decode will report none
        m_spilled += kBlock;
        m_fill[other] = 0;
    }
    m_active = other;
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

bool paResultArrayBase::loadWindow(int64_t i) const {
    const int64_t start = i & ~(kWindow - 1);
    if (start >= m_spilled || !m_file)
        return false;
    if (!m_window) {
        m_window = static_cast<uint8_t*>(malloc(size_t(kWindow * m_elementSize)));
        if (!m_window)
            return false;
    }
    fflush(m_file);
    const int64_t want = std::min<int64_t>(m_spilled - start, kWindow);
    const ssize_t got =
        pread(fileno(m_file), m_window, size_t(want * m_elementSize), off_t(start * m_elementSize));
    if (got <= 0)
        return false;
    m_windowStart = start;
    m_windowCount = got / m_elementSize;
    return m_windowCount > 0;
}

void paResultArrayBase::readSpilled(int64_t i, void* out) const {
    if (!m_window || i < m_windowStart || i >= m_windowStart + m_windowCount) {
        if (!loadWindow(i) || i >= m_windowStart + m_windowCount) {
            memset(out, 0, size_t(m_elementSize));
            return;
        }
    }
    memcpy(out, m_window + (i - m_windowStart) * m_elementSize, size_t(m_elementSize));
}

void paResultArrayBase::setElement(int64_t i, const void* value) {
    if (m_stream || i < 0 || i >= m_count)
        return;
    const size_t n = size_t(m_elementSize);
    if (m_view) {
        if ((i + 1) * m_elementSize <= m_viewBytes)
            memcpy(m_view + i * m_elementSize, value, n);
        return;
    }
    if (i >= m_spilled) {
        if (!m_block)
            return;
        const int64_t d = m_count - i;
        const int other = 1 - m_active;
        if (d <= m_fill[m_active])
            memcpy(buffer(m_active) + (m_fill[m_active] - d) * m_elementSize, value, n);
        else
            memcpy(buffer(other) + (m_fill[other] - (d - m_fill[m_active])) * m_elementSize, value, n);
        return;
    }
    if (!m_file)
        return;
    // Spilled: written at its place in the file; appends go on at the end.
    fflush(m_file);
    if (pwrite(fileno(m_file), value, n, off_t(i * m_elementSize)) != ssize_t(n))
        m_failed = true;
    if (m_window && i >= m_windowStart && i < m_windowStart + m_windowCount)
        memcpy(m_window + (i - m_windowStart) * m_elementSize, value, n);
}

void paResultArrayBase::finish() {
    if (m_borrowed || m_view || !m_file || m_stream)
        return;
    const int other = 1 - m_active;
    if (m_block && !m_written) {
        if (m_fill[other] > 0 && !writeElements(buffer(other), m_fill[other]))
            m_failed = true;
        if (m_fill[m_active] > 0 && !writeElements(buffer(m_active), m_fill[m_active]))
            m_failed = true;
        m_written = true;
    }
    if (fflush(m_file) != 0)
        m_failed = true;
    struct stat st;
    if (fstat(fileno(m_file), &st) != 0) {
        m_failed = true;
        return;
    }
    int64_t size = st.st_size;
    if (size == 0) {
        // An empty result still maps its one zero byte.
        fputc(0, m_file);
        fflush(m_file);
        size = 1;
    }
    if (size < m_count * m_elementSize)
        m_failed = true; // a short write; the view must not be read past the file
    void* p = mmap(nullptr, size_t(size), PROT_READ | PROT_WRITE, MAP_SHARED, fileno(m_file), 0);
    if (p == MAP_FAILED) {
        m_failed = true;
        return;
    }
    m_view = static_cast<uint8_t*>(p);
    m_viewBytes = size;
    // The RAM buffers stay for the next decode (release() frees them): fresh
    // pages at every decode cost more than the writes into them.
    free(m_window);
    m_window = nullptr;
    m_windowCount = 0;
}

bool paResultArrayBase::dropLast() {
    if (m_stream || m_view || m_count <= m_spilled || !m_block)
        return false;
    if (m_fill[m_active] == 0) {
        const int other = 1 - m_active;
        if (m_fill[other] == 0)
            return false;
        m_active = other;
    }
    --m_fill[m_active];
    --m_count;
    return true;
}

void paResultArrayBase::unmap() {
    if (m_view && !m_borrowed)
        munmap(m_view, size_t(m_viewBytes));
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
    free(m_block);
    m_block = nullptr;
    free(m_window);
    m_window = nullptr;
    unmap();
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
    if (m_path && m_path[0]) {
        vqplugin::deleteFileUtf8(m_path);
        m_path[0] = 0;
    }
    m_fill[0] = m_fill[1] = 0;
    m_spilled = m_count = 0;
    m_active = 0;
}

void paResultArrayBase::bindStream(const HostStreamTable* table, int stream) {
    m_stream = table;
    m_streamNo = stream;
}

void paResultArrayBase::borrowFrom(const paResultArrayBase& other) {
    if (!m_borrowed)
        release();
    m_borrowed = true;
    m_view = other.m_view;
    m_viewBytes = other.m_viewBytes;
    m_count = other.m_count;
}
