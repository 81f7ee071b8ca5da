#include "plugins/three_wire/Vq3WireAnalysis.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <type_traits>

namespace threewire {

EepromGeometry eepromGeometry(int chip, int organisation) {
    if (chip == 0 && organisation == 0)
        return {7, 8, 0x60, {0x60, 0x00, 0x40, 0x20}};
    if (chip == 0 && organisation == 1)
        return {6, 16, 0x30, {0x30, 0x00, 0x20, 0x10}};
    if (chip == 1 && organisation == 0)
        return {9, 8, 0x180, {0x180, 0x000, 0x100, 0x080}};
    // HT93LC66 x16, and the special-command set of any other choice; the
    // widths of the other choices stay those of the HT93LC66 x16.
    return {8, 16, 0xC0, {0xC0, 0x00, 0x80, 0x40}};
}

uint32_t specialCommand(const EepromGeometry& g, uint32_t address) {
    for (int k = 0; k < 4; ++k)
        if ((address & g.mask) == g.values[k])
            return 1u << k;
    return 0;
}

} // namespace threewire

using namespace threewire;

namespace {

constexpr int kThreeWireBatch = 256;

// The levels of the four roles in a state, as bits 0 (CS) to 3 (RD/DO).
struct ThreeWireRoles {
    int byteIndex[4];
    uint8_t mask[4];
    // The four roles on neighbouring channels of one byte, in order (the usual
    // wiring): one shift reads them all.
    bool packed;
    int packedShift;
    explicit ThreeWireRoles(const DecodeDataSetting* context) {
        const int first = context->roleChannels[0];
        packed = (first & 7) <= 4;
        packedShift = first & 7;
        for (int r = 0; r < 4; ++r) {
            byteIndex[r] = context->roleChannels[r] >> 3;
            mask[r] = uint8_t(1u << (context->roleChannels[r] & 7));
            packed = packed && context->roleChannels[r] == first + r;
        }
    }
    unsigned levels(const uint8_t state[16]) const {
        if (packed)
            return unsigned(state[byteIndex[0]] >> packedShift) & 0xFu;
        unsigned l = 0;
        for (int r = 0; r < 4; ++r)
            l |= unsigned((state[byteIndex[r]] & mask[r]) != 0) << r;
        return l;
    }
};

// Chip-select framing that both walks share: what is appended when CS is
// released, and the state that a release clears.
struct ThreeWireFrame {
    bool inFrame = false;
    bool sawEdge = false;
    bool recognised = false; // an operation or mode in this frame
    bool addressDone = false;
    bool discard = false;
    bool readFlag = false;
    bool commandMode = false;
    bool commandDone = false;
    bool specialPending = false;
    int n = 0;
    uint32_t value = 0;
    int64_t opcodeStart = 0;

