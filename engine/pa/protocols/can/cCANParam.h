#pragma once
// Settings of the CAN / CAN FD module: the 152-byte settings blob (common
// header, then the CAN fields), the 650-byte capture set-up sent to the
// instrument and the LA decoder descriptor.
#include "engine/pa/framework/cProtocolParam.h"

#include <cstddef>

constexpr int kCANProtocolCode = 104;

struct CANSettingsBlob {
    PAParamHeader header; // 0
    qint32 channel;       // 120: LA channel of the CAN signal (0..10)
    quint8 reserved124;
    quint8 reserved125[3];
    qint32 mode;  // 128: the set-up carries 1 << mode
    quint8 canFd; // 132
    quint8 reserved133[3];
    qint32 dataPhaseRate; // 136: kbit/s
    quint8 isoCrc;        // 140: ISO CAN FD (stuff count before the CRC)
    quint8 reserved141[3];
    qint32 samplePoint; // 144: percent of the bit time
    quint8 reserved148[4];
};
PA_BLOB_LAYOUT(CANSettingsBlob, 152, PA_FIELD_AT(channel, 120), PA_FIELD_AT(mode, 128),
               PA_FIELD_AT(canFd, 132), PA_FIELD_AT(dataPhaseRate, 136), PA_FIELD_AT(isoCrc, 140),
               PA_FIELD_AT(samplePoint, 144));

constexpr int kCANDeviceConfigSize = 650;
constexpr int kCANDecodeDescriptorSize = kPALADescriptorSize;

class cCANParam : public cProtocolParamOf<CANSettingsBlob> {
public:
    cCANParam();

    // A null blob restores the defaults (true); otherwise the base rule,
    // and a blob whose sample rate, bit rate or (with CAN FD) data-phase
    // rate is 0 is refused as a settings error, leaving the settings as they
    // were; settingsError() then says why.
    bool takeParam(const void* blob) override;
    bool getPortSelection(char* out, int len) override;
    // nameOut, when given, points at a text buffer that receives "CAN". The
    // set-up fills the work area and is a copy of its 650 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    const quint8* deviceConfigArea() const { return m_config; }

    void setCanFd(bool on) { m_settings.canFd = on ? 1 : 0; }
    bool isCanFd() const { return m_settings.canFd != 0; }
    void setDataPhaseRate(int kbps) { m_settings.dataPhaseRate = kbps; }
    int dataPhaseRate() const { return m_settings.dataPhaseRate; }
    void setIsoCrc(bool on) { m_settings.isoCrc = on ? 1 : 0; }
    bool isIsoCrc() const { return m_settings.isoCrc != 0; }
    void setSamplePoint(int percent) { m_settings.samplePoint = percent; }
    int samplePoint() const { return m_settings.samplePoint; }

private:
    quint8 m_config[kCANDeviceConfigSize];
};
