/*
 * Turns the clock and data lines into coded items, and those codes back into item texts and report
 * rows. decode() reads changes in batches, runs a state machine on the SCL rises and adds items
 * with the kind in the top four bits and the value in the low ones. dataConv() and
 * writeFrameReport() take the codes apart by the same layout, so the three must change together.
 * In duration mode a code is a number of samples instead, so that mode has to be tested before a
 * code is split.
 */
#include "plugins/i2c/VkI2C.h"
#include "plugins/i2c/I2cLines.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace i2c {

namespace {

// One table for the plug-in, filled by updateColumnWidths() and handed out by columnWidthTable().
// The widest layout takes 2 + 16 + 2 = 20 entries, which leaves one zero behind it.
uint32_t g_columnWidths[21] = {};

} // namespace

Colours colours(const DecodeDataSetting* context) {
    const uint32_t w = word(context, kWordColours);
    return Colours{nibble(w, 0), nibble(w, 4), nibble(w, 8), nibble(w, 16), nibble(w, 20), nibble(w, 24)};
}

bool durationMode(const DecodeDataSetting* context) {
    return (context->settingsFlags & kFlagDuration) != 0;
}

bool sixteenColumns(const DecodeDataSetting* context) {
    return (word(context, kWordOptions) & 0xF00u) != 0;
}

// timeoutWordsMicroseconds() reads words 3, 4 and 5 by number, so the assertion stops the build if
// the named indices move away from them.
static_assert(kWordTimeoutInt == 3 && kWordTimeoutFrac == 4 && kWordTimeoutDigits == 5, "timeout words");
double timeoutMicroseconds(const DecodeDataSetting* context) {
    return timeoutWordsMicroseconds(context);
}

void durationText(uint64_t samples, int64_t sampleRate, char* text, int size) {
    if (!text || size <= 0)
        return;
    // The longest duration stands for "this long or longer".
    const char* prefix = samples == kLongestDuration && sampleRate > 0 ? ">= " : "";
    char t[64];
    vqplugin::durationText(samples, sampleRate, t, sizeof t);
    snprintf(text, size_t(size), "%s%s", prefix, t);
}

// Writes one item's text, sets its colours and returns 1, or 0 for idle items and where there is
// nothing to show. Appender adds to what the buffer already holds, so the buffer must hold a
// terminated string on entry.
int32_t dataConv(DecodeDataSetting* context, uint64_t code64, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    if (durationMode(context)) {
        if (code64 == 0 || context->sampleRate <= 0)
            return 0;
        if (code64 == kIdleCode) {
            // The gaps between measured phases are IDLE items, not durations.
            Appender(text, size).put("IDLE");
            vqplugin::setItemColours(context, 15);
            return 0;
        }
        char t[64];
        durationText(code64, context->sampleRate, t, sizeof t);
        Appender(text, size).put(t);
        vqplugin::setItemColours(context, 14);
        return 1;
    }
    // The kind is in bits 28 to 31, the value in the low byte and, for data bytes, the index
    // between them. Byte 0x41 with index 2 has 0x241 below its kind, and the mask 0xFF leaves 0x41
    // to show.
    const uint32_t code = uint32_t(code64);
    const Colours c = colours(context);
    const bool prefix = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) == 0;
    Appender out(text, size);
    char value[64];
    auto putValue = [&](uint32_t v) {
        vqplugin::formatValueAscii(context->displayFlags & 0xFF, v, context->displayRadix, 8, value,
                                   sizeof value);
        out.put(value);
    };
    int colour = 15;
    int32_t result = 1;
    switch (code >> 28) {
    case kStart:
        out.put((code & 0xFF) == 0 ? "S" : "Sr");
        colour = (code & 0xFF) == 0 ? c.start : c.restart;
        break;
    case kAddr7:
        if (prefix)
            out.put("Addr(7b):");
        putValue(code & 0xFF);
        colour = c.address;
        break;
    case kAddr8:
        if (prefix)
            out.put("Addr(8b):");
        putValue(code & 0xFF);
        colour = c.address;
        break;
    case kTenBitHigh:
        if (prefix)
            out.put("Addr(10b):");
        // The code holds the seven bits before the R/W bit: 0x7A is 1111010, shown as "11110 + 10"
        // with the two high address bits at the end.
        snprintf(value, sizeof value, "11110 + %d%d", int((code >> 1) & 1), int(code & 1));
        out.put(value);
        colour = c.address;
        break;
    case kTenBitLow:
        if (prefix)
            out.put("Addr(10b):");
        putValue(code & 0xFF);
        colour = c.address;
        break;
    case kReadWrite:
        out.put((code & 1) ? "Rd" : "Wr");
        colour = (code & 1) ? c.dataRead : c.dataWrite;
        break;
    case kAck:
        out.put((code & 1) ? "N" : "A");
        colour = (code & 1) ? 14 : 10;
        break;
    case kDataWrite:
        putValue(code & 0xFF);
        colour = c.dataWrite;
        break;
    case kDataRead:
        putValue(code & 0xFF);
        colour = c.dataRead;
        break;
    case kStop:
        out.put("P");
        colour = c.stop;
        break;
    case kDebug:
        out.put("Debug");
        colour = c.dataRead;
        break;
    case kUnknown:
        out.put("UNKNOWN");
        colour = 0;
        break;
    default:
        out.put("IDLE");
        colour = 15;
        result = 0;
        break;
    }
    vqplugin::setItemColours(context, colour);
    return result;
}

