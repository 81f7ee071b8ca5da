#include "MDIOWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/mdio/MDIOOpsRow.h"
#include "engine/pa/protocols/mdio/cMDIOParam.h"
#include "engine/pa/protocols/mdio/cPAMDIO_FWData.h"

#include <cstdio>

namespace mdiotest {

std::vector<int> frameBytes(int st, int op, int phy, int reg, int data) {
    return {st << 6 | op << 4 | phy >> 1, (phy & 1) << 7 | reg << 2 | 2, data >> 8 & 0xFF, data & 0xFF};
}

Words frame(const std::vector<int>& bytes, bool closed) {
    Words w{T(10), W(kStart)};
    for (int b : bytes) {
        w.push_back(T(8));
        w.push_back(W(kByte, b));
    }
    if (closed) {
        w.push_back(T(1));
        w.push_back(W(kEnd));
    }
    return w;
}

Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string describeRecord(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    const auto text = [&c](int cell) {
        const std::string s = c.isNull(cell) ? std::string() : c.value(cell).toString().toStdString();
        return s.empty() ? std::string("-") : s;
    };
    std::string phy = "-";
    if (!c.isNull(kMDIOCellPhy)) {
        char b[8];
        std::snprintf(b, sizeof b, "%02X", unsigned(c.toInt(kMDIOCellPhy)));
        phy = b;
    }
    return "t=" + std::to_string(r.timestamp) + " k=" + std::to_string(r.kind) + " st=" + text(kMDIOCellSt) +
           " op=" + text(kMDIOCellOp) + " phy=" + phy + " reg=" + text(kMDIOCellReg) +
           " data=" + text(kMDIOCellData) + " e=" + text(kMDIOCellError);
}

void createMDIO(PAProtocolInstance& instance) {
    registerMDIOOps();
    instance.selectProtocol(kMDIOProtocolCode);
}

MDIOSettingsBlob& settingsOf(PAProtocolInstance& instance) {
    return static_cast<cMDIOParam*>(instance.param)->blob();
}

std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    return pamodulekit::decodeText(instance, words, describeRecord);
}

} // namespace mdiotest
