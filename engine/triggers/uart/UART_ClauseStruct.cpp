/*
 * Keeps the UART trigger's line settings, channels and bit timing in step with the trigger block.
 * Most settings live in model fields that encoding writes and decoding reads, but the channels are
 * read and written in the block itself. The bit period and half period are derived from a clock
 * and the baud rate, so they have to be rewritten when either changes. The line-level helpers take
 * the clock, the stop-bit option or the polarity position as arguments, and the plain UART methods
 * call them with their own values.
 */
#include "engine/triggers/uart/UART_ClauseStruct.h"

#include "engine/triggerblock/TriggerCommand.h"
#include "engine/triggers/uart/UART_TrigObj.h"

#include <QtEndian>
#include <cstring>

namespace {
constexpr int kPortFlagOffset = 112;
constexpr int kBaudOffset = 114;
constexpr int kPortDefaultsOffset = 328;
constexpr int kTxOffset = 329;
constexpr int kRxOffset = 333;
constexpr int kEventsOffset = 337;
constexpr int kLineOffset = 338;
constexpr int kPeriodOffset = 339;
constexpr int kHalfOffset = 342;
constexpr int kDataBitsOffset = 345;
constexpr int kParityOffset = 346;
constexpr int kStopBitsOffset = 347;
// The frame events share the events byte; idle level, parity error and stop-bit error share the
// line byte.
constexpr quint8 kEndFrame = 0x08, kStartFrame = 0x20, kBreakFrame = 0x40;
constexpr quint8 kIdleLow = 0x80, kParityError = 0x08, kStopBitError = 0x04;
constexpr int kMaxDataBitsCode = 12, kMaxParityCode = 4, kMaxStopBitsCode = 7;
constexpr quint32 kProtocolClock = 200000000;
constexpr quint32 kDefaultBaud = 9600;
constexpr quint64 kDefaultsRateCopy = 50000000;

// Fields of the protocol analyzer's UART settings blob that the trigger takes.
constexpr int kPaDataBits = 0x80;
constexpr int kPaParity = 0x84;
constexpr int kPaStopBits = 0x88;
constexpr int kPaPolarity = 0x8C;

quint32 ticks(double t) {
    // A negative rate read from a file gives 0, not an undefined conversion.
    if (!(t > 0))
        return 0;
    // Capped before the cast, because converting a double beyond the range of quint32 is
    // undefined.
    return t >= double(kUARTMaxBitTicks) ? kUARTMaxBitTicks : quint32(t);
}

// Stores 21 bits in three bytes, lowest first: 20833 (0x5161) becomes 61 51 00. The third byte is
// overwritten whole.
void writeTicks(quint8* b, int offset, quint32 value) {
    qToLittleEndian<quint16>(quint16(value & 0xFFFF), b + offset);
    b[offset + 2] = quint8((value >> 16) & 0x1F);
}

using U = UART_ClauseStruct;
// Storing and loading use the same tables, so a flag's bit is the same in both directions.
const TrigFlagBit<U> kEventBits[] = {
    {&U::fEndFrame, kEndFrame}, {&U::fStartFrame, kStartFrame}, {&U::fBreakFrame, kBreakFrame}};
const TrigFlagBit<U> kLineBits[] = {{&U::fIdleLow, kIdleLow}, {&U::fParityError, kParityError}};
// Kept apart from kLineBits because encodeLineSettings handles this flag only on request.
const TrigFlagBit<U> kStopBitErrorBit[] = {{&U::fStopBitError, kStopBitError}};
} // namespace

UART_ClauseStruct::UART_ClauseStruct(const TRIG* block)
    : UART_ClauseStruct(block, [](int i) { return new UART_TrigObj(i, i); }) {}

// The factory lets a caller supply another kind of condition, which must derive from UART_TrigObj.
// The public constructor uses i as both owner state and index.
UART_ClauseStruct::UART_ClauseStruct(const TRIG* block, UART_TrigObj* (*makeCondition)(int i))
    : cClauseTrig_Virtual(block, kUARTTriggerType, kUARTFullStates) {
    for (int i = 0; i < kUARTCondCount; ++i)
        setTrigObj(i, makeCondition(i));
    createCounterAndTimerObjects();
}

UART_TrigObj* UART_ClauseStruct::condition(int i) const {
    return conditionAs<UART_TrigObj>(i, kUARTCondCount);
}

// Signal 0 is Tx and any other value Rx, in the order of portNames(). The number goes straight
// into the block, so encoding the line settings does not touch it.
void UART_ClauseStruct::setChannel(int signal, int channel) {
    qToLittleEndian<quint32>(quint32(channel), block().bytes() + (signal == 0 ? kTxOffset : kRxOffset));
}

