#pragma once
// Constant tables of the Modbus module, built on first use and read-only
// afterwards (safe from any thread): the baud-rate presets of the settings
// page, the record type names, the frame field names and the statistics
// template.
#include "engine/pa/framework/cProtocolStat.h"

#include <QString>

struct MODBUSBaudPreset {
    QString text;
    qint32 rate;
};
// The UART line's presets "110" ... "921600", then an end entry (null text, 0).
constexpr int kMODBUSBaudPresetCount = 14;
const MODBUSBaudPreset* modbusBaudRatePresets();

// "Tx(Break)", "Rx(Break)", "Tx(RTU)", "Rx(RTU)", "Tx(ASCII) 3Ah", "Rx(ASCII) 3Ah".
constexpr int kMODBUSFrameKindCount = 6;
const QString* modbusFrameKindNames();
// "", "Addr.", "Func.", "", "", "CRC", "", "".
constexpr int kMODBUSFieldNameCount = 8;
const QString* modbusFieldNames();

// "Request", "Response" (4 items below each), the four items "Addr",
// "Function", "CRC Error", "Timing Error" (ids 3-6) and their value item
// templates (ids 7-10), then an end item (id -1).
constexpr int kMODBUSStatTemplateRows = 11;
const PTC_STAT* modbusStatTemplate();
