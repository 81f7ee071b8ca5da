#include "plugins/cxpi/CxpiDecoder.h"

#include "plugins/cxpi/CxpiSettings.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/paReportWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace cxpi {

static_assert(kIdle == vqplugin::kGen2IdleCode && kUnknown == vqplugin::kGen2UnknownCode, "reserved codes");

using namespace vqplugin;

namespace {

constexpr int64_t kDetectRateBound = 160000;

} // namespace

void appendFlagNames(uint32_t flags, char* text, int size) {
    static const struct {
        uint32_t flag;
        const char* name;
    } kNames[] = {{kFlagFraming, "Framing "}, {kFlagIbs, "IBS "},         {kFlagIfs, "IFS "},
                  {kFlagDlc, "DLC "},         {kFlagCounter, "Counter "}, {kFlagIncomplete, "Incomplete "}};
    for (const auto& n : kNames)
        if (flags & n.flag) {
            const size_t used = strlen(text);
            snprintf(text + used, size_t(size) - used, "%s", n.name);
        }
}

double CxpiDecoder::matchStandardRate(double rate) {
    if (rate < 2000 || rate > 25000)
        return 0;
    // Table order decides: 20000 before 19200, 10000 before 9600.
    for (int32_t r : kStandardRates)
        if (0.92 * r < rate && rate < 1.08 * r)
            return r;
    return rate;
}

void CxpiDecoder::resetState() {
    m_prevByte = false;
    m_prevEnd = 0;
    clearFrame();
    m_lastId = -1;
    memset(m_counters, 0xFF, sizeof m_counters);
    m_lastPos = -1;
}

void CxpiDecoder::decode(DecodeParams* params) {
    if (!beginDecode(params))
        return;
    m_encoding = int(field(params, kEncoding));
    m_polarity = int(field(params, kPolarity));
    m_tolerance = int(field(params, kTolerance));
    m_samplePoint = int(field(params, kSamplePoint));
    m_crc8 = int(field(params, kCrc8));
    m_crc16 = int(field(params, kCrc16));
    m_detectPtype = field(params, kDetectPtype) != 0;
    m_checkCounter = field(params, kCheckCounter) != 0;
    resetState();
    if (m_tolerance > 9)
        m_tolerance = 9;
    if (m_samplePoint > 6)
        m_samplePoint = 6;
    m_tol = kTolerances[m_tolerance];
    m_sampleFraction = kSamplePoints[m_samplePoint];

    setRange(field(params, kRangeStart), field(params, kRangeEnd));

    double rate = configuredRate(params);
    m_detectedRate = -1;
    if (rate <= 0) {
        if (cursorOpen(m_rangeStart, m_rangeEnd)) {
            m_detectedRate = detectBitRate();
            cursorClose();
        } else {
            m_detectedRate = 0;
        }
        rate = m_detectedRate > 0 ? m_detectedRate : kDefaultRate;
    }
    m_samplesPerBit = double(params->sampleRate) / rate;
    if (!(m_samplesPerBit >= 2))
        m_samplesPerBit = 2;

    if (cursorOpen(m_rangeStart, m_rangeEnd)) {
        scan();
        cursorClose();
    }
}

double CxpiDecoder::detectBitRate() {
    const int32_t unit = cursorBitPeriod(m_channel, kDetectRateBound);
    if (unit <= 0)
        return 0;
    // A pulse-width bit is four of the shortest pulses.
    const double bitLength = m_encoding == 0 ? 4.0 * unit : double(unit);
    return matchStandardRate(double(m_params->sampleRate) / bitLength);
}

