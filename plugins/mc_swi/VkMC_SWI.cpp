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
};

struct SwiByte {
    int64_t start; // the falling edge of its first bit
    int64_t end;   // the nominal end of its last bit
    uint8_t value;
    uint8_t set;
};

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
            m_limits[s] = {
                samplesOf(t.startMin, rate), samplesOf(t.startMax, rate),   samplesOf(t.gapMin, rate),
                samplesOf(t.gapMax, rate),   samplesOf(t.zeroMin, rate),    samplesOf(t.zeroMax, rate),
                samplesOf(t.bitMin, rate),   samplesOf(t.bitTypical, rate), samplesOf(t.turnaround, rate)};
        }
        m_wake = samplesOf(swi::swiTimingTable[1].wakeLow, rate);
    }

    void begin(int64_t start) {
        m_tokenStart = start;
        m_previous = start;
    }

    // A batch of changes, the machine in locals: the members are read once
    // before and written once after, and around the rare work (a byte's end, a wake).
    void run(const int64_t* positions, const uint8_t (*states)[16], int n, int byteIndex, uint8_t mask) {
        int level = m_level, state = m_state, set = m_set, bit = m_bit;
        bool armed = m_armed;
        int64_t tokenStart = m_tokenStart, pulseEnd = m_pulseEnd, zeroStart = m_zeroStart,
                previous = m_previous;
        uint32_t value = m_byte.value;
        int64_t byteStart = m_byte.start;
        const SwiLimits* limits = m_limits;
        // The window ladder: the next state in a set's window, else disarmed.
        auto ladder = [&](int64_t w, int64_t min1, int64_t max1, int64_t min0, int64_t max0, int next) {
            if (w >= max1) {
                set = 1;
                armed = false;
            } else if (w >= min1) {
                set = 1;
                state = next;
            } else if (w >= max0) {
                set = 0;
                armed = false;
            } else if (w >= min0) {
                set = 0;
                state = next;
            }
        };
        // A completed bit: its value, the byte's end after the eighth.
        auto completeBit = [&](int64_t p, int64_t j, const SwiLimits& l, int64_t start, uint32_t one) {
            const uint32_t first = uint32_t(bit == 0);
            const int64_t fm = -int64_t(first);
            byteStart = (start & fm) | (byteStart & ~fm);
            value = (value & (first - 1u)) | one << bit;
            if (++bit == 8) {
                bit = 0;
                const int64_t k = start + l.bitTypical;
                m_byte = {byteStart, p >= k ? k : j, uint8_t(value), uint8_t(set)};
                m_previous = previous;
                byteEnd(p, l.turnaround);
            }
        };
        // Every change as the machine reads it, for all that the short paths below leave.
        auto generic = [&](int64_t p, bool rising, bool falling) __attribute__((noinline)) {
            if (falling && state != 0) {
                const SwiLimits& l = limits[set];
                const int64_t j = tokenStart + l.bitMin;
                if (p >= j) {
                    completeBit(p, j, l, tokenStart, uint32_t(state == 1));
                    armed = false;
                }
            }
            if (!armed) {
                // Re-armed by any change; only a falling edge starts the token anew.
                state = 0;
                armed = true;
                if (falling)
                    tokenStart = p;
            } else if (rising && state == 0) {
                const int64_t w = p - tokenStart;
                if (w >= m_wake) {
                    m_set = 1;
                    m_bit = 0;
                    wake(tokenStart, p);
                    set = 1;
                    bit = 0;
                    armed = false;
                } else {
                    ladder(w, limits[1].startMin, limits[1].startMax, limits[0].startMin, limits[0].startMax,
                           1);
                    if (state == 1)
                        pulseEnd = p;
                }
            } else if (rising && state == 2) {
                ladder(p - zeroStart, limits[1].zeroMin, limits[1].zeroMax, limits[0].zeroMin,
                       limits[0].zeroMax, 3);
            } else if (falling && state == 1) {
                ladder(p - pulseEnd, limits[1].gapMin, limits[1].gapMax, limits[0].gapMin, limits[0].gapMax,
                       2);
                if (state == 2)
                    zeroStart = p;
            }
        };
        for (int i = 0; i < n; ++i) {
            const int64_t p = positions[i];
            const int now = (states[i][byteIndex] & mask) ? 1 : 0;
            const bool rising = now > level;
            const bool falling = now < level;
            level = now;
            const SwiLimits& l = limits[set];
            // The common changes inside a token of the current set take a short
            // path whose outcome the data choose by masks, not branches.
            if (armed && falling && (state & 1)) {
                // After a start pulse or a zero pulse: a bit's end, or the zero pulse's start.
                const int64_t j = tokenStart + l.bitMin;
                const int64_t g = p - pulseEnd;
                const bool complete = p >= j;
                const bool gapIn = state == 1 && g >= l.gapMin && g < l.gapMax;
                if (complete | gapIn) {
                    const int64_t start = tokenStart;
                    const int64_t m = -int64_t(complete);
                    tokenStart = (p & m) | (tokenStart & ~m);
                    zeroStart = (zeroStart & m) | (p & ~m);
                    const int was = state;
                    state = int(~m & 2);
                    if (complete)
                        completeBit(p, j, l, start, uint32_t(was == 1));
                    previous = p;
                    continue;
                }
            } else if (armed && rising && !(state & 1)) {
                // The end of a start pulse or of a zero pulse inside the set's window.
                const bool start = state == 0;
                const int64_t sm = -int64_t(start);
                const int64_t w = p - ((tokenStart & sm) | (zeroStart & ~sm));
                const int64_t min = start ? l.startMin : l.zeroMin;
                const int64_t max = start ? l.startMax : l.zeroMax;
                if (w >= min && w < max) {
                    pulseEnd = (p & sm) | (pulseEnd & ~sm);
                    state += 1;
                    previous = p;
                    continue;
                }
            }
            generic(p, rising, falling);
            previous = p;
        }
        m_level = level;
        m_state = state;
        m_set = set;
        m_bit = bit;
        m_armed = armed;
        m_tokenStart = tokenStart;
        m_pulseEnd = pulseEnd;
        m_zeroStart = zeroStart;
        m_previous = previous;
        m_byte.value = uint8_t(value);
        m_byte.start = byteStart;
    }

    // The packet in progress at the range end, then the closing idle.
    void finish(int64_t end) {
        flush();
        m_out->addItem(end, setBits(m_set) | kIdleCode);
    }
    void closeAt(int64_t p) { m_out->addItem(p, setBits(m_set) | kIdleCode); }

