#pragma once
// Append-only result arrays of a decoder. The elements are written straight
// into a shared mapping of the array's temporary file, which grows by
// doubling; at the end of a decode the file is cut to the elements and the
// mapping is the view the host reads. It stays valid until the next reset()
// (the next decode) or release(). The mapping and the file's pages are kept
// from one decode to the next, so a decode neither copies its items into the
// file nor faults its pages in again. The room ahead of the elements is
// zeroed through the file a stretch at a time: pages faulted in one by one
// through a shared file mapping cost several times more. Without a file
// (none could be made, or no reset came first) the elements live in
// anonymous memory and the array never becomes a view.
#include <cstdint>
#include <cstdio>
#include <cstring>

struct HostStreamTable;

class paResultArrayBase {
public:
    // Counts of elements that callers and tests think in.
    static constexpr int64_t kBlock = int64_t(1) << 20;

    explicit paResultArrayBase(int elementSize);
    ~paResultArrayBase();
    paResultArrayBase(const paResultArrayBase&) = delete;
    paResultArrayBase& operator=(const paResultArrayBase&) = delete;

    // Prepares a new decode: empties the array and ends the view; the
    // storage stays for the new elements.
    void reset();
    // Opens the file: a fresh exclusive temporary file the first time, the
    // existing one afterwards. False when none could be created.
    bool openTempFile();
    // Ends the decode: cuts the file to the elements and offers them as the
    // view. Does nothing without a file, for a borrowed view or when mapped.
    void finish();
    // Ends the view: the elements are no longer offered (reads give 0).
    void unmap();
    // Drops the newest element while the array is not finished. False for a
    // bound host stream, a finished array or an empty one.
    bool dropLast();
    // Drops every element, as dropLast until it fails would.
    void dropAll() {
        if (!m_stream && !m_view && m_count <= m_capacity)
            m_count = 0;
    }
    // Frees the storage, closes and deletes the file.
    void release();

    // Stream mode: every operation goes to stream `stream` of the host's table.
    void bindStream(const HostStreamTable* table, int stream);
    // Shares the finished view of another array; such an array never closes it.
    void borrowFrom(const paResultArrayBase& other);

    int64_t count() const { return m_stream ? streamCount() : m_count; }
    bool isMapped() const { return m_view != nullptr; }
    // True when elements were lost because the file could not be made or
    // grown; the decode then reports no items.
    bool failed() const { return m_failed; }
    const char* spillPath() const { return m_path; }
    // Elements the storage holds room for before it grows (or readies more
    // of its file).
    int64_t capacity() const { return m_capacity; }
    const void* rawView() const { return m_view; }

    bool isStream() const { return m_stream != nullptr; }

protected:
    // Makes room for elements up to m_count + n - 1 (at least element m_count);
    // false (and the array failed) when it cannot.
    bool grow(int64_t n = 1);
    // End of the file's room made ready for writes through the mapping,
    // at least need bytes.
    int64_t readyFileRoom(int fd, int64_t need);
    // Room for n more elements in the storage; false, and nothing changed,
    // for a host stream or a finished array, or when the storage cannot grow.
    bool roomFor(int64_t n) __attribute__((noinline));
    int64_t streamCount() const;
    int64_t streamAppend(const void* value);
    void streamLast(int64_t i, void* out) const;
    void streamLastValue(void* out) const;
    void setElement(int64_t i, const void* value);
    void dropStorage();

    const int m_elementSize;
    uint8_t* m_data = nullptr; // the storage: capacity elements
    int64_t m_capacity = 0;    // elements mapped and backed
    int64_t m_mappedBytes = 0; // length of the mapping
    int64_t m_fileBytes = 0;   // size of the file while it is mapped
    int64_t m_count = 0;
    FILE* m_file = nullptr;
    bool m_fileMapped = false; // m_data maps the file, else anonymous memory
    char* m_path = nullptr;    // 260 bytes, empty = no file yet
    uint8_t* m_view = nullptr; // the finished elements offered to the host
    int64_t m_viewBytes = 0;
    const HostStreamTable* m_stream = nullptr;
    int m_streamNo = 0;
    bool m_borrowed = false;
    bool m_failed = false;
};

