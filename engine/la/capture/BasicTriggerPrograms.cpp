#include "engine/la/capture/BasicTriggerPrograms.h"

#include "engine/triggers/EdgeTriggerProgram.h"

void initChannelTriggerProgram(LA_TRIG_SETTING* setting, int channel, bool fStage1) {
    // The trigger framework's edge program is this one byte for byte.
    initEdgeTriggerProgram(setting, channel, fStage1);
}
