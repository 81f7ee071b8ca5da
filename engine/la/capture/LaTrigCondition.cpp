/*
 * Translates between one code per channel, as a menu shows it, and the four bits that channel has
 * in a stage's words. Reading gathers the bits once and then tests levels or edges first; writing
 * clears them and sets the code's pattern. An editor can work on a list of codes: loadTrigStage
 * fills it, chooseTrigCode changes an entry and storeTrigStage writes it back.
 */
#include "engine/la/capture/LaTrigCondition.h"

namespace {

// Index of stage 0 in each group of 16 words; stage 15 of the last group is word 127, the end of
// the program.
enum { kValue = 64, kMask = 80, kRise = 96, kFall = 112 };

bool hasBit(int stage, int ch) {
    return stage >= 0 && stage < 16 && ch >= 0 && ch < kTrigStageChannels;
}

struct Bits {
    bool value, mask, rise, fall;
};

Bits bitsOf(const quint16* w, int stage, int ch) {
    if (!w || !hasBit(stage, ch))
        return {false, false, false, false};
    const quint16 b = quint16(1u << ch);
    return {(w[kValue + stage] & b) != 0, (w[kMask + stage] & b) != 0, (w[kRise + stage] & b) != 0,
            (w[kFall + stage] & b) != 0};
}

// -1 means no edge bit, so the callers fall back to the level or to Any.
int edgeCode(const Bits& b) {
    if (b.rise)
        return b.fall ? kTrigEither : kTrigRising;
    return b.fall ? kTrigFalling : -1;
}

} // namespace

QString trigCodeText(int code) {
    static const char* const texts[kTrigCodeCount] = {"Low", "High", "Any", "Rising", "Falling", "Either"};
    return code >= 0 && code < kTrigCodeCount ? QString::fromLatin1(texts[code]) : QString();
}

// With the mask and rise bits both set this gives Low or High, while trigCodeEdgesFirst gives
// Rising.
int trigCodeLevelsFirst(const quint16* words, int stage, int ch) {
    const Bits b = bitsOf(words, stage, ch);
    if (b.mask)
        return b.value ? kTrigHigh : kTrigLow;
    const int e = edgeCode(b);
    return e < 0 ? kTrigAny : e;
}

int trigCodeEdgesFirst(const quint16* words, int stage, int ch) {
    const Bits b = bitsOf(words, stage, ch);
    const int e = edgeCode(b);
    if (e >= 0)
        return e;
    if (b.mask)
        return b.value ? kTrigHigh : kTrigLow;
    return kTrigAny;
}

void setTrigCode(quint16* words, int stage, int ch, int code) {
    if (!words || !hasBit(stage, ch))
        return;
    const quint16 b = quint16(1u << ch);
    for (int base : {kValue, kMask, kRise, kFall})
        words[base + stage] &= quint16(~b);
    // High falls through to Low because a level counts only with its mask bit; Either falls
    // through to Rising to get both edge bits.
    switch (code) {
    case kTrigHigh:
        words[kValue + stage] |= b;
        Q_FALLTHROUGH();
    case kTrigLow:
        words[kMask + stage] |= b;
        break;
    case kTrigEither:
        words[kFall + stage] |= b;
        Q_FALLTHROUGH();
    case kTrigRising:
        words[kRise + stage] |= b;
        break;
    case kTrigFalling:
        words[kFall + stage] |= b;
        break;
    default:
        break;
    }
}

void clearTrigStage(quint16* words, int stage) {
    // Channel 0 always passes, so this tests the stage alone.
    if (!words || !hasBit(stage, 0))
        return;
    for (int base : {kValue, kMask, kRise, kFall})
        words[base + stage] = 0;
}

void clearTrigStageEdges(quint16* words, int stage) {
    if (!words || !hasBit(stage, 0))
        return;
    words[kRise + stage] = 0;
    words[kFall + stage] = 0;
}

void loadTrigStage(const quint16* words, int stage, int* codes, int count) {
    for (int i = 0; codes && i < count; ++i)
        codes[i] = trigCodeLevelsFirst(words, stage, i);
}

void storeTrigStage(quint16* words, int stage, const int* codes, int count) {
    clearTrigStage(words, stage);
    for (int i = 0; codes && i < count; ++i)
        setTrigCode(words, stage, i, codes[i]);
}

bool chooseTrigCode(int* codes, int count, int index, int code) {
    if (!codes || index < 0 || index >= count || code < 0 || code >= kTrigCodeCount)
        return false;
    codes[index] = code;
    // {Rising, Low, Any} with Falling chosen at index 2 becomes {Any, Low, Falling}.
    if (isTrigEdgeCode(code))
        for (int i = 0; i < count; ++i)
            if (i != index && isTrigEdgeCode(codes[i]))
                codes[i] = kTrigAny;
    return true;
}
