/*
 * Expands a compact table of SPDM and secured-message layouts into the field rows used for
 * decoding. A Layout entry stands for one field or a run of fields, and addSpdmRows walks the
 * table, works out the position of each row and asks keyOf and selectorOf for its key and
 * selector. Message offsets share one base, with the SPDM version at 5, the code at 6 and the body
 * from 7, while the AlgStruct rows count from 0 at the start of their structure. Names and value
 * lists are static arrays passed by pointer, so their order must agree with the field numbers and
 * bits of the runs that use them.
 */
#include "plugins/mctp/MctpSpdm.h"

namespace mctp {

// The entry with null names ends the list, and no length is passed along with it, so it must stay
// last. Keys are compared with the whole version byte, major number in the high nibble: 0x12 is
// 1.2.
const MctpValueName kSpdmVersions[] = {{0x10, "SPDM 1.0", "SPDM 1.0"},
                                       {0x11, "SPDM 1.1", "SPDM 1.1"},
                                       {0x12, "SPDM 1.2", "SPDM 1.2"},
                                       {0x13, "SPDM 1.3", "SPDM 1.3"},
                                       {0, nullptr, nullptr}};

// Shared by the AlgStruct rows of NEGOTIATE_ALGORITHMS and ALGORITHMS, so a change here shows in
// both the request and the response.
const MctpValueName kSpdmAlgTypes[] = {{0x02, "DHE", "DHE group"},
                                       {0x03, "AEADCipherSuite", "AEAD cipher suite"},
                                       {0x04, "ReqBaseAsymAlg", "Requester base asym algorithm"},
                                       {0x05, "KeySchedule", "Key schedule"},
                                       {0, nullptr, nullptr}};

namespace {

// Where a row's key and selector come from: a header row's key is its code;
// a body's and an AlgStruct's rows are keyed by message code and field
// number, the ResponseNotReady and secured-message rows by number alone.
enum class Form : uint8_t { Header, Body, Alg, NotReady, Secured };
// A run's rows follow byte by byte, or take one bit each of a single byte,
// from the low bit up or from the high bit down.
enum class Step : uint8_t { Bytes, BitsUp, BitsDown };

// One row of a message layout, or a run of rows numbered on from n.
struct Layout {
    // Decides which of code and n reach the key: a header row ignores n, and the ResponseNotReady
    // and secured rows ignore code.
    Form form;
    uint8_t code;
    // Number of the first row; row i of a run gets n + i. Numbers need not follow byte order:
    // StandardID[15:8] is field 8 but lies between fields 3 and 4.
    uint8_t n;
    uint8_t offset;
    const char* name;         // every row's name, unless names
    const char* const* names; // one name a row
    // At least 1, since a count of 0 would make the entry yield no rows. With names set, that
    // array must hold this many entries.
    uint8_t count;
    Step step;
    uint8_t high, low; // a run of bits starts at high (down) or low (up)
    const MctpValueName* table;
    // Non-zero makes the field cover the bytes after its offset as well, for data whose end the
    // table does not fix.
    uint8_t rest;
    // Bytes covered by a wider field, or 0 where none is given. It agrees with the offset that
    // follows: CertChainHash at 9 with length 32 puts the nonce at 41.
    uint8_t length;
};

// The defaults describe a plain field: one whole byte, no value list, no rest and no length. The
// run helpers start from this and change only what differs.
constexpr Layout row(Form form, uint32_t code, uint32_t n, uint32_t offset, const char* name,
                     uint32_t high = 7, uint32_t low = 0, const MctpValueName* table = nullptr,
                     uint32_t rest = 0, uint32_t length = 0) {
    // These casts narrow silently, so a code, field number, offset or length above 255 would wrap
    // to a wrong row without an error. The largest offset in the table is 111.
    return Layout{form,        uint8_t(code), uint8_t(n),   uint8_t(offset), name,          nullptr,        1,
                  Step::Bytes, uint8_t(high), uint8_t(low), table,           uint8_t(rest), uint8_t(length)};
}
// Shorthand for a body field. It has no parameter for rest, so an open-ended field has to use
// restAt.
constexpr Layout at(uint32_t code, uint32_t n, uint32_t offset, const char* name, uint32_t high = 7,
                    uint32_t low = 0, const MctpValueName* table = nullptr, uint32_t length = 0) {
    return row(Form::Body, code, n, offset, name, high, low, table, 0, length);
}
// A field that matches every following byte as well.
constexpr Layout restAt(uint32_t code, uint32_t n, uint32_t offset, const char* name) {
    // In the table this is used just for the last field of a message, because a later field would
    // fall within the bytes it already covers.
    return row(Form::Body, code, n, offset, name, 7, 0, nullptr, 1);
}
// Gives each row its own name. With Bytes the offset moves on; with the bit steps all rows stay on
// one byte. The GET_CAPABILITIES run of 14 from field 4 at offset 10 ends with field 17 at 23,
// which leaves the fifteenth name for the restAt entry at 24.
constexpr Layout run(uint32_t code, uint32_t n, uint32_t offset, uint32_t count, const char* const* names,
                     Step step = Step::Bytes, uint32_t first = 0) {
    // A bit run starts with high and low both at first, as each row is one bit wide. For Bytes,
    // first is not used and every row keeps the full 7 to 0.
    Layout l =
        step == Step::Bytes ? at(code, n, offset, nullptr) : at(code, n, offset, nullptr, first, first);
    l.names = names;
    l.count = uint8_t(count);
    l.step = step;
    return l;
}
// Leaves names null, so the rows share one name but still get their own numbers and offsets. The
// 12 reserved bytes from field 29 at offset 21 end with field 40 at 32, so the next entry has to
// be field 41 at 33.
constexpr Layout same(uint32_t code, uint32_t n, uint32_t offset, uint32_t count, const char* name) {
    Layout l = at(code, n, offset, name);
    l.count = uint8_t(count);
    return l;
}

// Name i belongs to nonce byte i. Four messages share the array and place it at different offsets:
// 9 in CHALLENGE and GET_MEASUREMENTS, 41 in CHALLENGE_AUTH and 17 in MEASUREMENTS.
const char* const kNonce[32] = {
    "Nonce[0]",  "Nonce[1]",  "Nonce[2]",  "Nonce[3]",  "Nonce[4]",  "Nonce[5]",  "Nonce[6]",  "Nonce[7]",
    "Nonce[8]",  "Nonce[9]",  "Nonce[10]", "Nonce[11]", "Nonce[12]", "Nonce[13]", "Nonce[14]", "Nonce[15]",
    "Nonce[16]", "Nonce[17]", "Nonce[18]", "Nonce[19]", "Nonce[20]", "Nonce[21]", "Nonce[22]", "Nonce[23]",
    "Nonce[24]", "Nonce[25]", "Nonce[26]", "Nonce[27]", "Nonce[28]", "Nonce[29]", "Nonce[30]", "Nonce[31]"};
// The ERROR run takes the first 31 names for offsets 9 to 39. The last one goes to the open-ended
// entry at 40, so every byte from there on is named [31].
const char* const kExtended[32] = {
    "Optional extended data[0]",  "Optional extended data[1]",  "Optional extended data[2]",
    "Optional extended data[3]",  "Optional extended data[4]",  "Optional extended data[5]",
    "Optional extended data[6]",  "Optional extended data[7]",  "Optional extended data[8]",
    "Optional extended data[9]",  "Optional extended data[10]", "Optional extended data[11]",
    "Optional extended data[12]", "Optional extended data[13]", "Optional extended data[14]",
    "Optional extended data[15]", "Optional extended data[16]", "Optional extended data[17]",
    "Optional extended data[18]", "Optional extended data[19]", "Optional extended data[20]",
    "Optional extended data[21]", "Optional extended data[22]", "Optional extended data[23]",
    "Optional extended data[24]", "Optional extended data[25]", "Optional extended data[26]",
    "Optional extended data[27]", "Optional extended data[28]", "Optional extended data[29]",
    "Optional extended data[30]", "Optional extended data[31]"};
// Flags, DataTransferSize and MaxSPDMmsgSize of GET_CAPABILITIES and
// CAPABILITIES, fields 4 to 18.
const char* const kCapabilities[15] = {"CTExponent",
                                       "Reserved",
                                       "Reserved",
                                       "Flags[7:0]",
                                       "Flags[15:8]",
                                       "Flags[23:16]",
                                       "Flags[31:24]",
                                       "DataTransferSize[7:0]",
                                       "DataTransferSize[15:8]",
                                       "DataTransferSize[23:16]",
                                       "DataTransferSize[31:24]",
                                       "MaxSPDMmsgSize[7:0]",
                                       "MaxSPDMmsgSize[15:8]",
                                       "MaxSPDMmsgSize[23:16]",
                                       "MaxSPDMmsgSize[31:24]"};
// Listed from bit 7 down to bit 0 because its run uses BitsDown. Field 7 is bit 7 and field 14 is
// bit 0, so the numbers rise while the bits fall; reordering the names would label the wrong
// algorithms.
const char* const kBaseAsym[8] = {"TPM_ALG_ECDSA_ECC_NIST_P384", "TPM_ALG_RSAPSS_4096", "TPM_ALG_RSASSA_4096",
                                  "TPM_ALG_ECDSA_ECC_NIST_P256", "TPM_ALG_RSAPSS_3072", "TPM_ALG_RSASSA_3072",
                                  "TPM_ALG_RSAPSS_2048",         "TPM_ALG_RSASSA_2048"};
// Listed from bit 0 up, the opposite way to kBaseAsym. Six names cover bits 0 to 5 as fields 20 to
// 25, and bits 7 and 6 of the same byte are the reserved field 19.
const char* const kBaseHash[6] = {"TPM_ALG_SHA_256",  "TPM_ALG_SHA_384",  "TPM_ALG_SHA_512",
                                  "TPM_ALG_SHA3_256", "TPM_ALG_SHA3_384", "TPM_ALG_SHA3_512"};
// Listed from bit 0 up for fields 7 to 14, all at offset 13. This is the low byte of the
// measurement hash word, whose upper three bytes come first in kSelections.
const char* const kMeasurementHash[8] = {
    "Raw Bit Stream Only, M=0", "TPM_ALG_SHA_256, M=32",  "TPM_ALG_SHA_384, M=48",  "TPM_ALG_SHA_512, M=64",
    "TPM_ALG_SHA3_256, M=32",   "TPM_ALG_SHA3_384, M=48", "TPM_ALG_SHA3_512, M=64", "Reserved"};
// Eleven whole bytes in wire order, fields 15 to 25 at offsets 14 to 24. Entry 3,
// BaseAsymSel[7:0], is therefore field 18 at offset 17.
const char* const kSelections[11] = {
    "MeasurementHashAlgo[15:8]", "MeasurementHashAlgo[23:16]", "MeasurementHashAlgo[31:24]",
    "BaseAsymSel[7:0]",          "BaseAsymSel[15:8]",          "BaseAsymSel[23:16]",
    "BaseAsymSel[31:24]",        "BaseHashSel[7:0]",           "BaseHashSel[15:8]",
    "BaseHashSel[23:16]",        "BaseHashSel[31:24]"};
// PSK_EXCHANGE uses all six names, while PSK_EXCHANGE_RSP starts at kPsk + 4 to take the last two,
// so the OpaqueDataLength pair must stay at the end.
const char* const kPsk[6] = {"PSKHintLength[7:0]",          "PSKHintLength[15:8]",
                             "RequesterContextLength[7:0]", "RequesterContextLength[15:8]",
                             "OpaqueDataLength[7:0]",       "OpaqueDataLength[15:8]"};

// Every SPDM and secured-message layout, in table order.
const Layout kSpdmLayouts[] = {
    row(Form::Header, kKeySpdmVersion, 0, 5, "SPDM Version", 7, 0, kSpdmVersions),
    row(Form::Header, 0xB4, 0, 5, "SPDM Minor Version[3:0]", 3, 0),
    row(Form::Header, kKeySpdmCode, 0, 6, "Request Response Code", 7, 0, kSpdmCodes),
    row(Form::Header, 0xB6, 0, 7, "Param1"),
    row(Form::Header, 0xB7, 0, 8, "Param2"),
    row(Form::Header, 0xB8, 0, 9, "SPDM message payload", 7, 0, nullptr, 1),
    // GET_VERSION, VERSION
    at(0x84, 1, 7, "Reserved"),
    restAt(0x84, 2, 8, "Reserved"),
    same(0x04, 1, 7, 3, "Reserved"),
    at(0x04, 4, 10, "VersionNumberEntryCount"),
    at(0x04, 5, 11, "VersionEntry UpdateVer[7:4]/Vozav[3:0]"),
    at(0x04, 6, 12, "VersionEntry Major[7:4]/Minor[3:0]"),
    // GET_CAPABILITIES, CAPABILITIES
    at(0xE1, 1, 7, "Param1"),
    at(0xE1, 2, 8, "Param2"),
    at(0xE1, 3, 9, "Reserved"),
    run(0xE1, 4, 10, 14, kCapabilities),
    restAt(0xE1, 18, 24, kCapabilities[14]),
    same(0x61, 1, 7, 3, "Reserved"),
    run(0x61, 4, 10, 14, kCapabilities),
    restAt(0x61, 18, 24, kCapabilities[14]),
    // NEGOTIATE_ALGORITHMS
    at(0xE3, 1, 7, "Param1 (NumberOfAlgStructTables)"),
    at(0xE3, 2, 8, "Param2"),
    at(0xE3, 3, 9, "Length[7:0]"),
    at(0xE3, 4, 10, "Length[15:8]"),
    at(0xE3, 5, 11, "MeasurementSpecification"),
    at(0xE3, 6, 12, "Reserved (OtherParamsSupport [1.2+])"),
    run(0xE3, 7, 13, 8, kBaseAsym, Step::BitsDown, 7),
    at(0xE3, 15, 14, "BaseAsymAlgo_1", 7, 1),
    at(0xE3, 16, 14, "TPM_ALG_ECDSA_ECC_NIST_P521", 0, 0),
    at(0xE3, 17, 15, "BaseAsymAlgo_2"),
    at(0xE3, 18, 16, "BaseAsymAlgo_3"),
    at(0xE3, 19, 17, "Reserved", 7, 6),
    run(0xE3, 20, 17, 6, kBaseHash, Step::BitsUp, 0),
    at(0xE3, 26, 18, "BaseHashAlgo_1"),
    at(0xE3, 27, 19, "BaseHashAlgo_2"),
    at(0xE3, 28, 20, "BaseHashAlgo_3"),
    same(0xE3, 29, 21, 12, "Reserved"),
    at(0xE3, 41, 33, "ExtAsymCount"),
    at(0xE3, 42, 34, "ExtHashCount"),
    same(0xE3, 43, 35, 2, "Reserved"),
    at(0xE3, 45, 37, "ExtAsym", 7, 0, nullptr, 16),
    at(0xE3, 46, 53, "ExtHash", 7, 0, nullptr, 16),
    row(Form::Alg, 0xE3, 1, 0, "AlgType", 7, 0, kSpdmAlgTypes),
    row(Form::Alg, 0xE3, 2, 1, "FixedAlgCount", 7, 4),
    row(Form::Alg, 0xE3, 3, 1, "ExtAlgCount", 3, 0),
    row(Form::Alg, 0xE3, 4, 2, "AlgSupported", 7, 0, nullptr, 0, 2),
    row(Form::Alg, 0xE3, 5, 4, "AlgExternal"),
    // ALGORITHMS
    at(0x63, 1, 7, "Param1 (NumberOfAlgStructTables)"),
    at(0x63, 2, 8, "Reserved"),
    at(0x63, 3, 9, "Length[7:0]"),
    at(0x63, 4, 10, "Length[15:8]"),
    at(0x63, 5, 11, "MeasurementSpecificationSel"),
    at(0x63, 6, 12, "Reserved"),
    run(0x63, 7, 13, 8, kMeasurementHash, Step::BitsUp, 0),
    run(0x63, 15, 14, 11, kSelections),
    same(0x63, 26, 25, 12, "Reserved"),
    at(0x63, 38, 37, "ExtAsymSelCount"),
    at(0x63, 39, 38, "ExtHashSelCount"),
    same(0x63, 40, 39, 2, "Reserved"),
    at(0x63, 42, 41, "ExtAsymSel", 7, 0, nullptr, 16),
    at(0x63, 43, 57, "ExtHashSel", 7, 0, nullptr, 16),
    row(Form::Alg, 0x63, 1, 0, "AlgType", 7, 0, kSpdmAlgTypes),
    row(Form::Alg, 0x63, 2, 1, "FixedAlgCount", 7, 4),
    row(Form::Alg, 0x63, 3, 1, "ExtAlgCount", 3, 0),
    row(Form::Alg, 0x63, 4, 2, "AlgSupported", 7, 0, nullptr, 0, 2),
    row(Form::Alg, 0x63, 5, 4, "AlgExternal"),
    // GET_DIGESTS, DIGESTS, GET_CERTIFICATE, CERTIFICATE
    at(0x81, 1, 7, "Reserved"),
    restAt(0x81, 2, 8, "Reserved"),
    at(0x01, 1, 7, "Reserved"),
    at(0x01, 2, 8, "Param2"),
    at(0x01, 3, 9, "Digest", 7, 0, nullptr, 32),
    at(0x82, 1, 7, "Param1"),
    at(0x82, 2, 8, "Reserved"),
    at(0x82, 3, 9, "Offset[7:0]"),
    at(0x82, 4, 10, "Offset[15:8]"),
    at(0x82, 5, 11, "Length[7:0]"),
    at(0x82, 6, 12, "Length[15:8]"),
    at(0x02, 1, 7, "Param1"),
    at(0x02, 2, 8, "Reserved"),
    at(0x02, 3, 9, "PortionLength[7:0]"),
    at(0x02, 4, 10, "PortionLength[15:8]"),
    at(0x02, 5, 11, "RemainderLength[7:0]"),
    at(0x02, 6, 12, "RemainderLength[15:8]"),
    restAt(0x02, 7, 13, "CertChain"),
    // CHALLENGE, CHALLENGE_AUTH
    at(0x83, 1, 7, "Param1"),
    at(0x83, 2, 8, "Param2"),
    run(0x83, 3, 9, 32, kNonce),
    at(0x03, 1, 7, "Param1"),
    at(0x03, 2, 8, "Param2"),
    at(0x03, 3, 9, "CertChainHash", 7, 0, nullptr, 32),
    run(0x03, 4, 41, 32, kNonce),
    at(0x03, 36, 73, "MeasurementSummaryHash", 7, 0, nullptr, 32),
    at(0x03, 37, 105, "OpaqueLength[7:0]"),
    at(0x03, 38, 106, "OpaqueLength[15:8]"),
    at(0x03, 39, 107, "OpaqueData", 7, 0, nullptr, 4),
    at(0x03, 40, 111, "Signature", 7, 0, nullptr, 4),
    // GET_MEASUREMENTS, MEASUREMENTS
    at(0xE0, 1, 7, "Param1"),
    at(0xE0, 2, 8, "Param2"),
    run(0xE0, 3, 9, 32, kNonce),
    restAt(0xE0, 35, 41, "SlotIDParam"),
    at(0x60, 1, 7, "Param1"),
    at(0x60, 2, 8, "Param2"),
    at(0x60, 3, 9, "NumberOfBlocks"),
    at(0x60, 4, 10, "MeasurementRecordLength[7:0]"),
    at(0x60, 5, 11, "MeasurementRecordLength[15:8]"),
    at(0x60, 6, 12, "MeasurementRecordLength[23:16]"),
    at(0x60, 7, 13, "MeasurementRecord", 7, 0, nullptr, 4),
    run(0x60, 8, 17, 32, kNonce),
    at(0x60, 40, 49, "OpaqueLength[7:0]"),
    at(0x60, 41, 50, "OpaqueLength[15:8]"),
    at(0x60, 42, 51, "OpaqueData", 7, 0, nullptr, 4),
    at(0x60, 43, 55, "Signature", 7, 0, nullptr, 4),
    // ERROR and its ResponseNotReady data
    at(0x7F, 1, 7, "Error Code", 7, 0, kSpdmErrors),
    at(0x7F, 2, 8, "Error Data"),
    run(0x7F, 3, 9, 31, kExtended),
    restAt(0x7F, 34, 40, kExtended[31]),
    row(Form::NotReady, 0, 1, 8, "Error Data"),
    row(Form::NotReady, 0, 2, 9, "RDTExponent"),
    row(Form::NotReady, 0, 3, 10, "RequestCode", 7, 0, kSpdmCodes),
    row(Form::NotReady, 0, 4, 11, "Token"),
    row(Form::NotReady, 0, 5, 12, "RDTM"),
    row(Form::NotReady, 0, 6, 13, "Optional extended data", 7, 0, nullptr, 1),
    // Secured message (type 6)
    row(Form::Secured, 0, 1, 5, "SessionID[7:0]"),
    row(Form::Secured, 0, 2, 6, "SessionID[15:8]"),
    row(Form::Secured, 0, 3, 7, "SessionID[23:16]"),
    row(Form::Secured, 0, 4, 8, "SessionID[31:24]"),
    row(Form::Secured, 0, 5, 9, "SeqNum[7:0]"),
    row(Form::Secured, 0, 6, 10, "SeqNum[15:8]"),
    row(Form::Secured, 0, 7, 11, "Length[7:0]"),
    row(Form::Secured, 0, 8, 12, "Length[15:8]"),
    row(Form::Secured, 0, 10, 13, "AppDataLen[7:0] (enc-mode, encrypted)"),
    row(Form::Secured, 0, 11, 14, "AppDataLen[15:8] (enc-mode, encrypted)"),
    row(Form::Secured, 0, 9, 15, "ApplicationData (+RandomData) + MAC", 7, 0, nullptr, 1),
    // RESPOND_IF_READY, VENDOR_DEFINED_REQUEST
    at(0xFF, 1, 7, "RequestCode"),
    restAt(0xFF, 2, 8, "Token"),
    same(0xFE, 1, 7, 2, "Reserved"),
    at(0xFE, 3, 9, "StandardID[7:0]", 7, 0, kSpdmStandards),
    at(0xFE, 8, 10, "StandardID[15:8]"),
    at(0xFE, 4, 11, "Len"),
    at(0xFE, 5, 12, "VendorID", 7, 0, nullptr, 4),
    at(0xFE, 6, 16, "ReqLength[7:0]"),
    at(0xFE, 9, 17, "ReqLength[15:8]"),
    at(0xFE, 7, 18, "VendorDefinedReqPayload", 7, 0, nullptr, 4),
    // KEY_EXCHANGE, KEY_EXCHANGE_RSP, FINISH, FINISH_RSP
    at(0xE4, 1, 7, "Param1 (MeasSummaryHashType)"),
    at(0xE4, 2, 8, "Param2 (SlotID)"),
    at(0xE4, 3, 9, "ReqSessionID[7:0]"),
    at(0xE4, 4, 10, "ReqSessionID[15:8]"),
    at(0xE4, 5, 11, "Reserved (SessionPolicy [1.2+])"),
    at(0xE4, 6, 12, "Reserved"),
    restAt(0xE4, 7, 13, "RandomData / ExchangeData / OpaqueDataLength / OpaqueData"),
    at(0x64, 1, 7, "Param1 (HeartbeatPeriod)"),
    at(0x64, 2, 8, "Param2"),
    at(0x64, 3, 9, "RspSessionID[7:0]"),
    at(0x64, 4, 10, "RspSessionID[15:8]"),
    at(0x64, 5, 11, "MutAuthRequested"),
    at(0x64, 6, 12, "SlotIDParam"),
    restAt(0x64, 7, 13,
           "RandomData / ExchangeData / MeasSummaryHash / Opaque / Signature / ResponderVerifyData"),
    at(0xE5, 1, 7, "Param1 (SigIncluded)"),
    at(0xE5, 2, 8, "Param2 (SlotID)"),
    restAt(0xE5, 3, 9, "Signature / RequesterVerifyData"),
    at(0x65, 1, 7, "Param1"),
    at(0x65, 2, 8, "Param2"),
    restAt(0x65, 3, 9, "ResponderVerifyData"),
    // PSK_EXCHANGE, PSK_EXCHANGE_RSP, PSK_FINISH
    at(0xE6, 1, 7, "Param1 (MeasSummaryHashType)"),
    at(0xE6, 2, 8, "Param2"),
    at(0xE6, 3, 9, "ReqSessionID[7:0]"),
    at(0xE6, 4, 10, "ReqSessionID[15:8]"),
    run(0xE6, 5, 11, 6, kPsk),
    restAt(0xE6, 11, 17, "PSKHint / RequesterContext / OpaqueData"),
    at(0x66, 1, 7, "Param1 (HeartbeatPeriod)"),
    at(0x66, 2, 8, "Param2"),
    at(0x66, 3, 9, "RspSessionID[7:0]"),
    at(0x66, 4, 10, "RspSessionID[15:8]"),
    same(0x66, 5, 11, 2, "Reserved"),
    at(0x66, 7, 13, "ResponderContextLength[7:0]"),
    at(0x66, 8, 14, "ResponderContextLength[15:8]"),
    run(0x66, 9, 15, 2, kPsk + 4),
    restAt(0x66, 11, 17, "MeasSummaryHash / ResponderContext / OpaqueData / VerifyData"),
    at(0xE7, 1, 7, "Param1"),
    at(0xE7, 2, 8, "Param2"),
    restAt(0xE7, 3, 9, "RequesterVerifyData"),
    // The session messages with their two parameters only
    at(0x67, 1, 7, "Param1"),
    restAt(0x67, 2, 8, "Param2"),
    at(0xE8, 1, 7, "Param1"),
    restAt(0xE8, 2, 8, "Param2"),
    at(0x68, 1, 7, "Param1"),
    restAt(0x68, 2, 8, "Param2"),
    at(0xE9, 1, 7, "Param1 (KeyOperation)"),
    restAt(0xE9, 2, 8, "Param2 (Tag)"),
    at(0x69, 1, 7, "Param1 (KeyOperation)"),
    restAt(0x69, 2, 8, "Param2 (Tag)"),
    at(0xEC, 1, 7, "Param1 (EndSessionAttributes)"),
    restAt(0xEC, 2, 8, "Param2"),
    at(0x6C, 1, 7, "Param1"),
    restAt(0x6C, 2, 8, "Param2"),
    at(0xEA, 1, 7, "Param1"),
    restAt(0xEA, 2, 8, "Param2"),
    // The encapsulated requests and responses
    at(0x6A, 1, 7, "Param1 (Request ID)"),
    at(0x6A, 2, 8, "Param2"),
    restAt(0x6A, 3, 9, "Encapsulated Request"),
    at(0xEB, 1, 7, "Param1 (Request ID)"),
    at(0xEB, 2, 8, "Param2"),
    restAt(0xEB, 3, 9, "Encapsulated Response"),
    at(0x6B, 1, 7, "Param1 (Request ID)"),
    at(0x6B, 2, 8, "Param2 (Payload Type)"),
    restAt(0x6B, 3, 9, "Encapsulated Request"),
    // VENDOR_DEFINED_RESPONSE
    same(0x7E, 1, 7, 2, "Reserved"),
    at(0x7E, 3, 9, "StandardID[7:0]", 7, 0, kSpdmStandards),
    at(0x7E, 8, 10, "StandardID[15:8]"),
    at(0x7E, 4, 11, "Len"),
    at(0x7E, 5, 12, "VendorID", 7, 0, nullptr, 4),
    at(0x7E, 6, 16, "RespLength[7:0]"),
    at(0x7E, 9, 17, "RespLength[15:8]"),
    at(0x7E, 7, 18, "VendorDefinedRespPayload", 7, 0, nullptr, 4),
};

// Takes n apart from the layout because addSpdmRows passes l.n + i for each row of a run. A header
// key does not depend on n, so a header run would repeat one key; the table's header entries are
// all single rows. The secured case breaks out to the final return, which means a new Form without
// a case here would also get a secured key.
uint32_t keyOf(const Layout& l, uint32_t n) {
    switch (l.form) {
    case Form::Header:
        return l.code;
    case Form::Body:
        return spdmKey(l.code, n);
    case Form::Alg:
        return spdmAlgKey(l.code, n);
    case Form::NotReady:
        return spdmNotReadyKey(n);
    case Form::Secured:
        break;
    }
    return securedKey(n);
}

// Depends on the layout alone, so all rows of a run share one selector. Body rows get theirs from
// the message code, and the header and secured rows use the fixed values 5 and 6. As in keyOf, a
// Form with no case would end up at the secured value.
int32_t selectorOf(const Layout& l) {
    switch (l.form) {
    case Form::Header:
        return 5;
    case Form::Body:
        return spdmSelector(l.code);
    case Form::Alg:
        // Puts the message code above a fixed low byte, which keeps the two AlgStruct layouts
        // apart: 0xE3 gives 0xE345 and 0x63 gives 0x6345.
        return int32_t(uint32_t(l.code) << 8 | 0x45);
    case Form::NotReady:
        return kSelectorSpdmNotReady;
    case Form::Secured:
        break;
    }
    return 6;
}

} // namespace

// Hands the rows to FieldRows in table order, and within a run by rising field number. The table
// and its strings have static storage, so a name or value-list pointer kept in a row stays valid
// after the return.
void addSpdmRows(std::vector<MctpFieldRow>& rows) {
    FieldRows f{rows};
    for (const Layout& l : kSpdmLayouts)
        for (uint32_t i = 0; i < l.count; ++i) {
            // Copies of the layout's position, since the entry itself is shared by the whole run.
            // Only one part moves with i, the offset or the bit. For the kBaseAsym run, i = 2
            // gives field 9, still at offset 13, with high and low both 7 - 2 = 5. These are
            // unsigned, so a downward run must not have more than high + 1 rows or the bit number
            // would wrap; eight rows from bit 7 end exactly at 0.
            uint32_t high = l.high, low = l.low;
            int32_t offset = l.offset;
            if (l.step == Step::Bytes)
                offset += int32_t(i);
            else
                high = low = l.step == Step::BitsUp ? l.low + i : l.high - i;
            // The key moves on with i for both kinds of step, so each bit of a split byte has its
            // own field number. The name comes from the run's array when there is one and
            // otherwise from the single shared name; the helpers set one or the other, never
            // neither.
            f.row(keyOf(l, l.n + i), offset, l.names ? l.names[i] : l.name, selectorOf(l), high, low, l.table,
                  l.rest, l.length);
        }
}

} // namespace mctp
