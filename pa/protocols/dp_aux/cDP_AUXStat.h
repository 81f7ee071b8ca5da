#pragma once
// Statistics of a DisplayPort AUX capture. The decoder reports every request
// and reply here; the tree of request and reply kinds that counts them comes
// with the statistics view's rules, until then the counts are not kept.
#include "pa/framework/cProtocolStat.h"

class cDP_AUXStat : public cProtocolStat {
public:
    explicit cDP_AUXStat(PAProtocolInstance* instance);
    ~cDP_AUXStat() override;

    void rebuild() override;
    void finishCapture() override {}

    // Callers hold mutex().
    // kind: 0 write, 1 read, 10 another command.
    void countNativeRequest(int address, int kind);
    // kind: the id of the matched request kind, 8 for none.
    void countI2cRequest(int kind);
    // code: the reply code (native) or the whole reply command byte (I2C).
    void countReply(int code, bool i2c);
};
