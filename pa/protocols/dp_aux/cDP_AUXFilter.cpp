/*
 * Decides which DisplayPort AUX rows stay visible, using the check marks held in the filter blob.
 * A checked request, reply or address hides the rows whose cell text contains it, and two further
 * switches hide detail rows and unknown commands. Rows with an empty cell reuse the verdict left
 * by an earlier row, so records have to be matched in list order. The checked addresses are turned
 * into text once and cached until the filter is set or prepared again.
 */
#include "pa/protocols/dp_aux/cDP_AUXFilter.h"

#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/dp_aux/DPAUXNames.h"
#include "pa/protocols/dp_aux/cPADP_AUX_FWData.h"
#include "pa/tables/DpcdRegisterTable.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {
// The keep array is handed to textOf along with the request, so it must live as long as the
// returned view; matchRecord gives each cell an array of its own.
std::string_view cellText(const PAReportRecord& record, int cell, QByteArray* keep) {
    int n = 0;
    const char* text = record.cells.textOf(cell, &n, keep);
    return std::string_view(text, size_t(n));
}
} // namespace

const char* dpAuxFilterReplyName(int i) {
    static const char* const names[kDPAUXFilterReplyKinds] = {"AUX ACK", "AUX NACK", "AUX DEFER",
                                                              "I2C ACK", "I2C NACK", "I2C DEFER"};
    return i >= 0 && i < kDPAUXFilterReplyKinds ? names[i] : "";
}

// Taking the smaller count keeps a row index valid both in the register table and in the blob's
// check bytes.
int dpAuxFilterAddressRows() {
    return std::min(dpcdRowCount(), kDPAUXFilterAddresses);
}

// An invalid row gives 0, which is also a real DPCD address, so the result alone does not reveal a
// bad index.
uint32_t dpAuxFilterAddress(int row) {
    return row >= 0 && row < dpAuxFilterAddressRows() ? dpcdRowsInOrder()[row].address : 0;
}

cDP_AUXFilter::cDP_AUXFilter(PAProtocolInstance* instance, cPADP_AUX_FWData* decoder)
    : cDecoderListFilter(instance, &m_filter, int(sizeof m_filter), decoder) {
    // The base class received only the address of m_filter, as members are constructed after
    // bases; the contents are set here, once the member exists.
    resetBlob(int(sizeof m_filter));
}

bool cDP_AUXFilter::matchRecord(const PAReportRecord& record) const {
    const DPAUXFilterBlob& f = m_filter;
    QByteArray keepCommand, keepAddress;
    const std::string_view command = cellText(record, kDPAUXCellCommand, &keepCommand);
    const std::string_view address = cellText(record, kDPAUXCellAddress, &keepAddress);
    // A flag of 1 keeps the row and 0 hides it. Only a row with a command starts afresh: if "AUX
    // ACK" is checked, such a row sets m_kindFlag to 0, and following rows with an empty command
    // stay hidden until the next command.
    if (!command.empty())
        m_kindFlag = 1;
    if (!address.empty())
        m_addressFlag = 1;
    int detailFlag = 1;
    int unknownFlag = 1;

    const auto contains = [](std::string_view text, const char* name) {
        return text.find(name) != std::string_view::npos;
    };
    if (f.requestCount > 0)
        for (int i = 0; i < kDPAUXFilterRequestKinds; ++i)
            if (f.requests[i] && contains(command, dpAuxRequestKinds[i].name))
                m_kindFlag = 0;
    if (f.replyCount > 0)
        for (int i = 0; i < kDPAUXFilterReplyKinds; ++i)
            if (f.replies[i] && contains(command, dpAuxFilterReplyName(i)))
                m_kindFlag = 0;
    if (f.addressCount > 0 && !address.empty()) {
        for (const CheckedAddress& a : checkedAddresses())
            if (contains(address, a.text))
                m_addressFlag = 0;
    }
    // Hides rows without a command even when the row they follow is kept.
    if (f.hideDetail && command.empty())
        detailFlag = 0;
    if (f.hideUnknown && contains(command, "Unknown"))
        unknownFlag = 0;
    return m_kindFlag && m_addressFlag && detailFlag && unknownFlag;
}

bool cDP_AUXFilter::setFilter(const void* blob, int which) {
    // The cached texts derive from the blob, so they are dropped before the base class can change
    // it.
    m_checkedValid = false;
    return cDecoderListFilter::setFilter(blob, which);
}

bool cDP_AUXFilter::prepare(int which) {
    m_checkedValid = false;
    return cDecoderListFilter::prepare(which);
}

// The texts of the checked addresses, made on the first record after the
// filter was set or prepared.
const std::vector<cDP_AUXFilter::CheckedAddress>& cDP_AUXFilter::checkedAddresses() const {
    if (!m_checkedValid) {
        m_checked.clear();
        // Check bytes past the address list stand for no address.
        const int rows = dpAuxFilterAddressRows();
        for (int i = 0; i < rows; ++i)
            if (m_filter.addresses[i]) {
                CheckedAddress a;
                // Five digits with leading zeros, so that address 0x202 becomes "00202" and is
                // searched for in that form.
                std::snprintf(a.text, sizeof a.text, "%05X", unsigned(dpAuxFilterAddress(i)));
                m_checked.push_back(a);
            }
        // Set even when nothing is checked, so an empty selection is not scanned again for each
        // record.
        m_checkedValid = true;
    }
    return m_checked;
}
