/*
 * Decodes SWP from the sampled S1 and S2 lines into item codes with positions. decode first
 * estimates the bit period from S1's rising edges, then seeks back to the start and feeds batches
 * of changes to SwpWalk. The walk turns each S1 cycle into a bit, takes S2's bit from the pulse
 * within it, removes stuffed bits, finds the flags and cuts bytes. Its codes pass through
 * SwpStaging, which holds back the newest ones so that a frame's last two bytes can be turned into
 * CRC codes at the end flag.
 */
#include "plugins/swp/VkSWP.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

namespace swpdec {

// Returns 1 when the high part is longer, 2 when the low part is, and 0 for equal parts, a length
// outside the window or a period that is not positive. High 75 and low 25 in a period of 100 is a
// 1.
int classifyBit(int64_t high, int64_t low, int64_t period) {
    if (period <= 0 || !inBitWindow(high, low, 7 * period, 13 * period))
        return 0;
    return int(high > low) + 2 * int(high < low);
}

// Works bit by bit, highest bit first, from a register of 0. crcBits must hold 16 entries, one bit
// in each; with a count of 0 the check passes only if they are all 0.
bool checkCrc(const uint8_t* bits, int count, const uint8_t* crcBits) {
    uint32_t reg = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t feedback = (bits[i] & 1u) ^ ((reg >> 15) & 1u);
        reg = (reg << 1) & 0xFFFFu;
        if (feedback)
            reg ^= 0x1021u;
    }
    for (int i = 0; i < 16; ++i)
        if (((reg >> (15 - i)) & 1u) != (crcBits[i] & 1u))
            return false;
    return true;
}

namespace {
// Entry b is the register after shifting byte b through the same polynomial as in checkCrc, built
// at compile time.
struct CrcTable {
    uint16_t t[256];
    constexpr CrcTable() : t() {
        for (int b = 0; b < 256; ++b) {
            uint32_t reg = uint32_t(b) << 8;
            for (int i = 0; i < 8; ++i)
                reg = ((reg << 1) ^ ((reg & 0x8000u) ? 0x1021u : 0u)) & 0xFFFFu;
            t[b] = uint16_t(reg);
        }
    }
};
constexpr CrcTable kCrcTable;
} // namespace

// One lookup replaces eight bit steps. Starting from 0, byte 0x01 gives 0x1021.
uint16_t crcUpdate(uint16_t crc, uint8_t byte) {
    return uint16_t((crc << 8) ^ kCrcTable.t[((crc >> 8) ^ byte) & 0xFFu]);
}

} // namespace swpdec

using namespace swpdec;

namespace {

// Codes wait here before they reach the result arrays, so that the two bytes
// before an end flag can be taken back as the frame's CRC.
class SwpStaging {
public:
    explicit SwpStaging(VkSWP* out) : m_out(out) {}
    void stage(int64_t position, uint32_t code) {
        // With 200 entries waiting, the oldest moves on to the results, so memory stays fixed
        // while the newest ones can still be taken back.
        if (m_count == kKeep) {
            m_out->addItem(m_pos[m_head], m_code[m_head]);
            m_head = (m_head + 1) & (kSize - 1);
            --m_count;
        }
        const int at = (m_head + m_count) & (kSize - 1);
        m_pos[at] = position;
        m_code[at] = code;
        ++m_count;
    }
    // The newest entry back; false when none is staged.
    bool takeBack(int64_t* position, uint32_t* code) {
        if (m_count == 0)
            return false;
        --m_count;
        // After the decrement this is the slot of the newest entry: with head 0 and three entries,
        // slot 2.
        const int at = (m_head + m_count) & (kSize - 1);
        *position = m_pos[at];
        *code = m_code[at];
        return true;
    }
    // Hands over the rest, oldest first; without it the last 200 or fewer codes would be missing
    // from the results.
    void flush() {
        for (; m_count > 0; --m_count) {
            m_out->addItem(m_pos[m_head], m_code[m_head]);
            m_head = (m_head + 1) & (kSize - 1);
        }
        m_head = 0;
    }

private:
    // The size must be a power of two, since indexes wrap by a mask, and larger than the number
    // kept.
    static constexpr int kKeep = 200, kSize = 256;
    VkSWP* m_out;
    int64_t m_pos[kSize];
    uint32_t m_code[kSize];
    int m_head = 0, m_count = 0;
};

// The walk's state between the batches of changes.
class SwpWalk {
public:
    SwpWalk(SwpStaging& staging, int64_t period, bool s2) : m_st(staging), m_m(period), m_s2(s2) {}

