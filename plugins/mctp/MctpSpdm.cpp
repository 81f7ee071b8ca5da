#include "plugins/mctp/MctpSpdm.h"

namespace mctp {

const MctpValueName kSpdmVersions[] = {{0x10, "SPDM 1.0", "SPDM 1.0"},
                                       {0x11, "SPDM 1.1", "SPDM 1.1"},
                                       {0x12, "SPDM 1.2", "SPDM 1.2"},
                                       {0x13, "SPDM 1.3", "SPDM 1.3"},
                                       {0, nullptr, nullptr}};

const MctpValueName kSpdmAlgTypes[] = {{0x02, "DHE", "DHE group"},
                                       {0x03, "AEADCipherSuite", "AEAD cipher suite"},
                                       {0x04, "ReqBaseAsymAlg", "Requester base asym algorithm"},
                                       {0x05, "KeySchedule", "Key schedule"},
                                       {0, nullptr, nullptr}};

namespace {

// The rows of one message body.
struct Body {
    FieldRows& f;
    uint32_t code;
    Body& at(uint32_t n, int32_t offset, const char* name, uint32_t high = 7, uint32_t low = 0,
             const MctpValueName* table = nullptr, uint32_t rest = 0, int32_t length = 0) {
        f.row(spdmKey(code, n), offset, name, spdmSelector(code), high, low, table, rest, length);
        return *this;
    }
    Body& rest(uint32_t n, int32_t offset, const char* name) { return at(n, offset, name, 7, 0, nullptr, 1); }
    // Fields n.. at offsets offset.., named "<prefix>[i]".
    Body& indexed(uint32_t n, int32_t offset, int count, const char* const* names) {
        for (int i = 0; i < count; ++i)
            at(n + uint32_t(i), offset + i, names[i]);
        return *this;
    }
    Body& params(const char* p1 = "Param1", const char* p2 = "Param2", bool restAfter = true) {
        at(1, 7, p1);
        return restAfter ? rest(2, 8, p2) : at(2, 8, p2);
    }
};

const char* const kNonce[32] = {
    "Nonce[0]",  "Nonce[1]",  "Nonce[2]",  "Nonce[3]",  "Nonce[4]",  "Nonce[5]",  "Nonce[6]",  "Nonce[7]",
    "Nonce[8]",  "Nonce[9]",  "Nonce[10]", "Nonce[11]", "Nonce[12]", "Nonce[13]", "Nonce[14]", "Nonce[15]",
    "Nonce[16]", "Nonce[17]", "Nonce[18]", "Nonce[19]", "Nonce[20]", "Nonce[21]", "Nonce[22]", "Nonce[23]",
    "Nonce[24]", "Nonce[25]", "Nonce[26]", "Nonce[27]", "Nonce[28]", "Nonce[29]", "Nonce[30]", "Nonce[31]"};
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
void capabilities(Body b) {
    static const char* const kNames[15] = {"CTExponent",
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
    b.indexed(4, 10, 14, kNames).rest(18, 24, kNames[14]);
}

void algStruct(FieldRows& f, uint32_t code) {
    const int32_t sel = int32_t((code & 0xFF) << 8 | 0x45);
    f.row(spdmAlgKey(code, 1), 0, "AlgType", sel, 7, 0, kSpdmAlgTypes)
        .row(spdmAlgKey(code, 2), 1, "FixedAlgCount", sel, 7, 4)
        .row(spdmAlgKey(code, 3), 1, "ExtAlgCount", sel, 3, 0)
        .row(spdmAlgKey(code, 4), 2, "AlgSupported", sel, 7, 0, nullptr, 0, 2)
        .row(spdmAlgKey(code, 5), 4, "AlgExternal", sel);
}

void vendorDefined(FieldRows& f, uint32_t code, const char* low, const char* high, const char* payload) {
    Body{f, code}
        .at(1, 7, "Reserved")
        .at(2, 8, "Reserved")
        .at(3, 9, "StandardID[7:0]", 7, 0, kSpdmStandards)
        .at(8, 10, "StandardID[15:8]")
        .at(4, 11, "Len")
        .at(5, 12, "VendorID", 7, 0, nullptr, 0, 4)
        .at(6, 16, low)
        .at(9, 17, high)
        .at(7, 18, payload, 7, 0, nullptr, 0, 4);
}

} // namespace

void addSpdmRows(std::vector<MctpFieldRow>& rows) {
    FieldRows f{rows};
    f.row(kKeySpdmVersion, 5, "SPDM Version", 5, 7, 0, kSpdmVersions)
        .row(0xB4, 5, "SPDM Minor Version[3:0]", 5, 3, 0)
        .row(kKeySpdmCode, 6, "Request Response Code", 5, 7, 0, kSpdmCodes)
        .row(0xB6, 7, "Param1", 5)
        .row(0xB7, 8, "Param2", 5)
        .row(0xB8, 9, "SPDM message payload", 5, 7, 0, nullptr, 1);

    Body{f, 0x84}.at(1, 7, "Reserved").rest(2, 8, "Reserved");
    Body{f, 0x04}
        .at(1, 7, "Reserved")
        .at(2, 8, "Reserved")
        .at(3, 9, "Reserved")
        .at(4, 10, "VersionNumberEntryCount")
        .at(5, 11, "VersionEntry UpdateVer[7:4]/Vozav[3:0]")
        .at(6, 12, "VersionEntry Major[7:4]/Minor[3:0]");
    Body getCaps{f, 0xE1};
    getCaps.at(1, 7, "Param1").at(2, 8, "Param2").at(3, 9, "Reserved");
    capabilities(getCaps);
    Body caps{f, 0x61};
    caps.at(1, 7, "Reserved").at(2, 8, "Reserved").at(3, 9, "Reserved");
    capabilities(caps);

    {
        Body b{f, 0xE3};
        b.at(1, 7, "Param1 (NumberOfAlgStructTables)")
            .at(2, 8, "Param2")
            .at(3, 9, "Length[7:0]")
            .at(4, 10, "Length[15:8]")
            .at(5, 11, "MeasurementSpecification")
            .at(6, 12, "Reserved (OtherParamsSupport [1.2+])");
        static const char* const kAsym[8] = {"TPM_ALG_ECDSA_ECC_NIST_P384", "TPM_ALG_RSAPSS_4096",
                                             "TPM_ALG_RSASSA_4096",         "TPM_ALG_ECDSA_ECC_NIST_P256",
                                             "TPM_ALG_RSAPSS_3072",         "TPM_ALG_RSASSA_3072",
                                             "TPM_ALG_RSAPSS_2048",         "TPM_ALG_RSASSA_2048"};
        for (uint32_t i = 0; i < 8; ++i)
            b.at(7 + i, 13, kAsym[i], 7 - i, 7 - i);
        b.at(15, 14, "BaseAsymAlgo_1", 7, 1)
            .at(16, 14, "TPM_ALG_ECDSA_ECC_NIST_P521", 0, 0)
            .at(17, 15, "BaseAsymAlgo_2")
            .at(18, 16, "BaseAsymAlgo_3")
            .at(19, 17, "Reserved", 7, 6);
        static const char* const kHash[6] = {"TPM_ALG_SHA_256",  "TPM_ALG_SHA_384",  "TPM_ALG_SHA_512",
                                             "TPM_ALG_SHA3_256", "TPM_ALG_SHA3_384", "TPM_ALG_SHA3_512"};
        for (uint32_t i = 0; i < 6; ++i)
            b.at(20 + i, 17, kHash[i], i, i);
        b.at(26, 18, "BaseHashAlgo_1").at(27, 19, "BaseHashAlgo_2").at(28, 20, "BaseHashAlgo_3");
        for (uint32_t i = 0; i < 12; ++i)
            b.at(29 + i, 21 + int32_t(i), "Reserved");
        b.at(41, 33, "ExtAsymCount")
            .at(42, 34, "ExtHashCount")
            .at(43, 35, "Reserved")
            .at(44, 36, "Reserved")
            .at(45, 37, "ExtAsym", 7, 0, nullptr, 0, 16)
            .at(46, 53, "ExtHash", 7, 0, nullptr, 0, 16);
        algStruct(f, 0xE3);
    }
    {
        Body b{f, 0x63};
        b.at(1, 7, "Param1 (NumberOfAlgStructTables)")
            .at(2, 8, "Reserved")
            .at(3, 9, "Length[7:0]")
            .at(4, 10, "Length[15:8]")
            .at(5, 11, "MeasurementSpecificationSel")
            .at(6, 12, "Reserved");
        static const char* const kMeas[8] = {"Raw Bit Stream Only, M=0", "TPM_ALG_SHA_256, M=32",
                                             "TPM_ALG_SHA_384, M=48",    "TPM_ALG_SHA_512, M=64",
                                             "TPM_ALG_SHA3_256, M=32",   "TPM_ALG_SHA3_384, M=48",
                                             "TPM_ALG_SHA3_512, M=64",   "Reserved"};
        for (uint32_t i = 0; i < 8; ++i)
            b.at(7 + i, 13, kMeas[i], i, i);
        static const char* const kSel[11] = {
            "MeasurementHashAlgo[15:8]", "MeasurementHashAlgo[23:16]", "MeasurementHashAlgo[31:24]",
            "BaseAsymSel[7:0]",          "BaseAsymSel[15:8]",          "BaseAsymSel[23:16]",
            "BaseAsymSel[31:24]",        "BaseHashSel[7:0]",           "BaseHashSel[15:8]",
            "BaseHashSel[23:16]",        "BaseHashSel[31:24]"};
        b.indexed(15, 14, 11, kSel);
        for (uint32_t i = 0; i < 12; ++i)
            b.at(26 + i, 25 + int32_t(i), "Reserved");
        b.at(38, 37, "ExtAsymSelCount")
            .at(39, 38, "ExtHashSelCount")
            .at(40, 39, "Reserved")
            .at(41, 40, "Reserved")
            .at(42, 41, "ExtAsymSel", 7, 0, nullptr, 0, 16)
            .at(43, 57, "ExtHashSel", 7, 0, nullptr, 0, 16);
        algStruct(f, 0x63);
    }

    Body{f, 0x81}.at(1, 7, "Reserved").rest(2, 8, "Reserved");
    Body{f, 0x01}.at(1, 7, "Reserved").at(2, 8, "Param2").at(3, 9, "Digest", 7, 0, nullptr, 0, 32);
    Body{f, 0x82}
        .at(1, 7, "Param1")
        .at(2, 8, "Reserved")
        .at(3, 9, "Offset[7:0]")
        .at(4, 10, "Offset[15:8]")
        .at(5, 11, "Length[7:0]")
        .at(6, 12, "Length[15:8]");
    Body{f, 0x02}
        .at(1, 7, "Param1")
        .at(2, 8, "Reserved")
        .at(3, 9, "PortionLength[7:0]")
        .at(4, 10, "PortionLength[15:8]")
        .at(5, 11, "RemainderLength[7:0]")
        .at(6, 12, "RemainderLength[15:8]")
        .rest(7, 13, "CertChain");
    Body{f, 0x83}.at(1, 7, "Param1").at(2, 8, "Param2").indexed(3, 9, 32, kNonce);
    Body{f, 0x03}
        .at(1, 7, "Param1")
        .at(2, 8, "Param2")
        .at(3, 9, "CertChainHash", 7, 0, nullptr, 0, 32)
        .indexed(4, 41, 32, kNonce)
        .at(36, 73, "MeasurementSummaryHash", 7, 0, nullptr, 0, 32)
        .at(37, 105, "OpaqueLength[7:0]")
        .at(38, 106, "OpaqueLength[15:8]")
        .at(39, 107, "OpaqueData", 7, 0, nullptr, 0, 4)
        .at(40, 111, "Signature", 7, 0, nullptr, 0, 4);
    Body{f, 0xE0}.at(1, 7, "Param1").at(2, 8, "Param2").indexed(3, 9, 32, kNonce).rest(35, 41, "SlotIDParam");
    Body{f, 0x60}
        .at(1, 7, "Param1")
        .at(2, 8, "Param2")
        .at(3, 9, "NumberOfBlocks")
        .at(4, 10, "MeasurementRecordLength[7:0]")
        .at(5, 11, "MeasurementRecordLength[15:8]")
        .at(6, 12, "MeasurementRecordLength[23:16]")
        .at(7, 13, "MeasurementRecord", 7, 0, nullptr, 0, 4)
        .indexed(8, 17, 32, kNonce)
        .at(40, 49, "OpaqueLength[7:0]")
        .at(41, 50, "OpaqueLength[15:8]")
        .at(42, 51, "OpaqueData", 7, 0, nullptr, 0, 4)
        .at(43, 55, "Signature", 7, 0, nullptr, 0, 4);
    Body{f, 0x7F}
        .at(1, 7, "Error Code", 7, 0, kSpdmErrors)
        .at(2, 8, "Error Data")
        .indexed(3, 9, 31, kExtended)
        .rest(34, 40, kExtended[31]);
    f.row(spdmNotReadyKey(1), 8, "Error Data", kSelectorSpdmNotReady)
        .row(spdmNotReadyKey(2), 9, "RDTExponent", kSelectorSpdmNotReady)
        .row(spdmNotReadyKey(3), 10, "RequestCode", kSelectorSpdmNotReady, 7, 0, kSpdmCodes)
        .row(spdmNotReadyKey(4), 11, "Token", kSelectorSpdmNotReady)
        .row(spdmNotReadyKey(5), 12, "RDTM", kSelectorSpdmNotReady)
        .row(spdmNotReadyKey(6), 13, "Optional extended data", kSelectorSpdmNotReady, 7, 0, nullptr, 1);
    f.row(securedKey(1), 5, "SessionID[7:0]", 6)
        .row(securedKey(2), 6, "SessionID[15:8]", 6)
        .row(securedKey(3), 7, "SessionID[23:16]", 6)
        .row(securedKey(4), 8, "SessionID[31:24]", 6)
        .row(securedKey(5), 9, "SeqNum[7:0]", 6)
        .row(securedKey(6), 10, "SeqNum[15:8]", 6)
        .row(securedKey(7), 11, "Length[7:0]", 6)
        .row(securedKey(8), 12, "Length[15:8]", 6)
        .row(securedKey(10), 13, "AppDataLen[7:0] (enc-mode, encrypted)", 6)
        .row(securedKey(11), 14, "AppDataLen[15:8] (enc-mode, encrypted)", 6)
        .row(securedKey(9), 15, "ApplicationData (+RandomData) + MAC", 6, 7, 0, nullptr, 1);
    Body{f, 0xFF}.params("RequestCode", "Token");
    vendorDefined(f, 0xFE, "ReqLength[7:0]", "ReqLength[15:8]", "VendorDefinedReqPayload");
    Body{f, 0xE4}
        .at(1, 7, "Param1 (MeasSummaryHashType)")
        .at(2, 8, "Param2 (SlotID)")
        .at(3, 9, "ReqSessionID[7:0]")
        .at(4, 10, "ReqSessionID[15:8]")
        .at(5, 11, "Reserved (SessionPolicy [1.2+])")
        .at(6, 12, "Reserved")
        .rest(7, 13, "RandomData / ExchangeData / OpaqueDataLength / OpaqueData");
    Body{f, 0x64}
        .at(1, 7, "Param1 (HeartbeatPeriod)")
        .at(2, 8, "Param2")
        .at(3, 9, "RspSessionID[7:0]")
        .at(4, 10, "RspSessionID[15:8]")
        .at(5, 11, "MutAuthRequested")
        .at(6, 12, "SlotIDParam")
        .rest(7, 13,
              "RandomData / ExchangeData / MeasSummaryHash / Opaque / Signature / ResponderVerifyData");
    Body{f, 0xE5}
        .params("Param1 (SigIncluded)", "Param2 (SlotID)", false)
        .rest(3, 9, "Signature / RequesterVerifyData");
    Body{f, 0x65}.params("Param1", "Param2", false).rest(3, 9, "ResponderVerifyData");
    static const char* const kPsk[8] = {"PSKHintLength[7:0]",          "PSKHintLength[15:8]",
                                        "RequesterContextLength[7:0]", "RequesterContextLength[15:8]",
                                        "OpaqueDataLength[7:0]",       "OpaqueDataLength[15:8]",
                                        "ResponderContextLength[7:0]", "ResponderContextLength[15:8]"};
    Body{f, 0xE6}
        .at(1, 7, "Param1 (MeasSummaryHashType)")
        .at(2, 8, "Param2")
        .at(3, 9, "ReqSessionID[7:0]")
        .at(4, 10, "ReqSessionID[15:8]")
        .indexed(5, 11, 6, kPsk)
        .rest(11, 17, "PSKHint / RequesterContext / OpaqueData");
    Body{f, 0x66}
        .at(1, 7, "Param1 (HeartbeatPeriod)")
        .at(2, 8, "Param2")
        .at(3, 9, "RspSessionID[7:0]")
        .at(4, 10, "RspSessionID[15:8]")
        .at(5, 11, "Reserved")
        .at(6, 12, "Reserved")
        .at(7, 13, kPsk[6])
        .at(8, 14, kPsk[7])
        .at(9, 15, kPsk[4])
        .at(10, 16, kPsk[5])
        .rest(11, 17, "MeasSummaryHash / ResponderContext / OpaqueData / VerifyData");
    Body{f, 0xE7}.params("Param1", "Param2", false).rest(3, 9, "RequesterVerifyData");
    Body{f, 0x67}.params();
    Body{f, 0xE8}.params();
    Body{f, 0x68}.params();
    Body{f, 0xE9}.params("Param1 (KeyOperation)", "Param2 (Tag)");
    Body{f, 0x69}.params("Param1 (KeyOperation)", "Param2 (Tag)");
    Body{f, 0xEC}.params("Param1 (EndSessionAttributes)");
    Body{f, 0x6C}.params();
    Body{f, 0xEA}.params();
    Body{f, 0x6A}.params("Param1 (Request ID)", "Param2", false).rest(3, 9, "Encapsulated Request");
    Body{f, 0xEB}.params("Param1 (Request ID)", "Param2", false).rest(3, 9, "Encapsulated Response");
    Body{f, 0x6B}
        .params("Param1 (Request ID)", "Param2 (Payload Type)", false)
        .rest(3, 9, "Encapsulated Request");
    vendorDefined(f, 0x7E, "RespLength[7:0]", "RespLength[15:8]", "VendorDefinedRespPayload");
}

} // namespace mctp
