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
static_assert(sizeof(LINFilterBlob) == 56, "the LIN filter blob is 56 bytes");
static_assert(offsetof(LINFilterBlob, idOn) == 40 && offsetof(LINFilterBlob, pidOn) == 41 &&
                  offsetof(LINFilterBlob, dataOn) == 42 && offsetof(LINFilterBlob, id) == 44 &&
                  offsetof(LINFilterBlob, pid) == 48 && offsetof(LINFilterBlob, data) == 52,
              "LIN filter blob layout");

class cLINFilter : public cDecoderListFilterOf<LINFilterBlob> {
public:
    cLINFilter(PAProtocolInstance* instance, cPALIN_FWData* decoder);

    bool matchRecord(const PAReportRecord& record) const override;

    // The texts the filter panel last applied (not part of the blob).
    QString idText, pidText, dataText;
};
