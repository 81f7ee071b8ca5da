#pragma once
// The instrument's trigger unit: it reads the trigger command the program
// sent (command 1) and watches the channels of the scene for the condition,
// as the capture writes them. One evaluator per family: the basic LA program
// (stages of levels and edges) and the protocol commands (a decoder of the
// scene's bus feeding the packed state machine).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace vqsim {

class SceneTrigger {
public:
    virtual ~SceneTrigger() = default;
    // The channels (0..31) read `value` from `sample` on (samples rise from call to
    // call). True once the trigger fired; *at is the sample where it did
    // (between the previous call's sample and this one).
    virtual bool feed(uint64_t sample, uint32_t value, uint64_t* at) = 0;
    // From now on a condition counts: the pre-trigger memory is full.
    virtual void arm() = 0;
};

struct TriggerSetup {
    const std::vector<uint8_t>* command = nullptr; // the last command 1
    uint32_t laMode = 0;
    uint64_t rate = 0;      // sample rate, hertz
    uint32_t passCount = 0; // basic programs: completions to let pass
};

// Null when the command is one the trigger unit does not evaluate (free run,
// manual, the protocols without an evaluator): the capture then
// triggers at the asked position.
std::unique_ptr<SceneTrigger> makeSceneTrigger(const TriggerSetup& setup);

// ---- shared by the protocol evaluators ----

// The packed state machine of a protocol command (89 bytes), with its two
// timers: a condition may ask that a timer has reached its delay or is still
// below it, and taking a condition may start a timer from reset. A condition
// of timers alone holds the moment they allow it, between events too.
class ClauseMachine {
public:
    explicit ClauseMachine(const uint8_t* packed);
    // The timer delays in samples of this rate.
    void setSampleRate(uint64_t rate);
    void reset();
    // One decoded event at sample `at`: bit j of hits = condition j holds
    // now; unitEnd = a frame (byte, word) ended without this event leading
    // anywhere. True when the machine reaches its trigger, at *fireAt.
    bool event(uint8_t hits, bool unitEnd, uint64_t at, uint64_t* fireAt);
    // Time runs on to `until`: the timers that reach their delay by then.
    bool advance(uint64_t until, uint64_t* fireAt);

private:
    struct State {
        uint8_t maskA = 0, maskB = 0;
        bool andA = false, andB = false, trigA = false, trigB = false;
        int nextA = -1, nextB = -1, elseState = -1;
        uint8_t resetsA = 0, resetsB = 0; // bit k: reset counter k
        uint8_t timersA = 0, timersB = 0; // bits 0-1 timer 1, 2-3 timer 2 condition
        uint8_t startsA = 0, startsB = 0; // bit k: start timer k from reset
    };
    bool enter(int state, int from, uint64_t at);
    bool take(const State& s, bool a, uint64_t at);
    bool holds(uint8_t mask, bool andFlag, uint8_t timers, uint8_t hits, uint64_t at) const;
    bool timerAllows(int k, int code, uint64_t at) const;
    void startTimers(uint8_t starts, uint64_t at);
    // The current state's conditions of timers alone at `at`.
    bool timeCheck(uint64_t at);
    State m_states[10];
    int m_start = 0;
    int m_state = 0;
    uint32_t m_loops[2] = {};
    uint32_t m_counts[2] = {};
    uint64_t m_ticks[2] = {}, m_delay[2] = {}, m_timerFrom[2] = {};
    bool m_timerOn[2] = {};
    uint64_t m_now = 0;
};

