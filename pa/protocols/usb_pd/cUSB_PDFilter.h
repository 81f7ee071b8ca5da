#pragma once
// The USB Power Delivery record filter: its 336-byte blob travels with the
// settings; the rules that read it come with the filter panel. Until then
// every record is kept.
#include "pa/framework/cProtocolFilter.h"

struct USBPDFilterBlob {
    PAFilterHeader header; // size 336, enable
    quint8 conditions[328];
};
static_assert(sizeof(USBPDFilterBlob) == 336, "the USB PD filter blob is 336 bytes");

class cUSB_PDFilter : public cProtocolFilter {
public:
    explicit cUSB_PDFilter(PAProtocolInstance* instance);

    // Null resets the blob; otherwise one of the current size is taken.
    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }

    USBPDFilterBlob& blob() { return m_filter; }

private:
    USBPDFilterBlob m_filter;
};
