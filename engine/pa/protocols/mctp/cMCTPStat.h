#pragma once
// Statistics of one MCTP report (packets or messages). The trees start
// empty; their items come with the MCTP statistics.
#include "engine/pa/framework/cProtocolStat.h"

class cMCTPStat : public cProtocolStat {
public:
    explicit cMCTPStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

    void buildTree() override;
    void finishCapture() override { clearCounters(); }
};
