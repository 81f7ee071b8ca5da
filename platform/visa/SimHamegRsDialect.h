#pragma once
// The HAMEG and Rohde & Schwarz dialect of the simulated SCPI scope: the
// operation registers, timebase queries, channel states, the per-channel
// data header and scaling, and per-channel 8-bit blocks. Installed on a
// SimScpiScope; its state is shared with the scope's handler.
#include "platform/visa/SimScpiDialect.h"

#include <memory>
#include <string>

class SimHamegRsDialect : public SimScpiDialect<SimHamegRsDialect> {
public:
    static constexpr int kChannels = 8;
    struct Channel : SimScpiChannel {
        bool shown = true;
        long long points = -1;  // record length of the header; -1: the data's size
        bool widthField = true; // the header carries its sample-width field
        double yIncrement = 0.001;
        double yOrigin = 0.0;
        double voltsPerDiv = 1.0;
        double position = 0.0;
        double offset = 0.0;
    };
    struct State : SimScpiState {
        // Operation-register bits: MXO models report armed in bit 4 and done
        // in bit 5, the others running in bit 3.
        bool mxoRegisters = false;
        double position = 0.0;
        bool zoom = false;
        double range = 1e-6;
        double reference = 50.0;
        double sampleRate = 1e9;
        double xIncrement = 1e-9;
        Channel channels[kChannels];
    };

    explicit SimHamegRsDialect(SimScpiScope& scope);
};
