#pragma once
// Settings of the PMBus module: the SMBus family's 160-byte settings blob,
// the 536-byte capture set-up sent to the instrument, the LA decode
// descriptor and the two report column layouts.
#include "engine/pa/protocols/smbus/cSMBusParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kPMBusProtocolCode = 119;
// The trigger id of the module's command holder.
constexpr int kPMBusTriggerId = 28;

using PMBusSettingsBlob = SMBusFamilyBlob;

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
