// The decoder's batch count of the distances between transitions, apart
// from what the encoder links in.
#include "plugins/linecode/LineCodeCommon.h"

namespace linecode {

int64_t DistanceCount::count(const int64_t* __restrict t, int64_t n, int64_t before) {
    int64_t* __restrict const lane0 = counts.data();
    int64_t* const lane1 = lane0 + kDirect;
    int64_t* const lane2 = lane0 + 2 * kDirect;
    int64_t* const lane3 = lane0 + 3 * kDirect;
    const uint8_t* const known = seen.data();
    int64_t i = 0;
    // Four neighbours a step, each into its own lane, with one test for the
    // four: distances seen before, below the table's end.
    static_assert(kLanes == 4, "a lane a neighbour");
    for (; i + 4 <= n; i += 4) {
        const int64_t d0 = t[i] - before, d1 = t[i + 1] - t[i];
        const int64_t d2 = t[i + 2] - t[i + 1], d3 = t[i + 3] - t[i + 2];
        if (__builtin_expect(uint64_t(d0 | d1 | d2 | d3) < uint64_t(kDirect) &&
                                 (known[d0] & known[d1] & known[d2] & known[d3]),
                             1)) {
            ++lane0[d0];
            ++lane1[d1];
            ++lane2[d2];
            ++lane3[d3];
        } else {
            const int64_t d[4] = {d0, d1, d2, d3};
            for (int j = 0; j < 4; ++j) {
                if (uint64_t(d[j]) < uint64_t(kDirect) && known[d[j]])
                    ++lane0[j * kDirect + d[j]];
                else
                    addRare(d[j], j);
            }
        }
        before = t[i + 3];
    }
    for (; i < n; ++i) {
        const int64_t d = t[i] - before;
        before = t[i];
        if (uint64_t(d) < uint64_t(kDirect) && known[d])
            ++lane0[(i & (kLanes - 1)) * kDirect + d];
        else
            addRare(d, i);
    }
    return before;
}

} // namespace linecode
