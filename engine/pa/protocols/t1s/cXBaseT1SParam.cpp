#include "engine/pa/protocols/t1s/cXBaseT1SParam.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr quint64 kPicosPerSecond = 1000000000000ull;

// t1sTriggerFlags bit -> settings byte and bit.
struct FlagPlace {
    quint8 byte;
    quint8 bit;
};
const FlagPlace kFlagPlaces[13] = {
    {0, 4}, // Start of Frame
    {0, 3}, // End of Frame
    {0, 0}, // BEACON
    {0, 2}, // SYNC/COMMIT
    {1, 2}, // ESDBRS
    {1, 4}, // ESDOK
    {1, 3}, // ESDHB
    {1, 1}, // ESDJAB
    {2, 3}, // Preamble Error
    {0, 1}, // SSD
    {2, 1}, // Frame Error
    {2, 0}, // FCS Error
    {2, 2}, // Not In Table
};

quint64 tickOfRate(quint64 rate) {
    return rate == 0 ? 0 : kPicosPerSecond / rate;
}
} // namespace

cXBaseT1SParam::cXBaseT1SParam() {
    std::memset(m_deviceSetup, 0, sizeof m_deviceSetup);
    m_paramBuffer = new ParamBuffer;
    m_paramBuffer->init(kXBaseT1STriggerId);
    setDefaults();
}

void cXBaseT1SParam::setDefaults() {
    XBaseT1SSettingsBlob& s = resetBlob({1600, 0x0FFF, 200000000});
    s.t1sRefPos1 = 20000;
    s.t1sRefPos2 = 60000;
}

bool cXBaseT1SParam::takeParam(const void* blob) {
    // The tick divides the reference points; the base keeps the current
    // rate for a stored 0, which here is an error.
    return takeChecked(
        blob, [] {},
        [this](quint64 storedRate) -> const char* {
            if (tickOfRate(storedRate) == 0 || tick() == 0)
                return "The 10BASE-T1S settings hold no usable sample rate.";
            return nullptr;
        });
}

quint64 cXBaseT1SParam::tick() const {
    return tickOfRate(m_settings.header.sampleRate);
}

int cXBaseT1SParam::signalChannel() const {
    return m_settings.header.extPort ? kXBaseT1SPortChannel : m_settings.t1sChannel;
}

int cXBaseT1SParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void*) {
    return answerOneDescriptor(out, len, nameOut, "10Base_T1S", kXBaseT1SDescriptorSize, [this](quint8* d) {
        // The second number is 8 bytes wide: its high word is 0.
        writeLADescriptor(d, {0x00040000u, 0x09651CDAu, 0u}, 1, {quint16(signalChannel())});
    });
}

void cXBaseT1SParam::triggerSettings(quint8* out) const {
    const XBaseT1SSettingsBlob& s = m_settings;
    std::memset(out, 0, kXBaseT1SSettingsSize);
    for (int bit = 0; bit < 13; ++bit)
        if (s.t1sTriggerFlags & (1u << bit))
            out[kFlagPlaces[bit].byte] |= quint8(1u << kFlagPlaces[bit].bit);
    out[3] = quint8((quint32(s.t1sPreambleMax) << 4) | (quint32(s.t1sPreambleMin) & 0x0F));
    // A taken blob always has a tick; the guard keeps a division by 0 out.
    const qint64 t = qint64(tick());
    if (t == 0)
        return;
    out[4] = quint8(s.t1sRefPos1 / t);
    out[5] = quint8(s.t1sRefPos2 / t);
    out[6] = quint8(100000 / t);
    out[7] = quint8(s.t1sRefPos2 / t + 1);
}

void cXBaseT1SParam::eventCondition(quint8* out) const {
    if (m_settings.t1sTriggerFlags & kXBaseT1SEventTrigger) {
        std::memcpy(out, m_settings.t1sEventTrigger, kXBaseT1SConditionSize);
        return;
    }
    std::memset(out, 0, kXBaseT1SConditionSize);
    out[17] = 1;
}

int cXBaseT1SParam::buildDeviceConfig(int marker, quint8** out) {
    const XBaseT1SSettingsBlob& s = m_settings;
    std::memset(m_deviceSetup, 0, sizeof m_deviceSetup);
    quint8 settings[kXBaseT1SSettingsSize];
    quint8 condition[kXBaseT1SConditionSize];
    triggerSettings(settings);
    eventCondition(condition);
    const bool anySet = (s.t1sTriggerFlags & kXBaseT1SConditionBits) != 0;
    int count = anySet ? 1 : 0;
    if (anySet && marker == kXBaseT1SEventOnlyMarker)
        count = (s.t1sTriggerFlags & kXBaseT1SEventTrigger) ? 1 : 0;
    // The builder sets a mask bit only for channels 0..15.
    const quint8 channel = quint8(s.t1sChannel);
    const int length = m_paramBuffer->buildCommand(m_deviceSetup, kXBaseT1SCommandSize, &channel, settings,
                                                   condition, count);
    if (out)
        *out = newCopy(m_deviceSetup, kXBaseT1SDeviceConfigSize);
    return anySet ? length : -length;
}
