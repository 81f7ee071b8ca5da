#pragma once
// The UNI/O decoder: measures every run of the SCIO line in half bit periods
// (the period learned from each start header), collects the half-bit levels
// and cuts bytes and their two-bit acknowledges from them. Items pass through
// short look-back buffers so that the last few can still be relabelled.
#include "engine/plugins/paBuildReport.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cstdint>
#include <cstddef>
#include <memory>
#include <vector>

// A growable look-back buffer: appended at the back, taken from the front;
// the taken entries are dropped from the storage once they are half of it.
template <class T> class UnioLookBack {
public:
    void push_back(T v) { m_data.push_back(v); }
    size_t size() const { return m_data.size() - m_head; }
    bool empty() const { return size() == 0; }
    T& operator[](size_t i) { return m_data[m_head + i]; }
    T front() const { return m_data[m_head]; }
    T back() const { return m_data.back(); }
    void pop_back() { m_data.pop_back(); }
    void pop_front() { popFront(1); }
    // Takes the n oldest (n at most size()).
    void popFront(size_t n) {
        m_head += n;
        if (m_head >= 1024 && 2 * m_head >= m_data.size()) {
            m_data.erase(m_data.begin(), m_data.begin() + std::ptrdiff_t(m_head));
            m_head = 0;
        }
    }
    void clear() {
        m_data.clear();
        m_head = 0;
    }
    const T* begin() const { return m_data.data() + m_head; }
    const T* end() const { return m_data.data() + m_data.size(); }

private:
    std::vector<T> m_data;
    size_t m_head = 0;
};

class CCVkUnio : public paBuildReport {
public:
    static constexpr size_t lookBackLimit = 200;
    static constexpr size_t lookBackKept = 8; // what a drain leaves

    void decode(DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // No report while the host's display flags carry 0x200; the section of
    // the report before then stays open.
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    // The layout of the last report: 13 or 21 columns, mode 0 or 1.
    int reportColumns() const { return m_reportColumns; }
    // Item k runs from position k to k + 1: with p positions there are p - 1
    // items, whether or not a last code without an end position was stored.
    int64_t closingItems() const override { return codes.count() >= positions.count() ? 1 : 0; }

    // 0 stopped, aborted or a settings error, 1 done.
    uint8_t lastResult() const { return m_result; }
    // The largest the look-back buffers grew in the last decode.
    size_t lookBackPeak() const { return m_peak; }
    int32_t halfPeriod() const { return m_halfPeriod; }

private:
    uint8_t run();
    // The next start header from the change at `from`; 0 at the range end.
    // *batchAt is left at the batch change after the header where the header
    // ends inside the batch, else 0 (the cursor then stands at the header's end).
    int64_t findStartHeader(int64_t from, bool* markFirstEdge, const int64_t* batchPos,
                            const uint8_t (*batchStates)[16], int* batchAt, int batchCount);
    bool isStartHeader(const int64_t* intervals, const int64_t* positions);
    int level(int64_t position);
    int levelOf(const uint8_t state[16]) const { return state[m_channel >> 3] >> (m_channel & 7) & 1; }
    int64_t micros(int64_t samples) const;

    void code(uint32_t c) { m_lbCodes.push_back(c); }
    void position(int64_t p) { m_lbPositions.push_back(p); }
    void drain() {
        const size_t most = std::max(m_lbCodes.size(), m_lbPositions.size());
        if (most > m_peak)
            m_peak = most;
        if (most >= lookBackLimit)
            drainOldest();
    }
    void drainOldest();
    void flush();
    void notePeak();
    void setReportColours(paReportWriter* writer, const DecodeDataSetting* context);
    void setReportColumnNames(paReportWriter* writer);
    void resetColumnColours(paReportWriter* writer);

    UnioLookBack<uint32_t> m_lbCodes;
    UnioLookBack<int64_t> m_lbPositions;
    uint64_t m_codesDrained = 0; // codes that left the look-back buffer
    std::unique_ptr<paSampleCursor> m_cursor;
    std::unique_ptr<paProgress> m_progress;
    bool m_aborted = false;
    int m_headerLevels[12] = {}; // the level after each interval the header search collected
    uint8_t m_result = 0;
    int32_t m_channel = 0;
    DecodeDataSetting* m_context = nullptr;
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = 0;
    int32_t m_halfPeriod = 0;
    bool m_firstStandbySeen = false;
    bool m_headerEndsInFour = false; // the last header's final run reached into the first data bit
    size_t m_peak = 0;
    int m_reportMode = 0;
    int m_reportColumns = 13;
};
