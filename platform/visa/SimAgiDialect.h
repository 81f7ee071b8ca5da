#pragma once
// The Agilent and Keysight dialect of the simulated SCPI scope: rate,
// timebase and record-length queries, the arm and operation registers,
// displayed channels and per-channel BYTE waveforms with their scaling.
// Installed on a SimScpiScope; its state is shared with the scope's handler.
#include "platform/visa/SimScpiDialect.h"

#include <memory>
#include <string>

class SimAgiDialect : public SimScpiDialect<SimAgiDialect> {
public:
    static constexpr int kChannels = 4;
    struct Channel : SimScpiChannel {
        bool displayed = true;
        double voltsPerDiv = 1.0;
        double yIncrement = 0.01;
        double yOrigin = 0.0;
    };
    struct State : SimScpiState {
        double sampleRate = 1e9;
        long long points = 1000;
        double delay = 0.0;
        double range = 1e-6;
        double scale = 1e-7;
        std::string probeReply = "10";
        Channel channels[kChannels];
        int source = 0;
    };

    // Installs the dialect on `scope`.
    explicit SimAgiDialect(SimScpiScope& scope);
};
