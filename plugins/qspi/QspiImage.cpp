#include "plugins/qspi/QspiImage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qspi {

namespace {

const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

void put32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

int pixelBytes(int format) {
    return format == kRgb565 ? 2 : 3;
}

// The picture's width and height for `bytes` pixel bytes.
void shape(const BitmapSpec& spec, int64_t bytes, int64_t* w, int64_t* h) {
    const int64_t pixels = bytes / pixelBytes(spec.format);
    *w = spec.width;
    *h = spec.height;
    if (pixels < int64_t(spec.width) * spec.height && spec.width > 0) {
        *h = pixels / spec.width;
        if (*h == 0 && pixels > 0) {
            *h = 1;
            *w = pixels;
        }
    }
    if (*w < 1 || *h < 1)
        *w = *h = 1;
}

bool writeAll(int fd, const uint8_t* p, int64_t n) {
    while (n > 0) {
        const ssize_t k = ::write(fd, p, size_t(n > (1 << 30) ? (1 << 30) : n));
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            return false;
        p += k;
        n -= k;
    }
    return true;
}

} // namespace

int64_t imageBufferSize(int64_t width, int64_t height) {
    if (width < 1 || height < 1 || width > 0x7FFFFFFF)
        return -1;
    const int64_t row = width + width % 4;
    if (height > (2147483647 / row) / 3)
        return -1;
    return row * height * 3;
}

bool plainFileName(const char* name) {
    return name && name[0] && !strchr(name, '/') && !strchr(name, '\\') && strcmp(name, ".") != 0 &&
           strcmp(name, "..") != 0;
}

int64_t bitmapFileSize(const BitmapSpec& spec, int64_t bytes) {
    int64_t w, h;
    shape(spec, bytes, &w, &h);
    const int64_t pad = (4 - (3 * w) % 4) % 4;
    return (3 * w + pad) * h + 54;
}

int64_t buildBitmap(const BitmapSpec& spec, const uint8_t* pixels, int64_t bytes, uint8_t* out) {
    int64_t w, h;
    shape(spec, bytes, &w, &h);
    const int64_t pad = (4 - (3 * w) % 4) % 4;
    const int64_t image = (3 * w + pad) * h;
    memset(out, 0, 54);
    out[0] = 'B';
    out[1] = 'M';
    put32(out + 2, uint32_t(image + 54));
    put32(out + 10, 54);
    put32(out + 14, 40);
    put32(out + 18, uint32_t(w));
    put32(out + 22, uint32_t(-int32_t(h))); // rows top-down
    put16(out + 26, 1);
    put16(out + 28, 24);
    put32(out + 34, uint32_t(image));
    put32(out + 38, 2834);
    put32(out + 42, 2834);
    const int p = pixelBytes(spec.format);
    const int* o = kOrders[spec.order >= 0 && spec.order < 6 ? spec.order : 0];
    uint8_t* d = out + 54;
    int64_t at = 0;
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < w; ++x) {
            uint8_t b[3] = {};
            // A single pixel stand-in for an empty picture reads as black.
            for (int k = 0; k < p; ++k)
                b[k] = at + k < bytes ? pixels[at + k] : 0;
            at += p;
            uint8_t c[3];
            if (spec.format == kRgb565) {
                c[0] = uint8_t(b[0] & 0xF8);
                c[1] = uint8_t(((b[0] & 7) << 5) + ((b[1] >> 3) & 0x1C));
                c[2] = uint8_t((b[1] & 0x1F) << 3);
            } else if (spec.format == kRgb666) {
                for (int k = 0; k < 3; ++k)
                    c[k] = uint8_t(b[k] & 0xFC);
            } else {
                memcpy(c, b, 3);
            }
            *d++ = c[o[2]];
            *d++ = c[o[1]];
            *d++ = c[o[0]];
        }
        for (int64_t k = 0; k < pad; ++k)
            *d++ = 0;
    }
    return image + 54;
}

bool writeBitmapFile(const char* folder, const char* name, int number, const BitmapSpec& spec,
                     const uint8_t* pixels, int64_t bytes, char* error, int errorSize) {
    const auto fail = [&](const char* what) {
        if (error && errorSize > 0)
            snprintf(error, size_t(errorSize), "%s", what);
        return false;
    };
    struct stat st;
    if (!folder || !folder[0] || stat(folder, &st) != 0 || !S_ISDIR(st.st_mode))
        return fail("The image output folder does not exist.");
    if (!plainFileName(name))
        return fail("The image output name must be a plain file name.");
    char path[1024], temp[1040];
    if (snprintf(path, sizeof path, "%s/%s_%d.bmp", folder, name, number) >= int(sizeof path))
        return fail("The image file path is too long.");
    snprintf(temp, sizeof temp, "%s.XXXXXX", path);
    const int64_t size = bitmapFileSize(spec, bytes);
    std::unique_ptr<uint8_t[]> file(new (std::nothrow) uint8_t[size_t(size)]);
    if (!file)
        return fail("No memory for the image file.");
    buildBitmap(spec, pixels, bytes, file.get());
    const int fd = mkstemp(temp);
    if (fd < 0)
        return fail("The image file cannot be created.");
    fchmod(fd, 0644);
    const bool ok = writeAll(fd, file.get(), size);
    if (::close(fd) != 0 || !ok || rename(temp, path) != 0) {
        unlink(temp);
        return fail("The image file cannot be written.");
    }
    return true;
}

} // namespace qspi

