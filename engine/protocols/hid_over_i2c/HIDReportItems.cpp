/*
 * Turns a HID report descriptor, taken byte by byte, into named items with readable values. Bytes
 * enter through feed, which sizes and names an item by hidLookupItem, gathers its data and, on the
 * last byte of a short item, has hidItemValueText run the formatter of the item's row. The usage
 * page and its PUSH stack carry over from item to item, so bytes must come in order and reset must
 * precede a new descriptor. hidItemFieldText then writes a finished item as one line.
 */
#include "engine/protocols/hid_over_i2c/HIDReportItems.h"

#include <cstdio>

namespace {

// Selects the case in hidItemValueText. kNone leaves the text empty, and hidItemFieldText then
// repeats the data's hex in its place.
enum Formatter {
    kNone,
    kUsagePage,
    kUsage,
    kCollection,
    kMainFlags,
    kUnitExponent,
    kUnit,
    kReportId,
    kDelimiter
};

// The lookup lands on the first row of a tag, so that row's name and formatter serve every data
// size of the tag. Rows of one tag must therefore agree in both.
struct ItemRow {
    uint8_t prefix;
    uint8_t dataBytes;
    const char* name;
    Formatter formatter;
};

// One row per prefix byte, searched in order.
const ItemRow kItems[] = {
    {0x05, 1, "USAGE_PAGE", kUsagePage},
    {0x06, 2, "USAGE_PAGE", kUsagePage},
    {0x09, 1, "USAGE", kUsage},
    {0x19, 1, "USAGE_MINIMUM", kUsage},
    {0x29, 1, "USAGE_MAXIMUM", kUsage},
    {0x39, 1, "DESIGNATOR_INDEX", kNone},
    {0x3A, 2, "DESIGNATOR_INDEX", kNone},
    {0x3B, 4, "DESIGNATOR_INDEX", kNone},
    {0x49, 1, "DESIGNATOR_MINIMUM", kNone},
    {0x4A, 2, "DESIGNATOR_MINIMUM", kNone},
    {0x4B, 4, "DESIGNATOR_MINIMUM", kNone},
    {0x59, 1, "DESIGNATOR_MAXIMUM", kNone},
    {0x5A, 2, "DESIGNATOR_MAXIMUM", kNone},
    {0x5B, 4, "DESIGNATOR_MAXIMUM", kNone},
    {0x69, 1, "STRING_INDEX", kNone},
    {0x6A, 2, "STRING_INDEX", kNone},
    {0x6B, 4, "STRING_INDEX", kNone},
    {0x79, 1, "STRING_MINIMUM", kNone},
    {0x7A, 2, "STRING_MINIMUM", kNone},
    {0x7B, 4, "STRING_MINIMUM", kNone},
    {0x89, 1, "STRING_MAXIMUM", kNone},
    {0x8A, 2, "STRING_MAXIMUM", kNone},
    {0x8B, 4, "STRING_MAXIMUM", kNone},
    {0xA1, 1, "COLLECTION", kCollection},
    {0xC0, 0, "END_COLLECTION", kNone},
    {0x81, 1, "INPUT", kMainFlags},
    {0x82, 2, "INPUT", kMainFlags},
    {0x91, 1, "OUTPUT", kMainFlags},
    {0x92, 2, "OUTPUT", kMainFlags},
    {0xB1, 1, "FEATURE", kMainFlags},
    {0xB2, 2, "FEATURE", kMainFlags},
    {0x15, 1, "LOGICAL_MINIMUM", kNone},
    {0x16, 2, "LOGICAL_MINIMUM", kNone},
    {0x17, 4, "LOGICAL_MINIMUM", kNone},
    {0x25, 1, "LOGICAL_MAXIMUM", kNone},
    {0x26, 2, "LOGICAL_MAXIMUM", kNone},
    {0x27, 4, "LOGICAL_MAXIMUM", kNone},
    {0x35, 1, "PHYSICAL_MINIMUM", kNone},
    {0x36, 2, "PHYSICAL_MINIMUM", kNone},
    {0x37, 4, "PHYSICAL_MINIMUM", kNone},
    {0x45, 1, "PHYSICAL_MAXIMUM", kNone},
    {0x46, 2, "PHYSICAL_MAXIMUM", kNone},
    {0x47, 4, "PHYSICAL_MAXIMUM", kNone},
    {0x55, 1, "UNIT_EXPONENT", kUnitExponent},
    {0x65, 1, "UNIT", kUnit},
    {0x66, 2, "UNIT", kUnit},
    {0x67, 4, "UNIT", kUnit},
    {0x75, 1, "REPORT_SIZE", kNone},
    {0x76, 2, "REPORT_SIZE", kNone},
    {0x77, 4, "REPORT_SIZE", kNone},
    {0x85, 1, "REPORT_ID", kReportId},
    {0x95, 1, "REPORT_COUNT", kNone},
    {0x96, 2, "REPORT_COUNT", kNone},
    {0x97, 4, "REPORT_COUNT", kNone},
    {0xA4, 0, "PUSH", kNone},
    {0xB4, 0, "POP", kNone},
    {0xA9, 1, "DELIMITER", kDelimiter},
};
// Taken from the array, so an added row is counted by itself; inserting one in the middle shifts
// the row numbers of those after it.
constexpr int kItemCount = int(sizeof kItems / sizeof kItems[0]);

struct Name {
    uint32_t value;
    const char* text;
};

// Matched exactly: FF01 finds no name here, although hidUsageName treats it as a vendor page.
const Name kUsagePages[] = {
    {0x01, "Generic Desktop"},
    {0x02, "Simulation Controls"},
    {0x03, "VR Controls"},
    {0x04, "Sports Controls"},
    {0x05, "Gaming Controls"},
    {0x07, "Keyboard"},
    {0x08, "LEDs"},
    {0x09, "Button"},
    {0x0A, "Ordinals"},
    {0x0B, "Telephony Devices"},
    {0x0C, "Consumer Devices"},
    {0x0D, "Digitizers"},
    {0x10, "Unicode"},
    {0x14, "Alphnumeric Display"},
    {0x80, "Monitor"},
    {0x81, "Monitor Enumerated Values"},
    {0x82, "VESA Virtual Controls"},
    {0x83, "VESA Command"},
    {0x84, "Power Device"},
    {0x85, "Battery System"},
    {0xFF00, "Vendor Defined Page 1"},
};

// Values in the gaps, such as 50, are not found and become "Vendor Usage" in hidUsageName.
const Name kUsages[] = {
    {0x00, "Undefined"},
    {0x01, "Digitizer"},
    {0x02, "Pen"},
    {0x03, "Light Pen"},
    {0x04, "Touch Screen"},
    {0x05, "Touch Pad"},
    {0x06, "White Board"},
    {0x07, "Coordinate Measuring Machine"},
    {0x08, "3-D Digitizer"},
    {0x09, "Stereo Plotter"},
    {0x0A, "Articulated Arm"},
    {0x0B, "Armature"},
    {0x0C, "Multiple Point Digitizer"},
    {0x0D, "Free Space Wand"},
    {0x0E, "Configuration"},
    {0x20, "Stylus"},
    {0x21, "Puck"},
    {0x22, "Finger"},
    {0x30, "Tip Pressure"},
    {0x31, "Barrel Pressure"},
    {0x32, "In Range"},
    {0x33, "Touch"},
    {0x34, "Untouch"},
    {0x35, "Tap"},
    {0x36, "Quality"},
    {0x37, "Data Valid"},
    {0x38, "Transducer Index"},
    {0x39, "Tablet Function Keys"},
    {0x3A, "Program Change Keys"},
    {0x3B, "Battery Strength"},
    {0x3C, "Invert"},
    {0x3D, "X Tilt"},
    {0x3E, "Y Tilt"},
    {0x3F, "Azimuth"},
    {0x40, "Altitude"},
    {0x41, "Twist"},
    {0x42, "Tip Switch"},
    {0x43, "Secondary Tip Switch"},
    {0x44, "Barrel Switch"},
    {0x45, "Eraser"},
    {0x46, "Tablet Pick"},
    {0x47, "Confidence"},
    {0x48, "Width"},
    {0x49, "Height"},
    {0x51, "Contact Identifier"},
    {0x52, "Input Mode"},
    {0x53, "Device Identifier"},
    {0x54, "Contact count"},
    {0x55, "Contact Count Maximum"},
    {0x56, "Sacn Time"},
    {0x57, "Surface switch"},
    {0x58, "Button switch"},
    {0x59, "Pad Type"},
    {0x60, "Latency Mode"},
};

// A unit value packs four-bit fields: the system lowest, then the signed powers of length, mass
// and time, with temperature and current above them. E111 is system 1, length 1, mass 1 and time
// -2, which is a force. The whole value must match, so a combination not listed has no name.
const Name kUnits[] = {
    {0x0, "None"},
    {0x11, "SI Lin:Distance"},
    {0x12, "SI Rot:Angular Pos"},
    {0x13, "Eng Lin:Distance"},
    {0x14, "Eng Rot:Angular Pos"},
    {0x101, "SI Lin:Mass"},
    {0x1001, "SI Lin:Time"},
    {0xF011, "SI Lin:Vel"},
    {0xF111, "SI Lin:Momentum"},
    {0xE011, "SI Lin:Acceleration"},
    {0xE111, "SI Lin:Force"},
    {0xE121, "SI Lin:Energy"},
    {0xF0D121, "SI Lin:Volts"},
    {0x100001, "SI Lin:Amps"},
    {0xF001, "SI Lin:Hertz"},
    {0xD121, "SI Lin:Power"},
    {0x10001, "SI Lin:Temperature"},
    {0x101001, "SI Lin:Battery Capacity"},
    {0xF012, "SI Rot:Angular Vel"},
    {0xE012, "SI Rot:Angular Aceel"},
    {0x103, "Eng Lin:Mass"},
    {0x1003, "Eng Lin:Time"},
    {0xF013, "Eng Lin:Vel"},
    {0xE013, "Eng Lin:Acceleration"},
    {0xE113, "Eng Lin:Force"},
    {0xE123, "Eng Lin:Energy"},
    {0xF0D123, "Eng Lin:Volts"},
    {0x100003, "Eng Lin:Amps"},
    {0xF003, "Eng Lin:Hertz"},
    {0xD123, "Eng Lin:Power"},
    {0x10003, "Eng Lin:Temperature"},
    {0x101003, "Eng Lin:Battrey Capacity"},
    {0xF113, "Eng Lin:Momentum"},
    {0xF014, "Eng Rot:Angular Vel"},
    {0xE014, "Eng Rot:Angular Accel"},
};

// The table's size is deduced from the array, so it must be passed as an array and not as a
// pointer. The first match wins; null means no match.
template <size_t N> const char* find(const Name (&table)[N], uint32_t value) {
    for (const Name& n : table)
        if (n.value == value)
            return n.text;
    return nullptr;
}

// Indexed by bit number, then by the bit's state. Each text ends in a comma because
// hidMainItemFlagsText joins them as they are and cuts the last one.
const char* const kFlagTexts[8][2] = {
    {"Dat,", "Cnst,"}, {"Ary,", "Var,"},  {"Abs,", "Rel,"},    {"NWrap,", "Wrap,"},
    {"Lin,", "NLin,"}, {"Prf,", "NPrf,"}, {"NNull,", "Null,"}, {"NVol,", "Vol,"},
};

} // namespace

