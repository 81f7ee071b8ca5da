/*
 * Turns the clock, frame-sync and data channels of a capture into a list of PCM words. runAnalysis
 * checks the settings, then decode walks the latch edges and passes them to the step method of the
 * chosen mode, which sends its words out through emitWord, cut ones by way of padWord. The steps
 * share m_at, m_wordPos and m_history, next to a PcmWordState that lives for one pass. A word
 * becomes a header item and a value item at the same position. Frame rate and gains come only from
 * a pass that ran to its end.
 */
#include "plugins/pcm/VkPCM.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/RateSnap.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>

namespace pcm {

int64_t snapRate(int64_t measured, int64_t previous) {
    if (measured <= kSampleRates[0])
        return kSampleRates[0];
    const int i = vqplugin::nearestTableEntry(measured, kSampleRates, kSampleRateCount);
    return i < 0 ? previous : kSampleRates[i];
}

} // namespace pcm

VkPCM::VkPCM() = default;
VkPCM::~VkPCM() = default;

// The selector is bits 16 to 23 of the format word, so 0x00021010 selects 2. Without a bound
// context the result is 0.
int64_t VkPCM::rangeStart() const {
    int64_t start = 0, end = 0;
    if (m_context)
        selectorRange(m_context, uint32_t(m_context->settingWords[pcm::kFormatWord]) >> 16 & 0xFF, &start,
                      &end);
    return start;
}

int64_t VkPCM::rangeEnd() const {
    int64_t start = 0, end = 0;
    if (m_context)
        selectorRange(m_context, uint32_t(m_context->settingWords[pcm::kFormatWord]) >> 16 & 0xFF, &start,
                      &end);
    return end;
}

// Old results are cleared before the first early return, so a refused run leaves no words, WAV
// path or error text from the run before.
bool VkPCM::runAnalysis(DecodeDataSetting* context) {
    m_settingsError = nullptr;
    m_audioProblem.clear();
    m_wavPath.clear();
    m_samples.clear();
    m_clockPeriod = 0;
    m_play = m_save = m_waveform = false;
    resetArrays();
    m_context = context;
    if (!context)
        return false;
    if (context->stopCheckCallback && (context->stopCheckCallback(this, context, 0) & 1))
        return false;
    m_cursor.reset(new paSampleCursor);
    m_sck = context->roleChannels[0];
    m_cs = context->roleChannels[1];
    m_data = context->roleChannels[2];
    // The fallback first, so that everything below reads the words decoded with.
    if (!(context->settingsFlags & pcm::kSettingsValid)) {
        context->settingWords[pcm::kFormatWord] = int32_t(pcm::kFallbackFormat);
        context->settingWords[pcm::kColourWord] = int32_t(pcm::kFallbackColour);
        context->settingWords[pcm::kOptionWord] = int32_t(pcm::kFallbackOption);
    }
    const uint32_t format = uint32_t(context->settingWords[pcm::kFormatWord]);
    m_fullScale = uint32_t(context->settingWords[pcm::kOptionWord]) & pcm::kMeetFullScale;
    selectorRange(context, format >> 16 & 0xFF, &m_start, &m_end);

    // The word is collected in 32 bits, hence the upper limit. The fallback 0x1010 reads as width
    // 0x10 (16 bits), mode 0 and slot field 1, which means two slots.
    m_width = int(format & 0xFF);
    if (m_width == 0 || m_width > 32) {
        m_settingsError = "PCM settings error: the word width must be 1 to 32 bits.";
        vqplugin::showDecodeMessage("PCM", m_settingsError);
        return false;
    }
    if ((format >> 8 & 0xF) >= pcm::kModeCount) {
        m_settingsError = "PCM settings error: unknown frame sync mode.";
        vqplugin::showDecodeMessage("PCM", m_settingsError);
        return false;
    }
    for (int ch : {m_sck, m_cs, m_data})
        if (ch < 0 || ch >= 128) {
            m_settingsError = "PCM settings error: a channel lies outside the capture.";
            vqplugin::showDecodeMessage("PCM", m_settingsError);
            return false;
        }
    if (context->sampleRate <= 0) {
        m_settingsError = "PCM settings error: the sample rate is 0.";
        vqplugin::showDecodeMessage("PCM", m_settingsError);
        return false;
    }

    m_cursor->setRange(context, m_start, m_end);
    m_cursor->clearChannels();
    m_cursor->addChannel(m_sck);
    m_cursor->addChannel(m_cs);
    m_cursor->addChannel(m_data);
    decode(); // an aborted pass keeps what it found

    // audioRequested reads these flags and the clock period, so both must be set before it is
    // asked.
    vqplugin::takeAudioFlags(context, &m_play, &m_save, &m_waveform);
    m_clockPeriod = vqplugin::clockBitPeriod(*m_cursor, m_sck, context->sampleRate);
    if (audioRequested())
        writeAudio();
    return true;
}

