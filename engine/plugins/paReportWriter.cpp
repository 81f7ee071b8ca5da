#include "engine/plugins/paReportWriter.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// ---- paReportSection ----

paReportSection& paReportSection::operator=(paReportSection&& o) noexcept {
    if (this != &o) {
        close();
        m_fd = o.m_fd;
        memcpy(m_name, o.m_name, sizeof m_name);
        o.m_fd = -1;
        o.m_name[0] = 0;
    }
    return *this;
}

bool paReportSection::create(const char* name, int64_t size) {
    close();
    if (!name || !*name || size <= 0)
        return false;
    int fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) {
        // A section of that name is left over: replace it once.
        shm_unlink(name);
        fd = shm_open(name, O_RDWR | O_CREAT | O_EXCL, 0600);
    }
    if (fd < 0)
        return false;
    m_fd = fd;
    vqplugin::copyTextField(m_name, sizeof m_name, name);
    if (ftruncate(fd, off_t(size)) != 0) {
        close();
        return false;
    }
    return true;
}

namespace {
// Where shm_open keeps its objects: a file made here becomes a section by a
// rename, with no copy.
constexpr char kShmFolder[] = "/dev/shm";
} // namespace

bool paReportSection::adopt(int fd, const char* path, const char* name) {
    close();
    if (fd < 0 || !name || name[0] != '/' || !name[1] || strchr(name + 1, '/'))
        return false;
    char target[sizeof kShmFolder + sizeof m_name];
    if (snprintf(target, sizeof target, "%s%s", kShmFolder, name) >= int(sizeof target))
        return false;
    // A section of that name left over is replaced, as create() does.
    if (rename(path, target) != 0)
        return false;
    m_fd = fd;
    vqplugin::copyTextField(m_name, sizeof m_name, name);
    return true;
}

void paReportSection::close() {
    if (m_fd < 0)
        return;
    struct stat mine, named;
    if (m_name[0] && fstat(m_fd, &mine) == 0) {
        const int other = shm_open(m_name, O_RDONLY, 0);
        if (other >= 0) {
            if (fstat(other, &named) == 0 && named.st_dev == mine.st_dev && named.st_ino == mine.st_ino)
                shm_unlink(m_name);
            ::close(other);
        }
    }
    ::close(m_fd);
    m_fd = -1;
    m_name[0] = 0;
}

// ---- line building ----

