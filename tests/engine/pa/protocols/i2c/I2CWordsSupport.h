#pragma once
// Hand-made I2C device words and a text form of decoded records for the
// decoder tables.
#include "engine/pa/framework/PAProtocolInstance.h"
#include "engine/pa/protocols/i2c/I2CRecords.h"

#include <QtGlobal>
#include <string>
#include <vector>

namespace i2ctest {

using Words = std::vector<quint32>;

// Protocol words (bits 31..30 = 10) and time words (11).
constexpr quint32 kProto = 0x80000000u;
inline quint32 S() {
    return kProto | (1u << 11);
}
inline quint32 Sr() {
    return kProto | (1u << 10);
}
inline quint32 P() {
    return kProto | (1u << 9);
}
inline quint32 B(int byte, bool nack = false) {
    return kProto | (1u << 12) | quint32(byte & 0xFF) << 1 | (nack ? 1u : 0u);
}
inline quint32 E(int event) {
    return kProto | quint32(event & 0xF) << 13;
}
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
inline quint32 Lost() {
    return 0xE0000000u;
}

// "t=<ps> k=<kind> s=<status> a=<address> rw=<rw> d=<hex bytes>/<flags>
// asc=<text> e=<error> i=<info>", empty parts left out; more than 32 data
// bytes show as "d=#<count>:<FNV-1a of data>/<of flags> asc=#<of text>".
std::string describe(const I2CRecordFields& f);
std::string describeRecord(const PAReportRecord& r);

// A fresh I2C instance (row functions called directly).
void createI2C(PAProtocolInstance& instance, int addressMode = 0);

// Decodes the words through the decoder core alone: the first chunk starts
// the capture, the final phase flushes. Returns the records as text; the
// legend record is left out.
std::vector<std::string> decodeCore(PAProtocolInstance& instance, const Words& words);

} // namespace i2ctest
