#include "pa/protocols/dp_aux/cDP_AUXFilter.h"

cDP_AUXFilter::cDP_AUXFilter(PAProtocolInstance* instance) : cProtocolFilter(instance, &m_filter) {
    resetBlob(int(sizeof m_filter));
}

bool cDP_AUXFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(int(sizeof m_filter));
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}
