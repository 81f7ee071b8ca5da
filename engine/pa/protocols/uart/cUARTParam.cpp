/*
 * Turns the UART settings blob into the forms its users need: two decoder descriptors for the
 * logic analyser and a set-up area for the instrument. Both builders read the blob as it stands
 * and change nothing in it, so they can run in any order once settings are loaded. The
 * external-port flag overrides the chosen channels in the descriptors and is passed on to the
 * channel masks of the set-up area.
 */
#include "engine/pa/protocols/uart/cUARTParam.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/uart/UARTLine.h"

#include <QString>
#include <QtEndian>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {10, 9, "Status", 65, false},
    {2, 1, "Data(h)", 250, true},
    {2, 1, "ASCII", 200, false},
    {2, 1, "Parity Error", 200, false},
    {2, 1, "Stop Bit Error", 200, false},
    paInformationColumn(200),
    {},
};

const char kDecoderName[] = "UART(RS232)";
const char* const kLabelNames[2] = {"Decode-Tx", "Decode-Rx"};

using namespace PABlobBytes;
} // namespace

const int kUARTColumnOrder[8] = {7, 0, 1, 2, 3, 4, 5, 6};

const PAColumnInfo* uartColumnTable() {
    return kColumns;
}

QString uartRecordTypeText(int type) {
    static const char* const names[] = {"Tx", "Rx", "Break"};
    return type >= 0 && type < 3 ? QString::fromLatin1(names[type]) : QString();
}

cUARTParam::cUARTParam() {
    setDefaults();
}

void cUARTParam::setDefaults() {
    // The sample rate is kept at ten times the baud rate, as takeParam() also sets it; a new
    // default baud rate has to change both numbers here and the field below.
    UARTSettingsBlob& s = resetBlob({1600, 15, 10 * quint64(9600), 9600});
    s.setupExponent = 5;
    s.baudRate = 9600;
    s.dataBitsIndex = 4;
    s.rxChannel = 1;
    s.wrapOnIdleBreak = 1;
}

void cUARTParam::setLineWrapDefaults() {
    UARTSettingsBlob& s = m_settings;
    s.lineLength = 8;
    s.wrapOnIdleBreak = 0;
    s.wrapOnPattern = 0;
    s.patternPair = 0;
    s.pattern1 = 0;
    s.pattern2 = 0;
    s.lineWrapStamp = kUARTLineWrapStamp;
}

bool cUARTParam::takeParam(const void* blob) {
    // A baud rate of 0 (a damaged blob) would leave a sample rate of 0 to
    // divide by later: the rates then stay as they are.
    if (m_settings.baudRate > 0) {
        setDataRate(m_settings.baudRate);
        setSampleRate(10 * quint64(m_settings.baudRate));
    }
    return cProtocolParam::setParam(blob);
}

void cUARTParam::buildDescriptors(quint8* out) const {
    const UARTSettingsBlob& s = m_settings;
    // On the external port the lines are fixed at channels 4 (Tx) and 5 (Rx), and the stored
    // channel choices are ignored.
    const bool port = s.header.extPort != 0;
    const quint16 tx = quint16(port ? 4 : s.txChannel);
    const quint16 rx = quint16(port ? 5 : s.rxChannel);
    // Unsigned arithmetic: stored indexes are taken as they stand, without
    // an overflowing shift.
    const quint32 rate = quint32(s.baudRate) | (quint32(s.idlePolarity) << 30);
    // With data bits index 4, no parity and one stop bit (indexes 0), this gives 0x80200000.
    const quint32 format = 0x80000000u | (quint32(s.dataBitsIndex) << 19) | (quint32(s.parityIndex) << 16) |
                           (quint32(s.stopBitsIndex) << 5);
    // Tx alone, then Rx with Tx.
    writeLADescriptor(out, {rate, format, 0x29000A0Au}, 33, {tx});
    writeLADescriptor(out + kUARTDescriptorSize, {rate, format, 0x39000A0Au}, 49, {rx, tx});
}

int cUARTParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut,
                                    void* extra) {
    writeNameSlots(nameOut, extra, 2, kDecoderName, kLabelNames);
    if (!out || len < unsigned(kUARTDescriptorSize))
        return 0;
    // Both descriptors are built locally first, because the caller's buffer may have room for just
    // one. From 390 to 779 bytes it receives Tx alone, from 780 bytes both.
    quint8 d[2 * kUARTDescriptorSize];
    buildDescriptors(d);
    const int count = len >= unsigned(2 * kUARTDescriptorSize) ? 2 : 1;
    std::memcpy(out, d, size_t(count * kUARTDescriptorSize));
    return count;
}

quint8* cUARTParam::buildDeviceConfig() {
    quint8 area[kUARTDeviceConfigSize] = {};
    const UARTSettingsBlob& s = m_settings;
    // Channels outside 0-15 give an empty mask rather than a shift past 16 bits.
    putChannelPair(area, s.txChannel, s.rxChannel, s.header.extPort != 0);
    // The polarity goes into the top bit of the byte: 1 gives 0x80, 0 gives 0.
    area[110] = quint8(quint32(s.idlePolarity) << 7);
    uartWriteFramingSetup(area, quint32(samplesPerBit()), s.dataBitsIndex, s.parityIndex, s.stopBitsIndex);
    // The default exponent 5 gives 32. An exponent outside 0-7 has no bit in a byte and gives 0.
    area[129] = s.setupExponent >= 0 && s.setupExponent < 8 ? quint8(1u << s.setupExponent) : 0;
    // The area is local to this call, so the caller gets a copy.
    return newCopy(area, kUARTDeviceConfigSize);
}
