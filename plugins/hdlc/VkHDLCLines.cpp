// The HDLC line decoders: each walks the transitions of the data line,
// measures them in bit times, removes stuffed bits, marks idle gaps and hands
// each finished block to the frame parser.
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/hdlc/VkHDLC.h"

#include <algorithm>
#include <cmath>

using namespace hdlc;

namespace {

const char* const kHdlcBitTimeText = "The baud rate and sample rate give no bit time.";

// Walks the data line from the range start: f(level after the change,
// position) for each change; false when the host aborted or the range is empty.
template <class F> bool walkHdlcLine(paSampleCursor& cursor, int channel, bool invert, F&& f) {
    DecodeDataSetting* c = cursor.context();
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    uint8_t state[16];
    if (end <= start || !cursor.seek(start, state))
        return end > start;
    const int byteIndex = channel >> 3, mask = 1 << (channel & 7);
    int64_t positions[256];
    uint8_t states[256][16];
    for (;;) {
        const int n = cursor.nextChanges(positions, states, 256);
        if (n <= 0)
            return true;
        if (!updateProgress(c, start, end, positions[0], 0))
            return false;
        for (int i = 0; i < n; ++i)
            f(int(((states[i][byteIndex] & mask) != 0) != invert), positions[i]);
    }
}

bool hdlcBitTimeValid(double t) {
    if (!(t >= 1.0) || !std::isfinite(t)) {
        vqplugin::showDecodeMessage("HDLC", kHdlcBitTimeText);
        return false;
    }
    return true;
}

} // namespace

namespace {

// The NRZI/UART walk: its state, the rare steps out of line and the cells of
// an NRZI run added at once. Times are whole samples, as the bit time is.
class HdlcNrziWalk {
public:
    enum { Waiting, AfterHigh, AfterLow, Receiving };

    HdlcNrziWalk(VkHDLC& decoder, int64_t bitTime, int mode, int64_t start)
        : dec(decoder), T(bitTime), snap(0.3 * double(bitTime)), z(mode == kModeNrzi1 ? 1 : 0),
          uart(mode == kModeUart), N(uart ? 10 : 8), previous(start), current(start) {
        halfCells.set(2 * bitTime);
    }

    // Cells in a run of d samples, rounded to the nearest.
    int cellsOf(int64_t d) const { return int(halfCells.quotient(2 * d + T)); }

    int64_t snapped(int64_t end) const {
        const int64_t d = current > end ? current - end : end - current;
        return d >= 1 && double(d) < snap ? current : end;
    }

    // The bits of an NRZI run of m kept cells, first cell first: the first
    // has the value z unless a stuffed cell was dropped before it, the
    // others 1 - z. `s` is 1 when the run's first cell was dropped.
    uint32_t runBits(int m, int s) const {
        const uint32_t first = ((1u << m) >> 1) & (uint32_t(s) - 1u);
        return z ? first : ((1u << m) - 1) & ~first;
    }

    // Adds `cells` NRZI cells of a run. The cells of the byte in hand are the
    // low k bits of acc; a run adds at most eight cells, so at most one byte
    // ends in it.
    void nrziCells(int cells) {
        if (cells <= 0)
            return;
        const int s = stuffing;
        stuffing = false;
        const int m = cells - s;
        dropped |= s;
        const int k0 = k;
        acc = acc << m | runBits(m, s);
        k += m;
        if (k >= 8) {
            k -= 8;
            dec.appendEntry(kEntryData, (acc >> k) & 0xFF, snapped(previous + int64_t(dropped + 8 - k0) * T));
            dropped = 0;
        }
    }

    // UART N-8-1: k -1 is the search for a start bit.
    void uartCells(int cells, int level) {
        const int k0 = k < 0 ? 0 : k;
        for (int i = 0; i < cells; ++i) {
            const int kk = k < 0 ? 0 : k;
            if (kk >= 1 && kk <= 8)
                v |= uint32_t(level) << (8 - kk);
            k = kk + 1;
            if ((k == 1 && level == 1) || (k == 10 && level == 0)) {
                k = -1;
                v = 0;
            }
            if (k == 10) {
                const int64_t e = snapped(previous + int64_t(10 - k0) * T);
                dec.appendEntry(kEntryIdle, 0, e - 10 * T);
                dec.appendEntry(kEntryData, v, e);
                k = 0;
                v = 0;
            }
        }
    }

