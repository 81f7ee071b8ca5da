/*
 * Pixel bytes collected from a bus capture become numbered 24-bit bitmap files here, under
 * settings taken from the context's words or from a text file. Settings are loaded first, then
 * ImageFrames::open checks them and takes the buffers, then a decode stores bytes and calls
 * imageStep at each picture's end. decodeDisplayStream is such a decode: it samples the bus on
 * clock edges, splits the bytes into command and data, and lets VSYNC commands divide the
 * pictures. Picture bytes, their count and the file number live in ImageFrames, so a decode
 * without restoration runs the same path and writes nothing.
 */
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

// Each row gives the positions of red, green and blue within a source pixel. Row 5, {2, 1, 0},
// takes red from the third component and blue from the first.
const int kOrders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};

// Bytes are stored low first one at a time, so the result depends neither on the host's byte order
// nor on alignment.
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

// RGB666 takes three bytes like RGB888, one per component; only RGB565 is packed.
int pixelBytes(int format) {
    return format == kRgb565 ? 2 : 3;
}

// The picture's width and height for `bytes` pixel bytes.
void shape(const BitmapSpec& spec, int64_t bytes, int64_t* w, int64_t* h) {
    // The division drops an incomplete last pixel. With width 4, height 3 and RGB888, 30 bytes are
    // 10 pixels, which gives two whole rows; the last two pixels are left out.
    const int64_t pixels = bytes / pixelBytes(spec.format);
    *w = spec.width;
    *h = spec.height;
    if (pixels < int64_t(spec.width) * spec.height && spec.width > 0) {
        *h = pixels / spec.width;
        // Less than one row becomes a single narrower row: 9 bytes of RGB888 at width 4 give a 3 x
        // 1 picture.
        if (*h == 0 && pixels > 0) {
            *h = 1;
            *w = pixels;
        }
    }
    // With no pixels the size is still 1 x 1, so the header never describes an empty picture.
    if (*w < 1 || *h < 1)
        *w = *h = 1;
}

