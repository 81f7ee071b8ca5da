#pragma once
// Append-only result arrays of a decoder: two RAM buffers of 2^20 elements
// that take turns, older full buffers spilled to a temporary file, and at the
// end of a decode the whole file memory-mapped. The mapped view is what the
// host reads; it stays valid until the next reset() (the next decode) or
// release().
#include <cstdint>
#include <cstdio>
#include <cstring>

struct HostStreamTable;

class paResultArrayBase {
public:
    static constexpr int64_t kBlock = int64_t(1) << 20;
    static constexpr int64_t kWindow = int64_t(1) << 16;

    explicit paResultArrayBase(int elementSize);
    ~paResultArrayBase();
    paResultArrayBase(const paResultArrayBase&) = delete;
    paResultArrayBase& operator=(const paResultArrayBase&) = delete;

    // Prepares a new decode: empties counts and the spill file, unmaps the view.
    void reset();
    // Opens the spill file: a fresh exclusive temporary file the first time,
    // the emptied existing one afterwards. False when none could be created.
    bool openTempFile();
    // Ends the decode: writes the RAM buffers out and maps the whole file.
    // Does nothing without a spill file, for a borrowed view or when mapped.
    void finish();
    void unmap();
    // Drops the newest element while it is still in a RAM buffer (the active
    // one, or the other when the active one is empty). False for a bound host
    // stream, a mapped array, an empty one or an element already spilled.
    bool dropLast();
    // Frees buffers, unmaps, closes and deletes the spill file.
    void release();

    // Stream mode: every operation goes to stream `stream` of the host's table.
    void bindStream(const HostStreamTable* table, int stream);
    // Shares the finished view of another array; such an array never closes it.
    void borrowFrom(const paResultArrayBase& other);

    int64_t count() const;
    bool isMapped() const { return m_view != nullptr; }
    // True when elements were lost because the spill file could not be made or
    // written; the decode then reports no items.
    bool failed() const { return m_failed; }
    const char* spillPath() const { return m_path; }
    int64_t spilled() const { return m_spilled; }
    int32_t fill(int buffer) const { return m_fill[buffer & 1]; }
    int activeBuffer() const { return m_active; }
    const void* rawView() const { return m_view; }

protected:
    bool allocateBlock();
    void switchBuffer();
    int64_t streamAppend(const void* value);
    void streamLast(int64_t i, void* out) const;
    void streamLastValue(void* out) const;
    // Copies element i (< spilled) through the read window; zero when it fails.
    void readSpilled(int64_t i, void* out) const;
    bool loadWindow(int64_t i) const;
    bool writeElements(const void* data, int64_t n);
    // Overwrites element i (< count) where it lives: the view, a RAM buffer,
    // or the spill file together with the read window's copy of it.
    void setElement(int64_t i, const void* value);
    uint8_t* buffer(int b) const { return m_block + b * kBlock * m_elementSize; }

    const int m_elementSize;
    uint8_t* m_block = nullptr; // both RAM buffers, 2 x kBlock elements
    int32_t m_fill[2] = {0, 0};
    int64_t m_spilled = 0;
    int64_t m_count = 0;
    int m_active = 0;
    FILE* m_file = nullptr;
    char* m_path = nullptr; // 260 bytes, empty = no file yet
    uint8_t* m_view = nullptr;
    int64_t m_viewBytes = 0;
    mutable uint8_t* m_window = nullptr;
    mutable int64_t m_windowStart = 0;
    mutable int64_t m_windowCount = 0;
    const HostStreamTable* m_stream = nullptr;
    int m_streamNo = 0;
    bool m_borrowed = false;
    bool m_failed = false;
    bool m_written = false; // finish() moved the RAM buffers into the file
};

template <typename T> class paResultArray : public paResultArrayBase {
public:
    paResultArray() : paResultArrayBase(int(sizeof(T))) {}

    // Appends a value; returns its index (the count before the append).
    int64_t append(T value) {
        if (m_stream)
            return streamAppend(&value);
        if (!m_block && !allocateBlock()) {
            m_failed = true;
            return m_count++;
        }
        T* b = reinterpret_cast<T*>(buffer(m_active));
        b[m_fill[m_active]++] = value;
        if (m_fill[m_active] == kBlock)
            switchBuffer();
        return m_count++;
    }

    // Appends n values in order, as n appends would.
    void append(const T* values, int64_t n) {
        if (m_stream || (!m_block && !allocateBlock())) {
            for (int64_t i = 0; i < n; ++i)
                append(values[i]);
            return;
        }
        while (n > 0) {
            int64_t take = kBlock - m_fill[m_active];
            if (take > n)
                take = n;
            memcpy(reinterpret_cast<T*>(buffer(m_active)) + m_fill[m_active], values,
                   size_t(take) * sizeof(T));
            m_fill[m_active] += int32_t(take);
            m_count += take;
            values += take;
            n -= take;
            if (m_fill[m_active] == kBlock)
                switchBuffer();
        }
    }

    // Element i; 0 for an index outside the array (a finished, non-empty array
    // answers an index past its end with its first element).
    T at(int64_t i) const {
        T out = T();
        if (m_stream) {
            streamLast(i, &out);
            return out;
        }
        if (m_view) {
            const T* v = reinterpret_cast<const T*>(m_view);
            if (i >= 0 && i < m_count)
                return v[i];
            return m_count > 0 ? v[0] : T();
        }
        if (i < 0 || i >= m_count)
            return out;
        if (i < m_spilled) {
            readSpilled(i, &out);
            return out;
        }
        if (!m_block || m_written)
            return out; // the RAM buffers are released or already in the file
        const int64_t d = m_count - i;
        const int other = 1 - m_active;
        if (d <= m_fill[m_active])
            return reinterpret_cast<const T*>(buffer(m_active))[m_fill[m_active] - d];
        return reinterpret_cast<const T*>(buffer(other))[m_fill[other] - (d - m_fill[m_active])];
    }

    // The newest element, 0 for an empty array; bound to a host stream, the
    // element behind the stream's last slot (0 when it gives none).
    T last() const {
        T out = T();
        if (m_stream) {
            streamLastValue(&out);
            return out;
        }
        return m_count > 0 ? at(m_count - 1) : out;
    }

    // Overwrites element i in place; callers pass an index below the count.
    // Nothing for a bound host stream or an index outside the array.
    void setAt(int64_t i, T value) { setElement(i, &value); }

    // The mapped elements after finish(); null before.
    T* view() const { return reinterpret_cast<T*>(m_view); }
};

typedef paResultArray<uint32_t> paCodeArray;
typedef paResultArray<int64_t> paPositionArray;
