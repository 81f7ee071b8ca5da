#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/hid_over_i2c/HidMultiCursor.h"
#include "plugins/hid_over_i2c/HidReport.h"

#include <cstring>
#include <limits>

namespace hidi2c {

namespace {

enum State { kIdle, kAddress, kRw, kAck, kData, kDataAck };
enum AddressMode { k7Bit, k8Bit, k10Bit };

// Glitch look-ahead: cursor steps per edge.
constexpr int kGlitchLookAhead = 15;
constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

int64_t selectorPosition(const vqplugin::DecodeParams* p, uint32_t selector) {
    return selector < 7 ? int64_t(p->positions[selector]) : 0;
}

int channelOf(const vqplugin::DecodeParams* p, int role, int fallback) {
    const int c = p->roles[role];
    return c >= 0 && c <= 127 ? c : fallback;
}

int bitOf(const uint8_t st[16], int channel) {
    return (st[channel >> 3] >> (channel & 7)) & 1;
}

// A batch of cursor 0's changes. The glitch look-ahead reads the changes
// ahead in it: the first one where the line differs is the line's next
// change, so the line's own cursor is stepped only when the filter window
// runs past the batch, instead of walking the capture three times.
// One slot more than a fetch: the last change of a batch is held over to the
// next one, where the change after it tells whether it is near.
struct Batch {
    static constexpr int kSize = 256;
    int64_t at[kSize + 1];
    uint8_t states[kSize + 1][16];
    // SCL bit 0, SDA bit 1, bit 2 set where the next change is within the filter window
    uint8_t levels[kSize + 1];
    int got = 0;

