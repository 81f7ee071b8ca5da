#pragma once
// The USB PD plug-in's result codes and line-code tables: one 32-bit code per
// item, kind flags in bits 31..20, the value below; the 4b5b data symbols and
// the ordered sets the decoder matches and DataConv shows.
#include <cstdint>

struct DecodeDataSetting;

namespace usb_pd {

// Kind flags, in DataConv's test order.
enum : uint32_t {
    kCodeError = 0x80000000u,
    kCodeIdle = 0x40000000u,
    kCodePreamble = 0x20000000u,
    kCodeOrderedSet = 0x10000000u,
    kCodeHeader = 0x08000000u,
    kCodeExtendedHeader = 0x00400000u,
    kCodeData = 0x04000000u,
    kCodeCrc = 0x02000000u,
    kCodeBadCrc = 0x00800000u,
    kCodeByte = 0x00200000u,
    kCodePadding = 0x00100000u,
    kCodeEop = 0x01000000u,
};
// Bit 16: the code carries the upper half of a data object or of the CRC.
constexpr uint32_t kUpperHalf = 0x00010000u;
constexpr int kObjectNumberShift = 17;

// Ordered-set kinds, the low byte of an ordered-set code.
enum : uint32_t {
    kSop = 0,
    kSopPrime = 1,
    kSopDoublePrime = 2,
    kSopPrimeDebug = 3,
    kSopDoublePrimeDebug = 4,
    kHardReset = 5,
    kCableReset = 6,
    kNoOrderedSet = 7,
};
constexpr int kOrderedSetKinds = 7;

// K-codes, the first bit on the line as bit 0.
enum : uint8_t { kSync1 = 0x18, kSync2 = 0x11, kSync3 = 0x06, kRst1 = 0x07, kRst2 = 0x19, kEop = 0x0D };

extern const uint8_t kOrderedSets[kOrderedSetKinds][4];
// 4b5b: the line symbol of each nibble, and the nibble of each 5-bit symbol
// (0xFF for a symbol that is no data symbol).
extern const uint8_t kSymbolOfNibble[16];
extern const uint8_t kNibbleOfSymbol[32];

// The kind of four received K-codes: the first row they match with at most
// one symbol off, or kNoOrderedSet.
uint32_t classifyOrderedSet(const uint8_t symbols[4]);

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);
int32_t reportColumnText(DecodeDataSetting* context, char* text, int32_t size);
uint32_t* columnWidthTable();
// The report's column names, null-terminated.
extern const char* const kReportColumns[];

} // namespace usb_pd
