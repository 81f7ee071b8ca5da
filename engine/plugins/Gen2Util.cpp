#include "engine/plugins/Gen2Util.h"

#include "engine/foundation/ReportFile.h"
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/PluginInterface.h"

#include <QByteArray>
#include <QString>
#include <cstring>
#include <ctime>
#include <new>
#include <sys/time.h>

namespace vqplugin {

namespace {

uint64_t maskTo64(uint64_t value, int width) {
    if (width >= 64)
        return value;
    if (width <= 0)
        return 0;
    return value & ((uint64_t(1) << width) - 1);
}

void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}
uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

} // namespace

uint64_t binaryToGray64(uint64_t value) {
    return grayForDisplay(VQ_DISPLAY_GRAY_ENCODE, value, 0);
}

uint64_t grayToBinary64(uint64_t value) {
    return grayForDisplay(VQ_DISPLAY_GRAY_DECODE, value, 62);
}

int formatValue64(uint32_t flags, uint32_t low, uint32_t high, uint32_t radix, int width, char* text,
                  int size, const char (*ascii)[8]) {
    const uint64_t value = grayForDisplay<uint64_t>(flags, uint64_t(high) << 32 | low, 62);
    char buf[80];
    buf[0] = 0;
    switch (radix) {
    case VQ_RADIX_HEX: {
        const int digits = width >= 64 ? 16 : (width + 3) / 4;
        if (digits > 0)
            snprintf(buf, sizeof buf, "%0*llX", digits,
                     static_cast<unsigned long long>(maskTo64(value, width)));
        break;
    }
    case VQ_RADIX_DEC:
        snprintf(buf, sizeof buf, "%llu", static_cast<unsigned long long>(value));
        break;
    case VQ_RADIX_OCT: {
        const int digits = width <= 0 ? 0 : (width + 2) / 3;
        const auto v = static_cast<unsigned long long>(maskTo64(value, width));
        if (digits > 21)
            snprintf(buf, sizeof buf, "%llo", v);
        else if (digits > 0)
            snprintf(buf, sizeof buf, "%0*llo", digits, v);
        break;
    }
    case VQ_RADIX_BIN:
        if (width <= 0)
            break;
        if (width < 32) {
            const uint64_t v = maskTo64(value, width);
            int n = 0;
            for (int bit = width - 1; bit >= 0; --bit)
                buf[n++] = ((v >> bit) & 1u) ? '1' : '0';
            buf[n] = 0;
        } else {
            toBinaryText(buf, 64, maskTo64(value, width));
        }
        break;
    case VQ_RADIX_ASCII:
        asciiValueText(buf, sizeof buf, uint32_t(value & 0xFFu), ascii);
        break;
    default:
        break;
    }
    return putValueText(text, size, buf);
}

int formatValueAscii64(uint32_t flags, uint32_t low, uint32_t high, uint32_t radix, int width, char* text,
                       int size) {
    return formatValue64(flags, low, high, radix, width, text, size, asciiNameTable());
}

int formatValue64AsciiCsv(uint32_t flags, uint32_t low, uint32_t high, uint32_t radix, int width, char* text,
                          int size) {
    return formatValue64(flags, low, high, radix, width, text, size, csvAsciiNameTable());
}

int quoteText(char* out, int outSize, const char* text, int length, bool quoted) {
    if (length <= 0)
        return 0;
    if (!out || outSize <= 0 || !text)
        return -1;
    int escapes = 0;
    for (int i = 0; i < length; ++i)
        escapes += (text[i] == '"' || text[i] == '\\');
    // All or nothing, where quoteCsvField cuts.
    if (length + escapes + (quoted ? 2 : 0) >= outSize) {
        out[0] = 0;
        return -1;
    }
    return quoteCsvField(out, outSize, reinterpret_cast<const uint8_t*>(text), length, quoted);
}

