#include "engine/pa/protocols/can/cCANFilter.h"

#include "engine/foundation/vQListBase.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/can/cPACAN_FWData.h"

#include <QMutexLocker>
#include <algorithm>
#include <utility>

namespace {
// Longer than any frame's data (64 bytes), so a bounded range hides what the
// stored one would.
constexpr int kLengthBound = 255;

// A range as stored may come from a file: put it in order first.
bool inRange(qint64 v, qint64 from, qint64 to) {
    if (to < from)
        std::swap(from, to);
    return from <= v && v <= to;
}
// Without Not a range hides what lies in it; with Not, what lies outside.
bool rangeHides(qint64 v, qint64 from, qint64 to, bool isNot) {
    return inRange(v, from, to) != isNot;
}
} // namespace

cCANFilter::cCANFilter(PAProtocolInstance* instance, cPACAN_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cCANFilter::matchRecord(const PAReportRecord& record) const {
    const CANFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const PARecordCells& c = record.cells;
    // Identifiers are up to 29 bits: the cell's bits read unsigned.
    const qint64 id = c.isNull(kCANCellId) ? 0 : qint64(quint32(c.toInt(kCANCellId)));
    for (int r = 0; r < 2; ++r)
        if (f.idActive[r] && rangeHides(id, f.idFrom[r], f.idTo[r], f.idNot[r] != 0))
            return false;
    if (f.formats && !c.isNull(kCANCellKind)) {
        const int kind = c.toInt(kCANCellKind);
        if ((f.formats & kCANHideBase) && (kind == kCANData || kind == kCANRemote))
            return false;
        if ((f.formats & kCANHideExtended) && (kind == kCANDataExt || kind == kCANRemoteExt))
            return false;
    }
    if (f.lengthActive) {
        const int length = c.isNull(kCANCellDlc) ? 0 : c.toInt(kCANCellDlc);
        const int from = std::clamp(f.lengthFrom, 0, kLengthBound);
        const int to = std::clamp(f.lengthTo, 0, kLengthBound);
        if (rangeHides(length, from, to, f.lengthNot != 0))
            return false;
    }
    if (f.error && !c.isNull(kCANCellError)) {
        const char* text = nullptr;
        int n = 0;
        if (c.textView(kCANCellError, &text, &n) ? n > 0 : !c.value(kCANCellError).toString().isEmpty())
            return false;
    }
    return true;
}
