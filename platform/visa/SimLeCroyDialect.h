#pragma once
// The LeCroy dialect of the simulated SCPI scope: channel traces, waveform
// descriptors, the INR register, the trigger delay and per-channel 8-bit
// waveform replies ("DAT1," and a definite-length block). Installed on a
// SimScpiScope; its state is shared with the scope's handler.
#include "platform/visa/SimScpiDialect.h"

#include <memory>
#include <string>

class SimLeCroyDialect : public SimScpiDialect<SimLeCroyDialect> {
public:
    static constexpr int kChannels = 4;
    struct Channel : SimScpiChannel {
        bool traced = true;
        long long points = -1; // the descriptor's PNTS_PER_SCREEN; -1: the data's size
        double voltsPerDiv = 1.0;
        double offset = 0.0;        // the OFST reply
        double verticalGain = 0.04; // volts per code
        double verticalOffset = 0.0;
        double horizInterval = 1e-9;
        double horizOffset = -5e-7;
        int coupling = -1; // 1: A1M, 0: D1M as last set
    };
    struct State : SimScpiState {
        // INR bits while armed and once done.
        long long armedInr = 0x2000;
        long long doneInr = 0x1;
        double triggerDelay = 0.0;
        Channel channels[kChannels];
    };

    explicit SimLeCroyDialect(SimScpiScope& scope);

    // The reply to "C<n>:WF? DAT1" carrying `data`, as the fault set asks.
    static std::string waveformReply(const std::string& data, SimScpiScope::Fault fault);
};
