/*
 * Turns the captured clock, sync and data lines into report items and audio samples. A run first
 * measures the frame rate from the sync line, then binds the settings again and makes one pass
 * over the clock's latch edges. Each edge hands its bit to the step of the chosen mode, which
 * collects bits in A and B and, at a frame start, moves a frame into P1 and P2 for the emitters.
 * The emitters cut those parts into slots and append items, value file lines and audio samples.
 * Frame state lives in members, so it has to be reset before each pass.
 */
#include "plugins/tdm/VkTDM.h"

#include "engine/plugins/DecodeMessage.h"
#include "engine/plugins/PluginUtil.h"
#include "engine/plugins/RateSnap.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>
#include <cmath>

namespace tdm {

// Unpacks the three settings words without checking them; settingsProblem() has to pass before the
// values are used. The default frame word 0x1010 gives slot width 0x10 = 16, mode 0 and a channel
// field of 1, which is stored as count minus one and so means 2 channels.
Settings readSettings(const DecodeDataSetting* context) {
    const uint32_t frame = uint32_t(context->settingWords[kFrameWord]);
    const uint32_t audio = uint32_t(context->settingWords[kAudioWord]);
    const uint32_t option = uint32_t(context->settingWords[kOptionWord]);
    Settings s;
    s.slotWidth = int(frame & 0xFF);
    s.mode = int(frame >> 8 & 0xF);
    s.channels = int(frame >> 12 & 0xF) + 1;
    s.fromSelector = int(frame >> 16 & 0xFF);
    s.toSelector = int(frame >> 24 & 0xF);
    s.dataOffset = int(frame >> 28);
    s.audioWidth = int(audio >> 24);
    s.fullScale = option & kMeetFullScale;
    s.latchRising = option & kLatchRising;
    s.startHigh = option & kStartPulseHigh;
    s.lsbFirst = option & kLsbFirst;
    s.valueFiles = option & kValueFiles;
    return s;
}

void writeDefaults(DecodeDataSetting* context) {
    context->settingWords[kFrameWord] = int32_t(kDefaultFrameWord);
    context->settingWords[kAudioWord] = int32_t(kDefaultAudioWord);
    context->settingWords[kOptionWord] = int32_t(kDefaultOptionWord);
}

// The decode relies on these limits: a slot must fit the 32-bit m_value, stepLatch() treats a mode
// it does not list as I2S right, and detectSampleRate() divides by the sample rate.
const char* settingsProblem(const DecodeDataSetting* context, const Settings& s) {
    if (s.slotWidth < 8 || s.slotWidth > 32)
        return "TDM settings error: the slot width must be 8 to 32 bits.";
    if (s.audioWidth < 8 || s.audioWidth > 32)
        return "TDM settings error: the audio sample width must be 8 to 32 bits.";
    if (s.mode >= kModeCount)
        return "TDM settings error: unknown frame mode.";
    // Line states are held in 16 bytes, one bit per channel, so 127 is the highest channel that
    // can be looked up.
    for (int role = 0; role < 3; ++role)
        if (context->roleChannels[role] < 0 || context->roleChannels[role] >= 128)
            return "TDM settings error: a channel lies outside the capture.";
    if (context->sampleRate <= 0)
        return "TDM settings error: the sample rate is 0.";
    return nullptr;
}

int rateVote(int64_t rate) {
    if (rate < kSampleRates[0])
        return 0;
    return vqplugin::nearestTableEntry(rate, kSampleRates, kSampleRateCount);
}

} // namespace tdm

size_t VkTDM::Bits::moveFront(size_t n, Bits& to) {
    const size_t k = std::min(n, size());
    // The moved bits stay in v and only head advances, which keeps taking from the front cheap;
    // clear() resets both. `to` must be another list, since the insert reads from this one's
    // storage.
    to.v.insert(to.v.end(), v.begin() + std::ptrdiff_t(head), v.begin() + std::ptrdiff_t(head + k));
    head += k;
    return k;
}

// Swapping hands this list's old buffer to `other`, so both keep their capacity from frame to
// frame. Whatever this list held is dropped.
void VkTDM::Bits::takeFrom(Bits& other) {
    std::swap(v, other.v);
    head = other.head;
    other.clear();
}

