// The telegram state machine over telegrams given as byte lists: the field
// and data-field code of every byte, as one table of named cases.
#include "MBusLine.h"
#include "plugins/mbus/MBusTables.h"
#include "plugins/mbus/MBusTelegram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mbus;
using mbustest::checksum;
using mbustest::join;
using mbustest::longFrame;

namespace {

// Field (bits 20-23) and data-field code (bits 12-19) of a byte; E marks a
// checksum mismatch.
struct Expect {
    // Plain field number, not yet shifted; the test moves it into place with fieldCode.
    uint32_t field;
    // 0 stands for a byte without a data-field code, which is what the bytes outside user data
    // expect.
    uint32_t df = 0;
    bool mismatch = false;
};
// Never sets the mismatch flag, so a row that expects a wrong checksum has to use kBad.
constexpr Expect E(uint32_t f, uint32_t df = 0) {
    return {f, df, false};
}
// Same field as kCs; the two differ only in the flag, so a bad checksum must still be recognised
// as the checksum byte.
const Expect kBad = {kFieldChecksum, 0, true};
const Expect kCs = {kFieldChecksum};
const Expect kStop = {kFieldStop};
const Expect kUnknown = {kFieldUnknown};
// Start, L, L, start, C, A, CI of a long frame.
std::vector<Expect> longHead() {
    // The first 12 holds only after classifyAll has relabelled it. A start byte is first taken for
    // a control frame's (13) and stays so with L = 3, while the rows with L = 4 or 5 expect 12.
    return {E(12), E(11), E(11), E(12), E(10), E(9), E(8)};
}
std::vector<Expect> data(std::initializer_list<uint32_t> dfs) {
    std::vector<Expect> v;
    for (uint32_t d : dfs)
        v.push_back(E(kFieldData, d));
    return v;
}
// Joins the groups in order into one flat list, so a row can mirror the telegram: head, one group
// per data record, then checksum and stop.
std::vector<Expect> cat(std::vector<std::vector<Expect>> parts) {
    std::vector<Expect> v;
    for (auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Needs one expect entry per byte of bytes, in the same order. Nothing checks the lengths on their
// own; a missing or extra entry shows as a difference between the two described strings.
struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::vector<Expect> expect;
};

// The codes as the sampler stores them: a control-frame start turned long
// is relabelled.
std::vector<uint32_t> classifyAll(const std::vector<uint8_t>& bytes) {
    // A fresh state machine for each byte list, so no open frame carries over from one case to the
    // next.
    MBusTelegram t;
    t.reset();
    std::vector<uint32_t> out;
    for (uint8_t b : bytes) {
        const uint32_t code = t.classify(b);
        // Asked after each classify and before the new code is stored, so the search sees only the
        // codes of earlier bytes. The loop tests k before lowering it, so it runs from the last
        // index down to 0 and not at all on an empty list.
        if (t.becameLong())
            for (size_t k = out.size(); k-- > 0;)
                if (fieldOf(out[k]) == kFieldControlStart) {
                    out[k] = fieldCode(kFieldLongStart);
                    // Stops at the nearest control start; those of frames further back keep their
                    // code.
                    break;
                }
        out.push_back(code);
    }
    return out;
}

// Turns codes into text such as "6/00!" for a failed checksum or "7/FF" for a data byte coded
// 0xFF. Only the field, the data-field code and the mismatch flag are written, so a difference in
// other bits of a code goes unnoticed here.
std::string describe(const std::vector<uint32_t>& got) {
    std::string s;
    char b[16];
    for (uint32_t c : got) {
        snprintf(b, sizeof b, "%X/%02X%s ", fieldOf(c), dataFieldOf(c), (c & kChecksumMismatch) ? "!" : "");
        s += b;
    }
    return s;
}

// A variable-data header: id 12345678, manufacturer 0x0443, generation 1,
// medium 7, access 0x55, status 0, signature 0.
const std::vector<uint8_t> kVarHeader = {0x78, 0x56, 0x34, 0x12, 0x43, 0x04,
                                         0x01, 0x07, 0x55, 0x00, 0x00, 0x00};
// One code for each byte of kVarHeader, in the same order, so both lists must change together. The
// id travels lowest byte first: 0x78 gets 0xFE and 0x12 gets 0xFB.
const std::vector<uint32_t> kVarHeaderCodes = {0xFE, 0xFD, 0xFC, 0xFB, 0xED, 0xEC,
                                               0xEB, 0xEA, 0xFA, 0xE9, 0xE8, 0xE7};

// Copies in a loop because data() takes an initializer_list, which cannot be made from a vector.
std::vector<Expect> headerCodes() {
    std::vector<Expect> v;
    for (uint32_t d : kVarHeaderCodes)
        v.push_back(E(kFieldData, d));
    return v;
}

const std::vector<Case>& cases() {
    // In the record rows a DIF expects 0xE6, a DIFE 0xE5, a VIF 0xE4, a VIFE 0xE3, an LVAR byte
    // 0xDE and plain data 0xE2. So 0x84 0x10 0x13 and four bytes give E6 E5 E4 E2 E2 E2 E2. A
    // count that is off by one shifts the codes of the following records too, which is why several
    // records share a telegram. A 0x16 inside user data must not end the frame.
    static const std::vector<Case> k = {
        {"single character", {0xE5}, {E(15)}},
        {"short frame, good checksum", {0x10, 0x5B, 0xFE, 0x59, 0x16}, {E(14), E(10), E(9), kCs, kStop}},
        {"short frame, bad checksum", {0x10, 0x5B, 0xFE, 0x58, 0x16}, {E(14), E(10), E(9), kBad, kStop}},
        {"short frame, a byte past its checksum is unknown",
         {0x10, 0x5B, 0xFE, 0x59, 0x33, 0x16},
         {E(14), E(10), E(9), kCs, kUnknown, kStop}},
        {"control frame, its second start keeps the control code",
         {0x68, 0x03, 0x03, 0x68, 0x53, 0xFE, 0x50, 0xA1, 0x16},
         {E(13), E(11), E(11), E(13), E(10), E(9), E(8), kCs, kStop}},
        {"control frame, bad checksum",
         {0x68, 0x03, 0x03, 0x68, 0x53, 0xFE, 0x50, 0xA0, 0x16},
         {E(13), E(11), E(11), E(13), E(10), E(9), E(8), kBad, kStop}},
        {"L below 3 abandons the frame", {0x68, 0x02, 0x02, 0x16}, {E(13), kUnknown, kUnknown, kStop}},
        {"differing L fields: unknown up to the next start",
         {0x68, 0x05, 0x06, 0x53, 0xFE, 0x16, 0x10, 0x5B, 0xFE, 0x59, 0x16},
         {E(12), E(11), kUnknown, kUnknown, kUnknown, kStop, E(14), E(10), E(9), kCs, kStop}},
        {"no second start character", {0x68, 0x04, 0x04, 0x69, 0x16}, {E(12), E(11), E(11), kUnknown, kStop}},
        {"application reset subcode", longFrame(0x53, 0xFE, 0x50, {0x10}),
         cat({longHead(), data({0xFF}), {kCs, kStop}})},
        {"application reset, second user byte has no code", longFrame(0x53, 0xFE, 0x50, {0x10, 0x01}),
         cat({longHead(), data({0xFF, 0x00}), {kCs, kStop}})},
        {"application error", longFrame(0x08, 0x01, 0x70, {0x03, 0x00}),
         cat({longHead(), data({0xDB, 0x00}), {kCs, kStop}})},
        {"unknown CI: user data without code", longFrame(0x08, 0x01, 0x00, {0x01, 0x02}),
         cat({longHead(), data({0x00, 0x00}), {kCs, kStop}})},
        {"long frame, bad checksum", longFrame(0x53, 0xFE, 0x50, {0x10}, 1),
         cat({longHead(), data({0xFF}), {kBad, kStop}})},
        {"fixed data header, then no code",
         longFrame(0x08, 0x01, 0x73,
                   {0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x13, 0x15, 0x10, 0x27, 0, 0, 0x20, 0, 0, 0, 0x99}),
         cat({longHead(),
              data({0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8, 0xF7, 0xF6, 0xF5, 0xF4, 0xF3, 0xF2, 0xF1, 0xEF,
                    0xEE, 0x00}),
              {kCs, kStop}})},
        {"variable data: header, DIF/VIF record, fabrication number, LVAR, manufacturer data",
         longFrame(0x08, 0x01, 0x72,
                   join({kVarHeader,
                         {0x04, 0x13, 0x10, 0x27, 0x00, 0x00},             // 4-byte volume
                         {0x0C, 0x78, 0x21, 0x43, 0x65, 0x87},             // fabrication number
                         {0x0D, 0xFD, 0x0C, 0x04, 0x41, 0x42, 0x43, 0x44}, // VIF 0xFD, LVAR 4
                         {0x84, 0x10, 0x13, 0x01, 0x02, 0x03, 0x04},       // DIFE
                         {0x02, 0x93, 0x3B, 0x05, 0x06},                   // VIFE
                         {0x0F, 0x16, 0x01}})),                            // manufacturer data holding 0x16
         cat({longHead(),
              headerCodes(),
              data({0xE6, 0xE4, 0xE2, 0xE2, 0xE2, 0xE2}),
              data({0xE6, 0xE4, 0xDA, 0xD9, 0xD8, 0xD7}),
              data({0xE6, 0xE4, 0xE3, 0xDE, 0xE2, 0xE2, 0xE2, 0xE2}),
              data({0xE6, 0xE5, 0xE4, 0xE2, 0xE2, 0xE2, 0xE2}),
              data({0xE6, 0xE4, 0xE3, 0xE2, 0xE2}),
              data({0xE6, 0xDF, 0xDF}),
              {kCs, kStop}})},
        {"data send: LVAR ranges, bus address holding the stop byte, enhanced ids",
         longFrame(0x53, 0xFE, 0x51,
                   {0x0D, 0x7C, 0xC2, 0x12, 0x34,                               // BCD LVAR: 2
                    0x0D, 0x7C, 0xE1, 0x55,                                     // 0xE0.. : 1
                    0x0D, 0x7C, 0xF3,                                           // from 0xF0: none
                    0x0D, 0x7C, 0xD1, 0x66,                                     // 0xD0.. : 1
                    0x0D, 0x7C, 0x02, 0x41, 0x42,                               // plain: 2
                    0x01, 0x7A, 0x16,                                           // bus address 0x16
                    0x0C, 0x79, 0x11, 0x22, 0x33, 0x44,                         // enhanced id, 4
                    0x07, 0x79, 0x11, 0x22, 0x33, 0x44, 0x43, 0x04, 0x01, 0x07, // enhanced id, 8
                    0x0C, 0x78, 0x11, 0x22, 0x33, 0x44}),                       // no fab number here
         cat({longHead(),
              data({0xE6, 0xE4, 0xDE, 0xE2, 0xE2}),
              data({0xE6, 0xE4, 0xDE, 0xE2}),
              data({0xE6, 0xE4, 0xDE}),
              data({0xE6, 0xE4, 0xDE, 0xE2}),
              data({0xE6, 0xE4, 0xDE, 0xE2, 0xE2}),
              data({0xE6, 0xE4, 0xDD}),
              data({0xE6, 0xE4, 0xFE, 0xFD, 0xFC, 0xFB}),
              data({0xE6, 0xE4, 0xFE, 0xFD, 0xFC, 0xFB, 0xED, 0xEC, 0xDC, 0xEA}),
              data({0xE6, 0xE4, 0xE2, 0xE2, 0xE2, 0xE2}),
              {kCs, kStop}})},
        {"DIF lengths: 6, 8 and 0 bytes",
         longFrame(0x53, 0xFE, 0x55,
                   {0x06, 0x13, 1,    2,    3, 4, 5, 6, 0x07, 0x13, 1,    2,    3,    4,    5, 6, 7, 8,
                    0x08, 0x13, 0x0E, 0x13, 1, 2, 3, 4, 5,    6,    0x00, 0x13, 0x05, 0x13, 1, 2, 3, 4}),
         cat({longHead(),
              data({0xE6, 0xE4, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2}),
              data({0xE6, 0xE4, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2}),
              data({0xE6, 0xE4}),
              data({0xE6, 0xE4, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2, 0xE2}),
              data({0xE6, 0xE4}),
              data({0xE6, 0xE4, 0xE2, 0xE2, 0xE2, 0xE2}),
              {kCs, kStop}})},
        {"a byte past a long frame's checksum is no user data",
         join({{0x68, 0x04, 0x04, 0x68, 0x53, 0xFE, 0x50, 0x10, 0xB1}, {0x33, 0x16}}),
         cat({longHead(), data({0xFF}), {kCs, kUnknown, kStop}})},
    };
    return k;
}

} // namespace

TEST(MBusTelegram, EveryByteOfEachTelegramGetsItsFieldAndDataFieldCode) {
    // EXPECT lets the remaining cases run after a failure, and the case name tells which one
    // failed.
    for (const Case& c : cases()) {
        const std::vector<uint32_t> got = classifyAll(c.bytes);
        std::vector<uint32_t> want;
        // Builds the code in the layout of the decoder: field 7 with data-field code 0xFF becomes
        // 0x7FF000, with the mismatch flag added on top.
        for (const Expect& e : c.expect)
            want.push_back(fieldCode(Field(e.field)) | e.df << 12 | (e.mismatch ? kChecksumMismatch : 0u));
        // Compared as text so that a failure prints the whole telegram, one group per byte,
        // instead of bare numbers.
        EXPECT_EQ(describe(got), describe(want)) << c.name;
    }
}

// The checksums of the fixtures are those the frames carry.
TEST(MBusTelegram, ChecksumIsTheByteSumOfCAciAndUserData) {
    const std::vector<uint8_t> f = {0x68, 0x03, 0x03, 0x68, 0x53, 0xFE, 0x50};
    // Index 4 skips start, L, L and start, and the end index is exclusive. 0x53 + 0xFE + 0x50 =
    // 0x1A1, of which the low byte 0xA1 remains.
    EXPECT_EQ(checksum(f, 4, f.size()), 0xA1);
    // A short frame sums only C and A: 0x159 is cut to 0x59, the checksum used in the short-frame
    // rows.
    EXPECT_EQ(uint8_t(0x5B + 0xFE), 0x59);
}

// EXPECT_STREQ compares byte for byte, so a changed table text, even by a space or an apostrophe,
// must be changed here too.
TEST(MBusTables, EntriesAtTheEdgesOfEachTable) {
    EXPECT_STREQ(cFieldName(0x7B), "REQ_UD2");
    // A code without an entry gives an empty string and not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(cFieldName(0x00), "");
    EXPECT_STREQ(ciFieldName(0x97), "Codes for hashing");
    // 0xB4 still has a name and 0xB5 has none, which pins the upper end of this table.
    EXPECT_STREQ(ciFieldName(0xB4), "EEPRON read");
    EXPECT_STREQ(ciFieldName(0xB5), "");
    EXPECT_STREQ(resetTelegramType(5), "Instaneous values");
    EXPECT_STREQ(mediumName(14), "H.C.A. mode 2");
    EXPECT_STREQ(fixedUnitName(55), "100m^3/h");
    EXPECT_STREQ(fixedUnitName(56), "°C * 10^-3");
    EXPECT_STREQ(fixedUnitName(61), "reserved");
    EXPECT_STREQ(fixedUnitName(63), "without units");
    EXPECT_STREQ(applicationError(0x09), "Too many readouts (for slaves with limited readouts per time)");
    // Here an unlisted-looking code such as 0xFF has a text of its own instead of the empty
    // string.
    EXPECT_STREQ(applicationError(0xFF), "Reserved");
    EXPECT_STREQ(difDataType(13), "variable length");

    struct VifCase {
        int v;
        const char* name;
        const char* unit;
        double multiplier;
    };
    // The low bits of a VIF select a power of ten, restated in the table's unit. 0x13 has n = 3,
    // so 10^(3-6) m^3, which is 1 l; 0x40 has n = 0, so 10^-7 m^3/min, which is 1e-4 l/min; 0x63
    // is 10^(3-3) K, which is 1000 mK. For 0x22 and 0x77 the low two bits select the time unit
    // instead.
    const VifCase vifs[] = {{0x00, "Energy", "Wh", 0.001},
                            {0x13, "Volume", "l", 1},
                            {0x1F, "Mass", "kg", 10000},
                            {0x22, "On Time", "hours", 1},
                            {0x40, "Volume Flow ext.", "l/min", 1e-4},
                            {0x5B, "Flow Temperature", "°C", 1},
                            {0x63, "Temperature Difference", "mK", 1000},
                            {0x77, "Actuality Duration", "days", 1},
                            {0x7A, "Bus Address", "data type C", 1}};
    for (const VifCase& c : vifs) {
        // Cleared for each row, so values of the row before cannot satisfy the checks.
        Quantity q{};
        // ASSERT ends the test at once, because without an entry the fields of q would not be
        // worth comparing.
        ASSERT_TRUE(primaryVif(c.v, &q)) << c.v;
        EXPECT_STREQ(q.name, c.name) << c.v;
        EXPECT_STREQ(q.unit, c.unit) << c.v;
        EXPECT_DOUBLE_EQ(q.multiplier, c.multiplier) << c.v;
    }
    Quantity q{};
    // 0x7B directly follows the last row above and must be reported as having no entry.
    EXPECT_FALSE(primaryVif(0x7B, &q));

    // The low four bits n give 10^(n-9) volts: 0x40 is 10^-9 and 0x4F is 10^6. At 0x49 the
    // exponent is 0 and the power is left out, but the space before the unit stays.
    EXPECT_STREQ(vifExtensionFd(0x40), "10^-9 Volts");
    EXPECT_STREQ(vifExtensionFd(0x49), " Volts");
    EXPECT_STREQ(vifExtensionFd(0x4F), "10^6 Volts");
    // For amperes the exponent is n-12, so the entry without a power is 0x5C and 0x5F gives 10^3.
    EXPECT_STREQ(vifExtensionFd(0x50), "10^-12 A");
    EXPECT_STREQ(vifExtensionFd(0x5C), " A");
    EXPECT_STREQ(vifExtensionFd(0x5F), "10^3 A");
    EXPECT_STREQ(vifExtensionFd(0x70), "Date and time of battery change");
    EXPECT_STREQ(vifExtensionFd(0xFF), "Reserved");

    // The result is used directly, with no success flag as in primaryVif; a reserved code such as
    // 0x39 is recognised by its name and has multiplier 1.
    EXPECT_DOUBLE_EQ(vifExtensionFb(0x11).multiplier, 1000);
    EXPECT_STREQ(vifExtensionFb(0x23).unit, "american gallon");
    EXPECT_DOUBLE_EQ(vifExtensionFb(0x23).multiplier, 1);
    EXPECT_DOUBLE_EQ(vifExtensionFb(0x7F).multiplier, 10000);
    EXPECT_STREQ(vifExtensionFb(0x75).unit, "°C");
    EXPECT_DOUBLE_EQ(vifExtensionFb(0x38).multiplier, 0);
    EXPECT_DOUBLE_EQ(vifExtensionFb(0x39).multiplier, 1);
    EXPECT_STREQ(vifExtensionFb(0x39).name, "Reserved");

    // The second argument selects between two meanings of the same code, so 0x0B is checked with
    // both values.
    EXPECT_STREQ(combinableVife(0x0B, true), "Freeze Data");
    EXPECT_STREQ(combinableVife(0x0B, false), "Too many VIFE’s");
    EXPECT_STREQ(combinableVife(0x20, false), "per second");
    EXPECT_STREQ(combinableVife(0x7B, true), "Additive correction constant: 1 ‧ unit of VIF (offset)");
    EXPECT_STREQ(combinableVife(0x7F, true), "next VIFE's and data of this block are maufacturer specific");
}
