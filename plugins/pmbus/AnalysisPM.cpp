#include "plugins/pmbus/AnalysisPM.h"
#include "plugins/i2c/I2cLines.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "engine/plugins/paSampleCursor.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace pmbus {

using i2c::Appender;
using i2c::nibble;
using i2c::word;

namespace {

// 19 columns and the closing 0 at most.
uint32_t g_columnWidths[20] = {};

uint32_t flagsOf(const DecodeDataSetting* context) {
    return context->settingsFlags & 0xFFu;
}

// Stretch items carry a duration, not a type: with "Timeout Check" the codes
// are read as the stretching display reads them.
bool stretchDisplay(const DecodeDataSetting* context) {
    return (flagsOf(context) & (kFlagStretching | kFlagTimeout)) != 0;
}

// Column indexes of the report layout.
struct Layout {
    bool pec;
    int count;
    int status = 0, address = 1, readWrite = 2, ack = 3, command = 4, commandAck = 5;
    int pecColumn, pecAck, stop, ascii, info;
    explicit Layout(bool withPec) : pec(withPec) {
        pecColumn = withPec ? 14 : -1;
        pecAck = withPec ? 15 : -1;
        stop = withPec ? 16 : 14;
        ascii = stop + 1;
        info = stop + 2;
        count = info + 1;
    }
    static int data(int n) { return 6 + 2 * n; }
    static int dataAck(int n) { return 7 + 2 * n; }
};

int columnNames(const DecodeDataSetting* context, const char** names) {
    const uint32_t f = flagsOf(context);
    int n = 0;
    names[n++] = "Status";
    names[n++] = (f & kFlagEightBit) ? "Address(8b)" : "Address(7b)";
    names[n++] = "Read/Write";
    names[n++] = "Ack";
    names[n++] = "Command/Status Mask";
    names[n++] = "CMD Ack";
    static const char* const data[] = {"D0", "D0 Ack", "D1", "D1 Ack", "D2", "D2 Ack", "D3", "D3 Ack"};
    for (const char* d : data)
        names[n++] = d;
    if (f & kFlagPec) {
        names[n++] = "PEC";
        names[n++] = "PEC Ack";
    }
    names[n++] = "Stop";
    names[n++] = "ASCII";
    names[n++] = "Information";
    return n;
}

} // namespace

Colours colours(const DecodeDataSetting* context) {
    const uint32_t w1 = word(context, kWordColour1), w2 = word(context, kWordColour2);
    return Colours{nibble(w1, 0), nibble(w1, 4), nibble(w1, 8),  nibble(w1, 12), nibble(w2, 0),
                   nibble(w2, 4), nibble(w2, 8), nibble(w2, 12), nibble(w2, 16)};
}

// The words of the I2C decoder's timeout.
static_assert(kWordTimeoutWhole == 3 && kWordTimeoutFraction == 4 && kWordTimeoutScale == 5, "timeout words");
double timeoutMicroseconds(const DecodeDataSetting* context) {
    return i2c::timeoutWordsMicroseconds(context);
}

int32_t dataConv(DecodeDataSetting* context, uint64_t code64, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    context->colourValid = 24;
    text[0] = 0;
    Appender out(text, size);
    const uint32_t code = uint32_t(code64);
    const bool prefix = (context->displayFlags & VQ_DISPLAY_NO_ADDRESS_PREFIX) == 0;
    if (stretchDisplay(context)) {
        if (code == kStretchCode0 || code == kStretchCode1) {
            out.put(prefix ? "Clock stretching" : "Stretching");
            vqplugin::setItemColours(context, code == kStretchCode0 ? 1 : 14);
        }
        return 1;
    }
    const Colours c = colours(context);
    const uint32_t v = (code >> 8) & 0xFF;
    char value[64];
    auto hex = [&](uint32_t x) {
        snprintf(value, sizeof value, "%02X", x);
        out.put(value);
    };
    auto formatted = [&](uint32_t x) {
        const uint32_t radix = context->displayRadix == VQ_RADIX_ASCII ? VQ_RADIX_HEX : context->displayRadix;
        vqplugin::formatValueAscii(context->displayFlags & 0xFF, x, radix, 8, value, sizeof value);
        out.put(value);
    };
    int colour = -1;
    switch (code & 0xFF) {
    case kIdle:
        out.put("Idle");
        context->colourValid = 0;
        return 0;
    case kStart:
        out.put("S");
        colour = c.start;
        break;
    case kRestart:
        out.put("Sr");
        colour = c.restart;
        break;
    case kAddr7:
    case kAddr8:
        if (prefix)
            out.put((code & 0xFF) == kAddr7 ? "Addr(7b):" : "Addr(8b):");
        hex(v);
        colour = c.address;
        break;
    case kRead:
        out.put("Rd");
        colour = c.read;
        break;
    case kWrite:
        out.put("Wr");
        colour = c.write;
        break;
    case kAck:
        out.put("A");
        colour = 10;
        break;
    case kNak:
        out.put("N");
        colour = 14;
        break;
    case kDataRead:
        hex(v);
        colour = c.read;
        break;
    case kDataWrite:
        hex(v);
        colour = c.write;
        break;
    case kCommand:
        if (prefix)
            out.put("Cmd:");
        formatted(v);
        colour = c.command;
        break;
    case kExtended:
        if (prefix)
            out.put("Extended Cmd:");
        formatted(v);
        colour = c.command;
        break;
    case kPecGood:
    case kPecBad:
        if (prefix)
            out.put("PEC:");
        formatted(v);
        if (prefix && (code & 0xFF) == kPecBad)
            out.put("-Error");
        colour = c.pec;
        break;
    case kStop:
        out.put("P");
        colour = c.stop;
        break;
    case kUnknown:
        out.put("UNKNOWN");
        colour = c.start;
        break;
    case kOverlong:
        snprintf(value, sizeof value, prefix ? "Overlong:%u bytes skipped" : "+%u", code >> 8);
        out.put(value);
        colour = 14;
        break;
    default:
        return 1;
    }
    vqplugin::setItemColours(context, colour);
    return 1;
}