// Constructor and destructor are defined here because the header only forward-declares
// paSampleCursor, and the unique_ptr needs the complete type to delete it.
VkTDM::VkTDM() : m_cursor(new paSampleCursor) {}
VkTDM::~VkTDM() {
    closeValueFiles();
}

void VkTDM::decode(DecodeDataSetting* context) {
    runAnalysis(context, detectSampleRate(context));
}

void VkTDM::selectRange(const DecodeDataSetting* context, int64_t* start, int64_t* end) {
    const uint32_t frame = uint32_t(context->settingWords[tdm::kFrameWord]);
    const uint32_t from = frame >> 16 & 0xFF, to = frame >> 24 & 0xF;
    // Selector 0 or one past the table gives sample 0 as the start, while for the end it gives
    // entry 0 of the position table. The two are swapped below when they come out reversed, so
    // start never exceeds end.
    int64_t s = from != 0 && from < VQ_POS_COUNT ? int64_t(context->PositionTable[from]) : 0;
    int64_t e = int64_t(context->PositionTable[to != 0 && to < VQ_POS_COUNT ? to : 0]);
    if (e <= s)
        std::swap(s, e);
    *start = s;
    *end = e;
}

// Prepares the members and the cursor for one pass. It returns false for two reasons that callers
// tell apart by m_settingsError: null means the host asked to stop, otherwise it holds the message
// to show.
bool VkTDM::bindRun(DecodeDataSetting* context) {
    m_context = context;
    m_settingsError = nullptr;
    if (context->stopCheckCallback && (context->stopCheckCallback(this, context, 0) & 1))
        return false;
    selectRange(context, &m_start, &m_end);
    if (!(context->settingsFlags & tdm::kSettingsValid))
        tdm::writeDefaults(context);
    m_set = tdm::readSettings(context);
    m_settingsError = tdm::settingsProblem(context, m_set);
    if (m_settingsError)
        return false;
    m_sck = context->roleChannels[0];
    m_ws = context->roleChannels[1];
    m_data = context->roleChannels[2];
    m_cursor->setRange(context, m_start, m_end);
    // Detection and decode share the cursor and follow different lines, so each caller adds its
    // own channels after this.
    m_cursor->clearChannels();
    return true;
}

int VkTDM::runAnalysis(DecodeDataSetting* context, int64_t rate) {
    m_audio.clear();
    m_audioProblem.clear();
    m_wavPath.clear();
    m_rate = rate;
    m_clockPeriod = 0;
    m_playback = m_saveWav = m_drawWave = false;
    resetArrays();
    if (!context || !bindRun(context)) {
        if (m_settingsError)
            vqplugin::showDecodeMessage("TDM", m_settingsError);
        return 0;
    }
    m_cursor->addChannel(m_sck);
    m_cursor->addChannel(m_ws);
    m_cursor->addChannel(m_data);
    decode();

    vqplugin::takeAudioFlags(context, &m_playback, &m_saveWav, &m_drawWave);
    // audioRequested() needs a clock period above 0 as well as a playback or save flag, so both
    // are set before it is asked. The audio comes last because the samples and gains exist only
    // after the pass.
    m_clockPeriod = vqplugin::clockBitPeriod(*m_cursor, m_sck, context->sampleRate);
    if (audioRequested())
        writeAudio();
    return 1;
}