int hidItemRowCount() {
    return kItemCount;
}

// A row out of range gives 0, which is no prefix in the table.
uint8_t hidItemRowPrefix(int row) {
    return row >= 0 && row < kItemCount ? kItems[row].prefix : 0;
}

// A row out of range gives an empty string, so the result is never null.
const char* hidItemRowName(int row) {
    return row >= 0 && row < kItemCount ? kItems[row].name : "";
}

namespace {
// The first item row of each tag (prefix without its size bits; -1: none),
// looked up for every byte of a report descriptor.
struct ItemRows {
    // One entry for each value of the prefix's upper six bits.
    short row[64];
    ItemRows() {
        for (short& r : row)
            r = -1;
        // Runs backwards so that a tag's first row is written last and stays. 05 and 06 both index
        // entry 1: row 1 is stored, then row 0 replaces it.
        for (int i = kItemCount; i-- > 0;)
            row[kItems[i].prefix >> 2] = short(i);
    }
};

// Must be tested before the table lookup, which would take FE for a short item with two data
// bytes.
constexpr uint8_t kLongItemPrefix = 0xFE;
// These tags are prefixes with the two size bits cleared, to be compared with prefix & 0xFC: 05
// and 06 both become 04.
constexpr uint8_t kUsagePageTag = 0x04, kPushTag = 0xA4, kPopTag = 0xB4;
constexpr uint8_t kUsageTag = 0x08, kUsageMinTag = 0x18, kUsageMaxTag = 0x28;
constexpr uint32_t kDigitizersPage = 0x0D, kFirstVendorPage = 0xFF00;
} // namespace

