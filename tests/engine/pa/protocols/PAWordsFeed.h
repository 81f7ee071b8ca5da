#pragma once
// Feeding hand-made device words to a protocol instance as the capture
// worker does, for the modules' decoder tests.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <algorithm>
#include <vector>

namespace pawordsfeed {

// The words in chunks of chunkWords (phase 3 first, 0 last) into list;
// returns the data-lost count of the last data chunk.
inline int decodeInto(PAProtocolInstance& instance, const std::vector<quint32>& words, PARecordList& list,
                      size_t chunkWords = 2048) {
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    int lost = 0;
    size_t at = 0;
    int phase = 3;
    do {
        const size_t n = std::min(chunkWords, words.size() - at);
        lost = instance.processData(n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    instance.processData(nullptr, 0, 0);
    return lost;
}

// The records of the words, each as describe(record) writes it.
template <class Describe>
std::vector<std::string> decodeText(PAProtocolInstance& instance, const std::vector<quint32>& words,
                                    Describe describe) {
    PARecordList list;
    decodeInto(instance, words, list);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describe(*list.at(i)));
    return out;
}

} // namespace pawordsfeed
