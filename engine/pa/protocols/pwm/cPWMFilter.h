#pragma once
// The PWM module keeps no records to filter: its blob is the bare header and
// every record passes.
#include "engine/pa/framework/cProtocolFilter.h"

struct PWMFilterBlob {
    PAFilterHeader header; // size 40, enable 0
    quint8 reserved8[32];
};
PA_BLOB_LAYOUT(PWMFilterBlob, 40, PA_FIELD_AT(reserved8, 8));

class cPWMFilter : public cProtocolFilter {
public:
    explicit cPWMFilter(PAProtocolInstance* instance);
    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }
    PWMFilterBlob& blob() { return m_filter; }

private:
    PWMFilterBlob m_filter;
};
