#pragma once
// Hand-made UART device words, a text form of UART records and a decoder
// run for the tables of the UART tests.
#include "engine/pa/framework/PAProtocolInstance.h"

#include <QtGlobal>
#include <string>
#include <vector>

struct UARTSettingsBlob;

namespace uarttest {

using Words = std::vector<quint32>;

// A character on line ch (0 Tx, 1 Rx) with an error code.
inline quint32 C(int ch, int value, int error = 0) {
    return 0x80000000u | (1u << 16) | quint32(value & 0xFFFF) | quint32(error & 3) << 19 |
           quint32(ch & 1) << 21;
}
// An idle/break event on line ch.
inline quint32 Brk(int ch) {
    return 0x80000000u | (1u << 18) | quint32(ch & 1) << 21;
}
inline quint32 T(quint32 ticks) {
    return 0xC0000000u | (ticks & 0x1FFFFFFFu);
}
inline quint32 Lost() {
    return 0xE0000000u;
}

// "t=<ps> k=<kind> s=<status> d=<hex> a=<ascii> p=<parity> e=<stop bit>
// i=<information>", empty cells left out.
std::string describeRecord(const PAReportRecord& r);

// Line-wrap settings, stamped.
struct LineWrap {
    int length = 128;
    bool idleBreak = false;
    bool pattern = false;
    bool pair = false;
    int first = 0;
    int second = 0;
};
void setLineWrap(UARTSettingsBlob& s, const LineWrap& w);

// A fresh UART instance (row functions called directly) at 1 MHz: one time
// tick is one microsecond.
void createUART(PAProtocolInstance& instance);
UARTSettingsBlob& settingsOf(PAProtocolInstance& instance);

// Decodes the words through the row in chunks of chunkWords (lines carry
// over), then the final call. Returns the records as text.
std::vector<std::string> decode(PAProtocolInstance& instance, const Words& words, int chunkWords = 3);

// A sparse byte fixture ("offset: hh hh ..." lines, "#" comments) as size
// bytes, zero where the file names none.
std::vector<quint8> sparseBytes(const char* fixture, int size);

} // namespace uarttest
