#include "plugins/mc_swi/VkMC_SWI.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "engine/protocols/mc_swi/SwiVocabulary.h"

#include <memory>

namespace mcswi {

void decodeRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    selectorRange(context, (uint32_t(context->settingWords[kModeWord]) >> 16) & 0xFF, start, end);
}

int64_t samplesOf(int64_t ns, int64_t rate) {
    // Multiplied before the division, so that rates above 1 GHz keep their samples.
    return int64_t((__int128)ns * rate / 1000000000);
}

} // namespace mcswi

using namespace mcswi;

namespace {

// The limits of one timing set in samples.
struct SwiLimits {
    int64_t startMin, startMax, gapMin, gapMax, zeroMin, zeroMax, bitMin, bitTypical, turnaround;
    // The windows of the start pulse and the zero pulse by state (0 and 2),
    // and the gap's: from the minimum, the span below the maximum.
    int64_t lowMin[3];
    uint64_t lowSpan[3];
    uint64_t gapSpan;
    int set;
};

struct SwiByte {
    int64_t start; // the falling edge of its first bit
    int64_t end;   // the nominal end of its last bit
    uint8_t value;
    uint8_t set;
};

// A value the optimiser cannot see through, so that a test of it stays one
// branch; and a select it cannot turn into one, where the data decide.
inline uint32_t opaque(uint32_t v) {
    asm("" : "+r"(v));
    return v;
}
inline int64_t pick(uint32_t c, int64_t a, int64_t b) {
#if defined(__x86_64__)
    asm("test %[c], %[c]\n\tcmovnz %[a], %[b]" : [b] "+r"(b) : [c] "r"(c), [a] "r"(a) : "cc");
    return b;
#else
    return c ? a : b;
#endif
}

// The packet CRC a byte at a time from a table of the bitwise step's.
struct CrcTable {
    uint16_t t[256];
    CrcTable() {
        for (int i = 0; i < 256; ++i)
            t[i] = swi::crc16Byte(0, uint8_t(i));
    }
};
const CrcTable kCrcTable;
inline uint16_t crcStep(uint16_t crc, uint8_t byte) {
    return uint16_t(crc >> 8 ^ kCrcTable.t[(crc ^ byte) & 0xFF]);
}

inline uint32_t setBits(int set) {
    return set == 0 ? kSet0 : kSet1;
}

// A packet in the making. Its buffer holds 256 bytes; a longer packet hands
// its bytes on as it goes, keeping the last two (its CRC, perhaps) and a
// running CRC, so that no byte is lost and none written past the buffer.
struct SwiPacket {
    static constexpr int kRoom = 256;
    SwiByte bytes[kRoom];
    int count = 0;   // bytes received
    int base = 0;    // packet index of bytes[0]
    int emitted = 0; // bytes given as items
    int row = 0;     // command row of the last command packet
    bool rowKnown = false;
    uint16_t crc = 0; // over bytes 1 to count - 3

    const SwiByte& at(int index) const { return bytes[index - base]; }
    void clear() {
        count = base = emitted = 0;
        rowKnown = false;
        crc = 0;
    }
};

class SwiWalk {
public:
    SwiWalk(VkMC_SWI* out, int64_t rate) : m_out(out) {
        for (int s = 0; s < 2; ++s) {
            const swi::SwiTiming& t = swi::swiTimingTable[s];
            SwiLimits& l = m_limits[s];
            l.startMin = samplesOf(t.startMin, rate);
            l.startMax = samplesOf(t.startMax, rate);
            l.gapMin = samplesOf(t.gapMin, rate);
            l.gapMax = samplesOf(t.gapMax, rate);
            l.zeroMin = samplesOf(t.zeroMin, rate);
            l.zeroMax = samplesOf(t.zeroMax, rate);
            l.bitMin = samplesOf(t.bitMin, rate);
            l.bitTypical = samplesOf(t.bitTypical, rate);
            l.turnaround = samplesOf(t.turnaround, rate);
            // Truncated alike, a maximum is never below its minimum.
            l.lowMin[0] = l.startMin;
            l.lowSpan[0] = uint64_t(l.startMax - l.startMin);
            l.lowMin[1] = 0;
            l.lowSpan[1] = 0;
            l.lowMin[2] = l.zeroMin;
            l.lowSpan[2] = uint64_t(l.zeroMax - l.zeroMin);
            l.gapSpan = uint64_t(l.gapMax - l.gapMin);
            l.set = s;
        }
        m_wake = samplesOf(swi::swiTimingTable[1].wakeLow, rate);
    }

