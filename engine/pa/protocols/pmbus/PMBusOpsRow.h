#pragma once
// Row 119 ("PMBus") of the protocol operations table. The settings page and
// filter panel come from the module's widgets, which fill their slots.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int pmbusCreateInstance(PAProtocolInstance* instance, int code);
// Decodes a chunk of device words; phase 3 starts a capture, 0 ends it.
// Returns the data-lost events of the capture so far.
int pmbusProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);

PAProtocolOps pmbusOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerPMBusOps();
