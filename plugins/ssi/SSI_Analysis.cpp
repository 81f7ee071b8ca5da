/*
 * Decodes sampled clock, frame sync and data lines into 8-bit words, stored as parallel arrays of
 * positions and codes. decode takes the channels and range from the context and hands a cursor to
 * walk, which visits the level changes, samples data on falling clock edges and lets the mode
 * decide where frames begin and end. Results pass through a staging buffer, and both arrays must
 * end up equally long or the result is dropped. The highlight functions unpack the settings that
 * item texts and report share.
 */
#include "plugins/ssi/SSI_Analysis.h"
#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/paSampleCursor.h"

#include <algorithm>

namespace ssi {

// Each word packs two entries: colours in bits 0 to 3 and 4 to 7, values in bits 8 to 15 and 16 to
// 23. In 0x00341225 the even entry has value 0x12 and colour 5, the odd one value 0x34 and colour
// 2.
uint32_t highlightValue(const DecodeDataSetting* context, int k) {
    const uint32_t word = uint32_t(context->settingWords[k < 2 ? kHighlight12 : kHighlight34]);
    return (word >> ((k & 1) ? 16 : 8)) & 0xFF;
}

int highlightColour(const DecodeDataSetting* context, int k) {
    const uint32_t word = uint32_t(context->settingWords[k < 2 ? kHighlight12 : kHighlight34]);
    return int((word >> ((k & 1) ? 4 : 0)) & 0xF);
}

// The lowest entry wins when two hold the same value. There is no unused state: an entry of 0
// matches the word 0x00.
int highlightOf(const DecodeDataSetting* context, uint32_t word) {
    for (int k = 0; k < 4; ++k)
        if (highlightValue(context, k) == (word & 0xFF))
            return k;
    return -1;
}

} // namespace ssi

using namespace ssi;

namespace {

// Results on their way to the arrays, kept apart for positions and codes:
// a position is staged when a word's first bit is sampled, its code when the
// word is whole. The arrays take them in order, a batch at a time.
struct Staging {
    enum { kBatch = 200 };
    int64_t position[kBatch + 8];
    uint32_t code[kBatch + 8];
    // Over the whole walk, at most one more position than codes is staged, that of the word being
    // read. The two buffers flush separately, so the arrays can only be compared after both final
    // flushes.
    int positions = 0, codes = 0;
    paBuildReport* out;

    void flushPositions() {
        for (int i = 0; i < positions; ++i)
            out->positions.append(position[i]);
        positions = 0;
    }
    void flushCodes() {
        for (int i = 0; i < codes; ++i)
            out->codes.append(code[i]);
        codes = 0;
    }
    void stagePosition(int64_t p) {
        position[positions++] = p;
        if (positions >= kBatch)
            flushPositions();
    }
    void stageCode(uint32_t c) {
        code[codes++] = c;
        if (codes >= kBatch)
            flushCodes();
    }
    void stage(int64_t p, uint32_t c) {
        stagePosition(p);
        stageCode(c);
    }
};

// Finds one channel's bit in the 16-byte state: channel 10 is byte 1, mask 0x04. A channel outside
// 0 to 127 gets mask 0 and so reads low throughout.
struct Line {
    int byte;
    uint8_t mask;
    explicit Line(int channel)
        : byte(channel >= 0 && channel < 128 ? channel / 8 : 0),
          mask(channel >= 0 && channel < 128 ? uint8_t(1u << (channel % 8)) : 0) {}
    int level(const uint8_t* state) const { return (state[byte] & mask) != 0; }
};

} // namespace

void SSI_Analysis::decode(DecodeDataSetting* context) {
    m_sck = context->roleChannels[0];
    m_fs = context->roleChannels[1];
    m_data = context->roleChannels[2];
    m_start = rangeStartPosition(context);
    m_end = rangeEndPosition(context);
    if (m_end < m_start)
        m_end = m_start;
    paSampleCursor cursor;
    // The state before the range start is the one its first change is told from.
    cursor.setRange(context, m_start > 0 ? m_start - 1 : 0, m_end);
    cursor.clearChannels();
    for (int ch : {m_sck, m_fs, m_data})
        cursor.addChannel(ch >= 0 && ch < 128 ? ch : 0);
    if (!walk(context, cursor, int(context->settingsFlags & 6)))
        resetArrays(); // aborted: nothing of this decode is handed over
}