#include "engine/plugins/PluginInterface.h"
#include "plugins/qspi/QspiFormat.h"
#include "plugins/qspi/QspiSettings.h"
#include "plugins/qspi/VkQSPI.h"

namespace qspi {

bool restoreCommandImages(VkQSPI* decoder, DecodeDataSetting* context, char* error, int errorSize) {
    const ImageParams params = imageParams(context);
    if (params.flags & 1u)
        return true; // the display stream has its own collection
    const int64_t size = imageBufferSize(params.width, params.height);
    if (size < 0) {
        snprintf(error, size_t(errorSize), "The image size is not valid.");
        return false;
    }
    BitmapSpec spec;
    spec.width = int(params.width);
    spec.height = int(params.height);
    spec.format = int(params.flags >> 2 & 3) > 2 ? 0 : int(params.flags >> 2 & 3);
    spec.order = int(params.flags >> 4 & 7) > 5 ? 0 : int(params.flags >> 4 & 7);
    uint32_t commands[2] = {params.command1 & 0xFF, params.command2 & 0xFF};
    const int commandCount = (params.flags >> 12 & 1u) ? 2 : 1;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size_t(size)]);
    if (!pixels) {
        snprintf(error, size_t(errorSize), "No memory for the image buffers.");
        return false;
    }
    char folder[kWorkingFolderSize];
    hostWorkingFolder(folder);
    const bool reverse = busLines(optionWord(context)) == 1 && (optionWord(context) & kDataLsbFirst);
    int64_t count = 0;
    int number = 0;
    bool pixelCommand = false;
    const auto flush = [&] {
        if (count > 0 && !writeBitmapFile(folder, "VqQSPI", number, spec, pixels.get(), count < size ? count : size,
                                          error, errorSize))
            return false;
        count = 0;
        ++number;
        return true;
    };
    // The items between the range's markers: each idle marker is a change with CS inactive.
    const int64_t items = decoder->itemCount() - 1;
    for (int64_t i = 1; i < items; ++i) {
        const uint32_t code = decoder->codes.at(i);
        const uint32_t kind = code >> 28;
        uint32_t v = code & 0xFF;
        if (kind == kKindCommand) {
            pixelCommand = false;
            for (int k = 0; k < commandCount; ++k)
                pixelCommand = pixelCommand || v == commands[k];
        } else if (kind == kKindData && pixelCommand) {
            if (reverse) {
                uint32_t r = 0;
                for (int k = 0; k < 8; ++k)
                    r |= ((v >> k) & 1u) << (7 - k);
                v = r;
            }
            if (count < size)
                pixels[size_t(count)] = uint8_t(v);
            ++count;
        } else if (kind == kKindIdle) {
            if (!flush())
                return false;
            pixelCommand = false;
        }
    }
    return count == 0 || flush();
}

} // namespace qspi

#include "engine/plugins/paSampleCursor.h"