int64_t VkTDM::detectSampleRate(DecodeDataSetting* context) {
    if (!context || !bindRun(context))
        return 0;
    m_cursor->addChannel(m_ws);
    uint8_t state[16];
    m_cursor->seek(m_start, state);

    // Periods are turned into rates through whole picoseconds. At 100 MHz a sample lasts 10000 ps,
    // so a frame of 2083 samples spans 20830000 ps and gives 48007 Hz, which then votes for the
    // nearest table rate.
    const int64_t picoseconds = int64_t(1000000000000) / context->sampleRate;
    int votes[tdm::kSampleRateCount] = {};
    int64_t held[3];
    int count = 0, periods = 0;
    unsigned pattern = 0;
    // Starting from 1 means the first edge held is one to low, so the periods counted run from
    // falling edge to falling edge whatever the level at the start of the range.
    int previous = 1;
    const int byte = m_ws >> 3, mask = 1 << (m_ws & 7);
    int64_t at;
    while (periods < 10 && m_cursor->nextChange(&at, state)) {
        const int level = (state[byte] & mask) ? 1 : 0;
        if (level != previous) {
            held[count++] = at;
            pattern = (pattern << 1 | unsigned(level)) & 7;
        }
        previous = level;
        if (count < 3)
            continue;
        // The last three levels alternate (101 or 010), so held[0] and held[2] are edges in the
        // same direction, one frame period apart.
        if (pattern == 5 || pattern == 2) {
            const int64_t period = held[2] - held[0];
            ++periods;
            // The product can pass 64 bits on long periods, hence the 128-bit type. A span of 0
            // casts no vote, which also keeps the division below from dividing by zero.
            const unsigned __int128 span = (unsigned __int128)period * uint64_t(picoseconds);
            if (span > 0) {
                const unsigned __int128 r = (unsigned __int128)1000000000000ull / span;
                const int v = tdm::rateVote(r > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(r));
                if (v >= 0)
                    ++votes[v];
            }
            // The closing edge also opens the next period, so it is kept together with its level
            // in the pattern.
            held[0] = held[2];
            count = 1;
            pattern &= 1;
        } else {
            held[0] = held[1];
            held[1] = held[2];
            count = 2;
        }
    }
    // The most votes win, the lower rate on a tie; no vote at all gives 0.
    int best = -1;
    for (int i = 0; i < tdm::kSampleRateCount; ++i)
        if (votes[i] > 0 && (best < 0 || votes[i] > votes[best]))
            best = i;
    return best < 0 ? 0 : tdm::kSampleRates[best];
}

bool VkTDM::updateProgress(int64_t position, int pass) {
    return vqplugin::audioPassProgress(m_context, m_start, m_end, position, pass);
}

void VkTDM::resetFrameState() {
    m_a.clear();
    m_b.clear();
    m_p1.clear();
    m_p2.clear();
    m_countA = 0;
    // Taken as active so that a range starting inside an active sync does not count as a frame
    // start; the sync must be seen inactive first.
    m_prevActive = true;
    // Only bit width right among the modes that use emitFrame() starts with this false, because
    // its first frame has to be located before any bits can be cut into slots.
    m_frameSeen = m_set.mode == tdm::kSlotWidth || m_set.mode == tdm::kBitWidthLeft ||
                  m_set.mode == tdm::kBitWidthMiddle;
    m_started = false;
    m_samplePos = m_start;
    m_slot = m_bitCount = 0;
    m_value = 0;
    // With an odd channel count the active half gets the additional slot: 5 channels split into 3
    // and 2.
    m_h1 = m_set.channels / 2 + m_set.channels % 2;
    // Shifting a 32-bit value by 32 is undefined, so the full width is handled apart. All ones is
    // the highest slot value, so the first sample always replaces it as the smallest.
    const uint32_t ones = m_set.slotWidth >= 32 ? 0xFFFFFFFFu : (uint32_t(1) << m_set.slotWidth) - 1;
    for (int i = 0; i < 8; ++i) {
        m_largest[i] = 0;
        m_smallest[i] = ones;
        m_gain[i] = 1.0;
    }
}

