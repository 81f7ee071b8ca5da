#pragma once
// Settings of the SMBus module: the 160-byte settings blob (common header,
// then the SMBus fields), the 536-byte capture set-up sent to the
// instrument, the LA decode descriptor and the two report column layouts.
#include "engine/pa/framework/PABlobBytes.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/triggers/ClkStretchSettings.h"

#include <cstddef>
#include <cstring>

struct PAColumnInfo;

constexpr int kSMBusProtocolCode = 118;
// The trigger id of the module's command holder.
constexpr int kSMBusTriggerId = 27;

struct SMBusSettingsBlob {
    PAParamHeader header;   // 0
    qint32 busMode;         // 120: 1..5, always 5 from the page
    qint32 sckChannel;      // 124
    qint32 sdaChannel;      // 128
    qint32 addressMode;     // 132: 0 7-bit, 1 8-bit with the R/W bit
    qint32 pecCheck;        // 136
    quint8 clockStretching; // 140: the page's "Clock Stretching" box
    quint8 stretchCheck;    // 141
    quint8 timeoutCheck;    // 142
    quint8 reserved143;
    qint32 timeoutNs;      // 144
    quint8 violationCheck; // 148
    quint8 reserved149[3];
    qint32 samplePeriodNs; // 152
    quint8 reserved156[4];
};
static_assert(sizeof(SMBusSettingsBlob) == 160, "the SMBus settings blob is 160 bytes");
static_assert(offsetof(SMBusSettingsBlob, busMode) == 120 && offsetof(SMBusSettingsBlob, sckChannel) == 124 &&
                  offsetof(SMBusSettingsBlob, sdaChannel) == 128 &&
                  offsetof(SMBusSettingsBlob, addressMode) == 132 &&
                  offsetof(SMBusSettingsBlob, pecCheck) == 136 &&
                  offsetof(SMBusSettingsBlob, clockStretching) == 140 &&
                  offsetof(SMBusSettingsBlob, stretchCheck) == 141 &&
                  offsetof(SMBusSettingsBlob, timeoutCheck) == 142 &&
                  offsetof(SMBusSettingsBlob, timeoutNs) == 144 &&
                  offsetof(SMBusSettingsBlob, violationCheck) == 148 &&
                  offsetof(SMBusSettingsBlob, samplePeriodNs) == 152,
              "SMBus settings blob layout");

constexpr int kSMBusDeviceSetupSize = 536;
constexpr int kSMBusDescriptorSize = 390;
// The protocol fields behind the header are never longer than this.
constexpr int kSMBusMaxProtocolPart = 40;

// Whether a settings blob from outside has a size, header tag and header
// length a blob of at most `capacity` bytes of the SMBus family can have
// (SMBus and PMBus share the layout); only then may its bytes be used.
bool smbusFamilyBlobBounded(const void* blob, int capacity);

// The settings of the SMBus family, which shares one layout under each
// module's own field names: a blob from outside is bounded before the base
// rule takes it and normalised after; one descriptor; one capture set-up.
template <class Blob> class cSMBusFamilyParam : public cProtocolParamOf<Blob> {
public:
    // A null blob restores the defaults (true). A refused blob changes nothing.
    bool setParam(const void* blob) override {
        if (!blob) {
            this->setDefaults();
            return true;
        }
        if (!smbusFamilyBlobBounded(blob, int(sizeof(Blob))) || !cProtocolParam::setParam(blob))
            return false;
        normalize();
        return true;
    }
    // Out-of-range fields corrected in place.
    virtual void normalize() = 0;
    virtual void buildDescriptor(quint8* out) const = 0;

protected:
    // Normalises, then the one descriptor and the decoder name; 0 without
    // room for the descriptor.
    int answerDescriptor(void* out, unsigned len, int** nameOut, const char* name) {
        normalize();
        quint8 d[kSMBusDescriptorSize];
        buildDescriptor(d);
        cProtocolParam::writeNameSlot(nameOut, 0, name);
        if (!out || len < unsigned(kSMBusDescriptorSize))
            return 0;
        std::memcpy(out, d, sizeof d);
        return 1;
    }
    // The set-up: the SCK and SDA channel masks, the clock-stretch word as
    // the I2C-family triggers carry it at 112 (the time-out written whether
    // or not its check is on), the mode byte 1 << mode at 116.
    void fillSetup(int sck, int sda, bool stretchCheck, bool timeoutCheck, bool violationCheck,
                   qint32 timeoutNs, int mode) {
        std::memset(m_setup, 0, sizeof m_setup);
        this->appendChannelMask(sck, reinterpret_cast<quint16*>(m_setup));
        this->appendChannelMask(sda, nullptr);
        const quint32 period = quint32(qMax<qint64>(1, blobSamplePeriodNs(this->sampleRate())));
        PABlobBytes::putU32(m_setup, 112,
                            clkStretchWord(clkStretchFlags(stretchCheck, timeoutCheck, violationCheck),
                                           clkStretchTicks(quint32(timeoutNs), period)));
        m_setup[116] = quint8(1u << mode);
    }

    quint8 m_setup[kSMBusDeviceSetupSize] = {};
};

class cSMBusParam : public cSMBusFamilyParam<SMBusSettingsBlob> {
public:
    cSMBusParam();

    bool getPortSelection(char* out, int len) override;
    // One 390-byte descriptor; nameOut, when given, points at a text buffer
    // that gets "SMBus" (6 bytes). 0 without room for the descriptor.
    int getLADecodeSettings(PAProtocolInstance* instance, void* out, unsigned len, int** nameOut,
                            void* extra) override;

    void setDefaults() override;
    // Also recomputes the sample period.
    void normalize() override;
    // Normalises, then fills the work area and returns it (536 bytes).
    const quint8* fillDeviceSetup();
    // The 536-byte capture set-up, as new[] bytes the caller frees.
    quint8* buildDeviceConfig();
    void buildDescriptor(quint8* out) const override;
};

// The report layout of an addressing mode: 8-bit for 1, else 7-bit.
const PAColumnInfo* smbusColumnTable(int addressMode);
// {7, 0, 1, 2, 3, 4, 5, 6}
extern const int kSMBusColumnOrder[8];
