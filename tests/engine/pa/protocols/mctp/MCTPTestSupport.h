#pragma once
// Hand-made I3C device words for the MCTP decoder, a capture of them through
// an instance of either MCTP row, and a one-line form of the records.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/framework/PAReportRecord.h"

#include <QTemporaryDir>
#include <string>
#include <vector>

namespace mctptest {

using Words = std::vector<quint32>;
using Bytes = std::vector<quint8>;

constexpr quint32 S = 1u << 11;
constexpr quint32 Sr = 1u << 10;
constexpr quint32 P = 1u << 9;
// A byte with its bit 0 (ACK, or the T-bit) and the instrument's event code.
constexpr quint32 B(int byte, int bit0 = 0, int event = 0) {
    return (1u << 12) | quint32(byte & 0xFF) << 1 | quint32(bit0 & 1) | quint32(event & 0xF) << 13;
}
// Bytes acknowledged, as on an I2C/SMBus segment.
Words bytes(const Bytes& b);
// An SMBus-binding packet to dest from source (7-bit slave addresses): the
// binding bytes, header byte 01h, the EIDs, the flags byte, the body and
// its PEC (wrong when badPec); byteCount -1 writes the right count.
Bytes smbusPacket(int dest, int source, int deid, int seid, int flags, const Bytes& body, int byteCount = -1,
                  bool badPec = false);
// S, the bytes, P.
Words segment(const Bytes& b);

// A capture of the words (each after a time word of 10 ticks) by a fresh
// instance of the row of code; setup may edit the settings first.
struct Capture {
    PAProtocolInstance instance;
    PARecordList packets;
    PARecordList messages;
    QTemporaryDir folder;
};
void capture(Capture& c, int code, const Words& words, void (*setup)(Capture&) = nullptr);

// "k<kind> @<time in us> | <cell 0> | <cell 1> | ... " with the cells 0-13 that are set,
// each as "<index>=<text>".
std::string describe(const PAReportRecord& r);
std::vector<std::string> describeAll(const PARecordList& list);

// Flag bits of an MCTP transport header: start and end of message, tag owner.
constexpr int SOM = 0x80, EOM = 0x40, TO = 0x08;

// Two word runs one after the other.
inline Words operator+(Words a, const Words& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace mctptest

#include "engine/pa/protocols/mctp/MCTPFieldTable.h"

#include <functional>

namespace mctptest {
// One line a row: "<label> <name>=<value>; <name>=<value>".
std::vector<std::string> describeRows(const MCTPFieldTable& table);

// The rows a payload decoder should give for bytes labelled from +1: their
// number, whole lines that must be there, line prefixes that must not.
struct RowCase {
    const char* name;
    Bytes bytes;
    size_t rows;
    std::vector<std::string> present;
    std::vector<const char*> absent;
};
using PayloadDecode = std::function<void(MCTPFieldTable&, const quint8*, int, int)>;
void checkRows(const PayloadDecode& decode, const RowCase& c);
} // namespace mctptest
