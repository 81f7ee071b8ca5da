#pragma once
// The SPI record filter: hides the SDI or the SDO records, and per channel a
// pattern of word values hides the records holding one of them (with Not:
// the records holding none of them).
#include "engine/pa/framework/cProtocolFilter.h"

#include <QString>
#include <cstddef>

class cPASPI_FWData;
class PAReportRecord;

constexpr int kSPIPatternValues = 128;

struct SPIFilterBlob {
    PAFilterHeader header; // size 1084, enable
    quint8 reserved8[36];
    qint32 sdiValues[kSPIPatternValues]; // 44
    qint32 sdoValues[kSPIPatternValues]; // 556
    qint32 sdiCount;                     // 1068
    qint32 sdoCount;                     // 1072
    quint8 sdiOn;                        // 1076
    quint8 sdoOn;                        // 1077
    quint8 sdiNot;                       // 1078
    quint8 sdoNot;                       // 1079
    qint32 hideChannel;                  // 1080: 0 none, 1 SDI records, 2 SDO records
};
PA_BLOB_LAYOUT(SPIFilterBlob, 1084, PA_FIELD_AT(sdiValues, 44), PA_FIELD_AT(sdoValues, 556),
               PA_FIELD_AT(sdiCount, 1068), PA_FIELD_AT(sdoCount, 1072), PA_FIELD_AT(sdiOn, 1076),
               PA_FIELD_AT(sdoOn, 1077), PA_FIELD_AT(sdiNot, 1078), PA_FIELD_AT(sdoNot, 1079),
               PA_FIELD_AT(hideChannel, 1080));

class cSPIFilter : public cDecoderListFilterOf<SPIFilterBlob> {
public:
    cSPIFilter(PAProtocolInstance* instance, cPASPI_FWData* decoder);

    // The data bytes of the record are compared, not the element-size byte
    // in front of them; a stored value count outside 0-128 reads as bounded.
    bool matchRecord(const PAReportRecord& record) const override;

    // The pattern texts the filter panel last applied (not part of the blob).
    QString sdiText, sdoText;
};
