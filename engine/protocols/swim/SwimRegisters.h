#pragma once
// The SWIM debug link's vocabulary: its command names and the debug-module
// and SWIM registers a transaction's address selects, each with the bit
// fields of its data byte and their value texts.
#include "engine/protocols/ProtocolField.h"

#include <cstdint>

namespace swim {

// "SRST", "ROTF", "WOTF", "Reserved" for 3 to 7.
const char* commandName(uint32_t command);
constexpr uint32_t kCommandRotf = 1;

struct RegisterField {
    uint8_t direction;         // 1 shown only for a read (ROTF), 3 for read and write
    int8_t firstByte;          // -1 ends a list
    int8_t lastByte;           // data byte indexes, the first the most significant
    int8_t high, low;          // bit bounds within the joined bytes
    uint32_t minimum, maximum; // the values the field is described for
    const char* name;
    const protocols::ValueName* texts; // by value; null: no texts
    uint16_t textCount;
};

struct Register {
    const char* name;
    const RegisterField* fields; // ended by a first byte of -1
};

constexpr int kFirstRegister = 16;
constexpr int kLastRegister = 33;
// Registers 16 to 33; null for another number.
const Register* registerEntry(int number);
// The register a transaction's address bytes E, H and L name; -1 for none.
int selectRegister(uint32_t e, uint32_t h, uint32_t l);
// The field's value in the data bytes (`count` of them stored, zeros past
// them); -1 when a bit bound is negative.
int64_t fieldValue(const RegisterField& f, const uint8_t* data, int count);
// The value's text, empty when the field has none for it.
const char* fieldText(const RegisterField& f, int64_t value);
// "[h:l]" (or "[b]" for one bit of one byte), "name = value, ", the text.
void writeFieldRow(protocols::TextOut& out, const RegisterField& f, int64_t value);

} // namespace swim