namespace {

// Column names of the frame report and of GetReportColumnStr.
int frameColumnNames(const DecodeDataSetting* context, bool tenBitNames, const char** names,
                     char (*dataNames)[4]) {
    // At most 20 names are written, so the callers' 24 are enough. The data names point into
    // dataNames, which must live as long as names is used. The 8-bit name wins over the 10-bit
    // one, and the frame report passes tenBitNames as false, so it never heads the column
    // "Address(10b)".
    const uint32_t range = word(context, kWordRange);
    const int dataColumns = sixteenColumns(context) ? 16 : 8;
    int n = 0;
    names[n++] = "Status";
    if (range & kRangeEightBit)
        names[n++] = "Address(8b)";
    else if (tenBitNames && (range & kRangeTenBitColumns))
        names[n++] = "Address(10b)";
    else
        names[n++] = "Address";
    for (int k = 0; k < dataColumns; ++k) {
        snprintf(dataNames[k], 4, "D%d", k);
        names[n++] = dataNames[k];
    }
    names[n++] = "ASCII";
    names[n++] = "Information";
    return n;
}

} // namespace

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    if (durationMode(context)) {
        static const char* const names[] = {"Duration"};
        vqplugin::writeColumnText(text, size, names, 1);
        return 1;
    }
    const char* names[24];
    char dataNames[16][4];
    const int n = frameColumnNames(context, true, names, dataNames);
    vqplugin::writeColumnText(text, size, names, n);
    return 1;
}

