#pragma once
// Pictures rebuilt from pixel bytes: the buffer size check and the 24-bit
// bitmap files, each written to a temporary file beside its final name and
// then renamed over it.
#include <cstdint>

struct DecodeDataSetting;
class VkQSPI;

namespace qspi {

enum RgbFormat : int { kRgb888 = 0, kRgb565 = 1, kRgb666 = 2 };

// (W + W mod 4) x H x 3, or -1 when W or H is below 1 or the size passes 2^31 - 1.
int64_t imageBufferSize(int64_t width, int64_t height);
// A base name the folder keeps: not empty, no separator, not "." or "..".
bool plainFileName(const char* name);

struct BitmapSpec {
    int width = 0, height = 0;
    int format = kRgb888;
    int order = 0; // 0 "RGB" .. 5 "BGR"
};

// The whole file for `bytes` pixel bytes (a short picture keeps its whole rows).
// `out` holds at least bitmapFileSize(); the bytes written.
int64_t bitmapFileSize(const BitmapSpec& spec, int64_t bytes);
int64_t buildBitmap(const BitmapSpec& spec, const uint8_t* pixels, int64_t bytes, uint8_t* out);
// "<folder>/<name>_<number>.bmp"; false, with `error` set, when it cannot be written.
bool writeBitmapFile(const char* folder, const char* name, int number, const BitmapSpec& spec,
                     const uint8_t* pixels, int64_t bytes, char* error, int errorSize);

// The CMD sub-mode: the data bytes of the pixel commands among the decoded
// items, one picture per change with CS inactive (numbers counted for every
// such change), into "<working folder>/VqQSPI_<n>.bmp". False, with
// `error` set, when the size is not valid or a file cannot be written.
bool restoreCommandImages(VkQSPI* decoder, DecodeDataSetting* context, char* error, int errorSize);
// The display-stream sub-mode of a CMD+ADDR decode: 32-bit commands on one
// line, VSYNC and HSYNC, the data bytes after them as pixels, a bitmap per
// frame with `imageRestoration`. Appends the items between the range markers.
bool decodeDisplayStream(VkQSPI* out, DecodeDataSetting* context, int64_t start, int64_t end, char* error,
                         int errorSize);

} // namespace qspi
