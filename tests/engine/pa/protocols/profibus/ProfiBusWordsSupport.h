#pragma once
// Hand-made PROFIBUS device words, a text form of PROFIBUS rows and a
// decoder run for the tables of the PROFIBUS tests.
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QtGlobal>
#include <string>
#include <vector>

class PAReportRecord;
struct ProfiBusSettingsBlob;

namespace profibustest {

using Words = std::vector<quint32>;

enum Mark { kNone = 0, kStart = 1, kEnd = 2, kBoth = 3 };

// A character with start and end marks and an error code 0..7.
inline quint32 C(int byte, int marks = kNone, int error = 0) {
    return 0x80000000u | (1u << 10) | quint32(byte & 0xFF) | ((marks & kStart) ? 1u << 9 : 0u) |
           ((marks & kEnd) ? 1u << 8 : 0u) | quint32(error & 7) << 11;
}
// Marks and an error code without a character.
inline quint32 M(int marks, int error = 0) {
    return 0x80000000u | ((marks & kStart) ? 1u << 9 : 0u) | ((marks & kEnd) ? 1u << 8 : 0u) |
           quint32(error & 7) << 11;
}
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
// The characters of a telegram, each after a time word of 10 ticks, the
// first with the start mark and the last with the end mark.
Words telegram(std::initializer_list<int> bytes);

// "t=<us> k=<kind> h=<hex> d=<dec> e=<error> i=<information>", empty cells
// left out.
std::string describeRecord(const PAReportRecord& r);

// A fresh PROFIBUS instance (row functions called directly) at 1 MHz: one
// tick is a microsecond.
void createProfiBus(PAProtocolInstance& instance);
ProfiBusSettingsBlob& settingsOf(PAProtocolInstance& instance);

// Decodes the words through the row in chunks of chunkWords (telegrams carry
// over), then the final call. Returns the rows as text.
std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords = 3);

} // namespace profibustest
