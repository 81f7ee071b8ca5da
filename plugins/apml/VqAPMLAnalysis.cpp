#include "plugins/apml/VqAPMLAnalysis.h"

#include "engine/protocols/apml/ApmlVocabulary.h"
#include "engine/protocols/smbus/SMBusPec.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"
#include "plugins/i2c/I2cLines.h"

#include <type_traits>

namespace apml {

int addressType(uint32_t address7) {
    if (address7 >= 0x48 && address7 <= 0x4F)
        return kSbTsi;
    if (address7 >= 0x38 && address7 <= 0x3F)
        return kSbRmi;
    return kNoType;
}

namespace {

const uint32_t kT1[16] = {0, 0, 0, 0, 539, 811, 0, 0, 0, 1, 2, 3, 535, 807, 887, 1159};
const uint32_t kT2[16] = {0, 0, 0, 0, 0, 1041, 1313, 1585, 0, 0, 0, 0, 0, 0, 1857, 2401};

const uint32_t kCmd[] = {kCommand};
const uint32_t kCmdDat[] = {kCommand, kData};
const uint32_t kCmdWord[] = {kCommand, kWordLow, kWordHigh};
const uint32_t kCmdCntDatDat[] = {kCommand, kCount, kData, kData};
const uint32_t kDat[] = {kData};
const uint32_t kWord[] = {kWordLow, kWordHigh};
const uint32_t kCmdCntDat[] = {kCommand, kCount, kData};
const uint32_t kCntDat[] = {kCount, kData};

} // namespace

uint32_t nextState(uint32_t state, int n, bool several, bool atStop, bool write) {
    if (n <= 3) {
        // The read of a block write-block read process call (a mailbox
        // command's count and status) opens with its count, however short.
        if (several && state == 1431 && n > 0)
            return 1585;
        if (several)
            return state > 3 ? 0 : kT2[4 * state + uint32_t(n)];
        return kT1[4 * ((atStop ? 1 : 0) + (write ? 2 : 0)) + n];
    }
    if (!several)
        return 1431;
    // A block read after a command (or a block process call after a word):
    // the bytes read open with their count.
    if (state == 1 || state == 1431)
        return 1585;
    if (state == 3)
        return 2401;
    return state;
}

const uint32_t* stateFields(uint32_t state, int* count) {
    const auto of = [count](const uint32_t* f, int n) {
        *count = n;
        return f;
    };
    switch (state) {
    case 1:
        return of(kCmd, 1);
    case 2:
    case 887:
        return of(kCmdDat, 2);
    case 3:
    case 1159:
        return of(kCmdWord, 3);
    case 4:
        return of(kCmdCntDatDat, 4);
    case 807:
    case 811:
    case 1041:
        return of(kDat, 1);
    case 1313:
    case 1857:
        return of(kWord, 2);
    case 1431:
        return of(kCmdCntDat, 3);
    case 1585:
    case 2401:
        return of(kCntDat, 2);
    default:
        return of(nullptr, 0);
    }
}

} // namespace apml

using namespace apml;

namespace {

enum Phase { None, Address, ReadWrite, Acknowledge, Data };

struct SegmentByte {
    int64_t end;
    int64_t ackEnd;  // -1 until the clock after the acknowledge
    int64_t ackFall; // the clock's fall after the acknowledge, -1 none yet
    uint8_t value;
    uint8_t ack;
};

// The block tag of an SB-RMI byte by the transaction's data-byte counter:
// WrData1-10 (write bit), Status (read bit, index 8) and RdData1-8 (read bit).
uint32_t blockTag(int counter) {
    if (counter >= 1 && counter <= 10)
        return kWrite | uint32_t(counter - 1) << 8;
    if (counter == 11)
        return kRead | 8u << 8;
    if (counter >= 12 && counter <= 19)
        return kRead | uint32_t(counter - 12) << 8;
    return 0;
}

} // namespace

