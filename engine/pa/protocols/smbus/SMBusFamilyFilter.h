#pragma once
// The conditions the SMBus-family record filters (SMBus, PMBus) share. Both
// blobs carry them under the same field names and both record layouts keep
// the Address, RW, PEC and Error cells at the same places; each filter adds
// its own command condition between the address and these.
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/cProtocolFilter.h"
#include "engine/pa/protocols/smbus/SMBusRecords.h"

#include <QLatin1String>

namespace SMBusFamilyFilter {
// The Address cell's value; a record without one reads as address 0, acknowledged.
inline quint32 address(const PARecordCells& c) {
    return c.isNull(kSMBusCellAddress) ? 0u : quint32(c.toInt(kSMBusCellAddress));
}

// The address condition; true when the record passes it.
template <class Blob> bool addressPasses(const Blob& f, quint32 address) {
    if (!f.addressOn)
        return true;
    const bool equal = int(address & 0xFF) == f.address;
    return equal == (f.addressNot != 0);
}

// The PEC, acknowledge and direction conditions. Record 0 is never hidden
// for an acknowledged address. The PEC is judged by what the decoder writes:
// a failed check shows "PEC" in the Error cell beside the PEC byte.
template <class Blob>
bool restPasses(const Blob& f, const PARecordCells& c, quint32 address, int recordIndex) {
    if (f.hideValidPec || f.hideInvalidPec) {
        const char* p = nullptr;
        int n = 0;
        const bool hasPec = c.textView(kSMBusCellPec, &p, &n) && n > 0;
        const bool failed = hasPec && c.textView(kSMBusCellError, &p, &n) &&
                            QLatin1String(p, n) == QLatin1String(kSMBusPecErrorText);
        if (f.hideValidPec && hasPec && !failed)
            return false;
        if (f.hideInvalidPec && failed)
            return false;
    }
    const bool nack = address & kSMBusAddressNack;
    if (f.hideAcked && !nack && recordIndex != 0)
        return false;
    if (f.hideNacked && nack)
        return false;
    if (f.hideWrite == 3 || f.hideRead == 2) {
        const int rw = c.isNull(kSMBusCellRW) ? 0 : c.toInt(kSMBusCellRW);
        if ((f.hideWrite == 3 && rw == 3) || (f.hideRead == 2 && rw == 2))
            return false;
    }
    return true;
}
} // namespace SMBusFamilyFilter

// A family filter: Derived's ownConditionsPass(cells, address) judges what
// the module adds between the address condition and the shared rest.
template <class Derived, class Blob> class cSMBusFamilyFilterOf : public cDecoderListFilterOf<Blob> {
public:
    // Record 0 is never hidden for an acknowledged address (the framework
    // keeps it anyway on this path).
    bool matchRecord(const PAReportRecord& record) const override { return matchAt(record, -1); }
    bool matchRecordAt(const PAReportRecord& record, int recordIndex) const override {
        return matchAt(record, recordIndex);
    }
    bool matchAt(const PAReportRecord& record, int recordIndex) const {
        const Blob& f = this->m_filter;
        if (!f.enable)
            return true;
        const PARecordCells& c = record.cells;
        const quint32 address = SMBusFamilyFilter::address(c);
        return SMBusFamilyFilter::addressPasses(f, address) &&
               static_cast<const Derived*>(this)->ownConditionsPass(c, address) &&
               SMBusFamilyFilter::restPasses(f, c, address, recordIndex);
    }

protected:
    using cDecoderListFilterOf<Blob>::cDecoderListFilterOf;
};
