#include "engine/pa/protocols/profibus/cProfiBusFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/profibus/cPAProfiBus_FWData.h"
#include "engine/protocols/profibus/ProfiBusVocabulary.h"

static_assert(kProfiBusKinds == kProfiBusStartDelimiterCount, "the filter's kinds are the telegram kinds");

cProfiBusFilter::cProfiBusFilter(PAProtocolInstance* instance, cPAFWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cProfiBusFilter::matchRecord(const PAReportRecord& record) const {
    const QString hex =
        record.cells.isNull(kProfiBusCellHex) ? QString() : record.cells.value(kProfiBusCellHex).toString();
    return matchText(hex);
}

bool cProfiBusFilter::matchText(const QString& hex) const {
    if (!isEnabled())
        return true;
    const bool end = hex.startsWith(QLatin1String("ED"));
    for (int k = kProfiBusSD1; k <= kProfiBusSD4; ++k) {
        if (!hideFlag(k))
            continue;
        if (hex.startsWith(QLatin1String(kProfiBusStartDelimiters[k].name)))
            m_hideState = 1;
        if (m_hideState == 1) {
            if (end)
                m_hideState = 0;
            return false;
        }
    }
    if (hideFlag(kProfiBusSC) && hex.startsWith(QLatin1String("SC")))
        return false;
    // Only the first keep-only flag counts.
    for (int k = kProfiBusSD1; k <= kProfiBusSC; ++k) {
        if (!keepOnlyFlag(k))
            continue;
        if (k == kProfiBusSC)
            return hex.startsWith(QLatin1String(kProfiBusStartDelimiters[kProfiBusSC].name));
        if (hex.startsWith(QLatin1String(kProfiBusStartDelimiters[k].name)))
            m_keepState = 1;
        if (m_keepState == 0)
            return false;
        if (end)
            m_keepState = 0;
        return true;
    }
    return true;
}
