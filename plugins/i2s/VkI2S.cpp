/*
 * Decodes serial audio into words, measures the frame rate and turns the words into a WAV file.
 * analysisExport() drives a run in a fixed order: decode, audio, column widths, report, since the
 * report prints what the earlier steps left in m_rate and m_audioFailure. The decode appends to
 * codes and positions; a word above 16 bits takes two items, header then value, so code walking
 * the list must step over both.
 */
#include "plugins/i2s/VkI2S.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/RateSnap.h"
#include "engine/plugins/WavImage.h"
#include "engine/plugins/paSampleCursor.h"
#include "platform/sys/SysSound.h"

#include <vector>

namespace i2s {

const int64_t kCommonRates[kCommonRateCount] = {8000,  11025, 16000,  22050,  32000,  44100, 48000,
                                                88200, 96000, 176400, 192000, 352800, 384000};

// A negative index means the table offers no match, and the measured rate is kept. On a tie the
// lower rate wins.
int64_t alignRate(int64_t r) {
    const int i = vqplugin::nearestTableEntry(r, kCommonRates, kCommonRateCount, vqplugin::SnapTie::Lower);
    return i < 0 ? r : kCommonRates[i];
}

// Reads the low w bits as two's complement and ignores what lies above, so the flags of a narrow
// item need no stripping. With w = 8, 0xFE has the sign bit set, ~code & 0xFF is 1, and the result
// is -1 - 1 = -2.
int64_t wordValue(uint32_t code, int w) {
    if (w <= 0 || w > 32)
        return 0;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    const uint32_t mask = w == 32 ? 0xFFFFFFFFu : (uint32_t(1) << w) - 1;
    const uint32_t sign = uint32_t(1) << (w - 1);
    return (code & sign) ? -int64_t(~code & mask) - 1 : int64_t(code & mask);
}

} // namespace i2s

namespace {
constexpr const char* kI2sTitle = "I2S";
} // namespace

VkI2S::VkI2S() = default;
VkI2S::~VkI2S() = default;

// Keeps the pointer, not a copy, so the text must outlive the decoder's use of it; the callers
// pass literals.
void VkI2S::settingsFault(const char* text) {
    m_settingsError = text;
    vqplugin::showDecodeMessage(kI2sTitle, text);
}

// Pass 0 covers 0 to 500 of the progress word and pass 1 covers 500 to 1000: halfway through pass
// 1 gives 500 + 250 = 750. An empty range stays at the start of its pass. False means the user
// asked to stop.
bool VkI2S::updateProgress(int64_t position, int pass) {
    if (::abortRequested(m_context))
        return false;
    const int64_t span = m_end - m_start;
    const int64_t value = 500 * pass + (span > 0 ? 500 * (position - m_start) / span : 0);
    setProgressWord(m_context, int32_t(value < 0 ? 0 : value > 1000 ? 1000 : value));
    return true;
}

// Whole-byte lengths fill their container as they are. A length such as 20 leaves spare bits,
// which full scale puts below the value and the other choice fills with the sign.
uint32_t VkI2S::containerValue(uint32_t v) const {
    if (m_w % 8 == 0)
        return v;
    return vqplugin::wavFitSample(v, m_w,
                                  m_fullScale ? vqplugin::WavFit::LeftJustify : vqplugin::WavFit::SignExtend);
}

void VkI2S::emitWord(uint32_t bits, bool right, int64_t position) {
    const uint32_t r = right ? i2s::kRightChannel : 0;
    if (m_w <= 16)
        addItem(position, i2s::kWord | r | (bits & 0xFFFF));
    else
        appendWideWord(i2s::kWideWord | r, bits, position);
}

// State from an earlier run is reset before the first return, so a refused setting leaves no old
// rate or pending audio behind. The cursor lives for this call alone and serves both the decode
// and the rate measurement.
void VkI2S::decode(DecodeDataSetting* context) {
    m_context = context;
    m_settingsError = nullptr;
    m_audioPending = false;
    m_rate = 0;
    m_play = m_save = m_draw = false;
    if (!context)
        return;
    m_sck = context->roleChannels[0];
    m_ws = context->roleChannels[1];
    m_sd = context->roleChannels[2];
    m_mode = uint32_t(context->settingWords[i2s::kModeWord]);
    m_fullScale = m_mode & i2s::kFullScale;
    selectorRange(context, i2s::rangeSelectors(m_mode), &m_start, &m_end);
    m_w = i2s::wordLength(m_mode);
    if (m_w == 0 || m_w > 32)
        return; // no words of that length
    m_framing = i2s::framing(m_mode);
    // Writes the defaults into the caller's record when the frame words carry no stored mark.
    if ((uint32_t(context->settingWords[i2s::kHiddenSize]) >> 28) == 0) {
        context->settingWords[i2s::kHiddenLengths] = int32_t(i2s::kDefaultLengths);
        context->settingWords[i2s::kHiddenSize] = int32_t(i2s::kDefaultSize);
    }
    // A sample state is 16 bytes with one bit per channel, so 128 channels is the limit for the
    // byte and bit indexes in decodePass().
    for (int ch : {m_sck, m_ws, m_sd})
        if (ch < 0 || ch >= 128)
            return settingsFault("I2S settings error: a channel lies outside the capture.");
    if (context->sampleRate <= 0)
        return settingsFault("I2S settings error: the sample rate is 0.");

    m_cursor.reset(new paSampleCursor);
    m_cursor->setRange(context, m_start, m_end);
    m_cursor->clearChannels();
    m_cursor->addChannel(m_sck);
    m_cursor->addChannel(m_ws);
    m_cursor->addChannel(m_sd);
    decodePass(); // an aborted pass keeps what it found

    m_play = context->settingsFlags & i2s::kPlayback;
    m_save = context->settingsFlags & i2s::kSaveWav;
    m_draw = context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS;
    // takePendingFlags() stands first so that it also runs for a stream, where a true streamWord
    // would otherwise skip it.
    const bool live = vqplugin::takePendingFlags(context, &m_play, &m_save, &m_draw) || context->streamWord;
    measureRate();
    m_audioPending = !live && m_rate > 0 && (m_play || m_save);
    m_cursor.reset();
}

