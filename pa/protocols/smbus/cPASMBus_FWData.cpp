#include "pa/protocols/smbus/cPASMBus_FWData.h"

#include "pa/protocols/smbus/cSMBusParam.h"
#include "pa/protocols/smbus/cSMBusStat.h"

cPASMBus_FWData::cPASMBus_FWData(PAProtocolInstance* owner, int columnCount, cSMBusParam* param,
                                 cSMBusStat* stat)
    : cPAFWData(owner), m_param(param), m_stat(stat) {
    setColumnCount(columnCount);
}

cPASMBus_FWData::~cPASMBus_FWData() = default;

void cPASMBus_FWData::processWord() {}

void cPASMBus_FWData::emitRecord() {}