namespace {

// Room for the text of a line: its CR LF and NUL come on top.
constexpr int kLineText = paReportWriter::kLineSize - 3;

struct LineOut {
    char* p;
    int n = 0;
    bool put(const char* s, int len) {
        if (n + len > kLineText)
            return false;
        memcpy(p + n, s, size_t(len));
        n += len;
        return true;
    }
    bool put(const char* s) { return put(s, int(strlen(s))); }
    void end() {
        p[n++] = '\r';
        p[n++] = '\n';
        p[n] = 0;
    }
};

// How a cell byte is written: as it is, escaped, as '.', or as the lead of a
// UTF-8 sequence copied whole (its length).
enum : uint8_t { kAsIs = 0, kEscaped = 1, kControl = 5 };

struct ByteClasses {
    uint8_t of[256];
    constexpr ByteClasses() : of() {
        for (int b = 0; b < 256; ++b) {
            if (b < 0x20)
                of[b] = kControl;
            else if (b == '"' || b == '\\')
                of[b] = kEscaped;
            else if (b >= 0xC0)
                of[b] = uint8_t(b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2);
            else
                of[b] = kAsIs;
        }
    }
};
constexpr ByteClasses kByteClass;

struct DigitPairs {
    char at[200];
    constexpr DigitPairs() : at() {
        for (int i = 0; i < 100; ++i) {
            at[2 * i] = char('0' + i / 10);
            at[2 * i + 1] = char('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

// Digits of u (at least one).
int decimalDigits(uint64_t u) {
    static constexpr uint64_t kPowers[20] = {1u,
                                             10u,
                                             100u,
                                             1000u,
                                             10000u,
                                             100000u,
                                             1000000u,
                                             10000000u,
                                             100000000u,
                                             1000000000u,
                                             10000000000u,
                                             100000000000u,
                                             1000000000000u,
                                             10000000000000u,
                                             100000000000000u,
                                             1000000000000000u,
                                             10000000000000000u,
                                             100000000000000000u,
                                             1000000000000000000u,
                                             10000000000000000000u};
    // Bits to digits by 1233/4096 (log10 2), then one compare corrects it.
    const int bits = 64 - __builtin_clzll(u | 1);
    const int guess = (bits * 1233) >> 12;
    return guess + 1 - ((u | 1) < kPowers[guess]);
}

// Writes the decimal text of `value` at `out`; returns its length (at most 20).
// The digits go straight to their place: eight at a time from two
// independent halves, and what is left below 10^8 in 32-bit steps.
int putDecimal(char* out, int64_t value) {
    int n = 0;
    if (value < 0)
        out[n++] = '-';
    uint64_t u = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    const int digits = decimalDigits(u);
    char* d = out + n + digits;
    const auto pair = [](char* at, uint32_t v) { memcpy(at, kDigitPairs.at + 2 * v, 2); };
    const auto four = [&pair](char* at, uint32_t v) {
        pair(at, v / 100);
        pair(at + 2, v % 100);
    };
    while (u >= 100000000) {
        const uint32_t eight = uint32_t(u % 100000000);
        u /= 100000000;
        d -= 8;
        four(d, eight / 10000);
        four(d + 4, eight % 10000);
    }
    uint32_t v = uint32_t(u);
    if (v >= 10000) {
        d -= 4;
        four(d, v % 10000);
        v /= 10000;
    }
    if (v >= 100) {
        d -= 2;
        pair(d, v % 100);
        v /= 100;
    }
    if (v >= 10)
        pair(d - 2, v);
    else
        d[-1] = char('0' + v);
    return n + digits;
}

// Whether none of the eight bytes needs more than a copy: no control byte,
// quote, backslash or byte of a UTF-8 sequence.
bool plainWord(uint64_t x) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = ones * 0x80;
    auto anyZero = [](uint64_t v) { return (v - ones) & ~v & highs; };
    return ((x & highs) | ((x - ones * 0x20) & ~x & highs) | anyZero(x ^ (ones * '"')) |
            anyZero(x ^ (ones * '\\'))) == 0;
}

#ifdef __SSE2__
// One bit a byte of the sixteen: set where the byte needs more than a copy
// (the signed compare takes the bytes of UTF-8 sequences with the controls).
unsigned nonPlainBytes(__m128i v) {
    const __m128i control = _mm_cmplt_epi8(v, _mm_set1_epi8(0x20));
    const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    const __m128i slash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    return unsigned(_mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote, slash))));
}
__m128i load16(const char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
void store16(char* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

// Appends the quoted cell; false when it had to be cut to fit the line.
bool putQuoted(LineOut& out, const char* cell, int length) {
    char* d = out.p + out.n;
    *d++ = '"';
    if (length == 0)
        *d++ = ' ';
    // Room for the text of the cell, its closing quote kept aside.
    const char* const stop = out.p + kLineText - 1;
    bool whole = true;
#ifdef __SSE2__
    if (length <= 16 && stop - d >= 16) {
        // Most cells in one vector: the cell's storage holds sixteen bytes,
        // those past its text are left out of the test and overwritten by
        // what follows. A cell it refuses goes to the loop: the one-word test
        // would refuse it too.
        const __m128i v = load16(cell);
        if ((nonPlainBytes(v) & ((1u << length) - 1)) == 0) {
            store16(d, v);
            d += length;
            *d++ = '"';
            out.n = int(d - out.p);
            return true;
        }
    }
#else
    if (length < 8 && stop - d >= 8) {
        // A short cell (most are a value of a few characters) in one word:
        // the cell's storage holds eight bytes, the bytes past its text are
        // tested as plain ones and overwritten by what follows.
        uint64_t word;
        memcpy(&word, cell, 8);
        const uint64_t keep = length ? ~uint64_t(0) >> (64 - 8 * length) : 0;
        if (plainWord((word & keep) | (0x4141414141414141u & ~keep))) {
            memcpy(d, &word, 8);
            d += length;
            *d++ = '"';
            out.n = int(d - out.p);
            return true;
        }
    }
#endif
    for (int i = 0; i < length;) {
#ifdef __SSE2__
        if (i + 16 <= length && stop - d >= 16) {
            const __m128i v = load16(cell + i);
            if (nonPlainBytes(v) == 0) {
                store16(d, v);
                d += 16;
                i += 16;
                continue;
            }
        }
        if (i + 16 > length && length >= 16 && stop - d >= length - i &&
            nonPlainBytes(load16(cell + length - 16)) == 0) {
            store16(d - (i - (length - 16)), load16(cell + length - 16));
            d += length - i;
            break;
        }
#endif
        uint64_t word;
        if (i + 8 <= length && stop - d >= 8 && (memcpy(&word, cell + i, 8), plainWord(word))) {
            memcpy(d, &word, 8);
            d += 8;
            i += 8;
            continue;
        }
        // The last bytes as the cell's last word, when it is plain: the bytes
        // it shares with what went before were copied as they are.
        if (i + 8 > length && length >= 8 && stop - d >= length - i &&
            (memcpy(&word, cell + length - 8, 8), plainWord(word))) {
            memcpy(d - (i - (length - 8)), &word, 8);
            d += length - i;
            break;
        }
        const uint8_t b = uint8_t(cell[i]);
        const uint8_t kind = kByteClass.of[b];
        if (kind == kAsIs || kind == kControl) {
            if (d >= stop) {
                whole = false;
                break;
            }
            *d++ = kind == kAsIs ? char(b) : '.';
            ++i;
        } else if (kind == kEscaped) {
            if (stop - d < 2) {
                whole = false;
                break;
            }
            *d++ = '\\';
            *d++ = char(b);
            ++i;
        } else {
            int take = kind;
            if (i + take > length)
                take = length - i;
            if (stop - d < take) {
                whole = false;
                break;
            }
            for (int k = 0; k < take; ++k)
                *d++ = cell[i + k];
            i += take;
        }
    }
    *d++ = '"';
    out.n = int(d - out.p);
    return whole;
}

#ifdef __SSE2__
// The NULs of an aligned vector. It never leaves the page of a byte it holds,
// so the bytes it reads past a text's end are readable (the memory checkers
// would flag them).
__attribute__((no_sanitize("address", "thread"))) unsigned nulBytes(const char* aligned) {
    const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(aligned));
    return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
}
// strnlen without the call, by aligned vectors as the library scans.
int textLength(const char* text, int limit) {
    const unsigned skip = unsigned(uintptr_t(text) & 15);
    const char* p = text - skip;
    unsigned nul = nulBytes(p) >> skip << skip;
    while (nul == 0) {
        p += 16;
        if (p - text >= limit)
            return limit;
        nul = nulBytes(p);
    }
    const int n = int(p - text) + __builtin_ctz(nul);
    return n < limit ? n : limit;
}
// Sixteen bytes from `at` that the caller knows lie in its page: those past a
// text's end are readable (the checkers would flag them).
__attribute__((no_sanitize("address", "thread"))) __m128i load16Within(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}
#else
int textLength(const char* text, int limit) {
    return int(strnlen(text, size_t(limit)));
}
#endif

// Copies the first `size` bytes of file `from` to the start of file `to`;
// false when they could not all be written.
bool copyFileInto(int from, int to, int64_t size) {
    off_t at = 0;
    while (at < size) {
        const ssize_t n = sendfile(to, from, &at, size_t(size - at));
        if (n > 0)
            continue;
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || (errno != EINVAL && errno != ENOSYS))
            return false;
        // No sendfile between these two: read and write through a buffer.
        char buffer[16 * 1024];
        while (at < size) {
            const ssize_t got = pread(from, buffer, sizeof buffer, at);
            if (got <= 0)
                return false;
            for (ssize_t done = 0; done < got;) {
                const ssize_t put = pwrite(to, buffer + done, size_t(got - done), at + done);
                if (put <= 0)
                    return false;
                done += put;
            }
            at += got;
        }
    }
    return true;
}

} // namespace

