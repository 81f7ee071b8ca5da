#pragma once
// The growable item lists of the decoder: u32 codes growing by at least
// 0x40000 elements, signed 64-bit positions by at least a grow-by count (1024
// by default). Both hand out the index of what they appended. A full list
// grows by no less than its own size: a fixed step would copy a list of 10^7
// items thousands of times.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace hidi2c {

template <typename T, int64_t defaultGrowBy> class GrowArray {
public:
    int64_t append(T value) {
        if (m_data.size() == m_data.capacity())
            m_data.reserve(m_data.size() +
                           std::max(m_data.size(), size_t(m_growBy > 0 ? m_growBy : defaultGrowBy)));
        m_data.push_back(value);
        return int64_t(m_data.size()) - 1;
    }
    // Count to 0; the storage stays for the next decode.
    void removeAll() { m_data.clear(); }
    // Count to 0 and the storage given back.
    void freeAll() { std::vector<T>().swap(m_data); }
    void setGrowBy(int64_t n) { m_growBy = n; }
    int64_t count() const { return int64_t(m_data.size()); }
    T at(int64_t i) const { return m_data[size_t(i)]; }
    T* data() { return m_data.data(); }
    const std::vector<T>& values() const { return m_data; }

private:
    std::vector<T> m_data;
    int64_t m_growBy = -1;
};

using VQcUIntArray = GrowArray<uint32_t, 0x40000>;
using VQcI64Array = GrowArray<int64_t, 1024>;

} // namespace hidi2c
