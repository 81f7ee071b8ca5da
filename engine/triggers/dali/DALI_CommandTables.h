#pragma once
// The lists the DALI condition editor offers: frame types, command types and
// the items built from the command tables of control gear (16-bit frames)
// and control devices (24-bit frames). The tables are the protocol's
// vocabulary (engine/protocols/dali), read to the trigger's own row counts
// and in its own spelling. Items are formed when asked for.
#include <QString>
#include <QStringList>

constexpr int kDALI102SpecialRows = 48;
constexpr int kDALI103DeviceRows = 73;
constexpr int kDALI103InstanceRows = 147;
constexpr int kDALI103SpecialRows = 256;

// "102", "103".
QStringList daliFrameTypes();
// The command types of frame type 0 ("102") or 1 ("103"); empty otherwise.
QStringList daliCommandTypes(int frameType);

// Table rows; a row or opcode outside a table gives code 0 and an empty name.
QString dali102CommandName(int code);
int dali102SpecialCode(int row);
QString dali102SpecialName(int row);
QString dali103DeviceName(int opcode);
QString dali103InstanceName(int opcode);
QString dali103SpecialName(int opcode);

// The lists of the editor, without their closing entry.
enum class DALIList {
    ShortAddress,      // "Short Address = %1", 0..63
    GroupAddress,      // "Group Address = %1", 0..15
    Broadcast,         // "254"
    Number,            // "0" .. "255" (responses, special-command data)
    GearCommand,       // "%1_%2" of the 256 control-gear commands
    GearSpecial,       // "%1_%2" of the 48 control-gear special commands
    ArcPower,          // "Arc power level = %1"
    Value,             // "value = %1"
    DeviceCommand,     // "%1_%2", opcodes 0..255 of the device commands
    InstanceCommand,   // "%1_%2", opcodes 0..255 of the instance commands
    DeviceSpecial,     // "%1_%2", 0..255 of the device special commands
    DeviceSpecialByte, // "C1", "C5", "C7", "C9"
    DirectWriteOffset, // "DIRECT WRITE MEMORY (offset = %1)"
    DataValue,         // "data = %1"
    Dtr0,              // "DTR0 = %1"
    Dtr1,              // "DTR1 = %1"
    Dtr2,              // "DTR2 = %1"
};
QStringList daliListItems(DALIList list);
// The closing entry that usually follows the list ("Any Short Address",
// "Any command", "Any DALI_103 command", ...); empty for a list without one.
QString daliAnyItem(DALIList list);
