#include "plugins/edid/DdcEdidDecoder.h"
#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/i2c/I2cLines.h"

#include <cstdint>
#include <iterator>
#include <limits>

namespace ddc {

namespace {

// The defaults: slots 0-7 on palette indexes 0-7, slot 8 on 8 and the second
// word's top nibble 15, the whole buffer, 7-bit addresses. The Default
// button differs: 8-bit addresses, and the pickers on indexes 0-6 in their
// own order.
constexpr uint32_t kDdcDefaultColours = 0x76543210u;
constexpr uint32_t kDdcDefaultColours2 = 0xF0000008u;

// A picker of colour slot `slot`, on `index` after the Default button.
constexpr vqplugin::Setting ddcColour(const char* name, const char* label, int slot, int index) {
    return vqplugin::writtenBy(vqplugin::settingOf(vqplugin::SettingKind::Colour, name, label,
                                                   vqplugin::wordBits(kWordColour, 4 * slot, 4), index,
                                                   vqplugin::SettingSlot::Colours),
                               vqplugin::kWrittenByDialog);
}

const vqplugin::SettingChoice kDdcAddressModes[] = {{"7-Bit Addressing", "sevenBit"},
                                                    {"8-Bit Addressing(Include R/W in address)", "eightBit"}};
const vqplugin::SettingChoice kDdcRangeEnd[] = {{"Buffer Head", nullptr}};
const vqplugin::Setting kDdcSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("sclChannel", "SCL", 0, 0), "sclLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("sdaChannel", "SDA", 1, 1), "sdaLabel"),
    vqplugin::writtenBy(
        vqplugin::radioSetting("Address Mode", vqplugin::wordBits(kWordRange, 10, 1), 1, kDdcAddressModes, 2),
        vqplugin::kWrittenByDialog),
    vqplugin::checkSetting("ignoreGlitch", "Ignore glitch", vqplugin::wordBits(kWordRange, 9, 1), false,
                           vqplugin::SettingSlot::Left),
    vqplugin::checkSetting("statistics", "Statistics Mode", vqplugin::wordBits(kWordRange, 11, 1), false,
                           vqplugin::SettingSlot::Left),
    // The slots no picker offers keep their nibbles.
    ddcColour("colourStart", "Start", 0, 0),
    ddcColour("colourStop", "Stop", 1, 1),
    ddcColour("colourAddress", "Address", 4, 2),
    ddcColour("colourData", "Data", 5, 3),
    ddcColour("colourReadWrite", "Read/Write", 6, 4),
    ddcColour("colourAck", "ACK", 2, 5),
    ddcColour("colourNack", "NACK", 3, 6),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordColour), int32_t(kDdcDefaultColours),
                           vqplugin::kWrittenByDefaults),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordColour2), int32_t(kDdcDefaultColours2),
                           vqplugin::kWrittenByDefaults),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4, "to", kDdcRangeEnd),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2),
    // The defaults write the flags whole; OK only sets the valid bit.
    vqplugin::fixedSetting(vqplugin::flagBits(0, 16), 1, vqplugin::kWrittenByDefaults),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = {"DDC(EDID) Setting",
                                                 kDdcSettingRows,
                                                 int(std::size(kDdcSettingRows)),
                                                 0xFFFF,
                                                 1,
                                                 1u << kWordRange,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 4, 5},
                                                 "Parameter Setting"};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

} // namespace ddc

// Items go out three slots at a time; a start waits in `held` until an item
// other than a stop or idle follows, so a start straight before a stop
// leaves nothing.
struct DdcEdidDecoder::Recorder {
    DdcEdidDecoder& d;
    uint32_t heldCodes[4 * ddc::kSlots] = {};
    int64_t heldPositions[4 * ddc::kSlots] = {};
    int held = 0; // slots
    uint32_t lastType = 0xFFFFFFFFu;
    int64_t lastPosition = 0;