// The byte sampler over the changes of the line. The walk owns it and
// hands it back, so that its state stays in registers between changes; a
// byte goes to handleByte.
struct CxpiDecoder::Sampler {
    CxpiDecoder* d;
    int byte, shift, invert;
    bool pulseWidth;
    double spb, fraction, wakeUpGap;
    int level;
    bool fast = true;
    bool active = false;
    bool pending = false;
    int bitCount = 0;
    // The bit whose start the next falling edge is expected to be (-1: not known).
    int nextEdgeBit = -1;
    uint32_t value = 0;
    double byteStart = 0;
    double nextSample = 0;
    double pendingAt = 0;
    // k * spb and (k + fraction) * spb, as the exact path computes them
    // (one more, so that the sample after bit 9 can be read ahead).
    double bitAt[11] = {};
    double sampleAt[11] = {};
    // Within this of a bit start in samples, the exact grid test passes too.
    double nearGrid = 0;
    double perBit = 0; // 1 / spb
    uint8_t mask = 0;  // the channel's bit in its byte

    void setGrid() {
        for (int k = 0; k < 11; ++k) {
            bitAt[k] = k * spb;
            sampleAt[k] = (k + fraction) * spb;
        }
        nearGrid = 0.35 * spb * (1 - 1e-9);
        perBit = 1 / spb;
        mask = uint8_t(1u << shift);
    }

    void sampleUntil(double position, int lineLevel) {
        while (active && nextSample < position) {
            if (bitCount == 0 && lineLevel == 1) {
                active = false; // a false start
                return;
            }
            if (bitCount >= 1 && bitCount <= 8 && lineLevel == 1)
                value |= 1u << (bitCount - 1);
            if (bitCount == 9) {
                active = false;
                d->handleByte(value, lineLevel == 1, int64_t(byteStart + 0.5),
                              int64_t(byteStart + 10.0 * spb + 0.5));
                return;
            }
            ++bitCount;
            nextSample = byteStart + (bitCount + fraction) * spb;
        }
    }

    // A change inside the data bits of a pulse-width byte that takes at most
    // one sample: the common case, taken without a division and with no
    // chain of arithmetic from one bit to the next. Each falling edge is
    // expected at the start of bit nextEdgeBit, the grid is put there at
    // once, and a tolerance a little inside the exact one confirms it, so
    // that wherever this path is taken the exact one would give the same.
    // False (nothing changed) for anything else, which takes the exact path.
    bool fastChange(double p, int now) {
        const int fire = nextSample < p;
        if (fire & (bitCount == 9))
            return false; // the stop bit: the byte is done
        const int e = nextEdgeBit;
        if (now == 0) {
            // The line was high: a sample taken here is a 1.
            const int count = bitCount + fire;
            if (unsigned(e - 1) > 8u || count != e || (fire & (bitCount == 0)) ||
                !(std::fabs((p - byteStart) - bitAt[e]) < nearGrid) || byteStart + sampleAt[e] < p)
                return false;
            value |= (uint32_t(fire) << bitCount) >> 1;
            bitCount = count;
            byteStart = p - bitAt[e];
            nextSample = byteStart + sampleAt[e];
            nextEdgeBit = e + 1;
            level = 0;
            return true;
        }
        // The last change was this bit's falling edge, so bitCount is e - 1,
        // and the line was low: a sample taken here is a 0. nextSample is
        // byteStart + sampleAt[bitCount]; the one after is read ahead, so
        // that the sample taken picks between two values known before the
        // change instead of indexing by it.
        if (e - 1 != bitCount || unsigned(bitCount) > 9u)
            return false;
        const double ahead = byteStart + sampleAt[bitCount + 1];
        if (fire & (ahead < p))
            return false; // a second sample
        nextSample = fire ? ahead : nextSample;
        bitCount += fire;
        level = 1;
        return true;
    }

