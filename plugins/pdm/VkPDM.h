#pragma once
// The PDM decoder: a clock and a data line, one or two microphones sharing
// the data line (left and right on opposite clock edges). Every latched bit is
// an item; a third-order CIC decimator turns each channel's bits into 16-bit
// PCM, carried by the item that completes its window. After the decode the
// samples can be saved as a WAV file, played, and drawn in the decode row.
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class paSampleCursor;
struct VqG_Recorder;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace pdm {

// Settings words (DecodeDataSetting::settingWords).
enum SettingWord { kModeWord = 0, kRateWord = 1, kSpareWord = 2 };
// Flags word (DecodeDataSetting::settingsFlags).
enum : uint16_t { kSettingsValid = 1, kDrawWave = 1 << 4, kPlayback = 1 << 5, kSaveWav = 1 << 6 };
// Mode word.
enum : uint32_t {
    kLatchFalling = 1u << 8,  // mono
    kLeftOnFalling = 1u << 9, // stereo
    kDetectClock = 1u << 26,
    kDisplayFullScale = 1u << 27,
    kWavFullScale = 1u << 28,
    kRateMode = 1u << 29, // the audio rate is chosen, the ratio follows
    kBitStreamReport = 1u << 30,
};
inline int leftColour(uint32_t mode) {
    return int(mode & 0xF);
}
inline int rightColour(uint32_t mode) {
    return int(mode >> 4 & 0xF);
}
inline uint32_t rangeSelectors(uint32_t mode) {
    return mode >> 12 & 0xFF;
}
inline int channelMode(uint32_t mode) {
    return int(mode >> 20 & 0xF);
}
inline int playLength(uint32_t mode) {
    return int(mode >> 24 & 3);
}
enum PlayLength { kFiveSeconds = 0, kThreeSeconds = 1, kWholeStream = 2 };
// Rate word: PDM clock in kHz, audio rate in kHz, ratio table index.
inline uint32_t rateClock(uint32_t rate) {
    return rate & 0xFFFF;
}
inline uint32_t rateAudio(uint32_t rate) {
    return rate >> 16 & 0xFF;
}
inline uint32_t rateRatioIndex(uint32_t rate) {
    return rate >> 24;
}

// What a decode works with when the flags do not say the settings are valid,
// and what the settings dialog starts from.
constexpr uint32_t kAnalysisMode = 0x31;
constexpr uint32_t kDefaultRate = 0xC012C0u; // 4800 kHz, 192 kHz, x16
constexpr uint32_t kDialogMode = 0x5000031u; // three seconds, clock detected, mono
// Writes the dialog's defaults into a context whose settings are not valid.
// The settings: what the defaults write and the dialog shows and stores.
extern const vqplugin::SettingsDeclaration kSettings;

// The defaults, where the record holds no valid settings.
void writeDefaults(DecodeDataSetting* context);

// Item codes: bits 28-31 the kind, 12-27 a sample in offset binary, 8 the
// sample flag, 0 the latched bit.
constexpr uint32_t kMarker = 0xF0000000u;
constexpr uint32_t kLeftItem = 0x10000000u;
constexpr uint32_t kRightItem = 0x20000000u;
constexpr uint32_t kKindMask = 0xF0000000u;
constexpr uint32_t kHasSample = 0x100u;
inline uint32_t sampleField(uint32_t code) {
    return code >> 12 & 0xFFFF;
}

constexpr int kRatioCount = 13;
extern const int64_t kRatios[kRatioCount];
constexpr int kAudioRateCount = 11;
extern const int64_t kAudioRates[kAudioRateCount]; // kHz; 44 and 88 for 44.1 and 88.2
// v snapped to the table: an entry, or the nearer of two (the higher on a
// tie); a value outside the table stays.
int64_t snapToTable(int64_t v, const int64_t* table, int count);

// The column width table GetPluginInfo points to: zero until the first
// decode that found items.
uint32_t* columnWidthTable();
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
int32_t reportColumns(const DecodeDataSetting* context, char* text, int32_t size);

} // namespace pdm

// One channel's decimator: integrators, comb outputs and comb delays, each
// wrapping modulo 2^32.
struct PdmCicState {
    int32_t i1, i2, i3;
    int32_t c1, c2, c3;
    int32_t d1, d2, d3;

