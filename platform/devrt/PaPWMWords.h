#pragma once
// The simulated instrument's PWM signals for protocol-analyzer captures: six
// pulse inputs of set frequency and duty, direction inputs and the two RS485
// lines, in cycles of activity and quiet spells whose gaps only time words
// carry. tests/fixtures/pa/pwm/sim_signals.txt lists them; change both
// together.
#include <cstdint>
#include <vector>

namespace vqsim {

struct PwmSimSignal {
    int input;       // LA input 0..15
    uint64_t period; // ns
    uint64_t high;   // ns from the period's rising edge
};

const std::vector<PwmSimSignal>& pwmSimSignals();
// The words of the whole scene at the sample rate (one tick a sample); empty
// for a rate of 0.
std::vector<uint32_t> pwmSimWords(uint32_t sampleRate);

} // namespace vqsim
