#pragma once
// What the bits of a UFCS message mean: the header fields, the control and
// data command names, and the fields of each data message's objects, as
// tables that the plug-in's item texts and report read. Plain C++, no Qt.
#include <cstddef>
#include <cstdint>

namespace ufcs {

extern const char* const kControlNames[16];
extern const char* const kDataNames[12];
extern const char* const kDeviceNames[8];      // header bits 15-13
extern const char* const kMessageTypeNames[8]; // header bits 2-0
extern const char* const kRefuseReasons[8];

// How an object field's value is written.
enum class FieldForm : uint8_t {
    Dec,         // "%d"
    Hex1,        // "%01X"
    Hex2,        // "%02X"
    Names,       // a name from `names`, indexed by the value
    Scaled,      // value x scale / 1000 in single precision, "%3.3f", the unit, "(hex)"
    BytePair,    // "%02X %02X" of the object's bytes `byteIndex` and the next
    Temperature, // value - 50 as "%d", or `zeroText` for 0
    Fixed,       // the text `zeroText` as it stands
    MessageType, // the type name and the value in 3 binary digits
    CommandSn,   // the command named after the object's MsgType field
    RefuseReason,
    TestMode, // "ON"/"OFF" and the value
    Millis    // "%d ms"
};

struct ObjectField {
    int8_t high, low; // bit range of the object's number; high < 0: no range text
    const char* name;
    FieldForm form;
    const char* const* names; // Names
    const char* prefix;       // Scaled: written before the number (":" or "")
    const char* unit;         // Scaled
    uint16_t scale;           // Scaled: the value is multiplied by it, then / 1000
    uint8_t hexDigits;        // Scaled: digits of the hex value
    uint8_t byteIndex;        // BytePair
    const char* zeroText;     // Temperature, Fixed
};

struct ObjectEntry {
    const char* message;
    uint8_t size; // bytes of one object
    uint8_t fieldCount;
    uint8_t perMessage; // objects a message carries at most
    const ObjectField* fields;
};

// The object table of a data message's command: commands 1..11 and 0xFF
// (Test Request); null for the others.
const ObjectEntry* objectEntryOfCommand(uint32_t command);

// The value of one field of an object of `size` bytes (read as one
// big-endian number) written into `text`: the range text, the field name,
// ':' and the value. Returns the length.
int formatObjectField(const ObjectField& f, const uint8_t* bytes, int size, char* text, int textSize);

// The header's field `i` (0..3) of the 16-bit header; false past 3.
bool formatHeaderField(int i, uint32_t header, char* text, int textSize);

} // namespace ufcs
