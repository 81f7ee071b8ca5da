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
static_assert(sizeof(USBPDFilterBlob) == 336, "the USB PD filter blob is 336 bytes");
static_assert(offsetof(USBPDFilterBlob, messageCodes) == 40 &&
                  offsetof(USBPDFilterBlob, messageRule) == 296 &&
                  offsetof(USBPDFilterBlob, sopKinds) == 300 && offsetof(USBPDFilterBlob, sopRule) == 332,
              "USB PD filter blob layout");

// The SOP* kind a Sequence cell begins with (0 "SOP" .. 6 "Cable Reset"),
// the name followed by a blank or ending the text; -1 for none.
int usbPdSopKindOf(const char* sequence, int n);

class cUSB_PDFilter : public cProtocolFilter {
public:
    cUSB_PDFilter(PAProtocolInstance* instance, cPAFWData* decoder);

    // Null resets the blob; otherwise one of the current size is taken.
    bool setFilter(const void* blob, int which) override;
    bool prepare(int) override { return true; }
    // The hide pass asks rows in ascending order: continuation rows follow
    // the last hidden message row.
    bool match(int recordIndex, int which) override;
    bool canMatchListed(const vQListBase<PAReportRecord>* list, int which) const override;
    bool matchListedRow(const PAReportRecord& record, quint64 row, int which) const override;

    USBPDFilterBlob& blob() { return m_filter; }

private:
    bool judge(const PAReportRecord& record, int recordIndex) const;

    USBPDFilterBlob m_filter;
    cPAFWData* m_decoder;
    mutable int m_lastHiddenRecord = -1; // none yet
};