void VqAPMLAnalysis::decode(DecodeDataSetting* context) {
    int scl, sda;
    i2c::BusCursors bus;
    if (!bus.open(context, &scl, &sda))
        return;
    paSampleCursor &both = bus.both, &sclCursor = bus.clock, &sdaCursor = bus.data;
    const int64_t start = bus.start, end = bus.end;
    const uint32_t options = uint32_t(context->settingWords[kWordOptions]);
    const bool eightBit = (options & kEightBit) != 0;
    // The dialog's box, or the flag a stored block may carry.
    const bool pecOn = (options & kPecOption) || (context->settingsFlags & kPecFlag);
    // One-sample pulses are skipped: a change back within 2 samples.
    const int64_t filter = (options & kIgnoreGlitch) ? 2 : 0;
    const int addressBits = eightBit ? 8 : 7;

    const int sclByte = bus.clockChannel >> 3, sdaByte = bus.dataChannel >> 3;
    const uint8_t sclMask = uint8_t(1u << (bus.clockChannel & 7)),
                  sdaMask = uint8_t(1u << (bus.dataChannel & 7));
    int64_t sdaLastRise = start, sdaLastFall = start;

    // Bus and transaction state.
    bool startPending = false, running = false, anyStart = false, addressSeen = false;
    Phase phase = None;
    int bits = 0; // of the byte being clocked; 8 after a byte until its acknowledge clock
    uint32_t shift = 0;
    int startCount = 0;
    uint32_t startCode = kStart;
    int64_t startEnd = 0;
    int type = kNoType;
    bool write = true;
    int readBit = 0, ackBit = 0;
    // The address's acknowledge, written at the next clock (or the segment's end).
    bool addressAckPending = false;
    int64_t addressEnd = 0, addressAckFall = -1;
    uint32_t state = 0;
    int dataCounter = 0;
    bool pecError = false;
    uint32_t tsiRegister = 0;

    SegmentByte segment[kSegmentBytes];
    int segmentCount = 0;
    bool continuing = false; // the segment follows one cut at a list's end
    int transactionBytes = 0;
    uint8_t crc = 0, crcBeforeLast = 0;
    const auto crcAdd = [&](uint8_t b) {
        crcBeforeLast = crc;
        crc = smbusPecStep(crc, b);
        ++transactionBytes;
    };

    int64_t itemStart = start;
    // An item ending at itemEnd, never before the previous one's end.
    const auto put = [&](uint32_t code, int64_t itemEnd) {
        addItem(itemStart, code);
        itemStart = itemEnd > itemStart ? itemEnd : itemStart;
    };

    const auto flushAddressAck = [&]() {
        if (!addressAckPending)
            return;
        put(ackBit ? kNack : kAck, addressAckFall >= 0 ? addressAckFall : addressEnd);
        addressAckPending = false;
    };

    // The bytes of the segment that ends here as items, by the transaction's
    // SMBus shape.
    const auto classify = [&](bool atStop) {
        flushAddressAck();
        const int r = segmentCount;
        if (r == 0) {
            if (atStop && !continuing)
                state = write ? 535 : 539;
            return;
        }
        const int p = pecOn && atStop && r > 1 ? 1 : 0;
        const int n = r - p;
        int fieldCount = 0;
        const uint32_t* fields = nullptr;
        if (!continuing) {
            state = nextState(state, n, startCount > 1, atStop, write);
            // An SB-RMI mailbox command is a block write whatever its length:
            // its second byte is the count, not a word's or a data byte.
            if (type == kSbRmi && write && startCount <= 1 && (n == 2 || n == 3) &&
                rmiCommandFormat(segment[0].value))
                state = 1431;
            fields = stateFields(state, &fieldCount);
        }
        // Two items a byte, written straight into the arrays.
        paItemWriter items(this->positions, this->codes, 2 * int64_t(r));
        const auto putItem = [&](uint32_t code, int64_t itemEnd) {
            items.add(itemStart, code);
            itemStart = itemEnd > itemStart ? itemEnd : itemStart;
        };
        for (int j = 0; j < r; ++j) {
            const SegmentByte& b = segment[j];
            uint32_t code;
            if (p && j == r - 1) {
                pecError = crcBeforeLast != b.value;
                code = kPec | b.value | (pecError ? uint32_t(kPecBad) : 0u);
            } else if (j < fieldCount) {
                code = fields[j] | b.value;
                if (fields[j] == kCommand) {
                    code |= type == kSbRmi ? uint32_t(kRmiMark) : type == kSbTsi ? uint32_t(kTsiMark) : 0u;
                    tsiRegister = b.value;
                } else if (fields[j] == kCount && b.value != uint32_t(n - j - 1)) {
                    code |= kCountInvalid;
                }
            } else {
                code = kData | b.value;
                const uint32_t tag = blockTag(dataCounter);
                if (type == kSbRmi) {
                    // Bits 8-15 hold the block tag's index where one applies,
                    // else the byte's number: one scheme a byte.
                    code |= kRmiMark | (tag ? tag : uint32_t((dataCounter + 1) & 0xFF) << 8);
                } else if (type == kSbTsi && !pecError) {
                    // Bits 8-15 name the register the transaction's command chose.
                    code |= (tag & (kWrite | kRead)) | kTsiData | tsiRegister << 8;
                } else {
                    code |= tag;
                }
                ++dataCounter;
            }
            putItem(code, b.end);
            putItem(b.ack ? kNack : kAck, b.ackEnd >= 0 ? b.ackEnd : b.ackFall >= 0 ? b.ackFall : b.end);
        }
        segmentCount = 0;
    };

    const auto storeByte = [&](uint8_t value, int64_t p, int ack) {
        if (segmentCount == kSegmentBytes || transactionBytes == kTransactionBytes) {
            classify(false);
            continuing = true;
        }
        segment[segmentCount++] = SegmentByte{p, -1, -1, value, uint8_t(ack)};
    };

    // The bit phases at a clock rise; SDA is sampled there.
    const auto onRise = [&](int64_t p) {
        const uint32_t d = uint32_t(sda);
        switch (phase) {
        case None:
            break;
        case Address:
            if (bits < addressBits) {
                shift = (shift << 1) | d;
                ++bits;
                break;
            }
            put(startCode, startEnd);
            addressSeen = true;
            if (eightBit) {
                const uint8_t a = uint8_t(shift);
                put(kAddress | a, p);
                type = addressType(a >> 1);
                write = (a & 1) == 0;
                crcAdd(a);
                ackBit = int(d);
                addressAckPending = true;
                addressEnd = p;
                addressAckFall = -1;
                phase = Acknowledge;
            } else {
                const uint32_t a = shift & 0x7F;
                put(kAddress | a << 1, p);
                type = addressType(a);
                readBit = int(d);
                crcAdd(uint8_t(a << 1 | d));
                phase = ReadWrite;
            }
            bits = 8;
            break;
        case ReadWrite:
            put(readBit ? kRead : kWrite, p);
            write = readBit == 0;
            ackBit = int(d);
            addressAckPending = true;
            addressEnd = p;
            addressAckFall = -1;
            phase = Acknowledge;
            break;
        case Acknowledge:
            if (addressAckPending) {
                put(ackBit ? kNack : kAck, p);
                addressAckPending = false;
            } else if (segmentCount > 0 && segment[segmentCount - 1].ackEnd < 0) {
                segment[segmentCount - 1].ackEnd = p;
            }
            shift = d;
            bits = 1;
            phase = Data;
            break;
        case Data:
            if (bits < 8) {
                shift = (shift << 1) | d;
                ++bits;
                break;
            }
            storeByte(uint8_t(shift), p, int(d));
            crcAdd(uint8_t(shift));
            phase = Acknowledge;
            break;
        }
    };

    constexpr int kBatch = 256;
    // After the last change, where the next record begins and, for the
    // frame's run, that position again; a state behind the last for that run to read.
    int64_t positions[kBatch + 2];
    uint8_t states[kBatch + 1][16] = {};
    int batchCount = 0, k = 0;

    const i2c::RiseRun riseRun(positions, states, {sclByte, sclMask, sdaByte, sdaMask}, filter, INT64_MAX);
    // The end of the acknowledge bit: the clock's first fall after it.
    const auto acknowledgeFall = [&](int64_t p) {
        if (addressAckPending && addressAckFall < 0)
            addressAckFall = p;
        else if (segmentCount > 0 && segment[segmentCount - 1].ackFall < 0)
            segment[segmentCount - 1].ackFall = p;
    };

    // From change k of the batch on, the changes up to the next START or
    // STOP, possible glitch or the batch end (behind the last change a next
    // position equal to the one before it, which reads as a glitch), the
    // levels and the bits a rise only shifts in kept in registers; a data
    // byte's end and the next byte's first bit are taken here, the other
    // rises take onRise. Returns the index it stopped at. Out of line: the
    // loop needs the registers the decode holds.
    auto frameRun = [&](int first, auto oneByte) __attribute__((noinline)) {
        using namespace i2c::detail;
        const uint16_t* const table = riseRun.entries;
        const uint16_t* const rows = riseRun.rows;
        const ptrdiff_t dataOffset = sdaByte - sclByte;
        auto levels = [&](const uint8_t* c) __attribute__((always_inline)) {
            return oneByte ? unsigned(c[0])
                           : unsigned((c[0] & sclMask) != 0) | unsigned((c[dataOffset] & sdaMask) != 0) << 1;
        };
        // Changes lie a sample apart at least: a filter of 1 drops none and still sees the batch end.
        const int64_t near = filter > 0 ? filter : 1;
        auto limitOf = [&] { return phase == Data ? 8 : phase == Address ? addressBits : 0; };
        int limit = limitOf();
        int left = limit ? limit - bits : 0; // rises before the next step
        // Clock falls are looked at in the acknowledge phase only.
        unsigned fallWatch = phase == Acknowledge ? unsigned(kFall) : 0u;
        const unsigned firstRow = unsigned(scl | sda << 1) << 8;
        unsigned row = firstRow;
        uint32_t value = shift;
        const int64_t* at = positions + first;
        const uint8_t* clock = &states[first][sclByte];
        int64_t glitchBefore = at[0] + near;
        for (;; ++at, clock += 16) {
            const unsigned now = levels(clock);
            const uint32_t e = table[row | now];
            if (e & kStops)
                break;
            const int64_t next = at[1];
            if (next < glitchBefore)
                break;
            glitchBefore = next + near;
            row = oneByte ? rows[now] : now << 8;
            if (e & fallWatch)
                acknowledgeFall(at[0]);
            const unsigned rise = e & kRise;
            if ((left -= int(rise)) >= 0) {
                value = value << rise | e >> 15;
                continue;
            }
            const int64_t p = at[0];
            const uint32_t d = e >> 15;
            if (phase == Data) { // the ninth rise: the byte is in, d is its acknowledge
                storeByte(uint8_t(value), p, int(d));
                crcAdd(uint8_t(value));
                phase = Acknowledge;
                fallWatch = kFall;
                limit = left = 0;
                continue;
            }
            if (phase == Acknowledge) { // the next byte's first bit
                if (addressAckPending) {
                    put(ackBit ? kNack : kAck, p);
                    addressAckPending = false;
                } else if (segmentCount > 0 && segment[segmentCount - 1].ackEnd < 0) {
                    segment[segmentCount - 1].ackEnd = p;
                }
                value = d;
                bits = 1;
                phase = Data;
                fallWatch = 0;
                limit = 8;
                left = 7;
                continue;
            }
            shift = value;
            if (limit)
                bits = limit;
            sda = int(d);
            onRise(p);
            value = shift;
            limit = limitOf();
            left = limit ? limit - bits : 0;
            fallWatch = phase == Acknowledge ? unsigned(kFall) : 0u;
        }
        const int stop = int(at - positions);
        scl = int(row >> 8 & 1);
        sda = int(row >> 9);
        shift = value;
        if (limit)
            bits = limit - left;
        // The data line's last fall, read back from the levels. Its last rise
        // is read only at a STOP, whose own rise the slow steps take.
        unsigned after = row >> 9;
        for (int i = stop - 1; i >= first; --i) {
            const unsigned before = i > first ? unsigned((states[i - 1][sdaByte] & sdaMask) != 0) : firstRow >> 9;
            if (before && !after) {
                sdaLastFall = positions[i];
                break;
            }
            after = before;
        }
        return stop;
    };

    paProgress progress(context, start, end, 0);
    while ((batchCount = both.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0])) {
            resetArrays(); // aborted: no results
            return;
        }
        positions[batchCount] = both.current();
        positions[batchCount + 1] = positions[batchCount];
        for (k = 0; k < batchCount; ++k) {
            // Most changes lie between a START and a STOP: a run of their own.
            if (phase != None && !startPending) {
                k = riseRun.oneByte ? frameRun(k, std::true_type()) : frameRun(k, std::false_type());
                if (k == batchCount)
                    break;
            }
            const int64_t p = positions[k];
            const i2c::Edges e =
                i2c::changeEdges(states[k], {sclByte, sclMask, sdaByte, sdaMask}, p, positions[k + 1], filter,
                                 sclCursor, sdaCursor, scl, sda, sdaLastRise, sdaLastFall);
            const bool sclRise = e.clockRise, sclFall = e.clockFall, sdaRise = e.dataRise,
                       sdaFall = e.dataFall;
            if (sclFall && phase == Acknowledge) {
                // The acknowledge bit's end, for the last byte of a segment.
                if (addressAckPending && addressAckFall < 0)
                    addressAckFall = p;
                else if (segmentCount > 0 && segment[segmentCount - 1].ackFall < 0)
                    segment[segmentCount - 1].ackFall = p;
            }
            if (scl && !sclRise) {
                if (sdaFall) {
                    startPending = true;
                } else if (sdaRise) {
                    // A START that never clocked ends here with the STOP.
                    startPending = false;
                    if (running) {
                        classify(true);
                        if (bits > 1)
                            put(kIdle, sdaLastFall);
                        put(addressSeen ? kStop | (state & 0x7FFFFFFFu) : kIdle, sdaLastRise);
                    }
                    running = addressSeen = addressAckPending = continuing = pecError = false;
                    tsiRegister = 0;
                    phase = None;
                    state = 0;
                    startCount = 0;
                    dataCounter = 0;
                    transactionBytes = 0;
                    crc = crcBeforeLast = 0;
                    type = kNoType;
                    segmentCount = 0;
                }
            }
            if (startPending && sclRise) {
                if (running) {
                    classify(false);
                    put(kRestartGap, sdaLastFall);
                    startCode = kRestart;
                } else {
                    put(kIdle, sdaLastFall);
                    startCode = kStart;
                }
                startEnd = p;
                ++startCount;
                running = anyStart = true;
                segmentCount = 0;
                continuing = false;
                addressAckPending = false;
                phase = Address;
                bits = 0;
                shift = 0;
                startPending = false;
            }
            if (sclRise)
                onRise(p);
        }
    }
    if (!anyStart)
        return; // no transaction: no items
    if (running)
        classify(false);
    put(kIdle, end);
    addItem(end, kIdle); // closes the code array
}
