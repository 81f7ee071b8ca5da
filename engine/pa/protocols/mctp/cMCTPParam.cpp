/*
 * Turns the stored MCTP settings into the capture set-up block, the port selection and the two
 * logic-analyzer decode descriptors. The settings start from defaults that depend on the protocol
 * code, and a stored record replaces them only when the base class accepts it. The builders read
 * the settings as they stand at the call, so a later change shows only in blocks built after it.
 */
#include "engine/pa/protocols/mctp/cMCTPParam.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/i3c/cI3CParam.h"

#include <QtEndian>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kPacketColumns[] = {
    kPATimestampColumn,
    {2, 1, "Type", 120, false},
    {2, 1, "S.Addr", 80, false},
    {2, 1, "CCC(I3C) / CC+BC+SSA(I2C)", 240, false},
    {2, 1, "HeaderVer", 50, false},
    {2, 1, "DEID", 50, false},
    {2, 1, "SEID", 50, false},
    {2, 1, "SOM", 50, false},
    {2, 1, "EOM", 50, false},
    {2, 1, "PktSeq.", 50, false},
    {2, 1, "TO", 50, false},
    {2, 1, "MsgTag", 50, false},
    {2, 1, "IC", 50, false},
    {2, 1, "MsgType", 100, false},
    {2, 1, "MsgBody", 150, false},
    {3, 4, "RAW(h)", 0, true},
    {},
};

// Columns 5 and 6 carry the received and computed PEC of a message, unseen.
const PAColumnInfo kMessageColumns[] = {
    kPATimestampColumn,
    {2, 1, "MsgType", 150, false},
    {2, 1, "MsgBody", 200, false},
    {2, 1, "PEC", 180, false},
    {3, 4, "RAW(h)", 0, true},
    {1, 2, "", 0, false},
    {1, 2, "", 0, false},
    {},
};

using namespace PABlobBytes;
} // namespace

const int kMCTPColumnOrder[5] = {4, 0, 1, 2, 3};

const PAColumnInfo* mctpPacketColumnTable() {
    return kPacketColumns;
}

const PAColumnInfo* mctpMessageColumnTable() {
    return kMessageColumns;
}

// Only the SMBus code is tested; every other code, known or not, counts as I3C.
int mctpVariantOfCode(int code) {
    return code == kMCTPOverSMBusCode ? kMCTPVariantSMBus : kMCTPVariantI3C;
}

cMCTPParam::cMCTPParam() {
    std::memset(m_setup, 0, sizeof m_setup);
    setDefaults();
    m_paramBuffer = new ParamBuffer;
    m_paramBuffer->init(kMCTPTriggerId);
}

void cMCTPParam::setDefaults() {
    MCTPSettings& s = resetBlob({900, 0xC000, 10000000, 0, 1, 900});
    s.sclChannel = 14;
    s.sdaChannel = 15;
    s.sampleRateIndex = 1;
    s.captureEngine = 5;
    // Derived after the reset, from the protocol code that the reset leaves in the header.
    s.transportVariant = mctpVariantOfCode(s.header.protocolCode);
    s.spdmSignatureSize = 256;
    s.spdmHashCount = 2;
    s.spdmExtAsymCount = 1;
    s.spdmExtHashCount = 1;
}

bool cMCTPParam::setParam(const void* blob) {
    if (!cProtocolParamOf::setParam(blob))
        return false;
    // Reached only for an accepted record, so a refused one leaves the trigger holder as it was.
    m_paramBuffer->init(kMCTPTriggerId);
    return true;
}

bool cMCTPParam::getPortSelection(char* out, int len) {
    if (!out || len < 2)
        return false;
    return writePortSelection(out, m_settings.header.extPort != 0);
}

quint8* cMCTPParam::buildDeviceConfig() {
    const MCTPSettings& s = m_settings;
    std::memset(m_setup, 0, sizeof m_setup);
    putChannelPair(m_setup, s.sclChannel, s.sdaChannel, s.header.extPort != 0);
    m_setup[112] = 0;
    // The mask keeps the shift below 32 for any stored value. The default engine 5 gives 0x20;
    // values 8 to 31 set a bit beyond the byte and leave 0.
    m_setup[116] = quint8(1u << (quint32(s.captureEngine) & 31));
    m_setup[117] = 16;
    return newCopy(m_setup, kMCTPDeviceSetupSize);
}

void cMCTPParam::buildDescriptors(quint8* out) const {
    const MCTPSettings& s = m_settings;
    // The first six addresses 8..119 of either map go into both.
    quint8 listed[6];
    int n = 0;
    // An address set in both maps is listed once. The scan runs upwards, so with more than six
    // candidates the lowest six are taken.
    for (int a = 0; a < 128 && n < 6; ++a)
        if ((mctpMapHas(s.staticI2CAddrMap, a) || mctpMapHas(s.mctpAddrMap, a)) && a >= 8 && a <= 119)
            listed[n++] = quint8(a);
    // Both descriptors get the same content; only their names differ. With the external port,
    // channels 9 and 10 stand in for the stored ones.
    for (int k = 0; k < kMCTPDescriptorCount; ++k)
        cI3CParam::writeDecoderDescriptor(out + k * kMCTPDescriptorSize, listed, n, 1,
                                          quint16(s.header.extPort ? 9 : s.sclChannel),
                                          quint16(s.header.extPort ? 10 : s.sdaChannel));
}

int cMCTPParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut,
                                    void* extra) {
    if (out && len < unsigned(kMCTPDescriptorSize * kMCTPDescriptorCount))
        return 0;
    static const char* const kNames[kMCTPDescriptorCount] = {"MCTP over I3C", "I3C"};
    auto** decoderNames = reinterpret_cast<char**>(nameOut);
    auto** labelNames = static_cast<char**>(extra);
    for (int k = 0; k < kMCTPDescriptorCount; ++k) {
        // The count includes the terminator. No buffer length is passed in, so a buffer must hold
        // at least 14 bytes for the longer name.
        const size_t n = std::strlen(kNames[k]) + 1;
        if (decoderNames && decoderNames[k])
            std::memcpy(decoderNames[k], kNames[k], n);
        if (labelNames && labelNames[k])
            std::memcpy(labelNames[k], kNames[k], n);
    }
    if (out)
        buildDescriptors(static_cast<quint8*>(out));
    return kMCTPDescriptorCount;
}