int UART_ClauseStruct::channel(int signal) const {
    return int(qFromLittleEndian<quint32>(block().bytes() + (signal == 0 ? kTxOffset : kRxOffset)));
}

QStringList UART_ClauseStruct::portNames() {
    return {QStringLiteral("Tx"), QStringLiteral("Rx")};
}

// States 4..7 have no record here; the counter states 8 and 9 do, and
// keep their marks.
void UART_ClauseStruct::dropMarksBeyondFullStates() {
    // The marks are copied first, since clearing drops them all; then only the kept ones are set
    // again.
    bool marks[10];
    for (int s = 0; s < 10; ++s)
        marks[s] = triggerFlag(s) && (s < kUARTFullStates || s >= 8);
    clearTriggerFlags();
    for (int s = 0; s < 10; ++s)
        if (marks[s])
            setTriggerFlag(s);
}

bool UART_ClauseStruct::encodeProtocol(bool encode) {
    // The order differs by direction: when encoding, the marks go before the base class runs, and
    // when decoding, after it, so that marks just loaded are filtered too.
    if (encode)
        dropMarksBeyondFullStates();
    cClauseTrig_Virtual::encodeProtocol(encode);
    if (!encode) {
        dropMarksBeyondFullStates();
        setHeaderWord(qint16(block().headerWord));
    }
    return true;
}

void UART_ClauseStruct::encodeProtocolSettings(bool encode) {
    encodeLineSettings(encode, double(triggerClockOfBlockRate(block().sampleRate)), true);
}

// The clock matters only for encoding. Decoding does not read the tick counts back; the stored
// baud rate is the source from which they are computed. Without withStopBitError, neither the flag
// nor its bit in the block changes.
void UART_ClauseStruct::encodeLineSettings(bool encode, double clock, bool withStopBitError) {
    quint8* b = block().bytes();
    if (encode) {
        storeTrigFlags(*this, b[kEventsOffset], kEventBits);
        storeTrigFlags(*this, b[kLineOffset], kLineBits);
        if (withStopBitError)
            storeTrigFlags(*this, b[kLineOffset], kStopBitErrorBit);
        // These are codes limited to the width of their fields, four bits here and three for stop
        // bits and parity; the rest of each byte becomes 0.
        b[kDataBitsOffset] = quint8(iDataBits & 15);
        b[kStopBitsOffset] = quint8(iStopBits & 7);
        b[kParityOffset] = quint8(iParity & 7);
        writeBitTiming(&block(), clock, uBaudRate);
        b[kPortFlagOffset] = fPortMapping ? 1 : 0;
        qToLittleEndian<quint32>(uBaudRate, b + kBaudOffset);
        return;
    }
    loadTrigFlags(*this, b[kEventsOffset], kEventBits);
    loadTrigFlags(*this, b[kLineOffset], kLineBits);
    if (withStopBitError)
        loadTrigFlags(*this, b[kLineOffset], kStopBitErrorBit);
    // Blocks come from files: a code beyond its list reads as the last entry.
    iDataBits = qMin<int>(b[kDataBitsOffset], kMaxDataBitsCode);
    iStopBits = qMin<int>(b[kStopBitsOffset], kMaxStopBitsCode);
    iParity = qMin<int>(b[kParityOffset], kMaxParityCode);
    fPortMapping = b[kPortFlagOffset] != 0;
    uBaudRate = qFromLittleEndian<quint32>(b + kBaudOffset);
}

// Both counts are rounded to the nearest tick, and the half period comes from the exact ratio
// rather than the rounded period. At 200 MHz and 9600 baud the ratio is 20833.33, giving 20833 and
// 10417, where halving the rounded period would cut to 10416. A baud rate of 0 stores zeros
// instead of dividing.
void UART_ClauseStruct::writeBitTiming(TRIG* block, double clock, quint32 baudRate) {
    if (!block)
        return;
    quint32 period = 0, half = 0;
    if (baudRate != 0) {
        const double ratio = clock / double(baudRate);
        period = ticks(ratio + 0.5);
        half = ticks(ratio * 0.5 + 0.5);
    }
    writeTicks(block->bytes(), kPeriodOffset, period);
    writeTicks(block->bytes(), kHalfOffset, half);
}

// The port choice comes from this model's field, not from the caller's block, so the model must be
// decoded or set first.
quint8* UART_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    return buildFrameCommand(callerBlock, fPortMapping, channels);
}

void UART_ClauseStruct::writeDefaults(TRIG* block, bool dedicatedPort) {
    if (!block)
        return;
    // Read before initTriggerBlock, which clears the sample rate that the clock depends on.
    const qint64 clock = triggerClockOfBlockRate(block->sampleRate);
    initTriggerBlock(block);
    writeLineDefaults(block, dedicatedPort, clock);
}

