#pragma once
// Settings of the USB 1.1 module: the 136-byte settings blob (common header,
// then the USB fields), the 516-byte capture set-up sent to the instrument,
// the LA decoder descriptor, the report column layout, the record types of
// the PIDs and their names.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

struct PAColumnInfo;
class QString;

constexpr int kUSB11ProtocolCode = 111;

struct USB11SettingsBlob {
    PAParamHeader header; // 0
    qint32 setupShift;    // 120: set-up byte 112 is 1 << this
    qint32 fullSpeed;     // 124: 1 full speed, 0 low speed
    qint32 dpChannel;     // 128: LA channel of D+ ("Dp")
    qint32 dnChannel;     // 132: LA channel of D- ("Dn")
};
PA_BLOB_LAYOUT(USB11SettingsBlob, 136, PA_FIELD_AT(setupShift, 120), PA_FIELD_AT(fullSpeed, 124),
               PA_FIELD_AT(dpChannel, 128), PA_FIELD_AT(dnChannel, 132));

constexpr int kUSB11DeviceConfigSize = 516;
constexpr int kUSB11DescriptorSize = kPALADescriptorSize;

class cUSB11Param : public cOneDescriptorParamOf<cUSB11Param, USB11SettingsBlob, kUSB11DeviceConfigSize,
                                                 kUSB11DescriptorSize> {
public:
    cUSB11Param();

    void setDefaults() override;
    // The set-up bytes into out (516 bytes).
    void fillDeviceConfig(quint8* out);
    void buildDescriptor(quint8* out) const;
    // The bus rate, with the speed and the sample rate it implies: up to
    // 2 Mbit/s low speed sampled at 100 MHz, above it full speed at 200 MHz.
    void setBusRate(int rate);
};

struct USB11RatePreset {
    const char* text; // kbit/s
    int rate;
};
// "12000" and "1500", ended by {"0", 0}.
extern const USB11RatePreset usb11DataRatePresets[];

// Report layout (7 columns) and its order {5, 0, 1, 2, 3, 4}.
const PAColumnInfo* usb11ColumnTable();
extern const int kUSB11ColumnOrder[6];

// How a packet's cells are filled.
enum USB11Handler { kUSB11Token, kUSB11Data, kUSB11Handshake };

// The record type of a PID byte (0..9, SOF, IN, OUT, SETUP, DATA0, DATA1,
// ACK, NACK, STALL, PRE), -1 when it is none of them; how its cells are
// filled, and its name.
int usb11PidType(int pid);
USB11Handler usb11PidHandler(int type);
const char* usb11PidTypeName(int type);

// Record types past the PID table.
constexpr int kUSB11InvalidPidType = 10;
constexpr int kUSB11EopType = 11;

// The names of the 12 record types; an empty text for any other type.
QString usb11RecordTypeText(int type);
