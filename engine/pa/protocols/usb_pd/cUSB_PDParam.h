#pragma once
// Settings of the USB Power Delivery module: the 400-byte settings blob
// (common header, then the CC channels, options and the SVIDs seen in the
// last capture), the 562-byte capture set-up and the LA decoder descriptor.
#include "engine/pa/framework/cProtocolParam.h"

#include <QMutex>
#include <cstddef>

constexpr int kUSBPDSvidCapacity = 64;

struct USBPDSettingsBlob {
    PAParamHeader header; // 0
    qint32 setupExponent; // 120: set-up byte 114 is (1 << this) | 2
    qint32 cc1Channel;    // 124
    qint32 cc2Channel;    // 128
    quint8 show5b;        // 132: "Show 5b value" (LA descriptor)
    quint8 decodeVdm;     // 133: decode VDMs and collect their SVIDs
    quint8 reserved134[2];
    qint32 svids[kUSBPDSvidCapacity]; // 136: in order of first appearance
    qint32 svidCount;                 // 392
    quint8 reserved396[4];
};
PA_BLOB_LAYOUT(USBPDSettingsBlob, 400, PA_FIELD_AT(setupExponent, 120), PA_FIELD_AT(cc1Channel, 124),
               PA_FIELD_AT(cc2Channel, 128), PA_FIELD_AT(show5b, 132), PA_FIELD_AT(decodeVdm, 133),
               PA_FIELD_AT(svids, 136), PA_FIELD_AT(svidCount, 392));

constexpr int kUSBPDDeviceConfigSize = 562;
constexpr int kUSBPDDescriptorSize = kPALADescriptorSize;
// A buffer of at least this many bytes takes the descriptor's first half.
constexpr int kUSBPDShortDescriptorSize = 195;

class cUSB_PDParam : public cProtocolParamOf<USBPDSettingsBlob> {
public:
    cUSB_PDParam();

    // Null restores the defaults (true); otherwise the base rule loads it.
    // Both take blobMutex().
    bool setParam(const void* blob) override;
    // nameOut and extra, when given, each point at one text buffer: the
    // decoder name "USB PD" and the label name "Decode"; a null one is
    // skipped. The capture set-up is 562 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    void buildDescriptor(quint8* out) const;
    // The SVIDs of a finished capture into the blob (at most 64 kept).
    void storeSeenSvids(const qint32* svids, int count);

    // The capture worker writes the SVID list at capture end while a settings
    // page may be editing the blob: both hold this lock.
    QMutex* blobMutex() { return &m_blobMutex; }

private:
    QMutex m_blobMutex;
};
