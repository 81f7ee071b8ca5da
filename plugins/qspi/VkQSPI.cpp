#include "plugins/qspi/VkQSPI.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

using namespace qspi;

namespace {

constexpr int kBatch = 256;

// The capture channels of the roles in use and the options the walk reads.
struct Bus {
    int cs = -1; // -1: no CS, always active
    int clk = 0;
    int data[8] = {};
    int lines = 1;
    bool rising = true, falling = false;
    bool csHigh = false;
    bool dataLsb = false, commandLsb = false;
    bool reverseBytes = false; // one line, "LSB": the first bit received is bit 0
    uint8_t msbGroup[256];     // D0..Dn-1 (D0 in bit 0) as a group with D0 on top
};

inline uint32_t level(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1u;
}

// D0..Dn-1 of a state, D0 in bit 0.
inline uint32_t dataLines(const uint8_t* state, const Bus& bus) {
    uint32_t r = 0;
    for (int i = 0; i < bus.lines; ++i)
        r |= level(state, bus.data[i]) << i;
    return r;
}

inline uint32_t reverse8(uint32_t v) {
    v = ((v & 0xF0) >> 4) | ((v & 0x0F) << 4);
    v = ((v & 0xCC) >> 2) | ((v & 0x33) << 2);
    return ((v & 0xAA) >> 1) | ((v & 0x55) << 1);
}

// The byte being assembled: its bits from the top, the count taken, and the
// change at which its first bit was sampled.
struct Byte {
    uint32_t value = 0;
    int bits = 0;
    int64_t position = 0;

    void one(uint32_t bit, bool lsbFirst) {
        value |= bit << (lsbFirst ? bits : 7 - bits);
        ++bits;
    }
    void group(uint32_t g, int n) {
        const int shift = 8 - bits - n;
        if (shift >= 0)
            value |= g << shift;
        bits += n;
    }
    void clear() {
        value = 0;
        bits = 0;
    }
};

// Roles into channels and the options into the walk's flags; false when the
// roles do not fit the capture.
bool prepare(DecodeDataSetting* context, Bus* bus) {
    const uint32_t options = optionWord(context);
    const bool useCS = (options & kUseCS) != 0;
    bus->lines = busLines(options);
    const int roles = 1 + bus->lines + (useCS ? 1 : 0);
    context->roleCount = roles;
    if (context->channelCount < 1 || roles < 1 || roles > 10)
        return false;
    for (int r = 0; r < roles; ++r) {
        const int ch = context->roleChannels[r];
        // The state the host passes holds 128 channels.
        if (ch < 0 || ch >= context->channelCount || ch >= 128)
            return false;
    }
    const int* ch = context->roleChannels;
    int r = 0;
    bus->cs = useCS ? ch[r++] : -1;
    bus->clk = ch[r++];
    for (int i = 0; i < bus->lines; ++i)
        bus->data[i] = ch[r++];
    const uint32_t edge = latchEdge(options);
    bus->rising = edge == kRising || edge == kBoth;
    bus->falling = edge == kFalling || edge == kBoth;
    bus->csHigh = (options & kCsActiveHigh) != 0;
    bus->dataLsb = (options & kDataLsbFirst) != 0;
    bus->commandLsb = (options & kCommandLsbFirst) != 0;
    bus->reverseBytes = bus->lines == 1 && bus->dataLsb;
    const int n = bus->lines;
    for (uint32_t g = 0; g < (1u << n); ++g) {
        uint32_t m = 0;
        for (int i = 0; i < n; ++i)
            m |= ((g >> i) & 1u) << (n - 1 - i);
        bus->msbGroup[g] = uint8_t(m);
    }
    return true;
}

// One walk over the role channels' changes in the range: `init` gets the
// levels at the start, `step` each change's position and state. False when
// the host aborts or the range is empty.
template <class Init, class Step>
bool walk(DecodeDataSetting* context, const Bus& bus, int64_t start, int64_t end, Init&& init, Step&& step) {
    if (end == start)
        return false;
    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    if (bus.cs >= 0)
        cursor.addChannel(bus.cs);
    cursor.addChannel(bus.clk);
    for (int i = 0; i < bus.lines; ++i)
        cursor.addChannel(bus.data[i]);
    uint8_t first[16] = {};
    cursor.seek(start, first);
    init(first);
    paProgress progress(context, start, end, 0);
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int n;
    while ((n = cursor.nextChanges(positions, states, kBatch)) > 0) {
        for (int k = 0; k < n; ++k) {
            if (!progress.update(positions[k]))
                return false;
            step(positions[k], states[k]);
        }
    }
    return true;
}

} // namespace

