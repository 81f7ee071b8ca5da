#pragma once
// The two MCTP rows of the protocol operations table, "MCTP over
// SMBus/I2C" (0x1100578) and "MCTP over I3C" (0x11005AA): the same
// operations; the code decides the transport variant. Two reports: packets
// and messages, each with its layout, filter and statistics.
#include "engine/pa/framework/PAProtocolSharedOps.h"

PAProtocolOps mctpOpsRow(int code);

// Puts both rows into the built-in table, keeping slots other parts filled.
void registerMCTPOps();
