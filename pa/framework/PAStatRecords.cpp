/*
 * Keeps a growable array of ints in one malloc-style block that the object owns. Copies duplicate
 * the numbers, while moves hand over the block and leave the source empty. The block comes from
 * realloc in grow, so it has to be released with free and not with delete.
 */
#include "pa/framework/PAStatRecords.h"
#include <climits>

#include <cstdlib>
#include <cstring>
#include <new>

PAStatRecords::PAStatRecords(std::initializer_list<int> values) {
    reserve(int(values.size()));
    for (int v : values)
        append(v);
}

PAStatRecords::PAStatRecords(const PAStatRecords& other) {
    *this = other;
}

PAStatRecords::PAStatRecords(PAStatRecords&& other) noexcept
    : m_data(other.m_data), m_size(other.m_size), m_capacity(other.m_capacity) {
    // Both destructors would free the same block if the source kept its pointer.
    other.m_data = nullptr;
    other.m_size = other.m_capacity = 0;
}

PAStatRecords& PAStatRecords::operator=(const PAStatRecords& other) {
    if (this == &other)
        return *this;
    // If reserve throws, the list is left empty; the size is set again only after the numbers are
    // in.
    m_size = 0;
    reserve(other.m_size);
    if (other.m_size)
        std::memcpy(m_data, other.m_data, size_t(other.m_size) * sizeof(int));
    m_size = other.m_size;
    return *this;
}

PAStatRecords& PAStatRecords::operator=(PAStatRecords&& other) noexcept {
    if (this != &other) {
        std::free(m_data);
        m_data = other.m_data;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        other.m_data = nullptr;
        other.m_size = other.m_capacity = 0;
    }
    return *this;
}

PAStatRecords::~PAStatRecords() {
    std::free(m_data);
}

// With room for 32, a request for 40 gives 64 and one for 100 gives 100. The 64-bit sum keeps
// doubling from overflowing before the cut to INT_MAX.
void PAStatRecords::grow(int atLeast) {
    // Doubling, from a small start; realloc keeps the numbers already held.
    qint64 capacity = m_capacity ? qint64(m_capacity) * 2 : 16;
    if (capacity < atLeast)
        capacity = atLeast;
    if (capacity > INT_MAX)
        capacity = INT_MAX;
    // Reached when the capacity is already INT_MAX and cannot grow.
    if (capacity <= m_capacity)
        throw std::bad_alloc();
    void* p = std::realloc(m_data, size_t(capacity) * sizeof(int));
    // A failed realloc leaves the old block alone, and m_data still points to it.
    if (!p)
        throw std::bad_alloc();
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
    // The size test keeps memcmp away from the null pointer of an empty list.
    return a.m_size == b.m_size && (a.m_size == 0 || std::memcmp(a.m_data, b.m_data, size_t(a.m_size) * sizeof(int)) == 0);
}

bool operator==(const PAStatRecords& a, const QVector<int>& b) {
    return a.m_size == b.size() && (a.m_size == 0 || std::memcmp(a.m_data, b.constData(), size_t(a.m_size) * sizeof(int)) == 0);
}
