#include "engine/pa/protocols/mctp/cMCTPStat.h"

#include <QMutexLocker>

void cMCTPStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
    statRecordNumber = 0;
}
