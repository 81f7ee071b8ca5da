#pragma once
// The two MCTP rows of the protocol operations table, "MCTP over
// SMBus/I2C" (0x1100578) and "MCTP over I3C" (0x11005AA): the same
// operations; the code decides the transport variant. Two reports: packets
// and messages, each with its layout, filter and statistics.
#include "engine/pa/framework/PAProtocolSharedOps.h"

int mctpCreateInstance(PAProtocolInstance* instance, int code);
int mctpProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase);
int mctpBuildDeviceConfig(PAProtocolInstance* instance, void** out);
QString mctpGetRecordTypeName(PAProtocolInstance* instance, int type);
void mctpResetInstance(PAProtocolInstance* instance);
bool mctpGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int id, const QByteArray& data,
                         const QModelIndex* index, QString* out);
bool mctpHandleDetailLinkOp(PAProtocolInstance* instance, int which, const QString& url);

constexpr PAProtocolOps mctpOpsRow(int code) {
    PAProtocolOps r = paSharedPairOpsRow(code);
    r.CreateInstance = mctpCreateInstance;
    r.ProcessData = mctpProcessData;
    r.BuildDeviceConfig = mctpBuildDeviceConfig;
    r.GetRecordTypeName = mctpGetRecordTypeName;
    r.ResetInstance = mctpResetInstance;
    r.GetRecordDetail = mctpGetRecordDetail;
    r.HandleDetailLink = mctpHandleDetailLinkOp;
    return r;
}

// Puts both rows into the built-in table, keeping slots other parts filled.
void registerMCTPOps();
