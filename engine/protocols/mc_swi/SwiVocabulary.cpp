#include "engine/protocols/mc_swi/SwiVocabulary.h"

namespace swi {

const SwiTiming swiTimingTable[2] = {
    {60000, 4100, 4560, 4100, 4560, 4100, 4560, 37000, 39000, 64000},
    {60000, 4600, 8600, 4600, 8600, 4600, 8600, 41000, 54000, 93000},
};

uint8_t flagKind(uint8_t byte) {
    switch (byte) {
    case 0x77:
        return kKindCommand;
    case 0x88:
        return kKindTransmit;
    case 0xBB:
        return kKindIdleFlag;
    case 0xCC:
        return kKindSleep;
    default:
        return kKindReserved;
    }
}

namespace {

constexpr SwiFieldDescriptor swiDescriptor(const char* p1, const char* p2) {
    return {{{"Flag", kKindCommand},
             {"Count", kKindCount},
             {"Opcode", kKindOpcode},
             {p1, kKindParam1},
             {p2, kKindParam2},
             {p2, kKindParam2}}};
}

const SwiFieldDescriptor kSwiPlain = swiDescriptor("Param1", "Param2");
const SwiFieldDescriptor kSwiCounter = swiDescriptor("Mode", "KeyID");
const SwiFieldDescriptor kSwiInfo = swiDescriptor("Mode", "Param");
const SwiFieldDescriptor kSwiLock = swiDescriptor("Mode", "Summary CRC");
const SwiFieldDescriptor kSwiRead = swiDescriptor("Zone Config", "Address");

// Param1 and Param2 with full masks, as the table writes a plain value.
constexpr uint8_t kP1 = 0xFF;
constexpr uint16_t kP2 = 0xFFFF;

} // namespace

const SwiCommandRow swiCommandTable[kSwiCommandRows] = {
    {"Reserved", 0x00, 0, 0, 0, 0, 6, &kSwiPlain},
    {"AES", 0x51, 0, 0, 0, 0, 6, &kSwiPlain},
    {"CheckMac", 0x28, 0, 0, 0, 0, 6, &kSwiPlain},
    {"Counter", 0x24, 0, 0, 0, 0, 6, &kSwiCounter},
    {"DeriveKey", 0x1C, 0, 0, 0, 0, 6, &kSwiPlain},
    {"ECDH", 0x43, 0x0C, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"ECDH", 0x43, 0x0E, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"ECDH", 0x43, 0x08, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"ECDH", 0x43, 0x0D, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"ECDH", 0x43, 0x0F, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"ECDH", 0x43, 0x09, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"ECDH", 0x43, 0x05, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"GenDig", 0x15, 0, 0, 0, 0, 6, &kSwiPlain},
    {"GenKey", 0x40, 0x04, kP1, 0xFFFF, kP2, 6, &kSwiPlain},
    {"GenKey", 0x40, 0x00, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"GenKey", 0x40, 0x08, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"GenKey", 0x40, 0x10, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Info", 0x30, 0x00, kP1, 0x0000, kP2, 6, &kSwiInfo},
    {"Info", 0x30, 0x02, kP1, 0x0000, kP2, 6, &kSwiInfo},
    {"KDF", 0x56, 0, 0, 0, 0, 6, &kSwiPlain},
    {"Lock", 0x17, 0, 0, 0x0000, kP2, 6, &kSwiLock},
    {"MAC", 0x08, 0, 0, 0, 0, 6, &kSwiPlain},
    {"Nonce", 0x16, 0x00, 0xFE, 0x0000, kP2, 6, &kSwiPlain},
    {"Nonce", 0x16, 0x00, 0xFE, 0x0080, kP2, 6, &kSwiPlain},
    {"Nonce", 0x16, 0x03, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"Nonce", 0x16, 0x43, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"Nonce", 0x16, 0x83, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"Nonce", 0x16, 0x23, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"Nonce", 0x16, 0x63, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"Random", 0x1B, 0x00, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"Read", 0x02, 0x00, kP1, 0, 0, 6, &kSwiRead},
    {"Read", 0x02, 0x80, kP1, 0, 0, 6, &kSwiRead},
    {"Read", 0x02, 0x01, kP1, 0, 0, 6, &kSwiRead},
    {"Read", 0x02, 0x81, kP1, 0, 0, 6, &kSwiRead},
    {"Read", 0x02, 0x02, kP1, 0, 0, 6, &kSwiRead},
    {"Read", 0x02, 0x82, kP1, 0, 0, 6, &kSwiRead},
    {"SelfTest", 0x77, 0, 0, 0, 0, 6, &kSwiPlain},
    {"Sign", 0x41, 0x80, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Sign", 0x41, 0xC0, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Sign", 0x41, 0xA0, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Sign", 0x41, 0xD0, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"SHA", 0x47, 0x00, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"SHA", 0x47, 0x01, kP1, 0x0000, 0x00FF, 6, &kSwiPlain},
    {"SHA", 0x47, 0x02, kP1, 0x0000, 0x00FF, 6, &kSwiPlain},
    {"SHA", 0x47, 0x42, kP1, 0x0000, 0x00FF, 6, &kSwiPlain},
    {"SHA", 0x47, 0xC2, kP1, 0x0000, 0x00FF, 6, &kSwiPlain},
    {"SHA", 0x47, 0x04, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"SHA", 0x47, 0x04, kP1, 0xFFFF, kP2, 6, &kSwiPlain},
    {"SHA", 0x47, 0x06, kP1, 0x0000, kP2, 6, &kSwiPlain},
    {"SHA", 0x47, 0x07, kP1, 0x0000, 0x00FF, 6, &kSwiPlain},
    {"UpdateExtra", 0x20, 0x00, kP1, 0x0000, 0x00FF, 6, &kSwiPlain},
    {"UpdateExtra", 0x20, 0x01, kP1, 0x0000, 0x00FF, 6, &kSwiPlain},
    {"Verify", 0x45, 0x02, kP1, 0x0400, kP2, 6, &kSwiPlain},
    {"Verify", 0x45, 0x22, kP1, 0x0400, kP2, 6, &kSwiPlain},
    {"Verify", 0x45, 0xA2, kP1, 0x0400, kP2, 6, &kSwiPlain},
    {"Verify", 0x45, 0x82, kP1, 0x0400, kP2, 6, &kSwiPlain},
    {"Verify", 0x45, 0x02, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Verify", 0x45, 0x22, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Verify", 0x45, 0xA2, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Verify", 0x45, 0x82, kP1, 0x0000, 0xF0FF, 6, &kSwiPlain},
    {"Write", 0x12, 0x02, kP1, 0, 0, 6, &kSwiPlain},
    {"Write", 0x12, 0x82, kP1, 0, 0, 6, &kSwiPlain},
};

const SwiCommandRow& commandRow(int row) {
    return swiCommandTable[row >= 0 && row < kSwiCommandRows ? row : 0];
}

int matchCommand(uint8_t opcode, uint8_t param1, uint16_t param2, int previous) {
    for (int r = kSwiCommandRows - 1; r >= 0; --r) {
        const SwiCommandRow& c = swiCommandTable[r];
        if (c.opcode == opcode && (param1 & c.param1Mask) == c.param1Value &&
            (param2 & c.param2Mask) == c.param2Value)
            return r;
    }
    return previous;
}

int matchOpcode(uint8_t opcode, int previous) {
    for (int r = kSwiCommandRows - 1; r >= 0; --r)
        if (swiCommandTable[r].opcode == opcode)
            return r;
    return previous;
}

const char* param1Name(int row) {
    return commandRow(row).fields->fields[3].name;
}

const char* param2Name(int row) {
    return commandRow(row).fields->fields[4].name;
}

uint16_t crc16Byte(uint16_t crc, uint8_t byte) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k)
        crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    return crc;
}

uint16_t crc16(const uint8_t* bytes, int count, uint16_t crc) {
    for (int i = 0; i < count; ++i)
        crc = crc16Byte(crc, bytes[i]);
    return crc;
}

uint16_t packetCrc(uint8_t low, uint8_t high) {
    uint16_t v = uint16_t(high << 8 | low);
    uint16_t r = 0;
    for (int k = 0; k < 16; ++k, v >>= 1)
        r = uint16_t(r << 1 | (v & 1));
    return r;
}

} // namespace swi
