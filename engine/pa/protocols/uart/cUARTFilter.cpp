/*
 * Decides whether one report record stays visible by comparing its channel cell with the one
 * channel the filter blob hides; it keeps no state of its own.
 */
#include "engine/pa/protocols/uart/cUARTFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/uart/cPAUART_FWData.h"

cUARTFilter::cUARTFilter(PAProtocolInstance* instance, cPAUART_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cUARTFilter::matchRecord(const PAReportRecord& record) const {
    // The callers have checked the enable word.
    const bool rx = record.cells.toInt(kUARTCellStatus) != 0;
    return !(rx ? m_filter.hiddenChannel == kUARTHideRx : m_filter.hiddenChannel == kUARTHideTx);
}
