#include "pa/protocols/usb_pd/cUSB_PDFilter.h"

cUSB_PDFilter::cUSB_PDFilter(PAProtocolInstance* instance) : cProtocolFilter(instance, &m_filter) {
    resetBlob(int(sizeof m_filter));
}

bool cUSB_PDFilter::setFilter(const void* blob, int which) {
    if (!blob) {
        resetBlob(int(sizeof m_filter));
        return true;
    }
    return cProtocolFilter::setFilter(blob, which);
}
