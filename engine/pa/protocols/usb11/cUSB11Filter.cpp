/*
 * Decides whether a decoded USB 1.1 record is shown by looking up its type in the hide flags.
 */
#include "engine/pa/protocols/usb11/cUSB11Filter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"

cUSB11Filter::cUSB11Filter(PAProtocolInstance* instance, cPAUSB11_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cUSB11Filter::matchRecord(const PAReportRecord& record) const {
    // The callers have checked the enable word.
    const int type = record.cells.toInt(kUSB11CellPid) & 0xFF;
    // Type 10 and above have no flag, so the range test must precede the index.
    return !(type < kUSB11FilterTypes && m_filter.hide[type]);
}
