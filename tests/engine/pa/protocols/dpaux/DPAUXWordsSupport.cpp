/*
 * Builds synthetic DP AUX word streams, runs them through a protocol instance and turns the
 * resulting records into comparable text. A stream puts a time word in front of each protocol
 * word, so the decoder sees differences rather than absolute ticks. An instance has to go through
 * createDPAUX before paramOf or a decode, since that call selects the protocol whose parameters
 * and decoder the rest use.
 */
#include "DPAUXWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/dpaux/DPAUXOpsRow.h"
#include "engine/pa/protocols/dpaux/cDP_AUXParam.h"

#include <algorithm>

namespace dpauxtest {

Stream& Stream::word(quint64 tick, quint32 bits) {
    time(tick);
    m_words.push_back(kProto | bits);
    return *this;
}

Stream& Stream::time(quint64 tick) {
    // A tick at or before the last one gives a zero difference, and m_last does not move back.
    quint64 delta = tick > m_last ? tick - m_last : 0;
    // A difference fills 29 bits at most: 20000000h ticks become a word of 1FFFFFFFh and a word of
    // 1.
    while (delta > 0x1FFFFFFFu) {
        m_words.push_back(0xC0000000u | 0x1FFFFFFFu);
        delta -= 0x1FFFFFFFu;
    }
    m_words.push_back(0xC0000000u | quint32(delta));
    m_last = std::max(m_last, tick);
    return *this;
}

Stream& Stream::txn(quint64 tick, const std::vector<int>& bytes) {
    word(tick, kStart);
    // Five bytes from tick 100 give a start at 100, bytes at 101 to 105 and an end at 106.
    for (int b : bytes)
        word(++tick, kByte | quint32(b & 0xFF));
    return word(tick + 1, kEnd);
}

std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp / 1000) + " k=" + std::to_string(r.kind);
    std::vector<std::string> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(r.cells.value(i).toString().toStdString());
    while (!cells.empty() && cells.back().empty())
        cells.pop_back();
    for (size_t i = 0; i < cells.size(); ++i)
        s += (i ? "|" : " ") + cells[i];
    return s;
}

void createDPAUX(PAProtocolInstance& instance, quint64 sampleRate) {
    registerDPAUXOps();
    instance.selectProtocol(kDPAUXProtocolCode);
    paramOf(instance)->blob().header.sampleRate = sampleRate;
}

cDP_AUXParam* paramOf(PAProtocolInstance& instance) {
    return static_cast<cDP_AUXParam*>(instance.param);
}

void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list, size_t chunkWords) {
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    size_t at = 0;
    int phase = 3;
    // The body runs once even for an empty stream, so the phase 3 call is made before the closing
    // phase 0 call.
    do {
        const size_t n = std::min(chunkWords, words.size() - at);
        instance.processData(n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    instance.processData(nullptr, 0, 0);
}

std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    PARecordList list;
    decodeInto(instance, words, list);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describeRecord(*list.at(i)));
    return out;
}

} // namespace dpauxtest
