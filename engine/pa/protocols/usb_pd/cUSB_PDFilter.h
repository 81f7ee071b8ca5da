#pragma once
// The USB Power Delivery record filter: rows of chosen SOP* kinds and of
// chosen message types are hidden, a hidden message with the continuation
// rows that follow it.
#include "engine/pa/framework/cProtocolFilter.h"

#include <cstddef>

class cPAFWData;

constexpr int kUSBPDFilterMessageSlots = 64;
constexpr int kUSBPDFilterSopSlots = 8;

struct USBPDFilterBlob {
    PAFilterHeader header; // size 336, enable
    quint8 reserved8[32];
    qint32 messageCodes[kUSBPDFilterMessageSlots]; // 40: -1 free
    quint8 messageRule;                            // 296
    quint8 reserved297[3];
    qint32 sopKinds[kUSBPDFilterSopSlots]; // 300: -1 free
    quint8 sopRule;                        // 332
    quint8 reserved333[3];
};
PA_BLOB_LAYOUT(USBPDFilterBlob, 336, PA_FIELD_AT(messageCodes, 40), PA_FIELD_AT(messageRule, 296),
               PA_FIELD_AT(sopKinds, 300), PA_FIELD_AT(sopRule, 332));

// The SOP* kind a Sequence cell begins with (0 "SOP" .. 6 "Cable Reset"),
// the name followed by a blank or ending the text; -1 for none.
int usbPdSopKindOf(const char* sequence, int n);

// Null resets the blob; otherwise one of the current size is taken.
class cUSB_PDFilter : public cDecoderListFilterOf<USBPDFilterBlob> {
public:
    cUSB_PDFilter(PAProtocolInstance* instance, cPAFWData* decoder);

    // The hide pass asks rows in ascending order: continuation rows follow
    // the last hidden message row.
    bool matchRecordAt(const PAReportRecord& record, int recordIndex) const override;
    bool matchListedRow(const PAReportRecord& record, quint64 row, int which) const override;
    // A row of no known place: no continuation of an earlier one.
    bool matchRecord(const PAReportRecord& record) const override { return matchRecordAt(record, -1); }

private:
    mutable int m_lastHiddenRecord = -1; // none yet
};
