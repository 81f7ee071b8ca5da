/*
 * Keeps the I2C settings and turns them into what other parts need: the report columns, the LA
 * decoder descriptor and the set-up block for the instrument. Defaults are written on
 * construction, first the header values shared by the family, then the blob fields. The descriptor
 * and the set-up block are both built from the current m_settings at the time of the call, so a
 * settings change shows only in blocks built after it.
 */
#include "engine/pa/protocols/i2c/cI2CParam.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <QtEndian>
#include <cstring>

namespace {
// name, format, value type, width, stretch
#define I2C_COLUMNS(ADDRESS, AWIDTH)                                                                         \
    kPATimestampColumn, {10, 9, "Status", 130, false}, {2, 1, ADDRESS, AWIDTH, false},                       \
        {10, 9, "RW", 65, false}, {3, 4, "Data", 250, true}, {                                               \
        2, 1, "ASCII", 200, false                                                                            \
    }

// The tables are handed out as bare pointers without a length; the empty last entry marks their
// end.
const PAColumnInfo kLayout7[] = {I2C_COLUMNS("Address(7b)", 95), paInformationColumn(200), {}};
const PAColumnInfo kLayout8[] = {I2C_COLUMNS("Address(8b)", 95), paInformationColumn(200), {}};
const PAColumnInfo kLayout10[] = {I2C_COLUMNS("Address(10b)", 105), paInformationColumn(200), {}};
const PAColumnInfo kLayout7E[] = {
    I2C_COLUMNS("Address(7b)", 95), {2, 1, "Error", 60, false}, paInformationColumn(200), {}};
const PAColumnInfo kLayout8E[] = {
    I2C_COLUMNS("Address(8b)", 95), {2, 1, "Error", 60, false}, paInformationColumn(200), {}};
const PAColumnInfo kLayout10E[] = {
    I2C_COLUMNS("Address(10b)", 105), {2, 1, "Error", 60, false}, paInformationColumn(200), {}};
#undef I2C_COLUMNS

using namespace PABlobBytes;
} // namespace

const int kI2CColumnOrder[6] = {5, 0, 1, 2, 3, 4};

const PAColumnInfo* i2cColumnTable(int addressMode, bool withError) {
    if (addressMode == 2)
        return withError ? kLayout10E : kLayout10;
    if (addressMode == 1)
        return withError ? kLayout8E : kLayout8;
    // Address modes other than 1 and 2 get the 7-bit layout.
    return withError ? kLayout7E : kLayout7;
}

const PAColumnInfo* i2cColumnTableFor(const I2CSettingsBlob& blob) {
    // A layoutSelector of 32 or more adds the Error column, whatever the address mode.
    return i2cColumnTable(blob.addressMode, blob.header.layoutSelector >= 32);
}

void setI2CFamilyHeaderDefaults(cProtocolParam* param) {
    PAParamHeader& h = *param->header();
    h.extPort = 1;
    h.laThreshold = 1600;
    h.extThreshold = 1600;
    h.laMode = 1;
    h.channelMask = 0xC000;
    param->setSampleRate(kI2CDefaultSampleRate);
}

cI2CParam::cI2CParam() {
    setDefaults();
}

void cI2CParam::setDefaults() {
    setI2CBlobDefaults(this, resetBlob()).rateIndex = 2;
}

int cI2CParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut, void*) {
    return answerOneDescriptor(out, len, nameOut, "I2C", kLADecodeDescriptorSize, [this](quint8* d) {
        const I2CSettingsBlob& s = m_settings;
        // Exactly one of the top three bits is set, according to the address mode: bit 31 for 0,
        // bit 29 for 2, bit 30 otherwise.
        const quint32 bits = s.addressMode == 0   ? 0x80000000u
                             : s.addressMode == 2 ? 0x20000000u
                                                  : 0x40000000u;
        // With the external port in use the channels chosen in the blob are ignored and 9 and 10
        // are sent.
        writeLADescriptor(
            d, {bits | 0x00000E00u, 0xAB8CF645u, 17}, 1,
            {quint16(s.header.extPort ? 9 : s.sclChannel), quint16(s.header.extPort ? 10 : s.sdaChannel)});
    });
}

quint8* cI2CParam::buildDeviceConfig() {
    quint8 area[kI2CDeviceConfigSize] = {};
    const I2CSettingsBlob& s = m_settings;
    putChannelPair(area, s.sclChannel, s.sdaChannel, s.header.extPort != 0);
    // The mask keeps the shift within 0..7, so the result fits the byte; the default port kind 5
    // gives 0x20.
    area[116] = quint8(1u << (s.portKind & 7));
    // The options overlap in bit 0x80, so they are combined with OR: stretch detection alone gives
    // 0xA0, the timeout 0x50, the violation check 0x88, and all three 0xF8.
    quint8 flags = 0;
    if (s.stretchDetect)
        flags |= 0x80 | 0x20;
    if (s.timeoutCheck)
        flags |= 0x40 | 0x10;
    if (s.violationCheck)
        flags |= 0x80 | 0x08;
    area[112] = flags;
    const qint64 period = blobSamplePeriodNs(s.header.sampleRate);
    // The timeout as a count of sample periods, cut to 24 bits and stored low byte first.
    // 25,000,000 ns at a period of 10 ns is 2,500,000 samples, 0x2625A0, stored as A0 25 26. A
    // period of zero or less gives 0 instead of a division by zero.
    const quint32 samples = period > 0 ? quint32(quint32(s.timeoutNs) / quint32(period)) & 0xFFFFFF : 0;
    area[113] = quint8(samples);
    area[114] = quint8(samples >> 8);
    area[115] = quint8(samples >> 16);
    return newCopy(area, kI2CDeviceConfigSize);
}