// ---- lane storage ----

struct paReportWriter::Lanes {
    struct Row {
        int64_t time;
        int32_t written; // cells set since the row was prepared
        int32_t colours[kMaxColumns];
        int32_t cellLength[kMaxColumns];
        uint64_t dirty; // cells that are not empty, one bit a column
        char (*cells)[kCellSize];
    };

    struct Lane {
        int64_t time;
        int64_t lastWritten;
        int32_t defaults[kMaxColumns];
        int pending;
        // Rows move up a slot as the first is written: the slots turn round
        // instead, `first` being the slot of row 0.
        int first;
        Row rows[kLaneRows];
        // Unsigned: the slot is a mask, not a signed remainder.
        Row& row(int i) { return rows[unsigned(first + i) % kLaneRows]; }
        const Row& row(int i) const { return rows[unsigned(first + i) % kLaneRows]; }
    };

    static void clearRow(Row& r, const int32_t* colours, int64_t time) {
        r.time = time;
        r.written = 0;
        memcpy(r.colours, colours, sizeof r.colours);
        for (uint64_t d = r.dirty; d; d &= d - 1) {
            const int c = __builtin_ctzll(d);
            r.cells[c][0] = 0;
            r.cellLength[c] = 0;
        }
        r.dirty = 0;
    }

    Lane lane[kMaxLanes];
    char (*store)[kCellSize] = nullptr;

    Lanes() : lane() {
        store =
            static_cast<char(*)[kCellSize]>(calloc(size_t(kMaxLanes * kLaneRows * kMaxColumns), kCellSize));
    }
    ~Lanes() { free(store); }
    Lanes(const Lanes&) = delete;
    Lanes& operator=(const Lanes&) = delete;

    void reset() {
        int32_t sevens[kMaxColumns];
        for (int32_t& c : sevens)
            c = 7;
        for (int k = 0; k < kMaxLanes; ++k) {
            Lane& l = lane[k];
            l.time = 0;
            l.lastWritten = -1;
            memcpy(l.defaults, sevens, sizeof l.defaults);
            l.pending = 0;
            l.first = 0;
            for (int i = 0; i < kLaneRows; ++i) {
                Row& r = l.rows[i];
                r.cells = store + (k * kLaneRows + i) * kMaxColumns;
                r.dirty = ~uint64_t(0) >> (64 - kMaxColumns);
                clearRow(r, sevens, -1);
            }
        }
    }
    void copy(const Lanes& o) {
        for (int k = 0; k < kMaxLanes; ++k) {
            Lane& l = lane[k];
            const Lane& ol = o.lane[k];
            Row rows[kLaneRows];
            memcpy(rows, l.rows, sizeof rows);
            l = ol;
            for (int i = 0; i < kLaneRows; ++i) {
                l.rows[i].cells = rows[i].cells; // its own cell store, the other's texts
                memcpy(l.rows[i].cells, ol.rows[i].cells, size_t(kMaxColumns) * kCellSize);
            }
        }
    }
};

// ---- paReportWriter ----

paReportWriter::paReportWriter() {
    m_cells = static_cast<char(*)[kCellSize]>(calloc(kMaxColumns, kCellSize));
    m_names = static_cast<char(*)[kCellSize]>(calloc(kMaxColumns, kCellSize));
    if (!m_names) {
        free(m_cells);
        m_cells = nullptr; // every setter then refuses
    }
}

paReportWriter::~paReportWriter() {
    if (m_fileFd >= 0) {
        ::close(m_fileFd);
        unlink(m_path);
    }
    free(m_fileBuffer);
    free(m_sectionBuffer);
    free(m_cells);
    free(m_names);
    delete m_lanes;
}

