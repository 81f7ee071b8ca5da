#include "pa/protocols/can/CANOpsRow.h"

#include "pa/framework/PAProtocolInstance.h"
#include "pa/protocols/can/cCANParam.h"
#include "pa/protocols/can/cCANStat.h"
#include "pa/protocols/can/cPACAN_FWData.h"

#include <QMutexLocker>

int canProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase) {
    if (!instance)
        return 0;
    auto* d = static_cast<cPACAN_FWData*>(instance->decoder);
    auto* stat = static_cast<cCANStat*>(instance->stat);
    auto* param = static_cast<cCANParam*>(instance->param);
    if (!d || !stat || !param)
        return 0;
    // The statistics change only under their mutex; one lock per chunk.
    QMutexLocker lock(stat->mutex());
    if (phase == 3)
        d->initCapture(bytes, param->blob().header.laMode != 0);
    d->resetWordState();
    if (phase == 0)
        d->runWordHook();
    if (!d->setInput(words, bytes))
        return 0;
    for (;;) {
        const int r = d->nextWord();
        if (r == cPAFWData::kProtocolWord)
            d->handleWord();
        else if (r == cPAFWData::kNoWord)
            break;
    }
    d->flushDataBytes();
    return d->dataLostCount();
}

int canBuildDeviceConfig(PAProtocolInstance* instance, void** out) {
    auto* param = instance ? static_cast<cCANParam*>(instance->param) : nullptr;
    if (!param || !out)
        return 0;
    *out = param->buildDeviceConfig();
    return kCANDeviceConfigSize;
}
