/*
 * Decides record by record whether the SPI list shows it: first the enable switch, then the hidden
 * channel, then that channel's value pattern.
 */
#include "engine/pa/protocols/spi/cSPIFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/spi/cPASPI_FWData.h"

#include <algorithm>

cSPIFilter::cSPIFilter(PAProtocolInstance* instance, cPASPI_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

// True keeps the record, false hides it.
bool cSPIFilter::matchRecord(const PAReportRecord& record) const {
    const SPIFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const PARecordCells& c = record.cells;
    const int type = c.toInt(kSPICellType);
    if ((f.hideChannel == 1 && type == kSPISdi) || (f.hideChannel == 2 && type == kSPISdo))
        return false;
    if (type != kSPISdi && type != kSPISdo)
        return true;
    const bool sdi = type == kSPISdi;
    if (!(sdi ? f.sdiOn : f.sdoOn))
        return true;
    const qint32* values = sdi ? f.sdiValues : f.sdoValues;
    const int count = std::clamp<qint32>(sdi ? f.sdiCount : f.sdoCount, 0, kSPIPatternValues);
    int n = 0;
    QByteArray keep;
    const uchar* data = c.isNull(kSPICellData) ? nullptr : c.bytesOf(kSPICellData, &n, &keep);
    bool found = false;
    for (int i = 1; data && i < n && !found; ++i)
        for (int k = 0; k < count; ++k)
            if (values[k] == int(data[i])) {
                found = true;
                break;
            }
    // A record without data, or a pattern with no values, leaves found false: the record is kept
    // without Not and hidden with it.
    const bool isNot = sdi ? f.sdiNot : f.sdoNot;
    return isNot ? found : !found;
}