void paReportWriter::clearCells() {
    if (!m_cells)
        return;
    // Only the cells written since the last clear: a row of one cell costs one cell.
    for (uint64_t dirty = m_dirty; dirty; dirty &= dirty - 1) {
        const int c = __builtin_ctzll(dirty);
        m_cells[c][0] = 0;
        m_cellLength[c] = 0;
    }
    m_dirty = 0;
}

void paReportWriter::clearNames() {
    for (uint64_t set = m_namesSet; set; set &= set - 1)
        m_names[__builtin_ctzll(set)][0] = 0;
    m_namesSet = 0;
}

inline int paReportWriter::copyCell(char* cell, const char* text) {
#ifdef __SSE2__
    // Most texts end within sixteen bytes: one vector finds the end and
    // copies the text with its NUL.
    if ((uintptr_t(text) & 4095) <= 4096 - 16) {
        const __m128i v = load16Within(text);
        const unsigned nul = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
        if (nul != 0) {
            store16(cell, v);
            return __builtin_ctz(nul);
        }
    }
#endif
    const int n = textLength(text, kCellSize - 1);
    if (n == kCellSize - 1 && text[n] != 0)
        return int(vqplugin::copyTextField(cell, kCellSize, text));
    copyShortCell(cell, text, n);
    return n;
}

bool paReportWriter::open(DecodeDataSetting* context, int64_t rows, bool toFile) {
    m_context = context;
    m_dirty = ~uint64_t(0) >> (64 - kMaxColumns);
    clearCells();
    if (m_names) {
        m_namesSet = m_dirty;
        clearNames();
    }
    memset(m_columnPair, 0, sizeof m_columnPair);
    m_rowCodesStale = true;
    m_headerPending = false;
    m_rowPending = false;
    m_sectionFull = false;
    m_sectionName[0] = 0;
    if (context) {
        char report[32];
        vqplugin::copyTextField(report, sizeof report, context->reportName);
        snprintf(m_sectionName, sizeof m_sectionName, VQ_REPORT_SECTION_PREFIX "%s", report);
    }
    if (context && context->reportTextCallback) {
        m_sink = Callback;
        return true;
    }
    if (toFile) {
        m_sink = File;
        return openFile();
    }
    m_sink = Section;
    return openSection(rows);
}

bool paReportWriter::createSection(int64_t size) {
    if (!m_section.create(m_sectionName, size))
        return false;
    m_capacity = size;
    return true;
}

bool paReportWriter::openSection(int64_t rows) {
    if (rows < 0)
        rows = 0;
    if (rows > (int64_t(1) << 40))
        rows = int64_t(1) << 40;
    m_pos = 0;
    m_sectionLength = 0;
    if (!m_context || !m_context->reportName[0])
        return false;
    if (!m_sectionBuffer)
        m_sectionBuffer = static_cast<char*>(malloc(kSectionBufferSize));
    if (!m_sectionBuffer || (!createSection((rows + 2) * 256) && !createSection((rows + 8) * 64))) {
        m_sink = None;
        return false;
    }
    m_reserved = 0;
    if (!reserve(1)) {
        m_section.close();
        m_sink = None;
        return false;
    }
    m_sectionBuffer[0] = 0;
    return true;
}

bool paReportWriter::flushSection(int extra) {
    // The section is written, not mapped: no page faults, no stores into
    // pages that are not yet cached, and the buffer stays warm.
    const char* p = m_sectionBuffer;
    int64_t at = m_pos - m_sectionLength;
    int64_t left = m_sectionLength + extra;
    m_sectionLength = 0;
    while (left > 0) {
        const ssize_t n = pwrite(m_section.fd(), p, size_t(left), off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_sectionFull = true;
            return false;
        }
        p += n;
        at += n;
        left -= n;
    }
    return true;
}

bool paReportWriter::reserve(int64_t upTo) {
    // Rows are taken only into reserved room, so that a full /dev/shm stops
    // the report at a row rather than losing rows already taken.
    if (upTo <= m_reserved)
        return true;
    int64_t target = m_reserved + kSectionBufferSize;
    if (target < upTo)
        target = upTo;
    if (target > m_capacity)
        target = m_capacity;
    if (posix_fallocate(m_section.fd(), off_t(m_reserved), off_t(target - m_reserved)) != 0)
        return false;
    m_reserved = target;
    return true;
}

bool paReportWriter::openFile() {
    // In the shared-memory folder the finished file is renamed into the
    // section instead of copied; elsewhere (no such folder) the temporary folder.
    snprintf(m_path, sizeof m_path, "%s/WQ_RptXXXXXX", kShmFolder);
    m_fileFd = mkostemp(m_path, O_CLOEXEC);
    if (m_fileFd < 0) {
        const char* tmp = getenv("TMPDIR");
        if (!tmp || !*tmp)
            tmp = "/tmp";
        snprintf(m_path, sizeof m_path, "%s/WQ_RptXXXXXX", tmp);
        m_fileFd = mkostemp(m_path, O_CLOEXEC);
    }
    if (m_fileFd < 0) {
        m_path[0] = 0;
        m_sink = None;
        return false;
    }
    if (!m_fileBuffer)
        m_fileBuffer = static_cast<char*>(malloc(kFileBufferSize)); // without it, a write a row
    m_fileLength = 0;
    return true;
}

