#pragma once
// The I2S decoder: serial clock, word select and serial data in one of three
// framings (I2S with its one-bit delay, left- and right-justified), words of
// 1 to 32 bits (an item, or a header and a value item above 16 bits). The
// audio rate is measured from the items, can be aligned to the common rates,
// and the words can be saved as a stereo WAV file, played and drawn.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <memory>
#include <string>

class paSampleCursor;
struct VqG_Recorder;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace i2s {

// Settings words (DecodeDataSetting::settingWords).
enum SettingWord { kModeWord = 0, kHiddenLengths = 1, kHiddenSize = 2 };
// Flags word.
enum : uint16_t {
    kSettingsValid = 1,
    kSixteenColumns = 1 << 3,
    kDrawWave = 1 << 4,
    kPlayback = 1 << 5,
    kSaveWav = 1 << 6
};
// Mode word.
enum : uint32_t { kFullScale = 1u << 29, kAlignRate = 1u << 30 };
inline int wordLength(uint32_t mode) {
    return int(mode & 0x3F);
}
inline uint32_t rangeSelectors(uint32_t mode) {
    return mode >> 8 & 0xFF;
}
inline int rightColour(uint32_t mode) {
    return int(mode >> 16 & 0xF);
}
inline int leftColour(uint32_t mode) {
    return int(mode >> 20 & 0xF);
}
inline int framing(uint32_t mode) {
    return int(mode >> 24 & 0xF);
}
enum Framing { kI2S = 0, kLeftJustified = 1, kRightJustified = 2 };

constexpr uint32_t kDefaultMode = 0x310010u; // 16 bits, right colour 1, left colour 3, I2S
constexpr uint32_t kDefaultLengths = 0x7000Fu;
constexpr uint32_t kDefaultSize = 15;
// DefaultSettings: roles, flags, words and channels, whatever was there.
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

void writeDefaults(DecodeDataSetting* context);

// Item codes.
constexpr uint32_t kIdle = 0x40000000u;
constexpr uint32_t kWord = 0x02000000u;     // a word of at most 16 bits, value in bits 0-15
constexpr uint32_t kWideWord = 0x06000000u; // a header; the next item holds the value
constexpr uint32_t kRightChannel = 0x10000u;
inline bool isIdle(uint32_t code) {
    return code & kIdle;
}
inline bool isWideHeader(uint32_t code) {
    return !isIdle(code) && (code & 0x04000000u);
}
// A w-bit pattern as a signed value.
int64_t wordValue(uint32_t code, int w);

constexpr int kCommonRateCount = 13;
extern const int64_t kCommonRates[kCommonRateCount];
// r aligned to the common rates (the lower on a tie); outside them it stays.
int64_t alignRate(int64_t r);

// The column width table GetPluginInfo points to.
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
int32_t reportColumns(const DecodeDataSetting* context, char* text, int32_t size);

} // namespace i2s

class VkI2S : public paBuildReport {
public:
    VkI2S();
    ~VkI2S() override;

    // The Analysis export: the decode, the rate, the audio, the column
    // widths and the report. The item count.
    int32_t analysisExport(DecodeDataSetting* context);

    // paBuildReport's decode (the stop check already asked).
    void decode(DecodeDataSetting* context) override;
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The walk of the range; false when the host aborted.
    bool decodePass();
    void appendWideWord(uint32_t header, uint32_t value, int64_t position) {
        addItem(position, header);
        addItem(position, value);
    }
    bool updateProgress(int64_t position, int pass);
    // v brought into its WAV container: shifted up to the container's top
    // with full scale, else sign-extended.
    uint32_t containerValue(uint32_t v) const;
    bool writeAudio();

    // The two bands of the words at the word length's scale.
    bool drawWaveform(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                      int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to);

    int64_t sampleRate() const { return m_rate; }
    int wordLength() const { return m_w; }
    const char* settingsError() const { return m_settingsError; }
    const std::string& audioFailure() const { return m_audioFailure; }
    const std::string& wavPath() const { return m_wavPath; }
    bool audioPending() const { return m_audioPending; }

private:
    void measureRate();
    void emitWord(uint32_t bits, bool right, int64_t position);
    void settingsFault(const char* text);

    DecodeDataSetting* m_context = nullptr;
    std::unique_ptr<paSampleCursor> m_cursor;
    int m_sck = 0, m_ws = 1, m_sd = 2;
    int64_t m_start = 0, m_end = 0;
    uint32_t m_mode = 0;
    int m_w = 16;
    int m_framing = 0;
    bool m_fullScale = false;
    int64_t m_rate = 0;
    bool m_play = false, m_save = false, m_draw = false;
    bool m_audioPending = false;
    const char* m_settingsError = nullptr;
    std::string m_audioFailure, m_wavPath;
};
