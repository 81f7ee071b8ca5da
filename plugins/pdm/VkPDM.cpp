/*
 * Turns a captured PDM clock and data line into audio samples, then publishes, saves, plays and
 * reports them. analysisExport() drives a run: it has the capture decoded and published, writes
 * the audio if decode() left it pending, and builds the report last, because the report prints any
 * audio failure. decode() checks the settings and hands over to decodePass(), which makes an item
 * of each counted clock edge and runs the bits through a third-order CIC decimator for each
 * channel. The item that completes a window carries the sample in its code, from which the
 * drawing, the report and the WAV data read it through sampleValue(). The gain comes from the
 * peaks of the whole pass, so scaled values are right only once that pass has ended.
 */
#include "plugins/pdm/VkPDM.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/RateSnap.h"
#include "engine/plugins/WavImage.h"
#include "engine/plugins/paSampleCursor.h"
#include "platform/sys/SysSound.h"

#include <algorithm>
#include <cmath>

namespace pdm {

// Indexed by the ratio field of the rate word, in the order of the dialog's list; also the table a
// derived ratio is snapped to.
const int64_t kRatios[kRatioCount] = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 1024, 2048};
// In kHz, like the clock they are derived from.
const int64_t kAudioRates[kAudioRateCount] = {8, 16, 24, 32, 44, 48, 88, 96, 192, 384, 768};

// The nearest table entry, the higher one on a tie: 4800 kHz at x64 is 75, which gives 88, and 20
// gives 24. Without an entry v comes back unchanged.
int64_t snapToTable(int64_t v, const int64_t* table, int count) {
    const int i = vqplugin::nearestTableEntry(v, table, count, vqplugin::SnapTie::Higher);
    return i < 0 ? v : table[i];
}

} // namespace pdm

namespace {
constexpr const char* kPdmTitle = "PDM";
} // namespace

VkPDM::VkPDM() = default;
VkPDM::~VkPDM() = default;

// Keeps the pointer and not a copy, so the text must outlive the object's use of it; the callers
// pass literals. A set m_settingsError is also how decode() tells a fault from an abort.
void VkPDM::settingsFault(const char* text) {
    m_settingsError = text;
    vqplugin::showDecodeMessage(kPdmTitle, text);
}

// Needs m_context and m_mode, as the range selectors are part of the mode word.
int64_t VkPDM::rangeStart() const {
    int64_t start = 0, end = 0;
    selectorRange(m_context, pdm::rangeSelectors(m_mode), &start, &end);
    return start;
}

int64_t VkPDM::rangeEnd() const {
    int64_t start = 0, end = 0;
    selectorRange(m_context, pdm::rangeSelectors(m_mode), &start, &end);
    return end;
}

bool VkPDM::updateProgress(int64_t position, int pass) {
    // The :: is needed because the member hides the free function of the same name.
    return ::updateProgress(m_context, m_start, m_end, position, pass);
}

// Codes hold samples with an offset of 32768: field 33768 is 1000, and with a gain of 2.5 it
// becomes 2500. Scaled values are rounded down and clamped to 16 bits.
int VkPDM::sampleValue(uint32_t field, bool scaled) const {
    int v = int(field & 0xFFFF) - 32768;
    if (scaled) {
        const double g = std::floor(double(v) * m_gain);
        v = g > 32767 ? 32767 : g < -32768 ? -32768 : int(g);
    }
    return v;
}

bool VkPDM::runAnalysis(DecodeDataSetting* context, int passFlag) {
    m_context = context;
    if (!context)
        return false;
    // Bit 0 of the answer stops the run before the arrays are reset, so earlier results are still
    // there.
    if (context->stopCheckCallback && (context->stopCheckCallback(context, context, passFlag) & 1))
        return false;
    resetArrays();
    decode(context);
    return true;
}

