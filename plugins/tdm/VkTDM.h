#pragma once
// The TDM decoder: one data bit per clock latch edge, frames found by the
// sync line in one of seven formats, each frame cut into equal slots (one per
// audio channel) and written as one item per channel sample at its first
// bit; the audio frame rate measured from the sync line and snapped to the
// common audio rates.
#include "engine/plugins/AudioOutput.h"
#include "engine/plugins/AudioSlots.h"
#include "engine/plugins/paBuildReport.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class paSampleCursor;

namespace vqplugin {
struct SettingsDeclaration;
}

namespace tdm {

// Settings words (DecodeDataSetting::settingWords) and their defaults.
enum SettingWord { kFrameWord = 0, kAudioWord = 1, kOptionWord = 2 };
constexpr uint32_t kDefaultFrameWord = 0x1010u;      // 16-bit slots, slot width mode, two channels
constexpr uint32_t kDefaultAudioWord = 0x10000000u;  // 16-bit samples
constexpr uint32_t kDefaultOptionWord = 0x10000000u; // start pulse high

// Flags word (DecodeDataSetting::settingsFlags).
enum : uint16_t { kSettingsValid = 1, kPlayback = 2, kDisplayWave = 4, kSaveWav = 8 };
// Option word.
enum : uint32_t {
    kMeetFullScale = 1u << 31,
    kAlignRates = 1u << 30,
    kLatchRising = 1u << 29,
    kStartPulseHigh = 1u << 28,
    kLsbFirst = 1u << 23,
    kValueFiles = 1u << 22
};

enum Mode {
    kSlotWidth = 0,
    kBitWidthLeft = 1,
    kBitWidthRight = 2,
    kBitWidthMiddle = 3,
    kI2sStandard = 4,
    kI2sLeft = 5,
    kI2sRight = 6
};
constexpr int kModeCount = 7;

// Item header: bits 0-7 slot width, 8-15 channel, 16-26 data words that
// follow, 27 incomplete frame, 28-31 kind.
constexpr uint32_t kIncomplete = 1u << 27;
constexpr uint32_t kKindUnfinished = 0x10000000u;
constexpr uint32_t kKindMarker = 0xF0000000u;
constexpr uint32_t kRangeMarker = 0xF0000000u; // start and end of the range
inline uint32_t headerWidth(uint32_t h) {
    return h & 0xFF;
}
inline int headerChannel(uint32_t h) {
    return int(h >> 8 & 0xFF);
}
inline int headerCount(uint32_t h) {
    return int(h >> 16 & 0x7FF);
}
inline int headerKind(uint32_t h) {
    return int(h >> 28);
}

// The settings as the decode reads them.
struct Settings {
    int slotWidth = 16;  // S
    int audioWidth = 16; // A
    int mode = 0;
    int channels = 2; // n, 1 to 16
    int fromSelector = 0, toSelector = 0;
    int dataOffset = 0;
    bool fullScale = false, latchRising = false, startHigh = true, lsbFirst = false, valueFiles = false;
};
Settings readSettings(const DecodeDataSetting* context);
// The defaults, written when the flags word does not say the settings are valid.
void writeDefaults(DecodeDataSetting* context);
// The settings, declared once: DefaultSettings and the dialog are built from them.
extern const vqplugin::SettingsDeclaration kSettings;
// The DefaultSettings export's body: 1, 0 without a record.
int writeDefaultSettings(DecodeDataSetting* context);
// Their rows the dialog finds (the declaration's order).
enum SettingRow {
    kRowMode = 3,
    kRowSlotBits = 4,
    kRowAudioBits = 5,
    kRowChannelCount = 6,
    kRowDataOffset = 9,
    kRowWaveform = 11,
    kRowFullScale = 12,
    kRowSaveCsv = 13,
    kRowSaveWav = 14,
    kRowAlign = 15,
    kRowPlayback = 16,
    kRowPlayLength = 17,
};
// Why the settings cannot be decoded (a width outside 8-32 or a channel
// outside the capture's, as a capture file may hold them); null when they can.
const char* settingsProblem(const DecodeDataSetting* context, const Settings& s);

// Common audio frame rates the measured rate is snapped to, in Hz.
constexpr int kSampleRateCount = vqplugin::kAudioFrameRateCount;
inline constexpr const int64_t (&kSampleRates)[kSampleRateCount] = vqplugin::kAudioFrameRates;
// The table entry a measured rate votes for: below the first entry the
// first, an entry or the nearer of two neighbours (the lower on a tie); -1
// above the last entry.
int rateVote(int64_t rate);

// A complete-slot sample kept for the audio output.
struct AudioSample {
    uint32_t header;
    uint32_t value;
};

// Playback length (option word bits 24-27).
enum PlaybackLength {
    kPlayAll = vqplugin::kAudioPlayAll,
    kPlayFive = vqplugin::kAudioPlayFive,
    kPlayThree = vqplugin::kAudioPlayThree
};
inline int playbackLength(uint32_t optionWord) {
    return int(optionWord >> 24 & 0xF);
}

// The report's 17 columns, null-terminated, and their widths by slot width.
extern const char* const kReportColumns[];
constexpr int kReportColumnCount = 17;
constexpr int kInformationColumn = 16;
// The widths of D1-D16 for a slot width, 0 for a width without its own.
uint32_t dataColumnWidth(int slotWidth);
// The table the host reads through PluginInfo: all 0 until a decode finds
// items, then D1-D16, "Information" and a closing 0.
uint32_t* columnWidthTable();
// "Sample Rate: 48.00 KHz - Slot 32 bit - Audio 24 bit ".
void sampleRateText(int64_t rate, int slotWidth, int audioWidth, char* text, int size);
// The DataConv export's body.
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
// "Clock,D1,...,D16,Information".
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);

