#pragma once
// A list in RAM chunks of 2^20 elements reached through a fixed table, so an
// element never moves and pointers to it stay valid until clear(). Elements
// are constructed as they are appended, in raw chunk memory; freed chunks go
// back to a process-wide pool that the next chunks come from.
//
// An element type that declares `using ListArena = X` keeps its variable part
// in an X of the list: the list constructs appended elements through
// T::listConstruct(dst, src, arena) and drops the arena with the elements.
#include "engine/foundation/vQListBase.h"

#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

static_assert(sizeof(size_t) == 8, "element counts are 64-bit");

// The chunk table: kVqListMaxChunks null pointers. Reserved address space
// that costs memory only where entries are set, so an empty list stays small.
void** vqListAllocTable();
void vqListFreeTable(void** table);
// Raw chunk memory; large chunks go on huge pages where the system has them,
// which makes filling fresh memory several times cheaper. A freed chunk is
// kept for reuse (up to a bound on the memory so kept). Throws bad_alloc.
// later: a chunk after a list's first, of a list that grows long; chunks of
// half a huge page then come two to a huge page too. A chunk is freed with
// the flag it was made with.
void* vqListAllocChunk(size_t bytes, bool later = false);
void vqListFreeChunk(void* chunk, size_t bytes, bool later = false);

// Bytes appended and never freed one by one: the long variable parts of the
// elements of one list. Pointers into it stay valid until clear().
class vQByteArena {
public:
    vQByteArena() = default;
    ~vQByteArena() { clear(); }
    vQByteArena(const vQByteArena&) = delete;
    vQByteArena& operator=(const vQByteArena&) = delete;

    // Room for n bytes; throws bad_alloc.
    unsigned char* alloc(size_t n) {
        if (Q_UNLIKELY(n > m_left))
            grow(n);
        unsigned char* p = m_pos;
        m_pos += n;
        m_left -= n;
        m_used += n;
        return p;
    }
    unsigned char* put(const void* data, size_t n) {
        unsigned char* p = alloc(n);
        if (n)
            std::memcpy(p, data, n);
        return p;
    }
    void clear();
    // Bytes handed out, and bytes held (for sizing).
    quint64 bytesUsed() const { return m_used; }
    quint64 bytesHeld() const { return m_held; }

private:
    void grow(size_t n);
    struct Block {
        void* p;
        size_t bytes;
    };
    std::vector<Block> m_blocks;
    unsigned char* m_pos = nullptr;
    size_t m_left = 0;
    quint64 m_used = 0;
    quint64 m_held = 0;
};

namespace vqlist_detail {
struct NoArena {
    void clear() {}
};
template <typename T, typename = void> struct ArenaOf {
    using type = NoArena;
    static constexpr bool kHas = false;
};
template <typename T> struct ArenaOf<T, std::void_t<typename T::ListArena>> {
    using type = typename T::ListArena;
    static constexpr bool kHas = true;
};
// An element type that constructs with streaming stores declares
// `static void listFence()`: no lock orders those stores on every processor,
// so the list fences them before the appends can be seen.
template <typename T, typename = void> struct FencesStores : std::false_type {};
template <typename T> struct FencesStores<T, std::void_t<decltype(T::listFence())>> : std::true_type {};
} // namespace vqlist_detail

