#pragma once
// Hand-made USB 1.1 device words, a USB 1.1 instance made by its row, and a
// text form of decoded records for the decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QtGlobal>
#include <initializer_list>
#include <string>
#include <vector>

class cUSB11Param;

namespace usbtest {

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
constexpr quint32 kEop = 1u << 8;
constexpr quint32 kSop = 1u << 9;
constexpr quint32 kValid = 1u << 10;
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
// A protocol word: flags, a byte and an error code.
inline quint32 W(quint32 flags, int byte = 0, int error = 0) {
    return kProto | flags | quint32(error & 7) << 11 | quint32(byte & 0xFF);
}
// One packet, each byte 10 ticks after the one before: start mark on the
// first byte, end mark on the last.
Words packet(std::initializer_list<int> bytes);
Words operator+(Words a, const Words& b);

// "t=<ps> k=<kind> <type name> a=<address> e=<endpoint> d=<data cell hex>
// err=<error> i=<information>", empty cells left out.
std::string describeRecord(const PAReportRecord& r);

// The USB 1.1 row's instance.
void createUSB11(PAProtocolInstance& instance);
cUSB11Param* paramOf(PAProtocolInstance& instance);

// Feeds the words in chunks (phase 3 first, 0 last) into list; returns the
// data-lost count of the last data chunk.
int decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list,
               size_t chunkWords = 2048);
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words);

} // namespace usbtest