    void addCells(int cells, int level) {
        if (uart)
            uartCells(cells, level);
        else
            nrziCells(cells);
    }

    void complete(int level) {
        const int kk = k < 0 ? 0 : k;
        if (kk != 0)
            addCells(N - kk, level);
    }

    void receive(int n) {
        if (n < N) {
            addCells(n, held);
            if (n == 6)
                stuffing = true;
        } else {
            if (k >= 1)
                addCells(N - k, held);
            dec.appendEntry(kEntryIdle, 0, current);
            dec.parseBlock();
            k = 0;
            v = 0;
            acc = 0;
        }
    }

    // One change of the line, every case of it.
    __attribute__((noinline)) void step(int L, int64_t pos) {
        current = pos;
        const int64_t d = pos - previous;
        if (d > 20 * T) {
            complete(held);
            if (L == 1) {
                dec.appendEntry(kEntryIdle, 0, current);
                dec.parseBlock();
                state = AfterLow;
                k = 0;
            } else {
                state = AfterHigh;
            }
        } else if (state == AfterHigh) {
            if (L == 0) {
                dec.appendEntry(kEntryIdle, 0, previous);
                dec.parseBlock();
                state = Receiving;
                k = 0;
                receive(cellsOf(d));
            }
        } else if (state == AfterLow) {
            state = Receiving;
            k = 0;
            receive(cellsOf(d));
        } else if (state == Receiving) {
            receive(cellsOf(d));
        }
        held = L;
        previous = pos;
    }

