#pragma once
// The names of the 256 PMBus command codes, shared by the PA PMBus module and
// the PMBus decoder plug-in (which compiles this source into itself): plain
// C++, no Qt.

// The name of command `code` ("READ_VOUT", "MFR_SPECIFIC_C4", "Reserved");
// only the low 8 bits of the code count.
const char* pmbusCommandName(unsigned code);
