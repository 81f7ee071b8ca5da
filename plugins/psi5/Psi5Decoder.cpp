#include "plugins/psi5/Psi5Decoder.h"

#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/paReportWriter.h"
#include "plugins/psi5/Psi5Settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace psi5 {

static_assert(kIdle == vqplugin::kGen2IdleCode && kUnknown == vqplugin::kGen2UnknownCode, "reserved codes");

using namespace vqplugin;

namespace {

const char* const kPrefixes[kRegionCount] = {"Msg", "FCtrl", "Status", "RegB", "RegA"};
constexpr int kRegionColours[kRegionCount] = {3, 4, 5, 6, 1};
constexpr uint32_t kRegionWidths[kRegionCount] = {50, 75, 55, 70, 80};

uint32_t mask(int bits) {
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

} // namespace

Psi5Decoder::Psi5Decoder() {
    const uint32_t initial[] = {150, 120, 200, 0};
    memset(columnWidths, 0, sizeof columnWidths);
    memcpy(columnWidths, initial, sizeof initial);
}

void Psi5Decoder::decode(DecodeParams* params) {
    if (!beginDecode(params))
        return;
    m_dataBits = dataBits(params);
    m_check = int(field(params, kCheck));
    m_checkBits = m_check == kCrc3 ? 3 : m_check == kNoCheck ? 0 : (m_check <= kOddParity ? 1 : 0);
    m_frameBits = 2 + m_dataBits + m_checkBits;

    m_regions = psi5Regions(params);
    const RegionLayout& r = m_regions;
    int n = 0;
    if (r.split) {
        for (int i = 0; i < kRegionCount; ++i)
            if (r.size[i] > 0)
                columnWidths[n++] = kRegionWidths[i];
    } else {
        columnWidths[n++] = 150;
    }
    columnWidths[n++] = 120;
    columnWidths[n++] = 200;
    while (n < 8)
        columnWidths[n++] = 0;

    setRange(field(params, kRangeStart), field(params, kRangeEnd));
    if (cursorOpen(m_rangeStart, m_rangeEnd)) {
        scan();
        cursorClose();
    }
}

int64_t Psi5Decoder::at(double bits) const {
    return int64_t(m_frameStart + bits * m_samplesPerBit + 0.5);
}

void Psi5Decoder::scan() {
    if (!cursorSeek(&m_rangeStart, m_state))
        return;
    setProgressRange(0, 500, m_rangeEnd - m_rangeStart);

    const uint32_t rate = field(m_params, kBitRate);
    double bitNs = rate == 0 ? 8000.0 : rate == 1 ? 5291.005291005291 : double(m_params->settingWords[3]);
    if (!(bitNs > 0))
        bitNs = kDefaultBitNs;
    m_samplesPerBit = bitNs * double(m_params->sampleRate) / 1e9;
    if (!(m_samplesPerBit >= 2))
        m_samplesPerBit = 2;
    const double tolerance = kTolerances[std::min<uint32_t>(field(m_params, kTolerance), 9)];
    double midBit = m_samplesPerBit * (1 - tolerance);
    midBit = std::max(0.55 * m_samplesPerBit, std::min(0.9 * m_samplesPerBit, midBit));
    const int64_t gap = int64_t(2 * m_samplesPerBit);

    positions.append(0);
    codes.append(kIdle);

    const int polarity = int(field(m_params, kPolarity));
    const uint32_t invertBits = field(m_params, kManchester);
    // The channel's byte and bit kept here: the member would be read again after every bit taken.
    const int byte = m_channel >> 3, shift = m_channel & 7;
    int level = channelLevel(m_state) ^ polarity;
    // Whole samples since the last bit edge: x >= midBit is x >= ceil(midBit).
    const int64_t midBitSamples = int64_t(std::ceil(midBit));
    const int frameBits = m_frameBits;

    // The walk's state lives in the closure, which the walk owns, so that it
    // stays in registers across the frames' appends; a frame still open at
    // the end of the range is dropped with it.
    struct Walk {
        bool inFrame = false;
        int count = 0;
        uint64_t frame = 0; // the frame's bits so far, the first highest
        int64_t lastChange, lastBitEdge;
    };
    walkChanges([this, byte, shift, polarity, invertBits, gap, midBitSamples, frameBits, level,
                 w = Walk{false, 0, 0, m_rangeStart, m_rangeStart}](int64_t p, const uint8_t* state) mutable {
        const int now = ((state[byte] >> shift) & 1) ^ polarity;
        if (now == level) {
            w.lastChange = p; // a change of another channel still ends a quiet gap
            return;
        }
        // A falling edge is a 1 (before the coding's inversion).
        const uint32_t bit = uint32_t(level) ^ invertBits;
        if (p - w.lastChange > gap) {
            w.inFrame = true;
            m_frameStart = double(p) - m_samplesPerBit / 2;
            w.frame = bit;
            w.count = 1;
            w.lastBitEdge = p;
        } else {
            // Whether an edge is a mid-bit one follows the data: taken by
            // selects, since a branch on it is mispredicted half the time.
            // Arithmetic, as the compiler turns plain selects back into branches.
            const uint32_t take = uint32_t(w.inFrame) & uint32_t(p - w.lastBitEdge >= midBitSamples);
            w.frame = (w.frame << take) | uint64_t(bit & take);
            w.count += int(take);
            w.lastBitEdge += (p - w.lastBitEdge) & -int64_t(take);
            if (w.count >= frameBits) {
                emitFrame(w.frame);
                w.inFrame = false;
                w.count = 0;
            }
        }
        w.lastChange = p;
        level = now;
    });
}

void Psi5Decoder::emitFrame(uint64_t frame) {
    // The bits turned round, the first lowest: the walk kept them so as well,
    // which cost it a store and a load at every change.
    uint64_t firstLowest = frame;
    firstLowest = (firstLowest >> 1 & 0x5555555555555555ull) | (firstLowest & 0x5555555555555555ull) << 1;
    firstLowest = (firstLowest >> 2 & 0x3333333333333333ull) | (firstLowest & 0x3333333333333333ull) << 2;
    firstLowest = (firstLowest >> 4 & 0x0F0F0F0F0F0F0F0Full) | (firstLowest & 0x0F0F0F0F0F0F0F0Full) << 4;
    firstLowest = __builtin_bswap64(firstLowest) >> (64 - m_frameBits);
    // Two start bits, the data least significant bit first, the check bits highest first.
    const uint32_t data = uint32_t(firstLowest >> 2) & mask(m_dataBits);
    const uint32_t checkField = uint32_t(frame) & mask(m_checkBits);
    append(uint32_t((frame >> (m_frameBits - 2)) & 3) | (kStart << 28), at(0));
    const RegionLayout& r = m_regions;
    if (r.split) {
        int sum = 0;
        for (int i = 0; i < kRegionCount; ++i) {
            const int m = r.size[i];
            if (m <= 0)
                continue;
            // The value keeps to bits 0-24: above them lie the region index and type.
            const uint32_t value = (data >> sum) & mask(m) & 0x01FFFFFFu;
            append((uint32_t(i) << 25) | (kRegionItem << 28) | value, at(2 + sum));
            sum += m;
        }
    } else {
        append((data & 0x0FFFFFFFu) | (kData << 28), at(2));
    }
    if (m_check == kCrc3) {
        const uint32_t c = checkField & 7;
        append(c | (kCrc << 28) | (c != psi5Crc3(data, m_dataBits) ? kErrorBit : 0), at(2 + m_dataBits));
    } else if (m_check == kEvenParity || m_check == kOddParity) {
        const uint32_t parity = uint32_t(__builtin_parity(data));
        const uint32_t expect = m_check == kEvenParity ? parity : parity ^ 1;
        const uint32_t c = checkField & 1;
        append(c | (kParity << 28) | (c != expect ? kErrorBit : 0), at(2 + m_dataBits));
    }
    append(kIdle, at(m_frameBits));
}

void Psi5Decoder::dataConv(DecodeParams* params, uint32_t code, char* text, int size, int32_t* colour) {
    if (!text || size <= 0)
        return;
    text[0] = 0;
    int32_t c = -1;
    char v[64] = {};
    const bool err = (code & kErrorBit) != 0;
    if (!reservedCodeText(code, text, size, &c)) {
        switch ((code >> 28) & 7) {
        case kStart:
            snprintf(text, size_t(size), "Start");
            c = 0;
            break;
        case kData:
            formatValueForContext(code & 0x0FFFFFFF, params->displayRadix, dataBits(params), v, sizeof v);
            snprintf(text, size_t(size), "Data:%s", v);
            c = 1;
            break;
        case kRegionItem: {
            const int index = int((code >> 25) & 7);
            const RegionLayout r = psi5Regions(params);
            int width = index < kRegionCount ? r.size[index] : 1;
            if (width < 1)
                width = 1;
            formatValueForContext(code & 0x01FFFFFF, params->displayRadix, width, v, sizeof v);
            snprintf(text, size_t(size), "%s:%s", index < kRegionCount ? kPrefixes[index] : "Rgn", v);
            c = index < kRegionCount ? kRegionColours[index] : 1;
            break;
        }
        case kParity:
            snprintf(text, size_t(size), err ? "Parity:ERR (%d)" : "Parity:OK (%d)", int(code & 1));
            c = err ? 14 : 2;
            break;
        case kCrc:
            formatValueForContext(code & 7, params->displayRadix, 3, v, sizeof v);
            snprintf(text, size_t(size), err ? "CRC:ERR (%s)" : "CRC:OK (%s)", v);
            c = err ? 14 : 2;
            break;
        default:
            break;
        }
    }
    if (colour)
        *colour = c;
}

} // namespace psi5
