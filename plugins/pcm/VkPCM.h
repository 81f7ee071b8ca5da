#pragma once
// The PCM decoder: one data bit per clock latch edge, frames started by the
// frame sync in one of three modes, each frame cut into words of one width
// (one per slot) and written as a header and a value at the word's first
// bit; the audio frame rate measured from the first two frame starts and
// snapped to the common audio rates, and per-slot extremes and gains for the
// full-scale waveform.
#include "engine/plugins/AudioOutput.h"
#include "engine/plugins/AudioSlots.h"
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace pcm {

// Settings words (DecodeDataSetting::settingWords).
enum SettingWord { kFormatWord = 0, kColourWord = 1, kOptionWord = 2 };
// What a decode works with when the flags word does not say the settings are valid.
constexpr uint32_t kFallbackFormat = 0x1010u; // 16-bit words, Mode A, two slots
constexpr uint32_t kFallbackColour = 0x1324501Du;
constexpr uint32_t kFallbackOption = 0;

// Flags word (DecodeDataSetting::settingsFlags).
enum : uint16_t { kSettingsValid = 1, kPlayback = 2, kDisplayWave = 4, kSaveWav = 8 };
// Option word.
enum : uint32_t {
    kMeetFullScale = 1u << 31,
    kAlignRates = 1u << 30,
    kLatchRising = 1u << 29,
    kStartPulseLow = 1u << 28,
    kLsbFirst = 1u << 23
};

enum Mode { kModeA = 0, kModeB = 1, kModeMultiple = 2 };
constexpr int kModeCount = 3;
// Slots-per-frame field values from this one up mean no slot limit.
constexpr int kUnlimitField = 8;
constexpr int kMaxSlots = 8;

// Item header: bits 28-31 kind (0 word, 1 blank), 27 partial, 24-26 the slot
// (1 to 8 slots) or 4-26 (no slot limit), 0-3 value codes that follow.
constexpr uint32_t kKindBlank = 1;
constexpr uint32_t kPartial = 1u << 27;
constexpr uint32_t kRangeMarker = 0x10000000u; // at the range start and end, no value code
constexpr uint32_t kUnlimitedSlotMask = 0x7FFFFFu;
inline int headerKind(uint32_t h) {
    return int(h >> 28);
}
inline bool headerPartial(uint32_t h) {
    return h & kPartial;
}
inline int headerCount(uint32_t h) {
    return int(h & 0xF);
}
inline int headerSlot(uint32_t h, bool unlimited) {
    return unlimited ? int(h >> 4 & kUnlimitedSlotMask) : int(h >> 24 & 7);
}

// Common audio frame rates the measured rate is snapped to, in Hz.
constexpr int kSampleRateCount = vqplugin::kAudioFrameRateCount;
inline constexpr const int64_t (&kSampleRates)[kSampleRateCount] = vqplugin::kAudioFrameRates;
// The rate a measured one snaps to: the first entry at or below it, an entry
// or the nearer of two (the lower on a tie); above the last entry `previous`.
int64_t snapRate(int64_t measured, int64_t previous);

// What DefaultSettings writes (the dialog's Default button differs).
constexpr uint32_t kDefaultFormat = 0x100Fu; // 15-bit words, Mode A, two slots
constexpr uint32_t kDefaultColour = 0x1324509Du;
int writeDefaults(DecodeDataSetting* context);
// The settings, declared once: the defaults and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
// Their rows the dialog finds (the declaration's order).
enum SettingRow {
    kRowChannelCount = 5,
    kRowFullScale = 8,
    kRowWaveform = 10,
    kRowSaveWav = 11,
    kRowAlign = 12,
    kRowPlayback = 13,
    kRowPlayLength = 14,
};

// The colour index of a slot (CH1 in bits 28-31 ... CH8 in bits 0-3).
inline int slotColour(uint32_t colourWord, int slot) {
    return int(colourWord >> (28 - 4 * (slot & 7)) & 0xF);
}
inline bool unlimitedFormat(uint32_t formatWord) {
    return int(formatWord >> 12 & 0xF) >= kUnlimitField;
}

// The report columns: "CH 1" to "CH 8" with a slot limit, "D1" to "D16"
// without; "Information" last. Null-terminated.
extern const char* const kSlotColumns[];
extern const char* const kUnlimitedColumns[];
// The table the host reads through PluginInfo: 20 widths, all 0 until a
// decode finds items.
uint32_t* columnWidthTable();
// "Sample Rate: 48.00 KHz - 16 bit".
void sampleRateText(int64_t rate, int width, char* text, int size);
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);

} // namespace pcm

// The word assembler of one decode pass.
struct PcmWordState {
    bool receiving = false;
    bool positionPending = false;
    int32_t slot = 0;
    bool lowActive = false;    // the frame sync is active low
    int32_t slotsPerFrame = 2; // above kMaxSlots: no slot limit
    int32_t width = 16;
    int32_t bitCount = 0;
    uint32_t header = 0;
    uint32_t value = 0; // bits shifted in from the right
};

class VkPCM : public paBuildReport {
public:
    VkPCM();
    ~VkPCM() override;