namespace {

// By the nibble numbers of the colour rows, from the lowest up: address 5, data write 4, data read
// 6, nibble 3 unused, start 12, restart 8, stop 11.
constexpr uint32_t kI2cDefaultColours = 0x0B8C0645;
// Bits 31 and 30 of the range word; "8-bit" only where bit 31 is clear.
const vqplugin::SettingChoice kI2cAddressModes[] = {{"7-bit addressing", "sevenBit"},
                                                    {"8-bit addressing (Include R/W in Address)", "eightBit"}};
const int32_t kI2cAddressModeBits[] = {2, 1};
const vqplugin::SettingChoice kI2cColumns[] = {{"8 Columns", nullptr}, {"16 Columns", nullptr}};

int32_t readI2cColumns(const DecodeDataSetting* c) {
    return sixteenColumns(c) ? 1 : 0;
}
// The defaults' 0 (pulses under 2 samples) shows as the dialog's least, 2.
int32_t readI2cFilter(const DecodeDataSetting* c) {
    // The dialog stores its number less one, so a stored 3 shows as 4; 0 and 1 both show as 2.
    const int f = int((word(c, kWordOptions) >> 28) & 0xF);
    return f == 0 ? 2 : f + 1;
}

// The flags and the filter are the dialog's: the defaults leave them.
constexpr vqplugin::Setting i2cDialogOnly(vqplugin::Setting s) {
    return vqplugin::writtenBy(s, vqplugin::kWrittenByDialog);
}
constexpr vqplugin::Setting i2cReport(vqplugin::Setting s) {
    return vqplugin::inGroup(s, "Report");
}

// The first argument of copySetting is a row index: 4 is showNack, counted from 0, so a row put in
// before it shifts the number. CI2cDlg finds clockStretching, ignoreGlitch and filter by name, so
// those names must stay in step with it.
const vqplugin::Setting kI2cSettingRows[] = {
    vqplugin::withTextName(vqplugin::channelSetting("sclChannel", "Clock Channel (SCL)", 0, 0), "sclLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("sdaChannel", "Data Channel (SDA)", 1, 1), "sdaLabel"),
    vqplugin::storedAs(vqplugin::radioSetting("Address mode", vqplugin::wordBits(kWordRange, 30, 2), 0,
                                              kI2cAddressModes, 2),
                       kI2cAddressModeBits),
    i2cReport(vqplugin::choiceSetting("columns", "Show data in report", vqplugin::wordBits(kWordOptions, 8, 4), 0,
                                      kI2cColumns, 2, vqplugin::SettingSlot::Left, readI2cColumns)),
    i2cDialogOnly(i2cReport(
        vqplugin::checkSetting("showNack", "Show NACK", vqplugin::flagBits(1), false, vqplugin::SettingSlot::Left))),
    // "Show NACK" again in the range word.
    vqplugin::copySetting(4, vqplugin::wordBits(kWordRange, 8, 1)),
    i2cDialogOnly(i2cReport(vqplugin::checkSetting("unwrapAscii", "Unwrap the ASCII frame", vqplugin::flagBits(4),
                                                   false, vqplugin::SettingSlot::Left))),
    i2cDialogOnly(i2cReport(vqplugin::checkSetting("clockStretching", "Clock Stretching", vqplugin::flagBits(3),
                                                   false, vqplugin::SettingSlot::Left))),
    i2cReport(vqplugin::checkSetting("ignoreGlitch", "Ignore glitch", vqplugin::wordBits(kWordOptions, 0, 1), true,
                                     vqplugin::SettingSlot::Left)),
    i2cDialogOnly(i2cReport(vqplugin::storedLess(
        vqplugin::readBy(vqplugin::numberSetting("filter", "Filter pulses with <",
                                                 vqplugin::wordBits(kWordOptions, 28, 4), 2, 2, 7, "sample points",
                                                 vqplugin::SettingSlot::Left),
                         readI2cFilter),
        1))),
    vqplugin::colourSetting("colourStart", "Start", kWordColours, 4, kI2cDefaultColours),
    vqplugin::colourSetting("colourRestart", "Re-Start", kWordColours, 5, kI2cDefaultColours),
    vqplugin::colourSetting("colourAddress", "Address", kWordColours, 0, kI2cDefaultColours),
    vqplugin::colourSetting("colourDataWrite", "Data Write", kWordColours, 1, kI2cDefaultColours),
    vqplugin::colourSetting("colourDataRead", "Data Read", kWordColours, 2, kI2cDefaultColours),
    vqplugin::colourSetting("colourStop", "Stop", kWordColours, 6, kI2cDefaultColours),
    vqplugin::rangeFromSetting(kWordRange, 0),
    vqplugin::rangeToSetting(kWordRange, 4),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
    // OK writes the low byte of the flags whole, bit 0 the written mark.
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(2), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::flagBits(5, 3), 0, vqplugin::kWrittenByDialog),
};

} // namespace

const vqplugin::SettingsDeclaration kSettings = vqplugin::withBoxedColumns({"I2C Ver. 2.1 Settings",
                                                 kI2cSettingRows,
                                                 int(std::size(kI2cSettingRows)),
                                                 0xFFFF,
                                                 0,
                                                 1u << kWordRange | 1u << kWordColours | 1u << kWordOptions,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {12, 5, 4, 11},
                                                 "Parameters"});

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    return g_columnWidths;
}

} // namespace i2c

using namespace i2c;

// ---- decode ----

namespace {

// A state names the item still open. In ReadWrite and Acknowledge its value is already sampled,
// and the next SCL rise adds the item and opens the following one.
enum State { Idle, Address, ReadWrite, Acknowledge, Data };

// A run's item codes: a data byte's kind with its index and value, and the acknowledge.
struct I2cByteCodes {
    // b.kind already stands in bits 28 to 31. The result must equal the code of the Data step in
    // onRise, because either may add bytes of the same frame: index 3 and byte 0x41 make 0x341
    // below the kind.
    static uint32_t data(const ByteRun& b, uint32_t byte) {
        // The index has 20 bits below the kind; a longer frame counts on from 0.
        return b.kind | (b.dataIndex & 0xFFFFF) << 8 | byte;
    }
    static uint32_t ack(int level) { return (kAck << 28) | uint32_t(level); }
};

} // namespace

