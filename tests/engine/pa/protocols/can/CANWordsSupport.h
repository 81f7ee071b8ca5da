#pragma once
// Hand-made CAN device words, a CAN instance without the module row, and a
// text form of decoded records for the decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QtGlobal>
#include <initializer_list>
#include <string>
#include <vector>

class cCANParam;
class cCANStat;
class cPACAN_FWData;

namespace cantest {

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
constexpr quint32 kStart = 1u << 9;
constexpr quint32 kEnd = 1u << 8;
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
inline quint32 Lost() {
    return 0xE0000000u;
}
// A valid frame byte with marks and an event code.
inline quint32 B(int byte, quint32 marks = 0, int event = 0) {
    return kProto | (1u << 10) | marks | quint32(event & 15) << 11 | quint32(byte & 0xFF);
}
// A frame: the bytes with the start mark on the first and the end mark on
// the last; event (with its byte index) on one of them.
Words frame(std::initializer_list<int> bytes, int event = 0, int eventAt = 0);
Words frame(const std::vector<int>& bytes, int event = 0, int eventAt = 0);

// "t=<ps> k=<kind byte> f=<frame kind> id=<hex> dlc=<n> d=<hex bytes>
// crc=<hex> ack=<n> e=<error> i=<information>", null cells left out.
std::string describeRecord(const PAReportRecord& r);

// The parts the CAN row will make: layout, settings, statistics, decoder.
void createCAN(PAProtocolInstance& instance);
cCANParam* paramOf(PAProtocolInstance& instance);
cCANStat* statOf(PAProtocolInstance& instance);
cPACAN_FWData* decoderOf(PAProtocolInstance& instance);

// Feeds the words in read-queue chunks (phase 3 first, 0 last) into list
// and returns the data-lost count of the last data chunk.
int decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list,
               size_t chunkWords = 2048);
// The records of the words as text.
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words);

} // namespace cantest
