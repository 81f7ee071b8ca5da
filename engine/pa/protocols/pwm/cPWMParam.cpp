/*
 * Holds the PWM settings and derives from them what the decoder, the chart and the LA decode
 * set-up need. quantity() turns the mode flags into the one measured value, on which chartPlan()
 * bases units and range. The chart's series pass through atomic pointers from the GUI thread to
 * the worker, and getLADecodeSettings() packs the used inputs into descriptors.
 */
#include "engine/pa/protocols/pwm/cPWMParam.h"

#include "engine/triggerblock/TriggerBlock.h"

#include <QtEndian>
#include <cstdio>

namespace {
constexpr const char* kDecoderName = "PWM";
// The LA decoder's settings words of a filled descriptor.
constexpr quint32 kDescriptorWords[] = {908800, 28040276, 8302};
} // namespace

cPWMParam::cPWMParam() {
    setDefaults();
}

void cPWMParam::setDefaults() {
    PWMSettingsBlob& s = resetBlob({1600, 0, 1000000});
    s.header.chartMode = 1;
    // PWM k gets pulse channel 2k and direction channel 2k + 1, so PWM 1 starts on channels 2 and
    // 3.
    for (int i = 0; i < 12; ++i)
        s.pwmChannels[i] = i;
    s.pwmEnable[0] = 1;
    s.modeDuty = 1;
    s.sampleRateIndex = 3;
}

bool cPWMParam::takeParam(const void* blob) {
    // Every period is timed in ticks of 10^12 / rate ps: a stored rate of 0
    // would time every edge at 0.
    return takeChecked(
        blob, [] {},
        [this](quint64 storedRate) -> const char* {
            // Both the stored rate and the one now in the header have to be non-zero; a null
            // result means no objection.
            if (storedRate == 0 || m_settings.header.sampleRate == 0)
                return "The PWM settings hold no sample rate.";
            return nullptr;
        });
}

PWMQuantity cPWMParam::quantity() const {
    // Duty is the fallback and modeDuty is not read: with modeDuty and modeFreq both set, the
    // result is Frequency.
    if (m_settings.modeRpm)
        return PWMQuantity::PeriodsPerSecond;
    return m_settings.modeFreq ? PWMQuantity::Frequency : PWMQuantity::Duty;
}

PWMChartPlan cPWMParam::chartPlan() const {
    bool signedRange = false;
    for (quint8 d : m_settings.dirEnable)
        signedRange = signedRange || d != 0;
    PWMChartPlan plan{"%", "ps", 0, 100};
    if (quantity() == PWMQuantity::PeriodsPerSecond)
        plan = {"", "s", 0, 1000};
    else if (quantity() == PWMQuantity::Frequency)
        plan = {"KHz", "ps", 0, 16};
    // Mirrors the range chosen above, so it has to come after that choice: 0 to 16 KHz becomes -16
    // to 16.
    if (signedRange)
        plan.yMin = -plan.yMax;
    return plan;
}

quint32 cPWMParam::seriesColour(int k) {
    static const quint32 kColours[kPWMCount] = {0x9B9B9B, 0xED1C24, 0xFF7F27, 0xFFF200, 0x18EA02, 0x00A2E8};
    return k >= 0 && k < kPWMCount ? kColours[k] : 0;
}

void cPWMParam::setSeries(int k, GraphicTrace* series) {
    // The release store pairs with the acquire load in series(): a worker that sees the pointer
    // also sees the series as it was built before the call.
    if (k >= 0 && k < kPWMCount)
        m_series[k].store(series, std::memory_order_release);
}

GraphicTrace* cPWMParam::series(int k) const {
    return k >= 0 && k < kPWMCount ? m_series[k].load(std::memory_order_acquire) : nullptr;
}

int cPWMParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void* extra) {
    const PWMSettingsBlob& s = m_settings;
    quint8 d[kPWMDescriptorCount][kPALADescriptorSize] = {};
    auto fill = [](quint8* desc, int pulse, int direction) {
        writeLADescriptor(desc, {kDescriptorWords[0], kDescriptorWords[1], kDescriptorWords[2]}, 1,
                          {quint16(pulse)});
        qToLittleEndian<quint16>(quint16(direction), desc + 134);
    };
    if (!s.rs485Tx && !s.rs485Rx) {
        // j advances only for used inputs, so the descriptors stand without gaps: PWMs 0 and 3
        // fill d[0] and d[1].
        int j = 0;
        for (int k = 0; k < kPWMCount; ++k)
            if (s.pwmSignalUsed[2 * k])
                fill(d[j++], s.pwmChannels[2 * k] & 0xFFFF,
                     s.dirEnable[k] ? s.pwmChannels[2 * k + 1] & 0xFFFF : 0);
    } else {
        if (s.rs485Tx)
            fill(d[0], kPWMRs485TxInput, 0);
        if (s.rs485Rx)
            fill(d[1], kPWMRs485RxInput, 0);
    }
    // Names are written before the output buffer is tested, so a call without a buffer still gets
    // them, although it returns 0.
    if (nameOut) {
        int j = 0;
        for (int k = 0; k < kPWMCount; ++k) {
            if (!s.pwmEnable[k])
                continue;
            char label[32];
            // The label keeps the PWM's own number while the slot is packed: if only PWM 2 is
            // enabled, slot 0 reads "Decode-PWM #3".
            std::snprintf(label, sizeof label, "Decode-PWM #%d", k + 1);
            writeNameSlot(nameOut, j, kDecoderName);
            writeNameSlot(extra, j, label);
            ++j;
        }
    }
    // All or nothing: a buffer too small for the full set of descriptors gets none of them.
    if (!out || len < sizeof d)
        return 0;
    std::memcpy(out, d, sizeof d);
    // The count comes from a stored blob: never more descriptors than were copied.
    return qBound(0, s.pwmCount, kPWMDescriptorCount);
}

quint8* cPWMParam::buildDeviceConfig() {
    // The default trigger block is written straight into the new block, so LA_TRIG_SETTING must
    // fit in kPWMDeviceConfigSize bytes. No PWM setting is read here.
    return newBlock(kPWMDeviceConfigSize,
                    [](quint8* o) { fillDefaultTriggerBlock(reinterpret_cast<LA_TRIG_SETTING*>(o)); });
}
