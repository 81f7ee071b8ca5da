// The module's control, CXL and NC-SI names and its address types read from
// the vocabulary it shares with the plug-in: every code gives the text the
// module's own tables gave before they were folded in (copied here as they
// stood).
#include "engine/pa/protocols/mctp/MCTPAddressConfig.h"
#include "engine/pa/protocols/mctp/MCTPControl.h"
#include "engine/pa/protocols/mctp/MCTPCxl.h"
#include "engine/pa/protocols/mctp/MCTPFieldTable.h"
#include "engine/pa/protocols/mctp/MCTPNcsi.h"
#include "engine/pa/protocols/mctp/MCTPPldm.h"

#include <QHash>
#include <QString>
#include <string>
#include <vector>
#include <gtest/gtest.h>

namespace {

// One row of a table that gives a code its text. The tables hold plain literals, and byCode turns
// those used through a hash into QString.
struct Named {
    int code;
    const char* name;
};

// The keys are sparse, so these rows are compared through a hash, in which a code without a row
// gives a null QString. The first four rows stand in kOldCci too with the same text.
const Named kOldFmApi[] = {
    {0x0001, "Identify"},        {0x0002, "BgOpStatus"},        {0x0003, "GetRspMsgLimit"},
    {0x0004, "SetRspMsgLimit"},  {0x5100, "IdentifySwitchDev"}, {0x5101, "GetPhysPortState"},
    {0x5102, "PhysPortControl"}, {0x5103, "SendPPBCfgReq"},     {0x5200, "GetVCSInfo"},
    {0x5201, "BindvPPB"},        {0x5202, "UnbindvPPB"},        {0x5203, "GenerateAEREvent"},
    {0x5300, "TunnelMgmtCmd"},   {0x5301, "SendLDCfgReq"},      {0x5302, "SendLDMemReq"},
    {0x5400, "GetLDInfo"},       {0x5401, "GetLDAllocations"},  {0x5402, "SetLDAllocations"},
};

// Beyond the four rows shared with kOldFmApi the two tables are disjoint: 0x4000 has a name here
// and none there, 0x5100 the reverse.
const Named kOldCci[] = {
    {0x0001, "Identify"},
    {0x0002, "BgOpStatus"},
    {0x0003, "GetRspMsgLimit"},
    {0x0004, "SetRspMsgLimit"},
    {0x0100, "GetEventRecords"},
    {0x0101, "ClearEventRecords"},
    {0x0102, "GetEventIntPolicy"},
    {0x0103, "SetEventIntPolicy"},
    {0x0200, "GetFWInfo"},
    {0x0201, "TransferFW"},
    {0x0202, "ActivateFW"},
    {0x0400, "GetSupportedLogs"},
    {0x0401, "GetLog"},
    {0x4000, "IdentifyMemDev"},
    {0x4100, "GetPartitionInfo"},
    {0x4101, "SetPartitionInfo"},
    {0x4102, "GetLSA"},
    {0x4103, "SetLSA"},
    {0x4200, "GetHealthInfo"},
};

// Contiguous from 0 to 22. CxlNamesAsBefore repeats that last code as its own bound, so a new row
// here needs the bound raised as well.
const Named kOldReturnCodes[] = {
    {0, "Success"},
    {1, "BackgroundCmdStarted"},
    {2, "InvalidInput"},
    {3, "Unsupported"},
    {4, "InternalError"},
    {5, "RetryRequired"},
    {6, "BusyOrRunning"},
    {7, "MediaDisabled"},
    {8, "FWTransferInProgress"},
    {9, "FWTransferOutOfOrder"},
    {10, "FWAuthFailed"},
    {11, "InvalidSlot"},
    {12, "ActivationFailed"},
    {13, "ActivationFailedColdResetReq"},
    {14, "InvalidHandle"},
    {15, "InvalidPhysicalAddr"},
    {16, "InjectPoisonLimitReached"},
    {17, "PermanentMediaFailure"},
    {18, "Aborted"},
    {19, "InvalidSecurityState"},
    {20, "IncorrectPassphrase"},
    {21, "UnsupportedMailboxCmd"},
    {22, "PayloadInvalidLen"},
};

// The texts are neither unique nor uniform, and each must match to the letter. 0x4C01 and 0x4D01
// share one text, while 0x0906 and 0x0A06 differ only in a hyphen against a slash.
const Named kOldReasons[] = {
    {0x0000, "NO_ERROR"},
    {0x0001, "INTERFACE_INIT_REQUIRED"},
    {0x0002, "PARAMETER_INVALID"},
    {0x0003, "CHANNEL_NOT_READY"},
    {0x0004, "PACKAGE_NOT_READY"},
    {0x0005, "INVALID_PAYLOAD_LENGTH"},
    {0x0006, "INFORMATION_NOT_AVAILABLE"},
    {0x0007, "INTERVENTION_REQUIRED"},
    {0x0008, "LINK_CMD_FAILED_HW_ACCESS_ERROR"},
    {0x0009, "COMMAND_TIMEOUT"},
    {0x000A, "SECONDARY_DEVICE_NOT_POWERED"},
    {0x0901, "Set Link Host OS/Driver Conflict"},
    {0x0902, "Set Link Media Conflict"},
    {0x0903, "Set Link Parameter Conflict"},
    {0x0904, "Set Link Power Mode Conflict"},
    {0x0905, "Set Link Speed Conflict"},
    {0x0906, "Link Command Failed-Hardware Access Error"},
    {0x0907, "Set Link SerDes Conflict"},
    {0x0908, "Set Link FEC Conflict"},
    {0x0909, "Set Link EEE Conflict"},
    {0x090A, "Set Link LT Conflict"},
    {0x090B, "Set Link Parallel Detection Conflict"},
    {0x0A06, "Link Command Failed/Hardware Access Error"},
    {0x0B07, "VLAN Tag Is Invalid"},
    {0x0E08, "MAC Address Is Zero"},
    {0x1409, "Independent transmit and receive enable/disable control is not supported"},
    {0x4C01, "Abort Transfer"},
    {0x4C02, "Invalid Data Handle"},
    {0x4C03, "Sequence count error"},
    {0x4C04, "Insufficient Storage"},
    {0x4D01, "Abort Transfer"},
    {0x4D02, "Invalid Handle Value"},
    {0x4D03, "Sequence count error"},
    {0x7FFF, "Unknown/Unsupported Command Type"},
};

// Types 0x0A to 0x6F have no row and so no name. From 0x73 on, oldAen names whole ranges instead
// of single types.
const Named kOldAen[] = {
    {0x00, "Link Status Change"},
    {0x01, "Configuration Required"},
    {0x02, "Host NC Driver Status Change"},
    {0x03, "Delayed Response Ready"},
    {0x04, "InfiniBand Link Status Change"},
    {0x05, "Fibre Channel Link Status Change"},
    {0x06, "Transceiver Event"},
    {0x07, "Request Data Transfer"},
    {0x08, "Partition Link Status Change"},
    {0x09, "Thermal Shutdown Event"},
    {0x70, "Medium Change"},
    {0x71, "Pending PLDM Request"},
    {0x72, "Pending SPDM Request"},
};

// The position is the code, so the order matters: index 0x0A is GetRoutingTableEntries and the
// last index is 0x14.
const char* const kOldCommands[] = {"Reserved",
                                    "SetEndpointID",
                                    "GetEndpointID",
                                    "GetEndpointUUID",
                                    "GetMCTPVersionSupport",
                                    "GetMessageTypeSupport",
                                    "GetVendorMessageSupport",
                                    "ResolveEndpointID",
                                    "AllocateEndpointIDs",
                                    "RoutingInfoUpdate",
                                    "GetRoutingTableEntries",
                                    "PrepareForEndpointDiscovery",
                                    "EndpointDiscovery",
                                    "DiscoveryNotify",
                                    "GetNetworkID",
                                    "QueryHop",
                                    "ResolveUUID",
                                    "QueryRateLimit",
                                    "RequestTxRateLimit",
                                    "UpdateRateLimit",
                                    "QuerySupportedInterfaces"};
// Indexed by code. oldCompletion writes the length, 6, as a literal, so the two change together.
const char* const kOldCompletions[] = {"SUCCESS",
                                       "ERROR",
                                       "ERROR_INVALID_DATA",
                                       "ERROR_INVALID_LENGTH",
                                       "ERROR_NOT_READY",
                                       "ERROR_UNSUPPORTED_CMD"};
// Indexed by code, with the last index, 4, written out in oldResponse.
const char* const kOldResponses[] = {"COMMAND_COMPLETED", "COMMAND_FAILED", "COMMAND_UNAVAILABLE",
                                     "COMMAND_UNSUPPORTED", "DELAYED_RESPONSE"};

// Taking the array by reference lets the compiler deduce N, so no caller passes a count. If a code
// stood twice, the later row would win, because insert replaces the value.
template <size_t N> QHash<int, QString> byCode(const Named (&table)[N]) {
    QHash<int, QString> h;
    for (const Named& e : table)
        h.insert(e.code, QString::fromLatin1(e.name));
    return h;
}

// The old lookups, as the module wrote them over the tables above.
QString oldCommand(unsigned code) {
    // The bound comes from the array itself: 0x14 is the last code found here and 0x15 falls
    // through to the ranges. The parameter is unsigned, so no negative index can arise.
    if (code < sizeof kOldCommands / sizeof kOldCommands[0])
        return QLatin1String(kOldCommands[code]);
    // The upper range has no end: 0x1FF is TransportSpecific just as 0xF0 is, while 0x15 to 0xEF
    // read Reserved.
    return QLatin1String(code >= 0xF0 ? "TransportSpecific" : "Reserved");
}
QString oldCompletion(int code) {
    // Without the test for zero a negative code would index before the table. As it is, -1 falls
    // through, is below 0x80 and gives Reserved.
    if (code >= 0 && code < 6)
        return QLatin1String(kOldCompletions[code]);
    return QLatin1String(code >= 0x80 ? "COMMAND_SPECIFIC" : "Reserved");
}
QString oldControlCompletion(int command, int code) {
    // Completion code 0x80 depends on the command it answers: only commands 0x04 and 0x09 have a
    // text of their own, and for the others it stays COMMAND_SPECIFIC.
    if (code == 0x80 && command == 0x04)
        return QStringLiteral("message type number not supported");
    if (code == 0x80 && command == 0x09)
        return QStringLiteral("insufficient space in routing table");
    return oldCompletion(code);
}
QString oldResponse(int code) {
    // Only the low sixteen bits count, so 0x10000 reads as COMMAND_COMPLETED and -1 becomes
    // 0xFFFF, an OEM/Vendor Response. After the mask the value cannot be negative, which is why
    // the index below needs only an upper bound.
    code &= 0xFFFF;
    if (code <= 4)
        return QLatin1String(kOldResponses[code]);
    // Codes 5 to 0x7FFF give a null QString, which compares equal to an empty one.
    return code >= 0x8000 ? QStringLiteral("OEM/Vendor Response") : QString();
}
QString oldReason(int code) {
    // Built on the first call and kept, since the test asks for more than a hundred thousand
    // codes.
    static const QHash<int, QString> names = byCode(kOldReasons);
    code &= 0xFFFF;
    return code >= 0x8000 ? QStringLiteral("OEM/Vendor Reason") : names.value(code);
}
QString oldAen(int type) {
    static const QHash<int, QString> names = byCode(kOldAen);
    // The type is not masked, unlike the codes in oldResponse and oldReason: 0x100 and above, and
    // negative types, must come out without a name.
    if (type >= 0x80 && type <= 0xFF)
        return QStringLiteral("OEM AEN");
    // Starts right after the table's last row, 0x72, and ends right below the OEM range.
    if (type >= 0x73 && type <= 0x7F)
        return QStringLiteral("Transport-specific AEN");
    return names.value(type);
}

} // namespace

