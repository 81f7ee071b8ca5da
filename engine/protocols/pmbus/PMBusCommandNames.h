#pragma once
// The names of the 256 PMBus command codes, shared by the PA PMBus module,
// the PMBus decoder plug-in (which compiles this source into itself) and the
// PMBus trigger editor: plain C++, no Qt.
#include "engine/protocols/pmbus/PMBusRespelling.h"

// The name of command `code` ("READ_VOUT", "MFR_SPECIFIC_C4", "Reserved");
// only the low 8 bits of the code count.
const char* pmbusCommandName(unsigned code);

// The trigger editor names a few codes its own way.
inline constexpr PMBusRespelling kPMBusTriggerCommandNames[] = {{0x1A, "QUERT"},
                                                                {0x67, "Reserved (Used In Rev. 1.0)"},
                                                                {0x83, "Reserved"},
                                                                {0x84, "Reserved"},
                                                                {0x85, "Reserved"}};
enum class PMBusSpelling { Module, Trigger };
const char* pmbusCommandName(unsigned code, PMBusSpelling spelling);
