#include "engine/pa/protocols/i3c/cI3CFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include <cstring>

namespace {
// The cell of the "Common Command Codes" column.
constexpr int kCommandCell = 1;
} // namespace

int i3cFrameSelectorClass(int selector) {
    static const int kClasses[] = {8, 4, 2, 3, 9};
    return selector >= 1 && selector <= 5 ? kClasses[selector - 1] : -1;
}

cI3CFilter::cI3CFilter(PAProtocolInstance* instance, cPAI3C_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cI3CFilter::setFilter(const void* blob, int which) {
    if (blob) {
        // The count is checked before anything is copied, so a damaged blob
        // leaves the filter in use as it was.
        I3CFilterBlob incoming;
        std::memcpy(&incoming.header, blob, sizeof incoming.header);
        if (incoming.header.size != qint32(sizeof m_filter))
            return false;
        std::memcpy(&incoming, blob, sizeof incoming);
        if (incoming.conditionCount < 0 || incoming.conditionCount > kI3CMaxFilterConditions)
            return false;
    }
    return cDecoderListFilterOf::setFilter(blob, which);
}

bool cI3CFilter::matchRecord(const PAReportRecord& record) const {
    const I3CFilterBlob& f = m_filter;
    // The GUI may change the blob while a hiding worker runs: the count is
    // read once and bounded.
    const int count = f.conditionCount;
    if (!f.header.enable || count <= 0 || count > kI3CMaxFilterConditions)
        return true;
    const int cls = record.kind;
    // Rows without a command (private, HDR, a transfer's later parts) have
    // no code to meet a command selector, rather than reading as code 00h.
    const int code = record.cells.isNull(kCommandCell) ? -1 : record.cells.toInt(kCommandCell) & 0xFF;
    const bool show = f.showMode != 0;
    for (int i = 0; i < count; ++i) {
        const int frame = f.frameSelector[i];
        const int command = f.commandSelector[i];
        if (frame != 0 && cls != i3cFrameSelectorClass(frame))
            continue;
        if (command != 0 && command != code + 1)
            continue;
        return show;
    }
    return !show;
}
