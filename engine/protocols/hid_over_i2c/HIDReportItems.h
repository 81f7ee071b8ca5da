#pragma once
// HID report-descriptor short items and the names behind their values, for
// the HID over I2C decoders of both sides (the PA module and the LA plug-in).
// Plain C++ without Qt, so that a plug-in compiles it as it stands.
#include "engine/protocols/hid_over_i2c/HIDDescriptor.h"

#include <cstdint>
#include <string>

struct HIDItemInfo {
    const char* name; // null for a prefix not in the table
    int length;       // prefix and data bytes: 1, 2, 3 or 5
    int row;          // row of the prefix table; -1 when not found
};

// The item a prefix byte starts: its data size from the prefix's two low
// bits (0, 1, 2 or 4 bytes), its name and row from the first row of the
// same tag, so that 0A reads as USAGE with two data bytes. False, with no
// name and row -1, for a tag the table lacks (its size still counts).
bool hidLookupItem(uint8_t prefix, HIDItemInfo* out);
// The value text of an item by its row's formatter; empty when the row has
// none or the lookup finds nothing (the caller then shows the value as hex).
// Usage names depend on the usage page in force.
std::string hidItemValueText(int row, uint32_t value, uint32_t usagePage = 0);

// A report descriptor read one byte at a time, as both decoders read it: a
// short item has the data size of its prefix, a long item (prefix FE) gives
// its data size and tag in its next two bytes. The usage page in force (with
// PUSH and POP) names the usages.
class HIDItemReader {
public:
    struct Item {
        uint8_t prefix = 0;
        int dataBytes = 0;  // a long item: its data size
        uint32_t value = 0; // little-endian data; a long item: its tag
        bool longItem = false;
        HIDItemInfo info = {nullptr, 1, -1};
        std::string text; // the value text, empty when shown as hex
    };
    void reset();
    // True when this byte ends an item, then held by item().
    bool feed(uint8_t byte);
    const Item& item() const { return m_item; }
    uint32_t usagePage() const { return m_page; }

private:
    Item m_item;
    int m_need = 0;     // bytes still to come
    int m_got = 0;      // data bytes seen
    int m_longHead = 0; // long item: size and tag bytes still to come
    uint32_t m_page = 0;
    uint32_t m_pushed[8] = {};
    int m_depth = 0;
};

// The Field text of a whole item into `out` (terminated, cut to `size`);
// returns its length. "(prefix)  name" without data, "(prefix data)
// name(value text)" with data (the data again where the value has no text),
// " ----" in place of the name where the table has none, and a long item as
// "(FE size tag) ----". The plug-in writes the data in its whole width
// ("0012"), the PA module with at least two digits ("12").
int hidItemFieldText(const HIDItemReader::Item& item, HIDSpelling spelling, char* out, int size);

// The rows of the prefix table in order (the trigger editor lists them):
// the prefix and item name of row 0..hidItemRowCount() - 1.
int hidItemRowCount();
uint8_t hidItemRowPrefix(int row);
const char* hidItemRowName(int row);

// The lookups behind the formatters; null when nothing matches.
const char* hidUsagePageName(uint32_t value);
// The usage table is the Digitizers page's: it names usages on that page and
// before any page is given; on a vendor page (FF00 and up) and for a value
// the table lacks the name is "Vendor Usage"; on another page there is none
// (null), and the value is shown as hex.
const char* hidUsageName(uint32_t value, uint32_t usagePage = 0);
const char* hidCollectionTypeName(uint32_t value);
const char* hidUnitName(uint32_t value);
// Bits 0-7 by state and "Buf," for bit 8, without the final comma.
std::string hidMainItemFlagsText(uint32_t value);
// Low four bits as a signed exponent: "0" to "7", "-8" to "-1".
std::string hidUnitExponentText(uint32_t value);
