/*
 * Hands its blob, with size and decoder, to the list filter, then resets it.
 */
#include "pa/protocols/usb11/cUSB11Filter.h"

#include "pa/protocols/usb11/cPAUSB11_FWData.h"

cUSB11Filter::cUSB11Filter(PAProtocolInstance* instance, cPAUSB11_FWData* decoder)
    : cDecoderListFilter(instance, &m_filter, int(sizeof m_filter), decoder) {
    resetBlob(int(sizeof m_filter));
}
