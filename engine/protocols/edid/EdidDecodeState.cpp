/*
 * Turns the raw values of an EDID base block into readable text, one routine call for each value.
 * The block is loaded with start; after that each routine gets the bytes of one field and writes
 * into the caller's buffer. The descriptor and timing routines know which field they are given
 * only from the shared counters, so their calls must come in the order of the field lists.
 * callCount is read but never advanced here, so the caller has to count. The first call on a
 * descriptor classifies it, and the later ones decode by the stored kind.
 */
#include "engine/protocols/edid/EdidDecodeState.h"

#include <cstdio>
#include <cstring>
#include <clocale>
#include <string>

namespace {

// Fractions are written with a point whatever the process locale is: the
// conversion's digits, its decimal separator made a point.
std::string fixed(double v, int precision) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%.*f", precision, v);
    // A failed or cut-off conversion gives an empty string instead of a wrong number.
    if (n <= 0 || n >= int(sizeof text))
        return std::string();
    const char* point = std::localeconv()->decimal_point;
    const size_t width = point ? std::strlen(point) : 0;
    std::string out(text, size_t(n));
    if (width && !(width == 1 && point[0] == '.')) {
        const size_t at = out.find(point);
        if (at != std::string::npos)
            out.replace(at, width, ".");
    }
    return out;
}

bool missing(char* text, int size, const unsigned char* value) {
    // Clearing comes first, so that a routine that fails on this check or on its width leaves an
    // empty text. A size of 0 passes, and put then writes nothing.
    if (text && size > 0)
        text[0] = '\0';
    return !text || !value || size < 0;
}

template <typename... A> int put(char* text, int size, const char* format, A... args) {
    if (size > 0)
        std::snprintf(text, size_t(size), format, args...);
    return 0;
}

int put(char* text, int size, const std::string& s) {
    // Going through %s keeps a percent sign in the text from being read as a format.
    return put(text, size, "%s", s.c_str());
}

int chromaticity(char* text, int size, const unsigned char* value) {
    // The first byte holds the eight high bits and the second the two low ones: 0xA3 and 3 give
    // 655, shown as 0.6396484.
    const int coordinate = (value[0] << 2) | (value[1] & 3);
    return put(text, size, fixed(coordinate / 1024.0, 7));
}

const char* const kVideoTimingSupport[] = {"Default GTF supported", "Range Limits Only",
                                           "Secondary GTF supported", "Reserved", "CVT supported"};

} // namespace

void EdidDecodeState::start(const unsigned char* bytes) {
    *this = EdidDecodeState();
    // Reads 128 bytes from the caller; without a pointer the block stays all zero.
    if (bytes)
        std::memcpy(block, bytes, sizeof block);
}

int EdidDecodeState::decodeManufacturerId(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width != 16)
        return -1;
    // Three 5-bit letters, with 1 standing for A: bytes 0x04 and 0x43 hold 1, 2 and 3 and give
    // ABC.
    const int word = (value[0] << 8) | value[1];
    return put(text, size, "%c%c%c", 0x40 + ((word >> 10) & 31), 0x40 + ((word >> 5) & 31),
               0x40 + (word & 31));
}

int EdidDecodeState::decodeManufactureDate(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width != 16)
        return -1;
    const int week = value[0];
    const int year = value[1] + 1990;
    // Week 12 with year byte 30 gives year 2020, week 12. A week of 0 or of 55 to 254 shows the
    // year alone.
    if (week >= 1 && week <= 54)
        return put(text, size, "Manufacture Year = %d, Weeks %d", year, week);
    if (week == 0xFF)
        return put(text, size, "Model Year = %d", year);
    return put(text, size, "Manufacture Year = %d", year);
}

