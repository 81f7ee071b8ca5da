/*
 * Turns the clock edges inside each CS-active span into item codes laid out by the user's format
 * tables. The main loop takes level changes in batches, keeps the early samples in a buffer and
 * gathers bits until a command can be matched. The walk then starts on that command's stages,
 * replays the buffer and takes later samples directly, adding one item per completed unit. Bit
 * order is undone by one mapping routine, used through a lookup table for 8-bit units. Idle items
 * mark the start, the gaps where CS is inactive and the end of the range.
 */
#include "plugins/qspi/QspiUserDecode.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/QspiSettings.h"
#include "plugins/qspi/VkQSPI.h"

#include <cstring>
#include <memory>

namespace qspi {

// Cuts the value into groups of one sample each, the first sampled on top. mapA reverses the order
// of the groups, and a false mapB reverses the bits inside a group. With 8 bits on 4 lines, 0x12
// stays 0x12 for mapB alone, becomes 0x21 with both flags and 0x84 with neither.
uint32_t mapBits(uint32_t value, int bits, int lines, bool mapA, bool mapB) {
    if ((lines != 1 && lines != 2 && lines != 4 && lines != 8) || bits < 1 || bits > 32 || bits % lines)
        return value;
    const int groups = bits / lines;
    const uint32_t mask = (1u << lines) - 1;
    uint32_t out = 0;
    for (int i = 0; i < groups; ++i) {
        uint32_t g = (value >> ((groups - 1 - i) * lines)) & mask;
        if (!mapB) {
            uint32_t r = 0;
            for (int k = 0; k < lines; ++k)
                r |= ((g >> k) & 1u) << (lines - 1 - k);
            g = r;
        }
        const int slot = mapA ? i : groups - 1 - i;
        out |= g << (slot * lines);
    }
    return out;
}

// The longest matching command wins, and the earlier one on a tie. With commands 0x9F and 0x9F01,
// sixteen received bits 0x9F01 pick the second. If no value matches, the first command without a
// value is taken, and -1 says there is none.
int matchCommand(const FormatTables& t, uint64_t value, int bits) {
    int fallback = -1, best = -1, bestLength = 0;
    const int count = t.commandCount < kMaxCommands ? t.commandCount : kMaxCommands;
    for (int c = 0; c < count; ++c) {
        if (!t.hasValue[c]) {
            if (fallback < 0)
                fallback = c;
            continue;
        }
        const StageCell& s = t.cells[c][0];
        const int length = 8 * s.bytes;
        if (s.bytes < 1 || s.skip || s.end || length > 32 || length > bits)
            continue;
        const uint32_t cut = length == 32 ? 0xFFFFFFFFu : (1u << length) - 1;
        const uint32_t first = uint32_t(value >> (bits - length));
        if ((mapBits(first & cut, length, s.lines, s.mapA, s.mapB) & cut) == (t.commandValues[c] & cut) &&
            length > bestLength) {
            best = c;
            bestLength = length;
        }
    }
    return best >= 0 ? best : fallback;
}

namespace {

struct Sample {
    int64_t position;
    uint32_t data; // bit j = Dj
    bool rising;
};

inline bool usableLines(int n) {
    return n == 1 || n == 2 || n == 4 || n == 8;
}

inline uint32_t lineLevel(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1u;
}

// D(n-1)..D0 with D(n-1) on top: the mask already holds Dj in bit j.
inline uint32_t group(uint32_t data, int n) {
    return data & ((1u << n) - 1);
}

// The byte of each 8-bit unit under each line count (1, 2, 4, 8) and pair
// of mapping flags, made once a decode: the walk looks its bytes up.
struct ByteMaps {
    uint8_t map[4][4][256];
    ByteMaps() {
        for (int l = 0; l < 4; ++l)
            for (int f = 0; f < 4; ++f)
                for (uint32_t v = 0; v < 256; ++v)
                    map[l][f][v] = uint8_t(mapBits(v, 8, 1 << l, (f & 2) != 0, (f & 1) != 0));
    }
    // The index built here must match the loops that fill the table: log2 of the line count, then
    // mapA as bit 1 and mapB as bit 0.
    const uint8_t* of(int lines, bool mapA, bool mapB) const {
        const int l = lines == 1 ? 0 : lines == 2 ? 1 : lines == 4 ? 2 : lines == 8 ? 3 : -1;
        return l < 0 ? nullptr : map[l][(mapA ? 2 : 0) | (mapB ? 1 : 0)];
    }
};

// A transaction's stages, walked sample by sample. The active stage's
// figures are taken once when it becomes active, not at every sample.
class UserWalk {
public:
    UserWalk(VkQSPI* out, const FormatTables& t, const ByteMaps& maps, bool rising, bool falling)
        : m_out(out), m_t(t), m_maps(maps), m_rising(rising), m_falling(falling) {}

