#pragma once
// PROFIBUS DP names: the request and response function codes of a
// telegram's FC byte, which the plug-in's report and the PA module's
// information text both name, and the services of the DP SAPs.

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