int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size) {
    if (!context || !text || size <= 0)
        return 0;
    const char* names[20];
    const int n = columnNames(context, names);
    vqplugin::writeColumnText(text, size, names, n);
    return 1;
}

namespace {

// The glitch filter's width: 1 more than stored, a stored 0 standing for 2.
int32_t storedFilter(const DecodeDataSetting* c) {
    const int f = int((uint32_t(c->settingWords[kWordColour2]) >> 28) & 0xF);
    return f == 0 ? 2 : f + 1;
}

using vqplugin::SettingSlot;
constexpr uint32_t kColours1 = 0x13210u, kColours2 = 0xBAC65u;
const vqplugin::Setting kPmbusSettingRows[] = {
    vqplugin::fixedSetting(vqplugin::flagBits(0), 1, vqplugin::kWrittenByDialog),
    // OK writes the range word whole; DefaultSettings leaves it.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordRange), 0, vqplugin::kWrittenByDialog),
    vqplugin::withTextName(vqplugin::channelSetting("sckChannel", "Clock Channel (SCK)", 0, 0), "sckLabel"),
    vqplugin::withTextName(vqplugin::channelSetting("sdaChannel", "Data Channel (SDA)", 1, 1), "sdaLabel"),
    vqplugin::checkSetting("decodeWithPec", "Decode With PEC", vqplugin::flagBits(1), false),
    vqplugin::checkSetting("eightBit", "8-bit addressing (Include R/W in Address)", vqplugin::flagBits(2), false),
    vqplugin::checkSetting("clockStretching", "Clock Stretching", vqplugin::flagBits(7), false),
    // Its timeout edit beside it (the dialog's hook).
    vqplugin::checkSetting("timeoutCheck", "Timeout Check", vqplugin::flagBits(3), false),
    vqplugin::checkSetting("ignoreGlitch", "Ignore glitch", vqplugin::wordBits(kWordColour1, 16, 4), true),
    // Stored one less than shown (the dialog's hook); DefaultSettings leaves 0.
    vqplugin::writtenBy(vqplugin::readBy(vqplugin::withTextName(vqplugin::numberSetting(
                                                                    "filter", "Filter pulses with <",
                                                                    vqplugin::wordBits(kWordColour2, 28, 4), 2, 2, 7,
                                                                    "sample points"),
                                                                "filterValue"),
                                         storedFilter),
                        vqplugin::kWrittenByDialog),
    vqplugin::writtenBy(vqplugin::rangeFromSetting(kWordRange, 0), vqplugin::kWrittenByDialog),
    vqplugin::writtenBy(vqplugin::rangeToSetting(kWordRange, 4), vqplugin::kWrittenByDialog),
    vqplugin::colourSetting("colourStart", "Start", kWordColour1, 0, kColours1),
    vqplugin::colourSetting("colourAddress", "Address", kWordColour1, 1, kColours1),
    vqplugin::colourSetting("colourWrite", "Write", kWordColour1, 2, kColours1),
    vqplugin::colourSetting("colourRead", "Read", kWordColour1, 3, kColours1),
    vqplugin::colourSetting("colourCommand", "Command", kWordColour2, 0, kColours2),
    vqplugin::colourSetting("colourData", "Data", kWordColour2, 1, kColours2),
    vqplugin::colourSetting("colourAck", "ACK", kWordColour2, 3, kColours2),
    vqplugin::colourSetting("colourStop", "Stop", kWordColour2, 4, kColours2),
    // The PEC colour is kept in the settings but not offered.
    vqplugin::settingOf(vqplugin::SettingKind::Colour, "colourPec", nullptr, vqplugin::wordBits(kWordColour2, 8, 4),
                        vqplugin::nibbleOf(kColours2, 2), SettingSlot::None),
    // The timeout's words, written by OK while "Timeout Check" is checked
    // (the dialog's hook), else kept.
    vqplugin::fixedSetting(vqplugin::wordBits(kWordTimeoutWhole), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordTimeoutFraction), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::wordBits(kWordTimeoutScale), 0, vqplugin::kWrittenByDialog),
    vqplugin::fixedSetting(vqplugin::roleCountBits(), 2, vqplugin::kWrittenByDefaults),
};

} // namespace

