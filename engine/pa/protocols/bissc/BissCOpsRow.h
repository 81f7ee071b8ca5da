#pragma once
// Row 115 ("BiSS-C") of the protocol operations table: the control frames
// of a BiSS-C encoder interface, one record per register access or
// command, with statistics per register address.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(bissc, BissC);