void VkTDM::decode() {
    resetArrays();
    uint8_t state[16];
    m_cursor->seek(m_start, state);
    addItem(m_start, tdm::kRangeMarker);
    resetFrameState();
    if (m_set.valueFiles)
        openValueFiles();

    const int mode = m_set.mode;
    const bool edgeSync =
        mode == tdm::kBitWidthLeft || mode == tdm::kBitWidthRight || mode == tdm::kBitWidthMiddle;
    const int startLevel = m_set.startHigh ? 1 : 0;
    const int latchLevel = m_set.latchRising ? 1 : 0;
    int previousWs = 0;

    paProgress progress(m_context, m_start, m_end, 0);
    const auto keepOn = [&](int64_t at) { return progress.update(at); };
    // This shortcut must do exactly what the mode steps do for an edge without a sync change; a
    // change to how a step stores bits has to be made here too.
    const auto edge = [&](int ws, int bit, int64_t at) {
        // The common latch edge adds its bit to a frame part; frame
        // starts take the mode's step.
        if (edgeSync) {
            // As previousWs starts at 0, a sync that is already high at the first latch edge opens
            // a frame when the start pulse is high. With a low start pulse, the line must first be
            // seen high.
            const bool syncEdge = ws == startLevel && previousWs != ws;
            previousWs = ws;
            if (!syncEdge) {
                if (m_started)
                    m_a.push(bit, at);
                return;
            }
            stepLatch(false, true, bit, at);
        } else {
            const bool sync = ws == startLevel;
            if (sync == m_prevActive) {
                if (m_started) {
                    if (sync) {
                        m_a.push(bit, at);
                        ++m_countA;
                    } else {
                        m_b.push(bit, at);
                    }
                }
                return;
            }
            stepLatch(sync, false, bit, at);
        }
    };
    if (!vqplugin::forEachLatchEdge(*m_cursor, {m_sck, m_ws, m_data}, latchLevel, keepOn, edge)) {
        closeValueFiles();
        return; // aborted: no end marker
    }
    // The bit width modes still hold an open frame here. The other modes write a frame only once a
    // later one starts, so the bits gathered since the last start are not written.
    if (edgeSync)
        flushAtEnd();
    addItem(m_end, tdm::kRangeMarker);
    if (m_set.fullScale)
        computeGains();
    closeValueFiles();
}

void VkTDM::stepLatch(bool sync, bool syncEdge, int bit, int64_t position) {
    switch (m_set.mode) {
    case tdm::kSlotWidth:
        latchSlotWidth(sync, bit, position);
        break;
    case tdm::kBitWidthLeft:
        latchBitWidthLeft(syncEdge, bit, position);
        break;
    case tdm::kBitWidthRight:
        latchBitWidthRight(syncEdge, bit, position);
        break;
    case tdm::kBitWidthMiddle:
        latchBitWidthMiddle(syncEdge, bit, position);
        break;
    case tdm::kI2sStandard:
        latchI2sStandard(sync, bit, position);
        break;
    case tdm::kI2sLeft:
        latchI2sLeft(sync, bit, position);
        break;
    default:
        latchI2sRight(sync, bit, position);
        break;
    }
}

// --- frame steps ---

void VkTDM::latchSlotWidth(bool sync, int bit, int64_t position) {
    if (!sync) {
        if (m_started)
            m_b.push(bit, position);
        m_prevActive = false;
        return;
    }
    if (!m_prevActive) {
        m_started = true;
        const size_t rest = size_t(m_set.channels - 1) * size_t(m_set.slotWidth);
        if (m_set.dataOffset == 0) {
            // B is empty only at the very first start, when no frame has been gathered yet.
            if (!m_b.empty()) {
                m_p1.takeFrom(m_a);
                m_p2.takeFrom(m_b);
                const bool shortFrame = m_p1.size() < size_t(m_set.slotWidth) || m_p2.size() < rest;
                emitSlotFrame(uint32_t(m_set.slotWidth) | (shortFrame ? tdm::kIncomplete : 0));
            }
        } else {
            offsetFrameStart(m_set.slotWidth, false);
        }
        m_countA = 0;
    }
    if (m_started) {
        m_a.push(bit, position);
        ++m_countA;
    }
    m_prevActive = true;
}

// The first d bits of A close the frame held in P1 and P2, which goes out;
// then P1 takes the next frame's first part (at most `slotBits` and never
// more than A received) from A and then B, and P2 the rest of B.
void VkTDM::offsetFrameStart(int slotBits, bool halves) {
    // With 2 slots of 16 bits, an offset of 1 and 16 bits each in A and B, bit 0 of A completes
    // the old P2. P1 then takes bits 1 to 15 of A and bit 0 of B, and P2 the other 15 bits of B,
    // until the next start brings its sixteenth.
    m_a.moveFront(size_t(m_set.dataOffset), m_p2);
    if (!m_p1.empty()) {
        if (halves)
            halfFrameStart(m_set.mode == tdm::kI2sRight ? 2 : 0);
        else {
            const size_t rest = size_t(m_set.channels - 1) * size_t(m_set.slotWidth);
            const bool shortFrame = m_p1.size() < size_t(m_set.slotWidth) || m_p2.size() < rest;
            emitSlotFrame(uint32_t(m_set.slotWidth) | (shortFrame ? tdm::kIncomplete : 0));
        }
    }
    m_p1.clear();
    m_p2.clear();
    // m_countA is used instead of A's size because the move above has already shortened A; the
    // bits taken away there are made up from B. A slotBits of 0 sets no cap, as the I2S halves may
    // be longer than their slots.
    size_t want = m_countA;
    if (slotBits > 0)
        want = std::min(want, size_t(slotBits));
    want -= m_a.moveFront(want, m_p1);
    m_b.moveFront(want, m_p1);
    m_countA = 0;
    m_b.moveFront(m_b.size(), m_p2);
    m_a.clear();
    m_b.clear();
}