void VkPDM::decode(DecodeDataSetting* context) {
    m_context = context;
    m_settingsError = nullptr;
    m_audioPending = false;
    m_audioFailure.clear();
    m_wavPath.clear();
    m_play = m_save = m_draw = false;
    if (!context)
        return;
    m_clk = context->roleChannels[0];
    m_data = context->roleChannels[1];
    // The fallback goes into the host's record itself, not just into members, so later readers of
    // the words, such as drawWaveform() and dataConv(), see the settings the decode used.
    if (!(context->settingsFlags & pdm::kSettingsValid)) {
        context->settingWords[pdm::kModeWord] = int32_t(pdm::kAnalysisMode);
        context->settingWords[pdm::kRateWord] = int32_t(pdm::kDefaultRate);
        context->settingWords[pdm::kSpareWord] = 0;
    }
    m_mode = uint32_t(context->settingWords[pdm::kModeWord]);
    m_rate = uint32_t(context->settingWords[pdm::kRateWord]);
    // After m_mode is set, since both calls read it.
    m_start = rangeStart();
    m_end = rangeEnd();
    // A state is 16 bytes with one bit a channel; a number outside 0-127 would index past it.
    if (m_clk < 0 || m_clk >= 128 || m_data < 0 || m_data >= 128)
        return settingsFault("PDM settings error: a channel lies outside the capture.");
    if (context->sampleRate <= 0)
        return settingsFault("PDM settings error: the sample rate is 0.");

    m_cursor.reset(new paSampleCursor);
    m_cursor->setRange(context, m_start, m_end);
    m_cursor->clearChannels();
    m_cursor->addChannel(m_clk);
    m_cursor->addChannel(m_data);
    // A fault ends here. An aborted pass also returns false but leaves m_settingsError null, so it
    // goes on to the flags below.
    if (!decodePass() && m_settingsError)
        return;

    m_play = context->settingsFlags & pdm::kPlayback;
    m_save = context->settingsFlags & pdm::kSaveWav;
    m_draw = context->displayFlags & VQ_DISPLAY_PLUGIN_DRAWS;
    // takePendingFlags() stands left of the || so that it runs for a stream too; the other way
    // round it would be skipped.
    const bool live = vqplugin::takePendingFlags(context, &m_play, &m_save, &m_draw) || context->streamWord;
    if (!live && (m_play || m_save)) {
        // Audio needs a clock to go by.
        m_cursor->clearChannels();
        m_cursor->addChannel(m_clk);
        const int64_t period = int64_t(estimateBitPeriodAtSampleRate(m_cursor.get(), m_clk));
        m_audioPending = period > 0;
    }
    m_cursor.reset();
}

// Measures the clock in kHz from the first changes in the range and falls back on the configured
// value when it cannot. At 100 MHz a sample is 10000 ps; 11 rising edges over 400 samples make a
// period of 400000 ps, which is 2500 kHz.
int32_t VkPDM::detectClock(int32_t configured) {
    uint8_t state[16];
    const int cb = m_clk >> 3, cs = m_clk & 7;
    if (!m_cursor->seek(m_start, state))
        return configured;
    int previous = state[cb] >> cs & 1;
    int edges = 0;
    int64_t first = 0, last = 0, at = 0;
    // Changes of the data line count towards the 21 as well, so there may be far fewer clock edges
    // than that.
    for (int c = 0; c < 21 && m_cursor->nextChange(&at, state); ++c) {
        const int clk = state[cb] >> cs & 1;
        if (!previous && clk) {
            if (++edges == 1)
                first = at;
            last = at;
        }
        previous = clk;
    }
    // One edge gives no period, and the division below is by edges - 1.
    if (edges < 2)
        return configured;
    // The division is in integers, so a sample lasts whole picoseconds: 3333 at 300 MHz.
    const double psPerSample = double(int64_t(1000000000000LL) / m_context->sampleRate);
    const double period = double(last - first) * psPerSample / double(edges - 1);
    if (!(period > 0))
        return configured;
    return int32_t(std::floor(1e12 / period / 1000.0));
}

