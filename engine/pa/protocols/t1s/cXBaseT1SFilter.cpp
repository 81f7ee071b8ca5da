#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/t1s/cPAXBaseT1S_FWData.h"

namespace {

// Whether the record passes one criterion: equal values kept, or with
// exclude different ones.
bool passes(bool equal, qint32 exclude) {
    return exclude ? !equal : equal;
}

// An address criterion: a record without that address (a beacon) matches
// neither form.
bool addressPasses(const PARecordCells& c, bool destination, quint64 wanted, qint32 exclude) {
    quint64 address = 0;
    if (!t1sRecordAddress(c, destination, &address))
        return false;
    return passes(address == (wanted & 0xFFFFFFFFFFFFull), exclude);
}

} // namespace

cXBaseT1SFilter::cXBaseT1SFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cDecoderListFilterOf<XBaseT1SFilterBlob>(instance, decoder) {}

bool cXBaseT1SFilter::matchRecord(const PAReportRecord& record) const {
    if (!isEnabled())
        return true;
    const XBaseT1SFilterBlob& f = m_filter;
    const PARecordCells& c = record.cells;
    if (f.t1sFltDstOn && !addressPasses(c, true, f.t1sFltDstAddr, f.t1sFltDstExclude))
        return false;
    if (f.t1sFltSrcOn && !addressPasses(c, false, f.t1sFltSrcAddr, f.t1sFltSrcExclude))
        return false;
    // A record without the type reads 0.
    if (f.t1sFltTypeOn && !passes(t1sRecordType(c) == f.t1sFltType, f.t1sFltTypeExclude))
        return false;
    if (f.t1sFltDataOn) {
        const uchar* cell = nullptr;
        int size = 0;
        if (!c.bytesView(7, &cell, &size))
            size = 0;
        // The payload from byte 6 of the cell.
        const int payload = size > 6 ? size - 6 : 0;
        const int count = f.t1sFltDataCount;
        // A count of 0 or one past the payload compares nothing: the
        // criterion then drops the record only without exclude.
        bool equal = count > 0 && count <= 8 && count <= payload;
        for (int k = 0; equal && k < count; ++k)
            equal = f.t1sFltData[k] == cell[6 + k];
        if (!passes(equal, f.t1sFltDataExclude))
            return false;
    }
    return true;
}
