// The trigger unit's front: which evaluator takes which command, and the
// packed state machine that every protocol evaluator runs.
#include "SceneTrigger.h"

namespace vqsim {

namespace {

enum class Family { I2C, SMBus, I3C, UART, Modbus, LIN, SPI, CAN, DALI, SENT, PROFIBUS, MDIO, BiSSC, USBPD, DPAUX, USB11,
                    XBaseT1S };

// The protocol commands the trigger unit evaluates: LA mode and command size.
struct CommandKind {
    uint32_t laMode;
    size_t size;
    Family family;
};

const CommandKind kCommands[] = {
    {100, 279, Family::I2C},  {118, 279, Family::SMBus}, {119, 279, Family::SMBus},
    {121, 279, Family::I2C}, // HID over I2C: the I2C records, its patterns as data bytes
    {125, 279, Family::I3C},
    {102, 388, Family::UART}, {117, 388, Family::Modbus}, {110, 269, Family::LIN},
    {101, 396, Family::SPI},  {104, 336, Family::CAN},    {122, 172, Family::DALI},
    {0x11003E8, 260, Family::SENT}, {112, 371, Family::PROFIBUS}, {103, 184, Family::MDIO},
    {115, 316, Family::BiSSC}, {124, 292, Family::USBPD}, {126, 456, Family::DPAUX},
    {111, 269, Family::USB11},
    {0x1100514, 536, Family::XBaseT1S},
};

constexpr size_t kBasicProgramSize = 256;
constexpr uint32_t kI2sMode = 113;
constexpr size_t kI2sCommandSize = 50;

// Nibble k of a chain that starts at byte `first` (low nibble first).
int nibble(const uint8_t* p, int first, int k) {
    // Two nibbles share a byte: with first 20 and k 3 this reads byte 21 and returns its high
    // half.
    const uint8_t b = p[first + k / 2];
    return (k & 1) ? b >> 4 : b & 0x0F;
}

} // namespace

int maskChannel(uint32_t mask) {
    for (int k = 0; k < 32; ++k)
        if (mask & (1u << k))
            return k;
    return -1;
}

uint32_t crc32(const uint8_t* p, int n) {
    uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

uint64_t triggerClock(uint64_t rate) {
    if (rate <= 200000000)
        return rate == 0 ? 10000 : rate;
    if (rate >= 10000000000ull)
        return 333000000;
    // The order decides for rates that divide by both: 1.5 GHz gives 250 MHz, not 300 MHz. 600 MHz
    // fails this test and gives 300 MHz; 400 MHz fails both and gives 333 MHz.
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
    // Size alone marks a basic program, whatever the LA mode. No entry of kCommands has this size,
    // so no protocol command is taken for one.
    if (c.size() == kBasicProgramSize)
        return makeBasicTrigger(c.data(), setup.rate, setup.passCount);
    if (setup.laMode == kI2sMode && c.size() == kI2sCommandSize)
        return makeI2sTrigger(c.data(), setup.rate);
    for (const CommandKind& k : kCommands) {
        // Mode and size must both match, because the factories get a bare pointer without a length
        // and read at fixed offsets. A known mode with another size ends in null.
        if (k.laMode != setup.laMode || k.size != c.size())
            continue;
        std::unique_ptr<ProtocolTrigger> t;
        switch (k.family) {
        case Family::I2C:
            t = makeI2cTrigger(c.data(), false);
            break;
        case Family::SMBus:
            t = makeI2cTrigger(c.data(), true);
            break;
        case Family::I3C:
            t = makeI2cTrigger(c.data(), false, true);
            break;
        case Family::UART:
            t = makeUartTrigger(c.data(), setup.rate);
            break;
        case Family::Modbus:
            t = makeModbusTrigger(c.data());
            break;
        case Family::LIN:
            t = makeLinTrigger(c.data(), setup.rate);
            break;
        case Family::SPI:
            t = makeSpiTrigger(c.data(), setup.rate);
            break;
        case Family::CAN:
            t = makeCanTrigger(c.data());
            break;
        case Family::BiSSC:
            t = makeBisscTrigger(c.data());
            break;
        case Family::USBPD:
            t = makeUsbPdTrigger(c.data());
            break;
        case Family::DPAUX:
            t = makeDpAuxTrigger(c.data());
            break;
        case Family::USB11:
            t = makeUsb11Trigger(c.data());
            break;
        case Family::MDIO:
            t = makeMdioTrigger(c.data());
            break;
        case Family::PROFIBUS:
            t = makeProfiBusTrigger(c.data());
            break;
        case Family::SENT:
            t = makeSentTrigger(c.data());
            break;
        case Family::DALI:
            t = makeDaliTrigger(c.data(), setup.rate);
            break;
        case Family::XBaseT1S:
            t = makeXBaseT1STrigger(c.data(), setup.rate);
            break;
        }
        // The state machine was built with its delays in raw clock ticks, so the rate has to be
        // set before the first feed. A factory returns null when the command names no usable
        // channel.
        if (t)
            t->setSampleRate(setup.rate);
        return t;
    }
    return nullptr;
}

// ---- packed state machine ----

ClauseMachine::ClauseMachine(const uint8_t* p) {
    for (int i = 0; i < 8; ++i) {
        State& s = m_states[i];
        s.maskA = p[3 + 2 * i];
        s.timersA = p[4 + 2 * i] & 0x0F;
        s.andA = (p[19] >> i) & 1;
        // State numbers are stored plus one, so a nibble of 0 becomes -1, meaning no target. The
        // chain at byte 20 holds the start state in nibble 0, which is why state i reads nibble i
        // + 1.
        s.nextA = nibble(p, 20, i + 1) - 1;
        s.elseState = nibble(p, 26, i) - 1;
        s.trigA = (p[31] >> i) & 1;
        s.resetsA = uint8_t(((p[33] >> i) & 1) | ((p[35] >> i) & 1) << 1);
        s.startsA = uint8_t(((p[37] >> i) & 1) | ((p[39] >> i) & 1) << 1);
        s.maskB = p[61 + 2 * i];
        s.timersB = p[62 + 2 * i] & 0x0F;
        s.andB = (p[77] >> i) & 1;
        s.nextB = nibble(p, 78, i) - 1;
        s.trigB = (p[82] >> i) & 1;
        s.resetsB = uint8_t(((p[83] >> i) & 1) | ((p[84] >> i) & 1) << 1);
        s.startsB = uint8_t(((p[85] >> i) & 1) | ((p[86] >> i) & 1) << 1);
    }
    for (int k = 0; k < 2; ++k) {
        // States 8 and 9 are the counters. They have no conditions, so just the A side is filled:
        // where to go once the count is done, and what to reset or start.
        State& s = m_states[8 + k];
        s.nextA = nibble(p, 20, 9 + k) - 1;
        s.elseState = nibble(p, 26, 8 + k) - 1;
        s.trigA = (p[32] >> k) & 1;
        s.resetsA = uint8_t(((p[34] >> k) & 1) | ((p[36] >> k) & 1) << 1);
        s.startsA = uint8_t(((p[38] >> k) & 1) | ((p[40] >> k) & 1) << 1);
        m_loops[k] = le16(p + 45 + 2 * k) & 0x7FFF;
        // A delay is a 48-bit little-endian number, so it is built from its highest byte down.
        // This relies on m_ticks starting at zero.
        for (int b = 5; b >= 0; --b)
            m_ticks[k] = m_ticks[k] << 8 | p[49 + 6 * k + b];
    }
    // A missing or out-of-range start falls back to state 0. The start may be a counter state,
    // which event() handles apart.
    m_start = nibble(p, 20, 0) - 1;
    if (m_start < 0 || m_start > 9)
        m_start = 0;
    // Rate 0 keeps the delays in ticks until the real rate is known. reset() comes last because it
    // copies m_start.
    setSampleRate(0);
    reset();
}

void ClauseMachine::setSampleRate(uint64_t rate) {
    const uint64_t clock = triggerClock(rate);
    // Converts ticks to samples, rounding down: 1000 ticks at 500 MHz, where the clock is 250 MHz,
    // are 2000 samples. The product of a 48-bit delay and a rate can pass 64 bits, hence the wider
    // type.
    for (int k = 0; k < 2; ++k)
        m_delay[k] = rate ? uint64_t((unsigned __int128)m_ticks[k] * rate / clock) : m_ticks[k];
}

void ClauseMachine::reset() {
    m_state = m_start;
    m_counts[0] = m_counts[1] = 0;
    // m_timerFrom can stay as it is, since it has no effect while its timer is off.
    m_timerOn[0] = m_timerOn[1] = false;
    m_now = 0;
}

// A timer that was never started allows neither of its conditions.
bool ClauseMachine::timerAllows(int k, int code, uint64_t at) const {
    // Code 2 asks for a delay reached and code 3 for one still running; 0 and 1 ask nothing. The
    // sample exactly at the delay counts as reached.
    if (code != 2 && code != 3)
        return true;
    if (!m_timerOn[k])
        return false;
    const bool reached = at >= m_timerFrom[k] + m_delay[k];
    return code == 2 ? reached : !reached;
}

bool ClauseMachine::holds(uint8_t mask, bool andFlag, uint8_t timers, uint8_t hits, uint64_t at) const {
    // An empty condition must not hold, or an unused slot would be taken at every event.
    if (!mask && !timers)
        return false;
    // With mask 0b0101 and hits 0b0001 the condition fails when andFlag is set and passes when it
    // is not. The timers must agree in both cases.
    if (mask && !(andFlag ? (hits & mask) == mask : (hits & mask) != 0))
        return false;
    return timerAllows(0, timers & 3, at) && timerAllows(1, timers >> 2 & 3, at);
}

void ClauseMachine::startTimers(uint8_t starts, uint64_t at) {
    for (int k = 0; k < 2; ++k)
        if (starts & (1 << k)) {
            m_timerOn[k] = true;
            m_timerFrom[k] = at;
        }
}

// A counter state counts the passes through it: the last one of its loop
// goes on, the others go back (to its else state, or where it came from).
bool ClauseMachine::enter(int state, int from, uint64_t at) {
    // One counter state can lead to the other, so the bound ends a chain that would otherwise
    // circle.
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
        // With a loop value of 2, passes 1 and 2 go back and pass 3 goes on; with 0 the first pass
        // goes on. Resets come before the count, so this pass still counts after one.
        if (++m_counts[k] <= m_loops[k]) {
            m_state = (c.elseState >= 0 && c.elseState != state) ? c.elseState : from;
            return false;
        }
        // Cleared so that the next visit counts a full loop again.
        m_counts[k] = 0;
        startTimers(c.startsA, at);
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

bool ClauseMachine::take(const State& s, bool a, uint64_t at) {
    // Resets and timer starts come before the move, so a counter state entered below sees the
    // cleared counts. A trigger wins over a next state, and without either the machine stays where
    // it is.
    const uint8_t resets = a ? s.resetsA : s.resetsB;
    for (int r = 0; r < 2; ++r)
        if (resets & (1 << r))
            m_counts[r] = 0;
    startTimers(a ? s.startsA : s.startsB, at);
    if (a ? s.trigA : s.trigB)
        return true;
    const int next = a ? s.nextA : s.nextB;
    return next >= 0 ? enter(next, m_state, at) : false;
}

bool ClauseMachine::timeCheck(uint64_t at) {
    // A state entered here may itself pass on timers alone at the same sample, so the check
    // repeats, with a bound against circling. Conditions with a mask are left for event(), and A
    // is tried before B.
    for (int guard = 0; guard < 10; ++guard) {
        if (m_state >= 8)
            return false;
        const State& s = m_states[m_state];
        const int before = m_state;
        if (!s.maskA && holds(0, false, s.timersA, 0, at)) {
            if (take(s, true, at))
                return true;
        } else if (!s.maskB && holds(0, false, s.timersB, 0, at)) {
            if (take(s, false, at))
                return true;
        } else {
            return false;
        }
        // Without this, a condition that leads back to its own state would be taken again at the
        // same sample.
        if (m_state == before)
            return false;
    }
    return false;
}

bool ClauseMachine::advance(uint64_t until, uint64_t* fireAt) {
    for (int guard = 0; guard < 64; ++guard) {
        // The next moment a running timer reaches its delay.
        uint64_t next = UINT64_MAX;
        // Expiries are visited in time order, not skipped over: a timer started at 1000 with delay
        // 500 is checked at 1500 even if until is 1800, and a trigger then reports 1500. Requiring
        // due to be later than m_now visits each expiry once.
        for (int k = 0; k < 2; ++k) {
            const uint64_t due = m_timerFrom[k] + m_delay[k];
            if (m_timerOn[k] && due > m_now && due <= until && due < next)
                next = due;
        }
        if (next == UINT64_MAX)
            break;
        m_now = next;
        if (timeCheck(next)) {
            *fireAt = next;
            return true;
        }
    }
    // The machine's time does not run backwards.
    if (until > m_now)
        m_now = until;
    return false;
}

bool ClauseMachine::event(uint8_t hits, bool unitEnd, uint64_t at, uint64_t* fireAt) {
    // Timers due by this event act first, so the hits are judged in the state those timers led to.
    if (advance(at, fireAt))
        return true;
    *fireAt = at;
    // A machine resting in a counter state counts each event as a pass, whatever its hits, and
    // goes back to the start state if there is no else state.
    if (m_state >= 8)
        return enter(m_state, m_start, at);
    // Condition A is tried before B, and the else state is used when neither holds and the unit
    // has ended.
    const State& s = m_states[m_state];
    const int before = m_state;
    bool fired = false;
    if (holds(s.maskA, s.andA, s.timersA, hits, at))
        fired = take(s, true, at);
    else if (holds(s.maskB, s.andB, s.timersB, hits, at))
        fired = take(s, false, at);
    else if (unitEnd && s.elseState >= 0 && s.elseState != m_state)
        fired = enter(s.elseState, m_state, at);
    else
        return false;
    // The state entered may already allow a condition of timers alone.
    return fired || (m_state != before && timeCheck(at));
}

} // namespace vqsim
