#pragma once
// Builds a decoder's report text (colour header, one line per row) and hands it
// to the host through a named shared-memory section, a temporary file copied
// into such a section, or the host's ReportTextCallback.
#include <cstdint>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

struct DecodeDataSetting;

// The handle of a named report section (a POSIX shared-memory object). The host
// unlinks the name once it has read the text; close() unlinks it too when the
// host has not, and only while the name still refers to this section.
class paReportSection {
public:
    paReportSection() = default;
    ~paReportSection() { close(); }
    paReportSection(const paReportSection&) = delete;
    paReportSection& operator=(const paReportSection&) = delete;
    paReportSection(paReportSection&& o) noexcept { *this = static_cast<paReportSection&&>(o); }
    paReportSection& operator=(paReportSection&& o) noexcept;

    // Creates the section `name` (the shared-memory name, "/" + report name) of
    // `size` bytes; an existing object of that name is replaced once.
    bool create(const char* name, int64_t size);
    // Makes the open file `fd` at `path`, in the shared-memory folder, the
    // section `name`; false (and nothing taken) when it cannot be renamed.
    bool adopt(int fd, const char* path, const char* name);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const char* name() const { return m_name; }

private:
    int m_fd = -1;
    char m_name[40] = {};
};

class paReportWriter {
public:
    static constexpr int kMaxColumns = 48; // at most 64: one bit a column marks written cells
    // The host's report reader knows the default pair and 15 more.
    static constexpr int kMaxPairs = 15;
    static constexpr int kCellSize = 256;
    static constexpr int kLineSize = 2048; // a header or row line with its NUL

    paReportWriter();
    ~paReportWriter();
    paReportWriter(const paReportWriter&) = delete;
    paReportWriter& operator=(const paReportWriter&) = delete;

    // Chooses the sink (callback when installed, else file or section) for a
    // report of about `rows` rows. False only when no sink could be made.
    bool open(DecodeDataSetting* context, int64_t rows, bool toFile);
    bool setColumnName(int column, const char* text);
    bool setColourPair(int pair, uint32_t textColour, uint32_t backColour);
    // Writes the pending header; 0 when none is pending, else the sink's result.
    int writeHeader();
    // The row's setters are inline: a decoder calls them a few times a row.
    void setTime(int64_t time) {
        m_time = time;
        m_rowPending = true;
    }
    bool setColumnColour(int column, int pair) {
        if (column < 0 || column >= kMaxColumns || pair < 0 || pair >= m_pairCount)
            return false;
        // Set whether or not it changes: a test of the pair before would be
        // as hard to predict as the colours of the data.
        m_columnPair[column] = pair;
        if (m_rowCodesStale || column >= m_columnCount)
            m_rowCodesStale = true;
        else
            putPairCodes(column, pair); // only the column's own two codes change
        return true;
    }
    bool setCell(int column, const char* text);
    // The same for a text whose length is known: `length` bytes without a NUL,
    // text[length] its NUL.
    bool setCell(int column, const char* text, int length) {
        if (length < 0 || length >= kCellSize - 1)
            return setCell(column, text);
        if (column < 0 || column >= m_columnCount || !text || !m_cells)
            return false;
        copyShortCell(m_cells[column], text, length);
        m_cellLength[column] = length;
        m_dirty |= uint64_t(1) << column;
        m_rowPending = true;
        return true;
    }
    // The same for a text kept in 16 readable bytes, `length` (below 16) of
    // them the text and text[length] its NUL: one copy, no branch on the
    // length, for cells taken from a table the decoder made before.
    bool setPaddedCell(int column, const char* text, int length) {
#ifdef __SSE2__
        if (length < 0 || length > 15)
            return setCell(column, text, length);
        if (column < 0 || column >= m_columnCount || !text || !m_cells)
            return false;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_cells[column]),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(text)));
        m_cellLength[column] = length;
        m_dirty |= uint64_t(1) << column;
        m_rowPending = true;
        return true;
