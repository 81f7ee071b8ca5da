#pragma once
// The record filter of the 10BASE-T1S report: source and destination
// addresses, EtherType/Length and up to eight data bytes, each kept when
// equal or when different; the first criterion that drops a record decides.
#include "engine/pa/framework/cProtocolFilter.h"

class cPAFWData;

struct XBaseT1SFilterBlob {
    PAFilterHeader header; // size 128, enable
    quint8 reserved8[32];
    quint64 t1sFltSrcAddr; // 40: first address byte most significant
    qint32 t1sFltSrcExclude;
    quint8 t1sFltSrcOn;
    quint8 reserved53[3];
    quint64 t1sFltDstAddr; // 56
    qint32 t1sFltDstExclude;
    quint8 t1sFltDstOn;
    quint8 reserved69[3];
    quint32 t1sFltType; // 72
    qint32 t1sFltTypeExclude;
    quint8 t1sFltTypeOn;
    quint8 reserved81[3];
    quint32 t1sFltData[8]; // 84: one byte value a word
    qint32 t1sFltDataExclude;
    quint8 t1sFltDataOn;
    quint8 reserved121[3];
    qint32 t1sFltDataCount; // 124: 0..8
};
PA_BLOB_LAYOUT(XBaseT1SFilterBlob, 128, PA_FIELD_AT(t1sFltSrcAddr, 40), PA_FIELD_AT(t1sFltSrcOn, 52),
               PA_FIELD_AT(t1sFltDstAddr, 56), PA_FIELD_AT(t1sFltDstOn, 68), PA_FIELD_AT(t1sFltType, 72),
               PA_FIELD_AT(t1sFltTypeOn, 80), PA_FIELD_AT(t1sFltData, 84),
               PA_FIELD_AT(t1sFltDataExclude, 116), PA_FIELD_AT(t1sFltDataOn, 120),
               PA_FIELD_AT(t1sFltDataCount, 124));

class cXBaseT1SFilter : public cDecoderListFilterOf<XBaseT1SFilterBlob> {
public:
    cXBaseT1SFilter(PAProtocolInstance* instance, cPAFWData* decoder);

    // Compares the record's typed values: the addresses and EtherType of
    // its number cells (a beacon has no address, so it fails any address
    // criterion) and the payload bytes of its Data cell.
    bool matchRecord(const PAReportRecord& record) const override;
};
