#pragma once
// The I2S record filter: hides the records of one channel.
#include "engine/pa/framework/cProtocolFilter.h"

class cPAI2S_FWData;

struct I2SFilterBlob {
    PAFilterHeader header; // size 44, enable
    quint8 reserved8[32];
    qint32 hideChannel; // 40: 0 none, 1 "Right", 2 "Left"
};
PA_BLOB_LAYOUT(I2SFilterBlob, 44, PA_FIELD_AT(hideChannel, 40));

class cI2SFilter : public cDecoderListFilterOf<I2SFilterBlob> {
public:
    cI2SFilter(PAProtocolInstance* instance, cPAI2S_FWData* decoder);

    bool matchRecord(const PAReportRecord& record) const override;
};
