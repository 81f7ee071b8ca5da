#pragma once
// The PS/2 vocabulary: the keyboard and mouse command names, the mouse
// types, sample rates and resolutions, the keyboard repeat rates and the key
// names of scan code sets 1 to 3 (make and break codes). A key code is its
// byte sequence read as one big-endian number (E0 2A E0 37 is 0xE02AE037).
#include <cstdint>

namespace ps2 {

struct NameEntry {
    uint64_t code;
    const char* name;
};
// Every table ends with an entry of this code (and a null name).
constexpr uint64_t kTableEnd = 0x0FFFFFFFFFFFFFFFull;

enum class NameTable {
    KeyboardCommands,
    MouseCommands,
    MouseTypes,
    MouseSampleRates,
    MouseResolutions,
    RepeatRates,
    MakeSet1,
    MakeSet2,
    MakeSet3,
    BreakSet1,
    BreakSet2,
    BreakSet3
};

const NameEntry* nameTable(NameTable table);
// Rows before the end entry.
int tableRows(const NameEntry* table);
// The first entry in table order whose code is `code`: its name and true;
// "Not in Table" and false when none is.
bool lookupName(const NameEntry* table, uint64_t code, const char** text);
// The make or break table of scan code set index 0, 1, 2 (sets 1, 2, 3);
// null for another index.
const NameEntry* keyTable(int setIndex, bool breakCodes);

} // namespace ps2
