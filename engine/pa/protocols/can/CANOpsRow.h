#pragma once
// Row 104 ("CAN") of the protocol operations table. Its settings page and
// filter panel fill their slots of the row when they are registered.
#include "engine/pa/framework/PAProtocolOps.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"

#include <QtGlobal>

// Feeds one chunk of device words to the instance's CAN decoder: phase 3
// starts a capture, 2 and 1 continue it, 0 is the final call. Returns the
// data-lost count, 0 when there was no word.
int canProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
// The 650-byte capture set-up as new[] bytes the caller sends and frees;
// returns its size, 0 without CAN settings.
int canBuildDeviceConfig(PAProtocolInstance* instance, void** out);

PAProtocolOps canOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerCANOps();
