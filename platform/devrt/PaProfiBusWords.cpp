// The simulated instrument's PROFIBUS bus for protocol-analyzer captures: a
// fixed scene of telegrams (SD1 request and response, SD2 with and without
// service access points, SD3, SD4, a short acknowledgement, a parity and an
// FCS fault, an LEr that differs from LE and an unknown start delimiter)
// turned into device words at the capture's sample rate and the bit time of
// the set-up block (bytes 109-110: samples per bit). A character is eleven
// bits; its word comes after its stop bit.
//
// Protocol word: bits 7-0 the character, 8 end of telegram, 9 start of
// telegram, 10 a character is present, 13-11 error code (1 parity, 2 FCS).
//
// tests/fixtures/pa/profibus/sim_bus_records.txt lists the records the scene
// decodes to; change both together.
#include "PaWordGenerators.h"

namespace vqsim {

namespace {

constexpr uint32_t kEnd = 1u << 8;
constexpr uint32_t kStart = 1u << 9;
constexpr uint32_t kValid = 1u << 10;
constexpr int kBitsPerCharacter = 11;
// Idle bits between telegrams.
constexpr int kGapBits = 66;

struct Telegram {
    std::vector<uint8_t> bytes;
    int errorAt = -1; // character carrying the error code
    int error = 0;
};

// The frame check sequence: the sum of the characters from..to-1.
uint8_t fcs(const std::vector<uint8_t>& b, size_t from, size_t to) {
    unsigned sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += b[i];
    return uint8_t(sum);
}

// SD1 (DA, SA, FC), SD2 (DA, SA, FC, data units), SD3 (DA, SA, FC, eight
// data units), each with its FCS and ED.
std::vector<uint8_t> sd1(uint8_t da, uint8_t sa, uint8_t fc) {
    std::vector<uint8_t> b = {0x10, da, sa, fc};
    b.push_back(fcs(b, 1, 4));
    b.push_back(0x16);
    return b;
}
std::vector<uint8_t> sd2(uint8_t da, uint8_t sa, uint8_t fc, const std::vector<uint8_t>& du,
                         int leDelta = 0) {
    const uint8_t le = uint8_t(3 + du.size());
    std::vector<uint8_t> b = {0x68, le, uint8_t(le + leDelta), 0x68, da, sa, fc};
    b.insert(b.end(), du.begin(), du.end());
    b.push_back(fcs(b, 4, b.size()));
    b.push_back(0x16);
    return b;
}
std::vector<uint8_t> sd3(uint8_t da, uint8_t sa, uint8_t fc, const std::vector<uint8_t>& du) {
    std::vector<uint8_t> b = {0xA2, da, sa, fc};
    b.insert(b.end(), du.begin(), du.end());
    b.push_back(fcs(b, 1, b.size()));
    b.push_back(0x16);
    return b;
}

std::vector<Telegram> scene() {
    return {
        {sd1(0x05, 0x02, 0x6D)},                                 // SRD high request
        {sd1(0x02, 0x05, 0x08)},                                 // its response
        {sd2(0x85, 0x82, 0x5D, {0x3C, 0x3E, 0x01, 0x02, 0x03})}, // with service access points
        {sd2(0x05, 0x02, 0x08, {0x11, 0x22, 0x33})},             // without them
        {sd3(0x05, 0x02, 0x4C, {1, 2, 3, 4, 5, 6, 7, 8})},       // eight data units
        {{0xDC, 0x05, 0x02, 0x16}},                              // token
        {{0xE5}},                                                // short acknowledgement
        {sd1(0x05, 0x02, 0x49), 2, 1},                           // parity fault on SA
        {sd1(0x05, 0x02, 0x49), 4, 2},                           // FCS fault
        {sd2(0x05, 0x02, 0x08, {0x44}, 1)},                      // LEr differs from LE
        {{0x55, 0x01}},                                          // unknown start delimiter
    };
}

void* create(const PaGenContext& context) {
    if (context.sampleRate == 0)
        return nullptr;
    // Without a PROFIBUS set-up: 9600 bit/s.
    double bitTicks = double(context.sampleRate) / 9600.0;
    const std::vector<uint8_t>& s = context.setupBlock;
    if (s.size() >= 115) {
        const uint32_t perBit = uint32_t(s[109]) | uint32_t(s[110]) << 8;
        if (perBit)
            bitTicks = perBit;
    }
    auto* state = new PaWordList;
    PaTimedWords w{&state->words};
    double t = kGapBits * bitTicks;
    for (const Telegram& tg : scene()) {
        for (size_t i = 0; i < tg.bytes.size(); ++i) {
            t += kBitsPerCharacter * bitTicks;
            uint32_t bits = kValid | tg.bytes[i];
            if (i == 0)
                bits |= kStart;
            if (i + 1 == tg.bytes.size())
                bits |= kEnd;
            if (int(i) == tg.errorAt)
                bits |= uint32_t(tg.error & 7) << 11;
            w.word(uint64_t(t), bits);
        }
        t += kGapBits * bitTicks;
    }
    return state;
}

} // namespace

extern const PaWordGenerator kPaProfiBusWordGenerator = {create, paWordListGenerate, paWordListDestroy};

} // namespace vqsim
