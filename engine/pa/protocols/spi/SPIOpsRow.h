#pragma once
// Row 101 ("SPI") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAModuleRowEntries.h"

#include <QString>

PA_MODULE_ROW_ENTRIES(spi, SPI);
// "SDI" for type 0, "SDO" for type 1, else empty.
QString spiRecordTypeName(int type);
