#pragma once
// Utilities of second-generation decoders: 64-bit value texts, quoting, a copy
// of the context with its results, the bit-serial CRC of CAN and CAN FD,
// decimal trimming, WAV files and the live-mode guards under the names these
// decoders use.
#include "engine/plugins/PluginUtil.h"

#include <cstdint>
#include <cstdio>

struct DecodeDataSetting;

namespace vqplugin {

// formatValue over 64 bits (value given as two halves): hex zero-padded to
// ceil(width/4) digits (at most 16), decimal of the whole value, octal padded
// to ceil(width/3) digits up to 21, binary padded below 32 bits of width.
int formatValue64(uint32_t flags, uint32_t low, uint32_t high, uint32_t radix, int width, char* text,
                  int size, const char (*asciiTable)[8]);
int formatValueAscii64(uint32_t flags, uint32_t low, uint32_t high, uint32_t radix, int width, char* text,
                       int size);
int formatValue64AsciiCsv(uint32_t flags, uint32_t low, uint32_t high, uint32_t radix, int width,
                          char* text, int size);
uint64_t binaryToGray64(uint64_t value);
uint64_t grayToBinary64(uint64_t value); // bits 62 and 63 of the result are 0

// quoteCsvField's text (a backslash before each '"' and '\\', '.' for each
// byte below 0x1E or above 0x7F, in double quotes when `quoted`) written
// whole or not at all: -1 when it does not fit `outSize` with its NUL (out
// then holds an empty text); 0 for a length of 0 (nothing written).
int quoteText(char* out, int outSize, const char* text, int length, bool quoted);

// A new copy of the context whose result pointers (hostResultCodes,
// hostResultPositions) are new arrays of n entries filled from the host's;
// null when memory runs out. freeContextClone deletes all three.
DecodeDataSetting* cloneContext(const DecodeDataSetting* context, int64_t n);
void freeContextClone(DecodeDataSetting* copy);

// The CRC of `bits` data bits (most significant first) followed by `width`
// zero bits, with the CAN polynomial of that width (7, 15, 17, 21; 0 for the
// other widths up to 31). kBitCrcRefused for a width outside 1-31, a bit count
// outside 0-999 or missing data.
constexpr uint32_t kBitCrcRefused = 0xFFFFFFFFu;
uint32_t bitCrcPolynomial(int width);
uint32_t bitCrc(int width, int bits, const uint8_t* data);

// Cuts a decimal text n digits after its point, then drops trailing zeros and
// a point with nothing behind it. Returns the last character left, 0 when the
// point went or the text has none.
char trimDecimal(char* text, int n);
// trimDecimal without the cut: "3.140" reads "3.14", "3.000" reads "3".
void trimTrailingZeros(char* text);
// A time in ns: "999 ns"; below 10^6 "1.500 us", below 10^9 ms, else "2.000 S"
// (three decimals, trailing zeros dropped with `trim`). Returns the length.
int formatNanoseconds(int64_t ns, char* text, int size, bool trim);
// True for an empty text or one of bytes 'A' .. 'z' only; false for null.
bool isLetterText(const char* text);

FILE* fopenUtf8(const char* path, const char* mode);

// --- WAV files: a 68-byte header (extensible PCM) followed by the samples ---
constexpr int kWavHeaderSize = 68;
struct WavFormat {
    int32_t channels; // at least 1
    int32_t samplesPerSecond;
    int32_t bytesPerSample; // at least 1
    int32_t channelMask;    // 0: 4 for one channel, 3 for more
};
// Writes the header into `buffer` (at least 68 bytes) with a data size of 0;
// returns the sample area behind it, or null for a null argument.
uint8_t* makeWavHeader(uint8_t* buffer, const WavFormat* format);
void setWavDataSize(uint8_t* header, int32_t size);
int64_t wavTotalSize(const uint8_t* header); // 0 for a null header
// "<working directory><prefix>YYYYMMDD_hhmmss_<ms>.WAV"; false when it does
// not fit `size`.
bool makeWavName(const char* prefix, char* out, int size);
// The same name for a given moment (milliseconds since the epoch, in local
// time) in the given folder; false when it does not fit `size`.
bool formatWavName(const char* folder, const char* prefix, int64_t msSinceEpoch, char* out, int size);
// Writes the whole image (header and samples) to a new file named by
// makeWavName; the file appears only once written whole. False for a null or
// empty image or when the file cannot be written; the path goes to pathOut.
bool saveWav(const uint8_t* image, const char* prefix, char* pathOut, int size);

// --- small routines of the second-generation helper family ---
struct DecodeParams;
// Display flag bit 12: channels are named by group letter and index.
bool hasGroupLetters(const DecodeParams* params);
// A rate in the instrument's clock units: (value / 1000) * 4, or 1 when that is 0.
int64_t rateToClockUnits(int64_t value);
// True when every character after the first lies within 'A' .. 'z'; false for null.
bool lettersAfterFirst(const char* text);

// --- live-mode guards (the framework's own, under these names) ---
inline bool dropLiveOutputs(const DecodeDataSetting* context, bool* drawing, bool* audio, bool* other) {
    return takePendingFlags(context, drawing, audio, other);
}
inline bool needsWholeCapture(const DecodeDataSetting* context, bool drawing, bool audio, bool other) {
    return liveModeNoticeNeeded(context, drawing, audio, other);
}

} // namespace vqplugin
