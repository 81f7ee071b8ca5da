/*
 * Turns decoded SPI records into one-line texts for the decoder tables and gives tests an SPI
 * instance with its settings. createSPI has to come first, since settingsOf casts the instance's
 * param to the SPI type without a check. decodeText hands the caller's instance and words to the
 * shared kit, with describeRecord as the formatter.
 */
#include "SPIWordsSupport.h"

#include "engine/foundation/vQListRAM.h"
#include "engine/pa/protocols/spi/SPIOpsRow.h"
#include "engine/pa/protocols/spi/cPASPI_FWData.h"
#include "engine/pa/protocols/spi/cSPIParam.h"

#include <QByteArray>
#include <cstdio>

namespace spitest {

std::string describeRecord(const PAReportRecord& r) {
    const PARecordCells& c = r.cells;
    std::string s = "t=" + std::to_string(r.timestamp);
    s += c.toInt(kSPICellType) == kSPISdo ? " SDO" : " SDI";
    const QByteArray data = c.value(kSPICellData).toByteArray();
    // The element size, then the bytes.
    if (data.isEmpty() || data.at(0) != 1) {
        // Without bytes, or with an element size other than 1, the data prints as "?"; the bytes
        // 01 41 42 print as d=41 42.
        s += " d=?";
    } else {
        char b[8];
        for (int i = 1; i < data.size(); ++i) {
            std::snprintf(b, sizeof b, i > 1 ? " %02X" : " d=%02X", unsigned(uchar(data.at(i))));
            s += b;
        }
    }
    s += " a=" + c.value(kSPICellAscii).toString().toStdString();
    if (!c.isNull(kSPICellInfo))
        s += " i=" + c.value(kSPICellInfo).toString().toStdString();
    return s;
}

void createSPI(PAProtocolInstance& instance) {
    registerSPIOps();
    instance.selectProtocol(kSPIProtocolCode);
}

SPISettingsBlob& settingsOf(PAProtocolInstance& instance) {
    return static_cast<cSPIParam*>(instance.param)->blob();
}

std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words) {
    return pamodulekit::decodeText(instance, words, describeRecord);
}

} // namespace spitest
