#pragma once
// Hand-made SPI device words, an SPI instance made by its row, and a text
// form of decoded records for the decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "tests/engine/pa/protocols/PAModuleTestKit.h"

#include <QtGlobal>
#include <string>
#include <vector>

struct SPISettingsBlob;

namespace spitest {

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
constexpr quint32 kEnd = 1u << 16;
constexpr quint32 kStart = 1u << 17;
constexpr quint32 kValid = 1u << 18;
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
// A word as the instrument assembles it: SDI in bits 0-7, SDO in 8-15.
inline quint32 W(int sdi, int sdo, quint32 flags = kValid) {
    return kProto | flags | quint32(sdi & 0xFF) | quint32(sdo & 0xFF) << 8;
}
inline quint32 start() {
    return kProto | kStart;
}
inline quint32 end() {
    return kProto | kEnd;
}

// "t=<ps> SDI d=<hex bytes> a=<ascii>"; type SDO for type 1.
std::string describeRecord(const PAReportRecord& r);

// The SPI row's instance (the row registered first).
void createSPI(PAProtocolInstance& instance);
SPISettingsBlob& settingsOf(PAProtocolInstance& instance);

using pamodulekit::decodeInto;
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words);

} // namespace spitest