    VkHDLC& dec;
    const int64_t T;
    const double snap;
    const int z;
    const bool uart;
    const int N;
    paDivider halfCells;
    int64_t previous, current;
    int state = Waiting, k = 0, dropped = 0, held = 0;
    uint32_t v = 0;   // UART: the character in hand
    uint32_t acc = 0; // NRZI: the cells of the byte in hand
    bool stuffing = false;
};

// What a run of one to seven cells adds, packed in one word: for the
// stuffing flag before it clear (bits 0..9) and set (bits 10..19) the cells
// kept (3 bits) and their values first cell first (7 bits); bit 24 when the
// run is six cells (the next run's first cell is stuffed), so that the word
// shifted by 20 is the stuffing flag as bit 4. 0 for no such run.
uint32_t hdlcRunWord(int cells, int z) {
    if (cells < 1 || cells > 7)
        return 0;
    uint32_t word = cells == 6 ? 1u << 24 : 0;
    for (int s = 0; s < 2; ++s) {
        const int m = cells - s;
        const uint32_t first = s ? 0u : (1u << m) >> 1;
        const uint32_t bits = z ? first : ((1u << m) - 1) & ~first;
        word |= (uint32_t(m) | bits << 3) << (10 * s);
    }
    return word;
}

// The run word of a run of d samples from a table made once per decode.
struct HdlcRunTable {
    const uint32_t* words;
    uint64_t size;
    int64_t snap2; // the square of the snap distance
    uint32_t operator()(uint64_t d) const { return d < size ? words[d] : 0; }
    // Whether a byte end `late` samples before a change is snapped to it.
    // Below the table's size |late| stays under ten bit times of at most
    // 4096 samples, so its square fits, and takes one register less.
    bool snaps(int64_t late) const { return late * late < snap2; }
};
// The same by a division, where a table would be large.
struct HdlcRunDivider {
    paDivider halfCells;
    int64_t T;
    uint64_t shortRun;
    uint32_t byCells[8];
    int64_t snapBelow;
    uint64_t snapSpan;
    uint32_t operator()(uint64_t d) const {
        if (d > shortRun)
            return 0;
        const int64_t n = halfCells.quotient(int64_t(2 * d) + T);
        return n < 8 ? byCells[n] : 0;
    }
    bool snaps(int64_t late) const { return uint64_t(late + snapBelow) < snapSpan; }
};

// Takes positions[i..) as NRZI runs of one to seven cells inside a frame
// and returns the index of the first change that is none. positions[i - 1]
// is the change before the first, and a position no run can reach ends the
// batch, so the distance is read from memory and the loop has one exit. The
// cells of the byte in hand are the low k bits of acc, so a byte ends where k
// passes 8. Each run writes its byte entry in place and keeps it only where a
// byte ends; the block has room for one entry per change. k and the dropped
// flag share one word, so that the loop carries a register less:
// byteSpan[dropped * 16 + k] is the byte's length from the last change,
// (dropped + 8 - k) * T.
template <class Runs>
__attribute__((noinline)) int hdlcNrziRuns(const int64_t* positions, int i, HdlcNrziWalk& w, int64_t& count,
                                           VkHDLC::Entry* block, const Runs& runsIn, const int64_t* byteSpan) {
    const Runs runWord = runsIn;
    const int64_t* p = positions + i;
    // Advanced in bytes: bit 3 of a, doubled, is one entry.
    static_assert(sizeof(VkHDLC::Entry) == 16, "an entry of 16 bytes");
    char* out = reinterpret_cast<char*>(block + count);
    // q: the dropped flag in bit 4 over k; stuffing is 0 or 16, bit 4 too.
    // The walk's fields are read and written one by one, each as the walk's
    // steps store it, so that the loads take the stores' values at once.
    uint32_t acc = w.acc, q = uint32_t(w.dropped) << 4 | uint32_t(w.k);
    uint32_t stuffing = w.stuffing ? 16u : 0u;
    for (;; ++p) {
        const int64_t pos = p[0];
        const int64_t d = pos - p[-1];
        const uint32_t word = runWord(uint64_t(d));
        if (word == 0)
            break;
        const uint32_t step = stuffing ? word >> 10 : word;
        const uint32_t kept = step & 7;
        acc = acc << kept | ((step >> 3) & 0x7F);
        q |= stuffing;
        // The byte's end, previous + its cells * T, snapped to this change
        // when less than the snap distance away (at 0 both are the same).
        const int64_t late = d - byteSpan[q];
        const int64_t e = runWord.snaps(late) ? pos : pos - late;
        // k + kept stays below 16: a run ends at most one byte (bit 3).
        const uint32_t a = q + kept;
        const uint32_t full = a & 8;
        const uint32_t k = a & 7;
        VkHDLC::Entry* const entry = reinterpret_cast<VkHDLC::Entry*>(out);
        entry->kind = kEntryData;
        entry->value = (acc >> k) & 0xFF;
        entry->end = e;
        out += full * 2;
        q = full ? k : a;
        stuffing = word >> 20;
    }
    w.previous = p[-1];
    count = reinterpret_cast<VkHDLC::Entry*>(out) - block;
    w.acc = acc;
    w.k = int(q & 7);
    w.dropped = int(q >> 4);
    w.stuffing = stuffing != 0;
    return int(p - positions);
}

} // namespace