    // fastChange over a run of a batch's changes, with the byte's state in
    // registers instead of the sampler's memory: the index of the first
    // change it leaves to the exact path (got when none).
    int run(const int64_t* at, const uint8_t (*states)[16], int i, const int got) {
        if (level == 1 && unsigned(nextEdgeBit - 1) <= 8u && i + 2 * (10 - nextEdgeBit) <= got)
            i = restOfByte(at, states, i);
        int lv = level, bits = bitCount, e = nextEdgeBit;
        uint32_t v = value;
        double start = byteStart, next = nextSample;
        for (; i < got; ++i) {
            const int now = ((states[i][byte] & mask) != 0) ^ invert;
            if (now == lv)
                continue;
            const double p = double(at[i]);
            const int fire = next < p;
            if (fire & (bits == 9))
                break;
            if (now == 0) {
                const int count = bits + fire;
                if (unsigned(e - 1) > 8u || count != e || (fire & (bits == 0)) ||
                    !(std::fabs((p - start) - bitAt[e]) < nearGrid) || start + sampleAt[e] < p)
                    break;
                // count is e, so a sample here is bit e - 1 (fire leaves bits
                // e - 1): taken from e, which keeps bits off the chain from
                // one bit to the next.
                v |= (uint32_t(fire) << (e - 1)) >> 1;
                bits = e;
                start = p - bitAt[e];
                next = start + sampleAt[e];
                ++e;
                lv = 0;
            } else {
                if (e - 1 != bits || unsigned(bits) > 9u)
                    break;
                const double ahead = start + sampleAt[e];
                if (fire & (ahead < p))
                    break;
                next = fire ? ahead : next;
                bits = e - 1 + fire;
                lv = 1;
            }
        }
        level = lv;
        bitCount = bits;
        nextEdgeBit = e;
        value = v;
        byteStart = start;
        nextSample = next;
        return i;
    }

    // The falls and rises of bits nextEdgeBit to 9 at once: each of run's
    // checks is made on every pair without a branch, and the byte is taken
    // only when all pass, so that it ends as run would leave it. Otherwise
    // nothing changes. The index after the byte's changes, or i.
    int restOfByte(const int64_t* at, const uint8_t (*states)[16], const int i) {
        const int first = nextEdgeBit;
        // A fall's and a rise's byte of the state, as they must read.
        const unsigned lowState = invert ? mask : 0u, highState = invert ? 0u : mask;
        unsigned bad = 0, fireRise = 0;
        int bits = bitCount;
        uint32_t v = value;
        double start = byteStart, next = nextSample;
        const int64_t* p = at + i;
        const uint8_t(*st)[16] = states + i;
        for (int e = first; e <= 9; ++e, p += 2, st += 2) {
            const double f = double(p[0]), r = double(p[1]);
            bad |= (unsigned(st[0][byte] & mask) ^ lowState) | (unsigned(st[1][byte] & mask) ^ highState);
            // With e at most 9, a count of e leaves no sample of the stop
            // bit here.
            const unsigned fire = next < f;
            bad |= unsigned(bits + int(fire) != e) | (fire & unsigned(bits == 0)) |
                   unsigned(!(std::fabs((f - start) - bitAt[e]) < nearGrid)) | unsigned(start + sampleAt[e] < f);
            v |= (fire << (e - 1)) >> 1;
            start = f - bitAt[e];
            const double sample = start + sampleAt[e];
            fireRise = sample < r;
            const double ahead = start + sampleAt[e + 1];
            bad |= fireRise & unsigned(ahead < r);
            next = fireRise ? ahead : sample;
            bits = e + int(fireRise);
        }
        // The stop bit's sample is run's to take, past its rise.
        if (bad | fireRise)
            return i;
        bitCount = bits;
        nextEdgeBit = 10;
        value = v;
        byteStart = start;
        nextSample = next;
        return i + 2 * (10 - first);
    }

    void operator()(int64_t position, const uint8_t* state) {
        const int now = ((state[byte] & mask) != 0) ^ invert;
        if (now == level)
            return;
        if (fast && active && fastChange(double(position), now))
            return;
        exactChange(position, now);
        if (fast)
            expectNextEdge(position, now);
    }

    // A change of the line the fast path has just turned down.
    void refused(int64_t position, const uint8_t* state) {
        const int now = ((state[byte] & mask) != 0) ^ invert;
        exactChange(position, now);
        expectNextEdge(position, now);
    }

