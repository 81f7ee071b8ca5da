#pragma once
// Statistics of the 10BASE-T1S report. The tree starts empty after every
// reset; the frame decoder's counting fills it.
#include "engine/pa/framework/cProtocolStat.h"

class cXBaseT1SStat : public cProtocolStat {
public:
    explicit cXBaseT1SStat(PAProtocolInstance* instance);

    void finishCapture() override {}
};
