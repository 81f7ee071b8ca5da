#include "pa/protocols/dp_aux/cDP_AUXFilter.h"

#include "pa/framework/PAReportRecord.h"
#include "pa/protocols/dp_aux/DPAUXNames.h"
#include "pa/protocols/dp_aux/cPADP_AUX_FWData.h"
#include "pa/tables/DpcdRegisterTable.h"

#include <QString>
#include <algorithm>
#include <cstdio>

namespace {
QString cellText(const PAReportRecord& record, int cell) {
    return record.cells.isNull(cell) ? QString() : record.cells.value(cell).toString();
}
} // namespace

const char* dpAuxFilterReplyName(int i) {
    static const char* const names[kDPAUXFilterReplyKinds] = {"AUX ACK", "AUX NACK", "AUX DEFER",
                                                              "I2C ACK", "I2C NACK", "I2C DEFER"};
    return i >= 0 && i < kDPAUXFilterReplyKinds ? names[i] : "";
}

int dpAuxFilterAddressRows() {
    return std::min(dpcdRowCount(), kDPAUXFilterAddresses);
}

uint32_t dpAuxFilterAddress(int row) {
    return row >= 0 && row < dpAuxFilterAddressRows() ? dpcdRowsInOrder()[row].address : 0;
}

cDP_AUXFilter::cDP_AUXFilter(PAProtocolInstance* instance, cPADP_AUX_FWData* decoder)
    : cDecoderListFilter(instance, &m_filter, int(sizeof m_filter), decoder) {
    resetBlob(int(sizeof m_filter));
}

bool cDP_AUXFilter::matchRecord(const PAReportRecord& record) const {
    const DPAUXFilterBlob& f = m_filter;
    const QString command = cellText(record, kDPAUXCellCommand);
    const QString address = cellText(record, kDPAUXCellAddress);
    if (!command.isEmpty())
        m_kindFlag = 1;
    if (!address.isEmpty())
        m_addressFlag = 1;
    int detailFlag = 1;
    int unknownFlag = 1;

    if (f.requestCount > 0)
        for (int i = 0; i < kDPAUXFilterRequestKinds; ++i)
            if (f.requests[i] && command.contains(QLatin1String(dpAuxRequestKinds[i].name)))
                m_kindFlag = 0;
    if (f.replyCount > 0)
        for (int i = 0; i < kDPAUXFilterReplyKinds; ++i)
            if (f.replies[i] && command.contains(QLatin1String(dpAuxFilterReplyName(i))))
                m_kindFlag = 0;
    if (f.addressCount > 0 && !address.isEmpty()) {
        // Check bytes past the address list stand for no address.
        const int rows = dpAuxFilterAddressRows();
        for (int i = 0; i < rows; ++i) {
            if (!f.addresses[i])
                continue;
            char text[16];
            std::snprintf(text, sizeof text, "%05X", unsigned(dpAuxFilterAddress(i)));
            if (address.contains(QLatin1String(text)))
                m_addressFlag = 0;
        }
    }
    if (f.hideDetail && command.isEmpty())
        detailFlag = 0;
    if (f.hideUnknown && command.contains(QLatin1String("Unknown")))
        unknownFlag = 0;
    return m_kindFlag && m_addressFlag && detailFlag && unknownFlag;
}