DecodeDataSetting* cloneContext(const DecodeDataSetting* context, int64_t n) {
    if (!context || n < 0)
        return nullptr;
    auto* copy = new (std::nothrow) DecodeDataSetting(*context);
    if (!copy)
        return nullptr;
    copy->hostResultPositions = new (std::nothrow) int64_t[size_t(n ? n : 1)]();
    copy->hostResultCodes = new (std::nothrow) uint32_t[size_t(n ? n : 1)]();
    if (!copy->hostResultPositions || !copy->hostResultCodes) {
        freeContextClone(copy);
        return nullptr;
    }
    if (n > 0 && context->hostResultPositions)
        memcpy(copy->hostResultPositions, context->hostResultPositions, size_t(n) * sizeof(int64_t));
    if (n > 0 && context->hostResultCodes)
        memcpy(copy->hostResultCodes, context->hostResultCodes, size_t(n) * sizeof(uint32_t));
    return copy;
}

void freeContextClone(DecodeDataSetting* copy) {
    if (!copy)
        return;
    delete[] copy->hostResultPositions;
    delete[] copy->hostResultCodes;
    delete copy;
}

uint32_t bitCrcPolynomial(int width) {
    switch (width) {
    case 7:
        return 0x89u;
    case 15:
        return 0xC599u;
    case 17:
        return 0x3685Bu;
    case 21:
        return 0x302899u;
    default:
        return 0;
    }
}

uint32_t bitCrc(int width, int bits, const uint8_t* data) {
    if (width < 1 || width > 31 || bits < 0 || bits > 999 || (bits > 0 && !data))
        return kBitCrcRefused;
    const uint32_t poly = bitCrcPolynomial(width);
    const uint32_t top = 1u << width;
    uint32_t r = 0;
    for (int i = 0; i < bits + width; ++i) {
        const uint32_t bit = i < bits ? (data[i / 8] >> (7 - i % 8)) & 1u : 0u;
        r = (r << 1) | bit;
        if (r >= top)
            r ^= poly;
    }
    return r;
}

namespace {
// Trailing zeros after the point, then a bare point, removed.
char dropTrailingZeros(char* point) {
    char* end = point + strlen(point);
    while (end > point + 1 && end[-1] == '0')
        *--end = 0;
    if (end == point + 1) {
        *point = 0;
        return 0;
    }
    return end[-1];
}
} // namespace

char trimDecimal(char* text, int n) {
    char* point = text ? strchr(text, '.') : nullptr;
    if (!point)
        return 0;
    if (n < 0)
        n = 0;
    if (strlen(point + 1) > size_t(n))
        point[1 + n] = 0;
    return dropTrailingZeros(point);
}

void trimTrailingZeros(char* text) {
    if (char* point = text ? strchr(text, '.') : nullptr)
        dropTrailingZeros(point);
}

int formatNanoseconds(int64_t ns, char* text, int size, bool trim) {
    if (!text || size <= 0)
        return 0;
    char number[40];
    const char* unit;
    if (ns < 1000) {
        snprintf(number, sizeof number, "%lld", static_cast<long long>(ns));
        unit = " ns";
    } else if (ns <= 999999) {
        snprintf(number, sizeof number, "%.3f", double(ns) / 1e3);
        unit = " us";
    } else if (ns <= 999999999) {
        snprintf(number, sizeof number, "%.3f", double(ns) / 1e6);
        unit = " ms";
    } else {
        snprintf(number, sizeof number, "%.3f", double(ns) / 1e9);
        unit = " S";
    }
    if (trim)
        trimTrailingZeros(number);
    char all[48];
    snprintf(all, sizeof all, "%s%s", number, unit);
    return putValueText(text, size, all);
}

bool isLetterText(const char* text) {
    if (!text)
        return false;
    for (const char* c = text; *c; ++c)
        if (*c < 'A' || *c > 'z')
            return false;
    return true;
}

bool hasGroupLetters(const DecodeParams* params) {
    return params && (params->displayFlags & 0x1000u);
}

