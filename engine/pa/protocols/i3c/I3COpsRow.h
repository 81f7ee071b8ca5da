#pragma once
// Row 125 ("I3C") of the protocol operations table. The settings page, the
// filter panel and the record detail fill their slots when their parts of
// the module are registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

struct PAColumnInfo;

int i3cBuildDeviceConfig(PAProtocolInstance* instance, void** out);

// The instance's main layout becomes table, with the I3C column order.
void i3cReplaceColumns(PAProtocolInstance* instance, const PAColumnInfo* table);

PAProtocolOps i3cOpsRow();

// Puts the row into the built-in table, keeping slots other parts filled.
void registerI3COps();
