/*
 * Decides for each I2S record whether it stays visible, from the channel number in its cells.
 */
#include "engine/pa/protocols/i2s/cI2SFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/i2s/cPAI2S_FWData.h"

cI2SFilter::cI2SFilter(PAProtocolInstance* instance, cPAI2S_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cI2SFilter::matchRecord(const PAReportRecord& record) const {
    const I2SFilterBlob& f = m_filter;
    // A "*** Data Lost" row belongs to neither channel.
    if (!f.header.enable || record.kind == PAReportRecord::kKindInfo)
        return true;
    const int channel = record.cells.toInt(kI2SCellChannel);
    // Any non-zero channel counts as "Left": 2 hides it, 1 hides channel 0, other values hide
    // nothing.
    return !((channel != 0 && f.hideChannel == 2) || (channel == 0 && f.hideChannel == 1));
}
