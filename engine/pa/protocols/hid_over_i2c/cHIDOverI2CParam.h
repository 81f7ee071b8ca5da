#pragma once
// Settings of the HID over I2C module: the 144-byte settings blob (common
// header, then the I2C port fields), the capture set-up block, the LA decoder
// descriptor and the report column layouts.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;

constexpr int kHIDOverI2CProtocolCode = 121;

struct HIDOverI2CSettingsBlob {
    PAParamHeader header; // 0
    qint32 portKind;      // 120: always 5
    qint32 sclChannel;    // 124
    qint32 sdaChannel;    // 128
    qint32 addressMode;   // 132: 0 7-bit, 1 8-bit, 2 10-bit
    qint32 reserved4;     // 136: always 4
    qint32 tenBitFlag;    // 140: the decoder's last record had a 10-bit address
};
PA_BLOB_LAYOUT(HIDOverI2CSettingsBlob, 144, PA_FIELD_AT(portKind, 120), PA_FIELD_AT(addressMode, 132),
               PA_FIELD_AT(reserved4, 136), PA_FIELD_AT(tenBitFlag, 140));

constexpr int kHIDOverI2CDeviceConfigSize = 520;

class cHIDOverI2CParam : public cProtocolParamOf<HIDOverI2CSettingsBlob> {
public:
    cHIDOverI2CParam();

    // nameOut, when given, points at a text buffer that receives "HIDoverI2C".
    // The capture set-up block is 520 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
};

// Cells of a HID over I2C record (cell i is report column i + 1).
enum HIDOverI2CCell {
    kHIDCellStatus = 0,
    kHIDCellAddress = 1,
    kHIDCellRW = 2,
    kHIDCellField = 3,
    kHIDCellInfo = 4,
};

// The report layout of an address mode (2 10-bit, 1 8-bit, else 7-bit). The
// Address column reads its cell as a number with a flag byte in bits 24-31
// (value type 5): two hex digits for 7- and 8-bit addresses, four for 10-bit
// ones, "*" after a not-acknowledged address.
const PAColumnInfo* hidOverI2CColumnTable(int addressMode);
// {5, 0, 1, 2, 3, 4}
extern const int kHIDOverI2CColumnOrder[6];
