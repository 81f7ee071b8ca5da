/*
 * Resets the UART filter blob at construction and on a null setFilter; other blobs go to the base
 * class.
 */
#include "pa/protocols/uart/cUARTFilter.h"

cUARTFilter::cUARTFilter(PAProtocolInstance* instance) : cProtocolFilter(instance, &m_filter) {
    resetBlob(int(sizeof m_filter));
}

bool cUARTFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(int(sizeof m_filter));
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}