// DefaultSettings clears the low flag byte: the dialog then opens on its defaults.
const vqplugin::SettingsDeclaration kSettings = {"PMBus Rev. 1.3.1 Settings",
                                                 kPmbusSettingRows,
                                                 int(std::size(kPmbusSettingRows)),
                                                 0xFF00,
                                                 0,
                                                 1u << kWordColour1 | 1u << kWordColour2,
                                                 vqplugin::flagBits(0),
                                                 1,
                                                 {0, 1, 5, 11},
                                                 "Channel",
                                                 nullptr,
                                                 "",
                                                 false,
                                                 false,
                                                 nullptr,
                                                 nullptr,
                                                 true};
const PmbusSettingIndexes kSettingIndexes = {7, 9, int(std::size(kPmbusSettingRows)) - 4};

void writeDefaults(DecodeDataSetting* context) {
    vqplugin::writeDeclaredDefaults(kSettings, context);
}

uint32_t* columnWidthTable() {
    return g_columnWidths;
}

} // namespace pmbus

using namespace pmbus;

// ---- decode ----

namespace {

enum Phase { None, Address, ReadWrite, Acknowledge, Data };

// A data byte waiting for the end of its segment, when its type is known.
struct PendingByte {
    uint32_t code; // value and index; the type is set at the flush
    int64_t end;
    uint32_t ackCode;
    int64_t ackEnd;
    bool ackSeen;
};

// The CRC-8 step as a table: the CRC is linear, so a step from crc over b is
// the step from 0 over crc ^ b. A bit loop per byte was a twentieth of the decode.
struct PecTable {
    uint8_t next[256];
    PecTable() {
        for (int i = 0; i < 256; ++i)
            next[i] = smbusCrc8(0, uint8_t(i));
    }
};
const PecTable& pecTable() {
    static const PecTable table;
    return table;
}

// Data bytes of the running segment, the skipped ones of an overlong
// segment, and the packet error code over the transaction: a running CRC, so
// a transaction of any length is checked without a byte store.
struct Segment {
    PendingByte pending[kSegmentBytes];
    int pendingCount = 0;
    uint32_t bytes = 0; // bytes of the segment, kept or not
    uint32_t skipped = 0;
    int64_t skippedEnd = 0;
    uint8_t crc = 0, crcBeforeLast = 0, lastPecByte = 0;
    const uint8_t* pecNext = pecTable().next;

    void pecAdd(uint8_t b) {
        crcBeforeLast = crc;
        crc = pecNext[crc ^ b];
        lastPecByte = b;
    }
    // A byte in at its ninth rise p; without frames only counted.
    void store(uint32_t byte, int64_t p, bool frames) {
        const uint32_t index = bytes < 255 ? bytes : 255;
        ++bytes;
        if (!frames)
            return;
        int slot = pendingCount;
        if (pendingCount == kSegmentBytes) {
            // Overlong: the last kept byte gives way, so the final byte (the PEC) stays.
            slot = kSegmentBytes - 1;
            ++skipped;
            skippedEnd = pending[slot].ackSeen ? pending[slot].ackEnd : pending[slot].end;
        } else {
            ++pendingCount;
        }
        pending[slot] = PendingByte{byte << 8 | index << 16, p, 0, p, false};
    }
    // The acknowledge of the last byte, ended by the rise at p.
    void acknowledge(int ackBit, int64_t p) {
        if (pendingCount == 0)
            return;
        PendingByte& b = pending[pendingCount - 1];
        const uint32_t count = bytes < 255 ? bytes : 255;
        b.ackCode = (ackBit ? kNak : kAck) | count << 16;
        b.ackEnd = p;
        b.ackSeen = true;
    }
};

} // namespace