void VkTDM::emitBitWidthFrame(bool right) {
    const size_t bits = m_p1.size(), need = size_t(m_set.channels) * size_t(m_set.slotWidth);
    const uint32_t s = uint32_t(m_set.slotWidth);
    // Right-aligned data sits at the end of the frame, so surplus bits are skipped at the front:
    // 35 bits for 2 slots of 16 skip 3. In the other modes the surplus stays at the end, where
    // walkSlots() marks it.
    if (right && bits >= need)
        emitFrame(s, int(bits - need));
    else
        emitFrame(s | (bits < need ? tdm::kIncomplete : 0), 0);
}

// At a sync edge A holds all bits since the previous edge. With an offset its first bits still
// belong to the frame waiting in P1, so that frame goes out now and the rest of A waits in P1 for
// the next edge. The bit at the edge itself is pushed last, to open the new A.
void VkTDM::bitWidthSyncEdge(int offset, bool right, int bit, int64_t position) {
    m_started = true;
    if (offset == 0) {
        if (!m_a.empty()) {
            m_p1.takeFrom(m_a);
            emitBitWidthFrame(right);
        }
    } else {
        if (right && !m_frameSeen) {
            // The bits before the first whole frame belong to none.
            const size_t had = m_a.size();
            m_a.dropFront(size_t(offset));
            if (had > 0)
                m_frameSeen = true;
        } else {
            m_a.moveFront(size_t(offset), m_p1);
            if (!m_p1.empty())
                emitBitWidthFrame(right);
        }
        m_p1.takeFrom(m_a);
    }
    m_a.push(bit, position);
}

void VkTDM::latchBitWidthLeft(bool syncEdge, int bit, int64_t position) {
    if (syncEdge)
        bitWidthSyncEdge(m_set.dataOffset, false, bit, position);
    else if (m_started)
        m_a.push(bit, position);
}

void VkTDM::latchBitWidthRight(bool syncEdge, int bit, int64_t position) {
    if (syncEdge)
        bitWidthSyncEdge(m_set.dataOffset + 1, true, bit, position);
    else if (m_started)
        m_a.push(bit, position);
}

void VkTDM::latchBitWidthMiddle(bool syncEdge, int bit, int64_t position) {
    if (!syncEdge) {
        if (m_started)
            m_a.push(bit, position);
        return;
    }
    m_started = true;
    if (!m_a.empty()) {
        m_p1.takeFrom(m_a);
        emitBitWidthFrame(false);
    }
    marker(tdm::kKindMarker + uint32_t(m_set.slotWidth), position); // the sync bit is in no frame
}

// Emits the half frames in P1 and P2; skipRule 0: no skips, 1: one bit
// each, 2: what each half holds beyond its slots.
void VkTDM::halfFrameStart(int skipRule) {
    const size_t s = size_t(m_set.slotWidth);
    const size_t need1 = size_t(m_h1) * s, need2 = size_t(m_set.channels / 2) * s;
    const size_t extra = skipRule == 1 ? 1 : 0;
    // Rule 1 needs room for the skipped bit as well, so a half with one 16-bit slot must hold 17
    // bits to count as complete. Under rule 2, a 20-bit half with that slot skips its first 4
    // bits.
    const bool shortFrame = m_p1.size() < need1 + extra || m_p2.size() < need2 + extra;
    int skip1 = int(extra), skip2 = int(extra);
    if (skipRule == 2) {
        skip1 = m_p1.size() > need1 ? int(m_p1.size() - need1) : 0;
        skip2 = m_p2.size() > need2 ? int(m_p2.size() - need2) : 0;
    }
    emitHalfFrame(uint32_t(m_set.slotWidth) | (shortFrame ? tdm::kIncomplete : 0), skip1, skip2);
}

