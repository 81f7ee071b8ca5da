#pragma once
// A SoundWire data port's stream as audio: the PDM bit stream decimated into
// 16-bit PCM by a third-order CIC filter, and the stream saved or played as
// a WAV file. One object serves one save, playback or display run.
#include <cstdint>
#include <string>
#include <vector>

struct DecodeDataSetting;

class SoundWireAudio {
public:
    enum AudioFormat { kPcm = 0, kPdm = 1 };
    enum LengthChoice { kWholeStream = 0, kThreeSeconds = 1, kFiveSeconds = 2 };
    enum Failure {
        kNoFailure,
        kNoAudio,       // nothing to write: no samples, no channels, a bad width or format
        kSettingsError, // an audio rate the run cannot use
        kNameTooLong,   // the folder and name exceed 259 characters
        kCannotCreate,  // the file cannot be created or written
    };
    static constexpr int kChannelStates = 8;

    explicit SoundWireAudio(const DecodeDataSetting* context) : m_context(context) {}

    // Replaces the outputs by the decimated stream of `values`, `bitsPerWord`
    // bits a word, least significant first; false, with empty outputs, for no
    // values, no channels, a channel outside 0-7 or an audio rate of 0.
    bool convertPdm(std::vector<uint32_t> values, std::vector<int64_t> positions, int bitsPerWord,
                    uint32_t pdmClockKHz, uint32_t audioRate, std::vector<int> channels);
    void takeResults(std::vector<uint32_t>& values, std::vector<int64_t>& positions) const;

    // Writes the stream as "Soundwire_Bank<b>_Device<d>_DP<p>_<time>.WAV" in
    // the working folder. False when nothing was written (failure() says why).
    bool saveWav(std::vector<uint32_t> values, std::vector<int64_t> positions, int wordLength,
                 uint32_t audioRate, uint32_t pdmClockKHz, std::vector<int> channels, int audioFormat,
                 bool fullScale, int dataPort, int device, int bank);
    // Writes the stream (cut to the chosen length) as "Soundwire_<time>.WAV",
    // plays it to its end and deletes it. False when nothing was written.
    bool playWav(std::vector<uint32_t> values, std::vector<int64_t> positions, int wordLength,
                 uint32_t audioRate, uint32_t pdmClockKHz, std::vector<int> channels, int audioFormat,
                 bool fullScale, int lengthChoice);

    // Why the last save or playback failed, and the file it named (empty when
    // it got no name); message() says both for the report.
    Failure failure() const { return m_failure; }
    const std::string& file() const { return m_file; }
    std::string message() const;

    const DecodeDataSetting* context() const { return m_context; }

private:
    bool prepare(std::vector<uint32_t>& values, std::vector<int64_t>& positions, int& width,
                 uint32_t audioRate, uint32_t pdmClockKHz, const std::vector<int>& channels, int audioFormat,
                 bool fullScale, int lengthChoice);
    bool write(const std::vector<uint32_t>& values, int width, uint32_t audioRate, int channelCount,
               const char* prefix);

    const DecodeDataSetting* m_context;
    std::vector<uint32_t> m_outValues;
    std::vector<int64_t> m_outPositions;
    Failure m_failure = kNoFailure;
    std::string m_file;
};
