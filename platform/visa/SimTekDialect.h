#pragma once
// The Tektronix dialect of the simulated SCPI scope: trigger and acquisition
// states, horizontal queries, channel selection, waveform preambles and
// CURVE blocks of the selected source. Installed on a SimScpiScope; its
// state is shared with the scope's handler.
#include "platform/visa/SimScpiDialect.h"

#include <memory>
#include <string>

class SimTekDialect : public SimScpiDialect<SimTekDialect> {
public:
    static constexpr int kChannels = 8;
    struct Channel : SimScpiChannel {
        bool selected = true;
        double offset = 0.0;
        double position = 0.0;
        double scale = 1.0;
        double probe = 1.0;
    };
    struct State : SimScpiState {
        // "TRIGGER:STATE?" answers "ARMED" while armed unless this is off.
        bool reportsArmed = true;
        long long recordLength = -1; // -1: the data's size
        double sampleRate = 1e9;
        double xIncrement = 1e-9;
        double yOffset = 0.0;
        double yMultiplier = 0.004;
        bool delayOn = false;
        double delayTime = 0.0;
        double position = 50.0; // percent
        double horizontalScale = 1e-3;
        Channel channels[kChannels];
        int source = 0;
    };

    explicit SimTekDialect(SimScpiScope& scope);
};