namespace qspi {

namespace {

inline uint32_t bitOf(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1u;
}

} // namespace

bool decodeDisplayStream(VkQSPI* out, DecodeDataSetting* context, int64_t start, int64_t end, char* error,
                         int errorSize) {
    if (end == start)
        return false;
    const ImageParams params = imageParams(context);
    const uint32_t options = optionWord(context);
    const bool useCS = (options & kUseCS) != 0;
    const int n = busLines(options);
    const int* ch = context->roleChannels;
    int r = 0;
    const int cs = useCS ? ch[r++] : -1;
    const int clk = ch[r++];
    int data[8];
    for (int i = 0; i < n; ++i)
        data[i] = ch[r++];
    const uint32_t edge = latchEdge(options);
    const bool rising = edge == kRising || edge == kBoth, falling = edge == kFalling || edge == kBoth;
    const uint32_t csActive = (options & kCsActiveHigh) ? 1u : 0u;
    const bool commandLsb = (options & kCommandLsbFirst) != 0, dataLsb = (options & kDataLsbFirst) != 0;
    const bool restore = (options & kImageRestoration) != 0;
    const bool autoLine = (params.flags >> 1 & 1u) != 0;
    const int64_t size = imageBufferSize(params.width, params.height);
    if (size < 0) {
        snprintf(error, size_t(errorSize), "The image size is not valid.");
        return false;
    }
    BitmapSpec spec;
    spec.width = int(params.width);
    spec.height = int(params.height);
    spec.format = int(params.flags >> 2 & 3) > 2 ? 0 : int(params.flags >> 2 & 3);
    spec.order = int(params.flags >> 4 & 7) > 5 ? 0 : int(params.flags >> 4 & 7);
    const int64_t lineBytes = int64_t(spec.format == kRgb565 ? 2 : 3) * spec.width;
    std::unique_ptr<uint8_t[]> pixels;
    if (restore) {
        pixels.reset(new (std::nothrow) uint8_t[size_t(size)]());
        if (!pixels) {
            snprintf(error, size_t(errorSize), "No memory for the image buffers.");
            return false;
        }
    }
    char folder[kWorkingFolderSize];
    hostWorkingFolder(folder);

    paSampleCursor cursor;
    cursor.setRange(context, start, end);
    cursor.clearChannels();
    if (useCS)
        cursor.addChannel(cs);
    cursor.addChannel(clk);
    for (int i = 0; i < n; ++i)
        cursor.addChannel(data[i]);
    uint8_t first[16] = {};
    cursor.seek(start, first);
    uint32_t clkLevel = bitOf(first, clk);
    bool wasActive = !useCS || bitOf(first, cs) == csActive;

    int64_t count = 0, line = 0, linePos = 0, bytePos = 0;
    bool lineStarted = false, vsyncSeen = false, hsyncSeen = false, frameDone = false;
    uint32_t command = 0, value = 0;
    int bits = 0, index = 0, number = 0;
    const auto imageStep = [&](bool active) {
        if (restore && count > 0 &&
            !writeBitmapFile(folder, "VqQSPI", number, spec, pixels.get(), count < size ? count : size, error,
                             errorSize))
            return false;
        count = 0;
        ++number;
        line = 0;
        linePos = 0;
        if (pixels)
            memset(pixels.get(), 0, size_t(size));
        command = 0;
        index = active ? 4 : 0;
        lineStarted = active && autoLine;
        frameDone = false;
        hsyncSeen = false;
        return true;
    };
    paProgress progress(context, start, end, 0);
    int64_t positions[256];
    uint8_t states[256][16];
    int got;
    while ((got = cursor.nextChanges(positions, states, 256)) > 0) {
        if (!progress.update(positions[0]))
            return false;
        for (int k = 0; k < got; ++k) {
            const uint8_t* st = states[k];
            const int64_t p = positions[k];
            const bool active = !useCS || bitOf(st, cs) == csActive;
            const uint32_t nowClk = bitOf(st, clk);
            const bool moved = nowClk != clkLevel;
            clkLevel = nowClk;
            if (frameDone && !imageStep(active))
                return false;
            if (!active) {
                value = 0;
                bits = 0;
                if (autoLine && wasActive && lineStarted) {
                    if (line < spec.height)
                        ++line;
                    count = line * lineBytes < size ? line * lineBytes : size;
                }
                linePos = 0;
                lineStarted = false;
                command = 0;
                index = 0;
                wasActive = false;
                if (useCS)
                    out->addItem(p, kIdleCode);
                continue;
            }
            wasActive = true;
            if (!moved || !(nowClk ? rising : falling))
                continue;
            if (bits == 0)
                bytePos = p;
            if (index < 4) {
                value |= bitOf(st, data[0]) << (commandLsb ? bits : 7 - bits);
                ++bits;
            } else {
                uint32_t d = 0;
                for (int i = 0; i < n; ++i)
                    d |= bitOf(st, data[i]) << (dataLsb ? n - 1 - i : i);
                value |= d << (8 - bits - n);
                bits += n;
            }
            if (bits < 8)
                continue;
            const uint32_t byte = value & 0xFF;
            value = 0;
            bits = 0;
            if (index < 4) {
                command |= byte << (8 * (3 - index));
                uint32_t code = 0xB0000000u | uint32_t(index) << 8 | byte;
                if (index == 3) {
                    const bool vs = command == params.command1, hs = !vs && command == params.command2;
                    if (vs) {
                        code |= 0x10000u;
                        if (!vsyncSeen || count == 0)
                            vsyncSeen = true;
                        else
                            frameDone = true;
                    } else if (hs) {
                        code |= 0x20000u;
                        hsyncSeen = true;
                    }
                    if (autoLine && (vs || hs || vsyncSeen || hsyncSeen))
                        lineStarted = true;
                }
                out->addItem(bytePos, code);
            } else if (vsyncSeen || hsyncSeen) {
                if (!autoLine) {
                    if (count < size && pixels)
                        pixels[size_t(count)] = uint8_t(byte);
                    ++count;
                } else {
                    lineStarted = true;
                    const int64_t at = line * lineBytes + linePos;
                    if (line < spec.height && linePos < lineBytes && at < size && pixels)
                        pixels[size_t(at)] = uint8_t(byte);
                    ++linePos;
                }
                out->addItem(bytePos, 0xE0000000u | byte);
            }
            ++index;
        }
    }
    if (autoLine && lineStarted && line < spec.height)
        count = (line + 1) * lineBytes < size ? (line + 1) * lineBytes : size;
    if (restore && count > 0 &&
        !writeBitmapFile(folder, "VqQSPI", number, spec, pixels.get(), count < size ? count : size, error, errorSize))
        return false;
    return true;
}

} // namespace qspi
