#pragma once
// Hand-made Modbus device words, a text form of Modbus records and a
// decoder run for the tables of the Modbus tests.
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QtGlobal>
#include <string>
#include <vector>

struct MODBUSSettingsBlob;
class PAReportRecord;

namespace modbustest {

using Words = std::vector<quint32>;
using Bytes = std::vector<int>;

// A complete character on line ln (0 Tx, 1 Rx), with its parity-error bit.
inline quint32 C(int ln, int value, bool parityError = false) {
    return 0x80000000u | (1u << 16) | quint32(value & 0xFFFF) | (parityError ? 1u << 20 : 0u) |
           quint32(ln & 1) << 21;
}
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}

Words operator+(Words a, const Words& b);
// Characters of one frame on line ln: the first `idle` microseconds after
// the previous word, the others one character time (1000 us) apart.
Words frame(int ln, const Bytes& chars, quint32 idle = 10000, quint32 spacing = 1000);
// The bytes followed by their CRC (low byte first).
Bytes rtu(Bytes bytes);
// ":" hex digits of the bytes, their LRC, CR LF.
Bytes asciiFrame(const Bytes& bytes, bool badLrc = false);

// "t=<us> k=<kind> s=<status> a=<address> f=<function> d=<data> x=<ascii>
// c=<check> p=<parity> i=<information>", null cells left out.
std::string describeRecord(const PAReportRecord& r);

// A fresh Modbus instance (row functions called directly) at 1 MHz and
// 10000 baud: one tick is a microsecond, a character (8N1) 1000 us.
void createMODBUS(PAProtocolInstance& instance);
MODBUSSettingsBlob& settingsOf(PAProtocolInstance& instance);

// Decodes the words through the row in chunks of chunkWords, then the
// final call. Returns the records as text; records, when given, gets them.
std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords = 3,
                                std::vector<PAReportRecord>* records = nullptr);

} // namespace modbustest
