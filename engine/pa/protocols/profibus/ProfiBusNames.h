#pragma once
// The PROFIBUS vocabulary the decoder writes: the instrument's error codes
// and the request and response function codes of a telegram's FC byte.

struct ProfiBusFunction {
    int code;
    const char* text;
};

constexpr int kProfiBusRequestFunctionCount = 8;
constexpr int kProfiBusResponseFunctionCount = 9;
extern const ProfiBusFunction profiBusRequestFunctions[kProfiBusRequestFunctionCount];
extern const ProfiBusFunction profiBusResponseFunctions[kProfiBusResponseFunctionCount];

// "", "Parity", "FCS", "SD", "ED", "LE", "SA" for codes 0-6; null for any
// other code (7 has no name).
const char* profiBusErrorName(int code);

enum ProfiBusDirection { kProfiBusNoDirection = 0, kProfiBusRequest = 1, kProfiBusResponse = 2 };
// Bit 6 set: a request, looked up by the low four bits among the requests;
// clear: among the responses. The name is "" when the code is not listed,
// and so is the direction.
const char* profiBusFunctionName(int fc);
ProfiBusDirection profiBusDirection(int fc);
