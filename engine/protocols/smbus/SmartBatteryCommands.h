#pragma once
// Smart Battery Data commands 0x00..0x3F at the Smart Battery address
// (7-bit 0x0B): each one's name, unit, how its word shows and which value
// text the SMBus module writes for it. The SMBus module and the SMBus
// trigger's command list read this one table, each in its own spelling.
#include <cstdint>

constexpr int kSmartBatteryAddress = 0x0B;
constexpr int kSmartBatteryCommandCount = 64;

// The value text of a command: none for a reserved code, the plain word,
// data bytes shown as they are, or one of the formatted registers.
enum class SbsValue : uint8_t {
    Reserved,
    Word,
    Data,
    BatteryMode,
    BatteryStatus,
    VersionAndScale,
    ManufactureDate,
    String
};

struct SmartBatteryCommand {
    int32_t code;
    const char* name; // as the module shows it, "reserved" and "resreved" included
    const char* unit;
    int32_t kind; // word display: 0 hexadecimal, 1 decimal, 2 text, 3 boolean
    SbsValue value;
};

inline constexpr SmartBatteryCommand kSmartBatteryCommands[kSmartBatteryCommandCount] = {
    {0x00, "ManufacturerAccess", "", 0, SbsValue::Word},
    {0x01, "RemainingCapacityAlarm", "mAh/10mWh", 1, SbsValue::Word},
    {0x02, "RemainingTimeAlarm", "minutes", 1, SbsValue::Word},
    {0x03, "BatteryMode", "(Unit:bitflags)", 2, SbsValue::BatteryMode},
    {0x04, "AtRate", "mA/10mW", 1, SbsValue::Word},
    {0x05, "AtRateTimeToFull", "minutes", 1, SbsValue::Word},
    {0x06, "AtRateTimeToEmpty", "minutes", 1, SbsValue::Word},
    {0x07, "AtRateOK", "boolean", 3, SbsValue::Word},
    {0x08, "Temperature", "0.1degreeK", 1, SbsValue::Word},
    {0x09, "Voltage", "mV", 1, SbsValue::Word},
    {0x0A, "Current", "mA", 1, SbsValue::Word},
    {0x0B, "AverageCurrent", "mA", 1, SbsValue::Word},
    {0x0C, "MaxError", "%", 1, SbsValue::Word},
    {0x0D, "RelativeStateOfCharge", "%", 1, SbsValue::Word},
    {0x0E, "AbsoluteStateOfCharge", "%", 1, SbsValue::Word},
    {0x0F, "RemainingCapacity", "mAh/10mWh", 1, SbsValue::Word},
    {0x10, "FullChargeCapacity", "mAh/10mWh", 1, SbsValue::Word},
    {0x11, "RunTimeToEmpty", "minutes", 1, SbsValue::Word},
    {0x12, "AverageTimeToEmpty", "minutes", 1, SbsValue::Word},
    {0x13, "AverageTimeToFull", "minutes", 1, SbsValue::Word},
    {0x14, "ChargingCurrent", "mA", 1, SbsValue::Word},
    {0x15, "ChargingVoltage", "mV", 1, SbsValue::Word},
    {0x16, "BatteryStatus", "(Unit:bitflags)", 0, SbsValue::BatteryStatus},
    {0x17, "CycleCount", "count", 1, SbsValue::Word},
    {0x18, "DesignCapacity", "mAh/10mWh", 1, SbsValue::Word},
    {0x19, "DesignVoltage", "mV", 1, SbsValue::Word},
    {0x1A, "SpecificationInfo", "unsigned int", 2, SbsValue::VersionAndScale},
    {0x1B, "ManufactureDate", "D/M/Y", 2, SbsValue::ManufactureDate},
    {0x1C, "SerialNumber", "number", 1, SbsValue::Word},
    {0x1D, "reserved", " ", 0, SbsValue::Reserved},
    {0x1E, "reserved", " ", 0, SbsValue::Reserved},
    {0x1F, "reserved", " ", 0, SbsValue::Reserved},
    {0x20, "ManufacturerName", "string", 2, SbsValue::String},
    {0x21, "DeviceName", "string", 2, SbsValue::String},
    {0x22, "DeviceChemistry", "string", 2, SbsValue::String},
    {0x23, "ManufacturerData", "data", 0, SbsValue::Data},
    {0x24, "reserved", " ", 0, SbsValue::Reserved},
    {0x25, "reserved", " ", 0, SbsValue::Reserved},
    {0x26, "reserved", " ", 0, SbsValue::Reserved},
    {0x27, "reserved", " ", 0, SbsValue::Reserved},
    {0x28, "reserved", " ", 0, SbsValue::Reserved},
    {0x29, "resreved", " ", 0, SbsValue::Reserved},
    {0x2A, "reserved", " ", 0, SbsValue::Reserved},
    {0x2B, "reserved", " ", 0, SbsValue::Reserved},
    {0x2C, "reserved", " ", 0, SbsValue::Reserved},
    {0x2D, "resreved", " ", 0, SbsValue::Reserved},
    {0x2E, "reserved", " ", 0, SbsValue::Reserved},
    {0x2F, "OptionalMfgFunction5", "data", 0, SbsValue::Data},
    {0x30, "resreved", " ", 0, SbsValue::Reserved},
    {0x31, "reserved", " ", 0, SbsValue::Reserved},
    {0x32, "resreved", " ", 0, SbsValue::Reserved},
    {0x33, "reserved", " ", 0, SbsValue::Reserved},
    {0x34, "resreved", " ", 0, SbsValue::Reserved},
    {0x35, "reserved", " ", 0, SbsValue::Reserved},
    {0x36, "resreved", " ", 0, SbsValue::Reserved},
    {0x37, "resreved", " ", 0, SbsValue::Reserved},
    {0x38, "resreved", " ", 0, SbsValue::Reserved},
    {0x39, "reserved", " ", 0, SbsValue::Reserved},
    {0x3A, "reserved", " ", 0, SbsValue::Reserved},
    {0x3B, "resreved", " ", 0, SbsValue::Reserved},
    {0x3C, "OptionalMfgFunction4", "word", 0, SbsValue::Data},
    {0x3D, "OptionalMfgFunction3", "word", 0, SbsValue::Data},
    {0x3E, "OptionalMfgFunction2", "word", 0, SbsValue::Data},
    {0x3F, "OptionalMfgFunction1", "word", 0, SbsValue::Data},
};

// The condition editor spells the first two commands its own way and gives
// every reserved code one name.
enum class SbsSpelling : uint8_t { Module, Trigger };
struct SbsRespelling {
    int32_t code;
    const char* name;
};
inline constexpr SbsRespelling kSbsTriggerNames[] = {{0x00, "ManufacturerAcess"},
                                                     {0x01, "RemaningCapacityAlarm"}};
inline constexpr const char* kSbsTriggerReservedName = "Reserved Cmd";

// The name of command 0..63 in a reader's spelling; null past the table.
inline const char* sbsCommandName(int code, SbsSpelling spelling) {
    if (code < 0 || code >= kSmartBatteryCommandCount)
        return nullptr;
    const SmartBatteryCommand& c = kSmartBatteryCommands[code];
    if (spelling == SbsSpelling::Trigger) {
        if (c.value == SbsValue::Reserved)
            return kSbsTriggerReservedName;
        for (const SbsRespelling& r : kSbsTriggerNames)
            if (r.code == code)
                return r.name;
    }
    return c.name;
}