// Example: 0B has size bits 3, hence four data bytes and length 5, and shares its tag with 09, so
// it reads as USAGE. A null `out` is allowed and leaves just the test for a known tag.
bool hidLookupItem(uint8_t prefix, HIDItemInfo* out) {
    static const ItemRows rows;
    const int size = prefix & 3;
    // Size code 3 stands for four bytes; the other codes are the byte count itself.
    const int dataBytes = size == 3 ? 4 : size;
    const int i = rows.row[prefix >> 2];
    const HIDItemInfo info{i >= 0 ? kItems[i].name : nullptr, 1 + dataBytes, i};
    if (out)
        *out = info;
    return i >= 0;
}

// Drops a half-read item as well as the page and stack. Old entries of m_pushed may stay, since a
// depth of 0 hides them.
void HIDItemReader::reset() {
    m_item = Item();
    m_need = m_got = m_longHead = 0;
    m_page = 0;
    m_depth = 0;
}

// Two counters hold the state: m_longHead for the size and tag bytes of a long item, m_need for
// data bytes. With both at 0 the byte is a prefix. Example: 06 sets m_need to 2, 00 leaves the
// value 0, and FF makes it FF00, ends the item and sets the page.
bool HIDItemReader::feed(uint8_t byte) {
    if (m_need == 0 && m_longHead == 0) {
        // The finished item stays readable until this next prefix replaces it.
        m_item = Item();
        m_item.prefix = byte;
        m_got = 0;
        if (byte == kLongItemPrefix) {
            m_item.longItem = true;
            m_longHead = 2;
            return false;
        }
        hidLookupItem(byte, &m_item.info);
        m_item.dataBytes = m_item.info.length - 1;
        // An item without data, such as C0, leaves this at 0 and is completed in the same call.
        m_need = m_item.dataBytes;
    } else if (m_longHead > 0) {
        // The first byte after FE lowers the counter from 2 to 1 and is the size; the second
        // lowers it to 0 and is the tag. This branch comes before the data branch because m_need
        // is already set while the tag is still due.
        if (--m_longHead == 1) {
            m_item.dataBytes = byte;
            m_need = byte;
            return false;
        }
        m_item.value = byte; // the long item's tag
    } else {
        // A long item's data is counted but not kept, as its value already holds the tag. A short
        // item has at most four bytes, so the shift never exceeds 24.
        if (!m_item.longItem)
            m_item.value |= uint32_t(byte) << (8 * m_got);
        ++m_got;
        --m_need;
    }
    if (m_need > 0 || m_longHead > 0)
        return false;
    // A long item gets no value text and leaves the usage page alone.
    if (m_item.longItem)
        return true;
    const uint8_t tag = m_item.prefix & 0xFC;
    const uint32_t v = m_item.value;
    // A four-byte usage carries its own page in its high half.
    const bool usage = tag == kUsageTag || tag == kUsageMinTag || tag == kUsageMaxTag;
    // Example: 0B 20 00 0D 00 has the value 000D0020, so page 0D and usage 20 give "Stylus". The
    // page applies to this item alone; m_page is unchanged.
    const uint32_t page = usage && m_item.dataBytes == 4 ? v >> 16 : m_page;
    m_item.text = hidItemValueText(m_item.info.row, usage && m_item.dataBytes == 4 ? v & 0xFFFF : v, page);
    if (tag == kUsagePageTag) {
        m_page = v;
    } else if (tag == kPushTag) {
        // The bound keeps m_depth within the slots of m_pushed.
        if (m_depth < int(sizeof m_pushed / sizeof m_pushed[0]))
            m_pushed[m_depth++] = m_page;
    } else if (tag == kPopTag && m_depth > 0) {
        m_page = m_pushed[--m_depth];
    }
    return true;
}

