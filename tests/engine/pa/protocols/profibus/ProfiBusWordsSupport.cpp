/*
 * Builds PROFIBUS device words, runs them through the protocol's row functions and turns the
 * resulting records into text that tests can compare. An instance is prepared once by
 * createProfiBus, may be adjusted through settingsOf, and can then be decoded repeatedly, as each
 * run resets it first. The record list lives only for one run and is detached before it goes.
 */
#include "ProfiBusWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/profibus/ProfiBusOpsRow.h"
#include "engine/pa/protocols/profibus/cPAProfiBus_FWData.h"
#include "engine/pa/protocols/profibus/cProfiBusParam.h"

#include <QString>
#include <algorithm>

namespace profibustest {

Words telegram(std::initializer_list<int> bytes) {
    Words w;
    int i = 0;
    const int n = int(bytes.size());
    for (int b : bytes) {
        w.push_back(T(10));
        // A telegram of one byte is first and last at once and gets both marks, 1 | 2 = 3.
        w.push_back(C(b, (i == 0 ? kStart : kNone) | (i == n - 1 ? kEnd : kNone)));
        ++i;
    }
    return w;
}

std::string describeRecord(const PAReportRecord& r) {
    // Picoseconds become microseconds: 10 ticks at 1 MHz are 10000000 ps and print as t=10.
    std::string s = "t=" + std::to_string(r.timestamp / 1000000) + " k=" + std::to_string(r.kind);
    static const char* const names[] = {" h=", " d=", " e=", " i="};
    for (int c = kProfiBusCellHex; c <= kProfiBusCellInfo; ++c) {
        if (r.cells.isNull(c))
            continue;
        const QString text = r.cells.value(c).toString();
        if (!text.isEmpty())
            s += names[c] + text.toStdString();
    }
    return s;
}

void createProfiBus(PAProtocolInstance& instance) {
    profiBusCreateInstance(&instance, kProfiBusProtocolCode);
    static_cast<cProfiBusParam*>(instance.param)->blob().header.sampleRate = 1000000;
}

ProfiBusSettingsBlob& settingsOf(PAProtocolInstance& instance) {
    return static_cast<cProfiBusParam*>(instance.param)->blob();
}

std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords) {
    vQListRAM<PAReportRecord> list;
    protocolResetInstance(&instance);
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    int phase = 3;
    // Ten words in chunks of 3 go in as 3, 3, 3 and 1. Phase 3 opens the capture with the first
    // chunk, 2 continues it, and the call with 0 after the loop ends it.
    for (size_t at = 0; at < words.size(); at += size_t(chunkWords)) {
        const size_t k = std::min(size_t(chunkWords), words.size() - at);
        profiBusProcessData(&instance, words.data() + at, int(k * 4), phase);
        phase = 2;
    }
    if (phase == 3) // no words: the capture still starts
        profiBusProcessData(&instance, words.data(), 0, 3);
    profiBusProcessData(&instance, nullptr, 0, 0);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describeRecord(*list.at(i)));
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    return out;
}

} // namespace profibustest