// The loops run past one byte, so a lookup that cut its code to eight bits would show: 0x101 must
// be TransportSpecific and not SetEndpointID.
TEST(MCTPNames, ControlNamesAsBefore) {
    for (unsigned code = 0; code <= 0x1FF; ++code)
        ASSERT_EQ(controlCommandName(code), oldCommand(code)) << code;
    for (int code = -2; code <= 0x1FF; ++code)
        ASSERT_EQ(completionCodeName(code), oldCompletion(code)) << code;
    // Goes through all 65,536 pairs, so a special text leaking to another command is caught too.
    for (int command = 0; command <= 0xFF; ++command)
        for (int code = 0; code <= 0xFF; ++code)
            ASSERT_EQ(controlCompletionName(command, code), oldControlCompletion(command, code))
                << command << " " << code;
}

TEST(MCTPNames, CxlNamesAsBefore) {
    const QHash<int, QString> fmApi = byCode(kOldFmApi), cci = byCode(kOldCci), rc = byCode(kOldReturnCodes);
    // Running beyond sixteen bits shows that opcodes are not masked: 0x10001 must have no name,
    // although 0x0001 is Identify.
    for (int opcode = -1; opcode <= 0x1FFFF; ++opcode) {
        ASSERT_EQ(cxlFmApiCommandName(opcode), fmApi.value(opcode)) << opcode;
        ASSERT_EQ(cxlCciCommandName(opcode), cci.value(opcode)) << opcode;
    }
    for (unsigned code = 0; code <= 0x1FFFF; ++code)
        ASSERT_EQ(cxlReturnCodeName(code), code <= 22 ? rc.value(int(code)) : QString()) << code;
    // As a signed int this value is -1, which would pass a check for at most 22. It must have no
    // name.
    EXPECT_EQ(cxlReturnCodeName(0xFFFFFFFFu), QString());
}

