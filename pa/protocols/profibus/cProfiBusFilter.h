#pragma once
// The PROFIBUS record filter: its 52-byte blob (hide or keep only each
// telegram kind) travels with the settings; the rule that reads it comes
// with the filter panel. Until then every record is kept.
#include "pa/framework/cProtocolFilter.h"

#include <cstddef>

struct ProfiBusFilterBlob {
    PAFilterHeader header; // size 52, enable
    quint8 reserved8[32];
    // 40: pairs of {hide the kind, keep only the kind} for SD1, SD2, SD3,
    // SD4 and SC.
    quint8 kindFlags[10];
    quint8 reserved50[2];
};
static_assert(sizeof(ProfiBusFilterBlob) == 52, "the PROFIBUS filter blob is 52 bytes");
static_assert(offsetof(ProfiBusFilterBlob, kindFlags) == 40, "PROFIBUS filter blob layout");

class cProfiBusFilter : public cProtocolFilter {
public:
    explicit cProfiBusFilter(PAProtocolInstance* instance);

    // Null resets the blob; otherwise one of the current size is taken.
    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    bool match(int, int) override { return true; }

    ProfiBusFilterBlob& blob() { return m_filter; }

private:
    ProfiBusFilterBlob m_filter;
    // The rule's state across the rows of one telegram.
    quint8 m_hideState = 0;
    quint8 m_keepState = 0;
};
