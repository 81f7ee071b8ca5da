#pragma once
// Pictures rebuilt from pixel bytes: the image parameters of a decode, the
// buffer size check and the 24-bit bitmap files, each written to a temporary
// file beside its final name and then renamed over it.
#include <cstdint>
#include <string>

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
// "<folder>/<name>_<number>.bmp"; false, with `error` set, when it cannot be
// written. `file`, when given, holds bitmapFileSize() bytes and is used
// instead of a buffer of its own.
bool writeBitmapFile(const char* folder, const char* name, int number, const BitmapSpec& spec,
                     const uint8_t* pixels, int64_t bytes, char* error, int errorSize,
                     uint8_t* file = nullptr);

constexpr int kImageCommandLimit = 16;

// The image parameters of one "CMD+ADDR" decode.
struct ImageSettings {
    bool displayStream = false; // VSYNC/HSYNC, else pixel-write commands
    bool autoLine = false;
    int format = kRgb888;
    int order = 0;
    int64_t addressBytes = 3;
    int64_t width = 0, height = 0;
    uint32_t vsync = 0, hsync = 0;
    uint32_t commands[kImageCommandLimit] = {};
    int commandCount = 0;
    std::string folder; // empty: the working folder
    std::string name = "VqQSPI";
};

extern const char kImageFileName[];
extern const char kDefaultImageText[];
// A valid format block's image words.
void imageSettingsFromWords(const uint32_t* words, ImageSettings* out);
// "VqQSPI.txt" as the decoder reads it, over the defaults `out` holds; false
// when the file cannot be opened.
bool readImageDecodeFile(const char* path, ImageSettings* out);
// Writes the default "VqQSPI.txt" into the folder only when no file of that
// name is there; true when one is there afterwards.
bool writeDefaultImageFile(const char* folder);
// The settings of a decode: the words' block when it is valid, else
// "VqQSPI.txt" of the working folder (its default written first when there
// is none). False, with `error` set, when the file cannot be opened.
bool loadImageSettings(const DecodeDataSetting* context, const char* workingFolder, ImageSettings* out,
                       char* error, int errorSize);

// The pictures of one decode: the size checked once, and only while
// restoration is on the folder and name checked and both buffers taken
// (the pixels and one file), reused for every picture.
class ImageFrames {
public:
    ImageFrames() = default;
    ~ImageFrames();
    ImageFrames(const ImageFrames&) = delete;
    ImageFrames& operator=(const ImageFrames&) = delete;

    // False, with error() set, when the size is not valid or, restoring, the
    // output cannot be written or the buffers cannot be taken.
    bool open(const ImageSettings& settings, bool restore, const char* workingFolder);
    bool restoring() const { return m_pixels != nullptr; }
    bool pixelCommand(uint32_t command) const {
        for (int i = 0; i < m_commandCount; ++i)
            if (m_commands[i] == command)
                return true;
        return false;
    }
    int64_t bufferSize() const { return m_size; }
    int64_t lineBytes() const { return m_lineBytes; }
    int64_t height() const { return m_spec.height; }

    // The pixel bytes of the picture being collected (beyond the buffer
    // counted, not kept).
    int64_t count = 0;
    void append(uint8_t byte) {
        if (m_pixels && count < m_size) {
            m_pixels[count] = byte;
            m_touched = count >= m_touched ? count + 1 : m_touched;
        }
        ++count;
    }
    void storeAt(int64_t at, uint8_t byte) {
        if (m_pixels && at < m_size) {
            m_pixels[at] = byte;
            m_touched = at >= m_touched ? at + 1 : m_touched;
        }
    }
    // The picture's file when restoring and it holds bytes; the next number
    // either way, and an empty picture. False, with error(), when the file
    // cannot be written.
    bool imageStep();
    const char* error() const { return m_error; }

private:
    BitmapSpec m_spec;
    std::string m_folder, m_name;
    uint32_t m_commands[kImageCommandLimit] = {};
    int m_commandCount = 0;
    int64_t m_size = 0, m_lineBytes = 0, m_touched = 0;
    int m_number = 0;
    uint8_t* m_pixels = nullptr;
    uint8_t* m_file = nullptr;
    char m_error[160] = {};
};

// The display-stream sub-mode of a CMD+ADDR decode: 32-bit commands on one
// line, VSYNC and HSYNC, the data bytes after them as pixels, a bitmap per
// frame when the frames restore. Appends the items between the range
// markers; false when it stops or a file cannot be written (error() then).
bool decodeDisplayStream(VkQSPI* out, DecodeDataSetting* context, const ImageSettings& settings,
                         ImageFrames& frames, int64_t start, int64_t end);

} // namespace qspi
