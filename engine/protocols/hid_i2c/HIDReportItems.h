#pragma once
// HID report-descriptor short items and the names behind their values, for
// the HID over I2C decoders of both sides (the PA module and the LA plug-in).
// Plain C++ without Qt, so that a plug-in compiles it as it stands.
#include <cstdint>
#include <string>

struct HIDItemInfo {
    const char* name; // null for a prefix not in the table
    int length;       // prefix and data bytes: 1, 2, 3 or 5
    int row;          // row of the prefix table; -1 when not found
};

// The item a prefix byte starts. A prefix not in the table is taken as an
// item with one data byte and no name (false is returned).
bool hidLookupItem(uint8_t prefix, HIDItemInfo* out);
// The value text of an item by its row's formatter; empty when the row has
// none or the lookup finds nothing (the caller then shows the value as hex).
std::string hidItemValueText(int row, uint32_t value);

// The rows of the prefix table in order (the trigger editor lists them):
// the prefix and item name of row 0..hidItemRowCount() - 1.
int hidItemRowCount();
uint8_t hidItemRowPrefix(int row);
const char* hidItemRowName(int row);

// The lookups behind the formatters; null when nothing matches.
const char* hidUsagePageName(uint32_t value);
// Any value not in the usage table gives "Vendor Usage".
const char* hidUsageName(uint32_t value);
const char* hidCollectionTypeName(uint32_t value);
const char* hidUnitName(uint32_t value);
// Bits 0-7 by state and "Buf," for bit 8, without the final comma.
std::string hidMainItemFlagsText(uint32_t value);
// Low four bits as a signed exponent: "0" to "7", "-8" to "-1".
std::string hidUnitExponentText(uint32_t value);
