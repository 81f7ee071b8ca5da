#pragma once
// Row 111 ("USB 1.1") of the protocol operations table. Its settings page,
// filter panel and record detail fill their slots of the row when they come.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(usb11, USB11);
