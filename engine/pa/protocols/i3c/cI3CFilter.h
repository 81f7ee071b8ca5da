#pragma once
// The I3C record filter: up to eight conditions on a record's frame class and
// command code. In "Show" mode only records that meet a condition stay; in
// "Hide" mode those records go.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPAI3C_FWData;
class PAReportRecord;

struct I3CFilterBlob {
    PAFilterHeader header; // size 112, enable
    quint8 reserved8[32];
    quint8 showMode; // 40: 1 "Show", 0 "Hide"
    quint8 pad41[3];
    qint32 conditionCount;     // 44: 0 to 8
    qint32 frameSelector[8];   // 48: 0 any, 1 to 5 a frame class
    qint32 commandSelector[8]; // 80: 0 any, n command code n - 1
};
PA_BLOB_LAYOUT(I3CFilterBlob, 112, PA_FIELD_AT(showMode, 40), PA_FIELD_AT(conditionCount, 44),
               PA_FIELD_AT(frameSelector, 48), PA_FIELD_AT(commandSelector, 80));

constexpr int kI3CMaxFilterConditions = 8;
// The record class byte a frame selector 1 to 5 asks for; -1 for others.
int i3cFrameSelectorClass(int selector);

class cI3CFilter : public cDecoderListFilterOf<I3CFilterBlob> {
public:
    cI3CFilter(PAProtocolInstance* instance, cPAI3C_FWData* decoder);

    // Null resets the filter to 112 zero bytes. A blob of another size, or
    // with a condition count outside 0 to 8, is refused and the old one kept.
    bool setFilter(const void* blob, int which) override;
    bool matchRecord(const PAReportRecord& record) const override;
};
