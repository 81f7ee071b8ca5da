#pragma once
// The GW Instek dialect of the simulated scope (served on its
// pseudo-terminal): timebase, record length and display queries, and the
// waveform memory as blocks of big-endian 16-bit samples, in the GDS-2000
// and GDS-1000A form (period first) or the GDS-3000 and GDS-2000E form
// (text lines before the block).
#include "platform/visa/SimScpiDialect.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimGwDialect : public SimScpiDialect<SimGwDialect> {
public:
    static constexpr int kChannels = 4;
    struct State {
        bool textHeader = false; // GDS-3000 / GDS-2000E memory form
        double timebaseScale = 1e-6;
        double delay = 0.0;
        long length = 1000;       // ":ACQ:LENG?"
        long long record = 10000; // ":ACQ:RECO?"
        float period = 1e-9f;     // in the block
        long triggerAddress = 12499;
        int displayed = 0x3;
        double voltsPerDiv = 0.5;
        long long announceExtra = 0; // added to the stated byte count
        std::vector<int16_t> samples[kChannels];
        std::vector<std::string> received;
    };
    explicit SimGwDialect(SimScpiScope& scope);
};
