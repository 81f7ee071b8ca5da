// The ATR and APDU interpreter over byte sequences: each case starts in a
// state, feeds its bytes and checks where the parser ends and what a few of
// the explanations say (the first line, or a line further down).
#include "plugins/smartcard/AtrApduParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace smartcard;

namespace {

// Bytes are fed one at a time to the ATR and APDU parser, and its explanation of a byte and the
// state it ends in are checked. A ParserCase holds the start and the bytes, describeAll turns them
// into one text per byte, and an Expect picks one of these by index. The parser keeps its state
// between bytes, so an explanation depends on what came before, and each table row gets a new
// parser. Further tests take the status words, the start choices and the text limit.
struct Expect {
    int index;        // of the byte whose text is checked
    const char* text; // a part of it
};

// initial is the choice handed to initialise; some rows use a plain 0 or 1 to begin at TS, others
// a state constant to begin in mid-stream. Bytes without an entry in texts are not compared and
// just move the parser on.
struct ParserCase {
    const char* name;
    int initial;
    bool autoDetected;
    std::vector<uint8_t> bytes;
    int finalState;
    std::vector<Expect> texts;
};

// In the full ATR T0 is 0xD2: Y1 = 0xD (1101) announces TA1, TC1 and TD1, and K = 2 announces two
// historical bytes. TD1 = 0x81 announces only TD2, and TD2 = 0x31 announces TA3 and TB3; their T=1
// calls for the TCK at index 10. In an APDU the INS settles the role of the fifth byte: Lc for
// 0xA4, so command bytes come before SW1; Le for 0xB0, so response bytes do; no length for 0x12,
// where even 0x05 leads straight to kStateSw1.
const ParserCase kParserCases[] = {
    {"minimal ATR",
     0,
     false,
     {0x3B, 0x00},
     kStateCla,
     {{0, "Initial Character TS=0x3B - Direct Convention (logic 1 = high level, byte sent LSB first, even "
          "parity)"},
      {1, "[7:4] Y1=0x0 - presence map: TA1=absent, TB1=absent, TC1=absent, TD1=absent\n[3:0] K=0 - 0 "
          "historical "
          "bytes follow"}}},
    {"T=1 in TD1 asks for TCK",
     1,
     false,
     {0x3B, 0x80, 0x01, 0x5A},
     kStateCla,
     {{2,
       "Structural Interface TD1=0x01 - announces next interface group and the protocol it describes\n[7:4] "
       "Y2=0x0 - next group: TA2=absent, TB2=absent, TC2=absent, TD2=absent\n[3:0] T=1 - protocol T=1 "
       "(block-oriented)"},
      {3, "Check Character TCK=0x5A - XOR of every ATR byte"}}},
    {"a full ATR: TA1, TC1, TD1, TD2, TA3, TB3, TC3, historical bytes",
     0,
     false,
     {0x3B, 0xD2, 0x18, 0x00, 0x81, 0x31, 0xFE, 0x45, 'O', 'K', 0x00},
     kStateCla,
     {{2, "Global Interface TA1=0x18 - clock-rate (Fi) and baud-rate (Di) adjustment\n[7:4] FI=0x1 -> Fi=372 "
          "clock "
          "cycles per ETU (ISO 7816-3 Table 7)\n[3:0] DI=0x8 -> Di=12 baud-rate adjustment factor (ISO "
          "7816-3 Table "
          "8)"},
      {3, "Global Interface TC1=0x00 - N=0 (Extra Guard Time"},
      {5, "[7:4] Y3=0x3 - next group: TA3=present, TB3=present, TC3=absent, TD3=absent"},
      {6, "Interface Byte TA3=0xFE - T-protocol specific"},
      {7, "Interface Byte TB3=0x45 - T=1 timing parameters\n[7:4] BWI=4"},
      {8, "Historical Byte #0 of 2 = 0x4F (ASCII 'O')"},
      {9, "Historical Byte #1 of 2 = 0x4B (ASCII 'K')"},
      {10, "Check Character TCK=0x00"}}},
    {"inverse TS without auto-detection",
     1,
     false,
     {0x3F},
     kStateT0,
     {{0, "Initial Character TS=0x3F - Inverse Convention (logic 1 = low level, byte sent MSB first, even "
          "parity)"}}},
    {"inverse TS auto-detected",
     1,
     true,
     {0x3F},
     kStateT0,
     {{0, "even parity)\n  >> Auto-detected from raw 0x03 on the wire. Hex column values are corrected, but "
          "for the "
          "Parity column to read 'OK' you should also tick 'Invert Bits'"}}},
    {"an invalid TS",
     0,
     false,
     {0xA4},
     kStateT0,
     {{0, "Initial Character TS=0xA4 - INVALID TS value\n  Expected: 0x3B (Direct Convention) or 0x3F"}}},
    {"SELECT FILE with command data",
     kStateCla,
     false,
     {0x00, 0xA4, 0x04, 0x00, 0x02, 0x3F, 0x00, 0x90, 0x00},
     kStateCla,
     {{0, "Class Byte CLA=0x00 - start of a new APDU command header\n[7:6] class=0 - ISO 7816 "
          "inter-industry\n[5] "
          "command-chaining bit=0 - last command in chain"},
      {1, "Instruction Byte INS=0xA4 - SELECT FILE\nPurpose: navigate to an EF/DF/MF using FID, AID or path"},
      {2, "Parameter 1 P1=0x04 - SELECT FILE selection method\nMethod: Select DF by DF-name / Application "
          "Identifier "
          "(AID)"},
      {3, "[5:4] file occurrence=0 - first or only occurrence\n[3:0] return format=0x0 - return File Control "
          "Information (FCI)"},
      {4, "Length Byte Lc=0x02 = 2 decimal - 2 bytes of command data follow in the data field"},
      {5, "Command Data byte #0 of 2 = 0x3F (ASCII '?') - host -> card payload for INS=0xA4"},
      {6, "Command Data byte #1 of 2 = 0x00 (ASCII '.')"},
      {7, "Status Word 1 SW1=0x90 - high-byte of the 16-bit completion code\nMeaning: Normal completion - "
          "command "
          "processed successfully"},
      {8, "Status Word 2 SW2=0x00 - combined SW=0x9000\nMeaning: Normal end of command, no further "
          "qualification"}}},
    {"READ BINARY with response data",
     kStateCla,
     false,
     {0x00, 0xB0, 0x81, 0x10, 0x01, 0x41, 0x6C, 0x01},
     kStateCla,
     {{2, "[7] mode=1 - short-EF mode\n[4:0] SFI=1"},
      {3, "Parameter 2 P2=0x10 - READ BINARY offset low byte"},
      {4, "Length Byte Le=0x01 = 1 decimal - host expects up to 1 byte of response data (value 0 would mean "
          "256)"},
      {5, "Response Data byte #0 of 1 = 0x41 (ASCII 'A') - card -> host payload for INS=0xB0"},
      {7, "Meaning: Wrong Le field - card indicates correct Le is 1 byte; resend with adjusted Le"}}},
    {"a case-1 P3 of READ BINARY is no Le of 256",
     kStateIns,
     false,
     {0xB0, 0x00, 0x00, 0x00, 0x61, 0x1A},
     kStateCla,
     {{3, "Length Byte P3=0x00 - no command/response data for this INS (case-1 APDU)"},
      {5,
       "Meaning: Normal end with 26 bytes of response data still available - host should issue GET RESPONSE "
       "Le=26"}}},
    {"an unknown instruction",
     kStateIns,
     false,
     {0x12, 0x00, 0x00, 0x05},
     kStateSw1,
     {{0, "Instruction Byte INS=0x12 - card-/application-specific instruction"},
      {1, "Parameter 1 P1=0x00 - command command-specific parameter"},
      {3, "Length Byte P3=0x05 - no command/response data"}}},
    {"unknown-length data stays until a reset",
     kStateData,
     false,
     {0x90, 0x00, 0x41},
     kStateData,
     {{2, "Data byte 0x41 (ASCII 'A') - unknown-length APDU data; parser stays in this state"}}},
    {"historical bytes from the Hist state",
     kStateHistorical,
     false,
     std::vector<uint8_t>(15, 0x20),
     kStateCla,
     {{0, "Historical Byte #0 of 15"}, {14, "Historical Byte #14 of 15"}}},
    {"a TB2 from the TB1 state's second group",
     kStateTd,
     false,
     {0x20, 0x07},
     kStateCla,
     {{1, "Global Interface TB2=0x07 - PI2"}}},
};

// Leaves the caller's parser in the state after the last byte, which the tests check. One text is
// stored per byte, in order, so an index into bytes is also an index into the result. The buffer
// is reused, hence the copy into a string before the next describe.
std::vector<std::string> describeAll(AtrApduParser& p, const std::vector<uint8_t>& bytes) {
    std::vector<std::string> out;
    char text[640];
    for (uint8_t b : bytes) {
        p.describe(b, text, sizeof text);
        out.emplace_back(text);
    }
    return out;
}

} // namespace