void VkI2S::measureRate() {
    m_rate = 0;
    m_cursor->clearChannels();
    m_cursor->addChannel(m_sck);
    if (int64_t(estimateBitPeriodAtSampleRate(m_cursor.get(), m_sck)) == 0)
        return; // a still clock: no rate, no audio
    // The frames counted over the items' span; the word select's own period
    // only where they give no span (it walks every change between its edges).
    const double fs = double(m_context->sampleRate);
    const int64_t b = codes.count();
    double x = 0;
    // Two words make a frame, so the rate is fs * n / (2 * s): at 48 MHz, 100 words over 50000
    // samples give 48000 Hz. A wide word counts once although it takes two items.
    if (b > 2) {
        int64_t n = 0;
        for (int64_t i = 0; i < b; ++i, ++n)
            if (i2s::isWideHeader(codes.at(i)))
                ++i;
        const int64_t s = positions.at(b - 1) - positions.at(0);
        x = s > 0 ? fs * double(n) / (2.0 * double(s)) : 0;
    }
    int64_t r = 0;
    if (x > 0) {
        r = int64_t(x + 0.5);
    } else {
        m_cursor->clearChannels();
        m_cursor->addChannel(m_ws);
        const double wsPeriod = estimateBitPeriodAtSampleRate(m_cursor.get(), m_ws);
        if (!(wsPeriod > 0))
            return; // a still word select: no frames to count
        // The estimate is the time between word select changes, half a frame: 500 samples at 48
        // MHz give 48000 Hz.
        r = int64_t(fs / (wsPeriod * 2.0));
    }
    if (m_mode & i2s::kAlignRate)
        r = i2s::alignRate(r);
    m_rate = r;
}

// Follows the edges of the three lines and emits a word when the word select has changed. In I2S
// framing the select is sampled on rising clocks and the word goes out on the next fall; in the
// justified framings the select's own change ends the word. False means aborted, with the items
// found so far kept. A word still open at the end of the range is not emitted.
bool VkI2S::decodePass() {
    uint8_t state[16];
    const int kb = m_sck >> 3, ks = m_sck & 7, wb = m_ws >> 3, wsh = m_ws & 7, db = m_sd >> 3, dsh = m_sd & 7;
    if (!m_cursor->seek(m_start, state))
        return true;
    // The levels at the start of the range serve as the previous ones, so the first change is not
    // mistaken for an edge on all lines.
    int prevSck = state[kb] >> ks & 1, prevWs = state[wb] >> wsh & 1;
    int wsAtRise = prevWs;
    uint32_t bits = 0;
    int count = 0;
    int64_t pending = 0;
    bool started = false, startWritten = false;
    const int w = m_w;
    const uint32_t mask = w >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << w) - 1;
    const int framing = m_framing;
    if (framing > i2s::kRightJustified)
        return true; // no framing of that number
    paProgress progress(m_context, m_start, m_end, 0);
    enum { kBatch = 256 };
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    for (int got; (got = m_cursor->nextChanges(at, states, kBatch)) > 0;) {
        if (!progress.update(at[0]))
            return false;
        for (int i = 0; i < got; ++i) {
            const int sck = states[i][kb] >> ks & 1, ws = states[i][wb] >> wsh & 1;
            const int rising = !prevSck & sck, falling = prevSck & !sck;
            prevSck = sck;
            if (framing == i2s::kI2S) {
                if (rising) {
                    const uint32_t sd = uint32_t(states[i][db] >> dsh & 1);
                    if (__builtin_expect(startWritten && ws == wsAtRise, 1)) {
                        // Inside a slot: the bit shifted in while the word has room.
                        bits = count < w ? bits << 1 | sd : bits;
                        ++count;
                        continue;
                    }
                    // The first rise that finds one bit counted opens the list with an idle item
                    // and discards what was shifted in before it.
                    if (!startWritten && count == 1) {
                        addItem(pending, i2s::kIdle);
                        pending = at[i];
                        bits = 0;
                        count = 0;
                        startWritten = true;
                    }
                    if (ws != wsAtRise) {
                        // The one-bit delay: this edge's bit ends the word in progress.
                        if (count < w)
                            bits = (bits << 1 | sd) << (w - count - 1);
                        count = 0;
                        wsAtRise = ws;
                        started = true;
                    } else {
                        if (count < w)
                            bits = bits << 1 | sd;
                        ++count;
                    }
                } else if (falling && startWritten && started && count == 0) {
                    // wsAtRise already holds the new level, so 0 here means the finished word was
                    // sent while the select was high.
                    emitWord(bits, wsAtRise == 0, pending);
                    pending = at[i];
                    bits = 0;
                }
                continue;
            }
            if (ws != prevWs) {
                prevWs = ws;
                if (!started) {
                    addItem(pending, i2s::kIdle);
                    started = true;
                } else if (count == 0) {
                    // The select changed twice without a clock between, so the slot holds no data.
                    addItem(pending, i2s::kIdle);
                } else {
                    if (count < w)
                        bits <<= (w - count);
                    const bool right = framing == i2s::kLeftJustified ? ws == 0 : ws == 1;
                    emitWord(framing == i2s::kRightJustified ? bits & mask : bits, right, pending);
                }
                pending = at[i];
                bits = 0;
                count = 0;
            } else if (rising && started) {
                const uint32_t sd = uint32_t(states[i][db] >> dsh & 1);
                // Right-justified data ends at the select's change, so shifting goes on and the
                // mask later keeps the last w bits. The other framing stops once the word is full.
                if (framing == i2s::kRightJustified || count < w)
                    bits = bits << 1 | sd;
                ++count;
            }
        }
    }
    return true;
}