    void clear() { *this = ThreeWireFrame(); }
};

// Inlined, so that the frame stays in registers: its address goes nowhere.
inline __attribute__((always_inline)) void threeWireRelease(paBuildReport& out, ThreeWireFrame& f, bool complete,
                                                            int64_t lastChange) {
    if (complete) {
        out.codes.append(kIdle); // takes the last sampling edge, still open
    } else if (f.sawEdge) {
        out.codes.append(kUnknown); // the start of the unfinished element
        out.positions.append(lastChange);
        out.codes.append(kIdle);
    } else {
        out.positions.append(lastChange);
        out.positions.append(lastChange);
        out.codes.append(kUnknown);
        out.codes.append(kIdle);
    }
    f.clear();
}

inline bool threeWireChipSelect(bool activeLow, unsigned before, unsigned now, bool* asserted) {
    const bool was = (before & 1u) != 0, is = (now & 1u) != 0;
    if (was == is)
        return false;
    *asserted = activeLow ? !is : is;
    return true;
}

inline bool threeWireSampling(bool falling, bool now, bool before) {
    return falling ? fallingEdge(now, before) : risingEdge(now, before);
}

uint32_t threeWireReverseNibble(uint32_t v) {
    return ((v & 1u) << 3) | ((v & 2u) << 1) | ((v & 4u) >> 1) | ((v & 8u) >> 3);
}

// The chip-select framing both walks share: the batches of changes, the
// progress, the releases (`complete` tells whether a frame ends complete)
// and, inside a frame, `examine` for each change that moves chip select or
// gives a sampling edge (a rising, or with `falling` a falling, edge of one
// of `samplingLines`); no other change can alter a frame. False on an abort
// or when no operation or mode was recognised.
template <class Complete, class Examine>
bool threeWireWalk(Vq3WireAnalysis& d, paSampleCursor& cursor, DecodeDataSetting* context,
                   unsigned samplingLines, bool falling, Complete complete, Examine examine) {
    const bool activeLow = (uint32_t(context->settingWords[kWordLine]) & kLineActiveLow) != 0;
    const ThreeWireRoles roles(context);
    uint8_t state[16];
    cursor.seek(d.rangeStart, state);
    d.addItem(d.rangeStart, kIdle);
    paProgress progress(context, d.rangeStart, d.rangeEnd, 0);
    unsigned before = roles.levels(state);
    int64_t lastChange = d.rangeStart;
    bool any = false;
    ThreeWireFrame f;

    int64_t at[kThreeWireBatch];
    uint8_t states[kThreeWireBatch][16];
    // The changes of a batch the frame reads, each as its index with the
    // roles' levels at it and before it, picked without a branch: data moves
    // and the clock's other edges mix with the sampling edges as the data
    // runs, which no branch predicts. With the roles packed in one byte the
    // levels are that byte as the state holds it, the lines moved to match.
    static_assert(kThreeWireBatch <= 256, "an index in 8 bits");
    uint32_t reads[kThreeWireBatch];
    const int shift = roles.packed ? roles.packedShift : 0;
    const unsigned csLine = 1u << shift, sampledLines = samplingLines << shift;
    unsigned held = roles.packed ? unsigned(state[roles.byteIndex[0]]) : before;
    // The batch's reads; the edge reads `sampling` of the new levels, or with
    // `falling`, of the old.
    auto pick = [&](auto packed, auto fallingEdges, int count) {
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const unsigned now = decltype(packed)::value ? unsigned(states[i][roles.byteIndex[0]])
                                                         : roles.levels(states[i]);
            const unsigned sampling = decltype(fallingEdges)::value ? held : now;
            reads[n] = uint32_t(i) | now << 8 | held << 16;
            n += ((now ^ held) & ((sampling & sampledLines) | csLine)) != 0;
            held = now;
        }
        return n;
    };
    using Yes = std::true_type;
    using No = std::false_type;
    int count;
    while ((count = cursor.nextChanges(at, states, kThreeWireBatch)) > 0) {
        if (!progress.update(at[count - 1]))
            return false;
        const int64_t batchBefore = lastChange;
        const int n = roles.packed ? (falling ? pick(Yes(), Yes(), count) : pick(Yes(), No(), count))
                                   : (falling ? pick(No(), Yes(), count) : pick(No(), No(), count));
        lastChange = at[count - 1];
        for (int r = 0; r < n; ++r) {
            const uint32_t e = reads[r];
            const int i = int(e & 0xFFu);
            const unsigned now = (e >> 8 & 0xFFu) >> shift & 0xFu, was = (e >> 16) >> shift & 0xFu;
            bool asserted = false;
            if (threeWireChipSelect(activeLow, was, now, &asserted)) {
                if (!asserted) {
                    if (f.inFrame)
                        threeWireRelease(d, f, complete(f), i > 0 ? at[i - 1] : batchBefore);
                    continue; // a release is no sampling edge
                }
                f.clear();
                f.inFrame = true;
            }
            if (f.inFrame) {
                examine(f, at[i], now, was);
                any = any || f.recognised;
            }
        }
    }
    // A frame still open holds the position of its element in progress,
    // whose code a release would give: it gets it here, or every later item
    // would pair a code with the position before its own.
    if (f.inFrame && f.sawEdge)
        d.codes.append(complete(f) ? kIdle : kUnknown);
    if (abortRequested(context))
        return false;
    if (!any) {
        d.resetArrays();
        return false;
    }
    setProgressWord(context, 500);
    return true;
}

} // namespace

void Vq3WireAnalysis::decode(DecodeDataSetting* context) {
    lastResult = run(context);
}

bool Vq3WireAnalysis::run(DecodeDataSetting* context) {
    resetArrays();
    for (int r = 0; r < 4; ++r)
        if (context->roleChannels[r] < 0 || context->roleChannels[r] >= 128)
            return false; // no such channel in a state
    uint32_t selectors = uint32_t(context->settingWords[kWordDevice]) & 0xFF;
    // Selectors past cursor E (6) name the buffer's head or tail.
    if ((selectors & 0xF) > 6)
        selectors &= 0xF0;
    if ((selectors >> 4) > 6)
        selectors &= 0x0F;
    selectorRangeToLastSample(context, selectors, &rangeStart, &rangeEnd);
    paSampleCursor cursor;
    cursor.setRange(context, rangeStart, rangeEnd);
    cursor.clearChannels();
    for (int r = 0; r < 4; ++r)
        cursor.addChannel(context->roleChannels[r]);
    const uint32_t device = uint32_t(context->settingWords[kWordDevice]);
    if (device & kAppEeprom)
        return decodeEeprom(cursor, context);
    if (device == 0)
        context->settingWords[kWordDevice] = int32_t(kDefaultDevice);
    return decodeDriverIc(cursor, context);
}

