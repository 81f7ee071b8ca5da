#include "engine/pa/framework/PAStatRecords.h"
#include <climits>

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace {
// From this size on a list lives in pages of its own and grows by
// remapping them: the heap's realloc copies blocks that the allocator's
// raised mmap threshold keeps on the heap (after a capture freed its
// lists), and the copies land on fresh pages.
constexpr size_t kMappedBytes = size_t(256) << 10;
constexpr size_t kPage = 4096;

bool isMapped(int capacity) {
    return size_t(capacity) * sizeof(int) >= kMappedBytes;
}

void release(int* data, int capacity) {
    if (data && isMapped(capacity))
        munmap(data, size_t(capacity) * sizeof(int));
    else
        std::free(data);
}
} // namespace

PAStatRecords::PAStatRecords(std::initializer_list<int> values) {
    reserve(int(values.size()));
    for (int v : values)
        append(v);
}

PAStatRecords::PAStatRecords(const PAStatRecords& other) {
    *this = other;
}

PAStatRecords::PAStatRecords(PAStatRecords&& other) noexcept {
    other.settle();
    m_data = other.m_data;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_data = nullptr;
    other.m_size = other.m_capacity = 0;
}

PAStatRecords& PAStatRecords::operator=(const PAStatRecords& other) {
    if (this == &other)
        return *this;
    other.settle();
    settle();
    m_size = 0;
    reserve(other.m_size);
    if (other.m_size)
        std::memcpy(m_data, other.m_data, size_t(other.m_size) * sizeof(int));
    m_size = other.m_size;
    return *this;
}

PAStatRecords& PAStatRecords::operator=(PAStatRecords&& other) noexcept {
    if (this != &other) {
        other.settle();
        settle();
        release(m_data, m_capacity);
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    return *this;
}

PAStatRecords::~PAStatRecords() {
    release(m_data, m_capacity);
}

void PAStatRecords::grow(int atLeast) {
    // Doubling, from a small start; the numbers already held are kept.
    qint64 capacity = m_capacity ? qint64(m_capacity) * 2 : 16;
    if (capacity < atLeast)
        capacity = atLeast;
    if (capacity > INT_MAX)
        capacity = INT_MAX;
    size_t bytes = size_t(capacity) * sizeof(int);
    if (bytes >= kMappedBytes) {
        // Whole pages; past the largest count the last whole page.
        bytes = (bytes + kPage - 1) / kPage * kPage;
        if (bytes / sizeof(int) > size_t(INT_MAX))
            bytes = size_t(INT_MAX) * sizeof(int) / kPage * kPage;
        capacity = qint64(bytes / sizeof(int));
    }
    if (capacity <= m_capacity || capacity < atLeast)
        throw std::bad_alloc();
    void* p;
    if (!isMapped(int(capacity))) {
        p = std::realloc(m_data, bytes);
        if (!p)
            throw std::bad_alloc();
    } else if (m_data && isMapped(m_capacity)) {
        p = mremap(m_data, size_t(m_capacity) * sizeof(int), bytes, MREMAP_MAYMOVE);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
    } else {
        p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        if (m_size)
            std::memcpy(p, m_data, size_t(m_size) * sizeof(int));
        std::free(m_data);
    }
    m_data = static_cast<int*>(p);
    m_capacity = int(capacity);
}

QList<int> PAStatRecords::toList() const {
    QList<int> out;
    out.reserve(m_size);
    for (int v : *this)
        out.append(v);
    return out;
}

QVector<int> PAStatRecords::toVector() const {
    return QVector<int>(begin(), end());
}

bool operator==(const PAStatRecords& a, const PAStatRecords& b) {
    a.settle();
    b.settle();
    return a.m_size == b.m_size &&
           (a.m_size == 0 || std::memcmp(a.m_data, b.m_data, size_t(a.m_size) * sizeof(int)) == 0);
}

bool operator==(const PAStatRecords& a, const QVector<int>& b) {
    a.settle();
    return a.m_size == b.size() &&
           (a.m_size == 0 || std::memcmp(a.m_data, b.constData(), size_t(a.m_size) * sizeof(int)) == 0);
}

PAStatRecordLog::~PAStatRecordLog() {
    settle();
    detach();
}

void PAStatRecordLog::detach() {
    for (PAStatRecords* list : m_lists)
        if (list->m_log == this)
            list->m_log = nullptr;
    m_lists.clear();
    m_groupSlots.clear();
    m_groupStart.clear();
}

int PAStatRecordLog::groupOf(PAStatRecords* const* lists, int n) {
    if (m_groupStart.empty())
        m_groupStart.push_back(0);
    for (int i = 0; i < n; ++i)
        m_groupSlots.push_back(slotOf(*lists[i]));
    m_groupStart.push_back(int(m_groupSlots.size()));
    return int(m_groupStart.size()) - 2;
}

int PAStatRecordLog::adopt(PAStatRecords& list) {
    // Numbers filed before under another log or slot are already in order.
    list.settle();
    const int slot = int(m_lists.size());
    m_lists.push_back(&list);
    list.m_log = this;
    list.m_logSlot = slot;
    return slot;
}

void PAStatRecordLog::settle() {
    if (m_entries.m_size == 0)
        return;
    // Emptied first: the lists' appends below see nothing pending.
    PAStatRecords entries(std::move(m_entries));
    m_entries = PAStatRecords();
    m_record = -1;
    int record = 0;
    for (const int v : entries) {
        if (v < 0) {
            record = ~v;
        } else if (v < kGroupBase) {
            m_lists[size_t(v)]->appendSettled(record);
        } else {
            const size_t g = size_t(v - kGroupBase);
            for (int k = m_groupStart[g]; k < m_groupStart[g + 1]; ++k)
                m_lists[size_t(m_groupSlots[size_t(k)])]->appendSettled(record);
        }
    }
    // A short log's memory is kept for the numbers to come.
    if (entries.m_capacity <= (1 << 16)) {
        entries.m_size = 0;
        m_entries = std::move(entries);
    }
}

void PAStatRecordLog::discard() {
    // The pages stay for the next capture's numbers: fresh ones would each
    // be cleared by the kernel as they are first written.
    m_entries.m_size = 0;
    m_record = -1;
    detach();
}
