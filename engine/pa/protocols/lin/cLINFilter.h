#pragma once
// The LIN record filter: an identifier, a protected identifier or a data
// byte hides the records that carry it; match() keeps the rest.
#include "engine/pa/framework/cProtocolFilter.h"

#include <QString>
#include <cstddef>

class cPALIN_FWData;
class PAReportRecord;

struct LINFilterBlob {
    PAFilterHeader header; // size 56, enable
    quint8 reserved8[32];
    quint8 idOn;   // 40
    quint8 pidOn;  // 41
    quint8 dataOn; // 42
    quint8 reserved43;
    qint32 id;   // 44
    qint32 pid;  // 48
    qint32 data; // 52: the low 8 bits are compared
};
PA_BLOB_LAYOUT(LINFilterBlob, 56, PA_FIELD_AT(idOn, 40), PA_FIELD_AT(pidOn, 41), PA_FIELD_AT(dataOn, 42),
               PA_FIELD_AT(id, 44), PA_FIELD_AT(pid, 48), PA_FIELD_AT(data, 52));

class cLINFilter : public cDecoderListFilterOf<LINFilterBlob> {
public:
    cLINFilter(PAProtocolInstance* instance, cPALIN_FWData* decoder);

    bool matchRecord(const PAReportRecord& record) const override;

    // The texts the filter panel last applied (not part of the blob).
    QString idText, pidText, dataText;
};
