#include "engine/pa/protocols/ltpi/cLTPIStat.h"

#include <QMutexLocker>

cLTPIStat::cLTPIStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

void cLTPIStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
}
