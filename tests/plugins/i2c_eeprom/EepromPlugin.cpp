/*
 * Loads the EEPROM plug-in, runs its Analysis over the installed fake capture and copies the
 * results out, so a test installs its bus and sets the flags before decodeAll.
 */
#include "EepromPlugin.h"
#include "tests/common/TestSupport.h"

#include <cstring>

void EepromPluginTest::SetUp() {
    loadPlugin("VqI2CEEPROM64.so", "EepromTestReport");
    ASSERT_FALSE(HasFatalFailure());
    m_ctx.settingsFlags = uint16_t(eepromtest::kOk | eepromtest::kControl | eepromtest::kWidth8);
}

std::vector<Item> EepromPluginTest::decodeAll(int32_t* counted) {
    fakehost::reportPieces().clear();
    m_ctx.sampleCount = int64_t(fakehost::capture().changes.size());
    m_ctx.PositionTable[0] = uint64_t(fakehost::capture().tail);
    m_ctx.captureEnd = fakehost::capture().tail;
    const int32_t n = analysis(&m_ctx);
    if (counted)
        *counted = n;
    std::vector<Item> items;
    // The arrays hold n + 1 entries, the closing item last, hence `<=`.
    if (n > 0 && m_ctx.resultCodes && m_ctx.resultPositions)
        for (int32_t i = 0; i <= n; ++i)
            items.push_back({m_ctx.resultPositions[i], m_ctx.resultCodes[i]});
    return items;
}

std::string EepromPluginTest::pairCode(int pair) {
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    // Pair 13 takes characters 28 and 29, "ST"; pair 14 is the last the table covers.
    return {digits[2 + 2 * pair], digits[3 + 2 * pair]};
}

std::string EepromPluginTest::columnCode(const ReportRow& row, int column) {
    // Two characters stand before the first column's pair, so column 3 starts at offset 8.
    return row.colours.substr(size_t(2 + 2 * column), 2);
}