    // A batch of changes with the line and bit state in locals. A bit takes
    // no branch on its value; invalid and stuffed bits, flags and whole
    // bytes go out of line.
    template <bool S2>
    void run(const int64_t* positions, const uint8_t (*states)[16], int count, int b1, uint8_t m1, int b2,
             uint8_t m2) {
        int lvl1 = m_lvl1, lvl2 = m_lvl2;
        int64_t rise = m_rise, fall = m_fall, high = m_high;
        uint32_t reg1 = m_reg1, reg2 = m_reg2, histCount = m_histCount, ones1 = uint32_t(m_ones1),
                 ones2 = uint32_t(m_ones2), s2One = m_s2One;
        int64_t d = m_d;
        const int64_t lo = 7 * m_m, hi = 13 * m_m;
        // bit and frame work on the members, so the locals are written out before such a call and
        // read in again after it. A new local that those methods also use has to be added to both
        // lambdas.
        auto out = [&] {
            m_reg1 = reg1;
            m_reg2 = reg2;
            m_histCount = histCount;
            m_ones1 = int(ones1);
            m_ones2 = int(ones2);
            m_s2One = s2One != 0;
            m_d = d;
        };
        auto in = [&] {
            reg1 = m_reg1;
            reg2 = m_reg2;
            histCount = m_histCount;
            ones1 = uint32_t(m_ones1);
            ones2 = uint32_t(m_ones2);
            s2One = m_s2One;
            d = m_d;
        };
        // Not part of out and in, because neither bit nor frame touches the start of an S2 pulse.
        int64_t s2Start = m_s2Start;
        uint32_t s2StartHigh = m_s2StartHigh;
        const int64_t m = m_m;
        for (int i = 0; i < count; ++i) {
            const int64_t x = positions[i];
            const int s1 = (states[i][b1] & m1) ? 1 : 0;
            if (S2) {
                const int s2 = (states[i][b2] & m2) ? 1 : 0;
                // S2 is handled before S1's own change, so a pulse that falls at the very sample
                // where S1 rises still counts for the bit ending there.
                if (s2 != lvl2) {
                    lvl2 = s2;
                    if (s2) {
                        s2Start = x;
                        s2StartHigh = uint32_t(s1);
                    } else if (s2StartHigh) {
                        const int64_t w = x - s2Start;
                        // S2 sends a 1 as a pulse that began while S1 was high and lasted less
                        // than one period.
                        if (w >= 1 && w < m)
                            s2One = 1;
                    }
                }
            }
            if (s1 == lvl1)
                continue;
            lvl1 = s1;
            if (!s1) {
                // A falling edge only measures the high part; the bit is complete at the next
                // rising edge. With no rising edge seen yet, the length is 0.
                high = rise >= 0 ? x - rise : 0;
                fall = x;
                continue;
            }
            const int64_t low = fall >= 0 ? x - fall : 0;
            const int64_t start = rise;
            rise = x;
            // Joined with & instead of && to avoid a branch. Equal parts are neither 1 nor 0 and
            // make the bit invalid.
            const bool valid = inBitWindow(high, low, lo, hi) & (high != low);
            const uint32_t one = high > low;
            // After five 1s in a row, a 0 was inserted by the sender and is not data.
            const bool stuffed1 = (ones1 == 5) & !one;
            const bool stuffed2 = S2 && ((ones2 == 5) & !s2One);
            if (__builtin_expect(!valid | stuffed1 | stuffed2, 0)) {
                out();
                bit(valid ? 2 - int(one) : 0, start, x);
                in();
                continue;
            }
            // The mask is all ones for a 1 and zero for a 0, so the run either grows or restarts
            // without a branch.
            ones1 = (ones1 + 1) & (0u - one);
            reg1 = reg1 << 1 | one;
            ++d;
            if (S2) {
                const uint32_t one2 = s2One;
                s2One = 0;
                ones2 = (ones2 + 1) & (0u - one2);
                reg2 = reg2 << 1 | one2;
                // A 1 from S2 empties S1's register, so a start flag of S1 can't be matched across
                // it.
                reg1 &= one2 - 1u;
            }
            m_hist[histCount & (kHist - 1)] = start;
            ++histCount;
            // While hunting, the flag may end at any bit, so the last nine are compared each time:
            // 0x07E for S1, 0x17E for S2. Within a frame only each eighth bit completes a byte.
            const bool flag = m_state == kHunting
                                  ? ((reg1 & 0x1FFu) == 0x07Eu) | (S2 && (reg2 & 0x1FFu) == 0x17Eu)
                                  : (d & 7) == 0;
            if (__builtin_expect(flag, 0)) {
                out();
                frame(x);
                in();
            }
        }
        out();
        m_s2Start = s2Start;
        m_s2StartHigh = s2StartHigh != 0;
        m_lvl1 = lvl1;
        m_lvl2 = lvl2;
        m_rise = rise;
        m_fall = fall;
        m_high = high;
    }