bool VkPCM::updateProgress(int64_t position, int pass) {
    return vqplugin::audioPassProgress(m_context, m_start, m_end, position, pass);
}

bool VkPCM::decode() {
    resetArrays();
    uint8_t state[16];
    m_cursor->seek(m_start, state);
    addItem(m_start, pcm::kRangeMarker);

    const uint32_t format = uint32_t(m_context->settingWords[pcm::kFormatWord]);
    const uint32_t option = uint32_t(m_context->settingWords[pcm::kOptionWord]);
    m_mode = int(format >> 8 & 0xF);
    m_width = int(format & 0xFF);
    m_slots = int(format >> 12 & 0xF) + 1;
    m_lsbFirst = option & pcm::kLsbFirst;
    const int latch = (option & pcm::kLatchRising) ? 1 : 0;
    // Shifting a 32-bit value by 32 is undefined, so full width is handled apart. Width 16 gives
    // 0xFFFF, the largest word possible, which as a starting minimum gives way to any smaller
    // word.
    const uint32_t ones = m_width >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << m_width) - 1;
    for (int i = 0; i < pcm::kMaxSlots; ++i) {
        m_max[i] = 0;
        m_min[i] = ones;
    }
    m_firstSeen = m_secondSeen = false;
    m_history = 0;
    PcmWordState w;
    w.lowActive = option & pcm::kStartPulseLow;
    w.slotsPerFrame = m_slots;
    w.width = m_width;

    const int activeLevel = w.lowActive ? 0 : 1;
    // The newest level is in bit 0. With an active-high sync, Mode A waits for idle, active, idle
    // (0b010) and Mode B for idle, idle, active (0b001). These must stay equal to the patterns in
    // stepModeA and stepModeB.
    const uint8_t startA = w.lowActive ? 0b101 : 0b010, startB = w.lowActive ? 0b110 : 0b001;
    const bool hasRange = m_end > m_start;
    paProgress progress(m_context, m_start, m_end, 0);
    const auto keepOn = [&](int64_t at) { return hasRange ? progress.update(at) : updateProgress(at, 0); };
    const auto edge = [&](int cs, int bit, int64_t at) {
        // Inside a word with its position taken, an edge that starts
        // nothing and ends nothing only shifts its bit in.
        const uint8_t history = uint8_t((m_history << 1 | cs) & 7);
        // In a 16-bit word, bit 1 takes the full step to fix its position, bits 2 to 15 can pass
        // here, and bit 16 takes the full step again so that emitWord runs. The history must
        // advance here too, or a later start pattern could be missed.
        if (w.receiving && !w.positionPending && w.bitCount + 1 < w.width &&
            (m_mode == pcm::kModeB ? history != startB
                                   : cs != activeLevel && (m_mode != pcm::kModeA || history != startA))) {
            m_history = history;
            w.value = w.value << 1 | uint32_t(bit);
            ++w.bitCount;
            return;
        }
        m_at = at;
        switch (m_mode) {
        case pcm::kModeA:
            stepModeA(w, cs, bit);
            break;
        case pcm::kModeB:
            stepModeB(w, cs, bit);
            break;
        default:
            stepMultipleMode(w, cs, bit);
            break;
        }
    };
    if (!vqplugin::forEachLatchEdge(*m_cursor, {m_sck, m_cs, m_data}, latch, keepOn, edge))
        return false; // aborted: no end marker, no rate, no gains
    addItem(m_end, pcm::kRangeMarker);
    estimateFrameRate();
    if (m_fullScale && m_slots <= pcm::kMaxSlots) // without a slot limit no extremes are kept
        computeGains();
    return true;
}