    // After the exact path: the bit the next falling edge should start.
    void expectNextEdge(int64_t position, int now) {
        if (now == 0) {
            nextEdgeBit = bitCount + 1;
        } else if (active) {
            // The bit this rise lies in; the next fall starts the one after.
            // Only a guess that the fast path checks: no division needed.
            const double g = (double(position) - byteStart) * perBit;
            nextEdgeBit = g >= 0 && g < 9 ? int(g) + 1 : -1;
        }
    }

    void exactChange(int64_t position, int now) {
        sampleUntil(double(position), level);
        if (now == 0) { // recessive to dominant
            if (active) {
                if (pulseWidth) {
                    // Each pulse-width bit starts with a falling edge: put the grid on it.
                    // The position is never before the byte's start: g + 0.5 is
                    // positive and its floor a truncation.
                    const double g = (double(position) - byteStart) / spb;
                    const double h = g >= 0 && g < 1e15 ? double(int64_t(g + 0.5)) : std::floor(g + 0.5);
                    if (h >= 1 && h <= 9 && std::fabs(g - h) <= 0.35) {
                        byteStart = double(position) - h * spb;
                        nextSample = byteStart + (bitCount + fraction) * spb;
                    }
                }
            } else if (!pending) {
                pending = true;
                pendingAt = double(position);
            }
        } else if (pending) {
            const int64_t p = int64_t(pendingAt);
            if (double(position) - pendingAt > wakeUpGap) {
                d->endFrame(p, true);
                d->append(kWakeUp << 24, p);
                d->append(kIdle, position);
                d->m_prevByte = false;
            } else {
                active = true;
                bitCount = 0;
                value = 0;
                byteStart = pendingAt;
                nextSample = pendingAt + fraction * spb;
                sampleUntil(double(position), 0);
            }
            pending = false;
        }
        level = now;
    }
};

void CxpiDecoder::scan() {
    if (!cursorSeek(&m_rangeStart, m_state))
        return;
    setProgressRange(0, 500, m_rangeEnd - m_rangeStart + 1);
    positions.append(0);
    codes.append(kIdle);
    m_lastPos = 0;

    const int invert = m_polarity == 1 ? 1 : 0;
    Sampler s{this,
              m_channel >> 3,
              m_channel & 7,
              invert,
              m_encoding == 0,
              m_samplesPerBit,
              m_sampleFraction,
              11.0 * m_samplesPerBit * (1.0 + m_tol),
              channelLevel(m_state) ^ invert};
    s.fast = m_fastSampling && s.pulseWidth;
    s.setGrid();
    // The walk's batches as walkChanges makes them, so that a byte's changes
    // run through the sampler's fast path in one loop.
    int64_t at[kWalkBatch];
    uint8_t states[kWalkBatch][16];
    for (;;) {
        const int got = cursorNextBatch(at, states, kWalkBatch);
        if (got <= 0 || (checkAbort() & 2))
            break;
        setProgress(at[got - 1] - m_rangeStart);
        for (int i = 0; i < got; ++i) {
            if (s.fast && s.active) {
                i = s.run(at, states, i, got);
                if (i == got)
                    break;
                s.refused(at[i], states[i]);
                continue;
            }
            s(at[i], states[i]);
        }
    }
    s.sampleUntil(double(m_rangeEnd + 1), s.level);
    if (m_frameOpen)
        endFrame(m_frameEnd, true);
}

namespace {

// Byte-at-a-time tables of the CRC-8 choices and of the CRC-16: eight
// dependent shifts of each register per byte were a tenth of a decode.
struct CrcTables {
    uint8_t crc8[5][256];
    uint16_t crc16[256];
    CrcTables() {
        for (int t = 0; t < 256; ++t) {
            for (int c = 0; c < 5; ++c) {
                uint8_t r = uint8_t(t);
                for (int i = 0; i < 8; ++i)
                    r = (r & 0x80) ? uint8_t((r << 1) ^ kCrc8Choices[c].polynomial) : uint8_t(r << 1);
                crc8[c][t] = r;
            }
            uint16_t r = uint16_t(t << 8);
            for (int i = 0; i < 8; ++i)
                r = (r & 0x8000) ? uint16_t((r << 1) ^ 0x1021) : uint16_t(r << 1);
            crc16[t] = r;
        }
    }
};

const CrcTables& crcTables() {
    static const CrcTables tables;
    return tables;
}

} // namespace

