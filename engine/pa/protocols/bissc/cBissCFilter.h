#pragma once
// The BiSS-C record filter: a register-address list (with its Not flag)
// decides register records alone when it is on; otherwise records are
// hidden by their status and by their command kind.
#include "engine/pa/framework/cProtocolFilter.h"

class cPABissC_FWData;

constexpr int kBissCFilterAddresses = 8;

struct BissCFilterBlob {
    PAFilterHeader header; // size 104, enable
    quint8 reserved8[32];
    qint32 addrList[kBissCFilterAddresses]; // 40
    qint32 addrCount;                       // 72: 0..8
    qint32 addrNot;                         // 76
    quint8 addrOn;                          // 80
    quint8 reserved81[3];
    qint32 hideWrite;        // 84: 1 hides status 1
    qint32 hideRead;         // 88: 2 hides status 2
    qint32 hideNonImplement; // 92: 3 hides status 3
    qint32 hideAddressedCmd; // 96
    qint32 hideBroadcastCmd; // 100
};
PA_BLOB_LAYOUT(BissCFilterBlob, 104, PA_FIELD_AT(addrList, 40), PA_FIELD_AT(addrCount, 72),
               PA_FIELD_AT(addrNot, 76), PA_FIELD_AT(addrOn, 80), PA_FIELD_AT(hideWrite, 84),
               PA_FIELD_AT(hideRead, 88), PA_FIELD_AT(hideNonImplement, 92),
               PA_FIELD_AT(hideAddressedCmd, 96), PA_FIELD_AT(hideBroadcastCmd, 100));

class cBissCFilter : public cDecoderListFilterOf<BissCFilterBlob> {
public:
    cBissCFilter(PAProtocolInstance* instance, cPABissC_FWData* decoder);

    bool matchRecord(const PAReportRecord& record) const override;
};
