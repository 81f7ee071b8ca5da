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
PA_BLOB_LAYOUT(MODBUSSettingsBlob, 200, PA_FIELD_AT(portModeCode, 120), PA_FIELD_AT(baudRate, 124),
               PA_FIELD_AT(frameMode, 128), PA_FIELD_AT(dataBitsCode, 132), PA_FIELD_AT(parity, 136),
               PA_FIELD_AT(stopBits, 140), PA_FIELD_AT(polarity, 144), PA_FIELD_AT(txChannel, 152),
               PA_FIELD_AT(rxChannel, 156), PA_FIELD_AT(blockLength, 168), PA_FIELD_AT(splitOnPattern, 172),
               PA_FIELD_AT(patternPair, 173), PA_FIELD_AT(patternA, 176), PA_FIELD_AT(patternB, 180),
               PA_FIELD_AT(blockStamp, 184), PA_FIELD_AT(reserved188, 188),
               PA_FIELD_AT(responseTimeoutMs, 192), PA_FIELD_AT(fourWire, 196));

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