// An item is added with its start alone, when the next one begins: itemStart holds the start of
// the open item and moves to p as items are closed. For a 7-bit address the first seven rises give
// its bits, the eighth the R/W bit, the ninth the acknowledge and the tenth the first bit of the
// next byte; each of the last three adds the item before it.
void VkI2C::decode(DecodeDataSetting* context) {
    const bool duration = durationMode(context);
    // Durations need a sample rate to mean anything: without one there is nothing to measure.
    if (duration && context->sampleRate <= 0)
        return;
    RiseBus rb{}; // the bus variables the bit runs update
    int &scl = rb.clock, &sda = rb.data;
    BusCursors bus;
    if (!bus.open(context, &scl, &sda))
        return;
    paSampleCursor &both = bus.both, &sclCursor = bus.clock, &sdaCursor = bus.data;
    const int64_t start = bus.start, end = bus.end;
    const int sclChannel = bus.clockChannel, sdaChannel = bus.dataChannel;

    const int sclByte = sclChannel >> 3, sclShift = sclChannel & 7;
    const int sdaByte = sdaChannel >> 3, sdaShift = sdaChannel & 7;

    const bool eightBit = (word(context, kWordRange) & kRangeEightBit) != 0;
    const uint32_t options = word(context, kWordOptions);
    // Pulses shorter than this many samples are dropped: a stored 0 gives 2, which drops pulses of
    // one sample. With bit 0 clear the filter is 0 and no edge is tested.
    const int64_t filter = (options & 1) ? int64_t((options >> 28) & 0xF) + 2 : 0;
    const double rate = double(context->sampleRate);
    // In samples: 25 microseconds at 4 MHz are 100.
    const double stretchLimit = timeoutMicroseconds(context) * rate / 1e6;
    // Without a sample rate no high phase can be called long: no idle reset.
    const int64_t idleLimit = rate > 0 ? int64_t(std::floor(0.005 * rate)) : INT64_MAX;

    // Equal values mean that the gap before a START needs no further IDLE item. Both begin at 0,
    // so the first START adds none in front of it.
    int64_t itemStart = 0, lastIdle = 0;
    int64_t& lastSclRise = rb.lastRise;
    lastSclRise = start;
    int64_t stretchStart = 0;
    State state = Idle;
    // repeated: an acknowledge has passed since the last STOP or long idle, so the next START is a
    // repeated one. startMark: a START waits for its first SCL rise. entered: a START got that far
    // and no STOP has followed.
    bool repeated = false, stopSeen = false, startMark = false, entered = false;
    bool secondAddressByte = false, reading = false;
    bool pendingValid = false;
    uint32_t pendingCode = 0;
    int64_t pendingPos = 0;
    int byteCount = 0;
    uint32_t& bits = rb.bits;
    int& bitCount = rb.count;
    int readWrite = 0, ack = 0;
    uint32_t dataIndex = 0;

    // Step items of the state machine are dropped in duration mode.
    auto emitFrameItem = [&](int64_t pos, uint32_t code) {
        if (!duration)
            addItem(pos, code);
    };
    // The START is held back until its address bits are complete, so one followed by too few bits
    // leaves no item, and the next START overwrites its pending code.
    auto emitPendingStart = [&]() {
        if (pendingValid && !duration)
            addItem(pendingPos, pendingCode);
        pendingValid = false;
    };
    // A line edge is a glitch when the line changes back within `filter` samples.
    // The changes come in batches; the one after p in the batch (or, for the
    // last, the next record of any channel) bounds the line's next change.
    constexpr int kBatch = 256;
    // After the last change, where the next record begins and, for the data
    // bytes' run, that position again; a state behind the last for that run to read.
    int64_t positions[kBatch + 2];
    uint8_t states[kBatch + 1][16] = {};
    // k is declared outside the loop because glitch() looks at positions[k + 1]; for the last
    // change of a batch that is the extra slot filled from both.current().
    int batchCount = 0, k = 0;
    auto glitch = [&](paSampleCursor& line, int64_t p) {
        return isGlitch(line, p, positions[k + 1], filter);
    };

    // Step 7: the state machine, driven by SCL rises; SDA is sampled there.
    auto onRise = [&](int64_t p) __attribute__((always_inline)) {
        // The caller has already brought sda up to date for this sample, so an SDA edge in the
        // same sample as the rise counts with its new level.
        const uint32_t d = uint32_t(sda);
        switch (state) {
        case Idle:
            break;
        case Address:
            if (eightBit) {
                if (bitCount < 8) {
                    bits = (bits << 1) | d;
                    ++bitCount;
                } else {
                    emitPendingStart();
                    emitFrameItem(itemStart, (kAddr8 << 28) | (bits & 0xFF));
                    itemStart = p;
                    reading = (bits & 1) != 0;
                    ++byteCount;
                    ack = int(d);
                    state = Acknowledge;
                }
            } else if (secondAddressByte) {
                if (bitCount < 8) {
                    bits = (bits << 1) | d;
                    ++bitCount;
                } else {
                    emitFrameItem(itemStart, (kTenBitLow << 28) | (bits & 0xFF));
                    itemStart = p;
                    ack = int(d);
                    state = Acknowledge;
                    secondAddressByte = false;
                }
            } else if (bitCount < 7) {
                bits = (bits << 1) | d;
                ++bitCount;
            } else {
                emitPendingStart();
                // Seven bits 11110xx announce a 10-bit address: 0x7A >> 2 is 0x1E, while 0x50 >> 2
                // is 0x14 and stays a 7-bit one.
                if ((bits >> 2) == 0x1E) {
                    emitFrameItem(itemStart, (kTenBitHigh << 28) | bits);
                    ++byteCount;
                    secondAddressByte = true;
                } else {
                    emitFrameItem(itemStart, (kAddr7 << 28) | bits);
                }
                itemStart = p;
                bits = 0;
                bitCount = 0;
                readWrite = int(d);
                state = ReadWrite;
            }
            break;
        case ReadWrite:
            emitFrameItem(itemStart, (kReadWrite << 28) | uint32_t(readWrite));
            itemStart = p;
            reading = readWrite != 0;
            ++byteCount;
            ack = int(d);
            state = Acknowledge;
            break;
        case Acknowledge:
            emitFrameItem(itemStart, (kAck << 28) | uint32_t(ack));
            itemStart = p;
            // Only the first acknowledge of a transfer can lead to a second address byte; after a
            // repeated START the high byte alone is followed by data. `repeated` therefore has to
            // be read here before it is set.
            state = (!repeated && secondAddressByte) ? Address : Data;
            repeated = true;
            // This rise is already the first bit of the next byte, so the count starts at 1, not
            // 0.
            bits = d;
            bitCount = 1;
            break;
        case Data:
            if (bitCount < 8) {
                bits = (bits << 1) | d;
                ++bitCount;
            } else {
                // The index has 20 bits below the kind; a longer frame counts on from 0.
                emitFrameItem(itemStart, ((reading ? kDataRead : kDataWrite) << 28) |
                                             ((dataIndex & 0xFFFFF) << 8) | (bits & 0xFF));
                itemStart = p;
                ack = int(d);
                state = Acknowledge;
                ++dataIndex;
            }
            break;
        }
    };

    paProgress progress(context, start, end, 0);
    const uint8_t sclMask = uint8_t(1u << sclShift), sdaMask = uint8_t(1u << sdaShift);
    const RiseRun riseRun(positions, states, {sclByte, sclMask, sdaByte, sdaMask}, filter, idleLimit);
    // Progress and the abort word are looked at once per batch: a batch is a
    // few microseconds of work.
    while ((batchCount = both.nextChanges(positions, states, kBatch)) > 0 && progress.update(positions[0])) {
        // Both slots are set anew for each batch. A data run that reaches index batchCount finds
        // the next position equal to its own, which lies within the run's least filter of 1, and
        // stops there.
        positions[batchCount] = both.current();
        positions[batchCount + 1] = positions[batchCount];
        for (k = 0; k < batchCount; ++k) {
            // Runs that need no general step: the data bytes with their
            // acknowledges, and the bits of an address before its last (the R/W
            // bit of a 7-bit one), with the changes up to the next rise after them.
            const bool inFrame = !(startMark | stopSeen | duration);
            // An acknowledge goes to the run only when `repeated` is set, since then Data must
            // follow; the first one may lead to a second address byte, which onRise decides. The
            // runs do not time low phases, so duration mode keeps out of them.
            if (inFrame && (state == Data || (state == Acknowledge && repeated))) {
                ByteRun run{itemStart, (reading ? kDataRead : kDataWrite) << 28, dataIndex, ack,
                            state == Acknowledge};
                // The run stops at a change it does not handle, and that change goes through the
                // general steps below, so the frame's variables are copied back first. Bits,
                // levels and last rise come back through rb.
                k = runDataBytes<I2cByteCodes>(*this, riseRun, k, batchCount, rb, run);
                itemStart = run.itemStart;
                dataIndex = run.dataIndex;
                ack = run.ack;
                state = run.inAck ? Acknowledge : Data;
                if (k == batchCount)
                    break;
            } else if (inFrame && state == Address) {
                // The R/W bit of a 7-bit address is left out of the limit, because its rise has to
                // add the address item. With the bits in, shiftToRise() still passes over falls
                // and SDA moves up to that rise.
                const int shiftLimit = eightBit || secondAddressByte ? 8 : 7;
                if (bitCount < shiftLimit) {
                    k = shiftToRise(riseRun, k, batchCount, shiftLimit, rb);
                    if (k == batchCount)
                        break;
                }
            }
            const int64_t p = positions[k];
            const uint8_t* st = states[k];
            const int newScl = (st[sclByte] & sclMask) != 0;
            const int newSda = (st[sdaByte] & sdaMask) != 0;
            // Most changes are a clock edge or SDA moving while SCL is low inside a
            // frame; when no START, STOP or duration work is pending they need only this.
            if (!startMark && !stopSeen && !duration) {
                // A dropped glitch leaves the kept level unchanged, so the change that ends it
                // compares equal here and is passed over without a test of its own.
                if (newSda == sda) {
                    if (newScl == scl || (filter > 0 && glitch(sclCursor, p)))
                        continue;
                    scl = newScl;
                    if (scl) {
                        lastSclRise = p;
                        onRise(p);
                    } else if (p - lastSclRise > idleLimit) {
                        // SCL stayed high for more than 5 ms, which is 5000 samples at 1 MHz. The
                        // transfer is given up: rises do nothing until a START, and that START
                        // counts as a first one.
                        repeated = false;
                        state = Idle;
                    }
                    continue;
                }
                // With SCL low and steady an SDA move only sets up the next bit; with SCL high it
                // may be a START or STOP and goes on to the full step.
                if (newScl == scl && !scl) {
                    if (!(filter > 0 && glitch(sdaCursor, p)))
                        sda = newSda;
                    continue;
                }
            }
            bool sclRise = false, sclFall = false, sdaRise = false, sdaFall = false;
            if (newScl != scl && !(filter > 0 && glitch(sclCursor, p))) {
                scl = newScl;
                sclRise = scl != 0;
                sclFall = !sclRise;
            }
            if (newSda != sda && !(filter > 0 && glitch(sdaCursor, p))) {
                sda = newSda;
                sdaRise = sda != 0;
                sdaFall = !sdaRise;
            }
            if (!sclRise && !sclFall && !sdaRise && !sdaFall)
                continue;

            // A low phase that reaches the limit becomes one item: with a limit of 100 samples, a
            // fall at 1000 and a rise at 1130 give the code 130. The item starts at itemStart, the
            // last START or measured rise, not at the fall. A stretchStart of 0 means that no fall
            // has been seen yet.
            if (duration && startMark) {
                if (sclFall) {
                    stretchStart = p;
                } else if (sclRise && stretchStart > 0 && double(p - stretchStart) >= stretchLimit) {
                    const int64_t len = p - stretchStart;
                    addItem(itemStart, len > int64_t(kLongestDuration) ? kLongestDuration : uint32_t(len));
                    itemStart = p;
                }
            }

            if (sclFall) {
                if (p - lastSclRise > idleLimit) {
                    repeated = false;
                    stopSeen = false;
                    state = Idle;
                }
            } else if (sclRise) {
                lastSclRise = p;
            }

            // A START or STOP needs SCL high before and after the SDA edge. An edge in the same
            // sample as an SCL edge is neither: after a rise sclRise is set, after a fall scl is
            // already 0.
            if (scl && !sclRise) {
                if (sdaFall) {
                    // After a complete frame's STOP itemStart equals lastIdle and the gap has its
                    // item. Before a repeated START they differ, and the IDLE item added here is
                    // what lets writeFrameReport() end the row.
                    if (lastIdle != itemStart)
                        addItem(itemStart, kIdleCode);
                    itemStart = p;
                    startMark = true;
                    stopSeen = false; // a START ends whatever the bus did before
                } else if (sdaRise) {
                    // byteCount is non-zero only once an address, or the first part of a 10-bit
                    // one, is in, so a STOP straight after a START adds no STOP item.
                    if (byteCount) {
                        addItem(itemStart, kStop << 28);
                        itemStart = p;
                    }
                    byteCount = 0;
                    stopSeen = true;
                }
            }

            // A START is finished at the first SCL rise after it, which also carries the first
            // address bit. In duration mode startMark stays set, so each rise starts the address
            // over; onRise then never gets far enough to move itemStart.
            if (startMark) {
                dataIndex = 0;
                if (sclRise) {
                    if (!duration) {
                        pendingCode = (kStart << 28) | (repeated ? 1u : 0u);
                        pendingPos = itemStart;
                        pendingValid = true;
                        itemStart = p;
                        byteCount = 0;
                        startMark = false;
                    }
                    state = Address;
                    bits = 0;
                    bitCount = 0;
                    secondAddressByte = false;
                    entered = true;
                }
            } else if (stopSeen) {
                if (!duration && entered) {
                    addItem(itemStart, kIdleCode);
                    itemStart = p;
                    lastIdle = p;
                    entered = false;
                    state = Idle;
                }
                repeated = false;
                stopSeen = false;
            }

            // Comes last, so that a rise which completes a START already finds the state Address
            // with no bits in.
            if (sclRise)
                onRise(p);
        }
    }
    // Closes the last open item at the end of the range. The reports take a count of one as empty
    // and stop before the last item, so they rely on this one being there.
    addItem(end, kIdleCode);
}