TEST(MCTPNames, NcsiNamesAsBefore) {
    // Covers the sixteen-bit range twice, so the second round proves the mask: 0x14C01 must give
    // the text of 0x4C01.
    for (int code = -1; code <= 0x1FFFF; ++code) {
        ASSERT_EQ(ncsiResponseCodeName(code), oldResponse(code)) << code;
        ASSERT_EQ(ncsiReasonCodeName(code), oldReason(code)) << code;
    }
    for (int type = -1; type <= 0x1FF; ++type)
        ASSERT_EQ(ncsiAenTypeName(type), oldAen(type)) << type;
}

// The ranges are pinned by the written file's tests; between and past them
// no address has a default, and only the eight MCTP words count.
TEST(MCTPNames, AddressTypesBeyondTheRanges) {
    // No default is a null pointer here, not an empty string, so a caller has to test for it
    // before using the text.
    for (int a : {-1, 0x00, 0x2B, 0x4C, 0x7B, 0x80, 0xFF, 0x100})
        EXPECT_EQ(mctpDefaultAddressType(a), nullptr) << a;
    for (const char* type :
         {"Control", "PLDM", "NCSI", "ETHERNET", "NVME", "SPDM", "VENDOR_PCI", "VENDOR_IANA"})
        EXPECT_TRUE(mctpIsMctpAddressType(QLatin1String(type))) << type;
    // The match is exact and takes case into account: "control" is refused although "Control" is
    // accepted, and so is an empty word.
    for (const char* type : {"Reserved", "StaticI2C", "control", ""})
        EXPECT_FALSE(mctpIsMctpAddressType(QLatin1String(type))) << type;
}

