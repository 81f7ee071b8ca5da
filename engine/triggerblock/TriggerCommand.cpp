#include "engine/triggerblock/TriggerCommand.h"

#include "engine/triggerblock/TrigCondRecords.h"

#include <QtAlgorithms>
#include <QtEndian>
#include <cstring>

namespace {
quint16 controlA(const quint8* area, int state) {
    return qFromLittleEndian<quint16>(area + 5 + 7 * state);
}
quint16 controlB(const quint8* area, int state) {
    return qFromLittleEndian<quint16>(area + 8 + 7 * state);
}
quint8 plane(const quint16* words, int bit) {
    quint8 b = 0;
    for (int i = 0; i < 8; ++i)
        b |= quint8(((words[i] >> bit) & 1u) << i);
    return b;
}
quint8 shortBits(const quint8* flags, int bit) {
    return quint8(((flags[0] >> bit) & 1u) | (((flags[1] >> bit) & 1u) << 1));
}

// The protocol analyzer's commands: the channel bytes its header reads; the
// settings and records are those of the protocol's frame.
struct PaCommand {
    int id;
    int channelBytes;
};
const PaCommand kPaCommands[] = {{8, 20}, {9, 2}, {27, 2}, {28, 2}, {48, 1}};
constexpr int kMaxConditions = 8;
constexpr quint32 kMaxLaChannelNumber = 4096;

// Signals, dedicated-port masks, settings and condition records per protocol;
// a protocol with conditions of its own here takes their place from them.
// clang-format off
constexpr TrigCmdFrame kI2cFamily(int type) {
    return {type, 2, {329, 333, 0, 0}, {0x4000, 0x8000}, 337, 26,
            kI2CCondOffset, kI2CCondSize, kI2CCondCount};
}
constexpr TrigCmdFrame kUartFamily(int type) {
    return {type, 2, {329, 333, 0, 0}, {0x4000, 0x8000}, 337, 11,
            kUARTCondOffset, kUARTCondSize, kUARTSentConditions};
}
// clang-format on
constexpr TrigCmdFrame kTrigCmdFrames[] = {
    kI2cFamily(9),   // I2C
    kI2cFamily(29),  // HID over I2C
    kI2cFamily(32),  // I3C
    kI2cFamily(27),  // SMBus
    kI2cFamily(28),  // PMBus
    kI2cFamily(49),  // MCTP over I3C
    kI2cFamily(50),  // MCTP over SMBus/I2C
    kUartFamily(15), // UART
    kUartFamily(33), // Modbus
    // CAN
    {8, 1, {329, 0, 0, 0}, {0x8000, 0}, 333, 11, kCANCondOffset, kCANCondSize, kCANCondCount},
    // DisplayPort AUX
    {34, 1, {329, 0, 0, 0}, {0x8000, 0}, 333, 11, kDPAuxCondOffset, kDPAuxCondSize, kDPAuxCondCount},
    // PROFIBUS
    {13, 1, {329, 0, 0, 0}, {0x4000, 0}, 333, 6, kProfiBusCondOffset, kProfiBusCondSize, kProfiBusCondCount},
    // DALI
    {31, 1, {329, 0, 0, 0}, {0, 0}, 333, 7, kDALICondOffset, kDALICondSize, kDALICondCount},
    // USB PD
    {25, 1, {329, 0, 0, 0}, {0, 0}, 333, 7, kUSBPDCondOffset, kUSBPDCondSize, kUSBPDCondCount},
    // SENT
    {44, 1, {329, 0, 0, 0}, {0, 0}, 333, 7, kSENTCondOffset, kSENTCondSize, kSENTCondCount},
    // USB 1.1
    {16, 2, {329, 333, 0, 0}, {0, 0}, 337, 8, kUSB11CondOffset, kUSB11CondSize, kUSB11CondCount},
    // 10BASE-T1S
    {48, 1, {328, 0, 0, 0}, {0x8000, 0}, 333, 11, kT1SCondOffset, kT1SCondSize, kT1SCondCount},
    // LIN
    {11, 1, {328, 0, 0, 0}, {0, 0}, 332, 8, kLINCondOffset, kLINCondSize, kLINCondCount},
    // MDIO
    {12, 2, {328, 332, 0, 0}, {0, 0}, 336, 3, 339, 9, 8},
    // BiSS-C
    {45, 2, {328, 332, 0, 0}, {0, 0}, 336, 7, kBissCCondOffset, kBissCCondSize, kBissCCondCount},
    // SPI
    {14, 4, {328, 332, 336, 340}, {0, 0}, 344, 7, kSPICondOffset, kSPICondSize, kSPICondCount},
};

constexpr bool framesInsideBlock() {
    for (const TrigCmdFrame& f : kTrigCmdFrames)
        if (f.conditionOffset + f.conditionStride * f.conditionCount > int(sizeof(TRIG)) ||
            f.settingsOffset + f.settingsLength > f.conditionOffset)
            return false;
    return true;
}
static_assert(framesInsideBlock(), "every frame reads inside the block");

// Header at 0, packed state machine at 20, settings at 109, then the records.
void assembleCommand(quint8* cmd, const quint8* stateArea, const void* settings, int settingsBytes,
                     const void* conditions, int conditionBytes) {
    packStateMachine(stateArea, cmd + kTrigCmdHeaderSize);
    quint8* at = cmd + kTrigCmdFixedSize;
    if (settings && settingsBytes > 0)
        std::memcpy(at, settings, size_t(settingsBytes));
    at += settingsBytes;
    if (conditions && conditionBytes > 0)
        std::memcpy(at, conditions, size_t(conditionBytes));
}
} // namespace

