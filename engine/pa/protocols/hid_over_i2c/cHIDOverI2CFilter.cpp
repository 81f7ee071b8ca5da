/*
 * Decides for each record whether it stays visible, from its direction and its descriptor texts. A
 * match first updates the remembered direction, then tries the direction, Info and Field settings
 * in turn, and the first that applies hides the record.
 */
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"

#include <QByteArray>
#include <cstring>

namespace {
const char* const kDescriptorLabels[] = {
    "HID Descriptor Address",
    "wHIDDescLength",
    "bcdVersion",
    "wReportDescLength",
    "wReportDescRegister",
    "wInputRegister",
    "wMaxInputLength",
    "wOutputRegister",
    "wMaxOutputLength",
    "wCommandRegister",
    "wDataRegister",
    "wVendorID",
    "wProductID",
    "wVersionID",
    "RESERVED",
};

// The Latin-1 text of a cell, in place when it is kept so.
const char* cellText(const PAReportRecord& r, int cell, int* n, QByteArray* keep) {
    // The result points either into the record or into *keep, so both must outlive its use. The
    // length comes back in *n.
    const char* t = nullptr;
    if (r.cells.textView(cell, &t, n))
        return t;
    *keep = r.cells.value(cell).toString().toLatin1();
    *n = keep->size();
    return keep->constData();
}
} // namespace

bool hidIsDescriptorField(const char* text, int n) {
    // Wraps the text without copying it. The search is for a case-sensitive substring, so a label
    // with more text around it still counts.
    const QByteArray hay = QByteArray::fromRawData(text, n);
    for (const char* label : kDescriptorLabels)
        if (hay.contains(label))
            return true;
    return false;
}

cHIDOverI2CFilter::cHIDOverI2CFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {
    // With all hide settings at zero, matchRecord lets every record through.
    std::memset(&m_filter, 0, sizeof m_filter);
    m_filter.header.size = int(sizeof m_filter);
}

bool cHIDOverI2CFilter::setFilter(const void* blob, int which) {
    m_lastDirection = 0;
    return cDecoderListFilter::setFilter(blob, which);
}

bool cHIDOverI2CFilter::matchRecord(const PAReportRecord& record) const {
    const HIDOverI2CFilterBlob& f = m_filter;
    if (!record.cells.isNull(kHIDCellRW)) {
        const int rw = record.cells.toInt(kHIDCellRW);
        // Updated before any test can return, so a hidden record still sets the direction for the
        // field records after it. Other values leave the direction as it was.
        if (rw == 3 || rw == 2)
            m_lastDirection = rw;
    }
    // With hideWrite 3, a record with RW 3 is hidden, and so are the following ones without an RW
    // cell, until a record with RW 2 arrives.
    if ((f.hideWrite == 3 && m_lastDirection == 3) || (f.hideRead == 2 && m_lastDirection == 2))
        return false;
    if (f.hideReportDescriptor == 1 || f.hideNonReportDescriptor == 1) {
        QByteArray keep;
        int n = 0;
        const char* info = cellText(record, kHIDCellInfo, &n, &keep);
        static const char kReportDescriptor[] = "Report Descriptor";
        // Info must equal the whole 17-character text. Comparing the length first keeps memcmp
        // inside the cell's text.
        const bool isReport =
            n == int(sizeof kReportDescriptor) - 1 && std::memcmp(info, kReportDescriptor, size_t(n)) == 0;
        // The two settings are complementary: with both at 1, every record is hidden.
        if ((f.hideReportDescriptor == 1 && isReport) || (f.hideNonReportDescriptor == 1 && !isReport))
            return false;
    }
    if (f.hideHidDescriptor == 1 || f.hideNonHidDescriptor == 1) {
        QByteArray keep;
        int n = 0;
        const char* field = cellText(record, kHIDCellField, &n, &keep);
        const bool isHid = hidIsDescriptorField(field, n);
        if ((f.hideHidDescriptor == 1 && isHid) || (f.hideNonHidDescriptor == 1 && !isHid))
            return false;
    }
    return true;
}
