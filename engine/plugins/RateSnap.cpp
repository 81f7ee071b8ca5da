#include "engine/plugins/RateSnap.h"

namespace vqplugin {

int nearestTableEntry(int64_t value, const int64_t* table, int count, SnapTie tie) {
    if (!table || count <= 0 || value < table[0] || value > table[count - 1])
        return -1;
    for (int i = 0; i + 1 < count; ++i) {
        const int64_t lo = table[i], hi = table[i + 1];
        if (value > hi)
            continue;
        // Measured from each side, so neither difference can overflow.
        const int64_t above = hi - value, below = value - lo;
        if (above == below && value != lo)
            return tie == SnapTie::Higher ? i + 1 : i;
        return above < below ? i + 1 : i;
    }
    return count - 1; // value equals the last entry (or a one-entry table)
}

} // namespace vqplugin
