#pragma once
// The ProcessData step the SMBus family's rows take alike; each row names
// its decoder's own begin, decode and finish steps.
#include "engine/pa/framework/PAOpsRowParts.h"

#include <QMutexLocker>

// The statistics change only under their mutex; one lock per chunk keeps
// the per-byte counting cheap. begin(d, bytes, laMode) starts a capture (on
// phase 3, or on the first words), decode(d) runs over the chunk, and
// finish(d) ends the capture on phase 0. columns(addressMode) is the layout
// the settings ask for. Returns the capture's data-lost count, also on the
// last call.
template <class Parts, class Begin, class Decode, class Finish>
int smbusFamilyProcessData(PAProtocolInstance* instance, const quint32* words, int bytes, int phase,
                           const PAColumnInfo* (*columns)(int), Begin begin, Decode decode, Finish finish) {
    auto* d = Parts::decoder(instance);
    auto* param = Parts::param(instance);
    auto* stat = Parts::stat(instance);
    if (!d || !param || !stat || bytes < 0 || (bytes > 0 && !words) || phase > 3)
        return 0;
    QMutexLocker lock(stat->mutex());
    if (phase == 3 || (bytes > 0 && !d->started())) {
        begin(d, bytes, param->blob().header.laMode != 0);
        // The window reads the layout: it is replaced only when the
        // addressing mode changed behind SetParamBlob's back.
        const int mode = param->blob().addressMode;
        if (instance->mainColumns && *instance->mainColumns != PAReportColumns(columns(mode)))
            paReplaceMainColumns(instance, columns(mode));
    }
    d->resetWordState();
    if (d->setInput(words, bytes))
        decode(d);
    // The window reads and may change the tree once the lock is let go.
    stat->endChunk();
    const int lost = d->dataLostCount();
    if (phase == 0)
        finish(d);
    return lost;
}

// SetParamBlob of the family: the layout follows the addressing mode of the
// settings, the defaults' too when the blob is null; a refused blob leaves
// both as they were.
template <class Parts, const PAColumnInfo* (*columns)(int)>
bool smbusFamilySetParamBlob(PAProtocolInstance* instance, const void* blob) {
    auto* param = Parts::param(instance);
    if (!param || !param->setParam(blob))
        return false;
    paReplaceMainColumns(instance, columns(param->blob().addressMode));
    return true;
}
