#pragma once
// Row 126 ("DP AUX") of the protocol operations table. Its settings page,
// filter panel and record detail fill their slots of the row when they are
// registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int dpAuxCreateInstance(PAProtocolInstance* instance, int code);
int dpAuxProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);

PAProtocolOps dpAuxOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerDPAUXOps();