// The channel value files' name: "<folder>TDM_CH<i>_<yyyymmdd>_<hhmmss>_<ms>.csv"
// for a moment in milliseconds since the epoch (local time); false when it
// passes 255 characters.
bool valueFileName(const char* folder, int channel, int64_t msSinceEpoch, char* out, int size);

} // namespace tdm

class VkTDM : public paBuildReport {
public:
    VkTDM();
    ~VkTDM() override;

    // paBuildReport's decode: the rate detection, then the decode entry.
    void decode(DecodeDataSetting* context) override;
    // The report pass over the last decode's items.
    void writeReport(paReportWriter* writer, DecodeDataSetting* context) override;
    void updateColumnWidths(DecodeDataSetting* context) override;
    // The end marker is not counted.
    int64_t closingItems() const override { return 1; }

    // The common decode entry: 1, or 0 when the host's check asks to stop
    // before the decode starts or the settings cannot be decoded (then
    // settingsError() says why and nothing is decoded).
    int runAnalysis(DecodeDataSetting* context, int64_t rate);
    // The audio frame rate in Hz, snapped to the table by votes of up to 10
    // frame periods; 0 when no period votes (or the settings cannot be decoded).
    int64_t detectSampleRate(DecodeDataSetting* context);
    // One pass over the range, into the result arrays.
    void decode();

    int64_t rangeStart() const { return m_start; }
    int64_t rangeEnd() const { return m_end; }
    // The range of the From and To selectors in order; a selector past the
    // position table takes the buffer's head or tail.
    static void selectRange(const DecodeDataSetting* context, int64_t* start, int64_t* end);

    // Progress of `pass` (0 decode, 1 report) at `position`; false when the
    // host asks to abort.
    bool updateProgress(int64_t position, int pass);

    // The frame steps, one per mode, each run at every latch edge.
    void latchSlotWidth(bool sync, int bit, int64_t position);
    void latchBitWidthLeft(bool syncEdge, int bit, int64_t position);
    void latchBitWidthRight(bool syncEdge, int bit, int64_t position);
    void latchBitWidthMiddle(bool syncEdge, int bit, int64_t position);
    void latchI2sStandard(bool sync, int bit, int64_t position);
    void latchI2sLeft(bool sync, int bit, int64_t position);
    void latchI2sRight(bool sync, int bit, int64_t position);

    // The WAV image of the last decode saved and/or played; false when
    // nothing was built (no items, no request, no sample).
    bool writeAudio();
    // A raw slot value into the channel's value file, when it is open.
    void writeCsvValue(int channel, uint32_t value) {
        if (channel >= 0 && channel < kValueFileCount && m_valueFiles[channel])
            writeCsvLine(channel, value);
    }
    // What the last audio output could not do ("Cannot create WAV file ..."),
    // shown in the report; empty when it went well.
    const std::string& audioProblem() const { return m_audioProblem; }
    // The path of the WAV file the last decode saved, empty when none.
    const std::string& wavPath() const { return m_wavPath; }

    // The low `width` bits of `value` in the other order.
    static uint32_t reverseBits(uint32_t value, int width) { return vqplugin::reverseLowBits(value, width); }

