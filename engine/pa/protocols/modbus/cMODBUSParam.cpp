/*
 * Holds the Modbus settings and derives from them what the instrument and the logic-analyser
 * decoder are given. takeParam loads and checks a blob; buildDescriptors and buildDeviceConfig
 * then read m_settings without checking the rates again. separateLines decides whether one or two
 * lines are decoded, and with it the number of descriptors and names.
 */
#include "engine/pa/protocols/modbus/cMODBUSParam.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/modbus/MODBUSTables.h"
#include "engine/pa/protocols/uart/UARTLine.h"

#include <QString>
#include <QtEndian>
#include <cstring>

namespace {
// format, value type, name, width, stretch
const PAColumnInfo kColumns[] = {
    kPATimestampColumn,
    {2, 1, "Status", 120, false},
    {3, 1, "Address(h)", 100, false},
    {3, 1, "Function(h)", 100, false},
    {2, 1, "Data(h)", 280, true},
    {2, 1, "ASCII", 180, false},
    {3, 1, "CRC(h)/LRC+End", 150, false},
    {2, 1, "Parity error", 110, false},
    paInformationColumn(100),
    {},
};

const char kDecoderName[] = "Modbus";
const char* const kLabelNames[2] = {"Decode-Tx", "Decode-Rx"};

using namespace PABlobBytes;
} // namespace

const int kMODBUSColumnOrder[10] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};

const PAColumnInfo* modbusColumnTable() {
    return kColumns;
}

QString modbusRecordTypeText(int type) {
    // The bound matches the six names; any other type gives a null string, not a read past the
    // table.
    return type >= 0 && type < kMODBUSFrameKindCount ? modbusFrameKindNames()[type] : QString();
}

cMODBUSParam::cMODBUSParam() {
    setDefaults();
}

void cMODBUSParam::setDefaults() {
    MODBUSSettingsBlob& s = resetBlob({1600, 15, 5000000, 9600});
    s.portModeCode = 5;
    s.baudRate = 9600;
    s.dataBitsCode = 4;
    s.rxChannel = 1;
    s.responseTimeoutMs = 1000;
}

bool cMODBUSParam::takeParam(const void* blob) {
    const auto ready = [this] {
        // A baud rate of 0 or less is not passed on as the data rate; the check below reports it
        // instead.
        if (m_settings.baudRate > 0)
            setDataRate(m_settings.baudRate);
        setSampleRate(5000000);
    };
    // Every rate is divided by later (bit time, samples per bit). The base
    // keeps the current rate for a stored 0, which here is an error.
    return takeChecked(blob, ready, [this](quint64 storedRate) -> const char* {
        // The tests run in order, and the first that fails supplies the message; null means that
        // none did.
        if (m_settings.baudRate <= 0)
            return "The Modbus settings hold no baud rate.";
        if (m_settings.header.dataRate <= 0)
            return "The Modbus settings hold no bit rate.";
        if (storedRate == 0 || m_settings.header.sampleRate == 0)
            return "The Modbus settings hold no sample rate.";
        return nullptr;
    });
}

bool cMODBUSParam::separateLines() const {
    const MODBUSSettingsBlob& s = m_settings;
    // On the external port the fourWire setting decides. Otherwise the channels do: Tx 0 and Rx 1
    // are two lines, while the same channel for both is one.
    return s.header.extPort ? s.fourWire != 0 : s.txChannel != s.rxChannel;
}

// The buffer has to hold two descriptors, as the count is known only here; the return value says
// how many were written.
int cMODBUSParam::buildDescriptors(quint8* out) const {
    const MODBUSSettingsBlob& s = m_settings;
    const bool port = s.header.extPort != 0;
    const int count = separateLines() ? 2 : 1;
    quint32 options = s.frameMode == 2 ? 0x100u : 0x40000u;
    if (s.polarity != 0)
        options |= 0x200u;
    if (s.parity == 1)
        options |= 0x4000u;
    else if (s.parity == 2)
        options |= 0x8000u;
    // Data bits code 4 adds 4 << 21 = 0x800000. With a frame mode other than 2, polarity 0 and
    // parity 0, the complete word is 0x40000 + 0x800000 + 0x100000 = 0x940000.
    options |= quint32(s.dataBitsCode) << 21;
    options |= 0x100000u;
    // Two descriptors differ only in their channel: 4 and 5 on the external port, otherwise Tx,
    // then Rx. A single one takes 4 or the Tx channel.
    for (int k = 0; k < count; ++k)
        writeLADescriptor(out + k * kMODBUSDescriptorSize,
                          {quint32(s.baudRate), count == 1 ? 0x86543210u : 0x54320010u, options}, 1,
                          {quint16(port ? 4 + k : (k == 0 ? s.txChannel : s.rxChannel))});
    return count;
}

int cMODBUSParam::getLADecodeSettings(PAProtocolInstance*, void* out, unsigned len, int** nameOut,
                                      void* extra) {
    quint8 d[2 * kMODBUSDescriptorSize];
    const int count = buildDescriptors(d);
    // Done before out is tested, so a caller that passes no descriptor buffer still reaches the
    // name step.
    writeNameSlots(nameOut, extra, count, kDecoderName, kLabelNames);
    if (!out)
        return 0;
    // A buffer shorter than the descriptors gets the part of them it holds:
    // the first descriptor, or the first half of a single one.
    const unsigned full = unsigned(count * kMODBUSDescriptorSize);
    const unsigned part = count == 2 ? unsigned(kMODBUSDescriptorSize) : unsigned(kMODBUSDescriptorSize / 2);
    // A length below the smallest part copies nothing and returns 0. Otherwise the return value is
    // the number of descriptors, not of bytes copied.
    const unsigned n = len >= full ? full : len >= part ? part : 0;
    if (n == 0)
        return 0;
    std::memcpy(out, d, n);
    return count;
}

quint8* cMODBUSParam::buildDeviceConfig() {
    // Starts as zeros, so a set-up byte that no step below writes is sent as 0.
    quint8 area[kMODBUSDeviceConfigSize] = {};
    const MODBUSSettingsBlob& s = m_settings;
    putChannelPair(area, s.txChannel, s.rxChannel, s.header.extPort != 0);
    // A code outside 0-7 sets no bit of the byte (and shifts by no negative count).
    const int code = s.portModeCode & 31;
    // The default code 5 gives 1 << 5 = 0x20; a code of -1 is masked to 31 and gives 0.
    area[129] = code < 8 ? quint8(1u << code) : 0;
    area[110] = quint8(s.polarity);
    uartWriteFramingSetup(area, quint32(samplesPerBit()), s.dataBitsCode, s.parity, s.stopBits);
    return newCopy(area, kMODBUSDeviceConfigSize);
}
