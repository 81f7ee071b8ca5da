#pragma once
// The CAN record filter: identifier ranges, frame formats, a data-length
// range and errors hide the records they match; match() keeps the rest.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPACAN_FWData;
class PAReportRecord;

struct CANFilterBlob {
    PAFilterHeader header; // size 84, enable
    quint8 reserved8[32];
    quint8 idActive[2];  // 40
    quint8 idNot[2];     // 42
    qint32 idFrom[2];    // 44
    qint32 idTo[2];      // 52
    qint32 formats;      // 60: bit 0 hides base-format frames, bit 1 extended ones
    quint8 lengthActive; // 64
    quint8 lengthNot;
    quint8 reserved66[2];
    qint32 lengthFrom; // 68
    qint32 lengthTo;   // 72
    quint8 reserved76[4];
    quint8 error; // 80: hides records with an error text
    quint8 reserved81[3];
};
PA_BLOB_LAYOUT(CANFilterBlob, 84, PA_FIELD_AT(idActive, 40), PA_FIELD_AT(idNot, 42), PA_FIELD_AT(idFrom, 44),
               PA_FIELD_AT(idTo, 52), PA_FIELD_AT(formats, 60), PA_FIELD_AT(lengthActive, 64),
               PA_FIELD_AT(lengthNot, 65), PA_FIELD_AT(lengthFrom, 68), PA_FIELD_AT(lengthTo, 72),
               PA_FIELD_AT(error, 80));

enum CANFilterFormat { kCANHideBase = 1, kCANHideExtended = 2 };

class cCANFilter : public cDecoderListFilterOf<CANFilterBlob> {
public:
    cCANFilter(PAProtocolInstance* instance, cPACAN_FWData* decoder);

    // A stored blob of 84 bytes is taken as it is: its ranges are put in
    // order where they are used.
    bool matchRecord(const PAReportRecord& record) const override;
};
