#pragma once
// Row 111 ("USB 1.1") of the protocol operations table. Its settings page,
// filter panel and record detail fill their slots of the row when they come.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int usb11CreateInstance(PAProtocolInstance* instance, int code);
int usb11ProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);

PAProtocolOps usb11OpsRow();

// Puts the row into the built-in table, keeping widget slots already filled.
void registerUSB11Ops();
