#include "engine/pa/protocols/ltpi/cLTPIStat.h"

#include <QMutexLocker>

cLTPIStat::cLTPIStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

cLTPIStat::~cLTPIStat() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
}

void cLTPIStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
}
