/*
 * Keeps the filter blob at its reset state unless a non-null blob arrives, which the base class
 * handles.
 */
#include "engine/pa/protocols/pwm/cPWMFilter.h"

cPWMFilter::cPWMFilter(PAProtocolInstance* instance) : cProtocolFilter(instance, &m_filter) {
    resetBlob(int(sizeof m_filter));
}

bool cPWMFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(int(sizeof m_filter));
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}
