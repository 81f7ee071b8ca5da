/*
 * Builds the model table once from constant rows and answers two kinds of lookup against constant
 * data. An identity reply becomes a row index into the array that gwDsoModels hands out, so the
 * two must keep sharing one table. A timebase scale becomes a step index, and that index becomes a
 * sample rate; a scale outside the steps gives -1, which the rate lookup turns into 0.
 */
#include "engine/scope/GwDsoModels.h"

#include "engine/scope/StackDsoBase.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct GwRow {
    const char* name;
    qint64 bandwidth, rate;
    qint32 length, channels, family;
};

// The four-channel GDS-2000 models have three: their fourth input is the
// trigger input.
const GwRow kGwRows[] = {
    {"GDS-2062", 60000000, 1000000000, 25000, 2, 0},
    {"GDS-2064", 60000000, 1000000000, 25000, 3, 0},
    {"GDS-2102", 100000000, 1000000000, 25000, 2, 0},
    {"GDS-2104", 100000000, 1000000000, 25000, 3, 0},
    {"GDS-2202", 200000000, 1000000000, 25000, 2, 0},
    {"GDS-2204", 200000000, 1000000000, 25000, 3, 0},
    {"GDS-1062A", 60000000, 1000000000, 2000000, 2, 1},
    {"GDS-1102A", 100000000, 1000000000, 2000000, 2, 1},
    {"GDS-1152A", 150000000, 1000000000, 2000000, 2, 1},
    {"GDS-3152", 150000000, 2500000000, 25000, 2, 2},
    {"GDS-3252", 250000000, 2500000000, 25000, 2, 2},
    {"GDS-3352", 350000000, 5000000000, 25000, 2, 2},
    {"GDS-3154", 150000000, 5000000000, 25000, 4, 2},
    {"GDS-3254", 250000000, 5000000000, 25000, 4, 2},
    {"GDS-3354", 350000000, 5000000000, 25000, 4, 2},
    {"GDS-2072E", 70000000, 1000000000, 10000000, 2, 3},
    {"GDS-2102E", 100000000, 1000000000, 10000000, 2, 3},
    {"GDS-2202E", 200000000, 1000000000, 10000000, 2, 3},
    {"GDS-2074E", 70000000, 1000000000, 10000000, 4, 3},
    {"GDS-2104E", 100000000, 1000000000, 10000000, 4, 3},
    {"GDS-2204E", 200000000, 1000000000, 10000000, 4, 3},
};

// Indexed by the result of gwDsoTimebaseIndex, three steps (1, 2, 5) to a decade from 1 ns per
// division up to 0.5 s at index 26. Inserting or dropping an entry shifts the rate of each slower
// step.
const qint64 kTimebaseRates[] = {
    25000000000, 10000000000, 5000000000, 2500000000, 1000000000, 500000000, 500000000, 500000000, 500000000,
    250000000,   125000000,   50000000,   25000000,   12500000,   5000000,   2500000,   1250000,   500000,
    250000,      125000,      50000,      25000,      12500,      5000,      2500,      1250,      500};
constexpr int kSteps = int(sizeof kTimebaseRates / sizeof kTimebaseRates[0]);
static_assert(kSteps == 27, "27 timebase steps");

const std::vector<DsoModelRecord>& gwTable() {
    static const std::vector<DsoModelRecord> rows =
        StackDsoBase::modelTable(kGwRows, StackDso::CodeGw, [](const GwRow& r, DsoModelRecord& m) {
            m.bandwidth = r.bandwidth;
            m.sampleRate = r.rate;
            m.memoryDepth = r.length;
            m.channelCount = r.channels;
            m.words[0] = r.family;
            m.words[1] = 10000; // position range
            m.words[2] = 2;
        });
    return rows;
}

} // namespace

const DsoModelRecord* gwDsoModels() {
    return gwTable().data();
}

// Tries each name as a substring and keeps the longest hit: a reply with "GDS-2102E" also holds
// "GDS-2102", and the longer name wins whatever the row order.
int gwDsoModelOf(const char* reply) {
    if (!reply)
        return -1;
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i + 1 < gwTable().size() && gwTable()[i].bandwidth != 0; ++i) {
        const char* name = gwTable()[i].name;
        const size_t n = strnlen(name, sizeof gwTable()[i].name);
        if (n > bestLength && std::strstr(reply, name)) {
            best = int(i);
            bestLength = n;
        }
    }
    return best;
}

int gwDsoTimebaseIndex(double secondsPerDivision) {
    if (!(secondsPerDivision > 0) || !std::isfinite(secondsPerDivision))
        return -1;
    // Decades above 0.1 ns: 1 ns gives 1.0, 2 ns about 1.301, 5 ns about 1.699.
    const float v = float(std::log10(secondsPerDivision / 1e-10));
    const int w = int(v);
    const float f = v - float(w);
    // The fraction picks 1, 2 or 5 within the decade. For 20 ns, v is about 2.301, so w is 2, f
    // exceeds 0.3 and the index is 3 * 2 - 2 = 4.
    const int index = f > 0.6f ? 3 * w - 1 : f > 0.3f ? 3 * w - 2 : 3 * w - 3;
    return index >= 0 && index < kSteps ? index : -1;
}

qint64 gwDsoTimebaseRate(int index) {
    return index >= 0 && index < kSteps ? kTimebaseRates[index] : 0;
}