// Settles clock, ratio and audio rate, deriving whichever of the last two was not chosen. By
// ratio, 3072 kHz at x64 gives 48 kHz; by frequency, 4800 kHz at 192 kHz gives 25, which snaps to
// x24 while the audio rate stays as entered.
bool VkPDM::chooseRates() {
    int64_t clock = pdm::rateClock(m_rate);
    if (m_mode & pdm::kDetectClock)
        clock = detectClock(int32_t(clock));
    int64_t ratio = 0, audio = 0;
    if (!(m_mode & pdm::kRateMode)) {
        const uint32_t index = pdm::rateRatioIndex(m_rate);
        // The field has eight bits but the table 13 entries, so a stored index can lie beyond it.
        if (index >= uint32_t(pdm::kRatioCount)) {
            settingsFault("PDM settings error: unknown decimation ratio.");
            return false;
        }
        ratio = pdm::kRatios[index];
        audio = pdm::snapToTable(clock / ratio, pdm::kAudioRates, pdm::kAudioRateCount);
    } else {
        audio = pdm::rateAudio(m_rate);
        if (audio == 0) {
            settingsFault("PDM settings error: the audio rate is 0.");
            return false;
        }
        ratio = pdm::snapToTable(clock / audio, pdm::kRatios, pdm::kRatioCount);
        if (ratio == 0) {
            settingsFault("PDM settings error: the PDM clock is below the audio rate.");
            return false;
        }
    }
    // Set together at the end, so a fault leaves none of them half changed.
    m_clock = int32_t(clock);
    m_ratio = int32_t(ratio);
    m_audioRate = int32_t(audio);
    m_wavRate = uint32_t(audio * 1000);
    return true;
}

// Appends the pending items from `from` up to but not including `to`.
void VkPDM::commitPending(int64_t from, int64_t to) {
    const int64_t* pos = m_pendPos.data() + from;
    const uint32_t* code = m_pendCode.data() + from;
    appendItems(
        positions, codes, to - from, [pos](int64_t i) { return pos[i]; },
        [code](int64_t i) { return code[i]; });
}

// Puts a decimated value into its item and widens the peaks. The low 16 bits are taken as signed
// and stored with an offset: -1000 becomes 31768. The bits are or-ed in, so the code must not hold
// a sample yet.
void VkPDM::takeSample(int32_t out, uint32_t* code) {
    const int32_t s = int16_t(uint16_t(uint32_t(out)));
    if (s < 0)
        m_negativePeak = std::min(m_negativePeak, s);
    else
        m_positivePeak = std::max(m_positivePeak, s);
    *code |= uint32_t((s + 0x8000) & 0xFFFF) << 12 | pdm::kHasSample;
}

