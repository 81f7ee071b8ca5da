#include "plugins/i2c_eeprom/CVkI2CEEPROM.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/i2c/I2cLines.h"

#include <cmath>

using namespace i2c_eeprom;

namespace {

enum class EepromPhase { Idle, Address, ReadWrite, Acknowledge, Data };

// The items of a run of data bytes past the word address or device ID.
struct EepromByteCodes {
    static uint32_t data(const i2c::ByteRun&, uint32_t byte) { return kData | byte; }
    static uint32_t ack(int level) { return level ? kNackCode : kAck; }
};

// The last SDA fall after `from` and before `to` that is no glitch (the line
// changing again within `filter` samples), from the data line's own cursor;
// -1 when there is none. Asked only at a STOP inside a byte, so the runs of
// bits need not keep the data edges.
int64_t eepromLastDataFall(paSampleCursor& line, int channel, int64_t from, int64_t to, int64_t filter) {
    uint8_t st[16];
    if (!line.seek(from, st))
        return -1;
    auto level = [&] { return (st[channel >> 3] >> (channel & 7)) & 1; };
    int was = level();
    int64_t q = from, fall = -1, candidate = -1;
    while (line.nextChange(&q, st)) {
        if (candidate >= 0 && q - candidate >= filter)
            fall = candidate;
        candidate = -1;
        if (q >= to)
            break;
        const int now = level();
        if (was && !now && q > from)
            candidate = q;
        was = now;
    }
    return candidate >= 0 ? candidate : fall;
}

} // namespace

