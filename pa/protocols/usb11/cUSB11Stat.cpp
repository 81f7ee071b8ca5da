/*
 * Empties the statistics tree on rebuild and destruction, holding the mutex while the items are
 * freed.
 */
#include "pa/protocols/usb11/cUSB11Stat.h"

#include <QMutexLocker>

cUSB11Stat::cUSB11Stat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

cUSB11Stat::~cUSB11Stat() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
}

void cUSB11Stat::rebuild() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
}
