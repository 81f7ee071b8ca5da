/*
 * Turns the default trigger block into a one-stage edge program; the fill must come first, and the
 * channel's low four bits select the mask bit.
 */
#include "engine/triggers/EdgeTriggerProgram.h"

#include <QtEndian>
#include <cstring>

void initEdgeTriggerProgram(LA_TRIG_SETTING* setting, int channel, bool atStage1) {
    if (!setting)
        return;
    fillDefaultTriggerBlock(setting);
    uchar* b = reinterpret_cast<uchar*>(setting->words);
    qToLittleEndian<quint16>(1, b + 122);
    std::memset(b + 22, 0, 30); // words at 22..50 cleared, the one at 20 stays 1
    qToLittleEndian<quint16>(quint16(1u << (channel & 15)), b + (atStage1 ? 192 : 224));
}
