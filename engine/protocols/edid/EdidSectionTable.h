#pragma once
// The EDID description: the section table that cuts an E-EDID base block into
// its 20 sections, each section's field records, and the walk that turns the
// records of a section into lines of offset, label and value text. The
// description is constant data, complete before main; extension blocks are
// not described. The DisplayPort AUX decoder walks its blocks through it.
//
// Standard C++ only: the DisplayPort AUX and EDID plug-ins link this code as
// the program does.
#include "engine/protocols/edid/EdidDecodeState.h"

#include <cstdint>
#include <string>
#include <vector>

// flags of a field record.
constexpr int EDID_CONTINUED = 0x01;   // the next record continues this field
constexpr int EDID_TEXT_ONLY = 0x02;   // format and names even where a routine decodes
constexpr int EDID_JOIN = 0x04;        // no line yet; later records add to the text
constexpr int EDID_REMEMBER = 0x08;    // the state remembers the record's value
constexpr int EDID_GO_IF_VALUE = 0x10; // jump kinds: flags & 0xF0
constexpr int EDID_GO_IF_REMEMBERED = 0x20;
constexpr int EDID_GO_BY_RESULT = 0x30;
constexpr int EDID_GO_ALWAYS = 0x40;
constexpr int EDID_RESET = 0x80; // descriptor kind and remembered value to 0; never jumps

constexpr int kEdidEndGroup = -1; // width of a record that ends the walk of a group
constexpr int kEdidEndList = -2;  // width of a list's final record

// Bits are counted from 0 at bit 7 of the section's first byte: bit 7 of
// section byte k is 8k, bit 0 of it 8k + 7.
struct EdidFieldRecord {
    const char* label;
    const char* valueFormat;
    int32_t width; // 1 to 8, or kEdidEndGroup / kEdidEndList
    int32_t startBit;
    const char* const* valueNames; // ended by a null entry
    int32_t flags;
    int32_t jumpTarget;
    int32_t id; // 0 none; descriptor groups 1 to 12, branch targets 240 to 249
};

struct EdidSectionEntry {
    uint32_t firstByte;
    uint32_t byteCount;
    const EdidFieldRecord* fields;
    EdidDecodeRoutine decode; // or null
    uint32_t rowFlags;
    int32_t rowStep;
};

constexpr int kEdidSectionCount = 20;
extern const EdidSectionEntry EdidSectionTable[kEdidSectionCount];
// The list that the four descriptor sections share.
extern const EdidFieldRecord* const edidDescriptorList;
// The fields of one standard timing in a section's bytes 0 and 1, without a
// title, decoded by the standard-timing routine.
extern const EdidFieldRecord* const edidStandardTimingList;

struct EdidLine {
    std::string offset; // "0x%02X" of the section's first byte, on its first line only
    std::string label;
    std::string value;
};

// The value of a record's field in a section of byteCount bytes; bits past
// the section read as 0.
uint32_t edidFieldValue(const unsigned char* section, int byteCount, const EdidFieldRecord& record);

// Walks one section of the state's block and appends its lines. Returns
// false when a decode routine failed: the section then adds no line.
bool edidWalkSection(EdidDecodeState& state, const EdidSectionEntry& row, std::vector<EdidLine>* lines);

// Where a section's walk puts its lines, for a reader that keeps them its
// own way. begin() comes before the section's first line; a section that
// does not end cleanly calls drop(), and its lines since begin() are void.
class EdidLineSink {
public:
    virtual void begin() = 0;
    virtual void line(const char* offset, const std::string& label, const std::string& value) = 0;
    virtual void drop() = 0;

protected:
    ~EdidLineSink() = default;
};
bool edidWalkSection(EdidDecodeState& state, const EdidSectionEntry& row, EdidLineSink& sink);

// Decodes a whole base block (size must be 128) into lines, the state
// started afresh. Returns false when the block was refused or a routine
// failed; the lines of the sections before the failure stand.
bool edidDecodeBlock(EdidDecodeState& state, const unsigned char* block, int size,
                     std::vector<EdidLine>* lines);
