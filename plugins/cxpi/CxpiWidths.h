#pragma once
// The report's column widths (after "Clock"), ending with 0: the table the
// plug-in's PluginInfo points to, rewritten by each Analysis.
#include <cstdint>

namespace cxpi {

constexpr int kWidthSlots = 32;
// Fills `widths` for 8 or 16 data columns; returns the number of widths.
inline int fillColumnWidths(uint32_t* widths, bool sixteen) {
    int i = 0;
    widths[i++] = 56;
    widths[i++] = 100;
    widths[i++] = 60;
    for (int d = 0; d < (sixteen ? 16 : 8); ++d)
        widths[i++] = 42;
    widths[i++] = 64;
    widths[i++] = 120;
    widths[i++] = 310;
    const int n = i;
    while (i < kWidthSlots)
        widths[i++] = 0;
    return n;
}

} // namespace cxpi