    explicit Recorder(DdcEdidDecoder& decoder) : d(decoder) {}
    void slots(uint32_t type, uint32_t middle, uint32_t value, int64_t p) {
        const uint32_t c[ddc::kSlots] = {type, middle, value};
        d.positions.appendCopies(p, ddc::kSlots);
        d.codes.appendEach(ddc::kSlots, [&c](int64_t i) { return c[i]; });
    }
    void hold(uint32_t type, int64_t p) {
        if (held + ddc::kSlots > int(sizeof heldCodes / sizeof heldCodes[0])) {
            put(type, 0, 0, p); // starts without a byte between: the oldest go out
            return;
        }
        const uint32_t c[ddc::kSlots] = {type, 0, 0};
        for (int s = 0; s < ddc::kSlots; ++s) {
            heldCodes[held + s] = c[s];
            heldPositions[held + s] = p;
        }
        held += ddc::kSlots;
    }
    bool drop() {
        const bool had = held > 0;
        held = 0;
        return had;
    }
    void put(uint32_t type, uint32_t middle, uint32_t value, int64_t p) {
        if (held) {
            for (int s = 0; s < held; s += ddc::kSlots)
                slots(heldCodes[s], 0, 0, heldPositions[s]);
            lastType = heldCodes[held - ddc::kSlots];
            lastPosition = heldPositions[held - ddc::kSlots];
            held = 0;
        }
        // A stop goes at the last rise, which lies before a start that
        // overflowed the held ones: it goes at the newest item instead, as
        // the host reads positions in order.
        if (p < lastPosition) {
            if (d.positions.count() > 2)
                vqplugin::showDecodeMessage("Error", "Error");
            p = lastPosition;
        }
        slots(type, middle, value, p);
        lastType = type;
        lastPosition = p;
    }
    // A stop or idle item: dropped with the held starts.
    void closing(uint32_t type, int64_t p) {
        if (drop())
            return;
        if (type == ddc::kIdle && lastType == ddc::kIdle)
            return;
        put(type, 0, 0, p);
    }
};

