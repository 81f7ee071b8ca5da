#pragma once
// Settings of the UART module: the 184-byte settings blob (common header,
// then the UART fields), the 754-byte capture set-up sent to the instrument,
// the two LA decoder descriptors (Tx, Rx), the report column layout, the
// record type names and the baud-rate presets.
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/protocols/uart/UartVocabulary.h"

#include <cstddef>

struct PAColumnInfo;
class QString;

constexpr int kUARTProtocolCode = 102;
// Written into the blob once the line-wrap fields (160-179) hold settings.
constexpr qint32 kUARTLineWrapStamp = 0x0133C9CC;

struct UARTSettingsBlob {
    PAParamHeader header;   // 0
    qint32 setupExponent;   // 120: set-up byte 129 is 1 << this
    qint32 baudRate;        // 124
    qint32 dataBitsIndex;   // 128: data bits = index + 4
    qint32 parityIndex;     // 132: None, Odd, Even, Mark, Space
    qint32 stopBitsIndex;   // 136: 1, 1.5, 2 ... 4.5 stop bits
    qint32 idlePolarity;    // 140: 0 idle high, 1 idle low
    qint32 unused144;       // 144
    qint32 lineLengthCopy;  // 148: written beside 164, never read
    qint32 txChannel;       // 152
    qint32 rxChannel;       // 156
    quint8 wrapOnIdleBreak; // 160: idle/break events and gaps end a line
    quint8 reserved161[3];
    qint32 lineLength;    // 164
    quint8 wrapOnPattern; // 168: a data pattern starts a new line
    quint8 patternPair;   // 169: the pattern is two characters
    quint8 reserved170[2];
    qint32 pattern1;      // 172
    qint32 pattern2;      // 176
    qint32 lineWrapStamp; // 180
};
PA_BLOB_LAYOUT(UARTSettingsBlob, 184, PA_FIELD_AT(setupExponent, 120), PA_FIELD_AT(baudRate, 124),
               PA_FIELD_AT(idlePolarity, 140), PA_FIELD_AT(lineLengthCopy, 148), PA_FIELD_AT(txChannel, 152),
               PA_FIELD_AT(wrapOnIdleBreak, 160), PA_FIELD_AT(lineLength, 164),
               PA_FIELD_AT(wrapOnPattern, 168), PA_FIELD_AT(patternPair, 169), PA_FIELD_AT(pattern1, 172),
               PA_FIELD_AT(lineWrapStamp, 180));

constexpr int kUARTDeviceConfigSize = 754;
constexpr int kUARTDescriptorSize = kPALADescriptorSize;

class cUARTParam : public cProtocolParamOf<UARTSettingsBlob> {
public:
    cUARTParam();

    // A null blob restores the defaults (true). Otherwise the rates are
    // derived again from the current baud rate, then the base rule loads it.
    bool takeParam(const void* blob) override;
    // nameOut and extra, when given, each point at two text buffers: the
    // decoder names ("UART(RS232)", 12 bytes) and the label names
    // ("Decode-Tx", "Decode-Rx", 10 bytes); a null buffer is skipped. The
    // capture set-up is 754 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    // Line length 8, no idle/break or pattern wrap, then the stamp: what a
    // blob from before the line-wrap fields runs with.
    void setLineWrapDefaults();
    // The Tx and Rx descriptors, 2 x 390 bytes.
    void buildDescriptors(quint8* out) const;
};

// Report layout (7 columns) and its order {7, 0, 1, ..., 6}.
const PAColumnInfo* uartColumnTable();
extern const int kUARTColumnOrder[8];

// "Tx", "Rx", "Break"; empty for any other type.
QString uartRecordTypeText(int type);

// The settings page's presets are the line's: 110 ... 921600, ended by {"", 0}.
using UARTBaudPreset = uart::BaudPreset;
inline const UARTBaudPreset* const uartBaudRatePresets = uart::kBaudPresets;
