#pragma once
// The field-by-field explanations of discovery-payload bytes and of the first
// byte of a virtual-wire group, as the detail report writes them: one routine
// per byte position, each filling a text slot with lines ending in "\n".
#include <cstdint>

namespace mpesti {

// The payload as the report has read it so far; the routines update it.
struct PayloadInfo {
    int32_t payloadSize = 0;
    int32_t vwOutputCount = 0;
    int32_t vwInputCount = 0;
    int32_t endpointCount = 0;
    int32_t deviceClass = 0;
    int32_t laneWidthCode = 0;
};

constexpr int kFieldSlot = 1024;

// Writes the lines into slot (kFieldSlot characters) and returns true; a text
// that would not fit the slot with its terminating zero leaves the slot as it
// was and returns false.
using FieldText = bool (*)(int32_t byte, char* slot, PayloadInfo* info);

extern const FieldText kHeaderFields[12];
extern const FieldText kEndpointFields[5];
extern const FieldText kDestWireFields[2];
bool vwInputField(int32_t byte, char* slot, PayloadInfo* info);
bool vwOutputField(int32_t byte, char* slot, PayloadInfo* info);

// The same texts as the report writes them, a row a line, without a copy:
// `count` lines, each ended by a NUL instead of "\n" (an empty line where the
// text has two "\n" in a row). `fits` is false, with no lines, where the
// routine above returns false; the record is updated in the same way.
struct FieldLines {
    const char* lines;
    int count;
    bool fits;
    const uint16_t* lengths; // each line's, without its NUL
};
using FieldLinesOf = FieldLines (*)(int32_t byte, PayloadInfo* info);

extern const FieldLinesOf kHeaderLines[12];
extern const FieldLinesOf kEndpointLines[5];
extern const FieldLinesOf kDestWireLines[2];
FieldLines vwInputLines(int32_t byte, PayloadInfo* info);
FieldLines vwOutputLines(int32_t byte, PayloadInfo* info);

} // namespace mpesti