// Returns false only for an abort; a result dropped for mismatched arrays still returns true.
bool SSI_Analysis::walk(DecodeDataSetting* context, paSampleCursor& cursor, int mode) {
    const Line sckLine(m_sck), fsLine(m_fs), dataLine(m_data);
    Staging st;
    st.out = this;
    uint8_t state[16];
    cursor.seek(m_start > 0 ? m_start - 1 : 0, state);
    int sckPrev = sckLine.level(state), fsPrev = fsLine.level(state);
    // The range opens with an Unknown item, which stands until the first frame is found.
    st.stage(m_start, kUnknown);

    // Progress 0..900: one more for each change that passes the next 900th of
    // the range, never past 900.
    const int64_t step = std::max<int64_t>(1, (m_end - m_start) / 900);
    int64_t nextStep = m_start + step;
    int32_t progress = 0;
    volatile int32_t* abortWord = context->abortFlag;

    bool inFrame = false;
    bool startPending = false; // Normal Transmit: the FS edge waits for its first word
    int64_t frameStart = 0;
    int bits = 0;
    uint32_t word = 0;
    int wordIndex = 0;
    constexpr int kBatch = 256;
    int64_t at[kBatch];
    uint8_t states[kBatch][16];
    int got;
    while ((got = cursor.nextChanges(at, states, kBatch)) > 0) {
        // Checked once per batch, so up to 256 changes are still handled after an abort is
        // requested.
        if (abortWord && __atomic_load_n(abortWord, __ATOMIC_RELAXED))
            return false;
        for (int k = 0; k < got; ++k) {
            const int64_t p = at[k];
            const uint8_t* s = states[k];
            const int sck = sckLine.level(s), fs = fsLine.level(s);
            const bool falling = sckPrev && !sck;
            if (p >= nextStep && progress < 900) {
                ++progress;
                nextStep += step;
                setProgressWord(context, progress);
            }
            // Shifts in the data level, first bit highest: 1,0,1,0,0,1,0,1 gives 0xA5. Normal
            // Transmit passes false because it stages the word's position itself.
            auto sample = [&](bool stageFirst) {
                if (bits == 0 && stageFirst)
                    st.stagePosition(p);
                word = word << 1 | uint32_t(dataLine.level(s));
                ++bits;
            };
            // The cut word's code has to be staged before the Idle pair, or each later code would
            // belong to the position before its own.
            auto endFrame = [&] {
                if (bits) {
                    st.stageCode(kUnknown); // the cut word has its position
                    bits = 0;
                }
                st.stage(p, kIdle);
                inFrame = false;
            };
            switch (mode) {
            case kNormalTransmit:
                // A frame needs a rising FS edge, so a range that starts with FS already high
                // yields no words until the next rise. A clock fall in the same change as that
                // rise is already sampled.
                if (!fsPrev && fs) {
                    inFrame = true;
                    wordIndex = 0;
                    startPending = true;
                    frameStart = p;
                }
                if (inFrame && fs && falling) {
                    if (bits == 0) {
                        // The first word keeps the FS edge, a later one its first bit's edge.
                        st.stagePosition(startPending ? frameStart : p);
                        startPending = false;
                    }
                    sample(false);
                }
                if (fsPrev && !fs && inFrame) {
                    startPending = false; // a pulse without words: one position, its Idle's
                    endFrame();
                }
                break;
            case kNormalReceive:
            case kNetworkReceive:
                // Only the next FS rise ends a frame here: words follow on whatever the FS level,
                // and no Idle is staged.
                if (!fsPrev && fs) {
                    if (bits)
                        st.stageCode(kUnknown);
                    inFrame = true;
                    bits = 0;
                    wordIndex = 0;
                }
                if (inFrame && falling)
                    sample(true);
                break;
            case kNetworkTransmit:
                // FS is looked at only when the clock changes, and its level alone opens a frame,
                // so this mode can start in the middle of one. The first clock change with FS low
                // closes it.
                if (sck != sckPrev) {
                    if (!inFrame && fs) {
                        inFrame = true;
                        wordIndex = 0;
                    }
                    if (inFrame && fs && falling)
                        sample(true);
                    else if (inFrame && !fs)
                        endFrame();
                }
                break;
            }
            sckPrev = sck;
            fsPrev = fs;
            if (bits == 8) {
                // Bits left over from a cut word do no harm: eight shifts move them above the low
                // byte and the mask removes them.
                st.stageCode((wordIndex == 0 ? kFirstWord : kLaterWord) + (word & 0xFF));
                ++wordIndex;
                bits = 0;
                word = 0;
            }
        }
    }
    st.flushPositions();
    st.flushCodes();
    // A word cut by the range end has a position but no code yet, so it is closed as Unknown.
    if (bits || positions.count() == codes.count() + 1)
        codes.append(kUnknown);
    if (codes.count() == 0 || codes.count() != positions.count()) {
        resetArrays();
        return true;
    }
    // The closing item marks the range end; the report leaves it out by stopping one item short.
    addItem(m_end, kUnknown);
    setProgressWord(context, 900);
    return true;
}