    void start(int command) {
        m_command = command;
        m_stage = 0;
        m_acc = 0;
        m_bits = 0;
        m_done = false;
        activate();
    }

    void step(const Sample& s) {
        // A stage with ddr set takes both clock edges; the others go by the latch setting.
        if (m_done || (!m_ddr && !(s.rising ? m_rising : m_falling)))
            return;
        if (m_bits == 0)
            m_unitStart = s.position;
        m_acc = (m_acc << m_lines) | (s.data & m_lineMask);
        m_bits += m_lines;
        ++m_edges;
        if (m_bits >= m_unit)
            unit();
        // A stage with the end flag runs on until the transaction closes. The others move on after
        // their edge count, and bits of an unfinished unit are dropped.
        if (!m_end && m_edges >= m_required) {
            ++m_stage;
            m_acc = 0;
            m_bits = 0;
            activate();
        }
    }

private:
    void unit() {
        const uint32_t value =
            m_map ? m_map[m_acc & 0xFF] : mapBits(uint32_t(m_acc), m_unit, m_lines, m_mapA, m_mapB);
        ++m_items;
        // The item sits at its unit's first sample. Bits 8 to 19 carry a running number that
        // starts at 1 in each stage and wraps to 0 after 4095.
        m_out->addItem(m_unitStart, m_code | (m_items & 0xFFFu) << 8 | (value & 0xFF));
        m_acc = 0;
        m_bits = 0;
    }
    // The stage from m_stage on that takes samples, its figures in members.
    void activate() {
        while (m_stage < m_t.stageCount) {
            const StageCell& c = m_t.cells[m_command][m_stage];
            // Three bytes at two edges each need 6 edges; a stage without a byte count lasts for
            // one unit's edges.
            const int64_t required = c.bytes >= 1 ? int64_t(c.bytes) * c.edges : c.edges;
            if (!c.skip && usableLines(c.lines) && (c.end || required > 0)) {
                m_lines = c.lines;
                m_lineMask = (1u << c.lines) - 1;
                const int unit = c.edges * c.lines;
                m_unit = unit > 32 ? 32 : unit;
                m_required = required;
                m_ddr = c.ddr;
                m_end = c.end;
                m_mapA = c.mapA;
                m_mapB = c.mapB;
                m_map = m_unit == 8 ? m_maps.of(c.lines, c.mapA, c.mapB) : nullptr;
                // Stage, command and colour sit above the running number and the byte: stage 1,
                // command 2 and colour 5 make 0x12500000. The user report and dataConv read these
                // fields back.
                m_code = uint32_t(m_stage) << 28 | uint32_t(m_command) << 24 |
                         uint32_t(m_t.stageColours[m_stage] & 15) << 20;
                m_edges = 0;
                m_items = 0;
                return;
            }
            ++m_stage;
        }
        m_done = true;
    }

