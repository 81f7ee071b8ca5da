#include "engine/foundation/vQListMapFile.h"
#include "engine/foundation/vQListRAM.h"

#include <QMutex>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr size_t kTableBytes = kVqListMaxChunks * sizeof(void*);
constexpr size_t kHuge = size_t(2) << 20;

// Freed large chunks, kept mapped for the next list that fills (a report
// cleared and refilled, a capture after a capture). Memory a process has
// just freed is far cheaper to fill again than fresh pages, which the system
// must clear first. The pool keeps as much as the lists once held at the
// same time (a repeated capture then fills only pages it has filled before),
// at least kPoolFloor and never more than a quarter of the machine's memory.
constexpr size_t kPoolFloor = size_t(1) << 30;
size_t poolCeiling() {
    static const size_t ceiling = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long page = sysconf(_SC_PAGESIZE);
        const size_t phys = pages > 0 && page > 0 ? size_t(pages) * size_t(page) : 0;
        return std::max(kPoolFloor, phys / 4);
    }();
    return ceiling;
}
struct ChunkPool {
    QMutex lock;
    struct Entry {
        void* p;
        size_t bytes;
    };
    std::vector<Entry> free;
    size_t held = 0;
    size_t live = 0; // chunk bytes handed out and not yet freed
    size_t peak = 0; // the most that was live at once
    size_t limit() const { return std::min(std::max(kPoolFloor, peak), poolCeiling()); }
};
ChunkPool& pool() {
    static ChunkPool* p = new ChunkPool; // outlives lists freed at exit
    return *p;
}

bool isHugeSize(size_t bytes) {
    return bytes >= kHuge && bytes % kHuge == 0;
}
bool isPooled(size_t bytes, bool later) {
    return isHugeSize(bytes) || (later && bytes == kHuge / 2);
}

void* mapHuge(size_t bytes) {
    // Map one huge page more and cut the ends so the chunk starts on a huge
    // page boundary.
    char* base = static_cast<char*>(
        mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base == MAP_FAILED)
        throw std::bad_alloc();
    char* p = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(base) + kHuge - 1) & ~(kHuge - 1));
    if (p > base)
        munmap(base, size_t(p - base));
    if (base + kHuge > p)
        munmap(p + bytes, size_t(base + kHuge - p));
    madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}
} // namespace

// Anonymous pages read as zero and take memory only once written, so the
// 12 MiB table of an empty list costs a few pages.
void** vqListAllocTable() {
    void* p = mmap(nullptr, kTableBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<void**>(p);
}

void vqListFreeTable(void** table) {
    if (table)
        munmap(table, kTableBytes);
}

void* vqListAllocChunk(size_t bytes, bool later) {
    if (!isPooled(bytes, later)) {
        void* p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
    ChunkPool& c = pool();
    {
        QMutexLocker lock(&c.lock);
        c.live += bytes;
        c.peak = std::max(c.peak, c.live);
        for (size_t k = c.free.size(); k-- > 0;) {
            if (c.free[k].bytes == bytes) {
                void* p = c.free[k].p;
                c.free.erase(c.free.begin() + qint64(k));
                c.held -= bytes;
                return p;
            }
        }
    }
    try {
        if (bytes >= kHuge)
            return mapHuge(bytes);
        // Half a huge page: the other half waits in the pool for the next.
        char* p = static_cast<char*>(mapHuge(kHuge));
        {
            QMutexLocker lock(&c.lock);
            if (c.held + bytes <= c.limit()) {
                c.free.push_back({p + bytes, bytes});
                c.held += bytes;
                return p;
            }
        }
        munmap(p + bytes, bytes);
        return p;
    } catch (...) {
        QMutexLocker lock(&c.lock);
        c.live -= bytes;
        throw;
    }
}

void vqListFreeChunk(void* chunk, size_t bytes, bool later) {
    if (!chunk)
        return;
    if (!isPooled(bytes, later)) {
        std::free(chunk);
        return;
    }
    {
        ChunkPool& c = pool();
        QMutexLocker lock(&c.lock);
        c.live -= std::min(c.live, bytes);
        if (c.held + bytes <= c.limit()) {
            c.free.push_back({chunk, bytes});
            c.held += bytes;
            return;
        }
    }
    munmap(chunk, bytes);
}

// ---- byte arena ----
// Blocks start small, so that a short list stays small, and double up to
// whole huge pages; a request larger than that gets a block of its own.
namespace {
constexpr size_t kArenaFirst = size_t(64) << 10;
constexpr size_t kArenaLargest = size_t(4) << 20;
} // namespace

void vQByteArena::grow(size_t n) {
    size_t bytes = m_blocks.empty() ? kArenaFirst : qMin(kArenaLargest, m_blocks.back().bytes * 2);
    if (n > bytes)
        bytes = isHugeSize(n) ? n : (n + kHuge - 1) / kHuge * kHuge;
    m_blocks.reserve(m_blocks.size() + 1);
    void* p = vqListAllocChunk(bytes);
    m_blocks.push_back({p, bytes});
    m_held += bytes;
    m_pos = static_cast<unsigned char*>(p);
    m_left = bytes;
}

void vQByteArena::clear() {
    for (const Block& b : m_blocks)
        vqListFreeChunk(b.p, b.bytes);
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_pos = nullptr;
    m_left = 0;
    m_used = 0;
    m_held = 0;
}

template class vQListRAM<unsigned long long>;
template class vQListRAM<unsigned char>;
template class vQListRAM<int>;
template class vQListMapFile<unsigned long long>;
template class vQListMapFile<unsigned char>;
