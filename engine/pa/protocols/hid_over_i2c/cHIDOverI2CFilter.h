#pragma once
// The HID over I2C record filter: hides descriptor records, the records that
// are not, and whole read or write transactions. A transaction's field
// records carry no RW cell, so the direction of the last record that had one
// carries over while the report is walked in order.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

struct HIDOverI2CFilterBlob {
    PAFilterHeader header; // size 64, enable
    quint8 reserved[32];
    qint32 hideHidDescriptor;       // 40
    qint32 hideNonHidDescriptor;    // 44
    qint32 hideReportDescriptor;    // 48
    qint32 hideNonReportDescriptor; // 52
    qint32 hideWrite;               // 56: 3 hides writes
    qint32 hideRead;                // 60: 2 hides reads
};
PA_BLOB_LAYOUT(HIDOverI2CFilterBlob, 64, PA_FIELD_AT(hideHidDescriptor, 40),
               PA_FIELD_AT(hideNonReportDescriptor, 52), PA_FIELD_AT(hideWrite, 56),
               PA_FIELD_AT(hideRead, 60));

class cHIDOverI2CFilter : public cDecoderListFilterOf<HIDOverI2CFilterBlob> {
public:
    cHIDOverI2CFilter(PAProtocolInstance* instance, cPAFWData* decoder);

    // Null resets the blob; either way the carried direction starts again.
    bool setFilter(const void* blob, int which) override;
    bool matchRecord(const PAReportRecord& record) const override;

    int lastDirection() const { return m_lastDirection; }

private:
    // 0, 2 (read) or 3 (write); the hiding worker walks records in order.
    mutable int m_lastDirection = 0;
};

// Whether a Field text names a field of the HID descriptor.
bool hidIsDescriptorField(const char* text, int n);
