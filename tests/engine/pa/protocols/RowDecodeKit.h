#pragma once
// Words through a selected protocol row as a capture feeds them: chunks of
// a few words (the first with phase 3), then the final call; and the
// records in a test's text form.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <algorithm>
#include <string>
#include <vector>

namespace rowdecodekit {

inline void decodeInto(PAProtocolInstance& instance, const std::vector<quint32>& words, PARecordList& list,
                       size_t chunkWords) {
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    int phase = 3;
    for (size_t at = 0; at < words.size(); at += chunkWords) {
        const size_t n = std::min(chunkWords, words.size() - at);
        instance.processData(words.data() + at, int(n * 4), phase);
        phase = 2;
    }
    instance.processData(nullptr, 0, 0);
}

template <class Describe>
std::vector<std::string> decodeText(PAProtocolInstance& instance, const std::vector<quint32>& words,
                                    size_t chunkWords, Describe describe) {
    PARecordList list;
    decodeInto(instance, words, list, chunkWords);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describe(*list.at(i)));
    return out;
}

} // namespace rowdecodekit
