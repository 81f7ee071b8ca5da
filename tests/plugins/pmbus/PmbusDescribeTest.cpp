// The command table, the interpretation of a transaction's data bytes, the
// PMBus number fields and the packet error code.
#include "engine/protocols/pmbus/PMBusScale.h"
#include "plugins/pmbus/PMBusCommands.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

using namespace pmbus;

namespace {

// One call of pmbusDescribeData: the command code, the direction, the data bytes in bus order and
// the text expected. An empty text means the bytes have no description.
struct Step {
    uint8_t code;
    bool read;
    std::vector<uint8_t> data;
    const char* text;
};

struct DescribeCase {
    const char* name;
    std::vector<Step> steps; // one report pass: VOUT_MODE state carries over
};

// Words arrive low byte first. Mode 0x17 holds the exponent -9 in its low five bits, and bytes 0D
// 02 make 0x020D, or 525, so 525 / 512 reads as 1.03 V. In LINEAR11 the bytes 2C D3 make 0xD32C:
// exponent -6 in the top five bits and mantissa 812 below, which gives 12.6875. A VOUT_MODE serves
// one voltage reading, and the second reading after it gives no text.
TEST(PmbusDescribe, TransactionsReadAsTheirMeaning) {
    const DescribeCase cases[] = {
        {"VOUT_MODE then READ_VOUT",
         {{0x20, true, {0x17}, "Mode:ULINEAR16; Exponent(17)"},
          {0x8B, true, {0x0D, 0x02}, "Voltage(1.03 V)"}}},
        {"READ_VOUT without VOUT_MODE, and a second one after one VOUT_MODE",
         {{0x8B, true, {0x0D, 0x02}, ""},
          {0x20, true, {0x17}, "Mode:ULINEAR16; Exponent(17)"},
          {0x8B, true, {0x0D, 0x02}, "Voltage(1.03 V)"},
          {0x8B, true, {0x0D, 0x02}, ""}}},
        {"VOUT_COMMAND in VID, direct and half-precision modes",
         {{0x20, true, {0x21}, "Mode:VID; VID Type(1)"},
          {0x21, false, {0x34, 0x12}, "VID(1234)"},
          {0x20, true, {0x40}, "Mode:Direct; Value(0)"},
          {0x21, false, {0x34, 0x12}, "Y(1234)"},
          {0x20, true, {0x60}, "Mode:IEEE Half Precision Floating Point; Value(0)"},
          {0x8B, true, {0x00, 0x3E}, "Voltage(1.50 V)"},
          {0x20, true, {0x60}, "Mode:IEEE Half Precision Floating Point; Value(0)"},
          {0x8B, true, {0x00, 0xBE}, "Voltage(-1.50 V)"},
          {0x20, true, {0x80}, "Mode:Relative"},
          {0x8B, true, {0x00, 0x3E}, ""}}},
        {"LINEAR11 readings",
         {{0x88, true, {0x2C, 0xD3}, "12.687500 V"},
          {0x8D, true, {0xCE, 0xF7}, "-12.50 degree C"},
          {0x90, true, {0xE8, 0x03}, "1000.000000 RPM"},
          {0x94, true, {0x05, 0x00}, "5.000000 %"}}},
        {"status bits",
         {{0x79, true, {0x41, 0x80}, "OFF/NONE OF THE ABOVE/VOUT/"},
          {0x7D, true, {0x0F}, ""},
          {0x7D, true, {0x90}, "OT_FAULT/UT_FAULT/"},
          {0x7E, true, {0x80}, "Invalid Or Unsupported Command Received//"},
          {0x80, true, {0xFF}, ""}}},
        {"OPERATION",
         {{0x01,
           false,
           {0x80},
           "b[7]:Output ON/b[5:4]:Nominal output voltage is set by VOUT_COMMAND/"
           "b[1]:Nominal output voltage is not updated/"},
          {0x01,
           false,
           {0x42},
           "b[7]:Output OFF/b[6]:Set in the TOFF_DELAY and TOFF_DELAY/"
           "b[1]:Nominal output voltage is updated/"}}},
        {"QUERY write and reply",
         {{0x1A, false, {0x01, 0x8B}, "READ_VOUT (8B)"},
          {0x1A,
           true,
           {0x01, 0xA0},
           "b[7]:Command is supported/b[6]:Command is not "
           "supported for write/b[5]:Command is supported for "
           "read/b[4..2]:Linear Data Format used/"},
          {0x1A, true, {0x01}, ""}}},
        {"revision, accuracy, capability",
         {{0x98, true, {0x22}, "Part I Rev.:1.2;Part II Rev.:1.2"},
          {0xAC, true, {0x0F}, "1.50"},
          {0x19,
           true,
           {0xB0},
           "b[7]:Packet Error Checking is supported/b[6:5]:Maximum speed:400 kHz/b[4]:Have a "
           "SMBALERT#/b[3]:LINEAR11;ULINEAR16;SLINEAR16;DIRECT/b[2]:AVSBus Not Supported/"}}},
        {"READ_KWH_CONFIG",
         {{0x85,
           true,
           {0xA0, 0x18},
           "LB:b[7]:READ_KWH_OUT is supported/LB:b[6:5]:Output energy units are W-hours/"
           "LB:b[4]:Unsigned 32 bit integer/LB:b[3]:The accumulated value is volatile/"
           "HB:b[7]:READ_KWH_IN is not supported/HB:b[6:5]:Input energy units are mW-hours/"
           "HB:b[4]:IEEE Single Precision format/HB:b[3]:The reported value is non-volatile/"}}},
        {"no bytes or no rule",
         {{0x98, true, {}, ""}, {0x99, true, {0x41, 0x42}, ""}, {0x88, true, {0x2C}, ""}}},
    };
    for (const DescribeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for the whole case and not for one step, since a VOUT_MODE step has to reach the
        // voltage step after it. A new case starts without a mode.
        VoutMode vout;
        for (const Step& s : c.steps) {
            // Cleared for every step, so a command without a rule compares as "" and never shows
            // the text of the step before.
            char text[kDescribeSize] = {};
            pmbusDescribeData(s.code, s.read, s.data.data(), int(s.data.size()), text, sizeof text, vout);
            EXPECT_EQ(std::string(text), s.text) << "command " << int(s.code);
        }
    }
}

// The numbers are written without printf; every word of each format must read
// as printf writes its value (ties to the even digit, "-0.00" for a small
// negative value).
TEST(PmbusDescribe, EveryNumberReadsAsPrintfWritesIt) {
    // One output format, the mode it needs and an independent way to get the value, which printf
    // then writes for comparison.
    struct Format {
        uint8_t code;
        int voutMode; // -1: no VOUT_MODE before
        // Null for half precision, where the test picks the format by the sign bit.
        const char* printfFormat;
        // A plain function pointer is enough because the lambdas below capture nothing. The
        // exponent matters to ULINEAR16 alone; the other two ignore it.
        double (*value)(unsigned word, int exponent);
    };
    const auto linear = [](unsigned w, int) { return pmbusLinear11(w); };
    // The exponent is a five-bit two's complement number: 0x17 scales by 2^-9, 0x10 by 2^-16 and
    // 0x0F by 2^15.
    const auto ulinear = [](unsigned w, int e) { return double(w) * pmbusScaleTerm(unsigned(e), 5); };
    const auto half = [](unsigned w, int) { return pmbusHalfMagnitude(w); };
    const Format formats[] = {
        {0x88, -1, "%f V", linear},
        {0x8D, -1, "%.02f degree C", linear},
        {0x90, -1, "%f RPM", linear},
        {0x8B, 0x10, "Voltage(%0.2f V)", ulinear}, // exponent -16
        {0x8B, 0x17, "Voltage(%0.2f V)", ulinear}, // -9
        {0x8B, 0x0F, "Voltage(%0.2f V)", ulinear}, // 15
        {0x8B, 0x60, nullptr, half},
    };
    for (const Format& f : formats) {
        int wrong = 0;
        // Tries all 65536 words, but gives up on a format after three mismatches so that one
        // general error does not flood the log.
        for (unsigned w = 0; w < 0x10000 && wrong < 3; ++w) {
            // A fresh state for every word, with the mode sent again below, because a voltage
            // reading uses the mode up.
            VoutMode vout;
            if (f.voutMode >= 0) {
                const uint8_t mode = uint8_t(f.voutMode);
                char ignored[kDescribeSize] = {};
                // Sent as a write here and as a read in the table above: the mode is taken from
                // either direction.
                pmbusDescribeData(0x20, false, &mode, 1, ignored, sizeof ignored, vout);
            }
            const uint8_t data[2] = {uint8_t(w), uint8_t(w >> 8)};
            char text[kDescribeSize] = {};
            pmbusDescribeData(f.code, true, data, 2, text, sizeof text, vout);
            char expected[kDescribeSize];
            // For the formats without a mode, -1 masks to 31, which does no harm as their value
            // functions ignore it.
            const double v = f.value(w, f.voutMode & 0x1F);
            // pmbusHalfMagnitude leaves out the sign, so the half-precision format puts the minus
            // in front by itself. The word 0x8000 must therefore read "-0.00".
            if (f.printfFormat)
                snprintf(expected, sizeof expected, f.printfFormat, v);
            else
                snprintf(expected, sizeof expected, (w & 0x8000) ? "Voltage(-%0.2f V)" : "Voltage(%0.2f V)", v);
            // Compares texts and not numbers. NaN words can match this way, though NaN is never
            // equal to itself as a double.
            if (std::string(text) != expected) {
                ++wrong;
                ADD_FAILURE() << "command " << int(f.code) << " word " << w << ": " << text << " vs " << expected;
            }
        }
    }
}

// The text is cut to 19 characters, which leaves the last of the 20 bytes for the terminator.
TEST(PmbusDescribe, LongTextsAreCutInTheirBuffer) {
    VoutMode vout;
    char text[20];
    memset(text, 0, sizeof text);
    pmbusDescribeData(0x7E, true, std::vector<uint8_t>{0xFF}.data(), 1, text, sizeof text, vout);
    EXPECT_EQ(std::string(text), "Invalid Or Unsuppor");
}

// Samples single names and the edges of ranges. USER_DATA counts in decimal from 0xB0, so 0xBF is
// 15, while MFR_SPECIFIC carries the code itself in hex. 0xC3 and 0xC4 lie on the two sides of a
// border between reserved and named codes.
TEST(PmbusDescribe, CommandNames) {
    const std::pair<int, const char*> names[] = {{0x00, "PAGE"},
                                                 {0x09, "Reserved"},
                                                 {0x3A, "FAN_COFIG_1_2"},
                                                 {0x4F, "OT_FAULT_LIMIT"},
                                                 {0x67, "Reserved (Was Used In Rev. 1.0)"},
                                                 {0x74, "Reserved (Test Output OR-ing)"},
                                                 {0x8B, "READ_VOUT"},
                                                 {0xAE, "IC_DEVICE_REV"},
                                                 {0xAF, "Reserved"},
                                                 {0xB7, "USER_DATA_07"},
                                                 {0xBF, "USER_DATA_15"},
                                                 {0xC3, "Reserved"},
                                                 {0xC4, "MFR_SPECIFIC_C4"},
                                                 {0xFD, "MFR_SPECIFIC_FD"},
                                                 {0xFE, "MFR_SPECIFIC_COMMAND_EXT"},
                                                 {0xFF, "PMBUS_COMMAND_EXT"}};
    for (const auto& n : names)
        EXPECT_STREQ(commandName(uint8_t(n.first)), n.second) << n.first;
}

TEST(PmbusDescribe, ScaleTermsAndPec) {
    // Five bits are read as a signed exponent and give a power of two: 0x17 is 23 - 32 = -9.
    EXPECT_EQ(pmbusScaleTerm(0x17, 5), 1.0 / 512); // -9
    EXPECT_EQ(pmbusScaleTerm(0x0F, 5), 32768.0);
    EXPECT_EQ(pmbusScaleTerm(0x10, 5), 1.0 / 65536);
    // Eleven bits are read as a signed mantissa and give the number itself, not a power: 0x7FF is
    // -1, and the range runs from -1024 to 1023.
    EXPECT_EQ(pmbusScaleTerm(0x7FF, 11), -1.0);
    EXPECT_EQ(pmbusScaleTerm(0x400, 11), -1024.0);
    EXPECT_EQ(pmbusScaleTerm(0x3FF, 11), 1023.0);
    EXPECT_EQ(pmbusScaleTerm(0x1234, 16), double(0x1234));
    // The top five bits of 0xD0C8 are 11010, or -6, and the low eleven are 0x0C8, or 200.
    EXPECT_EQ(pmbusLinear11(0xD0C8), 3.125);                     // 200 * 2^-6
    EXPECT_EQ(pmbusHalfMagnitude(0x0001), std::ldexp(1.0, -24)); // subnormal
    EXPECT_EQ(pmbusHalfMagnitude(0xBC00), 1.0);                  // the sign is not read
    // With all exponent bits set, a zero fraction means infinity and any other fraction NaN.
    EXPECT_TRUE(std::isinf(pmbusHalfMagnitude(0x7C00)));
    EXPECT_TRUE(std::isnan(pmbusHalfMagnitude(0x7E00)));

    // The CRC-8 check value over "123456789".
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', 0xF4};
    // The length includes the PEC: the last byte, 0xF4, is checked against the CRC of the nine
    // before it.
    EXPECT_TRUE(smbusPecValid(check, sizeof check));
    uint8_t wrong[sizeof check];
    memcpy(wrong, check, sizeof check);
    // One flipped bit in the check byte must be enough to fail.
    wrong[9] ^= 1;
    EXPECT_FALSE(smbusPecValid(wrong, sizeof wrong));
    // With length 0 there is no check byte to compare, and the answer is false.
    EXPECT_FALSE(smbusPecValid(check, 0));
}

} // namespace
