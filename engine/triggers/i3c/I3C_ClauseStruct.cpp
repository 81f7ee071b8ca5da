#include "engine/triggers/i3c/I3C_ClauseStruct.h"

#include "engine/triggers/TriggerCommand.h"
#include "engine/triggers/i3c/I3C_TrigObj.h"

#include <QtEndian>

namespace {
// I3C and both MCTP types share the one I2C-family frame.
constexpr int kI3CTriggerType = 32;
constexpr int kPortOffset = 328;
constexpr int kEventsOffset = 344;    // S0
constexpr int kErrorsOffset = 345;    // S1
constexpr int kSdrErrorsOffset = 346; // S2
constexpr int kTimingOffset = 347;

const TrigCmdFrame& frame() {
    return *trigCmdFrameOfType(kI3CTriggerType);
}

bool namesHdrCcc(const quint8* record) {
    return (record[0] & 3) == 2 && record[2] >= 0x20 && record[2] <= 0x22;
}
} // namespace

I3C_ClauseStruct::I3C_ClauseStruct(const TRIG* block) : cClauseTrig_Virtual(block, 12, 8, 12) {
    for (int i = 0; i < kI3CCondCount; ++i)
        setTrigObj(i, new I3C_TrigObj(i, i));
    createCounterAndTimerObjects();
}

I3C_TrigObj* I3C_ClauseStruct::condition(int i) const {
    return i >= 0 && i < kI3CCondCount ? static_cast<I3C_TrigObj*>(trigObj(i)) : nullptr;
}

void I3C_ClauseStruct::setChannel(int signal, int channel) {
    if (signal == 0 || signal == 1)
        setFrameChannel(frame(), signal, channel);
}

int I3C_ClauseStruct::channel(int signal) const {
    return signal == 0 || signal == 1 ? frameChannel(frame(), signal) : -1;
}

int I3C_ClauseStruct::timingDivisor(quint64 rate) {
    return rate == 0 ? 0 : int(200000000.0 / double(rate));
}

void I3C_ClauseStruct::encodeProtocolSettings(bool encode) {
    quint8* b = block().bytes();
    const int divisor = timingDivisor(block().sampleRate);
    if (encode) {
        b[kEventsOffset] = quint8((b[kEventsOffset] & 0x81) | (fNack ? 0x02 : 0) | (fAck ? 0x04 : 0) |
                                  (fStop ? 0x08 : 0) | (fRepeatStart ? 0x10 : 0) | (fStart ? 0x20 : 0));
        bool hdr = fReadDdrNackErr;
        for (int i = 0; i < kI3CCondCount; ++i)
            hdr = hdr || namesHdrCcc(b + kI3CCondOffset + kI3CCondSize * i);
        b[kErrorsOffset] =
            quint8((fReadDdrNackErr ? 0x01 : 0) | (fPreambleErr ? 0x02 : 0) | (fParityErr ? 0x04 : 0) |
                   (fCrcErr ? 0x08 : 0) | (hdr ? 0x10 : 0) | (fTimingViolation ? 0x20 : 0));
        quint8 s2 = b[kSdrErrorsOffset] & 0x03;
        for (int k = 0; k < 6; ++k)
            s2 |= fTE[k] ? quint8(0x80 >> k) : 0;
        b[kSdrErrorsOffset] = s2;
        // Above 200 MHz the words cannot be scaled and stay as stored.
        if (divisor != 0)
            for (int k = 0; k < 8; ++k)
                qToLittleEndian<quint16>(quint16(i16Timing[k] / divisor), b + kTimingOffset + 2 * k);
        b[kPortOffset] = fI2CPort ? 1 : 0;
        return;
    }
    const quint8 s0 = b[kEventsOffset];
    fNack = s0 & 0x02;
    fAck = s0 & 0x04;
    fStop = s0 & 0x08;
    fRepeatStart = s0 & 0x10;
    fStart = s0 & 0x20;
    const quint8 s1 = b[kErrorsOffset];
    fReadDdrNackErr = s1 & 0x01;
    fPreambleErr = s1 & 0x02;
    fParityErr = s1 & 0x04;
    fCrcErr = s1 & 0x08;
    fHdrMode = s1 & 0x10;
    fTimingViolation = s1 & 0x20;
    for (int k = 0; k < 6; ++k)
        fTE[k] = b[kSdrErrorsOffset] & (0x80 >> k);
    for (int k = 0; k < 8; ++k) {
        // A limit the 16-bit model value cannot hold saturates.
        const quint32 v = quint32(qFromLittleEndian<quint16>(b + kTimingOffset + 2 * k)) * quint32(divisor);
        i16Timing[k] = quint16(qMin<quint32>(v, 0xFFFF));
    }
    fI2CPort = b[kPortOffset] != 0;
}

quint8* I3C_ClauseStruct::buildCommand(const TRIG* callerBlock, QList<int>* channels) const {
    if (!callerBlock)
        return nullptr;
    return buildTriggerCommand(*callerBlock, frame(), fI2CPort, channels);
}

void I3C_ClauseStruct::writeDefaults(TRIG* block, bool port) {
    if (!block)
        return;
    initTriggerBlock(block);
    quint8* b = block->bytes();
    b[kEventsOffset] = 0x20;
    b[kErrorsOffset] = 0x10;
    qToLittleEndian<quint32>(0, b + 329);
    qToLittleEndian<quint32>(1, b + 333);
    b[kPortOffset] = port ? 1 : 0;
}

void I3C_ClauseStruct::writeDefaultsFrom(TRIG* block, const qint16* channels, bool port) {
    if (!block)
        return;
    initTriggerBlock(block);
    quint8* b = block->bytes();
    b[kEventsOffset] |= 0x20;
    b[kPortOffset] = port ? 1 : 0;
    block->clause.sampleRateCopy = 200000000;
    qToLittleEndian<quint32>(channels ? quint32(quint16(channels[0])) : 0, b + 329);
    qToLittleEndian<quint32>(channels ? quint32(quint16(channels[1])) : 1, b + 333);
}