int EdidDecodeState::decodeScreenSize(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width != 16)
        return -1;
    const int h = value[0], v = value[1];
    if (h && v)
        return put(text, size, "Horizontal Screen Size = %d cm , Vertical Screen Size = %d cm", h, v);
    // One nonzero byte is an aspect ratio: 79 gives 178 / 100 = 1.78 for landscape and 100 / 178 =
    // 0.56 for portrait.
    if (h)
        return put(text, size, "Aspect Ratio (Landscape) = " + fixed((h + 99) / 100.0, 2) + " : 1AR");
    if (v)
        return put(text, size, "Aspect Ratio (Portrait) = " + fixed(100.0 / (v + 99), 2) + " : 1AR");
    return put(text, size, "The screen size or aspect ratio are unknown or undefined");
}

int EdidDecodeState::decodeGamma(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width != 8)
        return -1;
    if (value[0] == 0xFF)
        return put(text, size, "GAMMA value is stored in an extension block");
    return put(text, size, "GAMMA = " + fixed(value[0] / 100.0 + 1, 2));
}

int EdidDecodeState::decodeChromaticity(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width > 16)
        return -1;
    return chromaticity(text, size, value);
}

void EdidDecodeState::standardTiming(char* text, int size, const unsigned char* value, bool pixels) {
    // value[0] is the field's own value: a rate field of 0 means 60 Hz, and a pixel byte of 209
    // gives 209 * 8 + 248 = 1920.
    if (!pixels)
        put(text, size, "%d Hz", value[0] + 60);
    else if (value[0] == 0)
        put(text, size, "Reserved Value");
    else
        put(text, size, "%d", value[0] * 8 + 248);
}

int EdidDecodeState::decodeStandardTiming(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width <= 0)
        return -1;
    // Each timing takes two calls, pixels on the even one and refresh rate on the odd one. One
    // more counted call between them would swap the two for the rest of the section.
    standardTiming(text, size, value, callCount % 2 == 0);
    return 0;
}

int EdidDecodeState::decodeDescriptorBlock(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width < 1)
        return -1;
    if (callCount == 0) {
        // A nonzero pixel clock marks a detailed timing. The result 0 names no group, so the
        // records that follow directly are the ones to show.
        if (value[0] || value[1]) {
            descriptorKind = 0;
            return 0;
        }
        static const unsigned char kTags[] = {0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF7, 0x10};
        descriptorKind = 12;
        // Tag 0xFC stands at index 3 and becomes kind 4. Tags up to 0x0F become 11, and a tag
        // found in neither way stays 12.
        for (int i = 0; i < int(sizeof kTags); ++i)
            if (value[3] == kTags[i])
                descriptorKind = i + 1;
        if (value[3] <= 0x0F)
            descriptorKind = 11;
        return descriptorKind;
    }
    switch (descriptorKind) {
    case 0:
        if (callCount == 1) {
            // The clock counts steps of 10 kHz, low byte first: 0x02 and 0x3A make 14850, shown as
            // 148.500000MHz.
            const int kHz = (value[0] | (value[1] << 8)) * 10;
            if (kHz < 1000)
                return put(text, size, "%dKHz", kHz);
            return put(text, size, fixed(kHz / 1000.0, 6) + "MHz");
        }
        // width includes the continuing bits: 10 or 12 is a low byte with its high bits, while 6
        // is a low nibble with two high bits, where 5 and 1 give 21.
        if (width == 10 || width == 12)
            return put(text, size, "%d", value[0] + 256 * value[1]);
        if (width == 6)
            return put(text, size, "%d", value[0] + 16 * value[1]);
        return put(text, size, "%d", value[0]);
    case 1:
    case 2:
    case 4:
        // One character of a text descriptor: the commonest call of a block.
        if (size >= 2) {
            text[0] = value[0] >= 0x20 && value[0] <= 0x7F ? char(value[0]) : '.';
            text[1] = '\0';
        }
        return 0;
    case 3:
        return decodeRangeLimits(text, size, value, width);
    case 5:
        // Two colour points of three calls each: x, y and then gamma, which makes calls 3 and 6
        // the gamma values.
        if (callCount == 1 || callCount == 2 || callCount == 4 || callCount == 5)
            return chromaticity(text, size, value);
        if (value[0] == 0)
            return put(text, size, "not defined here. Then GAMMA data shall be stored in an EXTENSION Block");
        return put(text, size, fixed((value[0] + 100) / 100.0, 2));
    case 6:
        // Call 0 went to classifying the block, so the pixel values fall on the odd calls here.
        standardTiming(text, size, value, callCount % 2 == 1);
        return 0;
    case 8:
        // The 12-bit code of a CVT 3-byte code is half the line count less one.
        if (width == 12)
            return put(text, size, "%d", ((value[0] | (value[1] << 8)) + 1) * 2);
        return 0;
    default:
        return 0;
    }
}