int packStateMachine(const quint8* a, quint8* p) {
    std::memset(p, 0, kPackedStateMachineSize);
    quint16 wa[8], wb[8];
    for (int i = 0; i < 8; ++i) {
        wa[i] = controlA(a, i);
        wb[i] = controlB(a, i);
    }
    const quint8 n[2] = {a[60], a[62]}; // short records of states 8, 9
    const quint8 f[2] = {a[61], a[63]};
    p[0] = a[0];
    p[1] = a[1];
    p[2] = a[2];
    for (int i = 0; i < 8; ++i) {
        p[3 + 2 * i] = a[4 + 7 * i];
        p[4 + 2 * i] = quint8(wa[i] & 0x0F);
    }
    p[19] = plane(wa, 8);
    // Next-state chain: start state, states 0..7 from control word A, 8 and 9.
    quint8 next[12];
    next[0] = a[3] & 0x0F;
    for (int i = 0; i < 8; ++i)
        next[1 + i] = quint8((wa[i] >> 4) & 0x0F);
    next[9] = n[0] & 0x0F;
    next[10] = n[1] & 0x0F;
    next[11] = 0;
    for (int k = 0; k < 6; ++k)
        p[20 + k] = quint8(next[2 * k] | next[2 * k + 1] << 4);
    for (int k = 0; k < 4; ++k)
        p[26 + k] = quint8((a[10 + 14 * k] & 0x0F) | (a[17 + 14 * k] & 0x0F) << 4);
    p[30] = quint8((n[0] >> 4) | (n[1] & 0xF0));
    const int planeBits[5] = {9, 14, 15, 10, 11};
    const int shortFlag[5] = {0, 5, 6, 1, 2};
    for (int k = 0; k < 5; ++k) {
        p[31 + 2 * k] = plane(wa, planeBits[k]);
        p[32 + 2 * k] = shortBits(f, shortFlag[k]);
    }
    qToLittleEndian<quint16>(quint16(qFromLittleEndian<quint32>(a + 64) & 0x7FFF), p + 45);
    qToLittleEndian<quint16>(quint16(qFromLittleEndian<quint32>(a + 68) & 0x7FFF), p + 47);
    std::memcpy(p + 49, a + 72, 6); // low 48 bits of the little-endian tick counts
    std::memcpy(p + 55, a + 80, 6);
    for (int i = 0; i < 8; ++i) {
        p[61 + 2 * i] = a[7 + 7 * i];
        p[62 + 2 * i] = quint8(wb[i] & 0x0F);
    }
    p[77] = plane(wb, 8);
    for (int k = 0; k < 4; ++k)
        p[78 + k] = quint8(((wb[2 * k] >> 4) & 0x0F) | ((wb[2 * k + 1] >> 4) & 0x0F) << 4);
    for (int k = 0; k < 5; ++k)
        p[82 + k] = plane(wb, planeBits[k]);
    return kPackedStateMachineSize;
}