    // Must come before the first batch, or a line already high would look like a rising edge.
    void setLevels(int s1, int s2) {
        m_lvl1 = s1;
        m_lvl2 = s2;
    }

private:
    // Drops bits, counts and CRC but keeps levels and edge positions, so the next cycle can still
    // be timed. The state is left to the caller.
    void clearAll() {
        m_reg1 = m_reg2 = 0;
        m_ones1 = m_ones2 = 0;
        m_d = 0;
        m_histCount = 0;
        m_bytes = 0;
        m_crc[0] = m_crc[1] = m_crc[2] = 0;
    }

    // The slow path for one bit, with the kinds of classifyBit. An invalid one abandons the frame
    // and hunts again; a stuffed one is dropped; one that is accepted after all is recorded as in
    // run.
    __attribute__((noinline)) void bit(int kind, int64_t start, int64_t x) {
        if (kind == 0) {
            clearAll();
            m_state = kHunting;
            m_s2One = false;
            return;
        }
        const uint32_t one = kind == 1;
        if (!one && m_ones1 == 5) {
            // A stuffed bit; it is a 0 all the same, so the run of 1s ends
            // (else a data 0 right after it would be dropped too).
            m_ones1 = 0;
            m_s2One = false;
            return;
        }
        m_ones1 = one ? m_ones1 + 1 : 0;
        m_reg1 = m_reg1 << 1 | one;
        ++m_d;
        if (m_s2) {
            const uint32_t one2 = m_s2One;
            m_s2One = false;
            if (!one2 && m_ones2 == 5) {
                --m_d; // a stuffed bit of the S2 line
                m_ones2 = 0;
                return;
            }
            m_ones2 = one2 ? m_ones2 + 1 : 0;
            m_reg2 = m_reg2 << 1 | one2;
            m_reg1 = one2 ? 0 : m_reg1;
        }
        m_hist[m_histCount & (kHist - 1)] = start;
        ++m_histCount;
        frame(x);
    }

    // The start of the bit `back` accepted bits before the newest (0 the newest).
    int64_t bitStart(uint32_t back) const {
        // Fewer bits than asked for give the oldest one. At least one bit must be recorded, or the
        // subtraction wraps around.
        if (back >= m_histCount)
            back = m_histCount - 1;
        return m_hist[(m_histCount - 1 - back) & (kHist - 1)];
    }