// --- the word assembler ---

uint32_t VkPCM::makeHeader(const PcmWordState& w, bool partial, int count, uint32_t kind) {
    // Slot 1 with one value gives 0x01000001, or 0x09000001 when partial. Without a slot limit the
    // index moves to bit 4, so slot 5 gives 0x00000051.
    const uint32_t slot = w.slotsPerFrame > pcm::kMaxSlots ? (uint32_t(w.slot) & pcm::kUnlimitedSlotMask) << 4
                                                           : (uint32_t(w.slot) & 7) << 24;
    return kind << 28 | (partial ? pcm::kPartial : 0) | slot | (uint32_t(count) & 0xF);
}

// Value and bitCount need no clearing here, because frames end through emitWord, which zeroes
// them. Only the first two starts are kept, for estimateFrameRate.
void VkPCM::startFrame(PcmWordState& w) {
    w.receiving = true;
    w.positionPending = true;
    w.slot = 0;
    if (!m_firstSeen) {
        m_firstStart = m_at;
        m_firstSeen = true;
    } else if (!m_secondSeen) {
        m_secondStart = m_at;
        m_secondSeen = true;
    }
}

// Marks the gap after a frame once, at its first idle edge: taking the position clears
// positionPending, so later idle edges add nothing. Before the first frame the flag is still false
// and no gap is written.
void VkPCM::blank(PcmWordState& w) {
    if (w.receiving || !w.positionPending)
        return;
    takePosition(w);
    addItem(m_wordPos, makeHeader(w, false, 1, pcm::kKindBlank));
    addItem(m_wordPos, 0);
}

void VkPCM::trackExtremes(const PcmWordState& w, uint32_t value) {
    if (w.slotsPerFrame > pcm::kMaxSlots || w.slot < 0 || w.slot >= pcm::kMaxSlots)
        return;
    m_max[w.slot] = std::max(m_max[w.slot], value);
    m_min[w.slot] = std::min(m_min[w.slot], value);
}

// The bit order is settled before the extremes are tracked, and the header is made before the slot
// advances, since it stores the current one. With two slots, the word of slot 1 raises the index
// to 2 and so closes the frame.
void VkPCM::emitWord(PcmWordState& w, bool partial) {
    const uint32_t value = m_lsbFirst ? reverseBits(w.value, w.width) : w.value;
    trackExtremes(w, value);
    const uint32_t header = makeHeader(w, partial, 1, 0);
    addItem(m_wordPos, header);
    addItem(m_wordPos, value);
    // Without a slot limit the index wraps within its field.
    w.slot = w.slotsPerFrame > pcm::kMaxSlots ? int32_t(uint32_t(w.slot + 1) & pcm::kUnlimitedSlotMask)
                                              : w.slot + 1;
    w.positionPending = true;
    w.value = 0;
    w.bitCount = 0;
    if (w.slotsPerFrame <= pcm::kMaxSlots && w.slot >= w.slotsPerFrame) {
        w.receiving = false;
        w.slot = 0;
    }
}

void VkPCM::padWord(PcmWordState& w) {
    // A word cut before its first bit stands where it would have begun, not
    // at the word before it.
    if (w.bitCount == 0)
        takePosition(w);
    // The received bits stay on top: 0xABC, 12 bits of a 16-bit word, becomes 0xABC0. With all 32
    // bits missing the shift would be undefined, so 0 is set directly.
    const int missing = w.width - w.bitCount;
    w.value = missing >= 32 ? 0 : w.value << missing;
    w.bitCount = w.width;
    emitWord(w, true);
}

