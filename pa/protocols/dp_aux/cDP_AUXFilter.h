#pragma once
// The DisplayPort AUX record filter: its 1096-byte blob travels with the
// settings; the rule that hides rows by command, address and event comes with
// the filter panel. Until then every record is kept.
#include "pa/framework/cProtocolFilter.h"

struct DPAUXFilterBlob {
    PAFilterHeader header; // size 1096, enable
    quint8 conditions[1088];
};
static_assert(sizeof(DPAUXFilterBlob) == 1096, "the DP AUX filter blob is 1096 bytes");

class cDP_AUXFilter : public cProtocolFilter {
public:
    explicit cDP_AUXFilter(PAProtocolInstance* instance);

    // Null resets the blob; otherwise one of the current size is taken.
    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }

    DPAUXFilterBlob& blob() { return m_filter; }

private:
    DPAUXFilterBlob m_filter;
};
