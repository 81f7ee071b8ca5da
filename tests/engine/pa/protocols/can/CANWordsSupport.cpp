#include "CANWordsSupport.h"

#include "engine/pa/framework/PAReportColumns.h"
#include "engine/pa/protocols/can/CANOpsRow.h"
#include "engine/pa/protocols/can/cCANParam.h"
#include "engine/pa/protocols/can/cCANStat.h"
#include "engine/pa/protocols/can/cPACAN_FWData.h"

#include <QByteArray>
#include <cstdio>
#include <cstring>

namespace cantest {

Words frame(const std::vector<int>& bytes, int event, int eventAt) {
    Words w;
    for (size_t i = 0; i < bytes.size(); ++i) {
        quint32 marks = 0;
        if (i == 0)
            marks |= kStart;
        if (i + 1 == bytes.size())
            marks |= kEnd;
        w.push_back(T(10));
        w.push_back(B(bytes[i], marks, int(i) == eventAt ? event : 0));
    }
    return w;
}

Words frame(std::initializer_list<int> bytes, int event, int eventAt) {
    return frame(std::vector<int>(bytes), event, eventAt);
}

std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp) + " k=" + std::to_string(r.kind);
    const PARecordCells& c = r.cells;
    char b[32];
    if (!c.isNull(kCANCellKind))
        s += " f=" + std::to_string(c.toInt(kCANCellKind));
    if (!c.isNull(kCANCellId)) {
        std::snprintf(b, sizeof b, " id=%X", unsigned(c.toInt(kCANCellId)));
        s += b;
    }
    if (!c.isNull(kCANCellDlc))
        s += " dlc=" + std::to_string(c.toInt(kCANCellDlc));
    if (!c.isNull(kCANCellData)) {
        const QByteArray a = c.value(kCANCellData).toByteArray();
        s += " d=";
        // The raw-data tag, then the bytes.
        if (a.isEmpty() || a.at(0) != 1)
            s += "?";
        for (int i = 1; i < a.size(); ++i) {
            std::snprintf(b, sizeof b, i > 1 ? " %02X" : "%02X", unsigned(uchar(a.at(i))));
            s += b;
        }
    }
    if (!c.isNull(kCANCellCrc)) {
        std::snprintf(b, sizeof b, " crc=%X", unsigned(c.toInt(kCANCellCrc)));
        s += b;
    }
    if (!c.isNull(kCANCellAck))
        s += " ack=" + std::to_string(c.toInt(kCANCellAck));
    if (!c.isNull(kCANCellError))
        s += " e=" + c.value(kCANCellError).toString().toStdString();
    if (!c.isNull(kCANCellInfo))
        s += " i=" + c.value(kCANCellInfo).toString().toStdString();
    return s;
}

void createCAN(PAProtocolInstance& instance) {
    instance.freeParts();
    instance.mainColumns = new PAReportColumns(kCANColumns);
    auto* param = new cCANParam;
    param->blob().header.protocolCode = kCANProtocolCode;
    auto* stat = new cCANStat(&instance);
    instance.param = param;
    instance.stat = stat;
    instance.decoder = new cPACAN_FWData(&instance, instance.mainColumns->count(), param, stat);
}

cCANParam* paramOf(PAProtocolInstance& instance) {
    return static_cast<cCANParam*>(instance.param);
}
cCANStat* statOf(PAProtocolInstance& instance) {
    return static_cast<cCANStat*>(instance.stat);
}
cPACAN_FWData* decoderOf(PAProtocolInstance& instance) {
    return static_cast<cPACAN_FWData*>(instance.decoder);
}

int decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list, size_t chunkWords) {
    decoderOf(instance)->attachOutputs(&list, nullptr, nullptr, nullptr);
    int lost = 0;
    size_t at = 0;
    int phase = 3;
    do {
        const size_t n = std::min(chunkWords, words.size() - at);
        lost = canProcessData(&instance, n ? words.data() + at : nullptr, int(n * 4), phase);
        at += n;
        phase = 2;
    } while (at < words.size());
    canProcessData(&instance, nullptr, 0, 0);
    return lost;
}

std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    PARecordList list;
    decodeInto(instance, words, list);
    std::vector<std::string> out;
    for (quint64 i = 0; i < list.size(); ++i)
        out.push_back(describeRecord(*list.at(i)));
    return out;
}

} // namespace cantest