bool VkHDLC::decodeNrzi(paSampleCursor& cursor) {
    DecodeDataSetting* c = context;
    const int baud = baudOf(c);
    const int64_t base = c->sampleRate * 104 / 1000000;
    const int64_t T = baud > 0 ? base * 9600 / baud : 0;
    if (!hdlcBitTimeValid(double(T)))
        return true;
    const int mode = modeOf(c);
    const bool invert = (uint32_t(c->settingWords[0]) >> 28) & 1;
    positions.append(rangeStart);
    m_current = m_previous = rangeStart;
    HdlcNrziWalk w(*this, T, mode, rangeStart);

    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    uint8_t seekState[16];
    if (end <= start)
        return false;
    const bool seeked = cursor.seek(start, seekState);
    const int channel = c->roleChannels[0];
    const int byteIndex = channel >> 3, mask = 1 << (channel & 7);
    // The common changes go through hdlcNrziRuns on locals; every other
    // change through the walk's step. The level of a change is read only
    // there: the runs need none.
    // An integer distance d < snap is d < ceil(snap).
    const int64_t snapLimit = int64_t(std::ceil(w.snap));
    HdlcRunDivider divider;
    divider.halfCells.set(2 * T);
    divider.T = T;
    divider.shortRun = uint64_t(20 * T);
    divider.snapBelow = snapLimit - 1;
    divider.snapSpan = uint64_t(2 * snapLimit - 1);
    for (int cells = 0; cells < 8; ++cells)
        divider.byCells[cells] = hdlcRunWord(cells, w.z);
    std::vector<uint32_t> table;
    if (T <= 4096) {
        // Seven and a half bit times: the longest run of seven cells.
        table.resize(size_t(15 * T / 2 + 1));
        for (size_t d = 0; d < table.size(); ++d)
            table[d] = hdlcRunWord(int((2 * int64_t(d) + T) / (2 * T)), w.z);
    }
    const HdlcRunTable runTable{table.data(), table.size(), snapLimit * snapLimit};
    int64_t byteSpan[32];
    for (int j = 0; j < 32; ++j)
        byteSpan[j] = int64_t((j >> 4) + 8 - (j & 7)) * T;
    auto runs = [&](const int64_t* p, int i, int64_t& count, Entry* block) {
        return table.empty() ? hdlcNrziRuns(p, i, w, count, block, divider, byteSpan)
                             : hdlcNrziRuns(p, i, w, count, block, runTable, byteSpan);
    };
    auto levelOf = [&](const uint8_t* state) { return int(((state[byteIndex] & mask) != 0) != invert); };
    // Room for the change before the batch and for the end mark after it.
    int64_t batchSlots[258];
    int64_t* const batchPos = batchSlots + 1;
    uint8_t batchState[256][16];
    while (seeked) {
        const int n = cursor.nextChanges(batchPos, batchState, 256);
        if (n <= 0)
            break;
        if (!updateProgress(c, start, end, batchPos[0], 0))
            return false;
        // Past any run from the last change: ends the runs at the batch end.
        batchPos[n] = INT64_MAX;
        int i = 0;
        while (i < n) {
            if (!w.uart && w.state == HdlcNrziWalk::Receiving && blockRoom(n - i + 1)) {
                // The runs take the walk's state and leave theirs in it
                // (the same where they take no change).
                batchPos[i - 1] = w.previous;
                int64_t count = m_count;
                const int j = runs(batchPos, i, count, m_block.data());
                if (j > i) {
                    m_dataCount += count - m_count;
                    m_count = count;
                    w.held = levelOf(batchState[j - 1]);
                    i = j;
                    if (i == n)
                        break;
                }
            }
            w.step(levelOf(batchState[i]), batchPos[i]);
            ++i;
        }
    }
    m_current = w.current;
    m_previous = w.previous;
    if (w.k > 0) {
        w.current = w.previous;
        w.complete(w.held);
    }
    appendEntry(kEntryIdle, 0, w.previous);
    parseBlock();
    addItem(rangeEnd, kEntryIdle);
    return true;
}

// The real bit time of NRZ-Space and IEEE 802.3; 0 when there is none.
static double hdlcRealBitTime(const DecodeDataSetting* c) {
    const int baud = baudOf(c);
    return baud > 0 ? double(c->sampleRate) * 104.0 / 1000000.0 * 9600.0 / baud : 0.0;
}

