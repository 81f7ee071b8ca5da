#pragma once
// The MDIO record filter: a PHY address, a register/device address and a
// data word each hide the records that hold it (with Not: the records that
// do not), and each operation can be hidden. The numbers are compared with
// the record's numbers, never with its texts.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPAMDIO_FWData;
class PAReportRecord;

struct MDIOFilterBlob {
    PAFilterHeader header; // size 92, enable
    quint8 reserved8[32];
    qint32 phyValue; // 40
    qint32 phyNot;   // 44
    quint8 phyOn;    // 48
    quint8 reserved49[3];
    qint32 regValue; // 52
    qint32 regNot;   // 56
    quint8 regOn;    // 60
    quint8 reserved61[3];
    qint32 dataValue; // 64
    qint32 dataNot;   // 68
    quint8 dataOn;    // 72
    quint8 reserved73[3];
    qint32 hideWrite;   // 76
    qint32 hideRead;    // 80
    qint32 hideAddress; // 84
    qint32 hideReadInc; // 88
};
PA_BLOB_LAYOUT(MDIOFilterBlob, 92, PA_FIELD_AT(phyValue, 40), PA_FIELD_AT(phyNot, 44), PA_FIELD_AT(phyOn, 48),
               PA_FIELD_AT(regValue, 52), PA_FIELD_AT(regNot, 56), PA_FIELD_AT(regOn, 60),
               PA_FIELD_AT(dataValue, 64), PA_FIELD_AT(dataNot, 68), PA_FIELD_AT(dataOn, 72),
               PA_FIELD_AT(hideWrite, 76), PA_FIELD_AT(hideRead, 80), PA_FIELD_AT(hideAddress, 84),
               PA_FIELD_AT(hideReadInc, 88));

class cMDIOFilter : public cDecoderListFilterOf<MDIOFilterBlob> {
public:
    cMDIOFilter(PAProtocolInstance* instance, cPAMDIO_FWData* decoder);

    // A field the record does not hold (a short frame, the early record of
    // a turnaround error) equals no value: a condition hides it only with
    // Not.
    bool matchRecord(const PAReportRecord& record) const override;
};
