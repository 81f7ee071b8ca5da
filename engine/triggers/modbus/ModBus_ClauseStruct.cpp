#include "engine/triggers/modbus/ModBus_ClauseStruct.h"

#include "engine/triggers/modbus/ModBus_TrigObj.h"

#include <QtEndian>

namespace {
constexpr int kPortFlagOffset = 112;
constexpr int kBaudOffset = 114;
constexpr int kModeOffset = 126;
constexpr int kFixedStopBitsOffset = 127;
constexpr int kPortDefaultsOffset = 328;
constexpr int kTxOffset = 329;
constexpr int kRxOffset = 333;
constexpr int kEventsOffset = 337;
constexpr int kLineOffset = 338;
constexpr int kDataBitsOffset = 345;
constexpr quint8 kStartFrame = 0x20, kIdleLow = 0x80;
constexpr int kMinDataBitsCode = 3, kMaxDataBitsCode = 5, kMaxParityCode = 2, kMaxMode = 1;
constexpr quint32 kDefaultBaud = 9600;
constexpr quint32 kProtocolClock = 200000000;
constexpr quint64 kDefaultsRateCopy = 50000000;

// The idle polarity in the protocol analyzer's Modbus settings record.
constexpr int kPaPolarity = 144;
} // namespace

ModBus_ClauseStruct::ModBus_ClauseStruct(const TRIG* block)
    : UART_ClauseStruct(block, [](int i) -> UART_TrigObj* { return new ModBus_TrigObj(i, i); }) {}

ModBus_TrigObj* ModBus_ClauseStruct::condition(int i) const {
    return static_cast<ModBus_TrigObj*>(UART_ClauseStruct::condition(i));
}

void ModBus_ClauseStruct::encodeProtocolSettings(bool encode) {
    // The sample rate as the signed number the clock is; a rate beyond that
    // range (only from a damaged file) gives no timing.
    encodeLineSettings(encode, double(qint64(block().sampleRate)), false);
    quint8* b = block().bytes();
    if (encode) {
        b[kModeOffset] = quint8(iMode);
        b[kFixedStopBitsOffset] = fFixedStopBits;
        return;
    }
    // Blocks come from files: codes beyond the Modbus lists read as their
    // nearest entry.
    iDataBits = qBound(kMinDataBitsCode, iDataBits, kMaxDataBitsCode);
    iParity = qMin(iParity, kMaxParityCode);
    iMode = qMin<int>(b[kModeOffset], kMaxMode);
    fFixedStopBits = b[kFixedStopBitsOffset] != 0;
}

void ModBus_ClauseStruct::writeDefaults(TRIG* block, bool dedicatedPort) {
    if (!block)
        return;
    const quint64 rate = block->sampleRate;
    initTriggerBlock(block);
    block->sampleRate = rate;
    quint8* b = block->bytes();
    b[kEventsOffset] |= kStartFrame;
    qToLittleEndian<quint32>(dedicatedPort ? 14 : 0, b + kTxOffset);
    qToLittleEndian<quint32>(dedicatedPort ? 15 : 1, b + kRxOffset);
    b[kPortDefaultsOffset] = dedicatedPort ? 1 : 0;
    writeBitTiming(block, double(rate), kDefaultBaud);
    b[kPortFlagOffset] = dedicatedPort ? 1 : 0;
    qToLittleEndian<quint32>(kDefaultBaud, b + kBaudOffset);
    block->clause.sampleRateCopy = kDefaultsRateCopy;
}

void ModBus_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16 channels[2], int baudRate,
                                                quint8 dedicatedPort, const void* paSettings,
                                                int paSettingsLength) {
    if (!block)
        return;
    initTriggerBlock(block);
    block->sampleRate = kProtocolClock;
    block->clause.sampleRateCopy = kProtocolClock;
    quint8* b = block->bytes();
    b[kPortFlagOffset] = dedicatedPort;
    qToLittleEndian<quint32>(quint32(baudRate), b + kBaudOffset);
    b[kEventsOffset] |= kStartFrame;
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + kTxOffset);
    qToLittleEndian<quint32>(channels ? channels[1] : 1, b + kRxOffset);
    b[kDataBitsOffset] = kMinDataBitsCode;
    // The record comes from the analyzer's settings or a file: a polarity
    // past its end is not read and leaves the line idle high.
    const auto* pa = static_cast<const quint8*>(paSettings);
    if (pa && paSettingsLength >= kPaPolarity + 4 && (qFromLittleEndian<qint32>(pa + kPaPolarity) & 1))
        b[kLineOffset] |= kIdleLow;
    writeBitTiming(block, kProtocolClock, quint32(qMax(baudRate, 0)));
}

void ModBus_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (!block)
        return;
    const quint32 baud = qFromLittleEndian<quint32>(block->bytes() + kBaudOffset);
    writeBitTiming(block, double(qint64(block->sampleRate)), baud ? baud : 1);
}
