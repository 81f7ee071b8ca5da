#pragma once
// Row 110 ("LIN") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAModuleRowEntries.h"
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/framework/PAProtocolOps.h"

PA_MODULE_ROW_ENTRIES(lin, LIN);
