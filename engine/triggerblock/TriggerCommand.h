#pragma once
// The device form of a state-machine trigger: the packed state machine that
// the instrument takes instead of the block's state area, the trigger command
// TRIG_CMD of every protocol trigger dialog, and the command that the
// protocol analyzer builds from its own settings without a dialog.
#include "engine/triggerblock/TriggerBlock.h"

#include <QList>

constexpr int kPackedStateMachineSize = 89;
constexpr int kTrigCmdHeaderSize = 20;
constexpr int kTrigCmdFixedSize = kTrigCmdHeaderSize + kPackedStateMachineSize; // 109

// Packs block bytes 240..325 (stateArea points at byte 240) into out, which
// holds at least 89 bytes; returns 89.
int packStateMachine(const quint8* stateArea, quint8* out);

// Samples of rate / bitRate x factor, rounded, for a bit-timing field that
// holds at most fieldMax. A bit rate of 0, or a rate from a file of 0 or
// below, gives 0; a time too long for the field saturates at fieldMax.
quint32 bitTimingSamples(double rate, quint32 bitRate, double factor, quint32 fieldMax);

// Where a protocol keeps its signals, settings and conditions in the block,
// and what its TRIG_CMD holds.
struct TrigCmdFrame {
    int triggerType;       // trigger menu code of the protocol's dialog
    int signalCount;       // 1..4
    int channelOffsets[4]; // u32 LA channel of each signal
    quint16 portMasks[2];  // masks of signals 0, 1 on the dedicated port; 0: no port line
    int settingsOffset;
    int settingsLength;
    int conditionOffset;
    int conditionStride;
    int conditionCount; // all records are sent, used or not

    bool hasDedicatedPort() const { return portMasks[0] != 0; }
    int commandSize() const { return kTrigCmdFixedSize + settingsLength + conditionStride * conditionCount; }
};

// The frame of a protocol trigger type (8 CAN, 9 I2C, ...); null for a type
// without a state-machine trigger.
const TrigCmdFrame* trigCmdFrameOfType(int triggerType);

// TRIG_CMD of the block: a new[] buffer of frame.commandSize() bytes that the
// caller frees. With the dedicated port the signals take the port's masks.
// A single signal on channel 16..31 is carried in the u32 at 0 (1 <<
// channel); with more signals such a channel has a zero mask.
// channels, when given, gets the LA channels in signal order (the port's
// channels with the dedicated port; -1 for a channel word outside 0..31).
quint8* buildTriggerCommand(const TRIG& block, const TrigCmdFrame& frame, bool dedicatedPort,
                            QList<int>* channels = nullptr);
// The same in the frame of triggerType; null without a block or a frame.
quint8* buildTriggerCommandOfType(const TRIG* block, int triggerType, bool dedicatedPort,
                                  QList<int>* channels = nullptr);

// The trigger command of protocol trigger id 8 (CAN), 9, 27, 28 (I2C, SMBus,
// PMBus) or 48 (10BASE-T1S): channel-mask header, packed state machine (with
// count > 0 one state whose conditions 0..count-1 lead to the trigger),
// settings bytes and `count` condition records. *out gets a new[] buffer the
// caller frees; returns its size. Another id, a count outside 0..8 or missing
// records give 0 and a null *out.
int buildProtocolTriggerCommand(quint8** out, int protocolId, const quint8* channels, const void* settings,
                                const void* conditions, int count);