    VkQSPI* m_out;
    const FormatTables& m_t;
    const ByteMaps& m_maps;
    bool m_rising, m_falling;
    int m_command = 0;
    int m_stage = 0;
    uint64_t m_acc = 0;
    int m_bits = 0;
    int64_t m_unitStart = 0;
    bool m_done = true;
    // The active stage.
    int m_lines = 1, m_unit = 8;
    uint32_t m_lineMask = 1, m_code = 0, m_items = 0;
    int64_t m_edges = 0, m_required = 0;
    bool m_ddr = false, m_end = false, m_mapA = false, m_mapB = false;
    const uint8_t* m_map = nullptr;
};

} // namespace

bool decodeUserFormat(VkQSPI* out, DecodeDataSetting* context, int64_t start, int64_t end) {
    std::unique_ptr<FormatTables> tables(new FormatTables);
    if (!loadFormat(context, tables.get())) {
        char folder[kWorkingFolderSize];
        hostWorkingFolder(folder);
        // If the first load fails, default parameters are written to the host's folder and loaded
        // from there before giving up.
        if (!writeDefaultParamsFile(folder) || !loadFormat(context, folder, tables.get()))
            return false;
    }
    const FormatTables& t = *tables;
    const uint32_t options = optionWord(context);
    if (t.commandCount < 1 || t.stageCount < 1 || !(options & kUseCS))
        return false;
    const uint32_t edge = latchEdge(options);
    const bool rising = edge == kRising || edge == kBoth;
    const bool falling = edge == kFalling || edge == kBoth;
    const uint32_t csActive = (options & kCsActiveHigh) ? 1u : 0u;

    int lines = 1, longest = 0;
    const int commands = t.commandCount < kMaxCommands ? t.commandCount : kMaxCommands;
    for (int c = 0; c < commands; ++c) {
        for (int s = 0; s < t.stageCount && s < kMaxStages; ++s)
            lines = t.cells[c][s].lines > lines ? t.cells[c][s].lines : lines;
        const StageCell& s0 = t.cells[c][0];
        const int length = 8 * s0.bytes;
        // The number of bits to collect before matching. The conditions follow those in
        // matchCommand, so the loop doesn't wait for a command that can't match.
        if (t.hasValue[c] && !s0.skip && !s0.end && length <= 32 && length > longest)
            longest = length;
    }
    lines = lines > 8 ? 8 : lines;
    const int roles = lines + 2;
    if (!rolesFit(context, roles))
        return false;
    const int csAt = context->roleChannels[0], clkAt = context->roleChannels[1];
    int dataAt[8];
    for (int i = 0; i < lines; ++i)
        dataAt[i] = context->roleChannels[2 + i];
    if (end == start)
        return false;
    // D0..D(M-1) on channels one after another below 64: one shift takes them all.
    bool contiguous = dataAt[0] + lines <= 64;
    for (int i = 1; i < lines; ++i)
        contiguous = contiguous && dataAt[i] == dataAt[0] + i;
    const uint32_t dataMask = (1u << lines) - 1;

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    cursor.addChannel(csAt);
    cursor.addChannel(clkAt);
    for (int i = 0; i < lines; ++i)
        cursor.addChannel(dataAt[i]);
    uint8_t first[16] = {};
    cursor.seek(start, first);
    out->addItem(start, kIdleCode);
    int64_t last = start;
    const auto mark = [&](int64_t p) {
        out->addItem(p, kIdleCode);
        last = p;
    };

    std::unique_ptr<ByteMaps> maps(new ByteMaps);
    UserWalk walk(out, t, *maps, rising, falling);
    const StageCell& lead = t.cells[0][0];
    // Bits for matching are gathered with the first command's stage 0 line count and edge rule,
    // whichever command is on the bus.
    const bool leadTakes = usableLines(lead.lines) && !lead.skip;
    bool open = false, identified = false, ignored = false;
    uint64_t acc = 0;
    int bits = 0;
    constexpr int kBuffered = 128;
    Sample buffer[kBuffered];
    int buffered = 0;
    // The state at the start gives the clock its first level, so the first change is compared with
    // a real sample.
    uint32_t clk = lineLevel(first, clkAt);
    // Settles the command once per CS span. Replaying the buffer gives the early items their own
    // positions; with no match, the rest of the span yields no items.
    const auto identify = [&] {
        const int c = matchCommand(t, acc, bits);
        if (c < 0) {
            ignored = true;
        } else {
            identified = true;
            walk.start(c);
            for (int i = 0; i < buffered; ++i)
                walk.step(buffer[i]);
        }
        buffered = 0;
    };

    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int count;
    while ((count = cursor.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0]))
            return false;
        for (int k = 0; k < count; ++k) {
            const uint8_t* state = states[k];
            const int64_t p = positions[k];
            const uint32_t nowClk = lineLevel(state, clkAt);
            // The cursor stops at changes on the other channels too, so a clock edge is found by
            // comparison. The level is kept up while CS is inactive, which prevents a false edge
            // at the next transaction.
            const bool moved = nowClk != clk;
            clk = nowClk;
            if (lineLevel(state, csAt) != csActive) {
                // A transaction shorter than the longest command is matched on the bits it has,
                // before the idle mark so that its items come first.
                if (open && !identified && !ignored)
                    identify();
                mark(p);
                open = false;
                continue;
            }
            if (!open) {
                open = true;
                identified = ignored = false;
                acc = 0;
                bits = 0;
                buffered = 0;
                if (longest == 0)
                    identify();
            }
            if (!moved || ignored)
                continue;
            Sample s{p, 0, nowClk != 0};
            if (contiguous) {
                uint64_t w;
                // The first eight state bytes are read as one little-endian number, so with D0 on
                // channel 4 and four lines the group is (w >> 4) & 0xF.
                memcpy(&w, state, sizeof w);
                s.data = uint32_t(w >> dataAt[0]) & dataMask;
            } else {
                for (int i = 0; i < lines; ++i)
                    s.data |= lineLevel(state, dataAt[i]) << i;
            }
            if (identified) {
                walk.step(s);
                continue;
            }
            // Both edges are buffered, even those the latch setting rejects, because the matched
            // command's stages may have ddr set.
            if (buffered < kBuffered)
                buffer[buffered++] = s;
            if (leadTakes && (lead.ddr || (s.rising ? rising : falling))) {
                acc = (acc << lead.lines) | group(s.data, lead.lines);
                bits += lead.lines;
            }
            if (bits < longest && buffered < kBuffered)
                continue;
            identify();
        }
    }
    // The range may end while CS is still active; what was buffered is matched now.
    if (open && !identified && !ignored)
        identify();
    if (last < end)
        mark(end);
    return true;
}

} // namespace qspi
