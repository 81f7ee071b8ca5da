#pragma once
// Row 22 ("LTPI", code 0x110060E) of the protocol operations table: two
// reports in one window, the frames of both lanes and the tunnelled
// traffic, each with its layout, filter and statistics.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int ltpiCreateInstance(PAProtocolInstance* instance, int code);
int ltpiProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int ltpiBuildDeviceConfig(PAProtocolInstance* instance, void** out);
QString ltpiGetRecordTypeName(PAProtocolInstance* instance, int code);
QString ltpiDescribeRawDataOp(PAProtocolInstance* instance, const QByteArray* raw);

// The filter and statistics entries pick the report by which (1 secondary,
// else main): the shared two-report entries.
constexpr PAProtocolOps ltpiOpsRow() {
    PAProtocolOps r = paSharedPairOpsRow(0x0110060E);
    r.CreateInstance = ltpiCreateInstance;
    r.ProcessData = ltpiProcessData;
    r.BuildDeviceConfig = ltpiBuildDeviceConfig;
    r.GetRecordTypeName = ltpiGetRecordTypeName;
    r.DescribeRawData = ltpiDescribeRawDataOp;
    return r;
}

// Puts the row into the built-in table, keeping slots already filled.
void registerLTPIOps();
