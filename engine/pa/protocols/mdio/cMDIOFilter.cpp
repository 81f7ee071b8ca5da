/*
 * Decides whether a decoded record is shown in the list. The number conditions are tried first and
 * the operation names after them, and the first one that hides the record ends the check. A
 * disabled filter shows everything.
 */
#include "engine/pa/protocols/mdio/cMDIOFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/mdio/cPAMDIO_FWData.h"

#include <cstring>

namespace {
// One number condition: true hides the record.
bool hides(const PARecordCells& c, int cell, quint32 mask, qint32 value, qint32 isNot) {
    if (c.isNull(cell))
        return isNot != 0;
    // Only the cell is masked, not the filter value: with mask 0x1F a cell of 0x23 is compared as
    // 3.
    const bool equal = (quint32(c.toInt(cell)) & mask) == quint32(value);
    return isNot ? !equal : equal;
}

// The lengths must agree as well, so hiding "Read" leaves "Read Inc." records visible.
bool opIs(const char* text, int n, const char* name) {
    return int(std::strlen(name)) == n && std::memcmp(text, name, size_t(n)) == 0;
}
} // namespace

cMDIOFilter::cMDIOFilter(PAProtocolInstance* instance, cPAMDIO_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cMDIOFilter::matchRecord(const PAReportRecord& record) const {
    const MDIOFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const PARecordCells& c = record.cells;
    if (f.phyOn && hides(c, kMDIOCellPhy, 0x1F, f.phyValue, f.phyNot))
        return false;
    if (f.regOn && hides(c, kMDIOCellRegValue, 0x1F, f.regValue, f.regNot))
        return false;
    if (f.dataOn && hides(c, kMDIOCellDataValue, 0xFFFF, f.dataValue, f.dataNot))
        return false;
    const char* op = nullptr;
    int n = 0;
    QByteArray keep;
    if (!c.isNull(kMDIOCellOp))
        op = c.textOf(kMDIOCellOp, &n, &keep);
    // Without an operation text no hide option can apply, and the number conditions have already
    // passed.
    if (!op)
        return true;
    if ((f.hideAddress == 1 && opIs(op, n, "Address")) || (f.hideRead == 1 && opIs(op, n, "Read")) ||
        (f.hideWrite == 1 && opIs(op, n, "Write")) || (f.hideReadInc == 1 && opIs(op, n, "Read Inc.")))
        return false;
    return true;
}
