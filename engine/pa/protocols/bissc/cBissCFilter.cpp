/*
 * Decides whether a record passes, true meaning that it does. An active address list settles
 * register records at once, so the status and command switches never see them. Other records must
 * pass the status test and then the search of their Information text.
 */
#include "engine/pa/protocols/bissc/cBissCFilter.h"

#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/bissc/BissCNames.h"
#include "engine/pa/protocols/bissc/cPABissC_FWData.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

cBissCFilter::cBissCFilter(PAProtocolInstance* instance, cPABissC_FWData* decoder)
    : cDecoderListFilterOf(instance, decoder) {}

bool cBissCFilter::matchRecord(const PAReportRecord& record) const {
    const BissCFilterBlob& f = m_filter;
    if (!f.header.enable)
        return true;
    const PARecordCells& c = record.cells;
    if (f.addrOn && c.toInt(kBissCCellCts) == 1) {
        // A count from a stored blob is bounded by the list.
        const int n = std::clamp<int>(f.addrCount, 0, kBissCFilterAddresses);
        if (n == 0)
            return true;
        const int address = c.toInt(kBissCCellAddress) & 0xFF;
        const bool listed = std::find(f.addrList, f.addrList + n, address) != f.addrList + n;
        // Without Not the listed addresses are hidden, with it they alone pass: for a list of just
        // 0x10, address 0x10 gives false, or true when addrNot is set.
        return f.addrNot ? listed : !listed;
    }
    // Command records have no status.
    if (!c.isNull(kBissCCellStatus)) {
        const int status = c.toInt(kBissCCellStatus);
        // Each switch is on at the number of the status it hides, so hideRead works at 2, not at
        // 1.
        if ((f.hideWrite == 1 && status == 1) || (f.hideRead == 2 && status == 2) ||
            (f.hideNonImplement == 3 && status == 3))
            return false;
    }
    if (f.hideAddressedCmd != 1 && f.hideBroadcastCmd != 1)
        return true;
    // The command kind is in the Information text only, as a reopened
    // capture has it.
    int n = 0;
    QByteArray keep;
    const char* text = c.textOf(kBissCCellInfo, &n, &keep);
    const auto holds = [text, n](const char* word) {
        return std::search(text, text + n, word, word + std::strlen(word)) != text + n;
    };
    return !((f.hideAddressedCmd == 1 && holds(bisscinfo::kAddressedWord)) ||
             (f.hideBroadcastCmd == 1 && holds(bisscinfo::kBroadcastWord)));
}