// Expects a block that is not null and already initialised; unlike the public writers it does not
// check. The dedicated port uses channels 14 and 15, the other case 0 and 1.
void UART_ClauseStruct::writeLineDefaults(TRIG* block, bool dedicatedPort, double clock) {
    quint8* b = block->bytes();
    b[kEventsOffset] |= kStartFrame;
    qToLittleEndian<quint32>(dedicatedPort ? 14 : 0, b + kTxOffset);
    qToLittleEndian<quint32>(dedicatedPort ? 15 : 1, b + kRxOffset);
    b[kPortDefaultsOffset] = dedicatedPort ? 1 : 0;
    writeBitTiming(block, clock, kDefaultBaud);
    // The port choice is stored in two bytes; this is the one decoding reads into fPortMapping.
    b[kPortFlagOffset] = dedicatedPort ? 1 : 0;
    qToLittleEndian<quint32>(kDefaultBaud, b + kBaudOffset);
    block->clause.sampleRateCopy = kDefaultsRateCopy;
}

// Returns the block's bytes so that the caller can add its own fields, or null when there is no
// block. The polarity offset is a parameter, as is its check against the length: at 0x8C the
// settings need at least 144 bytes.
quint8* UART_ClauseStruct::writeLineProtocolDefaults(TRIG* block, const quint16 channels[2], int baudRate,
                                                     quint8 dedicatedPort, const void* paSettings,
                                                     int paSettingsLength, int polarityOffset) {
    if (!block)
        return nullptr;
    initTriggerBlock(block);
    block->sampleRate = kProtocolClock;
    block->clause.sampleRateCopy = kProtocolClock;
    quint8* b = block->bytes();
    b[kPortFlagOffset] = dedicatedPort;
    qToLittleEndian<quint32>(quint32(baudRate), b + kBaudOffset);
    b[kEventsOffset] |= kStartFrame;
    qToLittleEndian<quint32>(channels ? channels[0] : 0, b + kTxOffset);
    qToLittleEndian<quint32>(channels ? channels[1] : 1, b + kRxOffset);
    // The record comes from the analyzer's settings or a file: a polarity
    // past its end is not read and leaves the line idle high.
    const auto* pa = static_cast<const quint8*>(paSettings);
    if (pa && paSettingsLength >= polarityOffset + 4 && (qFromLittleEndian<qint32>(pa + polarityOffset) & 1))
        b[kLineOffset] |= kIdleLow;
    // A negative baud rate counts as 0 and gives zero ticks; cast directly, it would become a huge
    // unsigned rate.
    writeBitTiming(block, kProtocolClock, quint32(qMax(baudRate, 0)));
    return b;
}

void UART_ClauseStruct::writeProtocolDefaults(TRIG* block, const quint16* channels, int baudRate,
                                              int dedicatedPort, const void* paSettings,
                                              int paSettingsLength) {
    quint8* const b = writeLineProtocolDefaults(block, channels, baudRate, dedicatedPort, paSettings,
                                                paSettingsLength, kPaPolarity);
    if (!b)
        return;
    // A field past the blob's end is not read and keeps the default.
    const auto* pa = static_cast<const quint8*>(paSettings);
    const auto field = [&](int offset, quint8* to) {
        // Each field is a four-byte integer of which the low byte is kept. Settings of 136 bytes
        // supply data bits and parity, which end at 132 and 136, but not stop bits, which end at
        // 140. Codes are not limited here; decoding caps them.
        if (pa && paSettingsLength >= offset + 4)
            *to = quint8(qFromLittleEndian<qint32>(pa + offset));
    };
    field(kPaDataBits, &b[kDataBitsOffset]);
    field(kPaParity, &b[kParityOffset]);
    field(kPaStopBits, &b[kStopBitsOffset]);
}

// Call it after the block's sample rate changes: the stored baud rate stays and only the two tick
// counts are rewritten.
void UART_ClauseStruct::recomputeBitTiming(TRIG* block) {
    if (block)
        recomputeLineTiming(block, triggerClockOfBlockRate(block->sampleRate));
}

void UART_ClauseStruct::recomputeLineTiming(TRIG* block, double clock) {
    if (!block)
        return;
    const quint32 baud = qFromLittleEndian<quint32>(block->bytes() + kBaudOffset);
    // A stored baud rate of 0 is timed as 1 baud, so the period is the clock itself, capped by
    // ticks(), and not the zeros writeBitTiming gives for 0. The baud field keeps its 0.
    writeBitTiming(block, clock, baud ? baud : 1);
}