bool VkI2S::writeAudio() {
    m_audioFailure.clear();
    m_wavPath.clear();
    if (!m_context || m_context->streamWord)
        return false;
    const uint32_t* c = codes.view();
    // Stopping one item short keeps c[++i] inside the list: a header at n - 1 has its value at n.
    const int64_t b = codes.count(), n = b - 1;
    if (!c || b < 2 || !(m_play || m_save) || m_w == 0)
        return false;
    // The samples are interleaved in pairs, so starting on a right word would swap the two
    // channels.
    int64_t i = i2s::isIdle(c[0]) ? 1 : 0;
    // The file starts with a left word.
    if (i < n && !i2s::isIdle(c[i]) && (c[i] & i2s::kRightChannel))
        i += i2s::isWideHeader(c[i]) ? 2 : 1;
    std::vector<uint32_t> samples;
    samples.reserve(size_t(n));
    for (; i < n; ++i) {
        uint32_t v = c[i];
        if (i2s::isIdle(v)) {
            v = 0; // a slot without data is silence
        } else if (m_w <= 16) {
            v = containerValue(v & 0xFFFF);
        } else if (i2s::isWideHeader(v)) {
            v = containerValue(c[++i]);
        } else {
            v = containerValue(v);
        }
        samples.push_back(v);
    }
    vqplugin::WavImage image;
    // AsIs, because containerValue() has already fitted the samples.
    if (!image.build(samples.data(), samples.size(), m_w, 2, uint32_t(m_rate), vqplugin::kWavMaskFrontPair,
                     vqplugin::WavFit::AsIs)) {
        m_audioFailure = "No audio to write";
        return false;
    }
    char path[4096];
    const vqplugin::WavWrite written = vqplugin::writeWavFile(image, "I2s_", path, sizeof path);
    // Stored before the result is checked, as the failure messages quote it.
    m_wavPath = path;
    if (written != vqplugin::WavWrite::Written) {
        m_audioFailure = written == vqplugin::WavWrite::NameTooLong ? "WAV file name too long: " + m_wavPath
                                                                    : "Cannot create WAV file " + m_wavPath;
        return true; // no playback
    }
    if (m_play)
        vqsys::playSound(m_wavPath.c_str(), vqsys::kSndFilename | vqsys::kSndNoDefault);
    return true;
}

int32_t VkI2S::analysisExport(DecodeDataSetting* context) {
    if (!context)
        return 0;
    try {
        const int64_t n = decodeAndPublish(context);
        if (n > 0 && m_audioPending)
            writeAudio();
        if (n > 0) {
            const bool sixteen = context->settingsFlags & i2s::kSixteenColumns;
            uint32_t* table = i2s::columnWidthTable();
            // Cleared first, so a change from 16 to 8 columns leaves no old widths behind.
            std::fill(table, table + 20, 0u);
            const int m = sixteen ? 16 : 8;
            std::fill(table, table + m, 70u);
            table[m] = 240;
            if (context->reportName[0])
                buildReport(context, n);
        }
        finishProgress(context);
        return n > INT32_MAX ? INT32_MAX : int32_t(n);
    } catch (...) {
        // No exception may cross the exported C interface; null results match the count of 0.
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        return 0;
    }
}