const char* hidUsagePageName(uint32_t value) {
    return find(kUsagePages, value);
}

// Page 0 means that none has been given yet.
const char* hidUsageName(uint32_t value, uint32_t usagePage) {
    // Usage numbers are reused from page to page: 02 is a pen on the Digitizers page but a mouse
    // on Generic Desktop, so this table must not name it there.
    if (usagePage != 0 && usagePage != kDigitizersPage && usagePage < kFirstVendorPage)
        return nullptr;
    const char* t = usagePage >= kFirstVendorPage ? nullptr : find(kUsages, value);
    return t ? t : "Vendor Usage";
}

const char* hidCollectionTypeName(uint32_t value) {
    switch (value) {
    case 0:
        return "Physical";
    case 1:
        return "Application";
    case 2:
        return "Logical";
    }
    return nullptr;
}

const char* hidUnitName(uint32_t value) {
    return find(kUnits, value);
}

// Example: 02 gives "Dat,Var,Abs,NWrap,Lin,Prf,NNull,NVol". Clear bits have texts too, so all
// eight states are written.
std::string hidMainItemFlagsText(uint32_t value) {
    std::string s;
    for (int bit = 0; bit < 8; ++bit)
        s += kFlagTexts[bit][(value >> bit) & 1];
    // Out of reach for an item with one data byte.
    if (value & 0x100)
        s += "Buf,";
    // The loop has added eight texts, so the string cannot be empty here.
    s.pop_back();
    return s;
}

