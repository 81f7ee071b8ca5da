#include "engine/pa/protocols/ltpi/cLTPIStat.h"

cLTPIStat::cLTPIStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}
