#include "foundation/vQListMapFile.h"
#include "foundation/vQListRAM.h"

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

template class vQListRAM<unsigned long long>;
template class vQListRAM<unsigned char>;
template class vQListRAM<int>;
template class vQListMapFile<unsigned long long>;
template class vQListMapFile<unsigned char>;
