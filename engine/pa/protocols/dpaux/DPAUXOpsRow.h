#pragma once
// Row 126 ("DP AUX") of the protocol operations table. Its settings page,
// filter panel and record detail fill their slots of the row when they are
// registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(dpAux, DPAUX);
