/*
 * Empties the statistics tree under m_mutex, on rebuild and at destruction; a rebuild also
 * restarts the record number at 0.
 */
#include "pa/protocols/usb_pd/cUSB_PDStat.h"

#include <QMutexLocker>

cUSB_PDStat::cUSB_PDStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

cUSB_PDStat::~cUSB_PDStat() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
}

void cUSB_PDStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
    statRecordNumber = 0;
}