// The I2S modes: a frame starts where the sync turns active.
bool VkTDM::i2sFrameStart(bool sync) {
    const bool start = sync && !m_prevActive;
    if (start)
        m_started = true;
    m_prevActive = sync;
    return start;
}

void VkTDM::pushHalf(bool sync, int bit, int64_t position) {
    if (!m_started)
        return;
    if (sync) {
        m_a.push(bit, position);
        ++m_countA;
    } else {
        m_b.push(bit, position);
    }
}

void VkTDM::latchI2sStandard(bool sync, int bit, int64_t position) {
    if (i2sFrameStart(sync)) {
        if (!m_b.empty()) {
            m_p1.takeFrom(m_a);
            m_p2.takeFrom(m_b);
            halfFrameStart(1);
        }
        m_countA = 0;
    }
    pushHalf(sync, bit, position);
}

void VkTDM::latchI2sLeft(bool sync, int bit, int64_t position) {
    const int rule = m_set.mode == tdm::kI2sRight ? 2 : 0;
    if (i2sFrameStart(sync)) {
        if (m_set.dataOffset == 0) {
            if (!m_b.empty()) {
                m_p1.takeFrom(m_a);
                m_p2.takeFrom(m_b);
                halfFrameStart(rule);
            }
        } else {
            offsetFrameStart(0, true);
        }
        // Cleared only after offsetFrameStart() has read the old count, and before pushHalf()
        // counts this edge's bit as the first of the new frame.
        m_countA = 0;
    }
    pushHalf(sync, bit, position);
}

void VkTDM::latchI2sRight(bool sync, int bit, int64_t position) {
    latchI2sLeft(sync, bit, position);
}

void VkTDM::flushAtEnd() {
    const int mode = m_set.mode;
    const int offset = mode == tdm::kBitWidthRight ? m_set.dataOffset + 1 : m_set.dataOffset;
    if (mode == tdm::kBitWidthMiddle || (mode == tdm::kBitWidthLeft && offset == 0)) {
        if (!m_a.empty()) {
            m_p1.takeFrom(m_a);
            emitBitWidthFrame(false);
        }
        return;
    }
    // P1 holds the previous frame, still lacking its last `offset` bits, which are the first ones
    // in A. Bits left in A after that belong to a frame that the range cuts off, and are reported
    // as one unfinished item without data words.
    m_a.moveFront(size_t(offset), m_p1);
    if (!m_p1.empty())
        emitBitWidthFrame(mode == tdm::kBitWidthRight);
    m_p1.clear();
    if (!m_a.empty())
        addItem(m_a.firstPos(), tdm::kKindUnfinished + uint32_t(m_set.slotWidth));
}

// --- emitters ---

void VkTDM::walkSlots(const Bits& part, size_t from, int firstSlot, int endSlot, uint32_t flags,
                      int extraCount) {
    const int s = m_set.slotWidth;
    m_slot = firstSlot;
    m_bitCount = 0;
    m_value = 0;
    const size_t end = part.v.size();
    for (size_t i = part.head + from; i < end; ++i) {
        // A part longer than its slots gets one marker at the first surplus bit, however many
        // follow.
        if (m_slot >= endSlot) {
            marker(tdm::kKindMarker | uint32_t(extraCount) << 16 | flags, part.posAt(i));
            break;
        }
        if (m_bitCount == 0)
            m_samplePos = part.posAt(i);
        m_value = m_value << 1 | uint32_t(part.bitAt(i));
        // emitSample() advances m_slot and clears the bit count and value, which is what moves
        // this loop to the next slot.
        if (++m_bitCount == s)
            emitSample(flags | 1u << 16 | uint32_t(m_slot) << 8);
    }
    if (m_slot < endSlot) {
        // The slots still missing: the bits gathered for the first, then 0.
        const int missing = endSlot - m_slot;
        // One header covers all missing slots. If 4 channels end 5 bits into slot 2, it names
        // channel 2 with a count of 2, followed by the value of those 5 bits and a 0. These values
        // skip the audio width cut and bit reversal and do not enter m_audio. If no bit of the
        // slot came, m_samplePos is still that of an earlier sample.
        addItem(m_samplePos, flags | tdm::kIncomplete | uint32_t(missing) << 16 | uint32_t(m_slot) << 8);
        addItem(m_samplePos, m_value);
        writeCsvValue(m_slot, m_value);
        for (int k = 1; k < missing; ++k) {
            addItem(m_samplePos, 0);
            writeCsvValue(m_slot + k, 0);
        }
    }
    m_value = 0;
    m_bitCount = 0;
}

