#pragma once
// Statistics of a PMBus capture: the SMBus tree (per 7-bit address its
// frames and bytes, read/write, acknowledge and length figures) under the
// root "PMBus Bus".
#include "engine/pa/protocols/smbus/cSMBusStat.h"

class cPMBusStat : public cSMBusStat {
public:
    explicit cPMBusStat(PAProtocolInstance* instance) : cSMBusStat(instance, "PMBus Bus", -1) {}

    void countFrameEnd() { countPacketEnd(); }
};
