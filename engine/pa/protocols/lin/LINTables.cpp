/*
 * Supplies baud-rate presets and statistics item templates as static arrays, each closed by an end
 * row that loops stop at: value 0 for a rate, id -1 for an item.
 */
#include "engine/pa/protocols/lin/LINTables.h"

#include <array>

namespace {
PTC_STAT row(int id, const char* caption) {
    return statItem(id, 0, caption, 0, 0, 0);
}
} // namespace

const LINBaudRate* linBaudRates() {
    static const std::array<LINBaudRate, kLINBaudRateCount + 1> rates = [] {
        std::array<LINBaudRate, kLINBaudRateCount + 1> r;
        const int values[kLINBaudRateCount] = {300, 600, 1200, 2400, 4800, 9600, 10400, 19200, 20000};
        for (int i = 0; i < kLINBaudRateCount; ++i)
            r[size_t(i)] = {QString::number(values[i]), values[i]};
        r[kLINBaudRateCount] = {QString(), 0};
        return r;
    }();
    return rates.data();
}

int linBaudRatePosition(int rate) {
    const LINBaudRate* r = linBaudRates();
    // Rate 9600 at index 5 gives 6. A rate of 0 or 9601 runs to the end row and gives 0.
    for (int i = 0; r[i].value > 0; ++i)
        if (r[i].value == rate)
            return i + 1;
    return 0;
}

const PTC_STAT* linIdItemTemplate() {
    static const std::array<PTC_STAT, 2> rows = {row(1, ""), row(-1, "")};
    return rows.data();
}

const PTC_STAT* linIdFieldItems() {
    static const std::array<PTC_STAT, 2> rows = {row(2, "Data Cnt"), row(-1, "")};
    return rows.data();
}
