#include "engine/pa/protocols/t1s/cXBaseT1SFilter.h"

cXBaseT1SFilter::cXBaseT1SFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cDecoderListFilterOf<XBaseT1SFilterBlob>(instance, decoder) {}

bool cXBaseT1SFilter::matchRecord(const PAReportRecord&) const {
    return true;
}