void CxpiDecoder::feedCrc(uint32_t byte) {
    const CrcTables& t = crcTables();
    m_crc8Reg = t.crc8[m_crc8 >= 0 && m_crc8 <= 4 ? m_crc8 : 0][uint8_t(m_crc8Reg ^ byte)];
    m_crc16Reg = uint16_t((m_crc16Reg << 8) ^ t.crc16[uint8_t((m_crc16Reg >> 8) ^ byte)]);
}

uint32_t CxpiDecoder::computedCrc(int width) const {
    if (width == 16)
        return m_crc16Reg;
    return uint32_t(m_crc8Reg ^ kCrc8Choices[m_crc8 >= 0 && m_crc8 <= 4 ? m_crc8 : 0].finalXor) & 0xFF;
}

void CxpiDecoder::handleByte(uint32_t value, bool stopOk, int64_t c, int64_t d) {
    const double gap = m_prevByte ? double(c - m_prevEnd) / m_samplesPerBit : 0;
    if (!m_prevByte || gap >= 20.0 * (1.0 - m_tol)) {
        endFrame(m_prevEnd, true);
        clearFrame();
    } else if (!m_frameOpen) {
        m_flags |= kFlagIfs;
    } else if (gap > 9.0 * (1.0 + m_tol)) {
        m_flags |= kFlagIbs;
    }
    m_prevByte = true;
    m_prevEnd = d;
    m_frameEnd = d;
    uint32_t err = 0;
    if (!stopOk) {
        m_flags |= kFlagFraming;
        err = kErrorBit;
    }
    switch (m_parse) {
    case 0:
        m_frameOpen = true;
        if (m_detectPtype && !m_ptypeSeen && value == 0x80) {
            m_ptypeSeen = true;
            append(value | (kPtype << 24) | err, c);
            break;
        }
        if (((value >> 7) & 1) != cxpiIdParity(value))
            err = kErrorBit;
        append(value | (kId << 24) | err, c);
        m_lastId = int(value & 0x7F);
        m_crc8Reg = kCrc8Choices[m_crc8 >= 0 && m_crc8 <= 4 ? m_crc8 : 0].init;
        m_crc16Reg = m_crc16 == 1 ? 0xFFFF : 0x0000;
        feedCrc(value);
        m_parse = 1;
        break;
    case 1: {
        feedCrc(value);
        append(value | (kFrameInfo << 24) | err, c);
        const int dlc = int(value & 0x0F);
        const int ct = int((value >> 6) & 3);
        if (m_checkCounter && m_lastId >= 0 && m_lastId <= 127) {
            const int8_t stored = m_counters[m_lastId];
            if (stored != -1 && ct != ((stored + 1) & 3))
                m_flags |= kFlagCounter;
            m_counters[m_lastId] = int8_t(ct);
        }
        if (dlc == 15) {
            m_extended = true;
            m_crcExpected = 2;
            m_parse = 2;
        } else {
            if (dlc == 13 || dlc == 14)
                m_flags |= kFlagDlc;
            m_dataLength = dlc;
            m_crcExpected = 1;
            m_parse = m_dataLength == 0 ? 4 : 3;
        }
        break;
    }
    case 2:
        feedCrc(value);
        append(value | (kExtDlc << 24) | err, c);
        m_dataLength = int(value);
        m_parse = m_dataLength == 0 ? 4 : 3;
        break;
    case 3:
        feedCrc(value);
        append(value | (kData << 24) | err, c);
        if (++m_dataSeen >= m_dataLength)
            m_parse = 4;
        break;
    default: {
        if (m_crcBytes == 0)
            m_crcAt = c;
        m_receivedCrc = ((m_receivedCrc << 8) | value) & 0xFFFF;
        if (++m_crcBytes < m_crcExpected)
            break;
        uint32_t code = m_receivedCrc | (kCrc << 24) | (uint32_t(m_crcExpected) << 19) | err;
        const int width = m_extended ? (m_crc16 == kCrc16None ? 0 : 16) : (m_crc8 == kCrc8None ? 0 : 8);
        if (width != 0 && computedCrc(width) != m_receivedCrc)
            code |= kErrorBit;
        append(code, m_crcAt);
        endFrame(d, false);
        break;
    }
    }
}