#else
        return setCell(column, text, length);
#endif
    }
    int writeRow();
    // Drops the row being built (a report stopped before it is complete).
    void discardRow();
    // Writes a pending row and ends the sink; returns the section (none for the
    // callback sink), its handle open.
    paReportSection finish();

    // --- lanes: rows of up to four decode lanes, merged in time order ---
    // Each lane holds up to four pending rows; the slot after them is the row
    // being built. With one lane the lane calls are the ordinary ones.
    static constexpr int kMaxLanes = 4;
    static constexpr int kLaneRows = 4;
    // `limits`: the row limit of each lane (null: none). False without memory
    // (the writer then stays single-lane).
    bool initLanes(bool ordered, int count, const int32_t* limits);
    void setLaneTime(int lane, int64_t time);
    // The first column-count pair indexes become the lane's defaults and the
    // pairs of each of its rows.
    void setLaneColours(int lane, const int32_t* colours);
    void setRowTime(int64_t time);
    bool setLaneColumnColour(int column, int pair);
    // False when the current lane already holds four pending rows.
    bool setLaneCell(int column, const char* text);
    // Whether `lane` may take another row (then the current lane, rowCounter
    // counted up); a refused row is counted.
    bool admitRow(int lane, int32_t* rowCounter, int64_t time);
    // Admits the lane whose time is the smallest: the lane times when ordered,
    // else `times` (one a lane, lanes at their limit passed over).
    bool admitRowByTime(int lane, int32_t* rowCounter, const int64_t* times);
    // Closes the current lane's row and writes the row that is due; the
    // rows written (the sink's result for one lane).
    int commitRow();
    // Writes every pending row of every lane in time order; the rows written.
    int flushLanes();
    bool getCell(int column, char* text, int size) const;
    bool hasRoom() const;
    // The other's columns, colours, cells, time and lanes; this writer's sink
    // (section, file or callback) stays its own.
    bool copyFrom(const paReportWriter& other);
    int laneCount() const { return m_laneCount; }
    int refusedRows() const { return m_refused; }
    int pendingRows(int lane) const;
    int32_t laneLimit(int lane) const { return lane >= 0 && lane < kMaxLanes ? m_limits[lane] : -1; }

    int columnCount() const { return m_columnCount; }
    int pairCount() const { return m_pairCount; }
    int64_t capacity() const { return m_capacity; }
    const char* filePath() const { return m_path; }

private:
    enum Sink { None, Section, File, Callback };
    // The codes live in words and change a word at a time, and buildRow
    // copies them by the same words: a wide load over byte stores made just
    // before would wait for them all.
    void putPairCodes(int column, int pair) {
        const int at = 4 + 2 * column;
        // The pair's two code characters, digits below pair 4 and letters
        // from it ("23" ... "89", then "AB" ...): one select, no branch.
        const uint32_t first = uint32_t(pair < 4 ? '2' : 'A' - 8) + 2 * uint32_t(pair);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        const int shift = 8 * (6 - (at & 7));
        const uint64_t codes = first << 8 | (first + 1);
#else
        const int shift = 8 * (at & 7);
        const uint64_t codes = (first + 1) << 8 | first;
#endif
        uint64_t& word = m_rowCodes[at >> 3];
        word = (word & ~(uint64_t(0xFFFF) << shift)) | codes << shift;
    }
    // A text of known length (below the cell's size) copied by words, never
    // read past its end. Small loads: the text is often stored just before,
    // and one wide load over several small stores waits for them all. A
    // short text goes into the cell in one store, for the same reason: the
    // row reads the cell back as one vector.
    static void copyShortCell(char* cell, const char* text, int length) {
#ifdef __SSE2__
        if (length >= 8 && length < 16) {
            uint64_t lo, hi;
            memcpy(&lo, text, 8);
            memcpy(&hi, text + length - 8, 8);
            hi = hi >> 8 >> (8 * (15 - length)); // bytes 8 on, then zeros
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm_set_epi64x(int64_t(hi), int64_t(lo)));
            return;
        }
        if (length < 8) {
            uint64_t lo = 0;
            if (length >= 4) {
                uint32_t first, last;
                memcpy(&first, text, 4);
                memcpy(&last, text + length - 4, 4);
                lo = first | uint64_t(last) << (8 * (length - 4)); // the bytes they share are alike
            } else if (length > 0) {
                lo = uint8_t(text[0]) | uint64_t(uint8_t(text[length >> 1])) << (8 * (length >> 1)) |
                     uint64_t(uint8_t(text[length - 1])) << (8 * (length - 1));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(cell), _mm_set_epi64x(0, int64_t(lo)));
            return;
        }
