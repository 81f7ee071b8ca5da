/*
 * Holds the fixed lists the Modbus module looks things up in. Each function builds its table in a
 * function-local static on the first call and returns a pointer to it, which stays valid until the
 * program ends.
 */
#include "engine/pa/protocols/modbus/MODBUSTables.h"

#include "engine/protocols/uart/UartVocabulary.h"

#include <array>

namespace {
PTC_STAT row(int id, int second, const char* caption) {
    return statItem(id, second, caption, 0, 0, 0);
}
} // namespace

const MODBUSBaudPreset* modbusBaudRatePresets() {
    static const std::array<MODBUSBaudPreset, kMODBUSBaudPresetCount + 1> presets = [] {
        // One entry longer than the preset count, for the end entry. The loop reads the UART table
        // by the same index, so the count may not exceed the number of presets there.
        std::array<MODBUSBaudPreset, kMODBUSBaudPresetCount + 1> p;
        // A Modbus line offers the UART line's presets.
        for (int i = 0; i < kMODBUSBaudPresetCount; ++i)
            p[size_t(i)] = {QString::fromLatin1(uart::kBaudPresets[i].text), uart::kBaudPresets[i].rate};
        p[kMODBUSBaudPresetCount] = {QString(), 0};
        return p;
    }();
    return presets.data();
}

const QString* modbusFrameKindNames() {
    // The position is the record type: modbusRecordTypeText indexes this list directly, so type 2
    // reads "Tx(RTU)". Moving an entry would rename existing records.
    static const std::array<QString, kMODBUSFrameKindCount> names = {
        QStringLiteral("Tx(Break)"), QStringLiteral("Rx(Break)"),     QStringLiteral("Tx(RTU)"),
        QStringLiteral("Rx(RTU)"),   QStringLiteral("Tx(ASCII) 3Ah"), QStringLiteral("Rx(ASCII) 3Ah")};
    return names.data();
}

const QString* modbusFieldNames() {
    // The empty entries hold places, keeping "CRC" at index 5.
    static const std::array<QString, kMODBUSFieldNameCount> names = {QString(""),
                                                                     QStringLiteral("Addr."),
                                                                     QStringLiteral("Func."),
                                                                     QString(""),
                                                                     QString(""),
                                                                     QStringLiteral("CRC"),
                                                                     QString(""),
                                                                     QString("")};
    return names.data();
}

const PTC_STAT* modbusStatTemplate() {
    // The row count has to match the rows listed: with fewer rows, the array would end in
    // default-filled items behind the -1 end item.
    static const std::array<PTC_STAT, kMODBUSStatTemplateRows> rows = {
        row(1, 4, "Request"),   row(2, 4, "Response"),      row(3, 0, "Addr"), row(4, 0, "Function"),
        row(5, 0, "CRC Error"), row(6, 0, "Timing Error"),  row(7, 0, "Addr"), row(8, 0, "Function"),
        row(9, 0, "CRC Error"), row(10, 0, "Timing Error"), row(-1, 0, ""),
    };
    return rows.data();
}
