#pragma once
// The four clock-stretching values every I2C-family clause model carries and
// the clock-stretching dialog edits, and the clock-stretch word the
// instrument reads them from (trigger blocks and capture set-ups alike).
#include <cstdint>

struct ClkStretchSettings {
    bool fClkStretchTrig = false;
    bool fTimeoutCheck = false;
    bool fViolationCheck = false;
    uint32_t uiTimeoutNs = 0;
};

// Word bits: 3 violation check, 4 and 6 time-out check, 5 stretch check,
// 7 stretch or violation check; 8..31 the time-out in sample periods.
constexpr uint32_t kClkStretchFlagBits = 0xF8;
constexpr uint32_t kClkStretchMaxTicks = 0xFFFFFF;

constexpr uint32_t clkStretchFlags(bool stretchCheck, bool timeoutCheck, bool violationCheck) {
    return (violationCheck ? 0x08u : 0u) | (timeoutCheck ? 0x50u : 0u) | (stretchCheck ? 0x20u : 0u) |
           (stretchCheck || violationCheck ? 0x80u : 0u);
}

// The tick count of a time-out; one too large for its 24 bits saturates, and
// a period of 0 counts as 1.
constexpr uint32_t clkStretchTicks(uint32_t timeoutNs, uint32_t periodNs) {
    const uint32_t t = timeoutNs / (periodNs > 0 ? periodNs : 1u);
    return t < kClkStretchMaxTicks ? t : kClkStretchMaxTicks;
}

constexpr uint32_t clkStretchWord(uint32_t flags, uint32_t ticks) {
    return (flags & kClkStretchFlagBits) | (ticks < kClkStretchMaxTicks ? ticks : kClkStretchMaxTicks) << 8;
}

// A stored word with the settings' checks and, with the time-out check, the
// time-out in sample periods of periodNs; bits 0-2 are kept.
constexpr uint32_t storeClkStretch(uint32_t word, const ClkStretchSettings& c, uint32_t periodNs) {
    word = (word & ~kClkStretchFlagBits) |
           clkStretchFlags(c.fClkStretchTrig, c.fTimeoutCheck, c.fViolationCheck);
    return c.fTimeoutCheck ? (word & 0xFF) | clkStretchTicks(c.uiTimeoutNs, periodNs) << 8 : word;
}

// The three checks of a word; the time-out is kept apart in nanoseconds.
inline void loadClkStretchChecks(uint32_t word, ClkStretchSettings* c) {
    c->fClkStretchTrig = word & 0x20;
    c->fTimeoutCheck = word & 0x10;
    c->fViolationCheck = word & 0x08;
}