static inline bool pcmActive(const PcmWordState& w, int cs) {
    return (cs != 0) != w.lowActive;
}

// A frame's first bit comes one latch edge after the sync pulse. With two 16-bit slots and a sync
// every 32 edges, bit 32 therefore falls on the next sync edge, which is why that edge still
// delivers a bit.
void VkPCM::stepModeA(PcmWordState& w, int cs, int data) {
    m_history = uint8_t((m_history << 1 | cs) & 7);
    // The sync was active for the previous latch edge alone.
    if (m_history == (w.lowActive ? 0b101 : 0b010))
        startFrame(w);
    if (!w.receiving) {
        blank(w);
        return;
    }
    takePosition(w);
    if (!pcmActive(w, cs)) {
        shiftBit(w, data);
        return;
    }
    // The next frame's sync ends this one: its bit is the last it takes.
    w.value = w.value << 1 | uint32_t(data);
    if (++w.bitCount >= w.width)
        emitWord(w, false);
    else
        padWord(w);
    w.receiving = false;
}

// The start edge itself carries the first bit, so a running frame is closed before startFrame
// resets the slot. If that frame stood between two words, padWord writes an all-zero partial word
// at this same edge.
void VkPCM::stepModeB(PcmWordState& w, int cs, int data) {
    m_history = uint8_t((m_history << 1 | cs) & 7);
    // The sync turned active after two inactive latch edges.
    if (m_history == (w.lowActive ? 0b110 : 0b001)) {
        if (w.receiving) {
            padWord(w);
            w.receiving = false;
        }
        startFrame(w);
    }
    if (!w.receiving) {
        blank(w);
        return;
    }
    takePosition(w);
    shiftBit(w, data);
}

void VkPCM::stepMultipleMode(PcmWordState& w, int cs, int data) {
    m_history = uint8_t((m_history << 1 | cs) & 7);
    if (w.positionPending) {
        if (!w.receiving)
            blank(w);
        else
            takePosition(w);
    }
    const bool active = pcmActive(w, cs);
    if (!w.receiving) {
        if (active)
            startFrame(w); // the start edge carries no bit
        return;
    }
    if (!active) {
        shiftBit(w, data);
        return;
    }
    // A restart inside a frame: the running word is cut and the slots count anew.
    w.receiving = true;
    w.positionPending = true;
    // A restart does not pass through startFrame, so a lone first start would be paired with a
    // later frame's start and the period would span the cut frame as well. Dropping it lets the
    // next two starts be measured.
    if (m_firstSeen && !m_secondSeen)
        m_firstSeen = false;
    padWord(w);
    w.slot = 0;
    addItem(m_at, makeHeader(w, false, 1, pcm::kKindBlank));
    addItem(m_at, 0);
}

// --- after the pass ---

void VkPCM::estimateFrameRate() {
    if (!m_firstSeen || !m_secondSeen || m_context->sampleRate <= 0)
        return;
    // At 100 MHz a sample lasts 10000 ps. Starts 2083 samples apart give 20830000 ps and a floored
    // rate of 48007 Hz, which snapRate then moves to a table rate.
    const int64_t picoseconds = int64_t(1000000000000) / m_context->sampleRate;
    const double period = double(m_secondStart - m_firstStart) * double(picoseconds);
    if (!(period > 0))
        return; // a sample rate above 1 THz: no period to go by
    const double measured = std::floor(1e12 / period);
    const int64_t rate = measured >= 9.0e18 ? INT64_MAX : int64_t(measured);
    m_frameRate = int32_t(pcm::snapRate(rate, m_frameRate));
}

void VkPCM::computeGains() {
    // The extremes are read as signed 32-bit words.
    for (int i = 0; i < std::min(m_slots, pcm::kMaxSlots); ++i)
        m_gain[i] = vqplugin::fullScaleGain(double(int32_t(m_max[i])), double(int32_t(m_min[i])), m_width);
}