TEST(AtrApduParser, ByteSequencesAreExplained) {
    for (const ParserCase& k : kParserCases) {
        SCOPED_TRACE(k.name);
        AtrApduParser p;
        p.initialise(k.initial);
        // Set after initialise, so that nothing the start choice resets can undo it. With the flag
        // on, the TS text of 0x3F has to go on with the hint about the raw 0x03.
        p.inverseAutoDetected = k.autoDetected;
        const std::vector<std::string> texts = describeAll(p, k.bytes);
        EXPECT_EQ(p.state, k.finalState);
        for (const Expect& e : k.texts) {
            // Ends the test before the lookup when an index lies past the bytes fed; a negative
            // one becomes a huge size_t and is caught too.
            ASSERT_LT(size_t(e.index), texts.size());
            EXPECT_NE(texts[size_t(e.index)].find(e.text), std::string::npos)
                << "byte " << e.index << ": " << texts[size_t(e.index)];
        }
    }
}

TEST(AtrApduParser, StatusWordsOfEachClass) {
    // SW1 is explained before SW2 has arrived, so first can name only the class, while second is
    // the meaning of the pair.
    struct Sw {
        int sw1, sw2;
        const char* first;  // the SW1 meaning
        const char* second; // the SW2 meaning
    };
    // Some SW2 values carry a number: 0x00 after 0x61 or 0x6C stands for 256 bytes, and 0xC2 after
    // 0x63 holds 2 retries in its low nibble. After 0x6A, 0x82 and 0x8A have meanings of their
    // own, while 0x8B gets the general one. 0x6F + 0x10 is 0x7F, which fits none of the classes
    // and reads as card-specific for both bytes.
    const Sw kWords[] = {
        {0x61, 0x00, "Normal completion with more response data",
         "Normal end with 256 bytes of response data"},
        {0x62, 0x81, "Warning - non-volatile memory unchanged",
         "Warning processing - state of non-volatile memory unchanged"},
        {0x63, 0xC2, "Warning - non-volatile memory changed",
         "Warning - verification failed, 2 retry attempt(s) remaining"},
        {0x63, 0x00, "Warning - non-volatile memory changed",
         "Warning processing - state of non-volatile memory changed"},
        {0x64, 0x00, "Execution error - non-volatile memory unchanged (transient",
         "Execution error - state of non-volatile memory unchanged"},
        {0x65, 0x81, "Execution error - non-volatile memory changed (partial",
         "Execution error - state of non-volatile memory changed"},
        {0x66, 0x00, "Security-related issue", "Card-specific status"},
        {0x67, 0x00, "Wrong length (Lc or Le is incorrect)", "Card-specific status"},
        {0x68, 0x81, "Class byte function not supported", "Card-specific status"},
        {0x69, 0x82, "Command not allowed", "Card-specific status"},
        {0x6A, 0x82, "Wrong parameters P1-P2 / data field", "File or application not found"},
        {0x6A, 0x8A, "Wrong parameters P1-P2 / data field", "DF name already exists"},
        {0x6A, 0x8B, "Wrong parameters P1-P2 / data field", "Wrong parameters checking error"},
        {0x6B, 0x00, "Wrong parameters P1-P2 (offset outside EF", "Wrong parameters P1-P2"},
        {0x6C, 0x00, "Wrong Le - card indicates", "Wrong Le field - card indicates correct Le is 256 bytes"},
        {0x6D, 0x00, "Instruction code (INS) not supported", "Instruction code (INS) not supported"},
        {0x6E, 0x00, "Class byte (CLA) not supported", "Class byte (CLA) not supported"},
        {0x6F, 0x00, "No precise diagnosis available (catch-all", "No precise diagnosis available"},
        {0x90, 0x01, "Normal completion - command processed", "Normal completion (proprietary qualifier)"},
        {0x9F, 0x10, "Normal completion (proprietary SW1=9XYZ class)", "Card-specific status"},
        {0x6F + 0x10, 0x00, "Card-specific status", "Card-specific status"},
    };
    for (const Sw& w : kWords) {
        // The trace prints SW1 in decimal, so the three 0x6A rows all show 106; the text printed
        // by the failing check tells them apart.
        SCOPED_TRACE(w.sw1);
        AtrApduParser p;
        // Begins right at SW1, so the pair is explained with no command header before it.
        p.initialise(kStateSw1);
        const std::vector<std::string> t = describeAll(p, {uint8_t(w.sw1), uint8_t(w.sw2)});
        EXPECT_NE(t[0].find(std::string("Meaning: ") + w.first), std::string::npos) << t[0];
        EXPECT_NE(t[1].find(std::string("Meaning: ") + w.second), std::string::npos) << t[1];
        // SW2 closes the exchange, and the next byte is taken as the CLA of a new command.
        EXPECT_EQ(p.state, kStateCla);
    }
}

