#pragma once
// The words of the DALI plug-in: the address classes of a frame's first
// byte, the command and instruction name tables, the names behind the
// special command 0xC1 and the special pairs, the response descriptions of
// backward frames, and the item texts and colours. Qt-free, UTF-8.
#include <cstddef>
#include <cstdint>

struct DecodeDataSetting;

namespace dali {

// Appends texts and numbers to a bounded buffer (size at least 1), kept
// terminated; a cut text ends on a whole UTF-8 character.
struct TextOut {
    char* p;
    size_t size;
    size_t n = 0;
    TextOut(char* buffer, size_t bufferSize) : p(buffer), size(bufferSize) { p[0] = 0; }
    TextOut& add(const char* s) {
        while (*s && n + 1 < size)
            p[n++] = *s++;
        if ((uint8_t(*s) & 0xC0u) == 0x80u) {
            while (n > 0 && (uint8_t(p[n - 1]) & 0xC0u) == 0x80u)
                --n;
            if (n > 0 && (uint8_t(p[n - 1]) & 0x80u))
                --n;
        }
        p[n] = 0;
        return *this;
    }
    TextOut& hex2(uint32_t b) {
        static const char digits[] = "0123456789ABCDEF";
        const char t[3] = {digits[(b >> 4) & 0xFu], digits[b & 0xFu], 0};
        return add(t);
    }
    TextOut& dec(uint32_t v) {
        char t[12];
        int k = 0;
        do
            t[k++] = char('0' + v % 10);
        while ((v /= 10) != 0 && k < 11);
        while (k > 0 && n + 1 < size)
            p[n++] = t[--k];
        p[n] = 0;
        return *this;
    }
};

enum FrameClass { k8Bit, k16Bit, k24Bit };
// By the value in bits 0-23 of a code: up to 256 8-bit, up to 65536 16-bit.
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

constexpr int kInstructionCount = 73;
// The DALI-2 instruction of byte 3 (0..72): an empty text where none is named.
const char* instructionName(uint32_t byte3);
// The name behind 0xC1 for byte 2, null when reserved; whether it carries byte 3.
const char* enableDeviceName(uint32_t byte2);
bool enableDeviceCarriesData(uint32_t byte2);
// The names of the special pairs 0xC5, 0xC7, 0xC9 (null for another byte).
bool specialPair(uint32_t byte1, const char** first, const char** second);

constexpr int kResponseEntries = 300;
struct ResponseField {
    int first, last, minimum, maximum; // bit 0 is 0x80; first -1 ends the list
};
struct ResponseEntry {
    int kind = 0; // 0 none, 1 yes/no, 2 enumeration, 3 fields, 4 field with an alternative label
    int count = 0;
    const char* labels[8] = {};
    ResponseField fields[8] = {{-1, 0, 0, 0}};
};
// Null past the table.
const ResponseEntry* responseEntry(uint32_t index);
// The answer `byte` to the command of response index `index` as text
// (at most 119 bytes and the zero); `out` holds at least 120 bytes.
void describeResponse(uint32_t index, uint32_t byte, char* out);

// The palette index of a byte segment of value `value` from the colour word.
int colourOf(uint32_t value, uint32_t colourWord);
// The colour pair of a report row of a frame of value `value`.
int reportColourOf(uint32_t value, uint32_t colourWord);

// Exports' work.
int32_t dataConv(DecodeDataSetting* context, uint64_t code, char* text, int32_t size);
int32_t channelName(DecodeDataSetting* context, int32_t role, char* text, int32_t size);
int32_t reportColumnText(const DecodeDataSetting* context, char* text, int32_t size);
// The settings DALIDlg::loadDefaults writes.
void writeDefaults(DecodeDataSetting* context);
constexpr uint32_t kDefaultColours = 0x18AD6538u;

} // namespace dali
