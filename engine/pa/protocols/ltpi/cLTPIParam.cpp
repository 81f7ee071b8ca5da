#include "engine/pa/protocols/ltpi/cLTPIParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <QtEndian>
#include <cstring>

namespace {
const PAColumnInfo kMainColumns[] = {
    {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 200, false},
    {10, 9, "Dir", 50, false},
    {10, 11, "Frame", 75, false},
    {10, 11, "Subtype", 150, false},
    {3, 4, "Data(h)", 300, true},
    {10, 9, "CRC", 60, false},
    {12, 10, "Information", 260, false},
    {},
};
const PAColumnInfo kSecondaryColumns[] = {
    {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 190, false},
    {10, 9, "Channel", 75, false},
    {10, 9, "Dir", 65, false},
    {10, 11, "Event", 125, false},
    // Value and status cells keep what their texts are made from.
    {12, 10, "Decoded Value", 250, false},
    {12, 10, "Status / Details", 300, false},
    {3, 4, "RAW(h)", 0, true},
    {},
};
const char* const kLaneNames[kLTPILanes] = {"Tx CLK", "Tx DATA", "Rx CLK", "Rx DATA"};

// A plain LA view of one lane: no decoder, the lane as its only input.
void writeLaneDescriptor(quint8* d, quint16 lane) {
    std::memset(d, 0, kLTPIDescriptorSize);
    qToLittleEndian<quint32>(lane, d + 1);
    qToLittleEndian<quint16>(lane, d + 132);
    qToLittleEndian<quint16>(1, d + 388);
}
} // namespace

const int kLTPIMainColumnOrder[7] = {6, 0, 1, 2, 3, 5, 6};
const int kLTPISecondaryColumnOrder[7] = {6, 0, 1, 2, 3, 4, 5};

const PAColumnInfo* ltpiMainColumnTable() {
    return kMainColumns;
}

const PAColumnInfo* ltpiSecondaryColumnTable() {
    return kSecondaryColumns;
}

cLTPIParam::cLTPIParam() {
    std::memset(m_deviceSetup, 0, sizeof m_deviceSetup);
    std::memset(&m_deviceParams, 0, sizeof m_deviceParams);
    m_paramBuffer = new ParamBuffer;
    m_paramBuffer->init(kLTPITriggerId);
    setDefaults();
}

void cLTPIParam::setDefaults() {
    LTPISettingsBlob& s = resetBlob();
    s.header.extPort = kLTPIPortSelection;
    s.header.laThreshold = 1600;
    s.header.extThreshold = kLTPIPortThreshold;
    s.header.sampleRate = kLTPISampleRate;
    s.header.laMode = 1;
    s.header.channelMask = 0x01FF;
    s.header.reserved56[0] = kLTPIFlagChained;
    s.partFormat = 3;
    for (int i = 0; i < kLTPILanes; ++i)
        s.laneChannel[i] = kLTPIFirstLaneInput + i;
    s.latchMode = 2;
    s.laDecodeFlagB = 1;
    s.uartBaud = 9600;
    s.uartDataBits = 8;
    s.uartStopBits = 1;
    s.uartIdlePolarity = 1;
    s.frameRecordsEnable = 1;
    s.tunnelDisplayMode = 1;
    s.setupByte0 = 16;
    s.setupByte1 = 224;
}

bool cLTPIParam::takeParam(const void* blob) {
    const bool taken = cProtocolParam::setParam(blob);
    LTPISettingsBlob& s = m_settings;
    bool lanesValid = true;
    for (int i = 0; i < kLTPILanes; ++i)
        lanesValid = lanesValid && s.laneChannel[i] >= kLTPIFirstLaneInput &&
                     s.laneChannel[i] < kLTPIFirstLaneInput + kLTPILanes;
    if (!lanesValid)
        for (int i = 0; i < kLTPILanes; ++i)
            s.laneChannel[i] = kLTPIFirstLaneInput + i;
    s.decodeMode = 0;
    if (s.tunnelDisplayMode != 1 && s.tunnelDisplayMode != 2)
        s.tunnelDisplayMode = 1;
    s.header.reserved56[0] |= kLTPIFlagChained;
    s.header.extPort = kLTPIPortSelection;
    // The base limits the rate to what LA captures reach; LTPI's is fixed.
    s.header.sampleRate = kLTPISampleRate;
    return taken;
}

bool cLTPIParam::getPortSelection(char* out, int) {
    if (!out)
        return false;
    out[0] = char(m_settings.header.extPort);
    out[1] = 0;
    return true;
}

quint32 cLTPIParam::laSettingsWord() const {
    const LTPISettingsBlob& s = m_settings;
    return (s.laDecodeFlagB != 0 ? 1u << 28 : 0u) | (quint32(s.latchMode) & 3u) << 24 |
           (s.laDecodeFlagA != 0 ? 1u << 14 : 0u);
}

int cLTPIParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut,
                                    void* extra) {
    const LTPISettingsBlob& s = m_settings;
    const quint32 word = laSettingsWord();
    auto* d = static_cast<quint8*>(out);
    if (s.header.laMode != 0 || s.decodeMode == 1) {
        if (!out || len < unsigned(kLTPIDescriptorSize))
            return 0;
        const unsigned room = len / unsigned(kLTPIDescriptorSize);
        writeLADescriptor(d, {word}, 1, {0, 1, 2, 3});
        writeNameSlot(nameOut, 0, "LTPI");
        writeNameSlot(extra, 0, "Decode");
        int count = 1;
        for (int i = 0; i < kLTPILanes && unsigned(1 + i) < room; ++i) {
            writeLaneDescriptor(d + count * kLTPIDescriptorSize, quint16(i));
            writeNameSlot(nameOut, 1 + i, "LA");
            writeNameSlot(extra, 1 + i, kLaneNames[i]);
            ++count;
        }
        return count;
    }
    writeNameSlot(nameOut, 0, "LTPI");
    if (!out || len < unsigned(kLTPIDescriptorSize))
        return 0;
    static_assert(kLTPILanes == 4, "one input a lane");
    writeLADescriptor(d, {word}, 1,
                      {quint16(s.laneChannel[0]), quint16(s.laneChannel[1]), quint16(s.laneChannel[2]),
                       quint16(s.laneChannel[3])});
    return 1;
}

int cLTPIParam::triggerPatternLane() const {
    return (m_settings.triggerPattern[3] & 0x20) ? 0 : 1;
}

void cLTPIParam::prepareDeviceParams() {
    const LTPISettingsBlob& s = m_settings;
    LTPIDeviceParams& p = m_deviceParams;
    std::memset(&p, 0, sizeof p);
    quint8* b = p.parameters;
    b[0] = quint8(s.setupByte0) ? quint8(s.setupByte0) : 16;
    b[1] = 0xE0;
    b[2] = quint8((quint32(s.latchMode) & 3) << 2 | (quint32(s.glitchFilter) & 3));
    for (int i = 0; i < kLTPILanes; ++i) {
        const int input = s.laneChannel[i] & 3;
        if (s.laneInvert & (1 << i))
            b[3] |= quint8(1u << input);
        if (s.waveDutyDec & (1 << i))
            b[13] |= quint8(1u << input);
        b[14] |= quint8(((quint32(s.waveDutyInc) >> (2 * i)) & 3u) << (2 * input));
    }
    b[10] = quint8(s.setupByte10);
    b[11] = quint8(s.setupByte11);
    b[12] = quint8(quint32(s.waveShiftRx) << 4 | (quint32(s.waveShiftTx) & 15));
    const bool checked = s.triggerEnable != 0 && s.decodeMode != 1;
    if (checked)
        std::memcpy(p.errorCondition, &s.triggerErrorFlags, 1 + sizeof s.reserved241);
    const bool data = checked && s.triggerDataEnable != 0;
    if (data)
        std::memcpy(p.dataCondition, s.triggerPattern, sizeof p.dataCondition);
    p.conditionCount = 1;
    p.anyCondition = checked && (s.triggerErrorFlags != 0 || data);
}

int cLTPIParam::buildDeviceConfig(void** out) {
    LTPISettingsBlob& s = m_settings;
    std::memset(m_deviceSetup, 0, sizeof m_deviceSetup);
    s.header.extThreshold = kLTPIPortThreshold;
    quint8& flags = s.header.reserved56[0];
    if (s.header.laMode == 0 && s.decodeMode != 1)
        flags |= kLTPIFlagPlainCapture;
    else
        flags &= quint8(~kLTPIFlagPlainCapture);
    flags |= kLTPIFlagChained;
    s.header.sampleRate = kLTPISampleRate;

    prepareDeviceParams();
    quint8 channels[kLTPILanes];
    for (int i = 0; i < kLTPILanes; ++i)
        channels[i] = quint8(s.laneChannel[i]);
    // Identifier 52 has no command layout: the builder answers an empty
    // command and copies nothing.
    const int length = m_paramBuffer->buildCommand(m_deviceSetup, int(sizeof m_deviceSetup), channels,
                                                   m_deviceParams.parameters, m_deviceParams.errorCondition,
                                                   m_deviceParams.conditionCount);
    std::memcpy(m_deviceSetup + 8, channels, sizeof channels);
    if (out) {
        auto* block = new quint8[kLTPIDeviceConfigSize]();
        std::memcpy(block, m_deviceSetup, sizeof m_deviceSetup);
        *out = block;
    }
    return length;
}
