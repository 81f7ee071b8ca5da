#include "engine/triggers/modbus/ModBus_ClauseStruct.h"

#include "engine/triggers/modbus/ModBus_TrigObj.h"

namespace {
constexpr int kModeOffset = 126;
constexpr int kFixedStopBitsOffset = 127;
constexpr int kDataBitsOffset = 345;
constexpr int kMinDataBitsCode = 3, kMaxDataBitsCode = 5, kMaxParityCode = 2, kMaxMode = 1;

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
    initTriggerBlockKeepingRate(block);
    writeLineDefaults(block, dedicatedPort, double(block->sampleRate));
}

void ModBus_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int baudRate,
                                                int dedicatedPort, const void* paSettings,
                                                int paSettingsLength) {
    if (quint8* b = writeLineProtocolDefaults(block, channels, baudRate, dedicatedPort, paSettings,
                                              paSettingsLength, kPaPolarity))
        b[kDataBitsOffset] = kMinDataBitsCode;
}

void ModBus_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (block)
        recomputeLineTiming(block, double(qint64(block->sampleRate)));
}