void VkTDM::emitFrame(uint32_t flags, int skip) {
    // Reached from flushAtEnd() when a bit width right range ends before its second sync edge: the
    // bits cannot be placed in slots, so they get a marker only.
    if (!m_frameSeen) {
        if (!m_p1.empty())
            marker(tdm::kKindMarker + flags, m_p1.firstPos());
        m_p1.clear();
        return;
    }
    if (skip > 0 && !m_p1.empty())
        marker(tdm::kKindMarker + flags, m_p1.firstPos());
    walkSlots(m_p1, size_t(skip), 0, m_set.channels, flags, 1);
    m_p1.clear();
    m_slot = 0;
}

void VkTDM::emitSlotFrame(uint32_t flags) {
    walkSlots(m_p1, 0, 0, 1, flags, 1);
    walkSlots(m_p2, 0, 1, m_set.channels, flags, 1);
    m_p1.clear();
    m_p2.clear();
    m_slot = 0;
}

void VkTDM::emitHalfFrame(uint32_t flags, int skip1, int skip2) {
    size_t from1 = 0, from2 = 0;
    if (skip1 > 0 && !m_p1.empty()) {
        marker(tdm::kKindMarker + flags, m_p1.firstPos());
        if (m_p1.size() >= size_t(skip1))
            from1 = size_t(skip1);
    }
    // Each half is walked separately, so a short first half does not shift the channels of the
    // second, which always begin at slot m_h1.
    walkSlots(m_p1, from1, 0, m_h1, flags, 0);
    if (skip2 > 0 && !m_p2.empty()) {
        marker(tdm::kKindMarker + flags, m_p2.firstPos());
        if (m_p2.size() >= size_t(skip2))
            from2 = size_t(skip2);
    }
    walkSlots(m_p2, from2, m_h1, m_set.channels, flags, 0);
    m_p1.clear();
    m_p2.clear();
    m_slot = 0;
}

void VkTDM::emitSample(uint32_t header) {
    const int s = m_set.slotWidth, a = m_set.audioWidth;
    const uint32_t raw = m_value;
    // The value file and the extremes take the whole slot value as received, before the cut to the
    // audio width and the bit reversal. Extremes are kept for the first 8 channels only.
    writeCsvValue(m_slot, raw);
    if (m_slot < 8) {
        m_largest[m_slot] = std::max(m_largest[m_slot], raw);
        m_smallest[m_slot] = std::min(m_smallest[m_slot], raw);
    }
    uint32_t v = raw;
    // With a 32-bit slot and 24-bit audio, 0x12345600 becomes 0x123456. The cut comes before the
    // reversal so that the bits kept are the first ones received in either bit order.
    if (a < s)
        v >>= s - a; // the audio sample is the first A bits of the slot
    if (m_set.lsbFirst)
        v = reverseBits(v, std::min(a, s));
    addItem(m_samplePos, header);
    addItem(m_samplePos, v);
    m_audio.push_back({header, v});
    ++m_slot;
    m_value = 0;
    m_bitCount = 0;
}

// Runs after the pass, when the extremes are final. Without the full scale option the gains stay
// at the 1.0 set by resetFrameState().
void VkTDM::computeGains() {
    // The extremes are read as unsigned slot values.
    for (int i = 0; i < std::min(m_set.channels, 8); ++i)
        m_gain[i] = vqplugin::fullScaleGain(double(m_largest[i]), double(m_smallest[i]), m_set.slotWidth);
}