// Base of the protocol evaluators: the decoder reports events through
// report() and simpleEvent(); the simple events, when any is chosen, decide
// alone, else the state machine does.
class ProtocolTrigger : public SceneTrigger {
public:
    ProtocolTrigger(const uint8_t* packed, uint32_t simpleMask)
        : m_machine(packed), m_simpleMask(simpleMask) {}
    void setSampleRate(uint64_t rate) { m_machine.setSampleRate(rate); }
    void arm() override {
        m_armed = true;
        m_machine.reset();
    }
    bool feed(uint64_t sample, uint32_t value, uint64_t* at) override {
        if (!m_fired)
            decode(sample, value);
        uint64_t t = 0;
        if (!m_fired && m_armed && !m_simpleMask && m_machine.advance(sample, &t))
            fire(t);
        if (m_fired && at)
            *at = m_at;
        return m_fired;
    }

protected:
    virtual void decode(uint64_t sample, uint32_t value) = 0;
    void report(uint64_t at, uint8_t hits, bool unitEnd) {
        if (!m_armed || m_fired || m_simpleMask)
            return;
        uint64_t t = at;
        if (m_machine.event(hits, unitEnd, at, &t))
            fire(t);
    }
    void simpleEvent(uint64_t at, uint32_t bit) {
        if (m_armed && !m_fired && (m_simpleMask & bit))
            fire(at);
    }
    bool fired() const { return m_fired; }
    // A one-line bus's first reading only gives the line's level: true
    // there, after `level` took it.
    static bool firstReading(bool& started, int& level, int now) {
        if (started)
            return false;
        started = true;
        level = now;
        return true;
    }

private:
    void fire(uint64_t at) {
        m_fired = true;
        m_at = at;
    }
    ClauseMachine m_machine;
    uint32_t m_simpleMask;
    bool m_armed = false, m_fired = false;
    uint64_t m_at = 0;
};

inline uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
inline uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Bit i set where condition i of the eight holds.
template <class F> uint8_t conditionHits(F&& holds) {
    uint8_t hits = 0;
    for (int i = 0; i < 8; ++i)
        if (holds(i))
            hits |= uint8_t(1u << i);
    return hits;
}
// n bits, one a byte, read as a number, the first the top bit.
inline uint32_t msbFirst(const uint8_t* bits, int n) {
    uint32_t v = 0;
    for (int k = 0; k < n; ++k)
        v = v << 1 | bits[k];
    return v;
}
// The CRC-32 of USB PD and Ethernet (reflected, from all ones, inverted).
uint32_t crc32(const uint8_t* p, int n);
// The channel of a header mask (its lowest bit), -1 for none.
int maskChannel(uint32_t mask);
// The line of a one-signal command: channels 16..31 take the header's next
// u16 too, as the u32 at 0.
inline int oneLineChannel(const uint8_t* command) {
    return maskChannel(le32(command));
}
// An evaluator of one line, the first of the command's header; null
// without one.
template <class T> std::unique_ptr<ProtocolTrigger> makeOnOneLine(const uint8_t* command) {
    const int channel = oneLineChannel(command);
    if (channel < 0)
        return nullptr;
    return std::make_unique<T>(command, channel);
}
// The device's trigger clock for a sample rate.
uint64_t triggerClock(uint64_t rate);

// Factories of the protocol families; command points at a whole TRIG_CMD of
// the family's size. Null when the command names no usable channel.
std::unique_ptr<ProtocolTrigger> makeI2cTrigger(const uint8_t* command, bool smbus, bool i3c = false);
std::unique_ptr<ProtocolTrigger> makeUartTrigger(const uint8_t* command, uint64_t rate);
std::unique_ptr<ProtocolTrigger> makeModbusTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeLinTrigger(const uint8_t* command, uint64_t rate);
std::unique_ptr<ProtocolTrigger> makeSpiTrigger(const uint8_t* command, uint64_t rate);
std::unique_ptr<ProtocolTrigger> makeCanTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeDaliTrigger(const uint8_t* command, uint64_t rate);
std::unique_ptr<ProtocolTrigger> makeSentTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeProfiBusTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeMdioTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeBisscTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeUsbPdTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeDpAuxTrigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeUsb11Trigger(const uint8_t* command);
std::unique_ptr<ProtocolTrigger> makeXBaseT1STrigger(const uint8_t* command, uint64_t rate);
std::unique_ptr<SceneTrigger> makeI2sTrigger(const uint8_t* command, uint64_t rate);
std::unique_ptr<SceneTrigger> makeBasicTrigger(const uint8_t* program, uint64_t rate, uint32_t passCount);

} // namespace vqsim
