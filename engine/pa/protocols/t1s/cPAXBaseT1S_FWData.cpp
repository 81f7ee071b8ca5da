#include "engine/pa/protocols/t1s/cPAXBaseT1S_FWData.h"

cPAXBaseT1S_FWData::cPAXBaseT1S_FWData(PAProtocolInstance* instance, int columnCount, cXBaseT1SStat*)
    : cPAFWData(instance, columnCount) {}