bool paReportWriter::flushFile() {
    int done = 0;
    while (done < m_fileLength) {
        const ssize_t n = write(m_fileFd, m_fileBuffer + done, size_t(m_fileLength - done));
        if (n <= 0)
            break;
        done += int(n);
    }
    const bool ok = done == m_fileLength;
    m_fileLength = 0;
    return ok;
}

bool paReportWriter::appendToFile(const char* line, int length) {
    if (!m_fileBuffer || length > kFileBufferSize)
        return (m_fileBuffer ? flushFile() : true) && write(m_fileFd, line, size_t(length)) == length;
    if (m_fileLength + length > kFileBufferSize && !flushFile())
        return false;
    memcpy(m_fileBuffer + m_fileLength, line, size_t(length));
    m_fileLength += length;
    return true;
}

bool paReportWriter::setColumnName(int column, const char* text) {
    if (column < 0 || column >= kMaxColumns || !text || !m_cells)
        return false;
    vqplugin::copyTextField(m_names[column], kCellSize, text);
    m_namesSet |= uint64_t(1) << column;
    if (column + 1 > m_columnCount) {
        m_columnCount = column + 1;
        m_rowCodesStale = true;
    }
    m_headerPending = true;
    return true;
}

bool paReportWriter::setColourPair(int pair, uint32_t textColour, uint32_t backColour) {
    if (pair < 0 || pair >= kMaxPairs)
        return false;
    m_text[pair] = textColour & 0xFFFFFFu;
    m_back[pair] = backColour & 0xFFFFFFu;
    if (pair + 1 > m_pairCount)
        m_pairCount = pair + 1;
    m_headerPending = true;
    return true;
}

int paReportWriter::buildHeader(char* line) const {
    LineOut out{line};
    out.put("||000000FFFFFF");
    char colours[16];
    for (int p = 0; p < m_pairCount; ++p) {
        snprintf(colours, sizeof colours, "%06X%06X", m_text[p], m_back[p]);
        out.put(colours);
    }
    out.put("||Clock,");
    for (int c = 0; c < m_columnCount; ++c) {
        if (c > 0 && !out.put(","))
            break;
        const char* name = m_names[c];
        int len = int(strlen(name));
        if (out.n + len > kLineText) {
            // Cut the name on a character boundary; the names after it are dropped.
            len = kLineText - out.n;
            while (len > 0 && (uint8_t(name[len]) & 0xC0) == 0x80)
                --len;
            out.put(name, len);
            break;
        }
        out.put(name, len);
    }
    out.end();
    return out.n;
}

int paReportWriter::writeHeader() {
    if (!m_headerPending)
        return 0;
    char line[kLineSize];
    const int n = m_cells ? buildHeader(line) : 0;
    const int result = n > 0 ? deliver(line, n) : 0;
    // The names go with the header they were written in; the cells stay the row's.
    clearNames();
    m_headerPending = false;
    return result;
}

bool paReportWriter::setCell(int column, const char* text) {
    if (column < 0 || column >= m_columnCount || !text || !m_cells)
        return false;
    m_cellLength[column] = copyCell(m_cells[column], text);
    m_dirty |= uint64_t(1) << column;
    m_rowPending = true;
    return true;
}


void paReportWriter::refreshRowCodes() {
    memset(m_rowCodes, 0, sizeof m_rowCodes);
    memcpy(m_rowCodes, "|@01", 4);
    for (int c = 0; c < m_columnCount; ++c)
        putPairCodes(c, m_columnPair[c]);
    m_rowCodesLength = 4 + 2 * m_columnCount;
    m_rowCodesStale = false;
}

int paReportWriter::buildRow(char* line) const {
    // The codes and clock (at most 100 + 22 bytes) always fit the line.
    // In whole words as they were stored (no call for a short copy): the
    // line has room for the longest row.
    const int codesLength = m_rowCodesLength;
    for (int i = 0; i < codesLength; i += 8)
        memcpy(line + i, &m_rowCodes[i >> 3], 8);
    char* d = line + codesLength;
    d[0] = '|';
    d[1] = '@';
    d += 2;
    d += putDecimal(d, m_time);
    char* const end = line + kLineText;
    for (int c = 0; c < m_columnCount; ++c) {
        const int length = m_cellLength[c];
#ifdef __SSE2__
        // A blank cell or one vector of plain bytes, with room for the
        // longest such cell: the checks below would let it through as well.
        if (length <= 16 && end - d >= 20) {
            if (length == 0) {
                memcpy(d, ",\" \"", 4); // most cells of a row are blank
                d += 4;
                continue;
            }
            const __m128i v = load16(m_cells[c]);
            if ((nonPlainBytes(v) & ((1u << length) - 1)) == 0) {
                d[0] = ',';
                d[1] = '"';
                store16(d + 2, v);
                d[2 + length] = '"';
                d += length + 3;
                continue;
            }
        } else if (length > 16 && end - d >= 3 + 16 * ((length + 15) >> 4)) {
            // A longer cell of plain bytes in whole vectors the same way.
            const char* const cell = m_cells[c];
            const int last = (length - 1) & ~15;
            unsigned bad = nonPlainBytes(load16(cell + last)) & (0xFFFFu >> (last + 16 - length));
            for (int k = 0; k < last; k += 16)
                bad |= nonPlainBytes(load16(cell + k));
            if (bad == 0) {
                d[0] = ',';
                d[1] = '"';
                for (int k = 0; k <= last; k += 16)
                    store16(d + 2 + k, load16(cell + k));
                d[2 + length] = '"';
                d += length + 3;
                continue;
            }
        }
#endif
        if (d + 4 > end)
            break; // no room for even an empty cell: the rest of the row is dropped
        if (length == 0) {
            memcpy(d, ",\" \"", 4);
            d += 4;
            continue;
        }
        *d++ = ',';
        LineOut out{line};
        out.n = int(d - line);
        const bool whole = putQuoted(out, m_cells[c], length);
        d = line + out.n;
        if (!whole)
            break;
    }
    d[0] = '\r';
    d[1] = '\n';
    d[2] = 0;
    return int(d + 2 - line);
}

