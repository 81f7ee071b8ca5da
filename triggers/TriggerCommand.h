#pragma once
// The device form of a state-machine trigger: the packed state machine that
// the instrument takes instead of the block's state area, and the trigger
// command that the protocol analyzer builds from its own settings without a
// dialog.
#include <QtGlobal>

constexpr int kPackedStateMachineSize = 89;

// Packs block bytes 240..325 (stateArea points at byte 240) into out, which
// holds at least 89 bytes; returns 89.
int packStateMachine(const quint8* stateArea, quint8* out);

// The trigger command of protocol trigger id 8 (CAN), 9, 27, 28 (I2C, SMBus,
// PMBus) or 48 (10BASE-T1S): channel-mask header, packed state machine (with
// count > 0 one state whose conditions 0..count-1 lead to the trigger),
// settings bytes and `count` condition records. *out gets a new[] buffer the
// caller frees; returns its size. Another id, a count outside 0..8 or missing
// records give 0 and a null *out.
int buildProtocolTriggerCommand(quint8** out, int protocolId, const quint8* channels, const void* settings,
                                const void* conditions, int count);
