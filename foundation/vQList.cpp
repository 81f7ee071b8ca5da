#include "foundation/vQListMapFile.h"
#include "foundation/vQListRAM.h"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>

namespace {
constexpr size_t kTableBytes = kVqListMaxChunks * sizeof(void*);
}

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

void* vqListAllocChunk(size_t bytes) {
    constexpr size_t kHuge = size_t(2) << 20;
    if (bytes < kHuge || bytes % kHuge) {
        void* p = std::malloc(bytes);
        if (!p)
            throw std::bad_alloc();
        return p;
    }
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

void vqListFreeChunk(void* chunk, size_t bytes) {
    if (!chunk)
        return;
    if (bytes < (size_t(2) << 20) || bytes % (size_t(2) << 20))
        std::free(chunk);
    else
        munmap(chunk, bytes);
}

template class vQListRAM<unsigned long long>;
template class vQListRAM<unsigned char>;
template class vQListRAM<int>;
template class vQListMapFile<unsigned long long>;
template class vQListMapFile<unsigned char>;
