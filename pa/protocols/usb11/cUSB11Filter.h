#pragma once
// The USB 1.1 record filter: its 52-byte blob travels with the settings and
// capture files. Hiding by packet type comes with the filter panel; until
// then every record is kept.
#include "pa/framework/cProtocolFilter.h"

class cPAUSB11_FWData;

struct USB11FilterBlob {
    PAFilterHeader header; // size 52, enable
    quint8 fields[44];
};
static_assert(sizeof(USB11FilterBlob) == 52, "the USB 1.1 filter blob is 52 bytes");

class cUSB11Filter : public cDecoderListFilter {
public:
    cUSB11Filter(PAProtocolInstance* instance, cPAUSB11_FWData* decoder);

    bool matchRecord(const PAReportRecord&) const override { return true; }

    USB11FilterBlob& blob() { return m_filter; }

private:
    USB11FilterBlob m_filter;
};
