// The SPDM and secured-message rows of the MCTP byte diagram, the SPDM name
// tables, the algorithm masks that set the SPDM context, and the detail page
// cutting SPDM fields with its window's newest context.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/MCTPRecordDetail.h"
#include "engine/pa/protocols/mctp/MCTPSecured.h"
#include "engine/pa/protocols/mctp/MCTPSpdm.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <gtest/gtest.h>

using namespace mctptest;

namespace {

using Lines = std::vector<std::string>;

// The comma expression makes the registration call usable as an initialiser, so it runs during
// static initialisation, ahead of the test bodies that select a protocol by its code. The variable
// holds nothing of use, hence maybe_unused.
[[maybe_unused]] const bool kMCTPSpdmRegistered = (registerMCTPOps(), true);

// Sets the signature size S, the hash size H and the summary flag, and leaves the extended
// algorithm counts at the struct's defaults. A summary of 0 makes CHALLENGE_AUTH go from Nonce
// straight to OpaqueLength.
MCTPSpdmContext context(int s, int h, int summary = 1) {
    MCTPSpdmContext c;
    c.signatureSize = s;
    c.hashSize = h;
    c.measurementSummary = summary;
    return c;
}

// Decodes into a fresh table and returns its rows as text. The base is added to the offset in each
// row: with base 1 the version byte is "+1", with the default 0 it is "+0" and the body starts at
// "+4".
Lines spdm(const Bytes& b, const MCTPSpdmContext& c = MCTPSpdmContext(), int base = 0) {
    MCTPFieldTable t;
    decodeSpdmMessage(t, b.data(), int(b.size()), base, c);
    return describeRows(t);
}

// The rows behind the four header rows of a version 1.2 message.
Lines spdmBody(int code, int p1, int p2, const Bytes& body, const MCTPSpdmContext& c) {
    // The version byte is fixed at 12h, so a case of spdmBody cannot show how a layout differs by
    // version. The 1.1 check at the end of the body test calls spdm() directly for that reason.
    Bytes b{0x12, quint8(code), quint8(p1), quint8(p2)};
    b.insert(b.end(), body.begin(), body.end());
    // All four header bytes are present here and each gives one row, so at least four rows come
    // back even for an empty body. Skipping four below relies on that; a decoder that merged
    // header rows would push the iterator past the end.
    const Lines all = spdm(b, c);
    return Lines(all.begin() + 4, all.end());
}

// Counts up from first, wrapping at 256: run(4, 0x10) is 10h 11h 12h 13h. As neighbouring bytes
// differ, a field cut one byte too early or too late shows up as a wrong value in the expected
// rows.
Bytes run(int count, int first = 0) {
    Bytes b;
    for (int k = 0; k < count; ++k)
        b.push_back(quint8(first + k));
    return b;
}

// Joins byte vectors and row lists alike, which std::vector has no operator for. The left side is
// taken by value, so its copy can grow and be returned while the caller's vector stays as it was;
// the secured-message test reuses its row lists that way.
template <typename T> std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A row is made only for a byte that is there, so the table starts with no bytes and adds them one
// at a time. Codes with their own parameter meaning change the label, and a code or error without
// a name keeps its hex value alone.
TEST(MCTPSpdm, HeaderRowsAndParameterNames) {
    // One byte gives both numbers: 12h has 1 in its high four bits and 2 in its low four.
    const char* version = "+1 SPDM major version=1; SPDM minor version=2";
    struct Case {
        const char* name;
        Bytes bytes;
        Lines expected;
    } cases[] = {
        {"empty", {}, {}},
        {"version only", {0x12}, {version}},
        {"code row", {0x12, 0xE3}, {version, "+2 Request Response Code=E3h NEGOTIATE_ALGORITHMS"}},
        {"GET_VERSION of six bytes: nothing for bytes 4 and 5",
         {0x12, 0x84, 0x00, 0x00, 0xAA, 0xBB},
         {version, "+2 Request Response Code=84h GET_VERSION", "+3 Param1=00h", "+4 Param2=00h"}},
        {"unnamed code", {0x12, 0x70, 0x01}, {version, "+2 Request Response Code=70h", "+3 Param1=01h"}},
        {"ERROR names its code",
         {0x12, 0x7F, 0x42, 0x00},
         {version, "+2 Request Response Code=7Fh ERROR", "+3 Param1 (ErrorCode)=42h ResponseNotReady",
          "+4 Param2 (ErrorData)=00h"}},
        {"ERROR code without a name",
         {0x12, 0x7F, 0x30},
         {version, "+2 Request Response Code=7Fh ERROR", "+3 Param1 (ErrorCode)=30h"}},
        {"RESPOND_IF_READY names the request",
         {0x12, 0xFF, 0xE5, 0x07},
         {version, "+2 Request Response Code=FFh RESPOND_IF_READY", "+3 Param1 (RequestCode)=E5h FINISH",
          "+4 Param2 (Token)=07h"}},
        {"KEY_UPDATE",
         {0x12, 0xE9, 0x01, 0x02},
         {version, "+2 Request Response Code=E9h KEY_UPDATE", "+3 Param1 (KeyOperation)=01h",
          "+4 Param2 (Tag)=02h"}},
        {"ENCAP_RSP_ACK",
         {0x12, 0x6B, 0x01, 0x02},
         {version, "+2 Request Response Code=6Bh ENCAP_RSP_ACK", "+3 Param1 (RequestID)=01h",
          "+4 Param2 (PayloadType)=02h"}},
    };
    // Base 1 leaves room for the message type byte that stands ahead of the SPDM header in a whole
    // message, so the expected offsets run from +1 to +4.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, spdm(c.bytes, MCTPSpdmContext(), 1)) << c.name;

    // Both parameter names are joined with a bar, so one string checks the pair. Code 01h stands
    // for the codes without special names and gives the plain Param1 and Param2.
    const std::pair<int, const char*> params[] = {
        {0x64, "Param1 (HeartbeatPeriod)|Param2"},
        {0x66, "Param1 (HeartbeatPeriod)|Param2"},
        {0x6A, "Param1 (RequestID)|Param2"},
        {0xEB, "Param1 (RequestID)|Param2"},
        {0xE4, "Param1 (MeasSummaryHashType)|Param2 (SlotID)"},
        {0xE5, "Param1 (SigIncluded)|Param2 (SlotID)"},
        {0xE6, "Param1 (MeasSummaryHashType)|Param2"},
        {0xEC, "Param1 (EndSessionAttributes)|Param2"},
        {0x69, "Param1 (KeyOperation)|Param2 (Tag)"},
        {0x01, "Param1|Param2"},
    };
    // On a failure the code is printed as a decimal int, so 64h appears as 100.
    for (const auto& p : params)
        EXPECT_EQ(p.second,
                  (spdmParam1Name(unsigned(p.first)) + QLatin1Char('|') + spdmParam2Name(unsigned(p.first)))
                      .toStdString())
            << p.first;
}

// An empty string is the answer for a value without a name, and the row text then ends after the
// hex value. Each table is tried on known entries and on at least one value it does not hold.
TEST(MCTPSpdm, NameTables) {
    EXPECT_EQ("CHALLENGE_AUTH", spdmCodeName(0x03).toStdString());
    EXPECT_EQ("SET_CERTIFICATE_RSP", spdmCodeName(0x6E).toStdString());
    EXPECT_EQ("RESPOND_IF_READY", spdmCodeName(0xFF).toStdString());
    EXPECT_TRUE(spdmCodeName(0x00).isEmpty());
    // The low byte of 1E3h is E3h, which is NEGOTIATE_ALGORITHMS. The lookup has to compare the
    // whole value; cutting it to a byte first would give a name here.
    EXPECT_TRUE(spdmCodeName(0x1E3).isEmpty());
    EXPECT_EQ("InvalidPolicy", spdmErrorName(0x11).toStdString());
    EXPECT_EQ("VendorDefined", spdmErrorName(0xFF).toStdString());
    EXPECT_TRUE(spdmErrorName(0x12).isEmpty());
    EXPECT_EQ("DMTF", spdmStandardName(0).toStdString());
    EXPECT_EQ("JEDEC", spdmStandardName(8).toStdString());
    EXPECT_TRUE(spdmStandardName(9).isEmpty());
    // 103h has the low byte 03h, the value shown as PCISIG in the vendor-defined request. The
    // response case below depends on this result: StandardID bytes 03h 01h must come out without a
    // name.
    EXPECT_TRUE(spdmStandardName(0x103).isEmpty());
}

// Each case names a code, the two parameters, a body and a context, and expects the rows from
// offset 4 on. A complete field of two to four bytes gets one row a byte, a 12-byte Reserved is
// one hex string, and a 32-byte Nonce is shown by its size. A field that runs past the end is
// marked with what is missing or present.
TEST(MCTPSpdm, BodyLayoutsByCode) {
    const MCTPSpdmContext start; // S 256, H 2
    // With H 48, DIGESTS needs 48 bytes a slot. Param2 05h has bits 0 and 2 set, so slot 0 lies at
    // +4 and slot 2 at 4 + 48 = +52, and the byte at +100 is left over as trailing.
    const MCTPSpdmContext h48 = context(256, 48);
    // S 4 and H 2 keep signatures and hashes short enough to be split per byte, so their exact
    // positions can be checked. The summary flag 0 drops MeasurementSummaryHash from
    // CHALLENGE_AUTH; the default context keeps it.
    const MCTPSpdmContext small = context(4, 2, 0);
    // PSK_EXCHANGE_RSP shows the summary hash only if there is room for it. A 32-byte context and
    // 32 verify bytes need 64 bytes after the fixed fields, so a body with 96 there has 32 more
    // for the hash, and one with just 64 has none.
    const MCTPSpdmContext psk = context(256, 32);
    // The counts sit at body offset 28, which is +32 in the message. ExtAsymSelCount 2 takes 2 * 4
    // = 8 bytes from +36, ExtHashSelCount 0 takes none, and the final 77h at +44 falls into the
    // algorithm tables.
    Bytes algorithms = Bytes(28, 0) + Bytes{2, 0, 0, 0} + run(8, 1) + Bytes{0x77};
    // 2Ch is 44, the offset where the 77h stands. That byte still gets its row, so the rows run to
    // the end of the bytes given and do not stop at Length.
    algorithms[0] = 0x2C; // Length
    // The request has no MeasurementHashAlgo, so its counts come four bytes sooner than in
    // ALGORITHMS, at +28 and +29. One ExtHash entry uses the last four bytes, and with nothing
    // behind it no row for tables follows.
    Bytes negotiate = Bytes(24, 0) + Bytes{0, 1, 0, 0} + run(4, 0x10);
    // The parameters are part of a case because they choose the layout. GET_MEASUREMENTS with
    // Param1 1 has a Nonce and a SlotIDParam, and with 0 the same kind of bytes are trailing;
    // Param1 decides on the signature in FINISH and on the error data in ERROR, Param2 on the
    // slots in DIGESTS.
    struct Case {
        const char* name;
        int code, p1, p2;
        Bytes body;
        MCTPSpdmContext c;
        Lines expected;
    } cases[] = {
        {"VERSION: whole entries only",
         0x04,
         0,
         0,
         {0x00, 0x03, 0x10, 0x12, 0x00, 0x11, 0x09},
         start,
         {"+4 Reserved=00h", "+5 VersionNumberEntryCount=03h (3)",
          "+6 VersionEntry[0] Update[7:4]/Vozav[3:0]=10h", "+7 VersionEntry[0] Major[7:4]/Minor[3:0]=12h",
          "+8 VersionEntry[1] Update[7:4]/Vozav[3:0]=00h", "+9 VersionEntry[1] Major[7:4]/Minor[3:0]=11h"}},
        {"VERSION without its count", 0x04, 0, 0, {0x00}, start, {"+4 Reserved=00h"}},
        {"DIGESTS by slot, H 48",
         0x01,
         0,
         0x05,
         Bytes(96, 0xAB) + Bytes{0x5C},
         h48,
         {"+4 Digest[slot 0] (H=48)=48 bytes", "+52 Digest[slot 2] (H=48)=48 bytes",
          "+100 (trailing bytes)[7:0]=5Ch"}},
        {"DIGESTS with H 2: short digests split per byte",
         0x01,
         0,
         0x01,
         {0x11, 0x22},
         start,
         {"+4 Digest[7:0] (H=2)=11h", "+5 Digest[15:8] (H=2)=22h"}},
        {"DIGESTS with Param2 0",
         0x01,
         0,
         0,
         {0x11, 0x22, 0x33},
         start,
         {"+4 Digest[7:0] (H=2)=11h", "+5 Digest[15:8] (H=2)=22h", "+6 (trailing bytes)[7:0]=33h"}},
        {"CERTIFICATE with PortionLength 0: the rest",
         0x02,
         0,
         0,
         Bytes{0, 0, 5, 0} + run(6, 0xA0),
         start,
         {"+4 PortionLength[7:0] (LE)=00h", "+5 PortionLength[15:8] (LE)=00h",
          "+6 RemainderLength[7:0] (LE)=05h", "+7 RemainderLength[15:8] (LE)=00h",
          "+8 CertChain (DER)=A0A1A2A3A4A5h"}},
        {"CERTIFICATE with a portion past the end",
         0x02,
         0,
         0,
         Bytes{40, 0, 0, 0} + run(6),
         start,
         {"+4 PortionLength[7:0] (LE)=28h", "+5 PortionLength[15:8] (LE)=00h",
          "+6 RemainderLength[7:0] (LE)=00h", "+7 RemainderLength[15:8] (LE)=00h",
          "+8 CertChain (DER)=40 bytes (truncated to 6)"}},
        {"CHALLENGE_AUTH without summary hash",
         0x03,
         0,
         0,
         Bytes{0xC1, 0xC2} + Bytes(32, 0) + Bytes{1, 0, 0xD0} + run(4, 0xE0),
         small,
         {"+4 CertChainHash[7:0] (H=2)=C1h", "+5 CertChainHash[15:8] (H=2)=C2h", "+6 Nonce[32]=32 bytes",
          "+38 OpaqueLength[7:0] (LE)=01h", "+39 OpaqueLength[15:8] (LE)=00h", "+40 OpaqueData[7:0]=D0h",
          "+41 Signature[7:0] (S=4)=E0h", "+42 Signature[15:8] (S=4)=E1h", "+43 Signature[23:16] (S=4)=E2h",
          "+44 Signature[31:24] (S=4)=E3h"}},
        {"CHALLENGE_AUTH with summary hash, opaque length cut",
         0x03,
         0,
         0,
         Bytes{0xC1, 0xC2} + Bytes(32, 0) + Bytes{0x51, 0x52, 0x07},
         start,
         {"+4 CertChainHash[7:0] (H=2)=C1h", "+5 CertChainHash[15:8] (H=2)=C2h", "+6 Nonce[32]=32 bytes",
          "+38 MeasurementSummaryHash[7:0] (H=2)=51h", "+39 MeasurementSummaryHash[15:8] (H=2)=52h",
          "+40 OpaqueLength[15:0] (LE)=07h (+1 more)"}},
        {"MEASUREMENTS",
         0x60,
         0,
         0,
         Bytes{1, 2, 0, 0, 0xAA, 0xBB} + Bytes(32, 0) + Bytes{0, 0, 1, 2, 3},
         start,
         {"+4 NumberOfBlocks=01h (1)", "+5 MeasurementRecordLength[7:0] (LE)=02h",
          "+6 MeasurementRecordLength[15:8] (LE)=00h", "+7 MeasurementRecordLength[23:16] (LE)=00h",
          "+8 MeasurementRecord[7:0] (L)=AAh", "+9 MeasurementRecord[15:8] (L)=BBh", "+10 Nonce[32]=32 bytes",
          "+42 OpaqueLength[7:0] (LE)=00h", "+43 OpaqueLength[15:8] (LE)=00h",
          "+44 Signature (S=256)=256 bytes (truncated to 3)"}},
        {"MEASUREMENTS with its record length cut",
         0x60,
         0,
         0,
         {1, 2, 0},
         start,
         {"+4 NumberOfBlocks=01h (1)", "+5 MeasurementRecordLength[23:0] (LE)=0200h (+1 more)"}},
        {"GET_CAPABILITIES 1.2 adds the sizes",
         0x61,
         0,
         0,
         Bytes{0, 5, 0, 0} + run(12),
         start,
         {"+4 Reserved=00h", "+5 CTExponent=05h", "+6 Reserved=00h", "+7 Reserved=00h",
          "+8 Flags[7:0] (LE)=00h", "+9 Flags[15:8] (LE)=01h", "+10 Flags[23:16] (LE)=02h",
          "+11 Flags[31:24] (LE)=03h", "+12 DataTransferSize[7:0] (LE)=04h",
          "+13 DataTransferSize[15:8] (LE)=05h", "+14 DataTransferSize[23:16] (LE)=06h",
          "+15 DataTransferSize[31:24] (LE)=07h", "+16 MaxSPDMmsgSize[7:0] (LE)=08h",
          "+17 MaxSPDMmsgSize[15:8] (LE)=09h", "+18 MaxSPDMmsgSize[23:16] (LE)=0Ah",
          "+19 MaxSPDMmsgSize[31:24] (LE)=0Bh"}},
        {"ALGORITHMS: counts from the message",
         0x63,
         0,
         0,
         algorithms,
         start,
         {"+4 Length[7:0] (LE)=2Ch",
          "+5 Length[15:8] (LE)=00h",
          "+6 MeasurementSpecificationSel=00h",
          "+7 Reserved=00h",
          "+8 MeasurementHashAlgo[7:0] (LE)=00h",
          "+9 MeasurementHashAlgo[15:8] (LE)=00h",
          "+10 MeasurementHashAlgo[23:16] (LE)=00h",
          "+11 MeasurementHashAlgo[31:24] (LE)=00h",
          "+12 BaseAsymSel[7:0] (LE)=00h",
          "+13 BaseAsymSel[15:8] (LE)=00h",
          "+14 BaseAsymSel[23:16] (LE)=00h",
          "+15 BaseAsymSel[31:24] (LE)=00h",
          "+16 BaseHashSel[7:0] (LE)=00h",
          "+17 BaseHashSel[15:8] (LE)=00h",
          "+18 BaseHashSel[23:16] (LE)=00h",
          "+19 BaseHashSel[31:24] (LE)=00h",
          "+20 Reserved[12]=000000000000000000000000h",
          "+32 ExtAsymSelCount=02h (2)",
          "+33 ExtHashSelCount=00h (0)",
          "+34 Reserved[7:0]=00h",
          "+35 Reserved[15:8]=00h",
          "+36 ExtAsymSel (A*4)=0102030405060708h",
          "+44 RespAlgStruct tables[7:0]=77h"}},
        {"NEGOTIATE_ALGORITHMS: an extended list cut",
         0xE3,
         0,
         0,
         negotiate,
         start,
         {"+4 Length[7:0] (LE)=00h",
          "+5 Length[15:8] (LE)=00h",
          "+6 MeasurementSpecification=00h",
          "+7 Reserved (OtherParamsSupport [1.2+])=00h",
          "+8 BaseAsymAlgo[7:0] (LE)=00h",
          "+9 BaseAsymAlgo[15:8] (LE)=00h",
          "+10 BaseAsymAlgo[23:16] (LE)=00h",
          "+11 BaseAsymAlgo[31:24] (LE)=00h",
          "+12 BaseHashAlgo[7:0] (LE)=00h",
          "+13 BaseHashAlgo[15:8] (LE)=00h",
          "+14 BaseHashAlgo[23:16] (LE)=00h",
          "+15 BaseHashAlgo[31:24] (LE)=00h",
          "+16 Reserved[12]=000000000000000000000000h",
          "+28 ExtAsymCount=00h (0)",
          "+29 ExtHashCount=01h (1)",
          "+30 Reserved[7:0]=00h",
          "+31 Reserved[15:8]=00h",
          "+32 ExtHash[7:0] (E*4)=10h",
          "+33 ExtHash[15:8] (E*4)=11h",
          "+34 ExtHash[23:16] (E*4)=12h",
          "+35 ExtHash[31:24] (E*4)=13h"}},
        {"NEGOTIATE_ALGORITHMS with one Length byte",
         0xE3,
         0,
         0,
         {0x0A},
         start,
         {"+4 Length[15:0] (LE)=0Ah (+1 more)"}},
        {"CHALLENGE with a short nonce",
         0x83,
         0,
         0,
         Bytes(10, 0),
         start,
         {"+4 Nonce[32]=32 bytes (truncated to 10)"}},
        {"GET_CERTIFICATE: nothing behind Length",
         0x82,
         0,
         0,
         {1, 0, 2, 0, 9},
         start,
         {"+4 Offset[7:0] (LE)=01h", "+5 Offset[15:8] (LE)=00h", "+6 Length[7:0] (LE)=02h",
          "+7 Length[15:8] (LE)=00h"}},
        {"GET_MEASUREMENTS with a nonce",
         0xE0,
         1,
         0,
         Bytes(32, 0) + Bytes{3, 9},
         start,
         {"+4 Nonce[32]=32 bytes", "+36 SlotIDParam=03h", "+37 (trailing bytes)[7:0]=09h"}},
        {"GET_MEASUREMENTS without one",
         0xE0,
         0,
         0,
         {3, 9},
         start,
         {"+4 (trailing bytes)[7:0]=03h", "+5 (trailing bytes)[15:8]=09h"}},
        {"FINISH with a signature",
         0xE5,
         1,
         0,
         run(7),
         small,
         {"+4 Signature[7:0] (S=4)=00h", "+5 Signature[15:8] (S=4)=01h", "+6 Signature[23:16] (S=4)=02h",
          "+7 Signature[31:24] (S=4)=03h", "+8 RequesterVerifyData[7:0] (H=2)=04h",
          "+9 RequesterVerifyData[15:8] (H=2)=05h", "+10 (trailing bytes)[7:0]=06h"}},
        {"PSK_EXCHANGE",
         0xE6,
         0,
         0,
         Bytes{1, 0, 1, 0, 2, 0, 0, 0, 0xA1, 0xB1, 0xB2},
         start,
         {"+4 ReqSessionID[7:0] (LE)=01h", "+5 ReqSessionID[15:8] (LE)=00h",
          "+6 PSKHintLength(P)[7:0] (LE)=01h", "+7 PSKHintLength(P)[15:8] (LE)=00h",
          "+8 RequesterContextLength(R)[7:0] (LE)=02h", "+9 RequesterContextLength(R)[15:8] (LE)=00h",
          "+10 OpaqueDataLength[7:0] (LE)=00h", "+11 OpaqueDataLength[15:8] (LE)=00h",
          "+12 PSKHint[7:0] (P)=A1h", "+13 RequesterContext[7:0] (R)=B1h",
          "+14 RequesterContext[15:8] (R)=B2h"}},
        {"PSK_EXCHANGE_RSP with room for the summary hash",
         0x66,
         0,
         0,
         Bytes{1, 0, 0, 0, 32, 0, 0, 0} + Bytes(96, 0),
         psk,
         {"+4 RspSessionID[7:0] (LE)=01h", "+5 RspSessionID[15:8] (LE)=00h", "+6 Reserved[7:0]=00h",
          "+7 Reserved[15:8]=00h", "+8 ResponderContextLength(Q)[7:0] (LE)=20h",
          "+9 ResponderContextLength(Q)[15:8] (LE)=00h", "+10 OpaqueDataLength[7:0] (LE)=00h",
          "+11 OpaqueDataLength[15:8] (LE)=00h", "+12 MeasurementSummaryHash (H=32)=32 bytes",
          "+44 ResponderContext (Q)=32 bytes", "+76 ResponderVerifyData (H=32)=32 bytes"}},
        {"PSK_EXCHANGE_RSP without it",
         0x66,
         0,
         0,
         Bytes{1, 0, 0, 0, 32, 0, 0, 0} + Bytes(64, 0),
         psk,
         {"+4 RspSessionID[7:0] (LE)=01h", "+5 RspSessionID[15:8] (LE)=00h", "+6 Reserved[7:0]=00h",
          "+7 Reserved[15:8]=00h", "+8 ResponderContextLength(Q)[7:0] (LE)=20h",
          "+9 ResponderContextLength(Q)[15:8] (LE)=00h", "+10 OpaqueDataLength[7:0] (LE)=00h",
          "+11 OpaqueDataLength[15:8] (LE)=00h", "+12 ResponderContext (Q)=32 bytes",
          "+44 ResponderVerifyData (H=32)=32 bytes"}},
        {"KEY_EXCHANGE_RSP",
         0x64,
         0,
         0,
         Bytes{1, 2, 3, 4} + Bytes(32, 0) + Bytes(20, 0),
         start,
         {"+4 RspSessionID[7:0] (LE)=01h", "+5 RspSessionID[15:8] (LE)=02h", "+6 MutAuthRequested=03h",
          "+7 SlotIDParam=04h", "+8 RandomData[32]=32 bytes",
          "+40 ExchangeData / MeasSummaryHash / OpaqueData / Signature / VerifyData=20 bytes"}},
        {"VENDOR_DEFINED_REQUEST",
         0xFE,
         0,
         0,
         {3, 0, 2, 0xAA, 0xBB, 3, 0, 1, 2, 3, 9},
         start,
         {"+4 StandardID[7:0]=03h PCISIG", "+5 StandardID[15:8]=00h", "+6 Len=02h (2)",
          "+7 VendorID[7:0] (LE)=AAh", "+8 VendorID[15:8] (LE)=BBh", "+9 ReqLength[7:0] (LE)=03h",
          "+10 ReqLength[15:8] (LE)=00h", "+11 VendorDefinedReqPayload[7:0]=01h",
          "+12 VendorDefinedReqPayload[15:8]=02h", "+13 VendorDefinedReqPayload[23:16]=03h",
          "+14 (trailing bytes)[7:0]=09h"}},
        {"VENDOR_DEFINED_RESPONSE: a high StandardID byte has no name, vendor ID cut",
         0x7E,
         0,
         0,
         {3, 1, 200, 0xAA, 0xBB},
         start,
         {"+4 StandardID[7:0]=03h", "+5 StandardID[15:8]=01h", "+6 Len=C8h (200)",
          "+7 VendorID (LE)=200 bytes (truncated to 2)"}},
        {"VENDOR_DEFINED_RESPONSE of one body byte", 0x7E, 0, 0, {4}, start, {"+4 StandardID[7:0]=04h IANA"}},
        {"ERROR ResponseNotReady",
         0x7F,
         0x42,
         0,
         {1, 0xE0, 5, 7},
         start,
         {"+4 RDTExponent=01h", "+5 RequestCode=E0h GET_MEASUREMENTS", "+6 Token=05h", "+7 RDTM=07h"}},
        {"ERROR with extended data",
         0x7F,
         0x05,
         0,
         {1, 2, 3, 4, 5},
         start,
         {"+4 ExtendedErrorData=0102030405h"}},
        {"ENCAP_RSP_ACK with PayloadType 2",
         0x6B,
         0,
         2,
         {7},
         start,
         {"+4 EncapsulatedRequest[7:0] (SlotID)=07h"}},
        {"HEARTBEAT_ACK trailing bytes", 0x68, 0, 0, run(5), start, {"+4 (trailing bytes)=0001020304h"}},
        {"SUPPORTED_EVENT_TYPES: one Payload row", 0x62, 0, 0, run(16), start, {"+4 Payload=16 bytes"}},
        {"GET_DIGESTS: nothing after the header", 0x81, 0, 0, run(3), start, {}},
    };
    // Whole lists are compared, so a row too many fails as well as a missing one. GET_DIGESTS
    // needs this: three bytes follow its header, yet no row, not even a trailing one, may come
    // out.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, spdmBody(c.code, c.p1, c.p2, c.body, c.c)) << c.name;

    // Capability fields by version: 1.1 ends after Flags.
    const Lines v11 = spdm(Bytes{0x11, 0xE1, 0, 0, 0, 5, 0, 0} + run(12));
    // Four header rows, four single bytes and four Flags bytes make 12 rows. The message has 20
    // bytes, and the last eight get no row in version 1.1. The assertion also guards back(), which
    // must not be called on an empty list.
    ASSERT_EQ(12u, v11.size());
    EXPECT_EQ("+11 Flags[31:24] (LE)=03h", v11.back());
}

// Both helpers return the offset behind what they took, so a layout can pass one call's result on
// as the next call's start. That offset stops at the message length, and a call with nothing to
// show leaves it unchanged and adds no row.
TEST(MCTPSpdm, FieldHelpers) {
    // The byte at offset k is 0Ah + k, so offset 37 holds 2Fh. That makes the values in the
    // expected rows easy to work out.
    const Bytes b = run(40, 0x0A);
    const int len = int(b.size());
    MCTPFieldTable t;
    // Bytes 37 to 39 are the three left of the 16 asked for, so the row shows 2F3031h and 13 more.
    // The result is 40, not 37 + 16 = 53. The row offset is the base 100 plus 37.
    EXPECT_EQ(40, addSpdmBytes(t, b.data(), len, 100, 37, 16, QStringLiteral("X")));
    // A range already in the name is replaced, not added to: "Flags[31:0] (LE)" becomes
    // "Flags[7:0] (LE)" up to "Flags[31:24] (LE)", with the suffix kept behind the new range.
    EXPECT_EQ(4, addSpdmBytes(t, b.data(), len, 100, 0, 4, QStringLiteral("Flags[31:0] (LE)")));
    // A start equal to the length is allowed and counts as having no bytes left.
    EXPECT_EQ(40, addSpdmBytes(t, b.data(), len, 100, 40, 2, QStringLiteral("past the end")));
    EXPECT_EQ(5, addSpdmBytes(t, b.data(), len, 100, 5, 0, QStringLiteral("no bytes")));
    // A field of 17 bytes is too long to be shown in hex and gets its size as text, while the
    // 16-byte field above still shows its bytes. All 17 bytes are there, so the offset moves to 5
    // + 17 = 22.
    EXPECT_EQ(22, addSpdmBytes(t, b.data(), len, 100, 5, 17, QStringLiteral("Long")));
    EXPECT_EQ(40, addSpdmByte(t, b.data(), len, 100, 40, QStringLiteral("missing")));
    // The text after the value comes from the caller as it stands; the helper does not work it
    // out. Byte 2 is 0Ch, which is 12.
    EXPECT_EQ(3, addSpdmByte(t, b.data(), len, 100, 2, QStringLiteral("Count"), QStringLiteral("(12)")));
    // Rows stay in the order of the calls, not of their offsets, so +137 comes first and +102 is
    // there twice. The three calls without bytes leave no gap.
    EXPECT_EQ((Lines{"+137 X=2F3031h (+13 more)", "+100 Flags[7:0] (LE)=0Ah", "+101 Flags[15:8] (LE)=0Bh",
                     "+102 Flags[23:16] (LE)=0Ch", "+103 Flags[31:24] (LE)=0Dh", "+105 Long=17 bytes",
                     "+102 Count=0Ch (12)"}),
              describeRows(t));
    for (const MCTP_BYTE_ROW& row : t)
        EXPECT_EQ("#FFFFFF", row.fields.at(0).colour.toStdString());
}

// The sizes the reassembly takes from NEGOTIATE_ALGORITHMS and ALGORITHMS.
TEST(MCTPSpdm, AlgorithmMasks) {
    // The capture carries no words; it is there to have an instance with a decoder set up. The
    // test then hands messages to that decoder directly.
    Capture cap;
    capture(cap, kMCTPOverSMBusCode, {}, nullptr);
    auto* d = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
    ASSERT_NE(nullptr, d);
    // size is the message length the decoder gets to see. The asym and hash values are raw mask
    // bytes, asym1 holding bits 8 to 15, and s, h, a and e are the expected signature size, hash
    // size and the two extended counts.
    struct Case {
        const char* name;
        int code, size, asym0, asym1, hash0, asymCount, hashCount;
        int s, h, a, e;
    } cases[] = {
        {"asym bit 0", 0xE3, 32, 0x01, 0, 0, 0, 0, 256, 2, 0, 0},
        {"asym bit 1", 0xE3, 32, 0x02, 0, 0, 0, 0, 256, 2, 0, 0},
        {"asym bit 2", 0xE3, 32, 0x04, 0, 0, 0, 0, 384, 2, 0, 0},
        {"asym bit 3", 0xE3, 32, 0x08, 0, 0, 0, 0, 384, 2, 0, 0},
        {"asym bit 4", 0xE3, 32, 0x10, 0, 0, 0, 0, 64, 2, 0, 0},
        {"asym bit 5", 0xE3, 32, 0x20, 0, 0, 0, 0, 512, 2, 0, 0},
        {"asym bit 6", 0xE3, 32, 0x40, 0, 0, 0, 0, 512, 2, 0, 0},
        {"asym bit 7", 0xE3, 32, 0x80, 0, 0, 0, 0, 96, 2, 0, 0},
        {"lowest asym bit decides", 0xE3, 32, 0x90, 0, 0, 0, 0, 64, 2, 0, 0},
        {"bit 8 overrides", 0x63, 36, 0x04, 0x01, 0, 0, 0, 132, 2, 0, 0},
        {"hash bit 0", 0x63, 36, 0, 0, 0x01, 0, 0, 256, 32, 0, 0},
        {"hash bit 1", 0x63, 36, 0, 0, 0x02, 0, 0, 256, 48, 0, 0},
        {"hash bit 2", 0x63, 36, 0, 0, 0x04, 0, 0, 256, 64, 0, 0},
        {"hash bit 3", 0x63, 36, 0, 0, 0x08, 0, 0, 256, 32, 0, 0},
        {"hash bit 4", 0x63, 36, 0, 0, 0x10, 0, 0, 256, 48, 0, 0},
        {"hash bit 5", 0x63, 36, 0, 0, 0x20, 0, 0, 256, 64, 0, 0},
        {"highest hash bit decides, bit 6 ignored", 0x63, 36, 0, 0, 0x49, 0, 0, 256, 32, 0, 0},
        {"counts", 0x63, 36, 0, 0, 0, 3, 4, 256, 2, 3, 4},
        {"too short for the counts", 0xE3, 28, 0x10, 0, 0x02, 3, 4, 64, 48, 1, 1},
        {"too short for the hash mask", 0x63, 16, 0x10, 0, 0x02, 3, 4, 64, 2, 1, 1},
        {"too short for anything", 0x63, 12, 0x10, 0, 0x02, 3, 4, 256, 2, 1, 1},
    };
    // In the first mask byte the lowest set asym bit decides: 90h has bits 4 and 7, and bit 4
    // gives 64. Bit 8 goes before that byte, so 04h with 01h behind it gives 132, not 384. For
    // hashes the highest known bit decides: 49h has bits 0, 3 and 6, and bit 3 gives 32.
    for (const Case& c : cases) {
        // The decoder keeps its sizes from one message to the next, so each case has to start from
        // known ones. A field the message does not settle keeps its start value: 256 with no asym
        // bit set, 2 with no hash bit, and 1 for counts that are cut off.
        d->setSpdmStartup(256, 2, 1, 1);
        const bool negotiate = c.code == 0xE3;
        QByteArray m(c.size + 4, '\0');
        // The asym mask is at 8 in the request and at 12 in the response, where
        // MeasurementHashAlgo comes first. The hash mask follows four bytes later in both. These
        // are the offsets of the rows in the body test, counted from the version byte.
        const int asym = negotiate ? 8 : 12;
        const int counts = negotiate ? 28 : 32;
        m[1] = char(c.code);
        m[asym] = char(c.asym0);
        m[asym + 1] = char(c.asym1);
        m[asym + 4] = char(c.hash0);
        m[counts] = char(c.asymCount);
        m[counts + 1] = char(c.hashCount);
        // The cut decides which fields arrive. A request of 28 bytes has both masks but ends right
        // before the counts, so it gives 64, 48, 1, 1. A response of 16 bytes has the asym mask
        // only, and one of 12 bytes has neither.
        d->trackSpdmAlgorithms(m.left(c.size), c.code);
        const MCTPSpdmContext x = d->spdmContext();
        EXPECT_EQ(c.s, x.signatureSize) << c.name;
        EXPECT_EQ(c.h, x.hashSize) << c.name;
        EXPECT_EQ(c.a, x.extAsymCount) << c.name;
        EXPECT_EQ(c.e, x.extHashCount) << c.name;
    }
}

// A record's detail is cut with the window's newest context; two windows
// keep their own.
TEST(MCTPSpdm, DetailPageUsesItsWindowsNewestContext) {
    // Each instance gets its own decoder, and the SPDM context is kept in the decoder. One shared
    // record list shows that a difference between two pages comes from the context and not from
    // the data.
    PAProtocolInstance a, b;
    a.selectProtocol(kMCTPOverSMBusCode);
    b.selectProtocol(kMCTPOverSMBusCode);
    auto* da = static_cast<cPAMCTP_FWData*>(a.decoder);
    auto* db = static_cast<cPAMCTP_FWData*>(b.decoder);
    PARecordList list;
    PAReportRecord r;
    // FINISH_RSP with 48 verify bytes.
    const QByteArray message = QByteArray::fromHex("05126500 00") + QByteArray(48, '\x11');
    // The raw cell starts with six bytes: 03h, the message size and four zeros. The size has a
    // single byte here; this message has 5 + 48 = 53 bytes, type byte included.
    r.cells.setBytes(MCTPMessageCell::kRaw,
                     QByteArray::fromHex("03") + char(message.size()) + QByteArray(4, '\0') + message);
    list.append(&r);
    // Builds the page of record 0 with the given decoder and checks that the builder reports
    // success, so that a failed build is not taken for a page lacking some text.
    const auto page = [&list](cPAMCTP_FWData* d) {
        QString out;
        EXPECT_TRUE(mctpBuildRecordDetail(d, nullptr, &list, 0, &out));
        return out;
    };
    // With the start-up H of 2, the verify data takes two of the 48 bytes.
    EXPECT_TRUE(page(da).contains(QStringLiteral("ResponderVerifyData[7:0] (H=2)")));
    QByteArray algorithms(36, '\0');
    algorithms[1] = char(0x63);
    algorithms[16] = 0x02; // 48
    // Only the first decoder sees this message. The hash mask is at offset 16 of ALGORITHMS, as in
    // the mask test.
    da->trackSpdmAlgorithms(algorithms, 0x63);
    // The record has not changed since the last page, so the fields must be cut when the page is
    // built and not stored with the record. Now all 48 bytes belong to the verify data, and the
    // next check finds none trailing.
    EXPECT_TRUE(page(da).contains(QStringLiteral("ResponderVerifyData (H=48)")));
    EXPECT_FALSE(page(da).contains(QStringLiteral("(trailing bytes)")));
    EXPECT_TRUE(page(db).contains(QStringLiteral("ResponderVerifyData[7:0] (H=2)")));
    // The start-up values as the settings give them, out-of-range ones replaced.
    db->setSpdmStartup(64, 20, 1, 1);
    // A hash size of 20 is not taken over and the page shows H 2, while 3 below is used as given.
    // The accepted values are therefore not just the 32, 48 and 64 the hash mask can yield.
    EXPECT_TRUE(page(db).contains(QStringLiteral("ResponderVerifyData[7:0] (H=2)")));
    db->setSpdmStartup(64, 3, 1, 1);
    EXPECT_TRUE(page(db).contains(QStringLiteral("ResponderVerifyData[7:0] (H=3)")));

    // A secured message goes to its own decoder.
    PAReportRecord secured;
    // Type 06h, session ID 00000001h, sequence number 1, Length 0034h = 52, then the bytes 00h AAh
    // as application data length and BBh as the one byte of data. The expected text takes 52 from
    // the Length field and 1 from what is really there.
    const QByteArray body = QByteArray::fromHex("06010000000100340000AABB");
    secured.cells.setBytes(MCTPMessageCell::kRaw,
                           QByteArray::fromHex("03") + char(body.size()) + QByteArray(4, '\0') + body);
    list.append(&secured);
    QString out;
    ASSERT_TRUE(mctpBuildRecordDetail(da, nullptr, &list, 1, &out));
    EXPECT_TRUE(out.contains(QStringLiteral("Len=52, 1 bytes (encrypted)"))) << out.toStdString();
}

// The fields of a secured message build up with its length: four bytes for the session ID, two for
// the sequence number, two for Length and two for the application data length. The cases stop at,
// just before or just after these limits.
TEST(MCTPSecured, RowsByBodyLength) {
    // The numbers fit together at the full 60 bytes: Length 0034h is 52, which is the two
    // application length bytes A1h A2h plus the 50 bytes of EEh.
    const Bytes body = Bytes{0x01, 0x00, 0xFF, 0xFF, 0x05, 0x00, 0x34, 0x00, 0xA1, 0xA2} + Bytes(50, 0xEE);
    const Lines session = {"+1 SessionID[7:0]=01", "+2 SessionID[15:8]=00", "+3 SessionID[23:16]=FF",
                           "+4 SessionID[31:24]=FF"};
    const Lines seq = session + Lines{"+5 SeqNum[7:0]=05", "+6 SeqNum[15:8]=00"};
    const Lines length = seq + Lines{"+7 Length[7:0]=34", "+8 Length[15:8]=00"};
    const Lines appLength = length + Lines{"+9 Application Data Length[7:0] (enc-mode, encrypted)=A1",
                                           "+10 Application Data Length[15:8] (enc-mode, encrypted)=A2"};
    // Three bytes are too few for the session ID, so the labels lose their bit ranges. After the
    // session ID or the sequence number a single byte is just Payload. After Length it is already
    // encrypted data, since the application data length needs both its bytes.
    struct Case {
        int len;
        Lines expected;
    } cases[] = {
        {0, {}},
        {3, {"+1 SessionID=01", "+2 SessionID=00", "+3 SessionID=FF"}},
        {4, session},
        {5, session + Lines{"+5 Payload=1 bytes"}},
        {6, seq},
        {7, seq + Lines{"+7 Payload=1 bytes"}},
        {8, length},
        {9, length + Lines{"+9 ApplicationData (+RandomData) + MAC=Len=52, 1 bytes (encrypted)"}},
        {10, appLength},
        {60, appLength + Lines{"+11 ApplicationData (+RandomData) + MAC=Len=52, 50 bytes (encrypted)"}},
    };
    for (const Case& c : cases) {
        MCTPFieldTable t;
        // The buffer is the full 60 bytes in each case and only the length differs, so the decoder
        // has to go by that argument. Reading further would find real values and give extra rows.
        decodeSecuredMessage(t, body.data(), c.len, 1);
        EXPECT_EQ(c.expected, describeRows(t)) << c.len;
        // The first four rows are the session ID and have its colour. The size check is needed for
        // lengths 0 and 3, which give fewer than four rows.
        for (int k = 0; k < t.size() && k < 4; ++k)
            EXPECT_EQ("#FCF3CF", t[k].fields.at(0).colour.toStdString());
    }
}

} // namespace