void VkQSPI::decode(DecodeDataSetting* context) {
    m_failed = !run(context);
}

bool VkQSPI::run(DecodeDataSetting* context) {
    if (!context || !context->stopCheckCallback)
        return false;
    qspi::decodeRange(context, &m_start, &m_end);
    const uint32_t options = optionWord(context);
    // The user-defined format has no loader yet: such a decode cannot run.
    if (options & kUserDefineFormat)
        return false;
    const uint32_t mode = decodeMode(options);
    const int addressBytes = imageParams(context).addressBytes();
    Bus bus;
    if (!prepare(context, &bus))
        return false;
    addItem(m_start, kIdleCode);
    const int n = bus.lines;
    Byte b;
    uint32_t clk = 0, cs = 0;
    uint32_t index = 0;
    bool ok;
    // Levels at the range start: the first change is measured against them.
    const auto seekLevels = [&](const uint8_t* s) {
        clk = level(s, bus.clk);
        cs = bus.cs >= 0 ? level(s, bus.cs) : 0;
    };
    if (mode != kCmdAddr) {
        const bool commandMode = mode == kCmd;
        bool command = commandMode;
        ok = walk(context, bus, m_start, m_end, seekLevels, [&](int64_t p, const uint8_t* s) {
            const uint32_t c = level(s, bus.clk);
            const bool edge = c != clk && (c ? bus.rising : bus.falling);
            clk = c;
            if (b.bits == 0)
                b.position = p;
            if (bus.cs >= 0 && level(s, bus.cs) != uint32_t(bus.csHigh)) {
                addItem(b.position, kIdleCode);
                b.clear();
                index = 0;
                command = commandMode;
                return;
            }
            if (!edge)
                return;
            if (command)
                b.one(level(s, bus.data[0]), bus.commandLsb);
            else {
                const uint32_t d = dataLines(s, bus);
                b.group(bus.dataLsb ? d : bus.msbGroup[d], n);
            }
            if (b.bits < 8)
                return;
            const uint32_t v = bus.reverseBytes ? reverse8(b.value & 0xFF) : (b.value & 0xFF);
            addItem(b.position, 0xE0000000u | (index & 0xFFFFFu) << 8 | v);
            ++index;
            command = false;
            b.clear();
        });
    } else {
        bool command = true;
        uint32_t current = 0;
        int addressBits = 0;
        const int addressLimit = 8 * addressBytes;
        ok = walk(context, bus, m_start, m_end, seekLevels, [&](int64_t p, const uint8_t* s) {
            const uint32_t c = level(s, bus.clk);
            const bool edge = c != clk && (c ? bus.rising : bus.falling);
            clk = c;
            if (b.bits == 0)
                b.position = p;
            if (bus.cs >= 0) {
                const uint32_t now = level(s, bus.cs);
                if (cs == 1 && now == 0)
                    index = 0;
                cs = now;
                if (now != uint32_t(bus.csHigh)) {
                    addItem(b.position, kIdleCode);
                    command = true;
                    index = 0;
                    b.clear();
                    return;
                }
            }
            if (!edge)
                return;
            if (command) {
                b.one(level(s, bus.data[0]), bus.commandLsb);
                addressBits = 0;
            } else if (addressBits < addressLimit) {
                if (current == 0x02 || current == 0x32) {
                    b.one(level(s, bus.data[0]), bus.commandLsb);
                    addressBits += 1;
                } else {
                    const uint32_t d = dataLines(s, bus);
                    // 0x12 carries its address with D0 lowest whatever the data order.
                    b.group(current == 0x12 || bus.dataLsb ? d : bus.msbGroup[d], n);
                    addressBits += n;
                }
            } else if (current == 0x02) {
                b.one(level(s, bus.data[0]), false);
            } else {
                const uint32_t d = dataLines(s, bus);
                b.group(bus.dataLsb ? d : bus.msbGroup[d], n);
            }
            if (b.bits < 8)
                return;
            const uint32_t assembled = b.value & 0xFF;
            const uint32_t v = bus.reverseBytes ? reverse8(assembled) : assembled;
            const uint32_t kind = index == 0 ? kKindCommand : index <= uint32_t(addressBytes) ? kKindAddress : kKindData;
            addItem(b.position, kind << 28 | v);
            if (command)
                current = assembled;
            command = false;
            ++index;
            b.clear();
        });
    }
    if (!ok)
        return false;
    addItem(m_end, kIdleCode);
    return true;
}

void VkQSPI::updateColumnWidths(DecodeDataSetting* context) {
    installColumnWidths(context);
}