    __attribute__((noinline)) void frame(int64_t x) {
        if (m_state == kHunting) {
            int next = kHunting;
            if ((m_reg1 & 0x1FFu) == 0x07Eu) {
                next = kS1Frame;
            } else if (m_s2 && (m_reg2 & 0x1FFu) == 0x17Eu) {
                next = kS2Frame;
                m_reg2 = 0;
            }
            if (next == kHunting)
                return;
            // The flag has eight bits, so its first one started seven accepted bits before the
            // newest.
            m_st.stage(bitStart(7), next == kS1Frame ? kS1Start : kS2Start);
            m_reg1 = 0;
            // Byte boundaries are counted from the flag, so the bit count starts over here.
            m_d = 0;
            m_bytes = 0;
            m_crc[0] = m_crc[1] = m_crc[2] = 0;
            m_state = next;
            return;
        }
        // bit calls this after each accepted bit, so the byte boundary is tested here as well.
        if (m_d == 0 || (m_d & 7u) != 0)
            return;
        const uint8_t byte = uint8_t((m_state == kS1Frame ? m_reg1 : m_reg2) & 0xFFu);
        const int64_t at = bitStart(7);
        // Stuffing keeps six 1s in a row out of the data, so the seven in this byte can only be
        // the end flag.
        if (byte == 0x7F) {
            endOfFrame(at, x);
            return;
        }
        // A start pattern at a byte boundary breaks the frame off with a mark, and no CRC is split
        // from its bytes.
        if (byte == 0x7E) {
            m_st.stage(at, kEndMark);
            m_state = kHunting;
            clearAll();
            return;
        }
        // The register of the bytes before the newest two: at the end flag
        // those two are the CRC it is checked against.
        m_crc[0] = m_crc[1];
        // After bytes A B C D, m_crc[2] covers all four, m_crc[1] covers A B C and m_crc[0] covers
        // A B, while m_last holds C D. The length therefore need not be known in advance.
        m_crc[1] = m_crc[2];
        m_crc[2] = crcUpdate(m_crc[2], byte);
        m_last[0] = m_last[1];
        m_last[1] = byte;
        ++m_bytes;
        // The byte's number, from 1, sits above its value; the cap at 255 keeps it from running
        // into the bits that name the line.
        const uint32_t n = uint32_t(m_d / 8 > 255 ? 255 : m_d / 8);
        m_st.stage(at, (m_state == kS1Frame ? kS1Data : kS2Data) + 256u * n + byte);
    }

    // Replaces the frame's last two data codes by CRC codes at the same positions, then adds the
    // end flag and a mark where it ends.
    void endOfFrame(int64_t at, int64_t x) {
        // Only the frame's own bytes are taken back; fewer than two fail the check.
        const int back = m_bytes < 2 ? m_bytes : 2;
        int64_t pos[2] = {};
        uint32_t code[2] = {};
        // takeBack returns the newest first, so the arrays are filled from the end to restore the
        // order.
        for (int i = back - 1; i >= 0; --i)
            m_st.takeBack(&pos[i], &code[i]);
        const bool ok = m_bytes >= 2 && m_crc[0] == uint16_t(m_last[0] << 8 | m_last[1]);
        const uint32_t err = ok ? 0 : kCrcError;
        if (back == 2) {
            m_st.stage(pos[0], kCrcFirst + (code[0] & 0xFFu) + err);
            m_st.stage(pos[1], kCrcSecond + (code[1] & 0xFFu) + err);
        } else if (back == 1) {
            m_st.stage(pos[0], kCrcFirst + (code[0] & 0xFFu) + err);
        }
        m_st.stage(at, kEndOfFrame);
        m_st.stage(x, kEndMark);
        m_state = kHunting;
        clearAll();
    }