void AnalysisPM::decode(DecodeDataSetting* context) {
    // The bit level is the I2C decoder's.
    int sck, sda;
    i2c::BusCursors bus;
    if (!bus.open(context, &sck, &sda))
        return;
    paSampleCursor &both = bus.both, &sckCursor = bus.clock, &sdaCursor = bus.data;
    const int64_t start = bus.start, end = bus.end;
    const int sckChannel = bus.clockChannel, sdaChannel = bus.dataChannel;
    const uint32_t flags = flagsOf(context);
    const bool pecOn = (flags & kFlagPec) != 0;
    const bool eightBit = (flags & kFlagEightBit) != 0;
    const bool timeout = (flags & kFlagTimeout) != 0;
    // Frame items are not written while clock-low phases are measured.
    const bool frames = !timeout;

    const uint32_t w1 = uint32_t(context->settingWords[kWordColour1]);
    const uint32_t w2 = uint32_t(context->settingWords[kWordColour2]);
    // A width of 1 removes no pulse: the filter is off then as well.
    int64_t filter = ((w1 >> 16) & 0xF) ? int64_t((w2 >> 28) & 0xF) + 1 : 0;
    if (filter < 2)
        filter = 0;
    // Without a sample rate no low phase has a length in time: none is reported.
    double threshold = HUGE_VAL;
    if (timeout && context->sampleRate > 0) {
        const double us = timeoutMicroseconds(context);
        if (std::isfinite(us))
            threshold = us * double(context->sampleRate) / 1e6;
    }

    const int sckByte = sckChannel >> 3, sdaByte = sdaChannel >> 3;
    const uint8_t sckMask = uint8_t(1u << (sckChannel & 7)), sdaMask = uint8_t(1u << (sdaChannel & 7));
    int64_t sdaLastRise = start, sdaLastFall = start;

    // Transaction state.
    bool startPending = false, stopPending = false, open = false, startProcessed = false, anyStart = false;
    int startCount = 0, addressPhases = 0;
    Phase phase = None;
    int bitCount = 0;
    uint32_t shift = 0;
    uint32_t dataType = kDataWrite;
    int readWrite = 0, ackBit = 0;
    bool afterAddress = false;
    uint32_t startCode = kStart;
    int64_t startEnd = 0;
    int64_t stretchFall = -1;

    Segment seg;
    PendingByte* const pending = seg.pending;
    int& pendingCount = seg.pendingCount;
    uint32_t& segmentBytes = seg.bytes;
    uint32_t& skipped = seg.skipped;
    auto pecAdd = [&](uint8_t b) { seg.pecAdd(b); };

    int64_t itemStart = 0;
    // Appends an item ending at `itemEnd` (never before the previous item's end).
    auto put = [&](uint32_t code, int64_t itemEnd) {
        addItem(itemStart, code);
        itemStart = itemEnd > itemStart ? itemEnd : itemStart;
    };
    auto emitItem = [&](uint32_t code, int64_t itemEnd) {
        if (frames)
            put(code, itemEnd);
    };

    auto flushSegment = [&](bool atStop) {
        int last = pendingCount - 1;
        while (last >= 0 && !pending[last].ackSeen)
            --last; // a byte is complete only with the clock after its acknowledge
        const int n = last + 1;
        const uint32_t byte0 = n > 0 ? (pending[0].code >> 8) & 0xFF : 0;
        // The segment's items in one go: the room is checked and the counts are set once.
        paItemWriter out(this->positions, this->codes, 2 * int64_t(n) + 1);
        int64_t from = itemStart;
        auto item = [&](uint32_t code, int64_t itemEnd) {
            out.add(from, code);
            from = itemEnd > from ? itemEnd : from;
        };
        for (int i = 0; i < n; ++i) {
            if (i == kSegmentBytes - 1 && skipped > 0)
                item(kOverlong | (skipped > 0xFFFFFFu ? 0xFFFFFF00u : skipped << 8), seg.skippedEnd);
            uint32_t type;
            if (pecOn && atStop && n > 1 && i == n - 1)
                type = seg.crcBeforeLast == seg.lastPecByte ? kPecGood : kPecBad;
            else if (startCount > 1)
                type = dataType;
            else if (i == 0)
                type = byte0 == 0xFE ? kExtended : kCommand;
            else if (i == 1 && byte0 == 0xFE)
                type = kCommand;
            else
                type = dataType;
            item(pending[i].code | type, pending[i].end);
            item(pending[i].ackCode, pending[i].ackEnd);
        }
        itemStart = from;
        pendingCount = 0;
        segmentBytes = 0;
        skipped = 0;
    };

    // Step of the bit phases at a clock rise; SDA is sampled there.
    auto onRise = [&](int64_t p, uint32_t d) {
        switch (phase) {
        case None:
            break;
        case Address:
            if (bitCount < (eightBit ? 8 : 7)) {
                shift = (shift << 1) | d;
                ++bitCount;
                break;
            }
            emitItem(startCode, startEnd);
            ++addressPhases;
            if (eightBit) {
                emitItem(kAddr8 | (shift & 0xFF) << 8, p);
                pecAdd(uint8_t(shift));
                ackBit = int(d);
                dataType = (shift & 1) ? kDataRead : kDataWrite;
                afterAddress = true;
                phase = Acknowledge;
            } else {
                emitItem(kAddr7 | (shift & 0x7F) << 8, p);
                pecAdd(uint8_t((shift & 0x7F) << 1 | d));
                readWrite = int(d);
                phase = ReadWrite;
            }
            bitCount = 0;
            break;
        case ReadWrite:
            emitItem(readWrite ? kRead : kWrite, p);
            ackBit = int(d);
            dataType = readWrite ? kDataRead : kDataWrite;
            afterAddress = true;
            phase = Acknowledge;
            break;
        case Acknowledge:
            if (afterAddress) {
                emitItem(ackBit ? kNak : kAck, p);
            } else {
                seg.acknowledge(ackBit, p);
            }
            afterAddress = false;
            shift = d;
            bitCount = 1;
            phase = Data;
            break;
        case Data:
            if (bitCount < 8) {
                shift = (shift << 1) | d;
                ++bitCount;
                break;
            }
            seg.store(shift & 0xFF, p, frames);
            pecAdd(uint8_t(shift));
            ackBit = int(d);
            bitCount = 0;
            phase = Acknowledge;
            break;
        }
    };

    constexpr int kBatch = 256;
    // After the last change, where the next record begins and, for the data
    // bytes' run, that position again; a state behind the last for that run to read.
    int64_t positions[kBatch + 2];
    uint8_t states[kBatch + 1][16] = {};
    int batchCount = 0, k = 0;

    const i2c::RiseRun riseRun(positions, states, {sckByte, sckMask, sdaByte, sdaMask}, filter, INT64_MAX);

    // From change k of the batch on, the changes up to the next START or
    // STOP, possible glitch or the batch end (behind the last change a next
    // position equal to the one before it, which reads as a glitch), with
    // the levels and the bits a rise only shifts in kept in registers; the
    // data bytes' ends and acknowledges are taken here, the other rises take
    // the state machine's step. Returns the index it stopped at. Out of line:
    // the loop needs the registers the decode holds.
    auto frameRun = [&](int first, auto oneByte) __attribute__((noinline)) {
        using namespace i2c::detail;
        const uint16_t* const table = riseRun.entries;
        const uint16_t* const rows = riseRun.rows;
        const ptrdiff_t dataOffset = sdaByte - sckByte;
        auto levels = [&](const uint8_t* c) __attribute__((always_inline)) {
            return oneByte ? unsigned(c[0])
                           : unsigned((c[0] & sckMask) != 0) | unsigned((c[dataOffset] & sdaMask) != 0) << 1;
        };
        // Changes lie a sample apart at least: a filter of 1 drops none and still sees the batch end.
        const int64_t near = filter > 0 ? filter : 1;
        auto limitOf = [&] { return phase == Data ? 8 : phase == Address ? (eightBit ? 8 : 7) : 0; };
        int limit = limitOf();
        int left = limit ? limit - bitCount : 0; // rises before the next step
        const unsigned firstRow = unsigned(sck | sda << 1) << 8;
        unsigned row = firstRow;
        uint32_t bits = shift;
        const int64_t* at = positions + first;
        const uint8_t* clock = &states[first][sckByte];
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
            const unsigned rise = e & kRise;
            if ((left -= int(rise)) >= 0) {
                bits = bits << rise | e >> 15;
                continue;
            }
            const int64_t p = at[0];
            const uint32_t d = e >> 15;
            if (phase == Data) { // the ninth rise: the byte is in, d is its acknowledge
                seg.store(bits & 0xFF, p, true);
                seg.pecAdd(uint8_t(bits));
                ackBit = int(d);
                bitCount = 0;
                phase = Acknowledge;
                limit = left = 0;
                continue;
            }
            if (phase == Acknowledge && !afterAddress) { // the next byte's first bit
                seg.acknowledge(ackBit, p);
                bits = d;
                bitCount = 1;
                phase = Data;
                limit = 8;
                left = 7;
                continue;
            }
            shift = bits;
            if (limit)
                bitCount = limit;
            onRise(p, d);
            bits = shift;
            limit = limitOf();
            left = limit ? limit - bitCount : 0;
        }
        const int stop = int(at - positions);
        sck = int(row >> 8 & 1);
        sda = int(row >> 9);
        shift = bits;
        if (limit)
            bitCount = limit - left;
        // The data line's last edges, read back from the levels.
        bool riseFound = false, fallFound = false;
        unsigned after = row >> 9;
        for (int i = stop - 1; i >= first && !(riseFound && fallFound); --i) {
            const unsigned before = i > first ? unsigned((states[i - 1][sdaByte] & sdaMask) != 0) : firstRow >> 9;
            if (before != after) {
                if (after && !riseFound) {
                    sdaLastRise = positions[i];
                    riseFound = true;
                } else if (!after && !fallFound) {
                    sdaLastFall = positions[i];
                    fallFound = true;
                }
            }
            after = before;
        }
        return stop;
    };

    paProgress progress(context, start, end, 0);
    while ((batchCount = both.nextChanges(positions, states, kBatch)) > 0) {
        if (!progress.update(positions[0]))
            return; // aborted: the arrays keep what was appended
        positions[batchCount] = both.current();
        positions[batchCount + 1] = positions[batchCount];
        for (k = 0; k < batchCount; ++k) {
            // Most changes lie between a START and a STOP: a run of their own.
            if (frames && !startPending && !stopPending && phase != None) {
                k = riseRun.oneByte ? frameRun(k, std::true_type()) : frameRun(k, std::false_type());
                if (k == batchCount)
                    break;
            } else {
                // Bits a rise only shifts in: those of a data byte, and of an address before its last.
                const int shiftLimit = phase == Data ? 8 : phase == Address ? (eightBit ? 8 : 7) : 0;
                if (bitCount < shiftLimit && !(timeout && open) && !startPending && !stopPending) {
                    int64_t lastRise = 0; // PMBus has no idle limit
                    k = i2c::shiftBits<true>(positions, states, k, batchCount,
                                             {sckByte, sckMask, sdaByte, sdaMask}, shiftLimit, filter,
                                             INT64_MAX,
                                             {sck, sda, bitCount, shift, lastRise, sdaLastRise, sdaLastFall});
                    if (k == batchCount)
                        break;
                }
            }
            const int64_t p = positions[k];
            const i2c::Edges e =
                i2c::changeEdges(states[k], {sckByte, sckMask, sdaByte, sdaMask}, p, positions[k + 1], filter,
                                 sckCursor, sdaCursor, sck, sda, sdaLastRise, sdaLastFall);
            const bool sckRise = e.clockRise, sckFall = e.clockFall, sdaRise = e.dataRise,
                       sdaFall = e.dataFall;
            if (!sckRise && !sckFall && !sdaRise && !sdaFall)
                continue;

            if (timeout && open) {
                if (sckFall) {
                    stretchFall = p;
                } else if (sckRise && stretchFall >= 0 && double(p - stretchFall) >= threshold) {
                    const int64_t low = p - stretchFall;
                    put(kIdle, stretchFall);
                    put(low > int64_t(0xFFFFFFFF) ? 0xFFFFFFFFu : uint32_t(low), p);
                }
            }

            if (sck && !sckRise) {
                if (sdaFall) {
                    startPending = true;
                    open = true;
                } else if (sdaRise) {
                    // A START that never clocked ends here with the STOP.
                    startPending = false;
                    stopPending = true;
                }
            }

            if (startPending && sckRise) {
                if (frames) {
                    flushSegment(false);
                    emitItem(kIdle, sdaLastFall);
                    startCode = startProcessed ? kRestart : kStart;
                    startEnd = p;
                }
                startProcessed = true;
                anyStart = true;
                ++startCount;
                segmentBytes = 0;
                pendingCount = 0;
                skipped = 0;
                phase = Address;
                bitCount = 0;
                shift = 0;
                startPending = false;
            }

            if (stopPending && !startPending) {
                if (frames && startProcessed) {
                    flushSegment(true);
                    if ((phase == Address || phase == Data) && bitCount >= 2)
                        emitItem(kIdle, sdaLastFall);
                    emitItem(addressPhases ? kStop : kIdle, sdaLastRise);
                }
                phase = None;
                seg.crc = seg.crcBeforeLast = seg.lastPecByte = 0;
                startProcessed = false;
                startCount = 0;
                addressPhases = 0;
                open = false;
                stopPending = false;
                stretchFall = -1;
            }

            if (sckRise)
                onRise(p, uint32_t(sda));
        }
    }
    if (!anyStart)
        return; // no transaction: no items
    if (frames)
        flushSegment(false);
    put(kIdle, end);
    addItem(end, kIdle); // closes the code array
}

