#pragma once
// The two basic trigger programs that need no dialog: "Manual" and the
// single-channel trigger of a quick set. Both fill the 256-byte program the
// capture controller sends with command 1.
#include "engine/triggerblock/TriggerBlock.h"

// Manual: the free-run program with the word at byte 122 cleared
// (initManualTriggerProgram of the trigger block).

// One channel (0..15): the free-run program with the word at byte 122 = 1,
// only the first of the sixteen words from byte 20 kept (= 1), and the
// channel's one-bit mask at byte 192 (fStage1) or at byte 224.
void initChannelTriggerProgram(LA_TRIG_SETTING* setting, int channel, bool fStage1);