    void begin(int64_t start) {
        m_m.tokenStart = start;
        m_previous = start;
    }

    // A batch of changes, the machine in locals: read once before and written
    // once after, and around the rare steps (a byte's end, a change the short
    // paths leave to step()).
    void run(const int64_t* positions, const uint8_t (*states)[16], int n, int byteIndex, uint8_t mask) {
        int level;
        int64_t state, bit; // indices, at the registers' width
        int64_t tokenStart, pulseEnd, zeroStart;
        // Each bit's value and token start by its index, written at every step
        // of the token and so right when it completes: no select per bit.
        uint8_t bits[8];
        int64_t starts[8];
        const SwiLimits* l;
        const auto load = [&] {
            level = m_m.level;
            // The state with 4 added while disarmed: a short path's test is one compare.
            state = m_m.state | (m_m.armed ? 0 : 4);
            bit = m_m.bit;
            tokenStart = m_m.tokenStart;
            pulseEnd = m_m.pulseEnd;
            zeroStart = m_m.zeroStart;
            starts[0] = m_m.byteStart;
            for (int b = 0; b < 8; ++b)
                bits[b] = uint8_t((m_m.value >> b) & 1);
            l = &m_limits[m_m.set];
        };
        const auto byteValue = [&](int count) {
            uint32_t v = 0;
            for (int b = 0; b < count; ++b)
                v |= uint32_t(bits[b]) << b;
            return v;
        };
        const auto save = [&] {
            m_m.level = level;
            m_m.state = int(state & 3);
            m_m.armed = !(state & 4);
            m_m.bit = int(bit);
            m_m.tokenStart = tokenStart;
            m_m.pulseEnd = pulseEnd;
            m_m.zeroStart = zeroStart;
            m_m.byteStart = starts[0];
            m_m.value = byteValue(bit);
            m_m.set = l->set;
        };
        load();
        const uint8_t* s = &states[0][byteIndex];
        const int64_t* const first = positions;
        for (const int64_t *q = positions, *e = positions + n; q != e; ++q, s += 16) {
            const int64_t p = *q;
            const int now = (*s & mask) ? 1 : 0;
            const bool rising = now > level;
            const bool falling = now < level;
            level = now;
            // The common changes inside a token of the current set take a short
            // path whose outcome the data choose by selects, not branches.
            if (falling && (state & 5) == 1) {
                // After a start pulse or a zero pulse: a bit's end, or the zero pulse's start.
                const int64_t j = tokenStart + l->bitMin;
                const uint32_t complete = uint32_t(p >= j);
                const uint32_t gapIn =
                    uint32_t(state == 1) & uint32_t(uint64_t(p - pulseEnd - l->gapMin) < l->gapSpan);
                if (opaque(complete | gapIn)) {
                    const int64_t start = tokenStart;
                    bits[bit] = uint8_t(state == 1);
                    starts[bit] = start;
                    tokenStart = pick(complete, p, tokenStart);
                    zeroStart = pick(complete, zeroStart, p);
                    state = int64_t(~(0u - complete) & 2);
                    bit += int(complete);
                    if (bit == 8) {
                        bit = 0;
                        const int64_t k = start + l->bitTypical;
                        byteDone(starts[0], p >= k ? k : j, byteValue(8) | uint32_t(l->set) << 8, p,
                                 l->turnaround, q != first ? q[-1] : m_previous);
                    }
                    continue;
                }
            } else if (rising && (state & 5) == 0) {
                // The end of a start pulse or of a zero pulse inside the set's window.
                const uint32_t start = uint32_t(state == 0);
                const int64_t w = p - pick(start, tokenStart, zeroStart);
                if (uint64_t(w - l->lowMin[state]) < l->lowSpan[state]) {
                    pulseEnd = pick(start, p, pulseEnd);
                    state += 1;
                    continue;
                }
            }
            save();
            step(p, rising, falling, q != first ? q[-1] : m_previous);
            load();
        }
        save();
        m_previous = positions[n - 1];
    }

    // The packet in progress at the range end, then the closing idle.
    void finish(int64_t end) {
        flush();
        m_out->addItem(end, setBits(m_m.set) | kIdleCode);
    }
    void closeAt(int64_t p) { m_out->addItem(p, setBits(m_m.set) | kIdleCode); }

private:
    // The walk's state between changes.
    struct Machine {
        int level = 1;
        bool armed = false;
        int state = 0;
        int set = 0;
        int bit = 0;
        int64_t tokenStart = 0;
        int64_t pulseEnd = 0;
        int64_t zeroStart = 0;
        uint32_t value = 0;    // the bits of the byte in progress
        int64_t byteStart = 0; // its first bit's falling edge
    };

