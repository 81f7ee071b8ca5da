#pragma once
// The growable item lists of the decoder: u32 codes growing by at least
// 0x40000 elements, signed 64-bit positions by at least a grow-by count (1024
// by default). Both hand out the index of what they appended. A full list
// grows by no less than its own size: a fixed step would copy a list of 10^7
// items thousands of times. The storage is realloc'd, so that a large list
// grows in place of a copy.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace hidi2c {

template <typename T, int64_t defaultGrowBy> class GrowArray {
    static_assert(std::is_trivially_copyable<T>::value, "items are copied as bytes");

public:
    GrowArray() = default;
    ~GrowArray() { std::free(m_data); }
    GrowArray(const GrowArray& o) : m_growBy(o.m_growBy) { append(o.m_data, o.m_count); }
    GrowArray& operator=(const GrowArray& o) {
        if (this != &o) {
            m_count = 0;
            m_growBy = o.m_growBy;
            append(o.m_data, o.m_count);
        }
        return *this;
    }

    int64_t append(T value) {
        if (m_count == m_capacity)
            grow(1);
        m_data[m_count] = value;
        return m_count++;
    }
    void append(const T* values, int64_t n) {
        if (n > 0)
            std::memcpy(extend(n), values, size_t(n) * sizeof(T));
    }
    // Room for n more items, counted already: the caller writes them.
    T* extend(int64_t n) {
        if (m_capacity - m_count < n)
            grow(n);
        T* out = m_data + m_count;
        m_count += n;
        return out;
    }
    // Count to 0; the storage stays for the next decode.
    void removeAll() { m_count = 0; }
    // Count to 0 and the storage given back.
    void freeAll() {
        std::free(m_data);
        m_data = nullptr;
        m_count = m_capacity = 0;
    }
    void setGrowBy(int64_t n) { m_growBy = n; }
    int64_t count() const { return m_count; }
    T at(int64_t i) const { return m_data[i]; }
    T* data() { return m_data; }
    std::vector<T> values() const { return std::vector<T>(m_data, m_data + m_count); }

private:
    __attribute__((noinline)) void grow(int64_t n) {
        const int64_t step = std::max({m_count, n, m_growBy > 0 ? m_growBy : defaultGrowBy});
        const int64_t capacity = m_count + step;
        T* p = static_cast<T*>(std::realloc(m_data, size_t(capacity) * sizeof(T)));
        if (!p)
            throw std::bad_alloc();
        m_data = p;
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    int64_t m_count = 0;
    int64_t m_capacity = 0;
    int64_t m_growBy = -1;
};

using VQcUIntArray = GrowArray<uint32_t, 0x40000>;
using VQcI64Array = GrowArray<int64_t, 1024>;

} // namespace hidi2c
