#include "engine/pa/protocols/mctp/cMCTPStat.h"

#include <QMutexLocker>

void cMCTPStat::buildTree() {
    statRecordNumber = 0;
}
