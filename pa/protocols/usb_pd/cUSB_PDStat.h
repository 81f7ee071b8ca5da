#pragma once
// Statistics of a USB Power Delivery capture. The decoder reports every
// message and its payload here; the counting tree comes with the statistics
// view, until then the tree stays empty.
#include "pa/framework/cProtocolStat.h"

class cUSB_PDStat : public cProtocolStat {
public:
    explicit cUSB_PDStat(PAProtocolInstance* instance);
    ~cUSB_PDStat() override;

    // Empties the tree.
    void rebuild() override;
    void finishCapture() override {}

    // Callers hold mutex(). One decoded header of a message code.
    void countMessage(int /*code*/) {}
    // Payload bytes of the current message; countItem for its first data
    // object or an extended payload.
    void countPayload(int /*bytes*/, bool /*countItem*/) {}
};
