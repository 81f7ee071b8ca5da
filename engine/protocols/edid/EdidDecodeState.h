#pragma once
// The decode state of one E-EDID base block and its decode routines, which
// turn the values the EDID description cannot show through a format and a
// name list (letters, dates, fractions, timings, descriptor contents) into
// text. The DisplayPort AUX stream decoder owns one state and lends it to the
// walk of every section.
//
// Standard C++ only: the DisplayPort AUX and EDID plug-ins link this code as
// the program does.

constexpr int kEdidBlockBytes = 128;
constexpr int kEdidTextSize = 128;
// A routine gets the value of one record and of each record that continues
// it, one byte each; callers hand it an array of this many bytes.
constexpr int kEdidMaxValueBytes = 5;

struct EdidDecodeState {
    unsigned char block[kEdidBlockBytes] = {};
    int callCount = 0;      // routine calls made in the current section
    int descriptorKind = 0; // 0 detailed timing, 1 to 12 display descriptor groups
    int remembered = 0;     // value of the last field record that remembers
    int subCount = 0;       // range-limits counter for bytes 11 to 17

    // Takes a new block; every member starts again at 0.
    void start(const unsigned char* bytes);

    // Every routine writes a NUL-terminated text of at most size bytes and
    // returns 0, a group id (> 0) or -1 on a failure, leaving an empty text.
    int decodeManufacturerId(char* text, int size, const unsigned char* value, int width);
    int decodeManufactureDate(char* text, int size, const unsigned char* value, int width);
    int decodeScreenSize(char* text, int size, const unsigned char* value, int width);
    int decodeGamma(char* text, int size, const unsigned char* value, int width);
    int decodeChromaticity(char* text, int size, const unsigned char* value, int width);
    int decodeStandardTiming(char* text, int size, const unsigned char* value, int width);
    int decodeDescriptorBlock(char* text, int size, const unsigned char* value, int width);
    int decodeRangeLimits(char* text, int size, const unsigned char* value, int width);
    int decodeChecksum(char* text, int size, const unsigned char* value, int width);

private:
    void standardTiming(char* text, int size, const unsigned char* value, bool pixels);
};

using EdidDecodeRoutine = int (EdidDecodeState::*)(char*, int, const unsigned char*, int);
