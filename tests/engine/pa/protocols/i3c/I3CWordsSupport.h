#pragma once
// Hand-made I3C device words and a decoder that keeps every transfer part
// handed to emitRecord, in a one-line text form that the tests compare.
#include "engine/pa/protocols/i3c/cPAI3C_FWData.h"

#include <string>
#include <vector>

namespace i3ctest {

using Words = std::vector<quint32>;

// Protocol words (a time word of 10 ticks goes before each when fed).
constexpr quint32 S = 1u << 11;
constexpr quint32 Sr = 1u << 10;
constexpr quint32 P = 1u << 9;
constexpr quint32 B(int byte, int bit0 = 0, int event = 0) {
    return (1u << 12) | quint32(byte & 0xFF) << 1 | quint32(bit0 & 1) | quint32(event & 0xF) << 13;
}
// A written byte with its odd-parity T-bit (no TE1/TE2).
quint32 T(int byte, int event = 0);

// "k<kind> m<mode> r<restarts> c<ccc hex or -> s<symbols> d<bytes hex>
// a<ack bits> p<preamble bits> y<parity bits> e<error codes>", empty lists
// left out.
std::string describeSlot(const I3CTransferSlot& s);

class PartRecorder : public cPAI3C_FWData {
public:
    PartRecorder() : cPAI3C_FWData(nullptr, 12) {}
    void emitRecord() override {
        if (!transferSlots[curSlot].symbols.empty())
            parts.push_back(transferSlots[curSlot]);
        cPAI3C_FWData::emitRecord();
    }
    std::vector<I3CTransferSlot> parts;
};

// Starts a capture at 1 GHz (a tick is 1 ns) reading custom static
// addresses from folder, and feeds the protocol words, each after a time
// word of 10 ticks.
void feed(cPAI3C_FWData& d, const QString& folder, const Words& protocolWords);
// Feeds device words as they stand, in chunks of 2048, at the given rate.
void feedDeviceWords(cPAI3C_FWData& d, const QString& folder, const Words& words, quint64 rate);

std::vector<std::string> describeParts(const std::vector<I3CTransferSlot>& parts);

} // namespace i3ctest

class PAReportRecord;
namespace i3ctest {
// "t=<ps> k<kind byte>" then the set cells: T type, C command (hex), S
// S/Sr, A[address], RW, ACK, D[data], E[error], I[information], End.
std::string describeRow(const PAReportRecord& r);
} // namespace i3ctest