std::string hidUnitExponentText(uint32_t value) {
    const int v = int(value & 0xF);
    // Four-bit two's complement: 0D is 13 - 16 = -3.
    return std::to_string(v < 8 ? v : v - 16);
}

// Row -1 from a failed lookup may be passed straight in and gives an empty text.
std::string hidItemValueText(int row, uint32_t value, uint32_t usagePage) {
    if (row < 0 || row >= kItemCount)
        return std::string();
    const char* t = nullptr;
    switch (kItems[row].formatter) {
    case kNone:
        break;
    case kUsagePage:
        t = hidUsagePageName(value);
        break;
    case kUsage:
        t = hidUsageName(value, usagePage);
        break;
    case kCollection:
        t = hidCollectionTypeName(value);
        break;
    case kMainFlags:
        return hidMainItemFlagsText(value);
    case kUnitExponent:
        return hidUnitExponentText(value);
    case kUnit:
        t = hidUnitName(value);
        break;
    case kReportId:
        // Zero is not a valid report ID in HID; any other ID is left to be shown as hex.
        t = value == 0 ? "Reserved" : nullptr;
        break;
    case kDelimiter:
        t = (value & 1) ? "Open" : "Close";
        break;
    }
    // A std::string must not be built from a null pointer.
    return t ? std::string(t) : std::string();
}

// Example: 26 FF 00 has the value FF. The plug-in writes "(26 00FF)  LOGICAL_MAXIMUM(00FF)", the
// module "(26 FF)  LOGICAL_MAXIMUM(FF)".
int hidItemFieldText(const HIDItemReader::Item& item, HIDSpelling spelling, char* out, int size) {
    // Without room for even the terminator, nothing is written.
    if (!out || size <= 0)
        return 0;
    const char* name = item.info.name;
    int n;
    if (item.longItem) {
        n = std::snprintf(out, size_t(size), "(%02X %02X %02X) ----", unsigned(item.prefix),
                          unsigned(item.dataBytes), unsigned(item.value));
    } else if (item.dataBytes == 0) {
        n = name ? std::snprintf(out, size_t(size), "(%02X)  %s", unsigned(item.prefix), name)
                 : std::snprintf(out, size_t(size), "(%02X) ----", unsigned(item.prefix));
    } else {
        // Four data bytes need eight digits and the terminator.
        char data[12];
        const int digits = spelling == HIDSpelling::Plugin ? 2 * item.dataBytes : 2;
        std::snprintf(data, sizeof data, "%0*X", digits, unsigned(item.value));
        n = name ? std::snprintf(out, size_t(size), "(%02X %s)  %s(%s)", unsigned(item.prefix), data, name,
                                 item.text.empty() ? data : item.text.c_str())
                 : std::snprintf(out, size_t(size), "(%02X %s) ----", unsigned(item.prefix), data);
    }
    // snprintf returns the length the whole text would have had, so a cut text is reported as the
    // size - 1 characters really stored, and an error as 0.
    return n < 0 ? 0 : n < size ? n : size - 1;
}
