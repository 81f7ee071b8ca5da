#include "engine/pa/protocols/pmbus/cPMBusFilter.h"

#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/pmbus/PMBusRecords.h"

namespace {
// A text cell's Latin-1 characters without a copy; empty for other cells.
QLatin1String cellText(const PARecordCells& c, int i) {
    const char* p = nullptr;
    int n = 0;
    return c.textView(i, &p, &n) ? QLatin1String(p, n) : QLatin1String();
}

// The hex value of up to two characters; 0 when they do not read.
int hexValue(QLatin1String t) {
    bool ok = false;
    const int v = QString(t).toInt(&ok, 16);
    return ok ? v : 0;
}
} // namespace

cPMBusFilter::cPMBusFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cDecoderListFilter(instance, &m_filter, int(sizeof m_filter), decoder) {
    resetBlob(int(sizeof m_filter));
}

bool cPMBusFilter::matchAt(const PAReportRecord& record, int recordIndex) const {
    const PMBusFilterBlob& f = m_filter;
    if (!f.enable)
        return true;
    const PARecordCells& c = record.cells;
    // A record without an Address cell reads as address 0, acknowledged.
    const quint32 address = c.isNull(kPMBusCellAddress) ? 0u : quint32(c.toInt(kPMBusCellAddress));
    if (f.addressOn) {
        const bool equal = int(address & 0xFF) == f.address;
        if (equal != (f.addressNot != 0))
            return false;
    }
    if (f.commandOn) {
        // "NAME (09)": the two digits inside the closing parenthesis; a short
        // text is the code itself, an empty one (a read) counts as 0.
        const QLatin1String t = cellText(c, kPMBusCellCommand);
        const int code = t.size() > 2 ? hexValue(t.mid(t.size() - 3, 2)) : hexValue(t);
        if ((code == f.command) != (f.commandNot != 0))
            return false;
    }
    if (f.hideValidPec || f.hideInvalidPec) {
        // Judged by what the decoder writes: a failed check shows "PEC" in
        // the Error cell beside the PEC byte.
        const bool hasPec = !cellText(c, kPMBusCellPec).isEmpty();
        const bool failed = hasPec && cellText(c, kPMBusCellError) == QLatin1String(kPMBusPecErrorText);
        if (f.hideValidPec && hasPec && !failed)
            return false;
        if (f.hideInvalidPec && failed)
            return false;
    }
    const bool nack = address & kPMBusAddressNack;
    if (f.hideAcked && !nack && recordIndex != 0)
        return false;
    if (f.hideNacked && nack)
        return false;
    if (f.hideWrite == 3 || f.hideRead == 2) {
        const int rw = c.isNull(kPMBusCellRW) ? 0 : c.toInt(kPMBusCellRW);
        if ((f.hideWrite == 3 && rw == 3) || (f.hideRead == 2 && rw == 2))
            return false;
    }
    return true;
}