// One pass over the range: rates, items, samples, then gain and playback limit. False means a
// settings fault or an abort.
bool VkPDM::decodePass() {
    m_counter[0] = m_counter[1] = 0;
    m_positivePeak = m_negativePeak = m_peak = 0;
    m_channelMode = pdm::channelMode(m_mode);
    m_playLength = pdm::playLength(m_mode);
    m_wavFullScale = m_mode & pdm::kWavFullScale;
    m_displayFullScale = m_mode & pdm::kDisplayFullScale;
    m_gain = 1.0;
    m_playLimit = -1;
    if (!chooseRates())
        return false;

    // This marker stands even when no edge follows, so a count of 1 means an empty decode.
    addItem(0, pdm::kMarker);
    uint8_t state[16];
    const int cb = m_clk >> 3, cs = m_clk & 7, db = m_data >> 3, ds = m_data & 7;
    if (!m_cursor->seek(m_start, state))
        std::fill(state, state + 16, uint8_t(0));
    int previous = state[cb] >> cs & 1;
    if (m_channelMode <= 1) {
        const bool stereo = m_channelMode == 1;
        enum { kBatch = 256 };
        // Into the arrays the items go straight, a batch at a time; a host
        // stream takes only finished windows, so that an abort leaves none
        // unfinished there either. A window of each channel and a batch of edges.
        const bool streamed = positions.isStream() || codes.isStream();
        // For x64 that is 2 * 64 + 256 + 4 = 388 slots.
        const int64_t room = 2 * int64_t(m_ratio) + kBatch + 4;
        m_pendPos.resize(size_t(room));
        m_pendCode.resize(size_t(room));
        int64_t* pendPos = m_pendPos.data();
        uint32_t* pendCode = m_pendCode.data();
        int64_t n = 0;
        int64_t done = 0; // items before this are in the arrays
        // Starts behind the opening marker, so an abort in the first window keeps the marker.
        int64_t finished = codes.count(); // the items up to the last finished window (pair)
        PdmCicState cic[2] = {};
        const uint32_t ratio = uint32_t(m_ratio);
        bool ready[2] = {false, false};
        // Mono: an item at each latch edge (level 1 rising), its channel 1 -
        // that level; stereo: an item at every edge, a rising one left unless
        // the assignment swaps them. Bit c of `counted`: an edge to level c
        // makes an item; the kind of a level-0 item, flipped for level 1.
        const uint32_t monoEdge = (m_mode & pdm::kLatchFalling) ? 0u : 1u;
        // For mono on rising edges this is 2: a rise tests 2 >> 1 = 1 and counts, a fall tests 2
        // >> 0, whose bit 0 is clear, and does not.
        const uint32_t counted = stereo ? 3u : 1u << monoEdge;
        const uint32_t swap = stereo && (m_mode & pdm::kLeftOnFalling) ? 1u : 0u;
        // Relies on kRightItem being kLeftItem shifted by one. Unswapped, level 0 is right and
        // level 1 left, so mono on falling edges yields right items, which drawWaveform() expects.
        const uint32_t kind0 = pdm::kLeftItem << (1u ^ swap);
        const uint32_t kindFlip = pdm::kLeftItem | pdm::kRightItem;
        const uint8_t clkMask = uint8_t(1u << cs), dataMask = uint8_t(1u << ds);
        // Unsigned because the integrators grow until they wrap, which is defined here and cancels
        // in the differences a CIC comb takes.
        uint32_t a1 = 0, a2 = 0, a3 = 0, b1 = 0, b2 = 0, b3 = 0, countA = 0, countB = 0;
        uint32_t prev = uint32_t(previous);
        paProgress progress(m_context, m_start, m_end, 0);
        int64_t at[kBatch];
        uint8_t states[kBatch][16];
        // The batch's edges kept as items from slot k on, whichever line
        // moved: the data choose, so the item is written always and counted
        // by the edge. The new k.
        auto keepEdges = [&](int got, int64_t* pos, uint32_t* code, int64_t k) {
            uint32_t p = prev;
            for (int i = 0; i < got; ++i) {
                const uint32_t clk = (states[i][cb] & clkMask) ? 1u : 0u;
                const uint32_t bit = (states[i][db] & dataMask) ? 1u : 0u;
                const uint32_t edge = (clk ^ p) & (counted >> clk);
                p = clk;
                pos[k] = at[i];
                // Built afresh, without sample bits, as takeSample() requires.
                code[k] = (kind0 ^ (kindFlip & (0u - clk))) | bit;
                // An uncounted change leaves k in place, and the next one overwrites its slot.
                k += edge;
            }
            prev = p;
            return k;
        };
        // The bits of items from..to through the decimators; closed(j) after
        // item j finished a window (in stereo, one of each channel). The
        // channels alternate (or one channel runs alone), so the branch on
        // them is foreseen.
        auto decimate = [&](uint32_t* code, int64_t from, int64_t to, auto closed) {
            for (int64_t j = from; j < to; ++j) {
                const uint32_t item = code[j];
                // A 1 bit adds +1 and a 0 bit adds -1, the latter as the wrapped unsigned value.
                const uint32_t x = ((item & 1u) << 1) - 1u;
                int c;
                if (item & pdm::kRightItem) {
                    // The order matters: a stage adds the sum the stage before it has just
                    // updated. Three 1 bits after a reset take b3 through 1, 4 and 10.
                    b1 += x;
                    b2 += b1;
                    b3 += b2;
                    if (__builtin_expect(++countB < ratio, 1))
                        continue;
                    countB = 0;
                    cic[1].i3 = int32_t(b3);
                    c = 1;
                } else {
                    a1 += x;
                    a2 += a1;
                    a3 += a2;
                    if (__builtin_expect(++countA < ratio, 1))
                        continue;
                    countA = 0;
                    cic[0].i3 = int32_t(a3);
                    c = 0;
                }
                // The comb works on the i3 handed over just above; the running sums go on into the
                // next window without a reset.
                takeSample(cic[c].comb(), &code[j]);
                if (stereo) {
                    ready[c] = true;
                    // The first channel to finish waits for the other, so an abort does not leave
                    // one channel a sample ahead.
                    if (!ready[1 - c])
                        continue;
                    ready[0] = ready[1] = false;
                }
                closed(j);
            }
        };
        for (int got; (got = m_cursor->nextChanges(at, states, kBatch)) > 0;) {
            if (!progress.update(at[0])) {
                // Aborted: no unfinished windows, no end marker, no gain.
                while (codes.count() > finished && codes.dropLast() && positions.dropLast()) {
                }
                return false;
            }
            if (!streamed) {
                // Taken before the batch is committed, so that base + j + 1 is the count up to and
                // including item j.
                const int64_t base = codes.count();
                int64_t* pos = positions.room(kBatch);
                uint32_t* code = pos ? codes.room(kBatch) : nullptr;
                const bool direct = code != nullptr;
                if (!direct) { // a failed array: the appends record it
                    pos = pendPos;
                    code = pendCode;
                }
                const int64_t k = keepEdges(got, pos, code, 0);
                // The samples are set while the items are still uncommitted, in the room reserved
                // for them.
                decimate(code, 0, k, [&](int64_t j) { finished = base + j + 1; });
                if (direct) {
                    positions.commitTo(pos + k);
                    codes.commitTo(code + k);
                } else {
                    commitPending(0, k);
                }
                continue;
            }
            // The target lies before the source, so a forward copy is right even where the two
            // overlap.
            if (done > 0) { // the unfinished windows move to the front
                std::copy(pendPos + done, pendPos + n, pendPos);
                std::copy(pendCode + done, pendCode + n, pendCode);
                n -= done;
                done = 0;
            }
            if (n + kBatch > room) { // never with alternating edges: nothing is lost
                commitPending(0, n);
                n = 0;
            }
            // Items carried over have been through the integrators already; decimate() must start
            // at the new ones or their bits would count twice.
            const int64_t first = n;
            n = keepEdges(got, pendPos, pendCode, n);
            decimate(pendCode, first, n, [&](int64_t j) {
                commitPending(done, j + 1);
                done = j + 1;
            });
        }
        // The bits left over in each channel's last, unfinished window.
        m_counter[0] = int32_t(countA);
        m_counter[1] = int32_t(countB);
        if (streamed)
            commitPending(done, n); // the unfinished windows
    }
    // Without items the opening marker is still the last code, and a second one is not added.
    if (codes.last() != pdm::kMarker)
        addItem(0, pdm::kMarker);

    m_peak = std::max(m_positivePeak, -m_negativePeak);
    // Full scale amplifies but does not attenuate: a peak of 8000 gives about 4.1, one of 32768
    // stays at 1.0. A silent capture skips the division by zero.
    if ((m_wavFullScale || m_displayFullScale) && m_peak > 0)
        m_gain = std::max(1.0, 32767.0 / double(m_peak));
    // Counts the samples of both channels: in stereo, 5 seconds at 3072 kHz and x64 are 240000 for
    // each channel, 480000 together. -1 means no limit.
    if ((m_context->settingsFlags & pdm::kPlayback) && m_clock >= 1 && m_playLength != pdm::kWholeStream) {
        const int64_t seconds = m_playLength == pdm::kFiveSeconds ? 5 : 3;
        m_playLimit = 2 * (seconds * int64_t(m_clock) * 1000 / m_ratio);
    }
    return true;
}