int paReportWriter::writeRow() {
    if (!m_rowPending)
        return 0;
    if (m_headerPending)
        writeHeader();
    if (m_rowCodesStale)
        refreshRowCodes();
    int result = 0;
    // Room for the longest line is held ahead, so that rows near the end of
    // the room reserved take the buffer too; a refusal is the slow path's.
    if (m_sink == Section && !m_sectionFull && m_sectionBuffer && m_cells &&
        (m_pos + kLineSize <= m_reserved ||
         (m_pos + kLineSize <= m_capacity && reserve(m_pos + kLineSize)))) {
        // Room is held for the longest line: build it in the buffer, its NUL included.
        if (m_sectionLength + kLineSize > kSectionBufferSize && !flushSection(0)) {
            result = 0;
        } else {
            const int n = buildRow(m_sectionBuffer + m_sectionLength);
            m_sectionLength += n;
            m_pos += n;
            result = 1;
        }
    } else if (m_sink == File && m_fileBuffer && m_cells) {
        // Built in the file buffer, which keeps room for the longest line.
        if (m_fileLength + kLineSize > kFileBufferSize && !flushFile()) {
            result = 0;
        } else {
            m_fileLength += buildRow(m_fileBuffer + m_fileLength);
            result = 1;
        }
    } else {
        char line[kLineSize];
        const int n = m_cells ? buildRow(line) : 0;
        result = n > 0 ? deliver(line, n) : 0;
    }
    clearCells();
    m_rowPending = false;
    return result;
}

void paReportWriter::discardRow() {
    clearCells();
    m_rowPending = false;
}

int paReportWriter::deliver(const char* line, int length) {
    switch (m_sink) {
    case Callback:
        return m_context->reportTextCallback(line, uint32_t(length)) ? 1 : 0;
    case File:
        return appendToFile(line, length) ? 1 : 0;
    case Section: {
        if (m_sectionFull || !m_sectionBuffer)
            return 0;
        const int64_t need = m_pos + length + 1;
        if (need > m_capacity) {
            // Grow the section rather than write past it; stop the report when it cannot grow.
            int64_t grown = m_capacity * 2;
            if (grown < need)
                grown = need;
            if (ftruncate(m_section.fd(), off_t(grown)) != 0) {
                m_sectionFull = true;
                return 0;
            }
            m_capacity = grown;
        }
        if (!reserve(need)) {
            m_sectionFull = true;
            return 0;
        }
        // A line is at most kLineSize bytes, well inside the buffer.
        if (m_sectionLength + length + 1 > kSectionBufferSize && !flushSection(0))
            return 0;
        memcpy(m_sectionBuffer + m_sectionLength, line, size_t(length));
        m_sectionLength += length;
        m_pos += length;
        m_sectionBuffer[m_sectionLength] = 0;
        return 1;
    }
    case None:
        break;
    }
    return 0;
}

paReportSection paReportWriter::finish() {
    if (m_laneCount > 1)
        flushLanes(); // rows a decoder left pending are not lost
    if (m_rowPending)
        writeRow();
    paReportSection result;
    switch (m_sink) {
    case Callback:
        m_context->reportTextCallback(nullptr, 0);
        break;
    case File: {
        const char zero = 0;
        bool ok = (!m_fileBuffer || flushFile()) && write(m_fileFd, &zero, 1) == 1;
        struct stat st;
        ok = ok && fstat(m_fileFd, &st) == 0;
        // Renamed into the section where it can be, else copied by the kernel,
        // not through a mapping: no page faults, and a full /dev/shm is a
        // failed write (no section), not a SIGBUS.
        if (ok && m_section.adopt(m_fileFd, m_path, m_sectionName)) {
            m_fileFd = -1;
        } else {
            if (ok && m_section.create(m_sectionName, st.st_size) &&
                !copyFileInto(m_fileFd, m_section.fd(), st.st_size))
                m_section.close();
            ::close(m_fileFd);
            m_fileFd = -1;
            unlink(m_path);
        }
        m_path[0] = 0;
        result = static_cast<paReportSection&&>(m_section);
        break;
    }
    case Section:
        // The rows taken and the NUL after them; a section that filled up
        // keeps the rows it took.
        if (m_sectionBuffer && m_section.isOpen())
            flushSection(1);
        result = static_cast<paReportSection&&>(m_section);
        break;
    case None:
        result = static_cast<paReportSection&&>(m_section);
        break;
    }
    m_sink = None;
    return result;
}

