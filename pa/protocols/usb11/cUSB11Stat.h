#pragma once
// Statistics of a USB 1.1 capture. The decoder calls the three packet steps
// for every packet; the tree they count into is not built yet, so for now
// the steps count nothing and the tree stays empty.
#include "pa/framework/cProtocolStat.h"

class cUSB11Stat : public cProtocolStat {
public:
    explicit cUSB11Stat(PAProtocolInstance* instance);
    ~cUSB11Stat() override;

    void rebuild() override;
    void finishCapture() override { clearCounters(); }

    // Callers hold mutex().
    // The first byte of a packet (its PID).
    void beginPacket(int) {}
    // Every later byte of the packet.
    void countByte() {}
    // After the packet's record was appended.
    void endPacket(int) {}
};
