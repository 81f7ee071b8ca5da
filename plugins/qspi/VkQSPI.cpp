#include "plugins/qspi/VkQSPI.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/QspiImage.h"
#include "plugins/qspi/QspiUserDecode.h"

#include <cstring>

using namespace qspi;

bool qspi::rolesFit(DecodeDataSetting* context, int roles) {
    context->roleCount = roles;
    if (context->channelCount < 1 || roles < 1 || roles > 10)
        return false;
    for (int r = 0; r < roles; ++r) {
        const int ch = context->roleChannels[r];
        // The state the host passes holds 128 channels.
        if (ch < 0 || ch >= context->channelCount || ch >= 128)
            return false;
    }
    return true;
}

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
    if (!rolesFit(context, roles))
        return false;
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

// A change's levels in one word: channels 0..63, or all 128 where a role lies above.
template <class Word> inline Word levels(const uint8_t* state) {
    Word w;
    memcpy(&w, state, sizeof w);
    return w;
}

// What a decode keeps from change to change, in locals of its loop.
struct Walk {
    Byte b;
    uint32_t index = 0;
    bool command = true;
    uint32_t current = 0; // the command of the transaction ("CMD+ADDR")
    int addressBits = 0;
};

// One pass over the role channels' changes in the range: the one-phase
// decoder (CMD, DATA) or the command-address-data decoder, which with
// kImages collects the pixel commands' data bytes into `frames`, a picture
// at every change with CS inactive. False when the host aborts, the range is
// empty or a picture cannot be written.
template <bool kCmdAddr, class Word, bool kImages>
bool scan(VkQSPI* out, DecodeDataSetting* context, const Bus& bus, int64_t start, int64_t end,
          int64_t addressBytes, bool commandMode, ImageFrames* frames) {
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
    const int n = bus.lines;
    const int clkAt = bus.clk, csAt = bus.cs, d0At = bus.data[0];
    const bool useCS = csAt >= 0;
    const uint32_t csHigh = bus.csHigh;
    const bool rising = bus.rising, falling = bus.falling;
    const bool dataLsb = bus.dataLsb, commandLsb = bus.commandLsb, reverse = bus.reverseBytes;
    // D0..Dn-1 on channels one after another: one shift takes them all.
    bool contiguous = true;
    for (int i = 1; i < n; ++i)
        contiguous = contiguous && bus.data[i] == d0At + i;
    const uint32_t lineMask = (1u << n) - 1;
    const auto dataOf = [&](Word w, const uint8_t* state) {
        return contiguous ? uint32_t(w >> d0At) & lineMask : dataLines(state, bus);
    };
    const uint64_t addressLimit = uint64_t(8 * addressBytes);
    bool pixels = false; // the transaction's command writes pixels

    // Each change sorted by CLK and "CS active" before and after it (bit 0
    // CLK, bit 1 active; without CS always active): nothing, a sampling edge,
    // or CS inactive.
    enum : uint8_t { kNothing, kSample, kInactive };
    uint8_t action[16];
    for (uint32_t before = 0; before < 4; ++before)
        for (uint32_t after = 0; after < 4; ++after) {
            const bool clockMoved = ((before ^ after) & 1u) != 0;
            const bool sampled = clockMoved && ((after & 1u) ? rising : falling);
            action[before << 2 | after] = !(after & 2u) ? kInactive : sampled ? kSample : kNothing;
        }
    // Without CS the CLK bit stands in for it and the active bit is forced on.
    const int csBit = useCS ? csAt : clkAt;
    const uint32_t csFlip = csHigh ? 0u : 1u, alwaysActive = useCS ? 0u : 2u;
    const auto lineState = [&](Word w) {
        const uint32_t active = ((uint32_t(w >> csBit) & 1u) ^ csFlip) << 1 | alwaysActive;
        return (uint32_t(w >> clkAt) & 1u) | (active & 2u);
    };

    Walk s;
    uint32_t line = lineState(levels<Word>(first));
    s.command = kCmdAddr || commandMode;
    paProgress progress(context, start, end, 0);
    int64_t positions[kBatch];
    uint8_t states[kBatch][16];
    int count;
    while ((count = cursor.nextChanges(positions, states, kBatch)) > 0) {
        // Progress and the abort flag once a batch: the host's abort ends the decode within it.
        if (!progress.update(positions[0]))
            return false;
        for (int k = 0; k < count; ++k) {
            const int64_t p = positions[k];
            const Word w = levels<Word>(states[k]);
            const uint32_t now = lineState(w);
            const uint8_t act = action[line << 2 | now];
            line = now;
            // A change that neither samples nor ends the transaction moves
            // nothing: the next change that does refreshes the byte's position.
            if (act == kNothing)
                continue;
            if (s.b.bits == 0)
                s.b.position = p;
            // A CS edge to its active level needs no step of its own: the
            // change that left it inactive already opened a fresh transaction.
            if (act == kInactive) {
                out->addItem(s.b.position, kIdleCode);
                s.b.clear();
                s.index = 0;
                s.command = kCmdAddr || commandMode;
                if (kImages) {
                    pixels = false;
                    if (!frames->imageStep())
                        return false;
                }
                continue;
            }
            if (s.command) {
                s.b.one(uint32_t(w >> d0At) & 1u, commandLsb);
                s.addressBits = 0;
            } else if (!kCmdAddr) {
                const uint32_t d = dataOf(w, states[k]);
                s.b.group(dataLsb ? d : bus.msbGroup[d], n);
            } else if (uint64_t(s.addressBits) < addressLimit) {
                if (s.current == 0x02 || s.current == 0x32) {
                    s.b.one(uint32_t(w >> d0At) & 1u, commandLsb);
                    s.addressBits += 1;
                } else {
                    const uint32_t d = dataOf(w, states[k]);
                    // 0x12 carries its address with D0 lowest whatever the data order.
                    s.b.group(s.current == 0x12 || dataLsb ? d : bus.msbGroup[d], n);
                    s.addressBits += n;
                }
            } else if (s.current == 0x02) {
                s.b.one(uint32_t(w >> d0At) & 1u, false);
            } else {
                const uint32_t d = dataOf(w, states[k]);
                s.b.group(dataLsb ? d : bus.msbGroup[d], n);
            }
            if (s.b.bits < 8)
                continue;
            const uint32_t assembled = s.b.value & 0xFF;
            const uint32_t v = reverse ? reverse8(assembled) : assembled;
            if (kCmdAddr) {
                const uint32_t kind = s.index == 0                        ? kKindCommand
                                      : s.index <= uint64_t(addressBytes) ? kKindAddress
                                                                          : kKindData;
                out->addItem(s.b.position, kind << 28 | v);
                if (s.command)
                    s.current = assembled;
                if (kImages) {
                    if (s.command)
                        pixels = frames->pixelCommand(assembled);
                    else if (pixels && kind == kKindData)
                        frames->append(uint8_t(assembled)); // as assembled, before the one-line reversal
                }
            } else {
                out->addItem(s.b.position, 0xE0000000u | (s.index & 0xFFFFFu) << 8 | v);
            }
            s.command = false;
            ++s.index;
            s.b.clear();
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
    if (options & kUserDefineFormat)
        return decodeUserFormat(this, context, m_start, m_end);
    const uint32_t mode = decodeMode(options);
    Bus bus;
    if (!prepare(context, &bus))
        return false;
    int highest = bus.clk > bus.cs ? bus.clk : bus.cs;
    for (int i = 0; i < bus.lines; ++i)
        highest = bus.data[i] > highest ? bus.data[i] : highest;
    using Wide = unsigned __int128;
    if (mode != kCmdAddr) {
        addItem(m_start, kIdleCode);
        const bool ok =
            highest < 64
                ? scan<false, uint64_t, false>(this, context, bus, m_start, m_end, 0, mode == kCmd, nullptr)
                : scan<false, Wide, false>(this, context, bus, m_start, m_end, 0, mode == kCmd, nullptr);
        if (ok)
            addItem(m_end, kIdleCode);
        return ok;
    }
    // The image parameters give the address byte count too, so every
    // command-address-data decode loads them.
    char folder[kWorkingFolderSize];
    hostWorkingFolder(folder);
    ImageSettings image;
    ImageFrames frames;
    char error[256] = {};
    const bool restore = (options & kImageRestoration) != 0;
    if (!loadImageSettings(context, folder, &image, error, sizeof error) ||
        !frames.open(image, restore, folder)) {
        vqplugin::showDecodeMessage("QSPI", error[0] ? error : frames.error());
        return false;
    }
    addItem(m_start, kIdleCode);
    bool ok;
    if (image.displayStream)
        ok = decodeDisplayStream(this, context, image, frames, m_start, m_end);
    else if (restore)
        ok = (highest < 64 ? scan<true, uint64_t, true>(this, context, bus, m_start, m_end,
                                                        image.addressBytes, false, &frames)
                           : scan<true, Wide, true>(this, context, bus, m_start, m_end, image.addressBytes,
                                                    false, &frames)) &&
             frames.imageStep();
    else
        ok = highest < 64 ? scan<true, uint64_t, false>(this, context, bus, m_start, m_end,
                                                        image.addressBytes, false, nullptr)
                          : scan<true, Wide, false>(this, context, bus, m_start, m_end, image.addressBytes,
                                                    false, nullptr);
    if (!ok) {
        // A stop says nothing; a picture that could not be written is told.
        if (frames.error()[0])
            vqplugin::showDecodeMessage("QSPI", frames.error());
        return false;
    }
    addItem(m_end, kIdleCode);
    return true;
}

void VkQSPI::updateColumnWidths(DecodeDataSetting* context) {
    installColumnWidths(context);
}
