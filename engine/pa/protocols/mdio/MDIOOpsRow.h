#pragma once
// Row 103 ("MDIO") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

PA_MODULE_ROW_ENTRIES(mdio, MDIO);
// The settings, then the layout their marker selects (text from 32 up,
// numeric below); a refused blob leaves both as they were.
bool mdioSetParamBlob(PAProtocolInstance* instance, const void* blob);
