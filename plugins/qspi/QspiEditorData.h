#pragma once
// The configuration editor's data helpers, free of any window: key lookup in
// its data file, the text cells of its stage and CMD lists, the compact-form
// test, the bit-mapping preview, the capacity line, the UTF-8 conversions of
// the profile fields and the profile built from the page's texts.
#include "plugins/qspi/QspiFormat.h"

#include <string>
#include <vector>

namespace qspi {

// The rest (trimmed) of the n-th trimmed line (from 0) that begins with the
// key, case ignored; empty when the file does not open or has no such line.
std::string readKeyValue(const char* path, const char* key, int n);
// True when some trimmed line equals the key, case ignored.
bool hasKeyLine(const char* path, const char* key);

// Blanks off both ends.
std::string trimmedText(const std::string& text);
// Blanks and leading and trailing commas off.
std::string cleanListText(const std::string& text);
// The cleaned text cut at every comma, each part trimmed (empty parts kept);
// nothing for an empty text.
std::vector<std::string> splitListText(const std::string& text);
// 1 to 8 hexadecimal digits.
bool isHexText(const std::string& text);

// The mapping number 1..4 of a stage word's flags 27 and 28.
std::string mappingText(bool flag27, bool flag28);
// "1".."4", optionally after "Format".
bool parseMapping(const std::string& text, int* out);
// A sign-magnitude byte count as bits; 255 "End", 254 "0".
std::string lengthCodeText(int code);
// Bits 0..1016 in steps of 8 as a byte count, "End" as 255.
bool parseBitLength(const std::string& text, int* code);

// A CMD row: label, value, command, address, dummy and data bits.
struct CommandRow {
    std::string cells[6];
};
// A stage row: label, colour, I/O lines, rate and mapping.
struct StageRow {
    std::string cells[5];
};
// 1..16 rows, each with a value 00..FF or none and stages of 0..240 bits or "End".
bool fitsCompactForm(const std::vector<CommandRow>& rows);

std::string bitMappingPreview(const std::string& label, int mapping, int lines);
std::string capacityLine(int rows);

// The system code page is UTF-8: the text must be valid UTF-8 of at most 63
// UTF-16 characters, copied with its terminator into `size` bytes.
bool toUtf8(const std::string& text, char* buffer, int size);
// Valid UTF-8 of at most 63 UTF-16 characters and 127 bytes; else empty.
std::string fromUtf8(const char* text);

// The profile of the page's texts over the defaults; false for an id past
// 0..15, a row count past 1..16 or a text that does not fit its field.
bool buildProfileFromPage(const std::string& idText, const std::vector<CommandRow>& rows,
                          const StageRow (&stages)[kProfileStages], QSPIUserProfile* out);

} // namespace qspi
