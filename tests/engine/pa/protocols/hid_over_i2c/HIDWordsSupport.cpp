#include "HIDWordsSupport.h"

#include "engine/pa/protocols/hid_over_i2c/HIDOverI2COpsRow.h"
#include "engine/pa/protocols/hid_over_i2c/cHIDOverI2CParam.h"

#include <algorithm>
#include <cstdio>

namespace hidtest {

std::string describe(const PAReportRecord& r) {
    std::string s = "k=" + std::to_string(r.kind);
    if (!r.cells.isNull(kHIDCellStatus))
        s += " s=" + std::to_string(r.cells.toInt(kHIDCellStatus));
    if (!r.cells.isNull(kHIDCellAddress)) {
        const quint32 v = quint32(r.cells.toInt(kHIDCellAddress));
        char b[32];
        std::snprintf(b, sizeof b, " a=%X%s", v & 0xFFFF, (v >> 24) ? "*" : "");
        s += b;
    }
    if (!r.cells.isNull(kHIDCellRW))
        s += " rw=" + std::to_string(r.cells.toInt(kHIDCellRW));
    if (!r.cells.isNull(kHIDCellField))
        s += " f=[" + r.cells.value(kHIDCellField).toString().toStdString() + "]";
    if (!r.cells.isNull(kHIDCellInfo))
        s += " i=[" + r.cells.value(kHIDCellInfo).toString().toStdString() + "]";
    return s;
}

void createHID(PAProtocolInstance& instance, int addressMode) {
    instance.freeParts();
    hidOverI2CCreateInstance(&instance, kHIDOverI2CProtocolCode);
    protocolResetInstance(&instance);
    static_cast<cHIDOverI2CParam*>(instance.param)->blob().addressMode = addressMode;
}

void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list) {
    protocolAttachOutputs(&instance, &list, nullptr, nullptr, nullptr);
    constexpr size_t kChunk = 2048;
    size_t at = 0;
    int phase = 3;
    do {
        const size_t n = std::min(kChunk, words.size() - at);
        hidOverI2CProcessData(&instance, n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    hidOverI2CProcessData(&instance, nullptr, 0, 0);
}

std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words) {
    PARecordList list;
    decodeInto(instance, words, list);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describe(*list.at(i)));
    protocolAttachOutputs(&instance, nullptr, nullptr, nullptr, nullptr);
    return out;
}

Words transaction(const std::vector<int>& bytes, int restartAt) {
    Words w{S()};
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (restartAt > 0 && int(i) == restartAt)
            w.push_back(Sr());
        w.push_back(B(bytes[i]));
    }
    w.push_back(P());
    return w;
}

} // namespace hidtest
