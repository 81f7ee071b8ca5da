#pragma once
// What the user reads of the HID over I2C result items: the waveform text
// and colour of an item, the channel labels and the report's column names.
#include "engine/plugins/PluginInterface.h"
#include "plugins/hid_over_i2c/HidCustomFormats.h"

#include <cstdint>
#include <string>

namespace vqplugin {
struct DecodeParams;
}

namespace hidi2c {

// A 2-byte field of the HID descriptor read, by its place (0 the
// descriptor's address, 1 to 13 the vocabulary's fields, 14 and 15
// reserved): its label "name(<the bytes' hex>)" and its description, a
// format over the 16-bit little-endian value.
struct HidDescriptorRow {
    const char* name;
    const char* description;
};
HidDescriptorRow hidDescriptorRow(uint32_t row);

// Colour roles of the colour word.
enum : int {
    kRoleAddress = 0,
    kRoleWrite = 1,
    kRoleRead = 2,
    kRoleStart = 4,
    kRoleRestart = 5,
    kRoleStop = 6
};
enum : int { kPaletteAck = 10, kPaletteNack = 14, kPaletteIdle = 15 };

// The text of `item` into `text` (appended for address kinds) and its palette
// index into *colour (-1: none). `item` holds one bare code (count 1) or a
// host record (count 3: code, word 2, byte value). False only for idle items.
bool describeItem(const vqplugin::DecodeParams* params, const CustomFormats& names,
                  const DataConvCodeList* item, char* text, int size, int* colour);
// The Information text of a command word.
std::string describeCommand(uint32_t value);
// The column names of the mode word's addressing, comma-separated.
std::string reportColumns(uint32_t mode);

} // namespace hidi2c