int EdidDecodeState::decodeRangeLimits(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width <= 0)
        return -1;
    if (callCount == 1 || callCount == 2) {
        // Offset 2 adds 255 to the maximum and 3 adds it to both ends: bytes 45 and 10 with offset
        // 3 give 300 and 265.
        const int offset = value[2] & 3;
        const int maximum = value[0] + (offset & 2 ? 255 : 0);
        const int minimum = value[1] + (offset == 3 ? 255 : 0);
        const bool error = offset == 1 || value[0] == 0 || value[1] == 0;
        const char* unit = callCount == 1 ? "Hz" : "KHz";
        return put(text, size, error ? "Error! Maximum %d%s, Minimum %d%s" : "Maximum %d%s, Minimum %d%s",
                   maximum, unit, minimum, unit);
    }
    // The byte counts tens of MHz and the 0 in the format does the multiplying: 17 shows 170MHz.
    if (callCount == 3)
        return value[0] ? put(text, size, "%d0MHz", value[0]) : put(text, size, "Reserved Value 00");
    if (callCount == 4) {
        // At this call remembered is tested as bit 0 of byte 0x18, which the feature list marks
        // for remembering; later calls compare it with the flags value. Values from 5 up are
        // caught first, which keeps the index into the name table in range.
        const int flags = value[0];
        subCount = 0;
        if (flags >= 5)
            put(text, size, "Value %02X is Reserved!", flags);
        else if (flags == 0 && remembered == 0)
            put(text, size, "00  18.0h = 0");
        else
            put(text, size, "%s%s", kVideoTimingSupport[flags],
                remembered != 1 && flags != 1 ? " Error, Address Byte 18.0h != 1" : "");
        // 242 and 243 are the ids of the two groups in the descriptor list that replace the plain
        // line feed and space bytes.
        return flags == 2 ? 242 : flags == 4 ? 243 : 0;
    }
    const int step = subCount++;
    // Steps 0 to 3 are the start frequency, C, M and J; the record of K is marked T and takes no
    // step.
    if (remembered == 2) {
        switch (step) {
        case 0:
            return put(text, size, "%d", value[0] * 2);
        case 1:
        case 3:
            return put(text, size, fixed(value[0] * 0.5, 6));
        case 2:
            return put(text, size, "%d", value[0] + 256 * value[1]);
        default:
            return 0;
        }
    }
    remembered = 4;
    // A maximum clock byte of 17 less three quarter steps gives 170 - 0.75 = 169.25 MHz.
    if (step == 0)
        return put(text, size, fixed(value[0] * 10 - value[1] * 0.25, 6));
    if (step == 1) {
        if (value[1] == 0)
            return put(text, size, "No limit on the number of Horiz. Active Pixels");
        // The field counts groups of 8 pixels: 0 and 240 give 1920.
        return put(text, size, "%d", (value[0] * 256 + value[1]) * 8);
    }
    return 0;
}

int EdidDecodeState::decodeChecksum(char* text, int size, const unsigned char* value, int width) {
    if (missing(text, size, value) || width <= 0)
        return -1;
    unsigned sum = 0;
    // The sum runs over the stored block, so start must have loaded it. If the first 127 bytes add
    // up to 0xF0 modulo 256, the last one has to be 0x10.
    for (unsigned char b : block)
        sum += b;
    return put(text, size, sum % 256 ? "%02Xh, Error!" : "%02Xh", value[0]);
}