private:
    // A wake empties the packet in progress, and the bits of a byte it cut.
    void wake(int64_t from, int64_t to) {
        m_out->addItem(from, 0x4E000000u);
        m_out->addItem(to, 0x4F000000u);
        m_packet.clear();
    }

    void byteEnd(int64_t p, int64_t turnaround) {
        SwiPacket& k = m_packet;
        if (k.count == 0) {
            m_flag = swi::flagKind(m_byte.value);
            m_out->addItem(m_byte.start, setBits(m_byte.set) | uint32_t(m_flag) << 24 | m_byte.value);
            m_out->addItem(m_byte.end, setBits(m_byte.set) | kIdleCode);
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
        k.bytes[k.count - k.base] = m_byte;
        ++k.count;
        if (k.count >= 4)
            k.crc = swi::crc16Byte(k.crc, k.at(k.count - 3).value);
        if (k.count >= 2 && p >= m_previous + turnaround) {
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
    int m_level = 1;
    bool m_armed = false;
    int m_state = 0;
    int m_set = 0;
    int m_bit = 0;
    uint8_t m_flag = swi::kKindReserved;
    int64_t m_tokenStart = 0;
    int64_t m_pulseEnd = 0;
    int64_t m_zeroStart = 0;
    int64_t m_previous = 0;
    SwiByte m_byte = {};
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
