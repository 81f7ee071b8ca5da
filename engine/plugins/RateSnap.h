#pragma once
// Snapping a measured rate to a table of common rates, as the audio decoders
// do with their frame rates.
#include <cstdint>

namespace vqplugin {

// Which of two neighbours equally near a value wins.
enum class SnapTie { Lower, Higher };

// The index of the entry of an ascending table nearest to `value`, the lower
// of two neighbours on a tie unless `tie` says otherwise; -1 for a value below
// the first entry or above the last (each caller has its own rule there), an
// empty or null table.
int nearestTableEntry(int64_t value, const int64_t* table, int count, SnapTie tie = SnapTie::Lower);

} // namespace vqplugin