    // One bit (+1 or -1) into the integrators.
    void integrate(int bit) {
        const uint32_t x = bit ? 1u : 0xFFFFFFFFu;
        i1 = int32_t(uint32_t(i1) + x);
        i2 = int32_t(uint32_t(i2) + uint32_t(i1));
        i3 = int32_t(uint32_t(i3) + uint32_t(i2));
    }
    // The combs at a window's end: the filter's output.
    int32_t comb() {
        c1 = int32_t(uint32_t(i3) - uint32_t(d1));
        d1 = i3;
        c2 = int32_t(uint32_t(c1) - uint32_t(d2));
        d2 = c1;
        c3 = int32_t(uint32_t(c2) - uint32_t(d3));
        d3 = c2;
        return c3;
    }
};

class VkPDM : public paBuildReport {
public:
    VkPDM();
    ~VkPDM() override;

    // The Analysis export: the decode, the audio output, the column widths
    // and the report. The item count, the closing marker not counted.
    int32_t analysisExport(DecodeDataSetting* context);

    // paBuildReport's decode (the stop check already asked): the settings,
    // the pass and what the audio step needs.
    void decode(DecodeDataSetting* context) override;
    int64_t closingItems() const override { return 1; }
    void buildReport(DecodeDataSetting* context, int64_t items) override;
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;

    // The common decode entry with the host's stop check (pass 1 Analysis,
    // 0 stream mode); false when the check asks to stop.
    bool runAnalysis(DecodeDataSetting* context, int passFlag);
    // The pass over the range; false when it ended early (aborted or empty).
    bool decodePass();

    // One bit through one channel's decimator: the comb output at a window's
    // end, else 0.
    int32_t cicStep(PdmCicState& state, int bit, int channel) {
        state.integrate(bit);
        if (++m_counter[channel] < m_ratio)
            return 0;
        m_counter[channel] = 0;
        return state.comb();
    }
    static void clearCicState(PdmCicState& state) { state = PdmCicState(); }
    void resetCounters() { m_counter[0] = m_counter[1] = 0; }

    // A stored 16-bit field back to a signed sample, scaled by the gain.
    int sampleValue(uint32_t field, bool scaled) const;

    int64_t rangeStart() const;
    int64_t rangeEnd() const;
    bool updateProgress(int64_t position, int pass);

    // The WAV image of the last decode, saved and played as its flags say.
    // False when there was nothing to write.
    bool writeAudio();

    // The sample bands of the items for the waveform drawing at `width`
    // bits' scale (16 for PDM).
    bool drawWaveform(const DecodeDataSetting* context, const uint32_t* codes, const int64_t* positions,
                      int64_t count, VqG_Recorder* rec, const PluginRect& rect, int64_t from, int64_t to);

    // What the last decode chose and found.
    int32_t clockKHz() const { return m_clock; }
    int32_t ratio() const { return m_ratio; }
    int32_t audioRateKHz() const { return m_audioRate; }
    uint32_t wavRate() const { return m_wavRate; }
    int channelModeUsed() const { return m_channelMode; }
    int32_t peak() const { return m_peak; }
    double gain() const { return m_gain; }
    void setGain(double gain) { m_gain = gain; }
    int64_t playbackLimit() const { return m_playLimit; }
    const char* settingsError() const { return m_settingsError; }
    // Why the last audio step wrote no file, empty when it did or was not asked.
    const std::string& audioFailure() const { return m_audioFailure; }
    const std::string& wavPath() const { return m_wavPath; }
    bool audioPending() const { return m_audioPending; }

private:
    bool chooseRates();
    int32_t detectClock(int32_t configured);
    // Pending items from..to into the arrays.
    void commitPending(int64_t from, int64_t to);
    // A window's sample into its closing item and the peaks.
    void takeSample(int32_t out, uint32_t* code);
    void settingsFault(const char* text);

    DecodeDataSetting* m_context = nullptr;
    std::unique_ptr<paSampleCursor> m_cursor;
    int m_clk = 0, m_data = 1;
    int64_t m_start = 0, m_end = 0;
    uint32_t m_mode = 0, m_rate = 0;
    int m_channelMode = 0;
    int m_playLength = 0;
    bool m_wavFullScale = false, m_displayFullScale = false;
    double m_gain = 1.0;
    int32_t m_clock = 0, m_ratio = 16, m_audioRate = 0;
    uint32_t m_wavRate = 0;
    int32_t m_counter[2] = {0, 0};
    int32_t m_positivePeak = 0, m_negativePeak = 0, m_peak = 0;
    int64_t m_playLimit = -1;
    bool m_play = false, m_save = false, m_draw = false;
    bool m_audioPending = false;
    const char* m_settingsError = nullptr;
    std::string m_audioFailure, m_wavPath;
    // Items of the unfinished windows for a host stream, in the order of
    // their edges (with alternating edges also the order of the pairs); a
    // batch's items for a failed array.
    std::vector<int64_t> m_pendPos;
    std::vector<uint32_t> m_pendCode;
};
