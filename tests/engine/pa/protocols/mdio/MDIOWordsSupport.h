#pragma once
// Hand-made MDIO device words, an MDIO instance made by its row, and a text
// form of decoded records for the decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"
#include "tests/engine/pa/protocols/PAModuleTestKit.h"

#include <QtGlobal>
#include <string>
#include <vector>

struct MDIOSettingsBlob;

namespace mdiotest {

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
constexpr quint32 kEnd = 1u << 8;
constexpr quint32 kStart = 1u << 9;
constexpr quint32 kByte = 1u << 10;
constexpr quint32 kTa = 1u << 11;
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
inline quint32 W(quint32 flags, int byte = 0) {
    return kProto | flags | quint32(byte & 0xFF);
}
// A frame's four bytes: ST, OP, PHY, register or device, data.
std::vector<int> frameBytes(int st, int op, int phy, int reg, int data);
// Start (10 ticks after what came before), the bytes 8 ticks apart, end.
Words frame(const std::vector<int>& bytes, bool closed = true);
Words operator+(Words a, const Words& b);

// "t=<ps> k=<kind> st=.. op=.. phy=<hex> reg=.. data=.. e=..", "-" for a
// cell without a value or with an empty text.
std::string describeRecord(const PAReportRecord& r);

void createMDIO(PAProtocolInstance& instance);
MDIOSettingsBlob& settingsOf(PAProtocolInstance& instance);

using pamodulekit::decodeInto;
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words);

} // namespace mdiotest