    // The window ladder: the next state in a set's window, else disarmed.
    void ladder(int64_t w, int64_t min1, int64_t max1, int64_t min0, int64_t max0, int next) {
        Machine& m = m_m;
        if (w >= max1) {
            m.set = 1;
            m.armed = false;
        } else if (w >= min1) {
            m.set = 1;
            m.state = next;
        } else if (w >= max0) {
            m.set = 0;
            m.armed = false;
        } else if (w >= min0) {
            m.set = 0;
            m.state = next;
        }
    }

    // A completed bit: its value, the byte's end after the eighth.
    void completeBit(int64_t p, int64_t j, const SwiLimits& l, int64_t start, uint32_t one,
                     int64_t previous) {
        Machine& m = m_m;
        if (m.bit == 0) {
            m.byteStart = start;
            m.value = 0;
        }
        m.value |= one << m.bit;
        if (++m.bit == 8) {
            m.bit = 0;
            const int64_t k = start + l.bitTypical;
            byteDone(m.byteStart, p >= k ? k : j, (m.value & 0xFF) | uint32_t(m.set) << 8, p, l.turnaround,
                     previous);
        }
    }

    // Every change as the machine reads it, for all that the short paths leave.
    __attribute__((noinline)) void step(int64_t p, bool rising, bool falling, int64_t previous) {
        Machine& m = m_m;
        const SwiLimits* limits = m_limits;
        if (falling && m.state != 0) {
            const SwiLimits& l = limits[m.set];
            const int64_t j = m.tokenStart + l.bitMin;
            if (p >= j) {
                completeBit(p, j, l, m.tokenStart, uint32_t(m.state == 1), previous);
                m.armed = false;
            }
        }
        if (!m.armed) {
            // Re-armed by any change; only a falling edge starts the token anew.
            m.state = 0;
            m.armed = true;
            if (falling)
                m.tokenStart = p;
        } else if (rising && m.state == 0) {
            const int64_t w = p - m.tokenStart;
            if (w >= m_wake) {
                wake(m.tokenStart, p);
                m.set = 1;
                m.bit = 0;
                m.armed = false;
            } else {
                ladder(w, limits[1].startMin, limits[1].startMax, limits[0].startMin, limits[0].startMax, 1);
                if (m.state == 1)
                    m.pulseEnd = p;
            }
        } else if (rising && m.state == 2) {
            ladder(p - m.zeroStart, limits[1].zeroMin, limits[1].zeroMax, limits[0].zeroMin,
                   limits[0].zeroMax, 3);
        } else if (falling && m.state == 1) {
            ladder(p - m.pulseEnd, limits[1].gapMin, limits[1].gapMax, limits[0].gapMin, limits[0].gapMax, 2);
            if (m.state == 2)
                m.zeroStart = p;
        }
    }

    // A wake empties the packet in progress, and the bits of a byte it cut.
    void wake(int64_t from, int64_t to) {
        m_out->addItem(from, 0x4E000000u);
        m_out->addItem(to, 0x4F000000u);
        m_packet.clear();
    }

    // A byte received: into the packet, which a turnaround after it closes.
    // Its value and set come as one word (value | set << 8), all in registers.
    __attribute__((noinline)) void byteDone(int64_t start, int64_t end, uint32_t valueSet, int64_t p,
                                            int64_t turnaround, int64_t previous) {
        SwiByte byte;
        byte.start = start;
        byte.end = end;
        byte.value = uint8_t(valueSet);
        byte.set = uint8_t(valueSet >> 8);
        SwiPacket& k = m_packet;
        if (k.count == 0) {
            m_flag = swi::flagKind(byte.value);
            m_out->addItem(byte.start, setBits(byte.set) | uint32_t(m_flag) << 24 | byte.value);
            m_out->addItem(byte.end, setBits(byte.set) | kIdleCode);
            k.emitted = 1;
        }
        if (k.count - k.base == SwiPacket::kRoom) {
            // Full: what cannot be the CRC goes out now, the last two stay.
            pickRow(true);
            emit(k.count - 2, false);
            k.bytes[0] = k.bytes[SwiPacket::kRoom - 2];
            k.bytes[1] = k.bytes[SwiPacket::kRoom - 1];
            k.base = k.count - 2;
        }
        k.bytes[k.count - k.base] = byte;
        ++k.count;
        if (k.count >= 4)
            k.crc = crcStep(k.crc, k.at(k.count - 3).value);
        if (k.count >= 2 && p >= previous + turnaround) {
            pickRow(true);
            emit(k.count, true);
            k.clear();
        }
    }