// The entries must follow the order of frameColumnNames(). With 8 data columns 12 are used and the
// other 9 are set to 0, so no width of a 16-column layout stays behind.
void VkI2C::updateColumnWidths(DecodeDataSetting* context) {
    uint32_t* w = g_columnWidths;
    const int data = sixteenColumns(context) ? 16 : 8;
    int n = 0;
    w[n++] = 90;
    w[n++] = 100;
    for (int k = 0; k < data; ++k)
        w[n++] = 40;
    w[n++] = data == 16 ? 150 : 100;
    w[n++] = 150;
    while (n < 21)
        w[n++] = 0;
}

// ---- report ----

void VkI2C::writeReport(paReportWriter* writer, DecodeDataSetting* context) {
    if (durationMode(context))
        writeDurationReport(writer, context);
    else
        writeFrameReport(writer, context);
}

namespace {

// Pair p is palette colour p, which lets the report use the indices from colours() directly as
// pair numbers.
void setColourPairs(paReportWriter* w) {
    for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
}

} // namespace

void VkI2C::writeDurationReport(paReportWriter* w, DecodeDataSetting* context) {
    w->setColumnName(0, "Duration");
    setColourPairs(w);
    w->writeHeader();
    const int64_t n = itemCount();
    if (n <= 1)
        return;
    w->setColumnColour(0, 7);
    char text[64];
    for (int64_t i = 0; i + 1 < n && !abortRequested(context); ++i) {
        // A code of zero, or one that is negative when read as signed, gets no row.
        const int32_t code = int32_t(codes.at(i));
        if (code <= 0)
            continue;
        w->setTime(positions.at(i));
        w->setColumnColour(0, 14);
        durationText(uint64_t(code), context->sampleRate, text, sizeof text);
        w->setCell(0, text);
        w->writeRow();
    }
}