    enum { kHunting, kS1Frame, kS2Frame };
    // A power of two, for the mask, and at least 8 so that the start of a whole byte is still
    // there.
    static constexpr uint32_t kHist = 16; // the starts of the last accepted bits
    SwpStaging& m_st;
    const int64_t m_m;
    const bool m_s2;
    int m_lvl1 = 0, m_lvl2 = 0;
    // -1 stands for an edge not seen yet.
    int64_t m_rise = -1, m_fall = -1, m_high = 0;
    int64_t m_s2Start = 0;
    bool m_s2StartHigh = false, m_s2One = false;
    uint32_t m_reg1 = 0, m_reg2 = 0;
    int m_ones1 = 0, m_ones2 = 0;
    int64_t m_d = 0;
    int64_t m_hist[kHist] = {};
    uint32_t m_histCount = 0;
    int m_state = kHunting;
    int64_t m_bytes = 0;
    uint16_t m_crc[3] = {};
    uint8_t m_last[2] = {};
};

// The bit period from the distances of S1's rising edges; 0 when none.
int64_t estimatePeriod(paSampleCursor& cursor, int64_t start, int byte, uint8_t mask) {
    uint8_t state[16] = {};
    if (!cursor.seek(start, state))
        return 0;
    int level = (state[byte] & mask) ? 1 : 0;
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int64_t lastRise = -1, v = 0;
    int rises = 0, outliers = 0, n;
    bool first = true;
    // At most 1000 rising edges are used, which bounds the time spent before decoding.
    while (rises < 1000 && (n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        for (int i = 0; i < n && rises < 1000; ++i) {
            const int now = (states[i][byte] & mask) ? 1 : 0;
            if (now == level)
                continue;
            level = now;
            if (!now)
                continue;
            const int64_t x = positions[i];
            if (lastRise >= 0) {
                const int64_t m = x - lastRise;
                if (first) {
                    v = m;
                    first = false;
                } else if ((v - m) * (v - m) < v) {
                    // A distance within the square root of the estimate is averaged in: at 100
                    // samples, one less than 10 away.
                    v = (v + m) / 2;
                    outliers = 0;
                } else if (++outliers >= 5) {
                    // The fifth outlier in a row replaces the estimate, so a wrong first distance,
                    // such as a pause, doesn't stick.
                    v = m;
                }
            }
            lastRise = x;
            ++rises;
        }
    }
    // Still 0 when there were fewer than two rising edges.
    return v;
}

} // namespace

void VkSWP::decode(DecodeDataSetting* context) {
    selectorRangeToLastSample(context, uint32_t(context->settingWords[kRangeWord]) & 0xFFu, &rangeStart,
                              &rangeEnd);
    const int s1 = context->roleChannels[0];
    const bool useS2 = context->roleCount == 2;
    const int s2 = useS2 ? context->roleChannels[1] : 0;
    // A state holds 16 bytes of eight channels, so a number outside 0 to 127 would index past it;
    // the decode then ends without items.
    if (s1 < 0 || s1 >= 128 || (useS2 && (s2 < 0 || s2 >= 128)))
        return;
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    cursor.addChannel(s1);
    if (useS2)
        cursor.addChannel(s2);
    const int64_t start = cursor.rangeStart(), end = cursor.rangeEnd();
    // Channel 13, for example, is byte 1 with mask 0x20.
    const int b1 = s1 >> 3, b2 = s2 >> 3;
    const uint8_t m1 = uint8_t(1u << (s1 & 7)), m2 = uint8_t(1u << (s2 & 7));
    const int64_t period = estimatePeriod(cursor, start, b1, m1);
    if (period <= 2)
        return; // no S1 bits to time
    if (abortRequested(context))
        return;

    SwpStaging staging(this);
    staging.stage(0, kEndMark);
    SwpWalk walk(staging, period, useS2);
    uint8_t state[16] = {};
    // The estimate has moved the cursor on, so it goes back to the start and reads the levels
    // there.
    cursor.seek(start, state);
    walk.setLevels((state[b1] & m1) ? 1 : 0, useS2 && (state[b2] & m2) ? 1 : 0);
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int n;
    bool stopped = false;
    while ((n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0])) {
            stopped = true;
            break;
        }
        // The line count is fixed at compile time, so the walk for S1 alone carries no S2 work in
        // its loop.
        if (useS2)
            walk.run<true>(positions, states, n, b1, m1, b2, m2);
        else
            walk.run<false>(positions, states, n, b1, m1, b2, m2);
    }
    if (!stopped)
        staging.stage(end, kEndMark);
    // Also runs after a stop, so the items found so far are kept; the closing mark and full
    // progress are for a completed walk only.
    staging.flush();
    if (!stopped)
        setProgressWord(context, 1000);
}