    // The command row of a command packet, once per packet.
    void pickRow(bool complete) {
        SwiPacket& k = m_packet;
        if (m_flag != swi::kKindCommand || k.rowKnown)
            return;
        if (complete && k.count >= 6)
            k.row = swi::matchCommand(k.at(2).value, k.at(3).value,
                                      uint16_t(k.at(4).value | k.at(5).value << 8), k.row);
        else if (k.count >= 3)
            k.row = swi::matchOpcode(k.at(2).value, k.row);
        k.rowKnown = true;
    }

    // Items for the bytes up to (not including) packet index `to`; with
    // `final`, the last two of a packet of four bytes or more are its CRC.
    void emit(int to, bool final) {
        SwiPacket& k = m_packet;
        const bool command = m_flag == swi::kKindCommand;
        if (!command && m_flag != swi::kKindTransmit)
            return;
        const bool crcRight = final && k.count >= 4 &&
                              k.crc == swi::packetCrc(k.at(k.count - 2).value, k.at(k.count - 1).value);
        const uint32_t row = command ? uint32_t(k.row) << 16 : 0;
        for (int a = k.emitted; a < to; ++a) {
            const SwiByte& b = k.at(a);
            uint32_t code;
            // The row goes with the count, opcode and parameters of a command.
            if (final && k.count >= 4 && a >= k.count - 2)
                code = uint32_t(crcRight ? swi::kKindCrcRight : swi::kKindCrcWrong) << 24;
            else if (a == 1)
                code = uint32_t(swi::kKindCount) << 24 | row;
            else if (command && a < 6)
                code = uint32_t(swi::commandRow(k.row).fields->fields[a].kind) << 24 | row;
            else
                code = uint32_t(swi::kKindData) << 24 | uint32_t((a - (command ? 6 : 2)) & 0xFF) << 8;
            m_out->addItem(b.start, setBits(b.set) | code | b.value);
            m_out->addItem(b.end, setBits(b.set) | kIdleCode);
        }
        k.emitted = to;
    }

    void flush() {
        if (m_packet.count == 0)
            return;
        pickRow(false);
        emit(m_packet.count, false);
    }

    VkMC_SWI* m_out;
    SwiLimits m_limits[2];
    int64_t m_wake;
    Machine m_m;
    uint8_t m_flag = swi::kKindReserved;
    int64_t m_previous = 0; // the last change of the batch before
    SwiPacket m_packet;
};

} // namespace

void VkMC_SWI::decode(DecodeDataSetting* context) {
    int64_t start = 0, end = 0;
    mcswi::decodeRange(context, &start, &end);
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    start = cursor.rangeStart();
    end = cursor.rangeEnd();
    const int channel = context->roleChannels[0];
    addItem(start, kIdleCode);
    if (start >= end)
        return; // an empty range: nothing but the opening idle, which is not counted
    if (context->sampleRate <= 0 || channel < 0 || channel >= 128) {
        // Nothing to time or read the tokens by: said once, not divided by.
        addItem(start, kSettingsErrorCode);
        addItem(end, kIdleCode);
        return;
    }
    cursor.addChannel(channel);
    const int byteIndex = channel / 8;
    const uint8_t mask = uint8_t(1u << (channel % 8));

    uint8_t state[16];
    cursor.seek(start, state); // the walk takes the line as high at the start, whatever it is
    std::unique_ptr<SwiWalk> walk(new SwiWalk(this, context->sampleRate));
    walk->begin(start);
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int n;
    int64_t reached = start;
    while ((n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        // Asked once a batch: the abort word and the progress of the batch's first change.
        if (!progress.update(positions[0])) {
            walk->closeAt(reached); // aborted: what is stored stands, closed where the walk stopped
            return;
        }
        walk->run(positions, states, n, byteIndex, mask);
        reached = positions[n - 1];
    }
    walk->finish(end);
}

void VkMC_SWI::updateColumnWidths(DecodeDataSetting*) {
    static const uint32_t widths[] = {100, 100, 140, 140, 140, 40, 40, 40, 40, 40, 40, 40, 40, 80, 0};
    uint32_t* to = columnWidthTable();
    for (int i = 0; i < 15; ++i)
        to[i] = widths[i];
}