void CVkI2CEEPROM::decode(DecodeDataSetting* context) {
    // The bus-idle reset is a time: without a sample rate there is no decode.
    if (context->sampleRate <= 0)
        return;
    // The bit level (three cursors, the glitch test, the runs of bits) is the
    // I2C decoder's; the bus variables the runs update live in rb.
    i2c::RiseBus rb{};
    int &scl = rb.clock, &sda = rb.data, &bitCount = rb.count;
    uint32_t& shift = rb.bits;
    i2c::BusCursors bus;
    if (!bus.open(context, &scl, &sda))
        return;
    const int64_t start = bus.start, end = bus.end;
    const uint32_t flags = effectiveFlags(context->settingsFlags);
    const Addressing style = addressing(context->settingsFlags);
    const bool eightCapture = style == Addressing::LCS || style == Addressing::EightBit;
    const bool controlCode = style == Addressing::ControlCode;
    const bool lcs = style == Addressing::LCS;
    const bool twoBytes = twoAddressBytes(flags);
    const int addressBits = eightCapture ? 8 : 7;
    const int64_t filter = ((uint32_t(context->settingWords[kWordColour2]) >> kGlitchShift) & 0xF) ? 2 : 0;
    const int64_t idleLimit = int64_t(std::floor(0.005 * double(context->sampleRate)));
    const i2c::LineBits lines{bus.clockChannel >> 3, uint8_t(1u << (bus.clockChannel & 7)),
                              bus.dataChannel >> 3, uint8_t(1u << (bus.dataChannel & 7))};

    int64_t itemStart = start, lastIdle = -1;
    int64_t& lastClockRise = rb.lastRise;
    lastClockRise = start;
    int64_t lastDataRise = start, lastDataFall = start; // the step's; a STOP inside a byte asks the line
    int64_t startPosition = 0, fieldSecond = 0, fieldThird = 0;
    bool startPending = false, stopSeen = false, open = false, repeated = false, reading = false;
    uint32_t startCode = kStart;
    int addressCount = 0, segmentBytes = 0, ackBit = 0;
    EepromPhase phase = EepromPhase::Idle;

    auto idle = [&](int64_t at) {
        addItem(at, kIdle);
        lastIdle = at;
    };
    // Each appended item ends the one before: the next starts at this rise.
    auto put = [&](uint32_t code, int64_t next) {
        addItem(itemStart, code);
        itemStart = next;
    };
    auto classify = [&](uint32_t byte) {
        uint32_t kind = kData;
        if (lcs)
            kind = segmentBytes == 0 ? kDeviceId : kData;
        else if (!reading && twoBytes)
            kind = segmentBytes == 0 ? kAddressHigh : segmentBytes == 1 ? kAddressLow : kData;
        else if (!reading)
            kind = segmentBytes == 0 ? kWordAddress : kData;
        ++segmentBytes;
        return kind | byte;
    };
    auto onRise = [&](int64_t p) {
        const uint32_t d = uint32_t(sda);
        switch (phase) {
        case EepromPhase::Idle:
            break;
        case EepromPhase::Address:
            if (bitCount < addressBits) {
                shift = shift << 1 | d;
                ++bitCount;
                if (bitCount == 5)
                    fieldSecond = p; // chip select; output enable (bit 3)
                else if (bitCount == 6)
                    fieldThird = p; // command select (bit 2)
                break;
            }
            addItem(startPosition, startCode);
            if (!eightCapture) {
                if (controlCode) {
                    addItem(itemStart, kControlCode | (shift >> 3 & 0xF));
                    itemStart = fieldSecond;
                    put(kChipSelect | (shift & 7), p);
                } else {
                    put(kAddr7 | (shift & 0x7F), p);
                }
                ackBit = int(d); // the R/W bit
                phase = EepromPhase::ReadWrite;
                bitCount = 8;
                break;
            }
            if (lcs) {
                addItem(itemStart, kControlCode | (shift >> 4 & 0xF));
                addItem(fieldSecond, kOutputEnable | (shift >> 3 & 1));
                itemStart = fieldThird;
                put(kCommandSelect | (shift & 3), p);
            } else {
                reading = (shift & 1) != 0;
                put((reading ? kAddr8Read : kAddr8Write) | (shift & 0xFF), p);
            }
            ackBit = int(d);
            ++addressCount;
            phase = EepromPhase::Acknowledge;
            bitCount = 0;
            break;
        case EepromPhase::ReadWrite:
            reading = ackBit != 0;
            put(reading ? kReadCode : kWrite, p);
            ackBit = int(d);
            ++addressCount;
            phase = EepromPhase::Acknowledge;
            bitCount = 0;
            break;
        case EepromPhase::Acknowledge:
            put(ackBit ? kNackCode : kAck, p);
            shift = d;
            bitCount = 1;
            phase = EepromPhase::Data;
            break;
        case EepromPhase::Data:
            if (bitCount < 8) {
                shift = shift << 1 | d;
                ++bitCount;
                break;
            }
            put(classify(shift & 0xFF), p);
            ackBit = int(d);
            bitCount = 0;
            phase = EepromPhase::Acknowledge;
            break;
        }
    };

    // Whether the segment's next byte can only be data: a read's, or one past
    // the word-address bytes or the device ID.
    const int addressBytes = lcs ? 1 : twoBytes ? 2 : 1;
    auto plainBytes = [&] { return (reading && !lcs) || segmentBytes >= addressBytes; };

    // The bits the run may shift in before it stops at the next rise, which
    // has work of its own: the 5th (chip select, output enable) and the 6th
    // (command select) of a control byte, the one after a byte's last bit, an
    // acknowledge's or R/W bit's item; in idle every rise is passed to the step.
    const bool fields = controlCode || lcs;
    auto runLimit = [&]() -> int {
        switch (phase) {
        case EepromPhase::Data:
            return 8;
        case EepromPhase::Address:
            if (fields && bitCount < 4)
                return 4;
            if (fields && (bitCount == 4 || (lcs && bitCount == 5)))
                return bitCount;
            return addressBits;
        default:
            return bitCount;
        }
    };

    paSampleCursor &both = bus.both, &clockLine = bus.clock, &dataLine = bus.data;
    paProgress progress(context, start, end, 0);
    constexpr int kBatch = 256;
    // After the last change, where the next record begins and, for the data
    // bytes' run, that position again; a state behind the last for that run to read.
    int64_t positions[kBatch + 2];
    uint8_t states[kBatch + 1][16] = {};
    const i2c::RiseRun run(positions, states, lines, filter, idleLimit);
    int count = 0;
    while ((count = both.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0])) {
            resetArrays(); // a stopped decode publishes nothing
            return;
        }
        positions[count] = both.current();
        positions[count + 1] = positions[count];
        for (int k = 0; k < count; ++k) {
            // Most changes only shift a bit in or move a line: they run in a
            // tight loop up to the rise the state machine acts on, which, with
            // any START, STOP, glitch candidate or long pause, takes the step below.
            if (!startPending && !stopSeen) {
                if (plainBytes() && (phase == EepromPhase::Data || phase == EepromPhase::Acknowledge)) {
                    // Bytes that can only be data, with their acknowledges, go
                    // to the arrays from the run itself.
                    i2c::ByteRun b{itemStart, kData, uint32_t(segmentBytes), ackBit,
                                   phase == EepromPhase::Acknowledge};
                    k = i2c::runDataBytes<EepromByteCodes>(*this, run, k, count, rb, b);
                    itemStart = b.itemStart;
                    segmentBytes = int(b.dataIndex);
                    ackBit = b.ack;
                    phase = b.inAck ? EepromPhase::Acknowledge : EepromPhase::Data;
                    if (b.inAck)
                        bitCount = 0;
                } else {
                    k = i2c::shiftToRise(run, k, count, runLimit(), rb);
                }
                if (k == count)
                    break;
            }
            const int64_t p = positions[k];
            const i2c::Edges e = i2c::changeEdges(states[k], lines, p, positions[k + 1], filter, clockLine,
                                                  dataLine, scl, sda, lastDataRise, lastDataFall);
            if (e.clockFall && p - lastClockRise > idleLimit) {
                // A long pause: whatever the bus was doing is forgotten.
                phase = EepromPhase::Idle;
                repeated = false;
                stopSeen = false;
            }
            if (e.clockRise)
                lastClockRise = p;
            if (scl && !e.clockRise) {
                if (e.dataFall) { // START
                    if (lastIdle != itemStart)
                        idle(itemStart);
                    itemStart = startPosition = p;
                    startPending = true;
                    stopSeen = false;    // a START ends whatever the bus did before
                } else if (e.dataRise) { // STOP
                    const bool inByte = phase == EepromPhase::Address || phase == EepromPhase::ReadWrite ||
                                        phase == EepromPhase::Data;
                    if (open && inByte && bitCount >= 2) {
                        addItem(itemStart, kUnknown);
                        const int64_t fall =
                            eepromLastDataFall(dataLine, bus.dataChannel, itemStart, p, filter);
                        itemStart = fall >= 0 ? fall : p;
                    }
                    if (addressCount > 0 && itemStart < p)
                        put(kStop, p);
                    addressCount = 0;
                    stopSeen = true;
                }
            }
            if (startPending) {
                if (e.clockRise) {
                    startCode = kStart | (repeated ? 1u : 0u);
                    repeated = true;
                    itemStart = p;
                    phase = EepromPhase::Address;
                    shift = 0;
                    bitCount = 0;
                    segmentBytes = 0;
                    open = true;
                    startPending = false;
                }
            } else if (stopSeen) {
                if (open) {
                    idle(itemStart);
                    itemStart = p;
                }
                open = false;
                phase = EepromPhase::Idle;
                repeated = false;
                stopSeen = false;
            }
            if (e.clockRise)
                onRise(p);
        }
    }
    addItem(end, kIdle);
}
