#pragma once
// The 10BASE-T1S row (code 0x1100514) of the protocol operations table: one
// report of Ethernet frames and beacons, offered for PCAP/PCAPNG export.
#include "engine/pa/framework/PAModuleRowEntries.h"

struct PAColumnInfo;
class QModelIndex;

PA_MODULE_ROW_ENTRIES(t1s, XBaseT1S);
bool t1sSetParamBlob(PAProtocolInstance* instance, const void* blob);
QString t1sGetRecordTypeName(PAProtocolInstance* instance, int type);
bool t1sGetRecordDetail(PAProtocolInstance* instance, PARecordList* list, int key, const QByteArray& payload,
                        const QModelIndex* index, QString* out);
// Puts a fresh main layout in place, only where the instance has one.
void t1sSelectLayout(PAProtocolInstance* instance);
const PAColumnInfo* t1sColumnTable();
extern const int kXBaseT1SColumnOrder[12];
