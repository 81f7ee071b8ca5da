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

bool VkHDLC::decodeNrzi(paSampleCursor& cursor) {
    DecodeDataSetting* c = context;
    const int baud = baudOf(c);
    const double base = std::trunc(double(c->sampleRate) * 104.0 / 1000000.0);
    const double T = baud > 0 ? std::trunc(base * 9600.0 / baud) : 0.0;
    if (!hdlcBitTimeValid(T))
        return true;
    const bool uart = modeOf(c) == kModeUart;
    const int N = uart ? 10 : 8;
    const int z = modeOf(c) == kModeNrzi1 ? 1 : 0;
    const double snap = 0.3 * T, perBit = 1.0 / T;
    const bool invert = (uint32_t(c->settingWords[0]) >> 28) & 1;
    positions.append(rangeStart);
    m_current = m_previous = rangeStart;

    enum { Waiting, AfterHigh, AfterLow, Receiving } state = Waiting;
    int k = 0, dropped = 0, held = 0;
    uint32_t v = 0;
    bool stuffing = false;

    auto snapped = [&](double endPos) {
        const double d = std::fabs(double(m_current) - endPos);
        return d >= 1.0 && d < snap ? m_current : int64_t(std::llround(endPos));
    };
    // Adds `cells` cells of a run of level `level`; `first` when the first
    // of them begins the run.
    auto addCells = [&](int cells, int level, bool first) {
        const int k0 = k < 0 ? 0 : k;
        for (int i = 0; i < cells; ++i) {
            if (uart) {
                const int kk = k < 0 ? 0 : k;
                if (kk >= 1 && kk <= 8)
                    v |= uint32_t(level) << (7 - (kk - 1));
                k = kk + 1;
                if ((k == 1 && level == 1) || (k == 10 && level == 0)) {
                    k = -1;
                    v = 0;
                }
                if (k == 10) {
                    const int64_t e = snapped(double(m_previous) + (10 - k0) * T);
                    appendEntry(kEntryIdle, 0, int64_t(std::llround(double(e) - 10 * T)));
                    appendEntry(kEntryData, v, e);
                    k = 0;
                    v = 0;
                }
            } else {
                if (stuffing) {
                    dropped = 1;
                } else {
                    const int value = (first && i == 0) ? z : 1 - z;
                    v |= uint32_t(value) << (7 - k);
                    ++k;
                }
                stuffing = false;
                if (k == 8) {
                    const int64_t e = snapped(double(m_previous) + (dropped + 8 - k0) * T);
                    appendEntry(kEntryData, v, e);
                    k = 0;
                    v = 0;
                    dropped = 0;
                }
            }
        }
    };
    auto complete = [&](int level, bool first) {
        const int kk = k < 0 ? 0 : k;
        if (kk != 0)
            addCells(N - kk, level, first);
    };
    auto receive = [&](int n) {
        if (n < N) {
            addCells(n, held, true);
            if (n == 6)
                stuffing = true;
        } else {
            if (k >= 1)
                addCells(N - k, held, true);
            appendEntry(kEntryIdle, 0, m_current);
            parseBlock();
            k = 0;
            v = 0;
        }
    };

    const bool whole = walkHdlcLine(cursor, c->roleChannels[0], invert, [&](int L, int64_t pos) {
        m_current = pos;
        const double r = double(pos - m_previous) * perBit;
        const int n = int(std::min(r + 0.5, 1e9));
        if (L == 1 && r > 20) {
            complete(held, true);
            appendEntry(kEntryIdle, 0, m_current);
            parseBlock();
            state = AfterLow;
            k = 0;
        } else if (L == 0 && r > 20) {
            complete(held, true);
            state = AfterHigh;
        } else if (state == AfterHigh) {
            if (L == 0) {
                appendEntry(kEntryIdle, 0, m_previous);
                parseBlock();
                state = Receiving;
                k = 0;
                receive(n);
            }
        } else if (state == AfterLow) {
            state = Receiving;
            k = 0;
            receive(n);
        } else if (state == Receiving) {
            receive(n);
        }
        held = L;
        m_previous = pos;
    });
    if (!whole)
        return false;
    if (k > 0) {
        m_current = m_previous;
        complete(held, true);
    }
    appendEntry(kEntryIdle, 0, m_previous);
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
                    if (b == 0 && !m_block.empty() && m_count <= kBlockLimit)
                        m_block.back().end = pos;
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