void CxpiDecoder::endFrame(int64_t position, bool incomplete) {
    if (!m_frameOpen)
        return;
    if (incomplete)
        m_flags |= kFlagIncomplete;
    if (m_flags)
        append(m_flags | 0x88000000u, position);
    append(kIdle, position);
    clearFrame();
}

void CxpiDecoder::clearFrame() {
    m_frameOpen = false;
    m_parse = 0;
    m_dataLength = 0;
    m_dataSeen = 0;
    m_extended = false;
    m_ptypeSeen = false;
    m_receivedCrc = 0;
    m_crcBytes = 0;
    m_crcExpected = 1;
    m_flags = 0;
}

void CxpiDecoder::append(uint32_t code, int64_t position) {
    if (m_lastPos >= 0 && m_lastPos >= position)
        position = m_lastPos + 1;
    m_lastPos = position;
    positions.append(position);
    codes.append(code);
}

void CxpiDecoder::dataConv(DecodeParams* params, uint32_t code, char* text, int size, int32_t* colour) {
    if (!text || size <= 0)
        return;
    text[0] = 0;
    int32_t c = -1;
    const bool err = (code & kErrorBit) != 0;
    const uint32_t value = code & 0xFFFF;
    char v[64] = {};
    auto fmt = [&](uint32_t x, int width) {
        formatValueForContext(x, params->displayRadix, width, v, sizeof v);
    };
    if (!reservedCodeText(code, text, size, &c)) {
        switch ((code >> 24) & 0xF) {
        case kPtype:
            fmt(value & 0xFF, 8);
            snprintf(text, size_t(size), "PTYPE:%s", v);
            c = err ? 14 : 0;
            break;
        case kId:
            fmt(value & 0x7F, 7);
            snprintf(text, size_t(size), err ? "ID:%s Parity ERR" : "ID:%s", v);
            c = err ? 14 : getColourIndex(params, kColourId);
            break;
        case kFrameInfo:
            snprintf(text, size_t(size), "DLC:%u NM:%u CT:%u", value & 0xF, (value >> 4) & 3,
                     (value >> 6) & 3);
            c = err ? 14 : getColourIndex(params, kColourDlc);
            break;
        case kExtDlc:
            snprintf(text, size_t(size), "DLCEXT:%u", value & 0xFF);
            c = err ? 14 : getColourIndex(params, kColourDlc);
            break;
        case kData:
            fmt(value & 0xFF, 8);
            snprintf(text, size_t(size), "%s", v);
            c = err ? 14 : getColourIndex(params, kColourData);
            break;
        case kCrc: {
            int width = int((code >> 16) & 0xFF);
            if (width != 8 && width != 16)
                width = 8;
            fmt(value, width);
            snprintf(text, size_t(size), err ? "CRC:ERR (%s)" : "CRC:OK (%s)", v);
            c = err ? 14 : 11;
            break;
        }
        case kWakeUp:
            snprintf(text, size_t(size), "Wake-up Pulse");
            c = getColourIndex(params, kColourId);
            break;
        case kErrorSummary:
            snprintf(text, size_t(size), "ERR: ");
            appendFlagNames(value, text, size);
            c = 14;
            break;
        default:
            snprintf(text, size_t(size), "?%X", code >> 24);
            c = -1;
            break;
        }
    }
    if (colour)
        *colour = c;
}

} // namespace cxpi
