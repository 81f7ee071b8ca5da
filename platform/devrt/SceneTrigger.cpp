// The trigger unit's front: which evaluator takes which command, and the
// packed state machine that every protocol evaluator runs.
#include "SceneTrigger.h"

namespace vqsim {

namespace {

enum class Family { I2C, SMBus, UART, LIN, SPI, CAN };

// The protocol commands the trigger unit evaluates: LA mode and command size.
struct CommandKind {
    uint32_t laMode;
    size_t size;
    Family family;
};

const CommandKind kCommands[] = {
    {100, 279, Family::I2C}, {118, 279, Family::SMBus}, {119, 279, Family::SMBus}, {102, 388, Family::UART},
    {110, 269, Family::LIN}, {101, 396, Family::SPI},   {104, 336, Family::CAN},
};

constexpr size_t kBasicProgramSize = 256;

// Nibble k of a chain that starts at byte `first` (low nibble first).
int nibble(const uint8_t* p, int first, int k) {
    const uint8_t b = p[first + k / 2];
    return (k & 1) ? b >> 4 : b & 0x0F;
}

} // namespace

int maskChannel(uint16_t mask) {
    for (int k = 0; k < 16; ++k)
        if (mask & (1u << k))
            return k;
    return -1;
}

uint64_t triggerClock(uint64_t rate) {
    if (rate <= 200000000)
        return rate == 0 ? 10000 : rate;
    if (rate >= 10000000000ull)
        return 333000000;
    if (rate % 250000000 == 0)
        return 250000000;
    if (rate % 300000000 == 0)
        return 300000000;
    return 333000000;
}

std::unique_ptr<SceneTrigger> makeSceneTrigger(const TriggerSetup& setup) {
    if (!setup.command)
        return nullptr;
    const std::vector<uint8_t>& c = *setup.command;
    if (c.size() == kBasicProgramSize)
        return makeBasicTrigger(c.data(), setup.rate, setup.passCount);
    for (const CommandKind& k : kCommands) {
        if (k.laMode != setup.laMode || k.size != c.size())
            continue;
        switch (k.family) {
        case Family::I2C:
            return makeI2cTrigger(c.data(), false);
        case Family::SMBus:
            return makeI2cTrigger(c.data(), true);
        case Family::UART:
            return makeUartTrigger(c.data(), setup.rate);
        case Family::LIN:
            return makeLinTrigger(c.data());
        case Family::SPI:
            return makeSpiTrigger(c.data());
        case Family::CAN:
            return makeCanTrigger(c.data());
        }
    }
    return nullptr;
}

// ---- packed state machine ----

ClauseMachine::ClauseMachine(const uint8_t* p) {
    for (int i = 0; i < 8; ++i) {
        State& s = m_states[i];
        s.maskA = p[3 + 2 * i];
        s.andA = (p[19] >> i) & 1;
        s.nextA = nibble(p, 20, i + 1) - 1;
        s.elseState = nibble(p, 26, i) - 1;
        s.trigA = (p[31] >> i) & 1;
        s.resetsA = uint8_t(((p[33] >> i) & 1) | ((p[35] >> i) & 1) << 1);
        s.maskB = p[61 + 2 * i];
        s.andB = (p[77] >> i) & 1;
        s.nextB = nibble(p, 78, i) - 1;
        s.trigB = (p[82] >> i) & 1;
        s.resetsB = uint8_t(((p[83] >> i) & 1) | ((p[84] >> i) & 1) << 1);
    }
    for (int k = 0; k < 2; ++k) {
        State& s = m_states[8 + k];
        s.nextA = nibble(p, 20, 9 + k) - 1;
        s.elseState = nibble(p, 26, 8 + k) - 1;
        s.trigA = (p[32] >> k) & 1;
        s.resetsA = uint8_t(((p[34] >> k) & 1) | ((p[36] >> k) & 1) << 1);
        m_loops[k] = le16(p + 45 + 2 * k) & 0x7FFF;
    }
    m_start = nibble(p, 20, 0) - 1;
    if (m_start < 0 || m_start > 9)
        m_start = 0;
    reset();
}

void ClauseMachine::reset() {
    m_state = m_start;
    m_counts[0] = m_counts[1] = 0;
}

bool ClauseMachine::holds(uint8_t mask, bool andFlag, uint8_t hits) {
    if (!mask)
        return false;
    return andFlag ? (hits & mask) == mask : (hits & mask) != 0;
}

// A counter state counts the passes through it: the last one of its loop
// goes on, the others go back (to its else state, or where it came from).
bool ClauseMachine::enter(int state, int from) {
    for (int depth = 0; depth < 4; ++depth) {
        if (state < 0 || state > 9)
            return false;
        if (state < 8) {
            m_state = state;
            return false;
        }
        const State& c = m_states[state];
        const int k = state - 8;
        for (int r = 0; r < 2; ++r)
            if (c.resetsA & (1 << r))
                m_counts[r] = 0;
        if (++m_counts[k] <= m_loops[k]) {
            m_state = (c.elseState >= 0 && c.elseState != state) ? c.elseState : from;
            return false;
        }
        m_counts[k] = 0;
        if (c.trigA)
            return true;
        if (c.nextA < 0) {
            m_state = from;
            return false;
        }
        from = state;
        state = c.nextA;
    }
    return false;
}

bool ClauseMachine::event(uint8_t hits, bool unitEnd) {
    if (m_state >= 8)
        return enter(m_state, m_start);
    const State& s = m_states[m_state];
    auto take = [&](uint8_t resets, bool trig, int next) {
        for (int r = 0; r < 2; ++r)
            if (resets & (1 << r))
                m_counts[r] = 0;
        if (trig)
            return true;
        return next >= 0 ? enter(next, m_state) : false;
    };
    if (holds(s.maskA, s.andA, hits))
        return take(s.resetsA, s.trigA, s.nextA);
    if (holds(s.maskB, s.andB, hits))
        return take(s.resetsB, s.trigB, s.nextB);
    if (unitEnd && s.elseState >= 0 && s.elseState != m_state)
        return enter(s.elseState, m_state);
    return false;
}

} // namespace vqsim