    // True when the line, at `level` after change i, changes again less than
    // `width` samples after it.
    bool isGlitch(int i, int channel, int cursor, int level, int64_t width) const {
        const int64_t pos = at[i];
        for (int j = i + 1; j < got; ++j) {
            if (at[j] - pos >= width)
                return false;
            if (bitOf(states[j], channel) != level)
                return true;
        }
        uint8_t st[16];
        int64_t next = 0;
        for (int step = 0; step < kGlitchLookAhead; ++step) {
            if (!(step ? multiCursorNext(cursor, &next, st)
                       : multiCursorSeek(cursor, &pos, st) && multiCursorNext(cursor, &next, st)))
                return false;
            if (next > pos)
                return next - pos < width;
        }
        return false;
    }
};

// The walk's bus variables, those a quiet run reads and moves.
struct Bus {
    int scl, sda;
    uint32_t acc;
    int bitCount;
    int64_t lastSclRise, lastSdaRise;
    State state;
    uint32_t ack;
};

// What a change is to a quiet run, by its levels byte (SCL bit 0, SDA bit 1,
// bit 2 an edge the filter may drop) and the levels before it: index
// before << 3 | levels. A rise is quiet only where the run knows the clock's
// step, which it checks itself.
enum : uint8_t { kQuietRise = 1, kQuietDataRise = 2, kLoud = 4 };
constexpr uint8_t quietKind(int index) {
    const int after = index & 3, near = (index >> 2) & 1, before = (index >> 3) & 3;
    const int sclMoved = (before ^ after) & 1, sdaMoved = ((before ^ after) >> 1) & 1;
    const int rise = sclMoved & after & 1;
    const bool loud = (sclMoved & sdaMoved) || (sdaMoved & before & 1) || near;
    return uint8_t((loud ? kLoud : 0) | (rise ? kQuietRise : 0) |
                   (sdaMoved & (after >> 1) ? kQuietDataRise : 0));
}
struct QuietKinds {
    uint8_t k[32];
    constexpr QuietKinds() : k() {
        for (int i = 0; i < 32; ++i)
            k[i] = quietKind(i);
    }
};
constexpr QuietKinds kQuietKinds;

// The items a quiet run appends: at most one a change.
struct QuietItems {
    uint32_t codes[Batch::kSize + 1];
    int64_t at[Batch::kSize + 1];
    int count;
};

// From change b up to `end`, the changes that raise no condition: the clock falling,
// data moving under a low clock, the clocks of data bytes and of the
// acknowledges before them (whose items go to `out`) and those of an
// address's bits before its last (up to `addressBits`, none while a second
// address byte is due), each with no edge the filter could drop. Returns the first change that is none of
// these. Out of line, so that its loop keeps its locals in registers.
__attribute__((noinline)) int quietRun(const Batch& batch, int b, int end, Bus& r, bool read,
                                       bool secondPending, int addressBits, QuietItems& out) {
    int prev = r.scl | r.sda << 1, bitCount = r.bitCount;
    State state = r.state;
    const bool dataOpen = state == kData || state == kDataAck;
    // An address gathers its bits the newest lowest already.
    const bool addressOpen = state == kAddress && !secondPending;
    // The bits of the byte so far, the newest lowest.
    uint32_t bits = dataOpen ? r.acc >> (8 - bitCount) : addressOpen ? r.acc : 0;
    uint32_t ack = r.ack;
    const uint32_t dataKind = read ? kKindReadData : kKindWriteData;
    // An address acknowledge leads to data only without a second address byte.
    const bool ackToData = !secondPending;
    const int first = b, firstPrev = prev;
    const int got = end;
    const int64_t* at = batch.at;
    const uint8_t* levels = batch.levels;
    // The rises that take a bit pass without a branch; the others (a byte's
    // end, an acknowledge, a clock outside data) while bitCount reaches this.
    int limit = state == kData ? 8 : addressOpen ? addressBits : 0;
    int n = 0;
    for (;;) {
        // The bits alone in a loop of their own, so that its variables keep
        // the registers and those of a byte's end wait in memory.
        int now = 0, kind = kLoud;
        for (; b < got; ++b) {
            now = levels[b];
            kind = kQuietKinds.k[prev << 3 | now];
            const int rise = kind & kQuietRise;
            if ((kind & kLoud) | (rise & int(bitCount >= limit)))
                break;
            bits = bits << rise | uint32_t(rise & (now >> 1));
            bitCount += rise;
            prev = now;
        }
        if (b == got || (kind & kLoud))
            break;
        // A rise alone: SDA stays.
        const uint32_t bit = uint32_t(now >> 1);
        const int64_t pos = at[b];
        if (state == kData) {
            out.codes[n] = item(dataKind, bits);
            out.at[n++] = pos;
            ack = bit;
            state = kDataAck;
            limit = 0;
        } else if (state == kDataAck || (state == kAck && ackToData)) {
            out.codes[n] = item(state == kAck ? kKindAddrAck : kKindDataAck, ack);
            out.at[n++] = pos;
            bits = bit;
            bitCount = 1;
            state = kData;
            limit = 8;
        } else {
            break;
        }
        prev = now;
        ++b;
    }
    // The run's last rises, looked for back from its end once a run: kept
    // a change, they were a chain through memory that held the loop back.
    bool sclSeen = false, sdaSeen = false;
    for (int j = b - 1; j >= first && !(sclSeen && sdaSeen); --j) {
        const int kind = kQuietKinds.k[(j > first ? levels[j - 1] : firstPrev) << 3 | levels[j]];
        if (!sclSeen && (kind & kQuietRise)) {
            r.lastSclRise = at[j];
            sclSeen = true;
        }
        if (!sdaSeen && (kind & kQuietDataRise)) {
            r.lastSdaRise = at[j];
            sdaSeen = true;
        }
    }
    r.scl = prev & 1;
    r.sda = prev >> 1;
    if (state == kData || state == kDataAck) {
        r.acc = bits << (8 - bitCount);
        r.bitCount = bitCount;
    } else if (addressOpen) {
        r.acc = bits;
        r.bitCount = bitCount;
    }
    r.state = state;
    r.ack = ack;
    out.count = n;
    return b;
}
} // namespace

void HidOverI2cDecoder::interpretTransactions() {
    const uint32_t mode = m_params ? uint32_t(m_params->settingWords[kWordMode]) : 0;
    m_interpreter.run(interCodes, interPositions, &m_interpreted, m_formats, mode, resultCodes,
                      resultPositions);
}

paReportSection* HidOverI2cDecoder::buildHidReport(vqplugin::DecodeParams* params) {
    if (m_report) {
        m_report->close();
        m_report = nullptr;
    }
    if (resultCodes.count() == 0)
        return nullptr;
    if (vqplugin::reportOpen(resultCodes.count() / 3, true))
        writeReport(params, m_formats, resultCodes, resultPositions);
    m_report = vqplugin::reportClose();
    return m_report;
}

void HidOverI2cDecoder::release() {
    m_formats.clear();
    if (m_report) {
        m_report->close();
        m_report = nullptr;
    }
    interCodes.freeAll();
    interPositions.freeAll();
    resultCodes.freeAll();
    resultPositions.freeAll();
    m_interpreted = 0;
}

bool HidOverI2cDecoder::runAnalysis(vqplugin::DecodeParams* params) {
    m_params = params;
    // Emptied first, so a stop request leaves no items of the last decode.
    interCodes.removeAll();
    interPositions.removeAll();
    resultCodes.removeAll();
    resultPositions.removeAll();
    m_interpreted = 0;
    m_interpreter.reset();
    if (!params || (vqplugin::checkAbort() & 1))
        return false;
    const uint32_t range = uint32_t(params->settingWords[kWordRange]);
    // Seven positions: a selector past them stands for the buffer head or tail.
    m_fromSelector = (range & 0xF) < 7 ? range & 0xF : 0;
    m_toSelector = ((range >> 4) & 0xF) < 7 ? (range >> 4) & 0xF : 0;
    m_rangeStart = m_fromSelector ? selectorPosition(params, m_fromSelector) : 0;
    m_rangeEnd = m_toSelector ? selectorPosition(params, m_toSelector) : int64_t(params->positions[0]);

    const int64_t starts[3] = {m_rangeStart, m_rangeStart, m_rangeStart};
    const int64_t ends[3] = {m_rangeEnd, m_rangeEnd, m_rangeEnd};
    if (!multiCursorOpen(3, starts, ends)) {
        multiCursorClose();
        return false;
    }
    const int scl = channelOf(params, 0, 0);
    const int sda = channelOf(params, 1, 1);
    for (int i = 0; i < 3; ++i)
        multiCursorClearChannels(i);
    multiCursorAddChannel(0, scl);
    multiCursorAddChannel(0, sda);
    multiCursorAddChannel(1, scl);
    multiCursorAddChannel(2, sda);
    // The cursors raise an open start to the capture's.
    m_rangeStart = multiCursorRangeStart(0);
    decodeBus(params);
    multiCursorClose();
    return resultCodes.count() > 0 && resultCodes.count() == resultPositions.count();
}

bool HidOverI2cDecoder::decodeBus(vqplugin::DecodeParams* params) {
    m_formats.clear();
    if (!loadCustomFormats(m_formats, params) && writeDefaultCustomFormats())
        loadCustomFormats(m_formats, params);

    vqplugin::setProgressRange(0, 500, m_rangeEnd - m_rangeStart + 1);

    const uint32_t mode = uint32_t(params->settingWords[kWordMode]);
    const AddressMode addressMode = (mode & kMode8Bit) ? k8Bit : (mode & kMode10Bit) ? k10Bit : k7Bit;
    const int64_t glitchWidth = (mode & kModeIgnoreGlitch) ? int64_t(mode >> 28) + 1 : 0;
    const bool duration = (params->settingsFlags & kFlagDuration) != 0;
    const bool emit = !duration;
    // The address bits a quiet run may take: all but the one that ends it.
    const int addressBits = addressMode == k8Bit ? 8 : 7;
    const int sclCh = channelOf(params, 0, 0);
    const int sdaCh = channelOf(params, 1, 1);

    uint8_t st[16] = {};
    uint8_t la[16];
    int64_t pos = m_rangeStart;
    multiCursorSeek(1, &pos, la);
    multiCursorSeek(2, &pos, la);
    const bool any = multiCursorSeek(0, &pos, st);
    Batch batch;
    QuietItems quiet;
    Bus bus{bitOf(st, sclCh), bitOf(st, sdaCh), 0, 0, -1, -1, kIdle, 0};
    const int sclByte = sclCh >> 3, sdaByte = sdaCh >> 3;
    const uint8_t sclMask = uint8_t(1u << (sclCh & 7)), sdaMask = uint8_t(1u << (sdaCh & 7));
    // A state byte's SCL and SDA bits in a batch's levels form; both from
    // one byte where the two lines share it.
    const bool oneByte = sclByte == sdaByte;
    uint8_t sclLevel[256], sdaLevel[256];
    for (int v = 0; v < 256; ++v) {
        sclLevel[v] = uint8_t(((v & sclMask) ? 1 : 0) | (oneByte && (v & sdaMask) ? 2 : 0));
        sdaLevel[v] = (v & sdaMask) ? 2 : 0;
    }

    int64_t startFall = -1, stopRise = -1;
    int64_t durationFall = 0;
    bool startFlag = false, stopFlag = false, transactionOpen = false, inTransfer = false;
    bool secondPending = false, firstStartSeen = false, read = false;
    int itemCount = 0;
    uint32_t rw = 0;
    uint32_t pendingCode = 0;
    int64_t pendingPos = 0;

    auto append = [&](uint32_t code, int64_t at) {
        interCodes.append(code);
        interPositions.append(at);
    };

    batch.got = 0;
    // The batch's last change waits at slot 0 for the next fetch; at the end
    // or on a stop it is walked alone, as the fetch it belonged to left it.
    int held = 0;
    while (any) {
        // The host is asked for a stop and given progress once a batch.
        int fetched = multiCursorNextBatch(0, batch.at + held, batch.states + held, Batch::kSize);
        const bool last = fetched <= 0 || (vqplugin::checkAbort() & 2);
        if (last) {
            if (!held)
                break;
            fetched = 0;
        } else {
            vqplugin::setProgress(batch.at[held + fetched - 1] - m_rangeStart);
        }
        const int got = batch.got = held + fetched;
        const int end = last ? got : got - 1;
        // Bit 2 marks a change whose next one is within the filter window;
        // the batch's last is marked, as its next is not known yet.
        const int64_t* const at = batch.at;
        uint8_t* const levels = batch.levels;
        if (oneByte) {
            for (int b = 0; b < got; ++b)
                levels[b] = sclLevel[batch.states[b][sclByte]];
        } else {
            for (int b = 0; b < got; ++b)
                levels[b] = uint8_t(sclLevel[batch.states[b][sclByte]] | sdaLevel[batch.states[b][sdaByte]]);
        }
        if (glitchWidth) {
            // Low halves only, so the loop runs in vector lanes: a gap of
            // 2^32 and more may look near, which costs a slow step, no item.
            const uint32_t width = uint32_t(glitchWidth);
            for (int b = 0; b + 1 < got; ++b)
                levels[b] |= uint8_t(int(uint32_t(at[b + 1]) - uint32_t(at[b]) < width) << 2);
            levels[got - 1] |= 4;
        }
        for (int b = 0; b < end; ++b) {
            if (!duration && !startFlag && !stopFlag) {
                b = quietRun(batch, b, end, bus, read, secondPending, addressBits, quiet);
                if (quiet.count) {
                    interCodes.append(quiet.codes, quiet.count);
                    interPositions.append(quiet.at, quiet.count);
                }
                if (b == end)
                    break;
            }
            pos = batch.at[b];
            const uint8_t* cur = batch.states[b];
            int newScl = bitOf(cur, sclCh);
            int newSda = bitOf(cur, sdaCh);
            if (glitchWidth && newScl != bus.scl && batch.isGlitch(b, sclCh, 1, newScl, glitchWidth))
                newScl = bus.scl;
            if (glitchWidth && newSda != bus.sda && batch.isGlitch(b, sdaCh, 2, newSda, glitchWidth))
                newSda = bus.sda;
            const bool sclRise = !bus.scl && newScl, sclFall = bus.scl && !newScl;
            const bool sdaRise = !bus.sda && newSda, sdaFall = bus.sda && !newSda;
            bus.scl = newScl;
            bus.sda = newSda;
            if (sclRise)
                bus.lastSclRise = pos;
            if (sdaRise)
                bus.lastSdaRise = pos;

            if (duration && transactionOpen) {
                if (sclFall)
                    durationFall = pos;
                if (sclRise && durationFall > 0) {
                    const int64_t low = pos - durationFall;
                    append(item(kKindDuration), durationFall);
                    append(low >= 0xFFFFFFFFll ? 0xFFFFFFFFu : uint32_t(low), pos);
                }
            }

            if (bus.scl && !sclRise) {
                // A stop seen while a start waits for its clock is held back
                // behind it, and SDA moves on meanwhile: each condition keeps
                // the edge that raised its flag.
                if (sdaFall && !startFlag)
                    startFall = pos;
                else if (sdaRise && !stopFlag)
                    stopRise = pos;
                if (sdaFall)
                    startFlag = true;
                else if (sdaRise)
                    stopFlag = true;
            }

            bool clocked = sclRise;
            if (startFlag) {
                transactionOpen = true;
                if (!sclRise)
                    clocked = false;
                else {
                    if (!firstStartSeen) {
                        firstStartSeen = true;
                        if (emit)
                            interPositions.append(0);
                    }
                    if (!inTransfer) {
                        if (emit)
                            append(item(kKindIdle), startFall);
                        pendingCode = item(kKindStart, 0);
                    } else {
                        pendingCode = item(kKindStart, 1);
                    }
                    pendingPos = pos;
                    inTransfer = true;
                    startFlag = false;
                    itemCount = 0;
                    bus.bitCount = 0;
                    bus.acc = 0;
                    secondPending = false;
                    bus.state = kAddress;
                }
            } else if (stopFlag) {
                stopFlag = false;
                if (inTransfer) {
                    if (emit)
                        append(itemCount ? item(kKindStop) : item(kKindIdle), stopRise);
                    bus.state = kIdle;
                    inTransfer = false;
                    transactionOpen = false;
                }
            }

            if (clocked && bus.state != kIdle) {
                const uint32_t bit = uint32_t(bus.sda);
                switch (bus.state) {
                case kAddress:
                    if (secondPending) {
                        if (bus.bitCount < 8) {
                            bus.acc |= bit << (7 - bus.bitCount);
                            ++bus.bitCount;
                        } else {
                            if (emit)
                                append(item(kKindAddr10Second, bus.acc), pos);
                            bus.ack = bit;
                            secondPending = false;
                            bus.state = kAck;
                        }
                    } else if (addressMode == k8Bit) {
                        if (bus.bitCount < 8) {
                            bus.acc = bus.acc << 1 | bit;
                            ++bus.bitCount;
                        } else {
                            if (emit) {
                                append(pendingCode, pendingPos);
                                append(item(kKindAddr8, bus.acc), pos);
                            }
                            ++itemCount;
                            read = (bus.acc & 1) != 0;
                            bus.ack = bit;
                            bus.state = kAck;
                        }
                    } else if (bus.bitCount < 7) {
                        bus.acc = bus.acc << 1 | bit;
                        ++bus.bitCount;
                    } else {
                        if (emit)
                            append(pendingCode, pendingPos);
                        rw = bit;
                        if (addressMode == k10Bit && (bus.acc >> 2) == 0x1E) {
                            if (emit)
                                append(item(kKindAddr10First, bus.acc), pos);
                            ++itemCount;
                            bus.acc = 0;
                            bus.bitCount = 0;
                            secondPending = true;
                        } else if (emit) {
                            append(item(kKindAddr7, bus.acc), pos);
                        }
                        bus.state = kRw;
                    }
                    break;
                case kRw:
                    if (emit)
                        append(item(kKindRw, rw), pos);
                    ++itemCount;
                    read = rw == 1;
                    bus.ack = bit;
                    bus.state = kAck;
                    break;
                case kAck:
                case kDataAck:
                    if (emit)
                        append(item(bus.state == kAck ? kKindAddrAck : kKindDataAck, bus.ack), pos);
                    bus.acc = bit << 7;
                    bus.bitCount = 1;
                    bus.state = (bus.state == kAck && secondPending) ? kAddress : kData;
                    break;
                case kData:
                    if (bus.bitCount < 8) {
                        bus.acc |= bit << (7 - bus.bitCount);
                        ++bus.bitCount;
                    } else {
                        if (emit)
                            append(item(read ? kKindReadData : kKindWriteData, bus.acc), pos);
                        bus.ack = bit;
                        bus.state = kDataAck;
                    }
                    break;
                case kIdle:
                    break;
                }
            }
        }
        // The transaction pass sees the same items in the same order when
        // it runs once a batch.
        if (interCodes.count() > m_interpreted)
            interpretTransactions();
        if (last)
            break;
        batch.at[0] = batch.at[got - 1];
        memcpy(batch.states[0], batch.states[got - 1], 16);
        held = 1;
    }

    if (!duration && (bus.state == kIdle || bus.state == kData) && bus.lastSdaRise > bus.lastSclRise) {
        append(item(kKindIdle), bus.lastSdaRise);
        interpretTransactions();
    }
    if (duration) {
        append(item(kKindDuration), m_rangeEnd);
    } else {
        append(item(kKindIdle), m_rangeEnd);
        for (int i = 0; i < 3; ++i) {
            resultCodes.append(item(kKindIdle));
            resultPositions.append(m_rangeEnd);
        }
    }
    vqplugin::setProgress(m_rangeEnd - m_rangeStart + 1);
    return false;
}

} // namespace hidi2c
