#include "engine/pa/protocols/t1s/cXBaseT1SStat.h"

cXBaseT1SStat::cXBaseT1SStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}
