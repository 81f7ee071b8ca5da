/*
 * Keeps the item list empty: rebuild frees it under the mutex, and the three count methods do not
 * touch it.
 */
#include "pa/protocols/dp_aux/cDP_AUXStat.h"

#include <QMutexLocker>

cDP_AUXStat::cDP_AUXStat(PAProtocolInstance* instance) : cProtocolStat(instance) {}

cDP_AUXStat::~cDP_AUXStat() = default;

void cDP_AUXStat::rebuild() {
    QMutexLocker lock(&m_mutex);
    freeStatItemList(&m_current);
}

void cDP_AUXStat::countNativeRequest(int, int) {}

void cDP_AUXStat::countI2cRequest(int) {}

void cDP_AUXStat::countReply(int, bool) {}
