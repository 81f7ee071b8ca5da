#pragma once
// Settings of the 10BASE-T1S module: the 208-byte settings blob (common
// header, then the T1S part), the 538-byte device set-up built through the
// protocol trigger command of id 48, and the LA decoder descriptor.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

constexpr int kXBaseT1SProtocolCode = 0x1100514;
constexpr int kXBaseT1STriggerId = 48;
constexpr int kXBaseT1SCommandSize = 536;
constexpr int kXBaseT1SDeviceConfigSize = 538;
constexpr int kXBaseT1SDescriptorSize = kPALADescriptorSize;
constexpr int kXBaseT1SSettingsSize = 11;
constexpr int kXBaseT1SConditionSize = 52;
// The channel of the signal on the dedicated 10BASE-T1S port.
constexpr int kXBaseT1SPortChannel = 15;
// Marker of the capture worker's set-up call; the other one counts the
// condition only when the event condition is on.
constexpr int kXBaseT1SWorkerMarker = 0x12349878;
constexpr int kXBaseT1SEventOnlyMarker = 0x12349876;

// t1sTriggerFlags: bits 0..12 the conditions of the settings bytes, bit 13
// the event condition.
constexpr quint32 kXBaseT1SConditionBits = 0x1FFF;
constexpr quint32 kXBaseT1SEventTrigger = 1u << 13;

struct XBaseT1SSettingsBlob {
    PAParamHeader header;       // 0
    qint32 reserved120;         // 120
    qint32 t1sPreambleMax;      // 124
    qint32 t1sPreambleMin;      // 128
    qint32 t1sRefPos1;          // 132: picoseconds
    qint32 t1sRefPos2;          // 136: picoseconds
    qint32 t1sChannel;          // 140
    quint32 t1sTriggerFlags;    // 144
    quint8 t1sEventTrigValid;   // 148
    quint8 t1sEventTrigger[52]; // 149: kept and sent unchanged
    quint8 reserved201[7];
};
PA_BLOB_LAYOUT(XBaseT1SSettingsBlob, 208, PA_FIELD_AT(t1sPreambleMax, 124), PA_FIELD_AT(t1sPreambleMin, 128),
               PA_FIELD_AT(t1sRefPos1, 132), PA_FIELD_AT(t1sRefPos2, 136), PA_FIELD_AT(t1sChannel, 140),
               PA_FIELD_AT(t1sTriggerFlags, 144), PA_FIELD_AT(t1sEventTrigValid, 148),
               PA_FIELD_AT(t1sEventTrigger, 149), PA_FIELD_AT(reserved201, 201));

class cXBaseT1SParam : public cProtocolParamOf<XBaseT1SSettingsBlob> {
public:
    cXBaseT1SParam();

    void setDefaults() override;
    // The base's size rules; a blob whose sample rate gives no whole tick
    // (0, or above 10^12 Hz) is a settings error and leaves the settings.
    bool takeParam(const void* blob) override;
    // One descriptor over the signal channel; the name "10Base_T1S" is
    // written even without room.
    int getLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                            void* extra) override;

    // The sample period in whole picoseconds; 0 for a rate that has none.
    quint64 tick() const;
    // The LA input of the signal: the port's channel or t1sChannel.
    int signalChannel() const;
    // The 11 trigger settings bytes and the 52-byte event condition.
    void triggerSettings(quint8* out) const;
    void eventCondition(quint8* out) const;
    // Builds the set-up into a new[] 538-byte block in *out (the caller
    // frees it); returns the command size, negated when no condition of
    // bits 0..12 is on, 0 when no command was built.
    int buildDeviceConfig(int marker, quint8** out);
    const quint8* deviceSetup() const { return m_deviceSetup; }

private:
    quint8 m_deviceSetup[kXBaseT1SDeviceConfigSize];
};
