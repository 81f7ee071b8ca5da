#include "engine/pa/protocols/ltpi/cLTPIFilter.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/ltpi/LTPINames.h"
#include "engine/pa/protocols/ltpi/cPALTPI_FWData.h"

#include <QMutexLocker>
#include <cstring>

namespace {
// A frame record's "Data(h)" cell: 3, key (4), form, then the 16 frame bytes.
constexpr int kRawFrameMin = 22;
constexpr int kRawFrameOffset = 6;
} // namespace

cLTPIFilter::cLTPIFilter(PAProtocolInstance* instance, cPALTPI_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder), m_decoder(decoder) {
    setFilter(nullptr, 0);
}

bool cLTPIFilter::setFilter(const void* blob, int which) {
    if (!cDecoderListFilterOf::setFilter(blob, which))
        return false;
    if (blob)
        return true;
    m_filter.report = m_report;
    m_filter.active = 0;
    m_filter.showChecked = 1;
    m_filter.frameTypes = 0xFFFFFFFFu;
    m_filter.direction = 0;
    m_filter.channels = 0xFFFFFFFFu;
    return true;
}

vQListBase<PAReportRecord>* cLTPIFilter::judgedList() const {
    if (!m_decoder)
        return nullptr;
    return m_report == 1 ? m_decoder->secondaryRecordList() : m_decoder->recordList();
}

QMutex* cLTPIFilter::judgedListLock() const {
    if (!m_decoder)
        return nullptr;
    return m_report == 1 ? m_decoder->secondaryRecordLock() : m_decoder->recordLock();
}

bool cLTPIFilter::matchRecord(const PAReportRecord& record) const {
    const LTPIFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const bool show = f.showChecked != 0;
    if (m_report == 1) {
        const int code = record.cells.toInt(kLTPISecondaryCellChannel);
        if (code < kLtpiCodeChannelFirst || code > kLtpiCodeChannelLast)
            return true;
        return (f.channels >> (code - kLtpiCodeChannelFirst)) & 1u ? show : !show;
    }
    const int lane = record.cells.toInt(kLTPIMainCellDir);
    if ((f.direction == 1 && lane != 0) || (f.direction == 2 && lane != 1))
        return false;
    int kind = kLtpiKindOther;
    const uchar* data = nullptr;
    int n = 0;
    if (record.cells.bytesView(kLTPIMainCellData, &data, &n) && n >= kRawFrameMin && data[0] == 3)
        kind = ltpiFrameKindOf(data[kRawFrameOffset], data[kRawFrameOffset + 1]);
    return (f.frameTypes >> kind) & 1u ? show : !show;
}
