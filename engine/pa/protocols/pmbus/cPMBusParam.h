#pragma once
// Settings of the PMBus module: the 160-byte settings blob (common header,
// then the PMBus fields, laid out as the SMBus blob), the 536-byte capture
// set-up sent to the instrument, the LA decode descriptor and the two report
// column layouts.
#include "engine/pa/protocols/smbus/cSMBusParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kPMBusProtocolCode = 119;
// The trigger id of the module's command holder.
constexpr int kPMBusTriggerId = 28;

struct PMBusSettingsBlob {
    PAParamHeader header;   // 0
    qint32 modeExponent;    // 120: always 5
    qint32 sckChannel;      // 124
    qint32 sdaChannel;      // 128
    qint32 addressMode;     // 132: 0 7-bit, 1 8-bit with the R/W bit
    qint32 pecEnabled;      // 136
    quint8 clockStretching; // 140: the page's "Clock Stretching" box
    quint8 reportStretch;   // 141
    quint8 timeoutCheck;    // 142
    quint8 reserved143;
    qint32 timeoutNs;      // 144
    quint8 violationCheck; // 148
    quint8 reserved149[3];
    qint32 samplePeriodNs; // 152
    quint8 reserved156[4];
};
PA_BLOB_LAYOUT(PMBusSettingsBlob, 160, PA_FIELD_AT(modeExponent, 120), PA_FIELD_AT(sckChannel, 124),
               PA_FIELD_AT(sdaChannel, 128), PA_FIELD_AT(addressMode, 132), PA_FIELD_AT(pecEnabled, 136),
               PA_FIELD_AT(clockStretching, 140), PA_FIELD_AT(reportStretch, 141),
               PA_FIELD_AT(timeoutCheck, 142), PA_FIELD_AT(timeoutNs, 144), PA_FIELD_AT(violationCheck, 148),
               PA_FIELD_AT(samplePeriodNs, 152));

constexpr int kPMBusDeviceSetupSize = 536;
constexpr int kPMBusDescriptorSize = kPALADescriptorSize;

static_assert(kPMBusDeviceSetupSize == kSMBusDeviceSetupSize && kPMBusDescriptorSize == kSMBusDescriptorSize,
              "PMBus takes the SMBus family's set-up and descriptor");

class cPMBusParam : public cSMBusFamilyParam<PMBusSettingsBlob> {
public:
    cPMBusParam();

    // One 390-byte descriptor; nameOut, when given, points at a text buffer
    // that gets "PMBus" (6 bytes). 0 without room for the descriptor. The
    // capture set-up is 536 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    void normalize() override;
    void buildDescriptor(quint8* out) const override;
};

// The report layout of an addressing mode: 8-bit for 1, else 7-bit.
const PAColumnInfo* pmbusColumnTable(int addressMode);
// {7, 0, 1, 2, 3, 4, 5, 6}
extern const int kPMBusColumnOrder[8];
