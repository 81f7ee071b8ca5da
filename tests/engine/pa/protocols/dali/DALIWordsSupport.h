#pragma once
// Hand-made DALI device words, a text form of DALI records and a decoder
// run for the tables of the DALI tests.
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QtGlobal>
#include <string>
#include <vector>

class PAReportRecord;
struct DALISettingsBlob;

namespace dalitest {

using Words = std::vector<quint32>;

// A byte, with the end mark when end is set and an error code 0..3.
inline quint32 B(int byte, bool end = false, int error = 0) {
    return 0x80000000u | (1u << 10) | quint32(byte & 0xFF) | (end ? 1u << 8 : 0u) | quint32(error & 3) << 11;
}
// An end mark without a byte (second flag when second is set).
inline quint32 E(bool second = false) {
    return 0x80000000u | (second ? 1u << 9 : 1u << 8);
}
// A protocol word with neither byte nor end mark.
inline quint32 N() {
    return 0x80000000u;
}
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}

// "t=<ps> k=<kind> d=<data> y=<type> a=<address> c=<description>
// e=<error>", invalid cells left out, line breaks shown as "|".
std::string describeRecord(const PAReportRecord& r);

// A fresh DALI instance (row functions called directly) at 1 MHz and
// 1000 bit/s: one tick is a microsecond, the time-out 1.02 s.
void createDALI(PAProtocolInstance& instance);
DALISettingsBlob& settingsOf(PAProtocolInstance& instance);

// Decodes the words through the row in chunks of chunkWords (frames carry
// over), then the final call. Returns the records as text.
std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords = 3);

} // namespace dalitest