void AnalysisPM::updateColumnWidths(DecodeDataSetting* context) {
    const bool pec = (flagsOf(context) & kFlagPec) != 0;
    uint32_t* w = g_columnWidths;
    int n = 0;
    for (uint32_t v : {70u, 90u, 90u, 40u, 180u})
        w[n++] = v;
    for (int i = 0; i < 9; ++i)
        w[n++] = 50;
    if (pec) {
        w[n++] = 70;
        w[n++] = 50;
    }
    w[n++] = 50;
    w[n++] = 70;
    w[n++] = 200;
    while (n < 20)
        w[n++] = 0;
}

// ---- report ----

namespace {

// Two upper-case hex digits of v's low byte, as "%02X" writes them, and what follows; returns the end.
char* hexByte(char* out, uint32_t v, const char* after = "") {
    static const char digits[] = "0123456789ABCDEF";
    *out++ = digits[(v >> 4) & 0xF];
    *out++ = digits[v & 0xF];
    while ((*out = *after++) != 0)
        ++out;
    return out;
}

} // namespace

void AnalysisPM::writeReport(paReportWriter* w, DecodeDataSetting* context) {
    const uint32_t flags = flagsOf(context);
    const Layout L((flags & kFlagPec) != 0);
    const char* names[20];
    const int count = columnNames(context, names);
    for (int i = 0; i < count; ++i)
        w->setColumnName(i, names[i]);
    for (int p = 0; p < paReportWriter::kMaxPairs; ++p)
        w->setColourPair(p, vqplugin::textColour(p), vqplugin::backgroundColour(p));
    for (int col = 0; col < L.count; ++col)
        w->setColumnColour(col, 7);
    w->writeHeader();
    // Clock-low phases are durations, not frame items: no rows of frames.
    if (flags & kFlagTimeout)
        return;
    const int64_t items = itemCount();
    if (items <= 1)
        return;
    const Colours c = colours(context);

    enum Kind { kNone, kAddress, kData, kCmd, kExt, kPec };
    Kind lastKind = kNone;
    int lastDataColumn = 0;
    int cells = 0;
    bool timeSet = false;
    int transactionBytes = 0, rowBytes = 0;
    uint8_t lastCommand = 0;
    bool reading = false;
    uint8_t segment[kSegmentBytes];
    int segmentCount = 0;
    char ascii[256] = {};
    int asciiLength = 0;
    VoutMode vout;
    int64_t pos = 0;

    uint32_t coloured = 0; // columns whose colour a cell set since the last row
    auto cell = [&](int column, const char* text, int pair) {
        if (column < 0)
            return;
        if (!timeSet) {
            w->setTime(pos);
            timeSet = true;
        }
        w->setCell(column, text);
        w->setColumnColour(column, pair);
        coloured |= 1u << column;
        ++cells;
    };
    auto emitRow = [&](bool withAscii) {
        if (withAscii && asciiLength > 0)
            cell(L.ascii, ascii, 7);
        w->writeRow();
        // Back to the default colour: only the columns a cell gave one can differ.
        for (; coloured; coloured &= coloured - 1)
            w->setColumnColour(__builtin_ctz(coloured), 7);
        cells = 0;
        timeSet = false;
        rowBytes = 0;
    };
    auto clearAscii = [&] {
        ascii[0] = 0;
        asciiLength = 0;
    };
    auto infoRow = [&](const char* text) {
        cell(L.info, text, 7);
        emitRow(false);
    };

    // The finished arrays read in place, a host stream through at(); the
    // abort word read at every item without a call.
    const bool inPlace = codes.isMapped() && !codes.isStream() && positions.isMapped() && !positions.isStream() &&
                         codes.count() >= items && positions.count() >= items;
    const uint32_t* const codeView = inPlace ? static_cast<const uint32_t*>(codes.rawView()) : nullptr;
    const int64_t* const positionView = inPlace ? static_cast<const int64_t*>(positions.rawView()) : nullptr;
    const volatile int32_t* const abortWord = context->abortFlag;
    char text[128];
    for (int64_t i = 0; i + 1 < items && !(abortWord && __atomic_load_n(abortWord, __ATOMIC_RELAXED)); ++i) {
        const uint32_t code = codeView ? codeView[i] : codes.at(i);
        pos = positionView ? positionView[i] : positions.at(i);
        const uint32_t type = code & 0xFF;
        const uint32_t v = (code >> 8) & 0xFF;
        switch (type) {
        case kStart:
        case kRestart:
            if (cells > 0)
                emitRow(true);
            clearAscii();
            cell(L.status, type == kStart ? "Start" : "Re-start", type == kStart ? c.start : c.restart);
            transactionBytes = 0;
            rowBytes = 0;
            segmentCount = 0;
            lastKind = kNone;
            break;
        case kAddr7:
        case kAddr8:
            hexByte(text, v, " ");
            cell(L.address, text, c.address);
            if (type == kAddr8) {
                reading = (v & 1) != 0;
                cell(L.readWrite, reading ? "Rd " : "Wr ", reading ? c.read : c.write);
                clearAscii();
            }
            lastKind = kAddress;
            break;
        case kRead:
        case kWrite:
            reading = type == kRead;
            cell(L.readWrite, reading ? "Read" : "Write", reading ? c.read : c.write);
            if (reading) {
                w->setColumnColour(L.command, 7);
                w->setColumnColour(L.commandAck, 7);
            }
            break;
        case kAck:
        case kNak: {
            const char* t = type == kAck ? "A" : "N";
            const int pair = type == kAck ? 10 : 14;
            switch (lastKind) {
            case kAddress:
                cell(L.ack, t, pair);
                break;
            case kCmd:
            case kExt:
                cell(L.commandAck, t, pair);
                break;
            case kPec:
                cell(L.pecAck, t, pair);
                break;
            case kData:
                cell(Layout::dataAck(lastDataColumn), t, pair);
                break;
            case kNone:
                break;
            }
            if (lastKind == kExt)
                emitRow(true); // the extended command follows in a row of its own
            else if (lastKind == kData && rowBytes >= 4)
                emitRow(false); // further bytes go on in D0 of a new row
            break;
        }
        case kDataRead:
        case kDataWrite:
            lastDataColumn = transactionBytes % 4;
            hexByte(text, v);
            cell(Layout::data(lastDataColumn), text, type == kDataRead ? c.read : c.write);
            if (asciiLength < int(sizeof ascii) - 1) {
                ascii[asciiLength++] = (v < 0x20 || v > 0x7E) ? '.' : char(v);
                ascii[asciiLength] = 0;
            }
            if (segmentCount < kSegmentBytes)
                segment[segmentCount++] = uint8_t(v);
            ++transactionBytes;
            ++rowBytes;
            lastKind = kData;
            break;
        case kCommand: {
            // Command names are short: the text never reaches the buffer's end.
            const char* name = commandName(uint8_t(v));
            const size_t length = strlen(name);
            memcpy(text, name, length);
            memcpy(text + length, " (", 2);
            hexByte(text + length + 2, v, ")");
            cell(L.command, text, c.command);
            lastCommand = uint8_t(v);
            lastKind = kCmd;
            break;
        }
        case kExtended:
            memcpy(text, "EXTENDED (", 10);
            hexByte(text + 10, v, ")");
            cell(L.command, text, c.command);
            lastCommand = uint8_t(v);
            lastKind = kExt;
            break;
        case kPecGood:
        case kPecBad:
            hexByte(text, v, type == kPecGood ? "" : " error");
            cell(L.pecColumn, text, c.pec);
            lastKind = kPec;
            break;
        case kStop: {
            if (cells == 0)
                break;
            cell(L.stop, "P", c.stop);
            if (asciiLength > 0)
                cell(L.ascii, ascii, 7);
            char info[kDescribeSize];
            info[0] = 0;
            pmbusDescribeData(lastCommand, reading, segment, segmentCount, info, sizeof info, vout);
            // One piece per "/": the first in this row, each further one that
            // ends with "/" in a row of its own; text after the last "/" is dropped.
            const char* piece = info;
            const char* slash = strchr(piece, '/');
            bool first = true;
            do {
                const size_t len = slash ? size_t(slash - piece) : strlen(piece);
                const size_t kept = len < 127 ? len : 127;
                memcpy(text, piece, kept);
                text[kept] = 0;
                if (first)
                    cell(L.info, text, 7), emitRow(false);
                else
                    infoRow(text);
                first = false;
                if (!slash)
                    break;
                piece = slash + 1;
                slash = strchr(piece, '/');
            } while (slash);
            clearAscii();
            segmentCount = 0;
            transactionBytes = 0;
            lastKind = kNone;
            break;
        }
        case kOverlong:
            if (cells > 0)
                emitRow(false);
            snprintf(text, sizeof text, "Overlong segment: %u bytes skipped", code >> 8);
            infoRow(text);
            break;
        default:
            if (cells > 0)
                emitRow(false);
            segmentCount = 0;
            break;
        }
    }
    if (cells > 0)
        emitRow(false);
}
