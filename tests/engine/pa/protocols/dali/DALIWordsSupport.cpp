/*
 * Turns hand-made DALI words into text lines that tests can compare. A test sets up an instance
 * with createDALI, may adjust it through settingsOf and passes it to decode, which resets it,
 * feeds the words in chunks and renders the records with describeRecord. The parameter casts are
 * unchecked, so the instance has to be one created for DALI.
 */
#include "DALIWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/dali/DALIOpsRow.h"
#include "engine/pa/protocols/dali/cDALIParam.h"
#include "engine/pa/protocols/dali/cPADALI_FWData.h"

#include <QString>
#include <algorithm>

namespace dalitest {

std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp) + " k=" + std::to_string(r.kind);
    static const char* const names[] = {" d=", " y=", " a=", " c=", " e="};
    // The cell number itself indexes names, so the labels must stay in step with the cell
    // constants.
    for (int c = kDALICellData; c <= kDALICellError; ++c)
        if (!r.cells.isNull(c))
            s += names[c] +
                 r.cells.value(c).toString().replace(QLatin1Char('\n'), QLatin1Char('|')).toStdString();
    return s;
}

void createDALI(PAProtocolInstance& instance) {
    daliCreateInstance(&instance, kDALIProtocolCode);
    cDALIParam* p = static_cast<cDALIParam*>(instance.param);
    p->setSampleRate(1000000);
    p->setDataRate(1000);
}

DALISettingsBlob& settingsOf(PAProtocolInstance& instance) {
    return static_cast<cDALIParam*>(instance.param)->blob();
}

std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords) {
    vQListRAM<PAReportRecord> list;
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    // Phase 3 opens the capture and 2 continues it: seven words in chunks of three go in as 12, 12
    // and 4 bytes with phases 3, 2 and 2.
    int phase = 3;
    for (size_t at = 0; at < words.size(); at += size_t(chunkWords)) {
        const size_t k = std::min(size_t(chunkWords), words.size() - at);
        daliProcessData(&instance, words.data() + at, int(k * 4), phase);
        phase = 2;
    }
    if (phase == 3) // no words: the capture still starts
        daliProcessData(&instance, words.data(), 0, 3);
    daliProcessData(&instance, nullptr, 0, 0);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describeRecord(*list.at(i)));
    // The list is local while the instance lives on, so it is detached before returning.
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    return out;
}

} // namespace dalitest