bool VkHDLC::decodeNrzSpace(paSampleCursor& cursor) {
    DecodeDataSetting* c = context;
    const double T = hdlcRealBitTime(c);
    if (!hdlcBitTimeValid(T))
        return true;
    const bool invert = (uint32_t(c->settingWords[0]) >> 28) & 1;
    positions.append(rangeStart);
    m_current = m_previous = rangeStart;
    static const int kFlagCells[8] = {0, 1, 1, 1, 1, 1, 1, 0};
    bool hunting = true, drop = false;
    int p = 0;
    uint32_t v = 0;
    int window[8] = {};
    auto isFlag = [&] {
        for (int i = 0; i < 8; ++i)
            if (window[i] != kFlagCells[i])
                return false;
        return true;
    };
    const bool whole = walkHdlcLine(cursor, c->roleChannels[0], invert, [&](int L, int64_t pos) {
        m_current = pos;
        const double cells = double(pos - m_previous) / T + 0.5;
        const int64_t o = int64_t(std::min(cells, 1e12));
        const int b = 1 - L;
        if (hunting && o >= 32) {
            if (m_count > 0)
                parseBlock();
            appendEntry(kEntryIdle, 0, pos);
            for (int& w : window)
                w = 0;
            p = 0;
            v = 0;
        } else {
            int64_t i = 0;
            if (drop && o > 0) {
                for (int w = 0; w < 7; ++w)
                    window[w] = window[w + 1];
                window[7] = 0;
                drop = false;
                i = 1;
            }
            for (; i < o; ++i) {
                window[p] = b;
                v = ((v << 1) | uint32_t(b)) & 0xFF;
                if (++p < 8)
                    continue;
                const int64_t end =
                    i + 1 == o ? pos : int64_t(std::llround(double(m_previous) + double(i + 1) * T));
                if (hunting) {
                    if (v == 0x7E && isFlag()) {
                        appendEntry(kEntryData, 0x7E, end);
                        hunting = false;
                    }
                } else {
                    appendEntry(kEntryData, v, end);
                    if (v == 0x7E && isFlag())
                        hunting = true;
                }
                p = 0;
                v = 0;
                if (hunting && o >= 32)
                    break; // the rest of a long run is idle
            }
        }
        if (o == 5 && b == 1)
            drop = true;
        m_previous = pos;
    });
    if (!whole)
        return false;
    if (m_count > 0)
        parseBlock();
    return true;
}

bool VkHDLC::decodeManchester(paSampleCursor& cursor) {
    DecodeDataSetting* c = context;
    const double T = hdlcRealBitTime(c);
    if (!hdlcBitTimeValid(T))
        return true;
    const bool invert = (uint32_t(c->settingWords[0]) >> 28) & 1;
    positions.append(rangeStart);
    m_current = m_previous = rangeStart;
    int s = 1, e = 1, b = 0, ones = 0;
    uint32_t v = 0;
    const bool whole = walkHdlcLine(cursor, c->roleChannels[0], invert, [&](int L, int64_t pos) {
        m_current = pos;
        const int64_t h = int64_t(std::min(2.0 * double(pos - m_previous) / T + 0.5, 1e12));
        if (h >= 5 || (s >= 3 && h != e && h != 1)) {
            if (m_count > 0)
                parseBlock();
            appendEntry(kEntryIdle, 0, pos);
            s = 1;
            e = 1;
            b = 0;
            v = 0;
        } else if (s == 1) {
            appendEntry(kEntryIdle, 0, pos);
            s = 2;
            e = 1;
            ones = 0;
            b = 0;
            v = 0;
        } else if (s == 2) {
            if (h <= 1) {
                appendEntry(kEntrySync, 0, m_previous);
                s = 3;
                b = 0;
            }
        } else if (h == e) {
            if (s == 3 && L == 0) {
                appendEntry(kEntryIdle, 0, pos);
                s = 4;
                b = 0;
                v = 0;
            }
            if (s == 4) {
                if (L == 0 && ones == 5) {
                    ones = 0; // a stuffed zero
                } else {
                    ones = L ? ones + 1 : 0;
                    if (b == 0 && m_count > 0 && m_count <= kBlockLimit)
                        m_block[size_t(m_count - 1)].end = pos;
                    v |= uint32_t(L) << (7 - b);
                    if (++b == 8) {
                        appendEntry(kEntryData, v, int64_t(std::llround(double(pos) + T)));
                        b = 0;
                        v = 0;
                    }
                }
            }
            e = 2;
        } else if (h == 1 && e == 2) {
            e = 1;
        }
        m_previous = pos;
    });
    if (!whole)
        return false;
    if (m_count > 0)
        parseBlock();
    return true;
}
