#pragma once
// Settings of the Modbus module (RTU and ASCII over an RS-485 line): the
// 200-byte settings blob (common header, then the Modbus fields), the
// 754-byte capture set-up sent to the instrument, the LA decoder
// descriptors, the report column layout and the record type names.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;
class QString;

constexpr int kMODBUSProtocolCode = 117;
// Written by the settings page once the data-block fields (164-183) hold settings.
constexpr qint32 kMODBUSBlockStamp = 20171212;

struct MODBUSSettingsBlob {
    PAParamHeader header;     // 0
    qint32 portModeCode;      // 120: set-up byte 129 is 1 << this
    qint32 baudRate;          // 124
    qint32 frameMode;         // 128: 0 and 1 RTU, 2 ASCII
    qint32 dataBitsCode;      // 132: data bits = code + 4
    qint32 parity;            // 136: None, Odd, Even
    qint32 stopBits;          // 140: "1", "1.5", "2"
    qint32 polarity;          // 144: 0 idle high, 1 idle low
    qint32 reserved148;       // 148
    qint32 txChannel;         // 152
    qint32 rxChannel;         // 156
    quint8 reserved160[4];    // 160
    quint8 reserved164[4];    // 164
    qint32 blockLength;       // 168: data block length in units of 8 bytes
    quint8 splitOnPattern;    // 172
    quint8 patternPair;       // 173: two pattern bytes, A then B
    quint8 reserved174[2];    // 174
    qint32 patternA;          // 176
    qint32 patternB;          // 180
    qint32 blockStamp;        // 184
    quint8 reserved188;       // 188
    quint8 reserved189[3];    // 189
    qint32 responseTimeoutMs; // 192
    qint32 fourWire;          // 196: RS-485 interface, 0 two-wire, 1 four-wire
};
static_assert(sizeof(MODBUSSettingsBlob) == 200, "the Modbus settings blob is 200 bytes");
static_assert(
    offsetof(MODBUSSettingsBlob, portModeCode) == 120 && offsetof(MODBUSSettingsBlob, baudRate) == 124 &&
        offsetof(MODBUSSettingsBlob, frameMode) == 128 && offsetof(MODBUSSettingsBlob, dataBitsCode) == 132 &&
        offsetof(MODBUSSettingsBlob, parity) == 136 && offsetof(MODBUSSettingsBlob, stopBits) == 140 &&
        offsetof(MODBUSSettingsBlob, polarity) == 144 && offsetof(MODBUSSettingsBlob, txChannel) == 152 &&
        offsetof(MODBUSSettingsBlob, rxChannel) == 156 && offsetof(MODBUSSettingsBlob, blockLength) == 168 &&
        offsetof(MODBUSSettingsBlob, splitOnPattern) == 172 &&
        offsetof(MODBUSSettingsBlob, patternPair) == 173 && offsetof(MODBUSSettingsBlob, patternA) == 176 &&
        offsetof(MODBUSSettingsBlob, patternB) == 180 && offsetof(MODBUSSettingsBlob, blockStamp) == 184 &&
        offsetof(MODBUSSettingsBlob, reserved188) == 188 &&
        offsetof(MODBUSSettingsBlob, responseTimeoutMs) == 192 &&
        offsetof(MODBUSSettingsBlob, fourWire) == 196,
    "Modbus settings blob layout");

constexpr int kMODBUSDeviceConfigSize = 754;
constexpr int kMODBUSDescriptorSize = kPALADescriptorSize;

class cMODBUSParam : public cProtocolParamOf<MODBUSSettingsBlob> {
public:
    cMODBUSParam();

    // A null blob restores the defaults (true). Otherwise the rates are
    // derived again from the current baud rate, then the base rule loads
    // it; a blob whose baud, bit or sample rate is 0 is refused as a
    // settings error, leaving the settings as they were (settingsError()
    // says why).
    bool takeParam(const void* blob) override;
    // nameOut and extra, when given, point at text buffers: the decoder
    // names ("Modbus") and the label names ("Decode-Tx", "Decode-Rx"), the
    // second of each only when two descriptors are written. Returns the
    // descriptor count; a buffer of one descriptor's length takes the first.
    // The capture set-up is 754 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    // Tx and Rx on separate lines: two LA decoder descriptors.
    bool separateLines() const;
    // The descriptors (one or two of 390 bytes) into out; returns the count.
    int buildDescriptors(quint8* out) const;
};

// Report layout (9 columns) and its order {9, 0, 1, ..., 8}.
const PAColumnInfo* modbusColumnTable();
extern const int kMODBUSColumnOrder[10];

// "Tx(Break)", "Rx(Break)", "Tx(RTU)", "Rx(RTU)", "Tx(ASCII) 3Ah",
// "Rx(ASCII) 3Ah"; empty for any other type.
QString modbusRecordTypeText(int type);
