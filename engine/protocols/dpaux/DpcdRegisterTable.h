#pragma once
// The DPCD register description of the DisplayPort AUX module and its trigger
// editor: one row per described DPCD address, in strictly ascending address
// order, each with its register records (names per version set) and its list
// of bit fields with their value texts. The rows are constant data, complete
// before main and shared by every reader without locks; rows, field lists and
// text arrays are shared between registers where the registers are alike.
//
// Standard C++ only: the DisplayPort AUX and EDID plug-ins link this code as
// the program does.
#include <cstddef>
#include <cstdint>

// One value text: a NUL-terminated UTF-8 text in a row of 256 characters.
struct DpcdValueTexts {
    char text[256];
};

// The name of a register under the versions and codings of its masks.
struct DpcdRegisterRecord {
    uint32_t dpMask;     // DP version bits
    uint32_t edpMask;    // eDP version bits; 0 for most
    uint32_t codingMask; // 1 8b/10b, 2 128b/132b, 3 both
    uint8_t flag;        // carried, not interpreted
    char name[128];
};

// One bit field of a register; a list ends with a record whose byteIndex is
// negative.
struct DpcdFieldRecord {
    uint32_t dpMask;
    uint32_t edpMask;
    uint32_t codingMask;
    int16_t byteIndex;
    int16_t byteOffset;
    int16_t msb;
    int16_t lsb;
    int16_t mark;  // carried, not interpreted
    int64_t kind;  // carried, not interpreted
    uint64_t show; // kDpcdShow* bits
    const char* name;
    const DpcdValueTexts* texts; // row v: the text of value v
    // Rows in texts: a value from here on has no text, and nothing past the
    // array is read.
    int32_t textCount;
};

struct DpcdRegisterEntry {
    uint32_t address;
    uint32_t recordCount; // 1 or 2
    const DpcdRegisterRecord* records;
    const DpcdFieldRecord* fields;
};

// show bits.
constexpr uint64_t kDpcdShowDecimalA = 0x02;
constexpr uint64_t kDpcdShowDecimalB = 0x08;
constexpr uint64_t kDpcdShowTexts = 0x20;
constexpr uint64_t kDpcdShowComputed = 0x40;

// Version bits: DP 1.0 ... 2.1 are bits 0-8 in chooser order, eDP 1.2 ... 1.5
// bits 0-5.
constexpr uint32_t kDpcdAllDpVersions = 0x1FF;
// Readers examine at most this many records of one field list.
constexpr int kDpcdMaxFieldRecords = 3000;

// The chosen versions: the DP bit, the eDP bit (0 unless an eDP version is
// chosen) and the coding bit.
struct DpcdSelection {
    uint32_t dp;
    uint32_t edp;
    uint32_t coding;
};

// The selection of a DP version index (0-8), an eDP version index (0-5; any
// other: no eDP version) and a coding index (0-1). An index outside its list
// selects nothing of that kind.
DpcdSelection dpcdSelection(int dpIndex, int edpIndex, int codingIndex);

enum class DpcdTest {
    E, // the eDP mask decides; the DP mask stands in where it is 0
    S, // in eDP mode the eDP mask alone decides
};

// The rows in table order, dpcdRowCount() of them.
const DpcdRegisterEntry* dpcdRowsInOrder();
int dpcdRowCount();

// The row of an address; null when no row describes it. A binary search: the
// rows ascend strictly, so it finds the row the walk from the first finds.
const DpcdRegisterEntry* dpcdFindRow(uint32_t address);
// The same by a walk over every row from the first: the lookup as the
// description defines it, kept to check the fast one against.
const DpcdRegisterEntry* dpcdFindRowLinear(uint32_t address);

bool dpcdRecordApplies(uint32_t dpMask, uint32_t edpMask, uint32_t codingMask, const DpcdSelection& selection,
                       DpcdTest test);
// The register record that heads the row: the last one that applies, else the first.
const DpcdRegisterRecord* dpcdChooseRecord(const DpcdRegisterEntry& row, const DpcdSelection& selection,
                                           DpcdTest test);
bool dpcdFieldApplies(const DpcdFieldRecord& field, const DpcdSelection& selection, DpcdTest test);
// The field's value in data; false when the field's bits are invalid.
bool dpcdFieldValue(const DpcdFieldRecord& field, uint32_t data, uint32_t* value);
// The field's width in bits (0 for invalid bits).
int dpcdFieldWidth(const DpcdFieldRecord& field);
// The value as the field shows it: decimal, or upper-case hexadecimal with
// two digits and "h" (5 to 8 bits) or one digit (1 to 4 bits). out holds at
// least 16 characters.
void dpcdFormatValue(const DpcdFieldRecord& field, uint32_t value, char* out, size_t size);
// The value's text; empty for a field without texts and for a value past
// its field's text array.
const char* dpcdValueText(const DpcdFieldRecord& field, uint32_t value);
// Whether a record ends its field list.
inline bool dpcdIsEndRecord(const DpcdFieldRecord& field) {
    return field.byteIndex < 0;
}
