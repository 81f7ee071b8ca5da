#include "plugins/digital_led/VkDigitalLED.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <vector>

#include <emmintrin.h>

namespace digitalled {

int64_t cellSamples(const DecodeDataSetting* context) {
    // In floating point: the rate in samples per picosecond is below 1.
    const double cell = std::floor(double(context->sampleRate) * 500e-9);
    return cell > 0 && cell < 1e15 ? int64_t(cell) : 0;
}

int dataChannel(const DecodeDataSetting* context) {
    if (context->settingsFlags & 2)
        return context->roleChannels[0];
    return int(uint32_t(context->settingWords[kWordRange]) & 0xFF);
}

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRange(context, uint32_t(context->settingWords[kWordRange]) >> 8, start, end);
}

} // namespace digitalled

using namespace digitalled;

namespace {

// The cells collected since the last gap: a byte a cell, its level in bit 0
// and above it the number of the run it came in, and the runs (each run's
// first cell and starting position). A run of up to 32 cells is written
// with two stores, so that a change costs the same whatever its cells and
// makes no branch on its level (the levels are the data); the bytes past the
// run are written over by the next.
struct Cells {
    alignas(16) uint8_t value[kMaxCells + 32];
    struct Run {
        int first;
        int64_t at;
    } runs[kMaxCells + 1];
    int runCount = 0;
    int count = 0;

    void add(int level, int64_t from, int64_t n) { addTo(count, runCount, level, from, n); }
    // add() on counts the caller keeps (in registers: the byte stores may
    // alias any int of the object).
    void addTo(int& cells, int& runsNow, int level, int64_t from, int64_t n) {
        runs[runsNow] = {cells, from};
        const __m128i v = _mm_set1_epi32(int(uint32_t(runsNow * 2 + level) * 0x01010101u));
        runsNow += n > 0;
        int64_t k = 0;
        do {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(value + cells + k), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(value + cells + k + 16), v);
            k += 32;
        } while (k < n);
        cells += int(n);
    }
    // addTo() for a run of at most 30 cells, no loop: the second store only
    // for a run of more than 16 (a branch the data seldom take).
    void addShort(int& cells, int& runsNow, int level, int64_t from, int n) {
        runs[runsNow] = {cells, from};
        const __m128i v = _mm_set1_epi32(int(uint32_t(runsNow * 2 + level) * 0x01010101u));
        runsNow += n > 0;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(value + cells), v);
        if (__builtin_expect(n > 16, 0))
            _mm_storeu_si128(reinterpret_cast<__m128i*>(value + cells + 16), v);
        cells += n;
    }
    void clear() { runCount = count = 0; }
    // A low run that reaches `p` stands for the 15 low cells that open a frame.
    void restart(int64_t p, int64_t cell) {
        clear();
        add(0, p - 15 * cell, 15);
    }
    // The cells' levels as bits, cell k in bit k: sixteen cells a step.
    unsigned __int128 bits() const {
        unsigned __int128 out = 0;
        for (int i = 0; i < kMaxCells; i += 16) {
            const __m128i v = _mm_slli_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(value + i)), 7);
            out |= (unsigned __int128)uint32_t(_mm_movemask_epi8(v)) << i;
        }
        return out;
    }
    // Where the cells `cells` begin, into `at`: below `count`, or the cell
    // just past the last run where that run wrote it.
    template <size_t N> void positions(const int (&cells)[N], int64_t cell, int64_t (&at)[N]) const {
        for (size_t j = 0; j < N; ++j) {
            const Run& r = runs[value[cells[j]] >> 1];
            at[j] = r.at + (cells[j] - r.first) * cell;
        }
    }
};

// The frame length a collection of `n` cells is read as: 0 for none.
int frameLength(int n) {
    if (n < 50)
        return 0;
    for (int length : kFrameLengths)
        if (length >= n + 6)
            return length;
    return 0;
}

bool hasCrc(int length) {
    return length == 61 || length == 86;
}

// Pads the cells to `length` with 1-cells from `from` on, stores the frame's
// items and the idle item after it, those up to `limit` where Limited (only
// the last frame of a range is: the others' items go in without a compare).
template <bool Limited>
void readFrame(VkDigitalLED& out, Cells& c, int length, int64_t from, int64_t cell, int64_t limit = 0) {
    const int collected = c.count;
    c.add(1, from, length - collected);
    const unsigned __int128 bits = c.bits();
    auto field = [bits](int first, int n) { return uint32_t(bits >> first) & ((1u << n) - 1); };
    const bool crc = hasCrc(length);
    // A frame makes at most eight items: the room is checked once.
    paItemWriter items(out.positions, out.codes, 8);
    const auto add = [&items, limit](int64_t at, uint32_t code) {
        if (!Limited || at <= limit)
            items.add(at, code);
    };
    if (length >= 76) {
        static const int kDown[] = {0, 15, 20, 25, 40, 70, 80};
        int64_t at[7];
        c.positions(kDown, cell, at);
        add(at[0], kDownstream);
        add(at[1], kFreqSync);
        add(at[2], kInstruction | field(20, 5));
        add(at[3], kAddress | field(25, 15));
        add(at[4], kDownData | field(40, 30));
        if (crc)
            add(at[5], kCrc10 | field(70, 10));
        add(at[crc ? 6 : 5], kEoc);
    } else {
        static const int kUp[] = {0, 15, 20, 35, 50, 56};
        int64_t at[6];
        c.positions(kUp, cell, at);
        add(at[0], kUpstream);
        add(at[1], kFreqSync);
        add(at[2], kAddress | field(20, 15));
        add(at[3], kUpData | field(35, 15));
        if (crc)
            add(at[4], kCrc5 | field(50, 5));
        add(at[crc ? 5 : 4], kEoc);
    }
    add(from + (length - collected) * cell, kIdle);
}

