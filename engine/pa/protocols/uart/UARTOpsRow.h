#pragma once
// Row 102 ("UART") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(uart, UART);