// ---- lanes ----

bool paReportWriter::initLanes(bool ordered, int count, const int32_t* limits) {
    if (count < 1)
        count = 1;
    if (count > kMaxLanes)
        count = kMaxLanes;
    m_ordered = ordered;
    for (int k = 0; k < kMaxLanes; ++k)
        m_limits[k] = limits && k < count ? limits[k] : INT32_MAX;
    m_currentLane = 0;
    m_lastAdmitted = -1;
    m_refused = 0;
    m_laneCount = 1;
    if (count == 1)
        return true;
    if (!m_lanes) {
        m_lanes = new (std::nothrow) Lanes;
        if (m_lanes && !m_lanes->store) {
            delete m_lanes;
            m_lanes = nullptr;
        }
        if (!m_lanes)
            return false;
    }
    m_lanes->reset();
    m_laneCount = count;
    return true;
}

int paReportWriter::pendingRows(int lane) const {
    if (m_laneCount <= 1 || lane < 0 || lane >= m_laneCount)
        return 0;
    return m_lanes->lane[lane].pending;
}

void paReportWriter::setLaneTime(int lane, int64_t time) {
    if (lane < 0 || lane >= m_laneCount)
        return;
    m_currentLane = lane;
    if (m_laneCount > 1)
        m_lanes->lane[lane].time = time;
}

void paReportWriter::setLaneColours(int lane, const int32_t* colours) {
    if (m_laneCount <= 1 || lane < 0 || lane >= m_laneCount || !colours)
        return;
    Lanes::Lane& l = m_lanes->lane[lane];
    const size_t n = size_t(m_columnCount) * sizeof(int32_t);
    memcpy(l.defaults, colours, n);
    for (Lanes::Row& r : l.rows)
        memcpy(r.colours, colours, n);
}

void paReportWriter::setRowTime(int64_t time) {
    if (m_laneCount <= 1) {
        setTime(time);
        return;
    }
    Lanes::Lane& l = m_lanes->lane[m_currentLane];
    if (l.pending < kLaneRows)
        l.row(l.pending).time = time;
}

bool paReportWriter::setLaneColumnColour(int column, int pair) {
    if (m_laneCount <= 1)
        return setColumnColour(column, pair);
    if (column < 0 || column >= kMaxColumns || pair < 0 || pair >= m_pairCount)
        return false;
    Lanes::Lane& l = m_lanes->lane[m_currentLane];
    if (l.pending >= kLaneRows)
        return false;
    l.row(l.pending).colours[column] = pair;
    return true;
}

bool paReportWriter::setLaneCell(int column, const char* text) {
    if (m_laneCount <= 1)
        return setCell(column, text);
    if (column < 0 || column >= m_columnCount || !text)
        return false;
    Lanes::Lane& l = m_lanes->lane[m_currentLane];
    if (l.pending >= kLaneRows)
        return false;
    if (l.row(0).time < l.lastWritten)
        l.row(0).time = l.lastWritten;
    Lanes::Row& r = l.row(l.pending);
    r.cellLength[column] = copyCell(r.cells[column], text);
    if (r.cellLength[column])
        r.dirty |= uint64_t(1) << column;
    ++r.written;
    return true;
}

bool paReportWriter::admitRow(int lane, int32_t* rowCounter, int64_t time) {
    if (!rowCounter || lane < 0 || lane >= m_laneCount)
        return false;
    if (!m_ordered || m_laneCount == 1) {
        if (*rowCounter >= m_limits[lane]) {
            m_limits[lane] = -1;
            ++m_refused;
            return false;
        }
        m_currentLane = lane;
        if (m_laneCount > 1) {
            const Lanes::Lane& l = m_lanes->lane[lane];
            const bool otherDone = m_laneCount == 2 && m_limits[1 - lane] == -1;
            if (!(l.pending < 2 || otherDone || l.row(0).time < time)) {
                ++m_refused;
                return false;
            }
        }
    } else {
        // Another lane's earlier pending row goes first.
        const Lanes::Lane* lanes = m_lanes->lane;
        if (lane != m_lastAdmitted) {
            const int64_t own = lanes[lane].row(0).time;
            for (int k = 0; k < m_laneCount; ++k) {
                const int64_t t = lanes[k].row(0).time;
                if (k != lane && t != 0 && t < own) {
                    ++m_refused;
                    return false;
                }
            }
        }
        m_currentLane = lane;
        m_lastAdmitted = lane;
    }
    m_refused = 0;
    ++*rowCounter;
    return true;
}

bool paReportWriter::admitRowByTime(int lane, int32_t* rowCounter, const int64_t* times) {
    if (!rowCounter || lane < 0 || lane >= m_laneCount)
        return false;
    if (m_ordered && m_laneCount > 1) {
        const Lanes::Lane* lanes = m_lanes->lane;
        for (int k = 0; k < m_laneCount; ++k)
            if (lanes[k].time < lanes[lane].time)
                return false;
        ++*rowCounter;
        return true;
    }
    if (m_laneCount > 1) {
        if (!times)
            return false;
        for (int k = 0; k < m_laneCount; ++k)
            if (k != lane && m_limits[k] != -1 && times[k] < times[lane])
                return false;
    }
    m_currentLane = lane;
    if (*rowCounter >= m_limits[lane])
        return false;
    ++*rowCounter;
    return true;
}

