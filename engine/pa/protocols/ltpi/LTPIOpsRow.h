#pragma once
// Row 22 ("LTPI", code 0x110060E) of the protocol operations table: two
// reports in one window, the frames of both lanes and the tunnelled
// traffic, each with its layout, filter and statistics.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int ltpiCreateInstance(PAProtocolInstance* instance, int code);
int ltpiProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int ltpiBuildDeviceConfig(PAProtocolInstance* instance, void** out);
QString ltpiGetRecordTypeName(PAProtocolInstance* instance, int code);

// The filter and statistics entries pick the report by which (1 secondary,
// else main): the shared two-report entries.
PAProtocolOps ltpiOpsRow();

// Puts the row into the built-in table, keeping slots already filled.
void registerLTPIOps();
