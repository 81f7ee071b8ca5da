#include "engine/pa/protocols/mctp/cMCTPFilter.h"

cMCTPFilter::cMCTPFilter(PAProtocolInstance* instance, int which)
    : cProtocolFilter(instance, m_filter), m_which(which) {
    resetBlob(kMCTPFilterBlobSize);
}

bool cMCTPFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(kMCTPFilterBlobSize);
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}