TEST(AtrApduParser, InitialStatesAndTheTextLimit) {
    AtrApduParser p;
    // Beginning at TB counts as being in the first group with TB alone outstanding, so no other
    // interface byte of that group is waited for.
    p.initialise(kStateTb);
    EXPECT_EQ(p.group, 1);
    EXPECT_TRUE(p.tbPending);
    EXPECT_FALSE(p.taPending || p.tcPending || p.tdPending);
    p.initialise(16); // no such choice: the record stays
    EXPECT_EQ(p.state, kStateTb);
    // Back to the start, since the 0x3B below has to be read as TS.
    p.initialise(0);
    EXPECT_EQ(p.state, 0);

    char text[16];
    // The fill shows how far describe writes. A limit of 10 leaves room for the nine characters of
    // "Initial C" and the terminator at text[9], so text[10] must still be x.
    memset(text, 'x', sizeof text);
    p.describe(0x3B, text, 10);
    EXPECT_STREQ(text, "Initial C");
    EXPECT_EQ(text[10], 'x');
    // A shortened text does not hold the parser back: TS is consumed and T0 comes next.
    EXPECT_EQ(p.state, kStateT0);
    EXPECT_STREQ(stateName(kStateSw1), "APDU.SW1");
    // A state can lack a name, so the result of stateName needs a null check before it is used as
    // a string.
    EXPECT_EQ(stateName(kStateSw2), nullptr);
    // The index is the FI or DI nibble of TA1. In the full ATR above, 0x18 splits into FI 1 for
    // 372 and DI 8 for 12.
    EXPECT_EQ(kFiTable[13], 2048);
    EXPECT_EQ(kDiTable[9], 20);
}
