#include "engine/pa/protocols/pmbus/cPMBusFilter.h"

#include "engine/pa/framework/PADeviceWord.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/pmbus/PMBusRecords.h"

static_assert(int(kPMBusCellAddress) == int(kSMBusCellAddress) && int(kPMBusCellRW) == int(kSMBusCellRW) &&
                  int(kPMBusCellPec) == int(kSMBusCellPec) && int(kPMBusCellError) == int(kSMBusCellError) &&
                  int(kPMBusAddressNack) == int(kSMBusAddressNack),
              "PMBus records keep the SMBus family's cells the filter reads");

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
    : cSMBusFamilyFilterOf(instance, decoder) {}

bool cPMBusFilter::ownConditionsPass(const PARecordCells& c, quint32) const {
    const PMBusFilterBlob& f = m_filter;
    if (!f.commandOn)
        return true;
    // "NAME (09)": the two digits inside the closing parenthesis; a short
    // text is the code itself, an empty one (a read) counts as 0.
    const QLatin1String t = cellText(c, kPMBusCellCommand);
    const int code = t.size() > 2 ? hexValue(t.mid(t.size() - 3, 2)) : hexValue(t);
    return (code == f.command) == (f.commandNot != 0);
}