// Collects the samples from the published codes, then saves and plays them as asked. False means
// there was nothing to write; a file that could not be written still returns true, with the reason
// in m_audioFailure.
bool VkPDM::writeAudio() {
    m_audioFailure.clear();
    m_wavPath.clear();
    const uint32_t* c = codes.view();
    // Leaves out the closing marker.
    const int64_t n = codes.count() - 1;
    if (!c || !(m_play || m_save) || n <= 0)
        return false;
    const bool mono = pdm::channelMode(m_mode) == 0;
    std::vector<uint32_t> samples, playback;
    const int64_t limit = m_playLimit;
    int64_t taken = 0;
    for (int64_t i = 0; i < n; ++i) {
        if (!(c[i] & pdm::kHasSample) || (c[i] & pdm::kKindMask) == pdm::kMarker)
            continue;
        const uint32_t v = uint32_t(sampleValue(pdm::sampleField(c[i]), m_wavFullScale)) & 0xFFFF;
        // The WAV image has two channels, so a mono sample goes in twice; stereo samples already
        // alternate in item order.
        samples.push_back(v);
        if (mono)
            samples.push_back(v);
        if (m_play && (limit < 0 || taken < limit)) {
            playback.push_back(v);
            if (mono)
                playback.push_back(v);
            ++taken;
        }
    }
    vqplugin::WavImage image;
    if (!image.build(samples.data(), samples.size(), 16, 2, m_wavRate, 0, vqplugin::WavFit::AsIs)) {
        m_audioFailure = "No audio to write";
        return false;
    }
    if (m_save) {
        char path[4096];
        const vqplugin::WavWrite w = vqplugin::writeWavFile(image, "PDM_", path, sizeof path);
        // Taken over before the result is checked, because the failure texts name the path.
        m_wavPath = path;
        if (w != vqplugin::WavWrite::Written) {
            m_audioFailure = w == vqplugin::WavWrite::NameTooLong ? "WAV file name too long: " + m_wavPath
                                                                  : "Cannot create WAV file " + m_wavPath;
            return true; // no file, no playback
        }
    }
    if (m_play) {
        vqplugin::WavImage cut;
        const vqplugin::WavImage* play = &image;
        // A shortened image is built just when the limit cut something off; if that fails, the
        // whole recording is played.
        if (playback.size() < samples.size() &&
            cut.build(playback.data(), playback.size(), 16, 2, m_wavRate, 0, vqplugin::WavFit::AsIs))
            play = &cut;
        vqsys::playSound(play->bytes(), vqsys::kSndMemory | vqsys::kSndNoDefault, play->size());
    }
    return true;
}

int32_t VkPDM::analysisExport(DecodeDataSetting* context) {
    if (!context)
        return 0;
    try {
        const int64_t n = decodeAndPublish(context);
        // Before the report, which prints m_audioFailure.
        if (n > 0 && m_audioPending)
            writeAudio();
        if (n > 1) {
            static const uint32_t kWidths[4] = {100, 100, 300, 0};
            std::copy(kWidths, kWidths + 4, pdm::columnWidthTable());
            if (context->reportName[0])
                buildReport(context, n);
        }
        finishProgress(context);
        const int64_t counted = n - 1;
        // A lone opening marker or less returns 0, and a count too large for the return type is
        // capped.
        return counted <= 0 ? 0 : counted > INT32_MAX ? INT32_MAX : int32_t(counted);
    } catch (...) {
        // An exception, such as running out of memory while the samples are collected, must not
        // reach the host; the result pointers are cleared so that it finds no partial decode.
        context->resultCodes = nullptr;
        context->resultPositions = nullptr;
        return 0;
    }
}
