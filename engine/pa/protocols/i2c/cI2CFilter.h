#pragma once
// The I2C record filter: every criterion in use hides the records it
// matches; match() keeps the rest.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPAI2C_FWData;

struct I2CFilterBlob {
    PAFilterHeader header; // size 124, enable
    quint8 reserved[32];
    qint32 address7; // 40
    qint32 address7Not;
    quint8 address7On; // 48
    quint8 pad49[3];
    qint32 address10; // 52
    qint32 address10Not;
    quint8 address10On; // 60
    quint8 pad61[3];
    qint32 hideWrite;         // 64: 3 hides writes
    qint32 hideRead;          // 68: 2 hides reads
    qint32 hideAddressAcked;  // 72
    qint32 hideAddressNacked; // 76
    qint32 dataValues[8];     // 80
    qint32 dataNot;           // 112
    quint8 dataOn;            // 116
    quint8 pad117[3];
    qint32 dataCount; // 120
};
PA_BLOB_LAYOUT(I2CFilterBlob, 124, PA_FIELD_AT(address7, 40), PA_FIELD_AT(address10On, 60),
               PA_FIELD_AT(hideWrite, 64), PA_FIELD_AT(dataValues, 80), PA_FIELD_AT(dataOn, 116),
               PA_FIELD_AT(dataCount, 120));

class PAReportRecord;

class cI2CFilter : public cDecoderListFilterOf<I2CFilterBlob> {
public:
    cI2CFilter(PAProtocolInstance* instance, cPAI2C_FWData* decoder);

    // Null resets the filter.
    bool setFilter(const void* blob, int which) override;
    // Judged with the decoder's 10-bit flag; without a decoder, kept.
    bool matchRecord(const PAReportRecord& record) const override;
    // The test on one record; tenBitRecord is the decoder's flag.
    bool matchRecord(const PAReportRecord& record, bool tenBitRecord) const;

private:
    cPAI2C_FWData* m_decoder;
};
