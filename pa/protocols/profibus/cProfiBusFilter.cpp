#include "pa/protocols/profibus/cProfiBusFilter.h"

cProfiBusFilter::cProfiBusFilter(PAProtocolInstance* instance) : cProtocolFilter(instance, &m_filter) {
    resetBlob(int(sizeof m_filter));
}

bool cProfiBusFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(int(sizeof m_filter));
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}
