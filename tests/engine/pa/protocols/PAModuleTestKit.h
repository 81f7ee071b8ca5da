#pragma once
// What the protocol modules' decoder tests share: hand-made device words fed
// to an instance as the capture worker does, byte-exact expectations of
// mostly-zero blocks, the statistics tree as text and a filter blob's
// verdicts on the records decoded.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAProtocolSharedOps.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/framework/cProtocolStat.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pamodulekit {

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

// The records of the words fed in chunks of chunkWords, each as
// describe(record) writes it.
template <class Describe>
std::vector<std::string> decodeText(PAProtocolInstance& instance, const std::vector<quint32>& words,
                                    Describe describe, size_t chunkWords = 2048) {
    PARecordList list;
    decodeInto(instance, words, list, chunkWords);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describe(*list.at(i)));
    return out;
}

// size bytes, all zero but those listed ({offset, value}).
inline std::vector<quint8> sparseBytes(int size, std::initializer_list<std::pair<int, quint8>> bytes) {
    std::vector<quint8> v(size_t(size), 0);
    for (const auto& b : bytes)
        v[size_t(b.first)] = b.second;
    return v;
}

// "caption id/subCount n=count b=bytes k=key r= rows..." of every item of
// the instance's current tree, children indented.
inline std::vector<std::string> statTree(PAProtocolInstance& instance) {
    std::vector<std::string> out;
    const std::function<void(const QList<PTC_STAT>*, const std::string&)> walk = [&](const QList<PTC_STAT>* l,
                                                                                     const std::string& in) {
        for (const PTC_STAT& s : *l) {
            std::string rows;
            for (int r : s.records)
                rows += " " + std::to_string(r);
            out.push_back(in + s.caption + " " + std::to_string(s.id) + "/" + std::to_string(s.subCount) +
                          " n=" + std::to_string(s.count) + " b=" + std::to_string(s.bytes) +
                          " k=" + std::to_string(s.key) + " r=" + rows);
            if (s.children)
                walk(s.children, in + "  ");
        }
    };
    walk(instance.stat->currentTree(), "");
    return out;
}

// The filter blob set (zeroed, sized and enabled, then set(blob)), and
// whether it keeps each of the first n records.
template <class Blob, class Set> std::vector<bool> keptRecords(PAProtocolInstance& instance, int n, Set set) {
    Blob f;
    std::memset(&f, 0, sizeof f);
    f.header.size = sizeof f;
    f.header.enable = 1;
    set(f);
    std::vector<bool> keep;
    if (!protocolSetFilterBlob(&instance, &f, 0))
        return keep;
    for (int i = 0; i < n; ++i)
        keep.push_back(protocolMatchRecord(&instance, i, 0));
    return keep;
}

} // namespace pamodulekit
