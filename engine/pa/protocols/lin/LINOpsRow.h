#pragma once
// Row 110 ("LIN") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAProtocolHelpers.h"
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"

PAProtocolOps linOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerLINOps();
