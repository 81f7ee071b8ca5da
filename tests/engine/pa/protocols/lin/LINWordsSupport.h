#pragma once
// Hand-made LIN device words, a LIN instance made by its row, and a text
// form of decoded records for the decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QtGlobal>
#include <string>
#include <vector>

class cLINParam;

namespace lintest {

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
constexpr quint32 kEnd = 1u << 8;
constexpr quint32 kBreak = 1u << 9;
constexpr quint32 kByte = 1u << 10;
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
// A protocol word: flags, a byte (with kByte) and an error code.
inline quint32 W(quint32 flags, int byte = 0, int error = 0) {
    return kProto | flags | quint32(error & 7) << 11 | quint32(byte & 0xFF);
}

// "t=<ps> id=<cell 0> d=<hex bytes> c=<hex> a=<ascii> i=<information>",
// empty cells left out.
std::string describeRecord(const PAReportRecord& r);

// The LIN row's instance (the row registered first).
void createLIN(PAProtocolInstance& instance);
cLINParam* paramOf(PAProtocolInstance& instance);

// Feeds the words in chunks (phase 3 first, 0 last) into list; returns the
// data-lost count of the last data chunk.
int decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list,
               size_t chunkWords = 2048);
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words);

} // namespace lintest