    // paBuildReport's decode: the common entry.
    void decode(DecodeDataSetting* context) override { runAnalysis(context); }
    // The report of the slot mode the settings hold.
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The end marker is not counted.
    int64_t closingItems() const override { return 1; }

    // The report passes: one row a frame of up to eight slots, or rows of
    // sixteen slots without a slot limit.
    void writeSlotReport(paReportWriter* writer, DecodeDataSetting* context);
    void writeUnlimitedReport(paReportWriter* writer, DecodeDataSetting* context);

    // The words of the last decode saved and/or played as WAV, one channel a
    // slot, a frame that ends early filled up with zeros.
    void writeAudio();
    // What the last audio output could not do, for the report; empty when it went well.
    const std::string& audioProblem() const { return m_audioProblem; }
    const std::string& wavPath() const { return m_wavPath; }
    // The samples the last writeAudio built, in file order.
    const std::vector<uint32_t>& audioSamples() const { return m_samples; }

    // The common decode entry. False when the host's check asks to stop or
    // the settings cannot be decoded (settingsError() says why; the arrays stay
    // empty); true otherwise, an aborted pass included.
    bool runAnalysis(DecodeDataSetting* context);
    // One pass over the range into the result arrays; false when the host aborted.
    bool decode();

    // One latch edge of each mode with the frame-sync and data levels.
    void stepModeA(PcmWordState& w, int cs, int data);
    void stepModeB(PcmWordState& w, int cs, int data);
    void stepMultipleMode(PcmWordState& w, int cs, int data);

    void emitWord(PcmWordState& w, bool partial);
    void padWord(PcmWordState& w);
    // The low `width` bits of `value` in the other order.
    static uint32_t reverseBits(uint32_t value, int width) { return vqplugin::reverseLowBits(value, width); }
    void trackExtremes(const PcmWordState& w, uint32_t value);
    static uint32_t makeHeader(const PcmWordState& w, bool partial, int count, uint32_t kind);

    // The range of the bound settings' selectors; a selector past the
    // position table takes the buffer's head or tail.
    int64_t rangeStart() const;
    int64_t rangeEnd() const;

    // Progress of `pass` (0 decode, 1 report) at `position`; false when the
    // host asks to abort.
    bool updateProgress(int64_t position, int pass);

    // What the decodes found.
    const char* settingsError() const { return m_settingsError; }
    int32_t frameRate() const { return m_frameRate; }
    double gain(int slot) const { return slot >= 0 && slot < pcm::kMaxSlots ? m_gain[slot] : 1.0; }
    uint32_t slotMaximum(int slot) const { return slot >= 0 && slot < pcm::kMaxSlots ? m_max[slot] : 0; }
    uint32_t slotMinimum(int slot) const { return slot >= 0 && slot < pcm::kMaxSlots ? m_min[slot] : 0; }
    bool fullScale() const { return m_fullScale; }
    bool unlimitedSlots() const { return m_slots > pcm::kMaxSlots; }
    int slotsPerFrame() const { return m_slots; }
    int wordWidth() const { return m_width; }
    // The clock's bit period in samples (whole), 0 when it has no usable pulses.
    int64_t clockPeriod() const { return m_clockPeriod; }
    // Playback or a WAV file still requested, with a clock to go by and a slot limit.
    bool audioRequested() const {
        return m_clockPeriod > 0 && m_slots <= pcm::kMaxSlots && (m_play || m_save);
    }
    bool playbackRequested() const { return m_play; }
    bool saveWavRequested() const { return m_save; }
    bool waveformRequested() const { return m_waveform; }

private:
    void startFrame(PcmWordState& w);
    void takePosition(PcmWordState& w) {
        if (w.positionPending) {
            m_wordPos = m_at;
            w.positionPending = false;
        }
    }
    void shiftBit(PcmWordState& w, int data) {
        w.value = w.value << 1 | uint32_t(data);
        if (++w.bitCount >= w.width)
            emitWord(w, false);
    }
    void blank(PcmWordState& w);
    void estimateFrameRate();
    void computeGains();

    DecodeDataSetting* m_context = nullptr;
    std::unique_ptr<paSampleCursor> m_cursor;
    int m_sck = 0, m_cs = 1, m_data = 2;
    int64_t m_start = 0, m_end = 0;
    int m_width = 16;
    int m_mode = 0;
    bool m_lsbFirst = false;
    uint8_t m_history = 0;
    int64_t m_wordPos = 0;
    int64_t m_firstStart = 0, m_secondStart = 0;
    bool m_firstSeen = false, m_secondSeen = false;
    int32_t m_frameRate = 0;
    bool m_fullScale = false;
    double m_gain[pcm::kMaxSlots] = {1, 1, 1, 1, 1, 1, 1, 1};
    uint32_t m_max[pcm::kMaxSlots] = {}, m_min[pcm::kMaxSlots] = {};
    bool m_play = false, m_save = false, m_waveform = false;

    int m_slots = 2;
    int64_t m_at = 0; // the latch edge being stepped
    int64_t m_clockPeriod = 0;
    const char* m_settingsError = nullptr;
    std::string m_audioProblem, m_wavPath;
    std::vector<uint32_t> m_samples;
};
