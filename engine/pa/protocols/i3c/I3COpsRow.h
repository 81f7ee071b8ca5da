#pragma once
// Row 125 ("I3C") of the protocol operations table. The settings page, the
// filter panel and the record detail fill their slots when their parts of
// the module are registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

struct PAColumnInfo;

PA_MODULE_ROW_ENTRIES(i3c, I3C);

// The instance's main layout becomes table, with the I3C column order.
void i3cReplaceColumns(PAProtocolInstance* instance, const PAColumnInfo* table);