bool DdcEdidDecoder::decodeDdcBus(DecodeDataSetting* context) {
    using namespace ddc;
    // The bus states: the first byte, the byte after a special address, data, idle.
    enum { kStateAddress = 3, kStateSpecial = 4, kStateData = 7, kStateIdle = 10 };
    // The host's check is asked by the framework before every decode.
    if (!context)
        return false;
    resetArrays();
    const uint32_t range = uint32_t(context->settingWords[kWordRange]);
    const bool eightBit = (range & kRangeEightBit) != 0;

    // The two lines as the I2C family reads them; the glitch option is the
    // cursor's one-sample skipping, which holds only at 200 MHz and above.
    i2c::RiseBus rb{};
    i2c::BusCursors bus;
    if (!bus.open(context, &rb.clock, &rb.data))
        return false;
    paSampleCursor& both = bus.both;
    if (((range >> 4) & 0xF) == 0 && bus.end - 1 > bus.start) {
        // The whole buffer ends at its last sample.
        bus.end -= 1;
        both.setRange(context, bus.start, bus.end);
        both.clearChannels();
        both.addChannel(bus.clockChannel);
        both.addChannel(bus.dataChannel);
        uint8_t st[16];
        both.seek(bus.start, st);
    }
    const bool glitch = (range & kRangeGlitch) != 0;
    both.setGlitchFilter(glitch, bus.clockChannel);
    both.setGlitchFilter(glitch, bus.dataChannel);
    const int64_t start = bus.start;
    const i2c::LineBits lines{bus.clockChannel >> 3, uint8_t(1u << (bus.clockChannel & 7)),
                              bus.dataChannel >> 3, uint8_t(1u << (bus.dataChannel & 7))};

    Recorder out(*this);
    int state = kStateIdle;
    uint32_t special = kNoSpecial;
    uint32_t tenBitHigh = 0; // address bits 9 and 8 from a 10-bit address's first byte
    int64_t firstBit = 0;
    int64_t& lastRise = rb.lastRise;
    int& bitCount = rb.count;
    uint32_t& shift = rb.bits;
    bool ackDue = false;
    out.closing(kIdle, 0);

    // The eighth bit is in, its rise at p: the byte's items.
    auto completeByte = [&](int64_t p) {
        const uint32_t b = shift & 0xFF;
        if (state == kStateAddress) {
            int next = kStateSpecial;
            if (b == 0x00)
                special = kGeneralCall;
            else if (b == 0x01)
                special = kStartByte;
            else if (b == 0x02 || b == 0x03) {
                special = kCbus;
                next = kStateData;
            } else if (b >= 0x08 && b <= 0x0F)
                special = kHsMode;
            else if (b >= 0xF0 && b <= 0xF7) {
                special = kTenBit;
                tenBitHigh = (b >> 1) & 3u;
            } else
                next = -1;
            if (next >= 0) {
                out.put(kSpecial, 0, special, firstBit);
                state = next;
            } else {
                if (eightBit) {
                    out.put(kAddress, 0, b, firstBit);
                } else {
                    out.put(kAddress, 0, b >> 1, firstBit);
                    out.put(kReadWrite, 0, b & 1, p);
                }
                state = kStateData;
            }
        } else {
            // The byte after a special address keeps the kind for its texts.
            if (state == kStateSpecial)
                out.put(kSpecialByte, special, special == kTenBit ? tenBitHigh << 8 | b : b, firstBit);
            else
                out.put(kData, 0, b, firstBit);
            special = kNoSpecial;
            state = kStateData;
        }
        shift = 0;
        bitCount = 0;
        firstBit = 0;
        ackDue = true;
    };

    constexpr int kBatch = 256;
    int64_t at[kBatch + 1];
    uint8_t states[kBatch][16] = {};
    // No filter of the run's own (the cursor skips glitches) and no idle limit.
    const i2c::RiseRun run(at, states, lines, 0, std::numeric_limits<int64_t>::max());
    paProgress progress(context, start, bus.end, 0);
    bool changed = false;
    int count = 0;
    while ((count = both.nextChanges(at, states, kBatch)) > 0) {
        if (!progress.update(at[0])) {
            resetArrays(); // a stopped decode publishes nothing
            return false;
        }
        changed = true;
        at[count] = both.current();
        for (int k = 0; k < count; ++k) {
            // Inside a frame most changes only move a line or shift a bit
            // in: a tight run up to the next rise with work of its own (an
            // acknowledge's, a byte's first) or a START or STOP, through a
            // byte's bits 2 to 8.
            if (state != kStateIdle) {
                k = i2c::shiftToRise(run, k, count, bitCount > 0 && !ackDue ? 8 : bitCount, rb);
                if (bitCount == 8)
                    completeByte(lastRise);
                if (k == count)
                    break;
            }
            const int64_t p = at[k];
            const int scl = (states[k][lines.clockByte] & lines.clockMask) != 0;
            const int sda = (states[k][lines.dataByte] & lines.dataMask) != 0;
            if (scl && sda != rb.data) {
                // A START or STOP; a byte in progress is abandoned.
                special = kNoSpecial;
                if (!sda) {
                    out.hold(state == kStateIdle ? kStart : kRepeatedStart, p);
                    state = kStateAddress;
                } else if (state != kStateIdle) {
                    if (!out.drop()) {
                        out.put(kStop, 0, 0, lastRise);
                        out.closing(kIdle, p);
                    }
                    state = kStateIdle;
                }
                shift = 0;
                bitCount = 0;
                firstBit = 0;
                ackDue = false;
            } else if (scl && !rb.clock) {
                lastRise = p;
                if (ackDue) {
                    out.put(kAck, 0, uint32_t(sda), p);
                    ackDue = false;
                } else if (state != kStateIdle) {
                    if (bitCount == 0)
                        firstBit = p;
                    shift = shift << 1 | uint32_t(sda);
                    if (++bitCount == 8)
                        completeByte(p);
                }
            }
            rb.clock = scl;
            rb.data = sda;
        }
    }
    if (!changed) {
        resetArrays(); // nothing in the range: no items
        return false;
    }
    setProgressWord(context, 990);
    // The closing entry: one lone idle code at the range end.
    addItem(both.endPosition(), kIdle);
    return positions.count() == codes.count();
}

void DdcEdidDecoder::updateColumnWidths(DecodeDataSetting* context) {
    setProgressWord(context, 1000);
}
