#pragma once
// The WAV output of the audio plug-ins: one block holding the 68-byte
// extensible-PCM header and the samples packed into their byte containers,
// written to a file with one write or handed whole to the player.
#include <cstddef>
#include <cstdint>
#include <memory>

// Every number little-endian, as the host lays it out in memory.
struct WavHeader {
    char riffId[4];
    uint32_t riffSize; // data size + 60
    char waveId[4];
    char fmtId[4];
    uint32_t fmtSize;   // 40
    uint16_t formatTag; // 0xFFFE, extensible
    uint16_t channels;
    uint32_t sampleRate;
    uint32_t byteRate;
    uint16_t blockAlign;
    uint16_t bitsPerSample; // the container's width
    uint16_t extensionSize; // 22
    uint16_t validBits;     // the container's width too
    uint32_t channelMask;
    uint8_t subFormat[16];
    char dataId[4];
    uint32_t dataSize;
};
static_assert(sizeof(WavHeader) == 68, "WavHeader is the 68-byte file header");
static_assert(offsetof(WavHeader, channels) == 22 && offsetof(WavHeader, blockAlign) == 32 &&
                  offsetof(WavHeader, channelMask) == 40 && offsetof(WavHeader, subFormat) == 44 &&
                  offsetof(WavHeader, dataSize) == 64,
              "WavHeader fields at their file offsets");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "WavHeader numbers are stored as the host holds them");

namespace vqplugin {

// Data size = bytes (a negative count is 0), RIFF size = data size + 60;
// nothing for a null image.
void wavSetDataSize(WavHeader* image, int32_t bytes);
// RIFF size + 8, or 0 for a null image.
int64_t wavFileSize(const WavHeader* image);

// Bytes of the container of a w-bit sample: 1 for 1-8 bits ... 4 for 25-32;
// 0 outside 1-32.
int wavContainerBytes(int width);

// How a sample narrower than its container is brought into it.
enum class WavFit {
    AsIs,        // stored as it is
    SignExtend,  // bit w-1 copied upward: a two's complement number
    LeftJustify, // shifted up so that its top bit is the container's
};
uint32_t wavFitSample(uint32_t value, int width, WavFit fit);

constexpr uint32_t kWavMaskFrontPair = 3; // front left and right

class WavImage {
public:
    // Builds the header and packs `count` samples (frames in time order, the
    // last one possibly partial) as the low container bytes of each fitted
    // value. False, leaving the image empty, for no samples, a width outside
    // 1-32, a channel count outside 1-65535, a rate of 0 or data past 2 GB.
    // Rebuilding reuses the block when the new image fits it.
    bool build(const uint32_t* samples, size_t count, int width, int channels, uint32_t sampleRate,
               uint32_t channelMask, WavFit fit);
    // The header alone (data size 0): a capture that gave no whole sample
    // still saves a valid WAV. False for the arguments build() refuses.
    bool buildHeader(int width, int channels, uint32_t sampleRate, uint32_t channelMask);
    void clear();

    bool isEmpty() const { return !m_block; }
    const WavHeader* header() const { return reinterpret_cast<const WavHeader*>(m_block.get()); }
    const uint8_t* bytes() const { return m_block.get(); }
    int64_t size() const { return wavFileSize(header()); }

private:
    std::unique_ptr<uint8_t[]> m_block;
    size_t m_capacity = 0;
};

// --- files ---
// Milliseconds since the epoch; the names' clock, which tests replace.
using WavClock = int64_t (*)();
void setWavClock(WavClock clock); // null: the system clock
// The names' clock now.
int64_t wavClockNow();

enum class WavWrite { Written, NameTooLong, CannotCreate, NothingToWrite };
// Names the file "<working folder><prefix><date>_<time>_<ms>.WAV" and writes
// the image there with one write, replacing an older file of that name. A name
// this process already wrote takes the next free millisecond instead. The
// name, which must fit 259 characters, goes to `path` also on failure; on
// failure nothing is left on disk. A header-only image is written too.
WavWrite writeWavFile(const WavImage& image, const char* prefix, char* path, int size);

} // namespace vqplugin