#endif
        if (length >= 8) {
            int i = 0;
            for (; i + 8 < length; i += 8)
                memcpy(cell + i, text + i, 8);
            memcpy(cell + length - 8, text + length - 8, 8);
        } else if (length >= 4) {
            memcpy(cell, text, 4);
            memcpy(cell + length - 4, text + length - 4, 4);
        } else {
            for (int i = 0; i < length; ++i)
                cell[i] = text[i];
        }
        cell[length] = 0;
    }
    // copyTextField for a cell: the text's length by vectors, then the copy
    // by words; a text that fills the cell is cut as copyTextField cuts it.
    static int copyCell(char* cell, const char* text);
    bool openSection(int64_t rows);
    bool createSection(int64_t size);
    // Writes the buffered rows and `extra` bytes after them (the NUL) into the section.
    bool flushSection(int extra);
    bool openFile();
    bool appendToFile(const char* line, int length);
    bool flushFile();
    bool reserve(int64_t upTo);
    int deliver(const char* line, int length);
    int buildHeader(char* line) const;
    int buildRow(char* line) const;
    void refreshRowCodes();
    void clearCells();
    void clearNames();
    int dueLane() const;
    int writeLaneRow(int lane, bool flushing);

    DecodeDataSetting* m_context = nullptr;
    Sink m_sink = None;
    // Rows bound for the section gather here; m_pos counts them too.
    static constexpr int kSectionBufferSize = 128 * 1024;
    char* m_sectionBuffer = nullptr;
    int m_sectionLength = 0;
    int64_t m_pos = 0;
    int64_t m_capacity = 0;
    int64_t m_reserved = 0; // bytes of the section backed by allocated memory
    bool m_sectionFull = false;
    int m_columnCount = 0;
    int m_pairCount = 0;
    bool m_headerPending = false;
    bool m_rowPending = false;
    uint32_t m_text[16] = {};
    uint32_t m_back[16] = {};
    char (*m_cells)[kCellSize] = nullptr;
    uint64_t m_dirty = 0; // cells written since the last clear, one bit a column
    // The pending header's names, apart from the cells a row may set meanwhile.
    char (*m_names)[kCellSize] = nullptr;
    uint64_t m_namesSet = 0;
    int m_columnPair[kMaxColumns] = {};
    int m_cellLength[kMaxColumns] = {};
    // "|@01" and the colour codes of the columns, the same for every row until
    // a column or its colour changes.
    uint64_t m_rowCodes[(4 + 2 * kMaxColumns + 7) / 8] = {};
    int m_rowCodesLength = 0;
    bool m_rowCodesStale = true;
    int64_t m_time = 0;
    paReportSection m_section;
    int m_fileFd = -1;
    // Rows bound for the file gather here and go out a buffer at a time.
    static constexpr int kFileBufferSize = 64 * 1024;
    char* m_fileBuffer = nullptr;
    int m_fileLength = 0;
    char m_path[260] = {};
    char m_sectionName[40] = {};
    struct Lanes;
    Lanes* m_lanes = nullptr;
    int m_laneCount = 1;
    bool m_ordered = false;
    int32_t m_limits[kMaxLanes] = {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
    int m_currentLane = 0;
    int m_lastAdmitted = -1;
    int m_refused = 0;
};