// Distances below this are looked up; the table holds kNoShortRun for every
// one it has no short run for, more than any collection has room for, so
// that one compare ends the collecting loop.
constexpr int64_t kRunTableSize = 65536;
constexpr uint8_t kNoShortRun = 0xFF;
static_assert(kNoShortRun > kMaxCells, "a long run must not fit a collection");

// The changes from `from` on while each adds a short run to the collection,
// with every count in a local; where one needs more (a gap, a distance
// past the table, a full collection), or `end`. `level` steps with the
// changes, 16 bytes each, at the data channel's byte of their states.
__attribute__((noinline)) const int64_t* collectShortRuns(Cells& c, const int64_t* from, const int64_t* end,
                                                          const uint8_t* level, uint8_t bit, const uint8_t* table,
                                                          int64_t& previousOut, int& countOut, int& runCountOut) {
    int64_t previous = previousOut;
    int count = countOut, runCount = runCountOut;
    const int64_t* at = from;
    for (; at != end; ++at, level += 16) {
        const int64_t p = *at;
        const int run = (*level & bit) ? 0 : 1; // the level before the change
        const uint64_t d = uint64_t(p - previous);
        if (__builtin_expect(d >= uint64_t(kRunTableSize), 0))
            break;
        const int o = table[d];
        if (__builtin_expect(count + o > kMaxCells, 0))
            break;
        c.addShort(count, runCount, run, previous, o);
        previous = p;
    }
    previousOut = previous;
    countOut = count;
    runCountOut = runCount;
    return at;
}

} // namespace

void VkDigitalLED::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    digitalled::decodeRange(context, &start, &end);
    const int64_t captureEnd =
        context->captureEnd != 0 ? context->captureEnd : int64_t(context->PositionTable[0]);
    const int64_t cell = cellSamples(context);
    const int channel = dataChannel(context);
    const int channels =
        context->channelCount > 0 && context->channelCount < 128 ? context->channelCount : 128;
    if (cell <= 0 || channel < 0 || channel >= channels) {
        addItem(start, kSettingsError);
        addItem(captureEnd, kIdle);
        return;
    }
    addItem(0, kIdle);

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    cursor.addChannel(channel);
    const int byte = channel / 8;
    const uint8_t bit = uint8_t(1u << (channel % 8));
    // A run's length in cells, rounded: (2 x samples + cell) / (2 x cell).
    paDivider cells;
    cells.set(2 * cell);
    // The cells of every run short of a gap, looked up: no division a change.
    const int64_t shortRuns = (61 * cell + 1) / 2 <= 65536 ? (61 * cell + 1) / 2 : 0;
    std::vector<uint8_t> cellsOf(size_t(kRunTableSize), kNoShortRun);
    for (int64_t d = 0; d < shortRuns; ++d)
        cellsOf[size_t(d)] = uint8_t(cells.quotient(2 * d + cell));
    const uint8_t* const cellTable = cellsOf.data();

    uint8_t state[16];
    cursor.seek(start, state);
    int64_t previous = 0; // the first run is measured from position 0
    Cells c;
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t changes[kBatch];
    uint8_t states[kBatch][16];
    int n;
    int count = 0, runCount = 0; // the collection's counts, out of memory in the loop
    // The host's abort and the progress word are looked at once a batch.
    while ((n = cursor.nextChanges(changes, states, kBatch)) > 0 && progress.update(changes[0])) {
        for (int k = 0; k < n; ++k) {
            k = int(collectShortRuns(c, changes + k, changes + n, &states[k][byte], bit, cellTable, previous, count,
                                     runCount) -
                    changes);
            if (k == n)
                break;
            const int64_t p = changes[k];
            const int run = (states[k][byte] & bit) ? 0 : 1; // the level before the change
            const int64_t d = p - previous;
            const int64_t o = __builtin_expect(uint64_t(d) < uint64_t(shortRuns), 1)
                                  ? int64_t(cellTable[d])
                                  : cells.quotient(2 * d + cell);
            if (__builtin_expect(o <= kGapCells && count + o <= kMaxCells, 1)) {
                c.addTo(count, runCount, run, previous, o);
                previous = p;
                continue;
            }
            c.count = count;
            c.runCount = runCount;
            if (o > kGapCells) {
                if (const int length = frameLength(c.count)) {
                    const int collected = c.count;
                    readFrame<false>(*this, c, length, previous, cell);
                    // A long low run after a frame with CRC holds the next
                    // frame's opening cells.
                    if (hasCrc(length) && o + collected >= 102 && collected >= 1 && run == 0)
                        c.restart(p, cell);
                    else
                        c.clear();
                } else {
                    addItem(previous, kIdle);
                    c.clear();
                }
                // Every long run ends the collection: cells kept past it
                // would be read again, or read as a frame that begins before
                // the items stored since.
            } else if (run) {
                c.clear();
                c.add(1, previous, o);
            } else {
                c.restart(p, cell);
            }
            count = c.count;
            runCount = c.runCount;
            previous = p;
        }
    }
    if (n > 0)
        return; // aborted: the host takes what is stored
    c.count = count;
    c.runCount = runCount;
    // The frame's missing cells are read as the line resting high, but its
    // items stop at the range end: the closing idle stands for the rest.
    if (const int length = frameLength(c.count))
        readFrame<true>(*this, c, length, previous, cell, end);
    addItem(captureEnd, kIdle);
}

void VkDigitalLED::updateColumnWidths(DecodeDataSetting*) {
    static const uint32_t widths[] = {50, 50, 80, 120, 80, 0};
    uint32_t* table = columnWidthTable();
    for (int i = 0; i < 6; ++i)
        table[i] = widths[i];
}
