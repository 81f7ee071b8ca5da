#pragma once
// The user-defined format decoder: each CS-framed transaction's command
// recognised by its first bits, then its stages walked into byte items.
#include <cstdint>

struct DecodeDataSetting;
class VkQSPI;

namespace qspi {

struct FormatTables;

// A value of `bits` bits received on `lines` lines under the two mapping
// flags; unchanged when the lines or the length do not fit.
uint32_t mapBits(uint32_t value, int bits, int lines, bool mapA, bool mapB);
// The command the first `bits` bits (`value`) select: the longest match of
// the first 16, else the fallback, else -1.
int matchCommand(const FormatTables& tables, uint64_t value, int bits);
// Appends the items of the range; false when the decode fails.
bool decodeUserFormat(VkQSPI* out, DecodeDataSetting* context, int64_t start, int64_t end);

} // namespace qspi