int paReportWriter::dueLane() const {
    const Lanes::Lane* lanes = m_lanes->lane;
    if (lanes[m_currentLane].pending >= kLaneRows)
        return m_currentLane;
    int best = -1;
    for (int k = 0; k < m_laneCount; ++k) {
        if (lanes[k].pending < 1)
            return -1;
        if (best < 0 || lanes[k].row(0).time < lanes[best].row(0).time)
            best = k;
    }
    return best;
}

int paReportWriter::writeLaneRow(int lane, bool flushing) {
    Lanes::Lane& l = m_lanes->lane[lane];
    Lanes::Row& r = l.row(0);
    if (m_headerPending)
        writeHeader();
    const int64_t time = flushing && r.time == 0 ? l.lastWritten : r.time;
    for (int c = 0; c < m_columnCount; ++c)
        setColumnColour(c, r.colours[c]); // a pair out of range: the column keeps its own
    // The row is built from the slot's own cells; writeRow empties them.
    clearCells();
    char(*const own)[kCellSize] = m_cells;
    m_cells = r.cells;
    for (uint64_t d = r.dirty; d; d &= d - 1) {
        const int c = __builtin_ctzll(d);
        m_cellLength[c] = r.cellLength[c];
    }
    m_dirty = r.dirty;
    m_time = time;
    m_rowPending = true;
    const int result = writeRow();
    m_cells = own;
    r.dirty = 0; // its lengths count only while their cells are marked
    m_lastAdmitted = -1;
    l.lastWritten = time;
    const int pending = l.pending;
    l.first = int(unsigned(l.first + 1) % kLaneRows); // row 0's slot comes last
    Lanes::clearRow(l.row(kLaneRows - 1), l.defaults, 0);
    if (pending < kLaneRows)
        Lanes::clearRow(l.row(pending), l.defaults, 0);
    l.pending = pending - 1 < kLaneRows - 1 ? pending - 1 : kLaneRows - 1;
    return result;
}

int paReportWriter::commitRow() {
    if (m_laneCount <= 1)
        return writeRow();
    Lanes::Lane& l = m_lanes->lane[m_currentLane];
    if (l.pending < kLaneRows && l.row(l.pending).written > 0) {
        l.row(l.pending).written = 0;
        if (++l.pending < kLaneRows)
            Lanes::clearRow(l.row(l.pending), l.defaults, 0);
    }
    if (l.pending == 0)
        return 0;
    const int due = dueLane();
    return due >= 0 ? writeLaneRow(due, false) : 0;
}

int paReportWriter::flushLanes() {
    if (m_laneCount <= 1)
        return 0;
    int rows = 0;
    for (;;) {
        int best = -1;
        for (int k = 0; k < m_laneCount; ++k) {
            const Lanes::Lane& l = m_lanes->lane[k];
            if (l.pending > 0 && (best < 0 || l.row(0).time < m_lanes->lane[best].row(0).time))
                best = k;
        }
        if (best < 0)
            return rows;
        rows += writeLaneRow(best, true);
    }
}

bool paReportWriter::getCell(int column, char* text, int size) const {
    if (column < 0 || column >= kMaxColumns || !text || size <= 0 || !m_cells)
        return false;
    const char* cell = m_cells[column];
    if (m_laneCount > 1) {
        const Lanes::Lane& l = m_lanes->lane[m_currentLane];
        if (l.pending < kLaneRows)
            cell = l.row(l.pending).cells[column];
    }
    vqplugin::copyTextField(text, size_t(size), cell);
    return true;
}

bool paReportWriter::hasRoom() const {
    switch (m_sink) {
    case Section:
        return !m_sectionFull && m_pos < m_capacity;
    case None:
        return false;
    default:
        return true;
    }
}

bool paReportWriter::copyFrom(const paReportWriter& o) {
    if (&o == this || !m_cells || !o.m_cells)
        return false;
    if (o.m_laneCount > 1 && !m_lanes && !initLanes(o.m_ordered, o.m_laneCount, o.m_limits))
        return false;
    m_columnCount = o.m_columnCount;
    m_pairCount = o.m_pairCount;
    memcpy(m_text, o.m_text, sizeof m_text);
    memcpy(m_back, o.m_back, sizeof m_back);
    memcpy(m_columnPair, o.m_columnPair, sizeof m_columnPair);
    memcpy(m_cellLength, o.m_cellLength, sizeof m_cellLength);
    memcpy(m_cells, o.m_cells, size_t(kMaxColumns) * kCellSize);
    memcpy(m_names, o.m_names, size_t(kMaxColumns) * kCellSize);
    m_dirty = ~uint64_t(0) >> (64 - kMaxColumns);
    m_namesSet = m_dirty;
    m_headerPending = o.m_headerPending;
    m_rowPending = o.m_rowPending;
    m_rowCodesStale = true;
    m_time = o.m_time;
    m_ordered = o.m_ordered;
    m_currentLane = o.m_currentLane;
    m_lastAdmitted = o.m_lastAdmitted;
    m_refused = o.m_refused;
    m_laneCount = o.m_laneCount;
    // One lane has its row limit too.
    memcpy(m_limits, o.m_limits, sizeof m_limits);
    if (o.m_laneCount > 1)
        m_lanes->copy(*o.m_lanes);
    return true;
}
