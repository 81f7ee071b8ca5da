#pragma once
// The request and reply names of the DisplayPort AUX channel, declared once
// for the PA module's decoder, statistics and filter, the plug-in's texts and
// the trigger editor. The names are the PA module's; where another reader
// writes one its own way, the difference is declared beside the table and
// read through that reader's spelling.
#include <cstdint>

struct DpAuxRequestKind {
    int id;
    const char* name;
    int code;
    int mask; // always 0xFF
};

// I2C-over-AUX request kinds (codes are the whole first byte), then the two
// native ones (codes 8 and 9).
constexpr int kDpAuxRequestKindCount = 8;
extern const DpAuxRequestKind dpAuxRequestKinds[kDpAuxRequestKindCount];
// Indexed by bits 5-4 of a reply's first byte.
extern const DpAuxRequestKind dpAuxReplyKinds[4];
// Indexed by bits 7-6 of a reply's first byte.
extern const DpAuxRequestKind dpAuxI2cReplyKinds[4];

namespace dpaux {

// Who reads a name. The plug-in puts MOT last and names the reserved I2C
// commands; the statistics say "Native Aux" for the native requests; the
// trigger editor writes the reserved replies in capitals.
enum class Spelling { Module, Plugin, Statistics, Trigger };

// By the request command (bits 7-4 of a request's first byte): 8 and 9 the
// native write and read; below 8 I2C-over-AUX, bit 2 MOT and bits 1-0 write,
// read, write status update, reserved. Null where the reader names none.
const char* requestName(uint32_t command, Spelling spelling = Spelling::Module);
// The request command of a dpAuxRequestKinds row (0 past the table).
uint32_t requestKindCommand(int id);

// A reply's AUX part (bits 5-4 of its first byte) and I2C part (bits 7-6),
// each 0-3.
const char* auxReplyName(uint32_t part, Spelling spelling = Spelling::Module);
const char* i2cReplyName(uint32_t part, Spelling spelling = Spelling::Module);
// A reply by its first byte: an I2C-over-AUX reply is named by its I2C part
// while its AUX part is an ACK, by the AUX part otherwise.
const char* replyName(uint32_t byte0, bool i2c, Spelling spelling = Spelling::Module);

} // namespace dpaux
