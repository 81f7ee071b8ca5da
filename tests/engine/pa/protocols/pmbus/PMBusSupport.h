#pragma once
// Hand-made PMBus device words and the one-line text of a PMBus record that
// the PMBus tests compare.
#include "engine/foundation/vQListRAM.h"
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "engine/pa/protocols/pmbus/PMBusRecords.h"
#include "engine/pa/protocols/pmbus/cPAPMBus_FWData.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pmbustest {

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
const quint32 S = kProto | kSMBusWordStart, RS = kProto | kSMBusWordRepeatedStart,
              P = kProto | kSMBusWordStop;
inline quint32 B(int byte, bool nack = false) {
    return kProto | kSMBusWordByteValid | quint32(byte & 0xFF) << kSMBusWordByteShift |
           (nack ? kSMBusWordNack : 0);
}
inline quint32 E(int code) {
    return kProto | quint32(code) << kSMBusWordEventShift;
}
// Every word 10 ticks after the one before.
inline Words seq(std::initializer_list<quint32> words) {
    Words w;
    for (quint32 x : words) {
        w.push_back(0xC0000000u | 10);
        w.push_back(x);
    }
    return w;
}
inline Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::string hex(const uchar* p, int n) {
    std::string s;
    char b[4];
    for (int i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", unsigned(p[i]));
        s += b;
    }
    return s;
}

// "st=0 a=40 rw=3 ext=5 c=.. d=bytes/flags (d3=head bytes/flags) x=.. p=.. e=.. i=.. k=3",
// empty cells left out; more than 16 data bytes as "#count".
inline std::string describe(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    std::string s;
    char b[48];
    auto add = [&s](const std::string& piece) { s += (s.empty() ? "" : " ") + piece; };
    auto text = [&c](int i) { return c.value(i).toString().toStdString(); };
    if (!c.isNull(kPMBusCellStatus))
        add("st=" + std::to_string(c.toInt(kPMBusCellStatus)));
    if (!c.isNull(kPMBusCellAddress)) {
        const unsigned a = unsigned(c.toInt(kPMBusCellAddress));
        std::snprintf(b, sizeof b, "a=%02X%s", a & 0xFFFF, (a & kPMBusAddressNack) ? "*" : "");
        add(b);
    }
    if (!c.isNull(kPMBusCellRW))
        add("rw=" + std::to_string(c.toInt(kPMBusCellRW)));
    if (!c.isNull(kPMBusCellExtended))
        add("ext=" + std::to_string(c.toInt(kPMBusCellExtended)));
    if (!c.isNull(kPMBusCellCommand))
        add("c=" + text(kPMBusCellCommand));
    if (!c.isNull(kPMBusCellData)) {
        const QByteArray d = c.value(kPMBusCellData).toByteArray();
        const auto* p = reinterpret_cast<const uchar*>(d.constData());
        const int head = !d.isEmpty() && p[0] == kPMBusCellTag ? kPMBusCellDataOffset : 1;
        const int n = (d.size() - head) / 2;
        std::string t = head == 1 ? "d=" : "d3=" + hex(p + 1, 4) + " ";
        if (n > 16)
            t += "#" + std::to_string(n);
        else
            t += hex(p + head, n) + "/" + hex(p + head + n, n);
        add(t);
    }
    if (!c.isNull(kPMBusCellAscii)) {
        const std::string x = text(kPMBusCellAscii);
        add("x=" + (x.size() > 16 ? "#" + std::to_string(x.size()) : x));
    }
    if (!c.isNull(kPMBusCellPec))
        add("p=" + text(kPMBusCellPec));
    if (!c.isNull(kPMBusCellError))
        add("e=" + text(kPMBusCellError));
    if (!c.isNull(kPMBusCellInfo))
        add("i=" + text(kPMBusCellInfo));
    add("k=" + std::to_string(r.kind));
    return s;
}

// The records of one capture of the words, fed in chunks of `chunk` words.
inline std::vector<PAReportRecord> decodeRecords(PAProtocolInstance& instance, const Words& words,
                                                 size_t chunk = 7) {
    PARecordList list;
    instance.attachOutputs(&list, nullptr, nullptr, nullptr);
    size_t at = 0;
    int phase = 3;
    do {
        const size_t n = std::min(chunk, words.size() - at);
        instance.processData(n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    instance.processData(nullptr, 0, 0);
    std::vector<PAReportRecord> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(*list.at(i));
    instance.attachOutputs(nullptr, nullptr, nullptr, nullptr);
    return out;
}

inline std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, size_t chunk = 7) {
    std::vector<std::string> out;
    for (const PAReportRecord& r : decodeRecords(instance, words, chunk))
        out.push_back(describe(r));
    return out;
}

} // namespace pmbustest