int64_t rateToClockUnits(int64_t value) {
    const int64_t units = (value / 1000) * 4;
    return units == 0 ? 1 : units;
}

bool lettersAfterFirst(const char* text) {
    return text && isLetterText(*text ? text + 1 : text);
}

FILE* fopenUtf8(const char* path, const char* mode) {
    FILE* f = nullptr;
    return openFileUtf8(&f, path, mode) == 0 ? f : nullptr;
}

uint8_t* makeWavHeader(uint8_t* buffer, const WavFormat* format) {
    if (!buffer || !format)
        return nullptr;
    static const uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                              0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    const uint32_t channels = format->channels < 1 ? 1u : uint32_t(format->channels);
    const uint32_t bytes = format->bytesPerSample < 1 ? 1u : uint32_t(format->bytesPerSample);
    const uint32_t rate = uint32_t(format->samplesPerSecond);
    const uint32_t align = (bytes * channels) & 0xFFFFu;
    const uint32_t mask = format->channelMask ? uint32_t(format->channelMask) : (channels == 1 ? 4u : 3u);
    memcpy(buffer, "RIFF", 4);
    put32(buffer + 4, 60);
    memcpy(buffer + 8, "WAVEfmt ", 8);
    put32(buffer + 16, 40);
    put16(buffer + 20, 0xFFFE);
    put16(buffer + 22, channels);
    put32(buffer + 24, rate);
    put32(buffer + 28, rate * align);
    put16(buffer + 32, align);
    put16(buffer + 34, bytes * 8);
    put16(buffer + 36, 22);
    put16(buffer + 38, bytes * 8);
    put32(buffer + 40, mask);
    memcpy(buffer + 44, kPcmSubFormat, 16);
    memcpy(buffer + 60, "data", 4);
    put32(buffer + 64, 0);
    return buffer + kWavHeaderSize;
}

void setWavDataSize(uint8_t* header, int32_t size) {
    if (!header)
        return;
    const uint32_t data = size < 0 ? 0u : uint32_t(size);
    put32(header + 64, data);
    put32(header + 4, data + 60);
}

int64_t wavTotalSize(const uint8_t* header) {
    return header ? int64_t(get32(header + 4)) + 8 : 0;
}

bool formatWavName(const char* folder, const char* prefix, int64_t msSinceEpoch, char* out, int size) {
    if (!out || size <= 0)
        return false;
    const time_t seconds = time_t(msSinceEpoch / 1000);
    struct tm t;
    localtime_r(&seconds, &t);
    const int n = snprintf(out, size_t(size), "%s%s%04d%02d%02d_%02d%02d%02d_%d.WAV", folder ? folder : "",
                           prefix ? prefix : "", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                           t.tm_min, t.tm_sec, int(msSinceEpoch % 1000));
    if (n < 0 || n >= size) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool makeWavName(const char* prefix, char* out, int size) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    char dir[4096];
    tempDirectory(dir, sizeof dir);
    return formatWavName(dir, prefix, int64_t(tv.tv_sec) * 1000 + tv.tv_usec / 1000, out, size);
}

bool saveWav(const uint8_t* image, const char* prefix, char* pathOut, int size) {
    if (!image || wavTotalSize(image) <= kWavHeaderSize || wavTotalSize(image) > INT32_MAX)
        return false;
    char path[4096];
    if (!makeWavName(prefix, path, sizeof path))
        return false;
    try {
        ReportFile file(QString::fromUtf8(path));
        if (!file.open())
            return false;
        if (!file.write(
                QByteArray::fromRawData(reinterpret_cast<const char*>(image), int(wavTotalSize(image)))) ||
            !file.commit())
            return false;
    } catch (...) {
        return false;
    }
    if (pathOut && size > 0)
        copyTextField(pathOut, size_t(size), path);
    return true;
}

} // namespace vqplugin