bool Vq3WireAnalysis::decodeEeprom(paSampleCursor& cursor, DecodeDataSetting* context) {
    const bool falling = (uint32_t(context->settingWords[kWordLine]) & kLineFalling) != 0;
    const EepromGeometry g = eepromGeometry(eepromChip(uint32_t(context->settingWords[kWordDevice])),
                                            organisation(uint32_t(context->settingWords[kWordColour])));
    const auto complete = [](const ThreeWireFrame& f) { return f.recognised && f.addressDone && f.n == 0; };
    const auto examine = [&](ThreeWireFrame& f, int64_t x, unsigned now, unsigned before) {
        if (!threeWireSampling(falling, (now & 2u) != 0, (before & 2u) != 0))
            return;
        if (!f.sawEdge) {
            positions.append(x);
            f.sawEdge = true;
        }
        const unsigned dataRole = f.readFlag && f.addressDone ? 8u : 4u;
        const uint32_t bit = (now & dataRole) != 0 ? 1u : 0u;
        if (!f.recognised) {
            if (f.discard)
                return;
            f.value = (f.value << 1) | bit;
            ++f.n;
            if (f.n == 2)
                f.opcodeStart = x;
            if (f.n != 3)
                return;
            const uint32_t op = f.value;
            if (op < 4) {
                f.discard = true; // no start bit first
                f.value = 0;
                return;
            }
            codes.append(kStart);
            positions.append(f.opcodeStart);
            if (op == 4) {
                f.specialPending = true;
            } else {
                const uint32_t kind = op == 6 ? kKindRead : op == 5 ? kKindWrite : kKindErase;
                codes.append(kOperation + kind + (op & 3u));
                positions.append(x);
            }
            f.readFlag = op == 6;
            f.recognised = true;
            f.n = 0;
            f.value = 0;
            return;
        }
        f.value = (f.value << 1) | bit;
        ++f.n;
        if (!f.addressDone) {
            if (f.n == g.addressBits) {
                const uint32_t address = f.value & ((1u << g.addressBits) - 1);
                codes.append(f.specialPending ? kSpecial + specialCommand(g, address) : kAddress + address);
                positions.append(x);
                f.addressDone = true;
                f.n = 0;
                f.value = 0;
            }
        } else if (f.n == g.dataBits) {
            codes.append(kData + (f.value & ((1u << g.dataBits) - 1)));
            positions.append(x);
            f.n = 0;
            f.value = 0;
        }
    };
    return threeWireWalk(*this, cursor, context, 2u, falling, complete, examine); // SK
}

bool Vq3WireAnalysis::decodeDriverIc(paSampleCursor& cursor, DecodeDataSetting* context) {
    const uint32_t line = uint32_t(context->settingWords[kWordLine]);
    const bool falling = (line & kLineFalling) != 0;
    const bool rdLine = (line & kLineRd) != 0;
    // The recognised mode IDs: WRITE and COMMAND, or with RD READ and READ-MODIFY-WRITE.
    const uint32_t idA = rdLine ? 6u : 5u, idB = rdLine ? 5u : 4u;
    const uint32_t kindA = rdLine ? kKindRead : kKindWrite;
    const uint32_t kindB = rdLine ? kKindReadModifyWrite : kKindCommand;
    const uint32_t writtenFlag = rdLine ? kWrittenWithRd : 0u;
    const auto complete = [](const ThreeWireFrame& f) {
        return f.recognised && (f.addressDone || f.commandDone) && f.n == 0;
    };
    const auto examine = [&](ThreeWireFrame& f, int64_t x, unsigned now, unsigned before) {
        const uint32_t bit = (now & 4u) != 0 ? 1u : 0u;
        if (threeWireSampling(falling, (now & 2u) != 0, (before & 2u) != 0)) {
            if (!f.sawEdge) {
                positions.append(x);
                f.sawEdge = true;
            }
            if (!f.recognised) {
                if (f.discard)
                    return;
                f.value = (f.value << 1) | bit;
                if (++f.n == 3) {
                    if (f.value == idA || f.value == idB) {
                        codes.append(kOperation + (f.value == idA ? kindA : kindB) + f.value);
                        positions.append(x);
                        f.commandMode = !rdLine && f.value == idB;
                        f.recognised = true;
                    } else {
                        f.discard = true;
                    }
                    f.n = 0;
                    f.value = 0;
                }
                return;
            }
            f.value = (f.value << 1) | bit;
            ++f.n;
            if (f.commandMode) {
                if (f.n == 9) {
                    codes.append(kCommand + (f.value & 0x1FFu));
                    positions.append(x);
                    f.commandDone = true;
                    f.n = 0;
                    f.value = 0;
                }
            } else if (!f.addressDone) {
                if (f.n == 7) {
                    codes.append(kAddress + (f.value & 0x7Fu));
                    positions.append(x);
                    f.addressDone = true;
                    f.n = 0;
                    f.value = 0;
                }
            } else if (f.n == 4) {
                codes.append(kData + writtenFlag + threeWireReverseNibble(f.value & 0xFu));
                positions.append(x);
                f.n = 0;
                f.value = 0;
            }
        } else if (rdLine && threeWireSampling(falling, (now & 8u) != 0, (before & 8u) != 0)) {
            f.value = (f.value << 1) | bit;
            if (++f.n == 4) {
                codes.append(kData + threeWireReverseNibble(f.value & 0xFu));
                positions.append(x);
                f.n = 0;
                f.value = 0;
            }
        }
    };
    return threeWireWalk(*this, cursor, context, rdLine ? 0xAu : 2u, falling, complete, examine); // WR and RD
}