namespace {

// The row being built by the frame report.
struct Row {
    enum { kCell = 96 };
    int64_t time = 0;
    char status[16] = {};
    char address[kCell] = {};
    char data[16][kCell] = {};
    char ascii[20] = {};
    int asciiLength = 0;
    char info[16] = {};
    bool pending = false;
    int dataBytes = 0;

    // A 0 in the first character empties a text. time is left alone: a START or the wrap to a
    // further row sets it.
    void clear() {
        status[0] = address[0] = ascii[0] = info[0] = 0;
        for (auto& d : data)
            d[0] = 0;
        asciiLength = 0;
        pending = false;
        dataBytes = 0;
    }
};

void appendText(char* cell, size_t size, const char* text) {
    const size_t n = strnlen(cell, size - 1);
    snprintf(cell + n, size - n, "%s", text);
}

} // namespace

// Builds one row from START to STOP, or several when the data columns run out. Cells are gathered
// in `row` and written together by flush(), because the address, the NACK stars and "No Stop" come
// from different items.
void VkI2C::writeFrameReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t flags = context->settingsFlags;
    const bool asciiOn = (flags & kFlagAscii) != 0;
    const bool showNack = (flags & kFlagShowNack) != 0;
    const int dataColumns = sixteenColumns(context) ? 16 : 8;
    // n is the number of extra data columns. Status and address come first, so ASCII is column 10
    // and information 11, or 18 and 19 with sixteen data columns.
    const int n = dataColumns == 16 ? 8 : 0;
    const int asciiColumn = n + 10, infoColumn = n + 11;
    const Colours c = colours(context);

    const char* names[24];
    char dataNames[16][4];
    const int count = frameColumnNames(context, false, names, dataNames);
    for (int i = 0; i < count; ++i)
        w->setColumnName(i, i == asciiColumn && !asciiOn ? "" : names[i]);
    setColourPairs(w);
    w->writeHeader();

    const int64_t items = itemCount();
    if (items <= 1)
        return;
    for (int col = 0; col <= n + 7; ++col)
        w->setColumnColour(col, 7);

    Row row;
    // A START sets -1, the acknowledge of the address makes it 0, the first byte goes to D0 and
    // its acknowledge moves on to 1.
    int dataColumn = -1; // unset: the address comes first
    bool tenBit = false, stopSeen = false;
    int tenBitHigh = 0;
    char addressText[32] = {};
    const char* direction = "Wr ";

    // Does nothing without a pending row, so the idle item after a STOP adds no empty one.
    auto flush = [&]() {
        if (!row.pending)
            return;
        w->setTime(row.time);
        w->setCell(0, row.status);
        w->setCell(1, row.address);
        for (int k = 0; k < dataColumns; ++k)
            w->setCell(k + 2, row.data[k]);
        if (asciiOn)
            w->setCell(asciiColumn, row.ascii);
        w->setCell(infoColumn, row.info);
        w->writeRow();
        row.clear();
    };
    auto colourRow = [&](int pair) {
        for (int col = 0; col <= n + 12; ++col)
            w->setColumnColour(col, pair);
    };

    for (int64_t i = 0; i + 1 < items && !abortRequested(context); ++i) {
        const uint32_t code = codes.at(i);
        const int64_t pos = positions.at(i);
        char value[64];
        switch (code >> 28) {
        case kStart:
            flush();
            tenBit = false;
            stopSeen = false;
            if ((code & 0xFF) == 0)
                addressText[0] = 0; // only a repeated START goes on with the address before it
            row.time = pos;
            snprintf(row.status, sizeof row.status, "%s", (code & 0xFF) == 0 ? "Start" : "Repeat Start");
            row.pending = true;
            dataColumn = -1;
            break;
        case kAddr7:
            vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8,
                                       addressText, sizeof addressText);
            break;
        case kTenBitHigh:
            tenBit = true;
            tenBitHigh = int(code & 3);
            break;
        case kTenBitLow:
            // High bits 2 and low byte 0x34 give 0x234, formatted as ten bits. The cell is written
            // again here because the R/W item came before the low byte, when a first START had
            // left the text empty.
            vqplugin::formatValueAscii(context->displayFlags, uint32_t(tenBitHigh << 8) | (code & 0xFF),
                                       context->displayRadix, 10, addressText, sizeof addressText);
            snprintf(row.address, sizeof row.address, "10b(11110) %s %s ", direction, addressText);
            dataColumn = -1; // its acknowledge belongs to the address too
            break;
        case kAddr8:
            direction = (code & 1) ? "Rd " : "Wr ";
            vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8, value,
                                       sizeof value);
            snprintf(row.address, sizeof row.address, "%s %s ", direction, value);
            colourRow((code & 1) ? c.dataRead : c.dataWrite);
            row.ascii[0] = 0;
            row.asciiLength = 0;
            break;
        case kReadWrite:
            direction = (code & 1) ? "Rd " : "Wr ";
            colourRow((code & 1) ? c.dataRead : c.dataWrite);
            if (tenBit)
                snprintf(row.address, sizeof row.address, "10b(11110) %s %s ", direction, addressText);
            else
                snprintf(row.address, sizeof row.address, "%s%s", direction, addressText);
            row.ascii[0] = 0;
            row.asciiLength = 0;
            break;
        case kDataWrite:
        case kDataRead: {
            // The wrap waits for a further byte: with 8 columns the eighth acknowledge leaves
            // dataColumn at 8, and only a ninth byte starts a new row, with empty status and
            // address. A frame of exactly eight bytes stays on one row.
            if (dataColumn >= dataColumns) {
                flush();
                row.time = pos;
                dataColumn = 0;
            }
            if (dataColumn < 0)
                dataColumn = 0;
            vqplugin::formatValueAscii(context->displayFlags, code & 0xFF, context->displayRadix, 8,
                                       row.data[dataColumn], Row::kCell);
            const uint32_t b = code & 0xFF;
            if (row.asciiLength < int(sizeof row.ascii) - 1) {
                row.ascii[row.asciiLength++] = (b < 0x20 || b > 0x7F) ? '.' : char(b);
                row.ascii[row.asciiLength] = 0;
            }
            ++row.dataBytes;
            row.pending = true;
            break;
        }
        case kAck:
            // dataColumn still points at the byte being acknowledged, or is -1 for an address, so
            // the star must be added before the step to the next column.
            if ((code & 1) && showNack) {
                if (dataColumn < 0)
                    appendText(row.address, sizeof row.address, "*");
                else if (dataColumn < dataColumns)
                    appendText(row.data[dataColumn], Row::kCell, "*");
            }
            ++dataColumn;
            break;
        case kStop:
            stopSeen = true;
            flush();
            break;
        default:
            // An idle item also stands before a repeated START, so the next START decides: a
            // repeated one (low byte 1) ends the row without remark, while a first one, or none at
            // all, marks it "No Stop".
            if (row.pending) {
                if (!stopSeen) {
                    int64_t k = i + 1;
                    while (k < items && (codes.at(k) >> 28) != kStart)
                        ++k;
                    if (k >= items || (codes.at(k) & 0xFF) == 0) {
                        snprintf(row.info, sizeof row.info, "No Stop");
                        w->setColumnColour(infoColumn, 14);
                    }
                }
                flush();
            }
            dataColumn = -1;
            break;
        }
    }
    // A row still open when the items end is written too, but marked "No Stop" only if it holds
    // data bytes.
    if (row.pending) {
        if (row.dataBytes > 0 && !stopSeen) {
            snprintf(row.info, sizeof row.info, "No Stop");
            w->setColumnColour(infoColumn, 14);
        }
        flush();
    }
}
