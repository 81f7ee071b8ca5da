#pragma once
// Settings of the MCTP module (both rows, over SMBus/I2C and over I3C): the
// 392-byte settings record (common header, then the MCTP fields), the
// 536-byte capture set-up, the two LA decode descriptors and the two report
// layouts (packets and messages).
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kMCTPOverSMBusCode = 0x1100578;
constexpr int kMCTPOverI3CCode = 0x11005AA;
// transportVariant
constexpr int kMCTPVariantI3C = 1;
constexpr int kMCTPVariantSMBus = 2;

struct MCTPSettings {
    PAParamHeader header;       // 0
    qint32 transportVariant;    // 120: 1 over I3C, 2 over SMBus/I2C
    qint32 captureEngine;       // 124: set-up byte 116 is 1 << this
    qint32 sclChannel;          // 128
    qint32 sdaChannel;          // 132
    quint8 triggerOn[11];       // 136
    quint8 packetConditionSet;  // 147
    quint8 packetCondition[18]; // 148
    quint8 reserved166[2];
    quint8 staticAddrBlock[32]; // 168
    qint32 sampleRateIndex;     // 200
    quint8 reserved204[8];
    qint32 startupMode;           // 212
    quint8 staticI2CAddrMap[16];  // 216: bit a % 8 of byte a / 8
    quint8 mctpAddrMap[16];       // 232
    quint8 addrKindOverride[128]; // 248: 1 I3C binding, 2 SMBus binding
    qint32 spdmSignatureSize;     // 376
    qint32 spdmHashCount;         // 380
    qint32 spdmExtAsymCount;      // 384
    qint32 spdmExtHashCount;      // 388
};
PA_BLOB_LAYOUT(MCTPSettings, 392, PA_FIELD_AT(transportVariant, 120), PA_FIELD_AT(captureEngine, 124),
               PA_FIELD_AT(sclChannel, 128), PA_FIELD_AT(sdaChannel, 132), PA_FIELD_AT(triggerOn, 136),
               PA_FIELD_AT(packetConditionSet, 147), PA_FIELD_AT(packetCondition, 148),
               PA_FIELD_AT(staticAddrBlock, 168), PA_FIELD_AT(sampleRateIndex, 200),
               PA_FIELD_AT(startupMode, 212), PA_FIELD_AT(staticI2CAddrMap, 216),
               PA_FIELD_AT(mctpAddrMap, 232), PA_FIELD_AT(addrKindOverride, 248),
               PA_FIELD_AT(spdmSignatureSize, 376), PA_FIELD_AT(spdmExtHashCount, 388));

constexpr int kMCTPDeviceSetupSize = 536;
constexpr int kMCTPDescriptorSize = kPALADescriptorSize;
constexpr int kMCTPDescriptorCount = 2;
// The trigger id of the module's command holder.
constexpr int kMCTPTriggerId = 49;

// A bit of a 128-address map.
inline bool mctpMapHas(const quint8 (&map)[16], int address) {
    return address >= 0 && address < 128 && (map[address >> 3] >> (address & 7)) & 1;
}
inline void mctpMapSet(quint8 (&map)[16], int address) {
    if (address >= 0 && address < 128)
        map[address >> 3] = quint8(map[address >> 3] | (1 << (address & 7)));
}

class cMCTPParam : public cProtocolParamOf<MCTPSettings> {
public:
    cMCTPParam();

    // Null writes the defaults (keeping protocolCode). A stored record goes
    // through the base rule; a refused one changes nothing.
    bool setParam(const void* blob) override;
    // {extPort, 0}.
    bool getPortSelection(char* out, int len) override;
    // Two 390-byte descriptors ("MCTP over I3C", "I3C"); nameOut and extra,
    // when given, are arrays of two writable text buffers (decoder and label
    // names). 2, or 0 with out given and fewer than 780 bytes. The capture
    // set-up is 536 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    // Both descriptors into 780 bytes.
    void buildDescriptors(quint8* out) const;

private:
    quint8 m_setup[kMCTPDeviceSetupSize];
};

// The transport variant of a protocol code: 2 for MCTP over SMBus/I2C, else 1.
int mctpVariantOfCode(int code);

// The packet layout (16 columns) and the message layout (7 columns).
const PAColumnInfo* mctpPacketColumnTable();
const PAColumnInfo* mctpMessageColumnTable();
// {4, 0, 1, 2, 3}
extern const int kMCTPColumnOrder[5];