// The control and PLDM headers take their names and widths from the header
// fields the plug-in's rows read too: each as the module's diagram gave it.
TEST(MCTPNames, MessageHeadersAsBefore) {
    // Holds std::string because gtest prints it as readable text when a comparison fails.
    struct Field {
        std::string label, name;
        int bits;
    };
    // Flattens the table to one entry per field, each repeating its row's label. The first header
    // byte thus gives four entries labelled +1, of 1, 1, 1 and 5 bits.
    const auto fields = [](const MCTPFieldTable& t) {
        std::vector<Field> out;
        for (const MCTP_BYTE_ROW& row : t)
            for (const MCTP_FIELD& f : row.fields)
                out.push_back({row.label.toStdString(), f.name.toStdString(), f.bits});
        return out;
    };
    const auto expect = [](const std::vector<Field>& got, const std::vector<Field>& want) {
        // A fatal assertion leaves only this lambda, not the test. It keeps the loop below from
        // indexing past the shorter list.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].label, want[i].label) << i;
            EXPECT_EQ(got[i].name, want[i].name) << i;
            EXPECT_EQ(got[i].bits, want[i].bits) << want[i].name;
        }
    };
    MCTPFieldTable control;
    // A response to command 0x02 with completion code 0 and three bytes of data. The seventh byte,
    // 0x55, lies beyond those and must come out as Payload at +7.
    const quint8 getEidResponse[] = {0x01, 0x02, 0x00, 0x0B, 0x00, 0x00, 0x55};
    decodeControlMessage(control, getEidResponse, int(sizeof getEidResponse), 1);
    std::vector<Field> got = fields(control);
    // Keeps the header's six fields, drops the response data between, and then adds the last
    // field, so the expected list stays independent of how that data is laid out.
    got.resize(6);
    got.push_back(fields(control).back());
    expect(got, {{"+1", "Rq", 1},
                 {"+1", "D", 1},
                 {"+1", "rsvd", 1},
                 {"+1", "Instance ID", 5},
                 {"+2", "Command Code", 8},
                 {"+3", "Completion Code", 8},
                 {"+7", "Payload", 8}});
    MCTPFieldTable pldm;
    // The second byte, 0x3F, splits into a two-bit Hdr Ver of 0 and a six-bit PLDM Type of 0x3F.
    // The two bytes after the completion code share one Payload row, labelled with the first of
    // them, +5.
    const quint8 oemResponse[] = {0x01, 0x3F, 0x99, 0x00, 0xAA, 0xBB};
    decodePldmMessage(pldm, oemResponse, int(sizeof oemResponse), 1);
    got = fields(pldm);
    // Eight header fields: four in the first byte, two in the second, then the command and
    // completion codes.
    got.resize(8);
    got.push_back(fields(pldm).back());
    expect(got, {{"+1", "Rq", 1},
                 {"+1", "D", 1},
                 {"+1", "rsvd", 1},
                 {"+1", "Instance ID", 5},
                 {"+2", "Hdr Ver", 2},
                 {"+2", "PLDM Type", 6},
                 {"+3", "Command Code", 8},
                 {"+4", "Completion Code", 8},
                 {"+5", "Payload", 8}});
}