template <typename T> class paResultArray : public paResultArrayBase {
public:
    paResultArray() : paResultArrayBase(int(sizeof(T))) {}

    // Appends a value; returns its index (the count before the append).
    int64_t append(T value) {
        if (__builtin_expect(m_count < m_capacity, 1)) {
            reinterpret_cast<T*>(m_data)[m_count] = value;
            return m_count++;
        }
        return appendSlow(value);
    }

    // Appends n values in order, as n appends would.
    void append(const T* values, int64_t n) {
        appendEach(n, [values](int64_t i) { return values[i]; });
    }

    // Appends n copies of value, as n appends would (the position of an
    // item's several codes).
    void appendCopies(T value, int64_t n) {
        appendEach(n, [value](int64_t) { return value; });
    }

    // Appends get(0) .. get(n - 1) in order, as n appends would, with one
    // room check and one count update for the batch: a decoder writes the
    // fields of a whole frame or packet this way straight from its own records.
    template <typename Get> void appendEach(int64_t n, Get get) {
        if (n <= 0)
            return;
        if (__builtin_expect(m_capacity - m_count >= n, 1) || roomFor(n)) {
            T* out = reinterpret_cast<T*>(m_data) + m_count;
            for (int64_t i = 0; i < n; ++i)
                out[i] = get(i);
            m_count += n;
            return;
        }
        for (int64_t i = 0; i < n; ++i) // a host stream, a finished or failed array
            append(get(i));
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
            return m_count > 0 ? v[0] : out;
        }
        if (i >= 0 && i < m_count && i < m_capacity)
            return reinterpret_cast<const T*>(m_data)[i];
        return out;
    }

    // Appends a double's 8 bytes to an 8-byte array (rates are kept in such
    // arrays, as their host streams are 8 bytes wide); returns its index.
    int64_t appendDouble(double value) {
        static_assert(sizeof(T) == sizeof(double), "an 8-byte array");
        T bits;
        memcpy(&bits, &value, sizeof bits);
        return append(bits);
    }

    // Element i of an 8-byte array read as the double its bits hold.
    double atDouble(int64_t i) const {
        static_assert(sizeof(T) == sizeof(double), "an 8-byte array");
        const T v = at(i);
        double d;
        memcpy(&d, &v, sizeof d);
        return d;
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

    // For writers that fill a batch themselves: the slot of the next element
    // with room for n behind it, or null (a host stream, a finished or failed
    // array, no room to be had). commitTo() then takes the elements up to end.
    T* room(int64_t n) {
        if (m_capacity - m_count >= n || roomFor(n))
            return reinterpret_cast<T*>(m_data) + m_count;
        return nullptr;
    }
    void commitTo(const T* end) { m_count = end - reinterpret_cast<const T*>(m_data); }

    // The mapped elements after finish(); null before.
    T* view() const { return reinterpret_cast<T*>(m_view); }

private:
    int64_t appendSlow(T value) __attribute__((noinline)) {
        if (m_stream)
            return streamAppend(&value);
        if (m_view) {
            m_failed = true; // a finished array takes no more
            return m_count;
        }
        if (!grow())
            return m_count++; // lost: the array is failed
        reinterpret_cast<T*>(m_data)[m_count] = value;
        return m_count++;
    }
};

typedef paResultArray<uint32_t> paCodeArray;
typedef paResultArray<int64_t> paPositionArray;

// Appends n items, position pos(i) and code code(i), as n pairs of appends
// would. Host streams get them pair by pair, in the order the host expects.
template <typename Pos, typename Code>
void appendItems(paPositionArray& positions, paCodeArray& codes, int64_t n, Pos pos, Code code) {
    if (positions.isStream() || codes.isStream()) {
        for (int64_t i = 0; i < n; ++i) {
            positions.append(pos(i));
            codes.append(code(i));
        }
        return;
    }
    positions.appendEach(n, pos);
    codes.appendEach(n, code);
}

// Writes items straight into a position and a code array, as pairs of
// appends would, with the room checked and the counts updated once: a decoder
// that knows the most items a frame makes writes the frame through one. Host
// streams, a finished or failed array, or items past the room take the
// appends one by one.
class paItemWriter {
public:
    paItemWriter(paPositionArray& positions, paCodeArray& codes, int64_t room)
        : m_positions(positions), m_codes(codes) {
        if (positions.isStream() || codes.isStream())
            return;
        int64_t* p = positions.room(room);
        uint32_t* c = p ? codes.room(room) : nullptr;
        if (c) {
            m_pos = p;
            m_end = p + room;
            m_code = c;
        }
    }
    ~paItemWriter() { finish(); }
    paItemWriter(const paItemWriter&) = delete;
    paItemWriter& operator=(const paItemWriter&) = delete;

    void add(int64_t position, uint32_t code) {
        if (__builtin_expect(m_pos != m_end, 1)) {
            *m_pos++ = position;
            *m_code++ = code;
            return;
        }
        addOne(position, code);
    }
    // Hands the items written to the arrays; later ones are appended one by one.
    void finish() {
        if (!m_end)
            return;
        m_positions.commitTo(m_pos);
        m_codes.commitTo(m_code);
        m_pos = m_end = nullptr;
        m_code = nullptr;
    }

private:
    void addOne(int64_t position, uint32_t code) __attribute__((noinline)) {
        finish();
        m_positions.append(position);
        m_codes.append(code);
    }

    paPositionArray& m_positions;
    paCodeArray& m_codes;
    int64_t* m_pos = nullptr;
    int64_t* m_end = nullptr;
    uint32_t* m_code = nullptr;
};