template <typename T> class vQListRAM final : public vQListBase<T> {
    using Arena = typename vqlist_detail::ArenaOf<T>::type;
    static constexpr bool kHasArena = vqlist_detail::ArenaOf<T>::kHas;
    static constexpr bool kTrivialEnd = std::is_trivially_destructible<T>::value;
    static constexpr bool kFences = vqlist_detail::FencesStores<T>::value;

public:
    vQListRAM() : m_chunks(reinterpret_cast<T**>(vqListAllocTable())) {}
    ~vQListRAM() override {
        clear();
        vqListFreeTable(reinterpret_cast<void**>(m_chunks));
    }

    void clear() override {
        destroyAll();
        for (qint64 k = 0; k < m_chunkCount; ++k) {
            freeChunk(m_chunks[k], k);
            m_chunks[k] = nullptr;
        }
        m_count = 0;
        m_chunkCount = 0;
        m_arena.clear();
    }

    // Empties the list but keeps its chunks for the appends that follow, so
    // refilling it (a new capture into the same store) writes memory that is
    // already mapped; trimChunks() afterwards frees the chunks left unused.
    void clearKeepingChunks() {
        destroyAll();
        m_count = 0;
        m_arena.clear();
    }
    void trimChunks() {
        const qint64 need = qint64((m_count + kVqListChunkMask) >> kVqListChunkShift);
        while (m_chunkCount > need) {
            --m_chunkCount;
            freeChunk(m_chunks[m_chunkCount], m_chunkCount);
            m_chunks[m_chunkCount] = nullptr;
        }
    }

    // Writable room at the end, inside one chunk: a pointer to it and how
    // many elements fit (at least 1). commitAppend(k) then counts the first k
    // written there as appended. A writer that fills the list in place saves
    // the copy that appendMany makes. Plain elements only: the room is raw.
    T* appendSpace(quint64* n) {
        static_assert(std::is_trivially_copyable<T>::value, "room at the end is raw memory");
        const quint64 k = m_count >> kVqListChunkShift;
        if (qint64(k) >= m_chunkCount)
            addChunk(k);
        const quint64 pos = m_count & kVqListChunkMask;
        *n = kVqListChunkSize - pos;
        return m_chunks[k] + pos;
    }
    void commitAppend(quint64 k) { m_count += k; }
    // The room at element i, also past the end in chunks that reserve()
    // made: a pointer and how many elements its chunk holds from there;
    // null where no chunk is yet.
    T* reservedRun(quint64 i, quint64* n) const {
        const quint64 k = i >> kVqListChunkShift;
        if (qint64(k) >= m_chunkCount) {
            *n = 0;
            return nullptr;
        }
        *n = kVqListChunkSize - (i & kVqListChunkMask);
        return m_chunks[k] + (i & kVqListChunkMask);
    }

    void reserve(quint64 n) override {
        if (n <= m_count)
            return;
        const quint64 need = (n + kVqListChunkMask) >> kVqListChunkShift;
        while (quint64(m_chunkCount) < need)
            addChunk(quint64(m_chunkCount));
    }

    quint64 size() const override { return m_count; }
    quint64 count() const override { return m_count; }
    bool isEmpty() const override { return m_count == 0; }
    void idle() override {}

    void append(const T* value) override {
        const quint64 k = m_count >> kVqListChunkShift;
        if (Q_UNLIKELY(qint64(k) >= m_chunkCount))
            addChunk(k);
        construct(m_chunks[k] + (m_count & kVqListChunkMask), *value);
        if constexpr (kFences)
            T::listFence();
        ++m_count;
    }

    void appendMany(const T* values, int n) override {
        while (n > 0) {
            const quint64 pos = m_count & kVqListChunkMask;
            const quint64 k = m_count >> kVqListChunkShift;
            if (qint64(k) >= m_chunkCount)
                addChunk(k);
            const int m = int(qMin<quint64>(quint64(n), kVqListChunkSize - pos));
            T* dst = m_chunks[k] + pos;
            if constexpr (std::is_trivially_copyable<T>::value) {
                std::memcpy(static_cast<void*>(dst), values, size_t(m) * sizeof(T));
                m_count += quint64(m);
            } else {
                // Counted one by one, so a throw leaves no element half made.
                for (int j = 0; j < m; ++j) {
                    construct(dst + j, values[j]);
                    ++m_count;
                }
            }
            values += m;
            n -= m;
        }
        if constexpr (kFences)
            T::listFence();
    }

    T* at(quint64 i) const override {
        return Q_LIKELY(i < m_count) ? m_chunks[i >> kVqListChunkShift] + (i & kVqListChunkMask) : nullptr;
    }
    const T* constAt(quint64 i) const override { return at(i); }

    const T* constRun(quint64 i, quint64* n) const override {
        if (i >= m_count) {
            *n = 0;
            return nullptr;
        }
        const quint64 pos = i & kVqListChunkMask;
        *n = qMin<quint64>(m_count - i, kVqListChunkSize - pos);
        return m_chunks[i >> kVqListChunkShift] + pos;
    }

    int indexOf(const T* value, int from) const override {
        if (isEmpty() || quint64(qint64(from)) >= m_count)
            return -1;
        for (quint64 i = quint64(from);; ++i) {
            if (qint64(i) >= qint64(m_searchLimit))
                return -1;
            // Set by another thread while this one scans.
            if (m_abortFlag && __atomic_load_n(m_abortFlag, __ATOMIC_RELAXED))
                return -1;
            if (*at(i) == *value)
                return int(i);
            if (i + 1 >= m_count)
                return -1;
        }
    }

    int lastIndexOf(const T* value, int from) const override {
        if (isEmpty() || from < -1)
            return -1;
        quint64 i = from == -1 ? m_count - 1 : qMin<quint64>(quint64(from), m_count - 1);
        for (;; --i) {
            if (*at(i) == *value)
                return int(i);
            if (i == 0)
                return -1;
        }
    }

    // indexOf stops at this index, and whenever *flag is non-zero.
    void setSearchLimit(int limit) { m_searchLimit = limit; }
    void setAbortFlag(const volatile char* flag) { m_abortFlag = flag; }
    qint64 chunkCount() const { return m_chunkCount; }
    // The arena of the elements' variable parts (element types that have one).
    Arena& arena() { return m_arena; }
    const Arena& arena() const { return m_arena; }

private:
    void construct(T* dst, const T& src) {
        if constexpr (kHasArena)
            T::listConstruct(dst, src, m_arena);
        else
            new (static_cast<void*>(dst)) T(src);
    }
    void destroyAll() {
        if constexpr (!kTrivialEnd) {
            for (quint64 i = 0; i < m_count;) {
                T* p = m_chunks[i >> kVqListChunkShift] + (i & kVqListChunkMask);
                const quint64 n = qMin<quint64>(m_count - i, kVqListChunkSize - (i & kVqListChunkMask));
                for (quint64 j = 0; j < n; ++j)
                    p[j].~T();
                i += n;
            }
        }
    }
    Q_NEVER_INLINE void addChunk(quint64 k) {
        if (k >= kVqListMaxChunks)
            throw std::bad_alloc();
        m_chunks[k] = static_cast<T*>(vqListAllocChunk(kVqListChunkSize * sizeof(T), k > 0));
        ++m_chunkCount;
    }
    static void freeChunk(T* chunk, qint64 k) { vqListFreeChunk(chunk, kVqListChunkSize * sizeof(T), k > 0); }

    const volatile char* m_abortFlag = nullptr;
    int m_searchLimit = 0x7fffffff;
    // size_t, not quint64 (unsigned long long): a stored element of that type
    // could otherwise alias the count and keep it out of a register.
    size_t m_count = 0;
    T** m_chunks;
    qint64 m_chunkCount = 0;
    Arena m_arena;
};

extern template class vQListRAM<unsigned long long>;
extern template class vQListRAM<unsigned char>;
extern template class vQListRAM<int>;
