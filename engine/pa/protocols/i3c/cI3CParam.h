#pragma once
// Settings of the I3C module: the 216-byte settings blob (common header, then
// the I3C fields), the capture set-up record sent to the instrument, the LA
// decoder descriptor, and the two report column layouts with the switch
// between them.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

class QString;

struct PAColumnInfo;

constexpr int kI3CProtocolCode = 125;

struct I3CSettingsBlob {
    PAParamHeader header; // 0; layoutSelector (14) is the column-layout marker
    qint32 setupShift;    // 120: set-up byte 116 is 1 << this
    qint32 sclChannel;    // 124
    qint32 sdaChannel;    // 128
    // 132: "I3C Packet", "TE0" to "TE5", "CRC", "Parity", "Preamble", "Read NACK"
    quint8 triggerOn[11];
    quint8 packetConditionSet;  // 143
    quint8 packetCondition[18]; // 144: two 64-bit words and a 16-bit word
    quint8 reserved162[2];
    quint8 staticAddresses[32]; // 164: kept for "I3C_StatAddr.bin"
    qint32 rateIndex;           // 196: into {4 MHz, 10 MHz, 200 MHz}
    quint8 reserved200[5];      // 200 and 204 are LA-decode options
    quint8 option205;           // 205
    quint8 reserved206[2];
    qint32 startupMode; // 208: 0 SDR, 1 I2C, 2 HDR-DDR, 3 HDR-TSP, 4 HDR-TSL
    quint8 reserved212[4];
};
PA_BLOB_LAYOUT(I3CSettingsBlob, 216, PA_FIELD_AT(setupShift, 120), PA_FIELD_AT(sdaChannel, 128),
               PA_FIELD_AT(triggerOn, 132), PA_FIELD_AT(packetConditionSet, 143),
               PA_FIELD_AT(packetCondition, 144), PA_FIELD_AT(staticAddresses, 164),
               PA_FIELD_AT(rateIndex, 196), PA_FIELD_AT(option205, 205), PA_FIELD_AT(startupMode, 208));

constexpr int kI3CDeviceConfigSize = 536;
constexpr int kI3CLADecodeDescriptorSize = kPALADescriptorSize;
// The markers from which on the current layout is shown, and the one a
// capture start writes.
constexpr quint8 kI3CCurrentLayoutMarker = 2;

class cI3CParam : public cProtocolParamOf<I3CSettingsBlob> {
public:
    cI3CParam();

    // The LA decode settings read up to six custom static addresses from
    // "I3C_CustomStaticAddr.bin" in the working folder; nameOut, when given,
    // receives "I3C". The capture set-up record is 536 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;

    // The I3C decoder's quick set-up record, which MCTP over I3C hands over
    // too: up to six static addresses, the flags and the SCL and SDA channels.
    static void writeDecoderDescriptor(quint8* d, const quint8* addresses, int count, quint16 flags,
                                       quint16 scl, quint16 sda);
};

// Up to six custom static addresses (bytes 8 to 119, others skipped) from
// "I3C_CustomStaticAddr.bin" in folder; 0 without the file or a folder.
int i3cReadCustomStaticAddresses(const QString& folder, quint8 out[6]);
// The 390-byte LA decoder descriptor of the settings, with the custom
// static addresses of folder.
void i3cLADecodeDescriptor(const I3CSettingsBlob& settings, const QString& folder, quint8* out);

// The layout with "End" (marker 2 or more) and the earlier one with "Stop".
const PAColumnInfo* i3cCurrentColumns();
const PAColumnInfo* i3cEarlierColumns();
const PAColumnInfo* i3cColumnsForMarker(quint8 marker);
// The layout in use by every I3C window of the process; new windows take it.
const PAColumnInfo* i3cColumnsInUse();
void setI3CColumnsInUse(const PAColumnInfo* table);
// {7, 0, 1, 2, 3, 4, 5, 7}
extern const int kI3CColumnOrder[8];