int buildProtocolTriggerCommand(quint8** out, int protocolId, const quint8* channels, const void* settings,
                                const void* conditions, int count) {
    if (!out)
        return 0;
    *out = nullptr;
    const PaCommand* pa = nullptr;
    for (const PaCommand& c : kPaCommands)
        if (c.id == protocolId)
            pa = &c;
    const TrigCmdFrame* frame = pa ? trigCmdFrameOfType(protocolId) : nullptr;
    // More records than the command holds would run past its end.
    if (!frame || count < 0 || count > kMaxConditions || (count > 0 && !conditions))
        return 0;
    const int size = frame->commandSize();
    auto* cmd = new quint8[size_t(size)]();
    quint16 mask = 0;
    for (int i = 0; channels && i < pa->channelBytes; ++i)
        if (channels[i] < 16)
            mask |= quint16(1u << channels[i]);
    qToLittleEndian<quint16>(mask, cmd);
    TRIG_STATE_MACHINE area = {};
    if (count > 0) {
        area.startState = 1;                                          // start state 0
        area.states[0].maskA = quint8((1u << count) - 1);             // conditions 0..count-1
        setTrigControlWord(area.states[0].controlA, kTrigCtlTrigger); // OR, no next state, no timer
        area.states[0].elseState = 1;                                 // else state 0
    }
    assembleCommand(cmd, reinterpret_cast<const quint8*>(&area), settings, frame->settingsLength, conditions,
                    count * frame->conditionStride);
    *out = cmd;
    return size;
}

const TrigCmdFrame* trigCmdFrameOfType(int triggerType) {
    for (const TrigCmdFrame& f : kTrigCmdFrames)
        if (f.triggerType == triggerType)
            return &f;
    return nullptr;
}

quint32 bitTimingSamples(double rate, quint32 bitRate, double factor, quint32 fieldMax) {
    if (bitRate == 0)
        return 0;
    const double v = rate / double(bitRate) * factor + 0.5;
    // Kept inside the field before it becomes an integer.
    if (!(v >= 1.0))
        return 0;
    if (v >= double(fieldMax))
        return fieldMax;
    return quint32(v);
}

quint8* buildTriggerCommandOfType(const TRIG* block, int triggerType, bool dedicatedPort,
                                  QList<int>* channels) {
    const TrigCmdFrame* frame = trigCmdFrameOfType(triggerType);
    if (!block || !frame)
        return nullptr;
    return buildTriggerCommand(*block, *frame, dedicatedPort, channels);
}

quint8* buildTriggerCommand(const TRIG& block, const TrigCmdFrame& frame, bool dedicatedPort,
                            QList<int>* channels) {
    const int size = frame.commandSize();
    auto* cmd = new quint8[size_t(size)]();
    const quint8* b = block.bytes();
    const bool port = dedicatedPort && frame.hasDedicatedPort();
    if (channels)
        channels->clear();
    for (int i = 0; i < frame.signalCount && i < 4; ++i) {
        quint16 mask = 0;
        int channel = -1;
        if (port) {
            mask = i < 2 ? frame.portMasks[i] : 0;
            if (mask)
                channel = qCountTrailingZeroBits(mask);
        } else {
            const quint32 c = qFromLittleEndian<quint32>(b + frame.channelOffsets[i]);
            // The 16-bit masks hold channels 0..15 only; a higher channel is
            // still the one the trigger uses. Numbers from 4096 name no LA
            // channel (a block from a file).
            if (c < 16)
                mask = quint16(1u << c);
            if (c < kMaxLaChannelNumber)
                channel = int(c);
        }
        qToLittleEndian<quint16>(mask, cmd + 2 * i);
        // A single signal's channel of 16..31 goes on in the header's next
        // u16, which no other signal takes: the u32 at 0 is 1 << channel.
        if (frame.signalCount == 1 && channel >= 16 && channel < 32)
            qToLittleEndian<quint32>(1u << channel, cmd);
        if (channels)
            channels->append(channel);
    }
    assembleCommand(cmd, b + kTrigStateMachineOffset, b + frame.settingsOffset, frame.settingsLength,
                    b + frame.conditionOffset, frame.conditionStride * frame.conditionCount);
    return cmd;
}