bool writeAll(int fd, const uint8_t* p, int64_t n) {
    while (n > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped, at
        // most 1 GiB per call.
        const ssize_t k = ::write(fd, p, size_t(n > (1 << 30) ? (1 << 30) : n));
        if (k < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, otherwise the loop could spin without progress.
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
    // Width 5 counts as 6 and width 7 as 10; a multiple of 4 stays as it is.
    const int64_t row = width + width % 4;
    // Dividing the limit instead of multiplying the sizes keeps the check itself from overflowing.
    // A row beyond the limit makes the quotient 0, which refuses every height.
    if (height > (2147483647 / row) / 3)
        return -1;
    return row * height * 3;
}

// The name is pasted between the folder and the number, so either kind of separator is refused, as
// are null and empty names.
bool plainFileName(const char* name) {
    return name && name[0] && !strchr(name, '/') && !strchr(name, '\\') && strcmp(name, ".") != 0 &&
           strcmp(name, "..") != 0;
}

int64_t bitmapFileSize(const BitmapSpec& spec, int64_t bytes) {
    int64_t w, h;
    shape(spec, bytes, &w, &h);
    // Bitmap rows end on a multiple of four bytes: width 5 has 15 bytes and needs 1 more, width 4
    // has 12 and needs none.
    const int64_t pad = (4 - (3 * w) % 4) % 4;
    return (3 * w + pad) * h + 54;
}

// Uses the same shape and padding as bitmapFileSize; the two must change together, or `out` is
// overrun.
int64_t buildBitmap(const BitmapSpec& spec, const uint8_t* pixels, int64_t bytes, uint8_t* out) {
    int64_t w, h;
    shape(spec, bytes, &w, &h);
    const int64_t pad = (4 - (3 * w) % 4) % 4;
    const int64_t image = (3 * w + pad) * h;
    // Header fields not set below stay zero, among them the compression field, where zero means
    // plain pixels.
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
    // An order outside 0..5 falls back to the first row rather than reading past the table.
    const int* o = kOrders[spec.order >= 0 && spec.order < 6 ? spec.order : 0];
    uint8_t* d = out + 54;
    int64_t at = 0;
    for (int64_t y = 0; y < h; ++y) {
        for (int64_t x = 0; x < w; ++x) {
            uint8_t b[3] = {};
            // A single pixel stand-in for an empty picture reads as black.
            for (int k = 0; k < p; ++k)
                b[k] = at + k < bytes ? pixels[at + k] : 0;
            // Source pixels follow each other without row padding, so one running offset serves
            // the whole picture.
            at += p;
            uint8_t c[3];
            if (spec.format == kRgb565) {
                // The first byte holds five red bits and the upper three green bits, the second
                // the lower three green bits and five blue ones. Bytes 07 E0 give green 0xE0 +
                // 0x1C = 0xFC. The low bits stay zero, so full white comes out as F8 FC F8.
                c[0] = uint8_t(b[0] & 0xF8);
                c[1] = uint8_t(((b[0] & 7) << 5) + ((b[1] >> 3) & 0x1C));
                c[2] = uint8_t((b[1] & 0x1F) << 3);
            } else if (spec.format == kRgb666) {
                // Only the upper six bits of each byte count: 0xFF becomes 0xFC.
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
                     const uint8_t* pixels, int64_t bytes, char* error, int errorSize, uint8_t* file) {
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
    // snprintf returns the length it wanted, so a result of the buffer's size or more means the
    // path was cut. `temp` has 16 bytes more, enough for the suffix of the longest accepted path.
    if (snprintf(path, sizeof path, "%s/%s_%d.bmp", folder, name, number) >= int(sizeof path))
        return fail("The image file path is too long.");
    snprintf(temp, sizeof temp, "%s.XXXXXX", path);
    const int64_t size = bitmapFileSize(spec, bytes);
    std::unique_ptr<uint8_t[]> own;
    if (!file) {
        // The nothrow form returns null, which lets lack of memory be reported through `error`
        // like the other failures.
        own.reset(new (std::nothrow) uint8_t[size_t(size)]);
        if (!own)
            return fail("No memory for the image file.");
        file = own.get();
    }
    buildBitmap(spec, pixels, bytes, file);
    // The temporary file lies in the target folder, so the rename stays within one file system and
    // replaces an older picture in one step.
    const int fd = mkstemp(temp);
    if (fd < 0)
        return fail("The image file cannot be created.");
    // mkstemp creates the file for its owner only; this lets other users read it.
    fchmod(fd, 0644);
    // The result is kept instead of returning at once, because the descriptor must be closed after
    // a failed write too. The rename is reached only when both write and close succeeded.
    const bool ok = writeAll(fd, file, size);
    // A file cut short never takes the name: the temporary one goes.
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

// The flags word holds the stream mode in bit 0, auto line in bit 1, format in bits 2-3, order in
// bits 4-6, address bytes in bits 7-11 and the second command's switch in bit 12. For example
// 0x1D4 gives format 1, order 5 and 3 address bytes.
void imageSettingsFromWords(const uint32_t* words, ImageSettings* out) {
    const uint32_t flags = words[kImageFlagsWord];
    out->displayStream = (flags & 1u) != 0;
    out->autoLine = (flags >> 1 & 1u) != 0;
    // Format 3 and orders 6 and 7 fit the bit fields but have no meaning here, so they become 0.
    out->format = int(flags >> 2 & 3) > 2 ? 0 : int(flags >> 2 & 3);
    out->order = int(flags >> 4 & 7) > 5 ? 0 : int(flags >> 4 & 7);
    out->addressBytes = int64_t(flags >> 7 & 0x1F);
    out->width = words[kImageWidthWord];
    out->height = words[kImageHeightWord];
    // The same two words hold VSYNC and HSYNC in stream mode and pixel-write commands otherwise;
    // the side not in use is left at zero.
    out->vsync = out->displayStream ? words[kImageCommand1Word] : 0;
    out->hsync = out->displayStream ? words[kImageCommand2Word] : 0;
    out->commandCount = 0;
    if (!out->displayStream) {
        out->commands[out->commandCount++] = words[kImageCommand1Word];
        if (flags & 0x1000u)
            out->commands[out->commandCount++] = words[kImageCommand2Word];
    }
    // The words carry no folder or name. An empty folder makes ImageFrames::open use the working
    // folder.
    out->folder.clear();
    out->name = "VqQSPI";
}

bool loadImageSettings(const DecodeDataSetting* context, const char* workingFolder, ImageSettings* out,
                       char* error, int errorSize) {
    uint32_t words[kWordCount];
    for (int i = 0; i < kWordCount; ++i)
        words[i] = uint32_t(context->settingWords[i]);
    *out = ImageSettings();
    if (blockValid(words)) {
        imageSettingsFromWords(words, out);
        return true;
    }
    char path[1024];
    // The order matters: the default file must be in place before the read, and the path must be
    // built before it is used.
    if (!writeDefaultImageFile(workingFolder) ||
        !folderFile(workingFolder, kImageFileName, path, sizeof path) || !readImageDecodeFile(path, out)) {
        snprintf(error, size_t(errorSize), "The image settings file %s cannot be opened.", kImageFileName);
        return false;
    }
    return true;
}

ImageFrames::~ImageFrames() {
    delete[] m_pixels;
    delete[] m_file;
}

bool ImageFrames::open(const ImageSettings& settings, bool restore, const char* workingFolder) {
    m_size = imageBufferSize(settings.width, settings.height);
    // The size matters only to the buffers of a restoration: a plain decode
    // is never refused for a picture it does not make.
    if (m_size < 0 && restore) {
        snprintf(m_error, sizeof m_error, "The image size is not valid.");
        return false;
    }
    // Size 0 is harmless without restoration, since no buffer exists and append only counts.
    if (m_size < 0)
        m_size = 0;
    m_spec.width = int(settings.width);
    m_spec.height = int(settings.height);
    m_spec.format = settings.format;
    m_spec.order = settings.order;
    m_lineBytes = int64_t(settings.format == kRgb565 ? 2 : 3) * settings.width;
    // In stream mode the list stays empty, so pixelCommand matches nothing.
    m_commandCount = settings.displayStream ? 0 : settings.commandCount;
    for (int i = 0; i < m_commandCount; ++i)
        m_commands[i] = settings.commands[i];
    if (!restore)
        return true;
    m_folder = settings.folder.empty() ? std::string(workingFolder ? workingFolder : "") : settings.folder;
    m_name = settings.name;
    // Refused before the decode: a long capture is not walked for nothing.
    struct stat st;
    if (m_folder.empty() || stat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        snprintf(m_error, sizeof m_error, "The image output folder does not exist.");
        return false;
    }
    if (!plainFileName(m_name.c_str())) {
        snprintf(m_error, sizeof m_error, "The image output name must be a plain file name.");
        return false;
    }
    // The buffer starts zeroed because auto-line mode may leave gaps in a short line, and these
    // must read as zero.
    m_pixels = new (std::nothrow) uint8_t[size_t(m_size)]();
    // Sized for a full picture, the largest that can occur: imageStep caps the byte count at
    // m_size, and shorter pictures need smaller files.
    m_file = new (std::nothrow) uint8_t[size_t(bitmapFileSize(m_spec, m_size))];
    if (!m_pixels || !m_file) {
        // Either allocation may have succeeded alone. Both pointers return to null, since
        // restoring() and the destructor rely on them.
        delete[] m_pixels;
        delete[] m_file;
        m_pixels = m_file = nullptr;
        snprintf(m_error, sizeof m_error, "No memory for the image buffers.");
        return false;
    }
    return true;
}

bool ImageFrames::imageStep() {
    // `count` may exceed the buffer because append goes on counting, so it is capped before the
    // file is built. On failure the method returns with count and number unchanged.
    if (m_pixels && count > 0 &&
        !writeBitmapFile(m_folder.c_str(), m_name.c_str(), m_number, m_spec, m_pixels,
                         count < m_size ? count : m_size, m_error, int(sizeof m_error), m_file))
        return false;
    count = 0;
    // The number advances for empty and unrestored pictures as well, so file numbers can have
    // gaps.
    ++m_number;
    // Only what this picture wrote needs clearing.
    if (m_pixels && m_touched > 0)
        memset(m_pixels, 0, size_t(m_touched));
    m_touched = 0;
    return true;
}

} // namespace qspi

#include "engine/plugins/paSampleCursor.h"

namespace qspi {

namespace {

// Channels are packed eight to a byte, lowest first: channel 10 is bit 2 of byte 1.
inline uint32_t bitOf(const uint8_t* state, int channel) {
    return (state[channel >> 3] >> (channel & 7)) & 1u;
}

} // namespace

bool decodeDisplayStream(VkQSPI* out, DecodeDataSetting* context, const ImageSettings& settings,
                         ImageFrames& frames, int64_t start, int64_t end) {
    if (end == start)
        return false;
    const uint32_t options = optionWord(context);
    const bool useCS = (options & kUseCS) != 0;
    const int n = busLines(options);
    const int* ch = context->roleChannels;
    // The role list is read in a fixed order: CS only when it is used, then the clock, then the
    // data lines.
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
    const bool autoLine = settings.autoLine;
    const int64_t size = frames.bufferSize(), lineBytes = frames.lineBytes(), height = frames.height();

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
    // The level at the start is the reference for the first change; without it a steady clock
    // could pass for an edge.
    uint32_t clkLevel = bitOf(first, clk);
    bool wasActive = !useCS || bitOf(first, cs) == csActive;

    int64_t line = 0, linePos = 0, bytePos = 0;
    bool lineStarted = false, vsyncSeen = false, hsyncSeen = false, frameDone = false;
    uint32_t command = 0, value = 0;
    int bits = 0, index = 0;
    // Ends one picture and prepares the next. vsyncSeen is kept, because the VSYNC that closes a
    // picture also opens the following one. While CS is still active, index restarts at 4, as that
    // command has been read and data comes next.
    const auto imageStep = [&](bool active) {
        if (!frames.imageStep())
            return false;
        line = 0;
        linePos = 0;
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
            // A picture closed by VSYNC is written at the next change, when the CS level tells
            // whether the transaction goes on. If no change follows, the call at the end writes
            // it.
            if (frameDone && !imageStep(active))
                return false;
            if (!active) {
                // A byte cut off by CS is dropped, so the next transaction starts on a byte
                // boundary.
                value = 0;
                bits = 0;
                // Only the first inactive change after a started line closes it; later ones find
                // lineStarted cleared.
                if (autoLine && wasActive && lineStarted) {
                    if (line < height)
                        ++line;
                    // The count comes from whole lines, not from bytes received, so a short line
                    // keeps its full width. With 480 bytes a line, closing the third gives 1440.
                    frames.count = line * lineBytes < size ? line * lineBytes : size;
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
            // Changes on CS or data alone carry no bit; sampling happens only on the selected
            // clock edges.
            if (!moved || !(nowClk ? rising : falling))
                continue;
            // The item is placed at the edge of the byte's first bit, not where the byte
            // completes.
            if (bits == 0)
                bytePos = p;
            if (index < 4) {
                // The four command bytes use the first data line only, one bit per edge, whatever
                // the bus width.
                value |= bitOf(st, data[0]) << (commandLsb ? bits : 7 - bits);
                ++bits;
            } else {
                uint32_t d = 0;
                for (int i = 0; i < n; ++i)
                    d |= bitOf(st, data[i]) << (dataLsb ? n - 1 - i : i);
                // Earlier samples go to the higher bits: with four lines the first lands in bits
                // 4-7, the second in bits 0-3. The shift needs a line count that divides 8.
                // LSB-first mirrors the lines within one sample, not the order of samples.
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
                // The item code carries the byte's place in bits 8-9 and its value below: 0x2C as
                // the second byte gives 0xB000012C.
                uint32_t code = 0xB0000000u | uint32_t(index) << 8 | byte;
                if (index == 3) {
                    // VSYNC wins when both settings hold the same command.
                    const bool vs = command == settings.vsync, hs = !vs && command == settings.hsync;
                    if (vs) {
                        code |= 0x10000u;
                        // The first VSYNC, or one with no pixels counted yet, only opens a
                        // picture; a later one marks the collected picture as finished.
                        if (!vsyncSeen || frames.count == 0)
                            vsyncSeen = true;
                        else
                            frameDone = true;
                    } else if (hs) {
                        code |= 0x20000u;
                        hsyncSeen = true;
                    }
                    // Once a sync has been seen, any complete command starts a line, not just
                    // VSYNC or HSYNC.
                    if (autoLine && (vs || hs || vsyncSeen || hsyncSeen))
                        lineStarted = true;
                }
                out->addItem(bytePos, code);
            } else if (vsyncSeen || hsyncSeen) {
                // Without auto line the bytes run on from one transaction to the next; with it
                // each byte goes to its line and column, so a short line does not shift those
                // after it. Bytes beyond the line's width or the last line still get an item but
                // are not stored.
                if (!autoLine) {
                    frames.append(uint8_t(byte));
                } else {
                    lineStarted = true;
                    if (line < height && linePos < lineBytes)
                        frames.storeAt(line * lineBytes + linePos, uint8_t(byte));
                    ++linePos;
                }
                out->addItem(bytePos, 0xE0000000u | byte);
            }
            // Beyond 4 the index only marks the data phase; a new command is read after CS goes
            // inactive.
            ++index;
        }
    }
    // A line still open when the range ends counts as whole: with two lines closed, the count
    // becomes three lines, capped at the buffer size.
    if (autoLine && lineStarted && line < height)
        frames.count = (line + 1) * lineBytes < size ? (line + 1) * lineBytes : size;
    return frames.imageStep();
}

} // namespace qspi