    // What the last decode found.
    const char* settingsError() const { return m_settingsError; }
    const std::vector<tdm::AudioSample>& audioSamples() const { return m_audio; }
    double gain(int channel) const { return channel >= 0 && channel < 8 ? m_gain[channel] : 1.0; }
    uint32_t largest(int channel) const { return channel >= 0 && channel < 8 ? m_largest[channel] : 0; }
    uint32_t smallest(int channel) const { return channel >= 0 && channel < 8 ? m_smallest[channel] : 0; }
    int64_t detectedRate() const { return m_rate; }
    // The rate a report pass of its own shows (stream mode keeps it in a stream).
    void setReportRate(int64_t rate) { m_rate = rate; }
    // The clock's bit period in samples (whole), 0 when it has no usable pulses.
    int64_t clockPeriod() const { return m_clockPeriod; }
    // Playback or a WAV file requested (and not cancelled by live mode), with
    // a clock estimate to go by.
    bool audioRequested() const { return m_clockPeriod > 0 && (m_playback || m_saveWav); }
    bool playbackRequested() const { return m_playback; }
    bool saveWavRequested() const { return m_saveWav; }
    bool waveformRequested() const { return m_drawWave; }
    const tdm::Settings& settings() const { return m_set; }

    static constexpr int kValueFileCount = 16;

private:
    // A list of bits with their positions (position x 2 + bit: positions are
    // never negative), taken from the front.
    struct Bits {
        std::vector<int64_t> v;
        size_t head = 0;
        size_t size() const { return v.size() - head; }
        bool empty() const { return v.size() == head; }
        void push(int b, int64_t p) { v.push_back(p * 2 + b); }
        int bitAt(size_t i) const { return int(v[i] & 1); }
        int64_t posAt(size_t i) const { return v[i] >> 1; }
        int64_t firstPos() const { return posAt(head); }
        void clear() {
            v.clear();
            head = 0;
        }
        // Moves up to n bits from the front of this list to the end of `to`; how many.
        size_t moveFront(size_t n, Bits& to);
        void dropFront(size_t n) { head += n < size() ? n : size(); }
        void takeFrom(Bits& other); // this := other, other emptied
    };

    bool bindRun(DecodeDataSetting* context);
    void openValueFiles();
    void closeValueFiles();
    void writeCsvLine(int channel, uint32_t value);
    void writeReportRows(paReportWriter* writer, DecodeDataSetting* context);
    void resetFrameState();
    void stepLatch(bool sync, bool syncEdge, int bit, int64_t position);
    void flushAtEnd();
    void computeGains();

    // The bit-offset steps of modes 0, 5 and 6 at a frame start.
    void offsetFrameStart(int slotBits, bool halves);
    void bitWidthSyncEdge(int offset, bool right, int bit, int64_t position);
    void halfFrameStart(int skipRule);
    bool i2sFrameStart(bool sync);
    void pushHalf(bool sync, int bit, int64_t position);

    void emitFrame(uint32_t flags, int skip);
    void emitSlotFrame(uint32_t flags);
    void emitHalfFrame(uint32_t flags, int skip1, int skip2);
    void emitBitWidthFrame(bool right);
    // Walks `part` from bit `from` for slots [firstSlot, endSlot): samples,
    // then an extra-bits marker of `extraCount` words at a bit past the last
    // slot, or a partial tail when the part ends before it.
    void walkSlots(const Bits& part, size_t from, int firstSlot, int endSlot, uint32_t flags, int extraCount);
    void emitSample(uint32_t header);
    void marker(uint32_t header, int64_t position) {
        addItem(position, header);
        addItem(position, 0);
    }

    DecodeDataSetting* m_context = nullptr;
    std::unique_ptr<paSampleCursor> m_cursor;
    const char* m_settingsError = nullptr;
    tdm::Settings m_set;
    int64_t m_start = 0, m_end = 0;
    int m_sck = 0, m_ws = 1, m_data = 2;

    // Frame parts.
    Bits m_a, m_b, m_p1, m_p2;
    size_t m_countA = 0;      // bits pushed into A since the last frame start
    bool m_prevActive = true; // sync active at the previous latch edge
    bool m_frameSeen = false;
    bool m_started = false;
    int m_h1 = 1; // slots of the active half

    // The sample being built.
    int64_t m_samplePos = 0;
    int m_slot = 0, m_bitCount = 0;
    uint32_t m_value = 0;

    std::vector<tdm::AudioSample> m_audio;
    uint32_t m_largest[8] = {}, m_smallest[8] = {};
    double m_gain[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    int64_t m_rate = 0;
    int64_t m_clockPeriod = 0;
    bool m_playback = false, m_saveWav = false, m_drawWave = false;

    FILE* m_valueFiles[kValueFileCount] = {};
    std::string m_audioProblem, m_wavPath;
};
