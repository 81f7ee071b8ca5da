#pragma once
// The USB 1.1 record filter: hides the records of the packet types whose
// flags are set. Its 52-byte blob travels with the settings and capture files.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPAUSB11_FWData;

// Hide flags of record types 0..9: SOF, IN, OUT, SETUP, DATA0, DATA1, ACK,
// NACK, STALL, PRE.
constexpr int kUSB11FilterTypes = 10;

struct USB11FilterBlob {
    PAFilterHeader header; // size 52, enable
    quint8 reserved8[32];
    quint8 hide[kUSB11FilterTypes]; // 40
    quint8 reserved50[2];
};
PA_BLOB_LAYOUT(USB11FilterBlob, 52, PA_FIELD_AT(hide, 40));

class cUSB11Filter : public cDecoderListFilterOf<USB11FilterBlob> {
public:
    cUSB11Filter(PAProtocolInstance* instance, cPAUSB11_FWData* decoder);

    // "Invalid PID!!" records (type 10) are never hidden.
    bool matchRecord(const PAReportRecord& record) const override;
};
