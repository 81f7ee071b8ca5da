#include "USB11WordsSupport.h"

#include "../PAModuleTestKit.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/usb11/USB11OpsRow.h"
#include "engine/pa/protocols/usb11/cPAUSB11_FWData.h"
#include "engine/pa/protocols/usb11/cUSB11Param.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>

namespace usbtest {

Words packet(std::initializer_list<int> bytes) {
    Words w;
    int i = 0;
    const int n = int(bytes.size());
    for (int b : bytes) {
        w.push_back(T(10));
        w.push_back(W(kValid | (i == 0 ? kSop : 0) | (i == n - 1 ? kEop : 0), b));
        ++i;
    }
    return w;
}

Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string describeRecord(const PAReportRecord& r) {
    std::string s = "t=" + std::to_string(r.timestamp) + " k=" + std::to_string(r.kind);
    const PARecordCells& c = r.cells;
    if (!c.isNull(kUSB11CellPid))
        s += " " + usb11RecordTypeText(c.toInt(kUSB11CellPid)).toStdString();
    if (!c.isNull(kUSB11CellAddress))
        s += " a=" + std::to_string(c.toInt(kUSB11CellAddress));
    if (!c.isNull(kUSB11CellEndpoint))
        s += " e=" + std::to_string(c.toInt(kUSB11CellEndpoint));
    if (!c.isNull(kUSB11CellData)) {
        s += " d=";
        const QByteArray a = c.value(kUSB11CellData).toByteArray();
        char b[4];
        for (int i = 0; i < a.size(); ++i) {
            std::snprintf(b, sizeof b, "%02X", unsigned(uchar(a.at(i))));
            s += b;
        }
    }
    if (!c.isNull(kUSB11CellError))
        s += " err=" + c.value(kUSB11CellError).toString().toStdString();
    if (!c.isNull(kUSB11CellInfo))
        s += " i=" + c.value(kUSB11CellInfo).toString().toStdString();
    return s;
}

void createUSB11(PAProtocolInstance& instance) {
    registerUSB11Ops();
    instance.selectProtocol(kUSB11ProtocolCode);
}

cUSB11Param* paramOf(PAProtocolInstance& instance) {
    return static_cast<cUSB11Param*>(instance.param);
}

int decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list, size_t chunkWords) {
    return pamodulekit::decodeInto(instance, words, list, chunkWords);
}

std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    return pamodulekit::decodeText(instance, words, describeRecord);
}

} // namespace usbtest
