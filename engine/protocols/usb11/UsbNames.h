#pragma once
// USB 1.1's packet identifiers, standard requests and descriptor types: one
// table read by the plug-in's items, waveform names and report, the PA
// module's record types, statistics and details, and the trigger editor.
// Where a reader spells a name its own way, its spelling is declared beside
// the table.
#include <cstdint>

namespace usb11 {

enum class PidKind : uint8_t { Token, Data, Handshake, Special };

struct PidName {
    uint8_t code; // the PID's four bits; the PID byte carries their complement above them
    const char* name;
    PidKind kind;
};

// In the order of the plug-in's PID filter and the trigger editor; EXT, the
// extended token, last, named by the plug-in only.
constexpr int kPidNameCount = 11;
inline constexpr PidName kPidNames[kPidNameCount] = {
    {0x5, "SOF", PidKind::Token},     {0xD, "SETUP", PidKind::Token},    {0x9, "IN", PidKind::Token},
    {0x1, "OUT", PidKind::Token},     {0x3, "DATA0", PidKind::Data},     {0xB, "DATA1", PidKind::Data},
    {0x2, "ACK", PidKind::Handshake}, {0xA, "NACK", PidKind::Handshake}, {0xE, "STALL", PidKind::Handshake},
    {0xC, "PRE", PidKind::Special},   {0x0, "EXT", PidKind::Token},
};

// Module: the PA module, which writes a PID's kind after it ("SOF(Token)")
// and a reserved request as "Reserved for future use".
// Plugin: the plug-in's items and waveform names, which call the negative
// handshake "NAK" and a reserved request "RESERVED".
// PluginReport: the plug-in's report: "NAK" with the kind in capitals
// ("NAK(HANDSHAKE)"), requests in words ("Get Status", "Reserved") and
// descriptor types in capitals ("DEVICE_QUALIFIER").
enum class NameReader : uint8_t { Module, Plugin, PluginReport };

// The row's name as the reader spells it; "" past the table.
const char* pidName(int row, NameReader reader);
// The PID byte of a row: its four bits and their complement above them.
constexpr uint8_t pidByte(int row) {
    return uint8_t(kPidNames[row].code | (~kPidNames[row].code & 0xF) << 4);
}

// Standard requests by bRequest 0..12; "" past 12.
const char* standardRequestName(uint32_t bRequest, NameReader reader);
// bmRequestType's type (bits 6..5) and recipient (bits 4..0) fields; a
// recipient past 3 is "Reserved".
const char* requestTypeName(uint32_t type);
const char* recipientName(uint32_t recipient);
// Standard descriptor types 1..9 (wValue's high byte); "" for any other.
const char* descriptorTypeName(uint32_t type, NameReader reader = NameReader::Module);

} // namespace usb11
