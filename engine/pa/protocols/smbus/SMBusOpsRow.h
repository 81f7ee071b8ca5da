#pragma once
// Row 118 ("SMBus") of the protocol operations table. The settings page and
// filter panel come from the module's widgets, which fill their slots.
#include "engine/pa/framework/PAProtocolSharedOps.h"

PAProtocolOps smbusOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerSMBusOps();
