#pragma once
// What DALI's bits mean, for the plug-in, the PA module and the trigger
// editor alike: the address classes of a frame's first byte, the command
// names of 16-bit forward frames, the special commands, the 24-bit device,
// instance and 0xC1 names, the special pairs, and the answer rules that
// describe a backward frame by the command it answers. Qt-free, UTF-8;
// every lookup is bounded.
#include "engine/protocols/ProtocolField.h"

#include <cstddef>
#include <cstdint>

namespace dali {

using protocols::TextOut;

enum FrameClass { k8Bit, k16Bit, k24Bit };
// By the value in bits 0-23 of a frame: up to 256 8-bit, up to 65536 16-bit.
inline FrameClass frameClass(uint32_t value) {
    return value <= 256 ? k8Bit : value <= 65536 ? k16Bit : k24Bit;
}
inline bool isSpecialAddress(uint32_t byte) {
    return (byte & 0x81u) == 0x81u && byte < 0xE0u;
}

enum AddressClass { kNoClass, kShortAddress, kGroupAddress, kBroadcast, kSpecialCommand };
// The class of byte 1 in a 16-bit frame (special commands from 0xA1) and in
// a 24-bit frame (special commands from 0x81, tested first).
AddressClass classOf16(uint32_t byte1);
AddressClass classOf24(uint32_t byte1);
// The number of a short (bits 1-6) or group (bits 1-4) address.
inline int shortNumber(uint32_t byte1) {
    return int((byte1 >> 1) & 0x3Fu);
}
inline int groupNumber(uint32_t byte1) {
    return int((byte1 >> 1) & 0x0Fu);
}

struct CommandEntry {
    int32_t value;
    const char* name; // null for entries 0-15
};
constexpr int kCommandEntries = 304;
// Entries 0-15: none; 16-47: the special commands 0xA1 + 2k (value 256 + k);
// 48-303: the opcodes 0-255 (value = opcode).
const CommandEntry& commandEntry(int index);
inline const char* opcodeName(uint32_t opcode) {
    return commandEntry(48 + int(opcode & 0xFFu)).name;
}
// The special command of an address byte 0x81..0xDF (entry (byte >> 1) & 0x3F).
inline const CommandEntry& specialCommand(uint32_t byte1) {
    return commandEntry(int((byte1 >> 1) & 0x3Fu));
}

// The device commands (24-bit frames, instance byte 0xFE) by byte 3, 0..72:
// an empty text where none is named or past the table.
constexpr int kInstructionCount = 73;
const char* instructionName(uint32_t byte3);
// The instance commands by opcode 0..146: an empty text where none is named.
constexpr int kInstanceCommandRows = 147;
const char* instanceCommandName(uint32_t opcode);

// The names behind 0xC1 by byte 2, null when reserved, and whether the name
// carries byte 3. The PA module and the trigger editor spell the dash of
// entry 33 each their own way; the plug-in's is the en dash.
enum class Spelling { Plugin, Module, Trigger };
const char* enableDeviceName(uint32_t byte2, Spelling spelling = Spelling::Plugin);
bool enableDeviceCarriesData(uint32_t byte2);
// The names of the special pairs 0xC5, 0xC7, 0xC9 (null for another byte).
bool specialPair(uint32_t byte1, const char** first, const char** second);

// The answer rules, by the command answered: 0..255 a command byte, 256..287
// a special command's value.
constexpr int kAnswerRows = 300;
struct AnswerRow {
    int kind = 0;             // 0 none, 1 yes/no, 2 enumeration, 3 fields, 4 field with an alternative label
    bool moduleQuiet = false; // the PA module describes nothing for this command
    // Bits numbered from the least significant for every reader: the group
    // bits of QUERY GROUPS, whose bit 0 the standard gives to the first group.
    bool standardBits = false;
    const char* altLabel = nullptr;           // kind 4: the label of a value outside the field's range
    const protocols::Field* fields = nullptr; // kind 2: the one field whose names enumerate
    int fieldCount = 0;
};
// Null past the table.
const AnswerRow* answerRow(uint32_t row);

// How a reader writes the rules: the plug-in counts bits from the most
// significant and runs its parts together; the PA module counts them from
// the least, ends each part with a line break, gives a labelled field alone
// its text and the short address in binary, and says "Res = " where nothing
// is described.
struct AnswerReading {
    protocols::BitOrder order;
    const char* yes;
    const char* no;
    const char* partEnd;
    protocols::Base alternativeBase;
    bool labelledOnly; // else the fields up to the number of labelled ones
    bool honoursQuiet;
    const char* nothing; // followed by the answer in decimal; null for none
};
extern const AnswerReading kPluginAnswers;
extern const AnswerReading kModuleAnswers;
// The answer's text, ending in "(0xHHh)".
void describeAnswer(uint32_t row, int32_t answer, const AnswerReading& reading, TextOut& out);
// The plug-in's reading, at most 119 bytes and the zero; `out` holds at least 120 bytes.
void describeResponse(uint32_t row, uint32_t byte, char* out);

} // namespace dali
