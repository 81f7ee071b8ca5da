#pragma once
// Row 124 ("USB PD") of the protocol operations table. Its settings page,
// filter panel and record detail fill their slots of the row when they are
// registered.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int usbPdCreateInstance(PAProtocolInstance* instance, int code);
int usbPdProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);

PAProtocolOps usbPdOpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerUSBPDOps();
