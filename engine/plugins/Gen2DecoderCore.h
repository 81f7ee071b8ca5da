#pragma once
// What a second-generation decoder of one channel keeps and does alike: its
// two result arrays, the decode range of its selectors, the role-0 channel,
// the bit length in samples and its last report section. A decoder derives
// and keeps its own settings, scan and texts.
#include "engine/plugins/DecodeParams.h"
#include "engine/plugins/Gen2Helpers.h"
#include "engine/plugins/paResultArray.h"

#include <cstdint>

class paReportSection;

namespace vqplugin {

// A packed field of a settings word: `width` bits from bit `shift`.
struct FieldPlace {
    int shift;
    int width;
};
inline uint32_t packedField(int32_t word, FieldPlace p) {
    return (uint32_t(word) >> p.shift) & ((1u << p.width) - 1);
}
inline void setPackedField(int32_t* word, FieldPlace p, uint32_t value) {
    const uint32_t mask = ((1u << p.width) - 1) << p.shift;
    *word = int32_t((uint32_t(*word) & ~mask) | ((value << p.shift) & mask));
}
// A plug-in's accessors of its fields in settings word `word`, placed by its
// table:  constexpr auto field = vqplugin::wordField<Field, kPlaces>;
template <typename Field, const FieldPlace* places, int word = 0>
uint32_t wordField(const DecodeParams* block, Field f) {
    return packedField(block->settingWords[word], places[f]);
}
template <typename Field, const FieldPlace* places, int word = 0>
void setWordField(DecodeParams* block, Field f, uint32_t value) {
    setPackedField(&block->settingWords[word], places[f], value);
}

// The two codes every such decoder reserves, and their texts and colours:
// "Idle" (15) and "Unknown" (14). False, nothing written, for any other code.
constexpr uint32_t kGen2IdleCode = 0xFFFFFFFFu;
constexpr uint32_t kGen2UnknownCode = 0xFFFFFFFEu;
bool reservedCodeText(uint32_t code, char* text, int size, int32_t* colour);

class Gen2DecoderCore {
public:
    Gen2DecoderCore() = default;
    // Closes the report section and releases the arrays.
    ~Gen2DecoderCore();
    Gen2DecoderCore(const Gen2DecoderCore&) = delete;
    Gen2DecoderCore& operator=(const Gen2DecoderCore&) = delete;

    paResultArray<uint32_t> codes;
    paResultArray<int64_t> positions;

    // The changes walked between two looks at the stop request.
    static constexpr int kWalkBatch = 256;

    double samplesPerBit() const { return m_samplesPerBit; }
    int64_t rangeStart() const { return m_rangeStart; }
    int64_t rangeEnd() const { return m_rangeEnd; }

protected:
    // Takes the block and the role-0 channel (0 outside 0..127); false when
    // there is no block or the host asks to stop.
    bool beginDecode(DecodeParams* params);
    // The decode range of the start and end selectors (0: buffer head and
    // tail, else a marker of the position table).
    void setRange(uint32_t startSelector, uint32_t endSelector);
    // Closes the last report and opens the writer for the items; false when
    // there is nothing to write (the section then is the helper's).
    bool beginReport(DecodeParams* params);

    void append(uint32_t code, int64_t position) {
        positions.append(position);
        codes.append(code);
    }

    // The role-0 channel's bit in a state of the cursor.
    int channelLevel(const uint8_t state[16]) const { return (state[m_channel >> 3] >> (m_channel & 7)) & 1; }

    // Walks the cursor's changes in batches, onChange(position, state) for
    // each change until the host asks to stop. The progress (relative to the
    // range start, so that a range chosen by cursors still runs from 0 to
    // 500) and the stop request are looked at once a batch: a call to the
    // host per change cost a fifth of a decode, a batch is microseconds.
    // The walk owns onChange and hands it back: state kept in it rather than
    // reached through references stays in registers between changes.
    template <typename OnChange> OnChange walkChanges(OnChange onChange) {
        int64_t at[kWalkBatch];
        uint8_t states[kWalkBatch][16];
        for (;;) {
            const int got = cursorNextBatch(at, states, kWalkBatch);
            if (got <= 0 || (checkAbort() & 2))
                return onChange;
            setProgress(at[got - 1] - m_rangeStart);
            for (int i = 0; i < got; ++i)
                onChange(at[i], states[i]);
        }
    }

    paReportSection* m_report = nullptr;
    int64_t m_rangeStart = 0;
    int64_t m_rangeEnd = 0;
    DecodeParams* m_params = nullptr;
    uint8_t m_state[16] = {};
    int m_channel = 0;
    double m_samplesPerBit = 2;
};

} // namespace vqplugin
