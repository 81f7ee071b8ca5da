#pragma once
// Settings of the SMBus module: the 160-byte settings blob (common header,
// then the SMBus fields), the 536-byte capture set-up sent to the
// instrument, the LA decode descriptor and the two report column layouts.
#include "engine/pa/framework/PABlobBytes.h"
#include "engine/pa/framework/cProtocolParam.h"
#include "engine/pa/protocols/i2c/cI2CParam.h"
#include "engine/protocols/i2c/ClkStretchSettings.h"

#include <cstddef>
#include <cstring>

struct PAColumnInfo;

constexpr int kSMBusProtocolCode = 118;
// The trigger id of the module's command holder.
constexpr int kSMBusTriggerId = 27;

// The settings blob of the SMBus family: SMBus and PMBus write the same
// layout.
struct SMBusFamilyBlob {
    PAParamHeader header;   // 0
    qint32 busMode;         // 120: SMBus 1..5, always 5 from the page; PMBus's mode exponent, always 5
    qint32 sckChannel;      // 124
    qint32 sdaChannel;      // 128
    qint32 addressMode;     // 132: 0 7-bit, 1 8-bit with the R/W bit
    qint32 pecCheck;        // 136
    quint8 clockStretching; // 140: the page's "Clock Stretching" box
    quint8 stretchCheck;    // 141: stretches reported
    quint8 timeoutCheck;    // 142
    quint8 reserved143;
    qint32 timeoutNs;      // 144
    quint8 violationCheck; // 148
    quint8 reserved149[3];
    qint32 samplePeriodNs; // 152
    quint8 reserved156[4];
};
PA_BLOB_LAYOUT(SMBusFamilyBlob, 160, PA_FIELD_AT(busMode, 120), PA_FIELD_AT(sckChannel, 124),
               PA_FIELD_AT(sdaChannel, 128), PA_FIELD_AT(addressMode, 132), PA_FIELD_AT(pecCheck, 136),
               PA_FIELD_AT(clockStretching, 140), PA_FIELD_AT(stretchCheck, 141),
               PA_FIELD_AT(timeoutCheck, 142), PA_FIELD_AT(timeoutNs, 144), PA_FIELD_AT(violationCheck, 148),
               PA_FIELD_AT(samplePeriodNs, 152));
using SMBusSettingsBlob = SMBusFamilyBlob;

constexpr int kSMBusDeviceSetupSize = 536;
constexpr int kSMBusDescriptorSize = kPALADescriptorSize;
// The protocol fields behind the header are never longer than this.
constexpr int kSMBusMaxProtocolPart = 40;

// Whether a settings blob from outside has a size, header tag and header
// length a blob of at most `capacity` bytes of the SMBus family can have
// (SMBus and PMBus share the layout); only then may its bytes be used.
bool smbusFamilyBlobBounded(const void* blob, int capacity);

// The settings of the SMBus family, one blob layout for both modules: a blob
// from outside is bounded before the base rule takes it and normalised
// after; one descriptor; one capture set-up.
template <class Blob> class cSMBusFamilyParam : public cProtocolParamOf<Blob> {
public:
    // A refused blob changes nothing.
    bool takeParam(const void* blob) override {
        if (!smbusFamilyBlobBounded(blob, int(sizeof(Blob))) || !cProtocolParam::setParam(blob))
            return false;
        normalize();
        return true;
    }
    // Out-of-range fields corrected in place.
    virtual void normalize() = 0;
    virtual void buildDescriptor(quint8* out) const = 0;

protected:
    // The module's command holder for its trigger id.
    explicit cSMBusFamilyParam(int triggerId) {
        this->m_paramBuffer = new ParamBuffer;
        this->m_paramBuffer->init(triggerId);
    }
    // A zeroed blob with the I2C family's header defaults, the clock on
    // channel 14, data on 15 and the mode field at 5.
    Blob& familyDefaults() {
        Blob& s = this->resetBlob();
        setI2CFamilyHeaderDefaults(this);
        s.busMode = 5;
        s.sckChannel = 14;
        s.sdaChannel = 15;
        return s;
    }
    // The corrections both modules make; the mode field is 5 when outside
    // modeLow..modeHigh.
    void normalizeFamily(int modeLow, int modeHigh) {
        using PABlobBytes::flag;
        Blob& s = this->m_settings;
        s.header.extPort = flag(s.header.extPort);
        if (s.header.sampleRate == 0)
            this->setSampleRate(kI2CDefaultSampleRate);
        if (s.busMode < modeLow || s.busMode > modeHigh)
            s.busMode = 5;
        if (s.sckChannel < 0 || s.sckChannel > 15)
            s.sckChannel = 0;
        if (s.sdaChannel < 0 || s.sdaChannel > 15)
            s.sdaChannel = 1;
        if (s.addressMode < 0 || s.addressMode > 1)
            s.addressMode = 0;
        s.pecCheck = s.pecCheck ? 1 : 0;
        s.clockStretching = flag(s.clockStretching);
        s.stretchCheck = flag(s.stretchCheck);
        s.timeoutCheck = flag(s.timeoutCheck);
        if (s.timeoutNs < 0)
            s.timeoutNs = 0;
        s.violationCheck = flag(s.violationCheck);
    }
    // Normalises, then the one descriptor and the decoder name; 0 without
    // room for the descriptor.
    int answerDescriptor(void* out, unsigned len, int** nameOut, const char* name) {
        normalize();
        return cProtocolParam::answerOneDescriptor(out, len, nameOut, name, kSMBusDescriptorSize,
                                                   [this](quint8* d) { buildDescriptor(d); });
    }
    // Normalises, then the set-up into the work area.
    const quint8* fillFamilySetup() {
        normalize();
        const Blob& s = this->m_settings;
        fillSetup(s.sckChannel, s.sdaChannel, s.stretchCheck, s.timeoutCheck, s.violationCheck, s.timeoutNs,
                  s.busMode);
        return m_setup;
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
    // that gets "SMBus" (6 bytes). 0 without room for the descriptor. The
    // capture set-up is 536 bytes.
    PA_PROTOCOL_PARAM_OPERATIONS;
    // Also recomputes the sample period.
    void normalize() override;
    // Normalises, then fills the work area and returns it (536 bytes).
    const quint8* fillDeviceSetup();
    void buildDescriptor(quint8* out) const override;
};

// The report layout of an addressing mode: 8-bit for 1, else 7-bit.
const PAColumnInfo* smbusColumnTable(int addressMode);
// {7, 0, 1, 2, 3, 4, 5, 6}
extern const int kSMBusColumnOrder[8];
