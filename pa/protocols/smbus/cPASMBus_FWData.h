#pragma once
// The SMBus word-stream decoder: protocol words with one byte, its
// acknowledge bit, START / repeated START / STOP flags and an event code
// become one report record per packet.
#include "pa/framework/PADeviceWord.h"
#include "pa/framework/PAReportRecord.h"

class cSMBusParam;
class cSMBusStat;

class cPASMBus_FWData : public cPAFWData {
public:
    cPASMBus_FWData(PAProtocolInstance* owner, int columnCount, cSMBusParam* param, cSMBusStat* stat);
    ~cPASMBus_FWData() override;

    void processWord() override;
    void emitRecord() override;

private:
    cSMBusParam* m_param;
    cSMBusStat* m_stat;
};
