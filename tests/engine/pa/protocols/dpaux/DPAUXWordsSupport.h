#pragma once
// Hand-made DisplayPort AUX device words, a DP AUX instance made by its row,
// and a text form of decoded records for the decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QtGlobal>
#include <string>
#include <vector>

class cDP_AUXParam;

namespace dpauxtest {

using Words = std::vector<quint32>;

constexpr quint32 kProto = 0x80000000u;
constexpr quint32 kEnd = 1u << 8;
constexpr quint32 kStart = 1u << 9;
constexpr quint32 kByte = 1u << 10;
constexpr quint32 kWake = 1u << 12;
constexpr quint32 kHpdChange = 1u << 13;
constexpr quint32 kHpdHigh = 1u << 14;

// Words at absolute times in ticks: each protocol word follows a time word
// with the ticks since the one before.
class Stream {
public:
    Stream& word(quint64 tick, quint32 bits);
    // A transaction from tick on: start, one byte a tick, end.
    Stream& txn(quint64 tick, const std::vector<int>& bytes);
    Stream& time(quint64 tick); // a time word alone
    const Words& words() const { return m_words; }

private:
    quint64 m_last = 0;
    Words m_words;
};

// "t=<ns> k=<kind> <cell 0>|<cell 1>|...|<cell 6>", trailing empty cells left out.
std::string describeRecord(const PAReportRecord& r);

// The DP AUX row's instance at a sample rate (ticks of 1 us by default).
void createDPAUX(PAProtocolInstance& instance, quint64 sampleRate = 1000000);
cDP_AUXParam* paramOf(PAProtocolInstance& instance);

// Feeds the words in chunks (phase 3 first, 0 last) into list.
void decodeInto(PAProtocolInstance& instance, const Words& words, PARecordList& list,
                size_t chunkWords = 2048);
std::vector<std::string> decodeText(PAProtocolInstance& instance, const Words& words);

} // namespace dpauxtest
