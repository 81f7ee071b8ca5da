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
    m_inFrame = false;
    m_bitCount = 0;
    int64_t lastChange = m_rangeStart;
    int64_t lastBitEdge = m_rangeStart;

    walkChanges([&](int64_t p, const uint8_t* state) {
        const int now = ((state[byte] >> shift) & 1) ^ polarity;
        if (now == level) {
            lastChange = p; // a change of another channel still ends a quiet gap
            return;
        }
        const uint32_t bit = (level == 1 && now == 0 ? 1u : 0u) ^ invertBits;
        if (p - lastChange > gap) {
            m_inFrame = true;
            m_bitCount = 0;
            m_start = m_data = m_checkField = 0;
            lastBitEdge = p;
            takeBit(bit, p);
        } else if (m_inFrame && double(p - lastBitEdge) >= midBit) {
            lastBitEdge = p;
            takeBit(bit, p);
        }
        lastChange = p;
        level = now;
    });
    // A frame still open at the end of the range is dropped.
    m_inFrame = false;
}

void Psi5Decoder::takeBit(uint32_t bit, int64_t position) {
    if (m_bitCount == 0)
        m_frameStart = double(position) - m_samplesPerBit / 2;
    if (m_bitCount < 2)
        m_start = (m_start << 1) | bit;
    else if (m_bitCount < 2 + m_dataBits)
        m_data |= bit << (m_bitCount - 2);
    else
        m_checkField = (m_checkField << 1) | bit;
    if (++m_bitCount >= m_frameBits) {
        emitFrame();
        m_inFrame = false;
        m_bitCount = 0;
    }
}

void Psi5Decoder::emitFrame() {
    append((m_start & 3) | (kStart << 28), at(0));
    const uint32_t data = m_data & mask(m_dataBits);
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
        const uint32_t c = m_checkField & 7;
        append(c | (kCrc << 28) | (c != psi5Crc3(data, m_dataBits) ? kErrorBit : 0), at(2 + m_dataBits));
    } else if (m_check == kEvenParity || m_check == kOddParity) {
        uint32_t parity = 0;
        for (uint32_t x = data; x; x >>= 1)
            parity ^= x & 1;
        const uint32_t expect = m_check == kEvenParity ? parity : parity ^ 1;
        const uint32_t c = m_checkField & 1;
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
