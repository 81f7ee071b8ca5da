#pragma once
// PROFIBUS DP names, read alike by the plug-in, the PA module and the
// trigger editor: the line's baud rates, the telegram kinds by their start
// delimiters, the request and response function codes of a telegram's FC
// byte and the services of the DP SAPs.

#include <cstdint>

// The baud rates of a PROFIBUS line, 9600 ... 12000000 bit/s, ended by
// {"0", 0}. The PA module's settings page offers each of them; the plug-in's
// list and the trigger dialog leave out the 9 Mbit/s rate (`pageOnly`).
struct ProfiBusBaudRate {
    const char* text;
    int32_t value;
    bool pageOnly;
};
constexpr int kProfiBusBaudRateCount = 11;
constexpr int kProfiBusListedBaudRateCount = 10; // without the page's own
extern const ProfiBusBaudRate profiBusBaudRates[kProfiBusBaudRateCount + 1];

// The start delimiters of the telegram kinds, SD1 to SD4, and the short
// acknowledgement SC (a telegram of one byte), with their names in this
// order; the telegram's end delimiter is 16h.
enum : uint8_t {
    kProfiBusSD1Byte = 0x10,
    kProfiBusSD2Byte = 0x68,
    kProfiBusSD3Byte = 0xA2,
    kProfiBusSD4Byte = 0xDC,
    kProfiBusSCByte = 0xE5,
    kProfiBusEndDelimiterByte = 0x16
};
struct ProfiBusStartDelimiter {
    const char* name;
    uint8_t byte;
};
constexpr int kProfiBusStartDelimiterCount = 5;
inline constexpr ProfiBusStartDelimiter kProfiBusStartDelimiters[kProfiBusStartDelimiterCount] = {
    {"SD1", kProfiBusSD1Byte}, {"SD2", kProfiBusSD2Byte}, {"SD3", kProfiBusSD3Byte},
    {"SD4", kProfiBusSD4Byte}, {"SC", kProfiBusSCByte},
};
// The name of a start delimiter byte (its low eight bits); null for another.
const char* profiBusStartDelimiterName(int byte);

struct ProfiBusFunction {
    int code;
    const char* text;
};

constexpr int kProfiBusRequestFunctionCount = 8;
constexpr int kProfiBusResponseFunctionCount = 9;
extern const ProfiBusFunction profiBusRequestFunctions[kProfiBusRequestFunctionCount];
extern const ProfiBusFunction profiBusResponseFunctions[kProfiBusResponseFunctionCount];

enum ProfiBusDirection { kProfiBusNoDirection = 0, kProfiBusRequest = 1, kProfiBusResponse = 2 };
// Bit 6 set: a request, looked up by the low four bits among the requests;
// clear: among the responses. Null when the code is not listed, and then no
// direction.
const char* profiBusFunctionText(int fc);
ProfiBusDirection profiBusDirection(int fc);

// The DP service a destination SAP names (0 and 54 to 62); null for another.
const char* profiBusServiceName(int dsap);
