#pragma once
// The single-channel edge trigger program, built without its dialog.
#include "engine/triggerblock/TriggerBlock.h"

// Edge on channel c: the free-run program with word 122 = 1, only the word at
// byte 20 = 1, and 1 << c at byte 192 (atStage1) or 224.
void initEdgeTriggerProgram(LA_TRIG_SETTING* setting, int channel, bool atStage1);
