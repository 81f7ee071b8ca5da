// The NVMe-MI, CXL and vendor-defined rows of the MCTP byte diagram, their
// name tables, the command naming of their messages and their place on the
// detail page.
#include "MCTPTestSupport.h"

#include "engine/pa/protocols/mctp/MCTPCxl.h"
#include "engine/pa/protocols/mctp/MCTPNvmeMi.h"
#include "engine/pa/protocols/mctp/MCTPOpsRow.h"
#include "engine/pa/protocols/mctp/MCTPRecordDetail.h"
#include "engine/pa/protocols/mctp/MCTPVendorDefined.h"
#include "engine/pa/protocols/mctp/cMCTPParam.h"
#include "engine/pa/protocols/mctp/cPAMCTP_FWData.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace mctptest;

namespace {

[[maybe_unused]] const bool kMCTPManagementMessageRegistered = (registerMCTPOps(), true);

using Decode = PayloadDecode;
using Case = RowCase;

Decode nvmeMi(bool ic) {
    return [ic](MCTPFieldTable& t, const quint8* b, int n, int o) { decodeNvmeMiMessage(t, b, n, o, ic); };
}

// head cut or filled to total bytes, byte i of the fill being i.
Bytes withTail(Bytes head, int total) {
    head.resize(std::min(head.size(), size_t(total)));
    for (int i = int(head.size()); i < total; ++i)
        head.push_back(quint8(i));
    return head;
}

TEST(MCTPNvmeMi, Messages) {
    const Bytes admin = {0x10, 0x00, 0x00, 0x06, 0x01, 0x34, 0x12};
    const struct {
        bool ic;
        Case c;
    } cases[] = {
        {false, {"empty", {}, 0, {}, {}}},
        {false, {"header byte", {0xC9}, 1, {"+1 ROR=1; NMIMT=09; Rsvd=00; CSI=1"}, {}}},
        {false, {"three bytes", {0x00, 0x03, 0x00}, 3, {"+2 Rsvd=01; MEB=1", "+3 Reserved=00"}, {"+4"}}},
        {false, {"control primitive", {0x00, 0, 0, 0x02}, 4, {"+4 CtrlPrim Opcode=02 (Abort)"}, {}}},
        {false, {"admin opcode", {0x10, 0, 0, 0x02}, 4, {"+4 Opcode=02 (GetLogPage)"}, {}}},
        {false, {"admin abort", {0x10, 0, 0, 0x08}, 4, {"+4 Opcode=08 (Abort)"}, {}}},
        {false, {"MI range name", {0x08, 0, 0, 0x20}, 4, {"+4 Opcode=20 (NVMe-MI Command)"}, {}}},
        {false,
         {"type without layout",
          {0x18, 0, 0, 0x05, 1, 2, 3},
          5,
          {"+4 Opcode=05", "+5 Message Data=3 bytes"},
          {}}},
        {false,
         {"unnamed status",
          {0x88, 0, 0, 0x40, 1, 2, 3, 4, 5},
          8,
          {"+4 Status=40", "+5 Reserved=01", "+7 Reserved=03", "+8 Message Data=2 bytes"},
          {}}},
        {false,
         {"vendor status",
          {0x88, 0, 0, 0xE5, 1, 2},
          5,
          {"+5 Response Data (vendor-specific format)=2 bytes"},
          {"+6"}}},
        {false,
         {"invalid parameter",
          {0x88, 0, 0, 0x04, 0x2D, 0x34, 0x12, 9},
          8,
          {"+4 Status=04 (InvalidParameter)", "+5 PEL Reserved=05; PEL Error Bit=05",
           "+6 PEL Error Byte[7:0]=34", "+7 PEL Error Byte[15:8]=12 (4660)", "+8 Message Data=1 bytes"},
          {}}},
        {false,
         {"control primitive response, no ic",
          {0x80, 0, 0, 0x00, 0x07, 0x34, 0x12, 0xA1, 0xB2, 0xC3, 0xD4},
          11,
          {"+4 Status=00 (Success)", "+5 Tag=07", "+6 CPSR[7:0]=34", "+7 CPSR[15:8]=12 (4660)",
           "+8 MIC[7:0] (CRC32C)=A1", "+11 MIC[31:24]=D4"},
          {}}},
        {true,
         {"control primitive response of 12",
          {0x80, 0, 0, 0, 7, 0x34, 0x12, 1, 2, 3, 4, 5},
          11,
          {},
          {"+12"}}},
        {false, {"control primitive parameter cut", {0x00, 0, 0, 1, 7, 0x34}, 5, {"+5 Tag=07"}, {"+6"}}},
        {true,
         {"MI request too short for its check",
          withTail({0x08}, 17),
          16,
          {"+8 NMD0[7:0]=07", "+11 NMD0[31:24]=0A", "+15 NMD1[31:24]=0E",
           "+16 Request Data=2 bytes (IC=1: incl. 4B MIC trailer)"},
          {"+14 MIC", "+17 MIC"}}},
        {true,
         {"MI request with its check",
          withTail({0x08}, 23),
          20,
          {"+16 Request Data=4 bytes", "+20 MIC[7:0] (CRC32C)=13", "+23 MIC[31:24]=16"},
          {}}},
        {false,
         {"MI request without check", withTail({0x08}, 23), 16, {"+16 Request Data=8 bytes"}, {"+20 MIC"}}},
        {true,
         {"check alone after the header", {0x18, 0, 0, 5, 1, 2, 3, 4}, 8, {"+5 MIC[7:0] (CRC32C)=01"}, {}}},
        {false, {"admin cut in the SQE", withTail(admin, 10), 8, {"+8 SQE Dword 1-5=3 bytes"}, {}}},
        {false,
         {"admin cut in the data offset",
          withTail(admin, 30),
          11,
          {"+5 Command Flags=01", "+7 Controller ID[15:8]=12 (4660)", "+8 SQE Dword 1-5=20 bytes",
           "+28 Data Offset (DOFST)[7:0]=1B", "+30 Data Offset (DOFST)[23:16]=1D"},
          {"+31", "+36"}}},
        {false, {"admin cut in the controller ID", withTail(admin, 6), 5, {"+5 Command Flags=01"}, {"+6"}}},
        {false,
         {"admin whole",
          withTail(admin, 80),
          19,
          {"+35 Data Length (DLEN)[31:24]=22", "+36 Reserved=8 bytes", "+44 SQE Dword 10-15=24 bytes",
           "+68 Request Data=13 bytes"},
          {}}},
        {false,
         {"admin cut in the dword groups",
          withTail(admin, 50),
          18,
          {"+44 SQE Dword 10-15=7 bytes"},
          {"+68"}}},
        {true,
         {"admin completion",
          withTail({0x90, 0, 0, 0}, 24),
          24,
          {"+5 Reserved=04", "+8 CQE Dword 0[7:0]=07", "+12 CQE Dword 1[7:0]=0B", "+16 CQE Dword 3[7:0]=0F",
           "+19 CQE Dword 3[31:24]=12", "+20 Response Data=1 bytes", "+21 MIC[7:0] (CRC32C)=14"},
          {"+16 CQE Dword 2"}}},
        {false,
         {"MI response",
          withTail({0x88, 0, 0, 0}, 9),
          8,
          {"+5 NMRESP[7:0]=04", "+7 NMRESP[23:16]=06", "+8 Response Data=2 bytes"},
          {}}},
        {false,
         {"PCIe request",
          withTail({0x20, 0, 0, 0x01}, 20),
          20,
          {"+4 Opcode=01 (PCIeConfigWrite)", "+5 Reserved=04", "+8 PCIe Request Dword 0[7:0]=07",
           "+19 PCIe Request Dword 2[31:24]=12", "+20 Request Data (REQD)=1 bytes"},
          {}}},
        {false,
         {"PCIe response",
          withTail({0xA0, 0, 0, 0}, 8),
          8,
          {"+7 Reserved=06", "+8 Response Data=1 bytes"},
          {}}},
    };
    for (const auto& k : cases)
        checkRows(nvmeMi(k.ic), k.c);
}

TEST(MCTPNvmeMi, Names) {
    for (int s : {0x08, 0x1F, 0x2B, 0x40, 0xFF})
        EXPECT_TRUE(nvmeMiStatusName(s).isEmpty()) << s;
    EXPECT_EQ(QStringLiteral("SanitizeInProgress"), nvmeMiStatusName(0x2A));
    EXPECT_EQ(QStringLiteral("AccessDenied"), nvmeMiStatusName(0x07));
    const struct {
        int nmimt, opcode;
        const char* name;
    } names[] = {
        {0, 0x04, "Replay"},
        {0, 0xEF, "Control Primitive"},
        {0, 0xF0, "CtrlPrim VendorSpecific"},
        {1, 0x0B, "MEBWrite"},
        {1, 0xBF, "NVMe-MI Command"},
        {1, 0xC0, "NVMe-MI VendorSpecific"},
        {2, 0x86, "GetLBAStatus"},
        {2, 0x03, "NVMe Admin Command"},
        {4, 0x05, "PCIeIOWrite"},
        {4, 0x06, "Reserved"},
        {0, -1, "Control Primitive"},
        {1, -1, "NVMe-MI Command"},
        {2, -1, "NVMe Admin Command"},
        {4, -1, "PCIe Command"},
        {3, 0x00, ""},
        {5, -1, ""},
        {15, 0x01, ""},
    };
    for (const auto& n : names)
        EXPECT_EQ(QLatin1String(n.name), nvmeMiOpcodeName(n.nmimt, n.opcode)) << n.nmimt << " " << n.opcode;
}

Decode cxl(int fmApi) {
    return [fmApi](MCTPFieldTable& t, const quint8* b, int n, int o) { decodeCxlMessage(t, b, n, o, fmApi); };
}

TEST(MCTPCxl, Messages) {
    const Bytes request = {0x00, 0x05, 0x00, 0x00, 0x51, 0x05, 0x00, 0x80, 0, 0, 0, 0};
    const Bytes response = {0x01, 0x05, 0x00, 0x00, 0x40, 0x05, 0x00, 0x00, 0x01, 0x00, 0xAB, 0xCD};
    Bytes coded = response;
    coded[8] = 0x17;
    coded.resize(20, 0xEE);
    const struct {
        int fmApi;
        Case c;
    } cases[] = {
        {1, {"empty", {}, 0, {}, {}}},
        {1,
         {"four bytes",
          {0x00, 0x01, 0x02, 0x03},
          4,
          {"+1 Category=00 (Req)", "+2 Msg Tag=01", "+3 Resv=02", "+4 Command=03"},
          {}}},
        {1,
         {"FM API request",
          request,
          12,
          {"+4 Opcode[7:0]=00 (5100 (IdentifySwitchDev))", "+5 Opcode[15:8]=51",
           "+6 Payload Length[7:0]=05 (len=5)", "+7 Payload Length[15:8]=00",
           "+8 BgOp[23]=1; Resv[22:21]=0; Payload Length[20:16]=0", "+9 Reserved (RC/VendorStatus in Rsp)=00",
           "+12 Reserved (RC/VendorStatus in Rsp)=00"},
          {"+13"}}},
        {0, {"same opcode under CCI", request, 12, {"+4 Opcode[7:0]=00 (5100)"}, {}}},
        {0,
         {"CCI name",
          response,
          12,
          {"+1 Category=01 (Rsp)", "+4 Opcode[7:0]=00 (4000 (IdentifyMemDev))"},
          {}}},
        {1, {"CCI opcode under FM API", response, 12, {"+4 Opcode[7:0]=00 (4000)"}, {}}},
        {0,
         {"response header",
          response,
          12,
          {"+9 Return Code[7:0]=01 (0001 (BackgroundCmdStarted))", "+10 Return Code[15:8]=00",
           "+11 Vendor Status[7:0]=AB", "+12 Vendor Status[15:8]=CD"},
          {}}},
        {0,
         {"response cut inside the return code",
          Bytes(response.begin(), response.begin() + 9),
          8,
          {},
          {"+9"}}},
        {0,
         {"request cut at byte 8",
          Bytes(request.begin(), request.begin() + 9),
          9,
          {"+9 Reserved (RC/VendorStatus in Rsp)=00"},
          {}}},
        {0,
         {"response cut inside the vendor status",
          Bytes(response.begin(), response.begin() + 11),
          10,
          {},
          {"+11"}}},
        {0,
         {"payload length cut",
          Bytes(request.begin(), request.begin() + 7),
          7,
          {"+6 Payload Length=05", "+7 Payload Length=00"},
          {}}},
        {0,
         {"payload length wide",
          {0x00, 0, 0, 0x01, 0x00, 0xFF, 0xFF, 0x7F},
          8,
          {"+4 Opcode[7:0]=01 (0001 (Identify))", "+6 Payload Length[7:0]=FF (len=2097151)",
           "+8 BgOp[23]=0; Resv[22:21]=3; Payload Length[20:16]=31"},
          {}}},
        {0,
         {"unnamed return code and payload",
          coded,
          13,
          {"+9 Return Code[7:0]=17 (0017)", "+13 Payload=8 bytes"},
          {}}},
    };
    for (const auto& k : cases)
        checkRows(cxl(k.fmApi), k.c);
}

TEST(MCTPCxl, Names) {
    EXPECT_EQ(QStringLiteral("Identify"), cxlFmApiCommandName(0x0001));
    EXPECT_EQ(QStringLiteral("Identify"), cxlCciCommandName(0x0001));
    EXPECT_EQ(QStringLiteral("SetLDAllocations"), cxlFmApiCommandName(0x5402));
    EXPECT_TRUE(cxlCciCommandName(0x5402).isEmpty());
    EXPECT_EQ(QStringLiteral("GetHealthInfo"), cxlCciCommandName(0x4200));
    EXPECT_TRUE(cxlFmApiCommandName(0x4200).isEmpty());
    EXPECT_EQ(QStringLiteral("PayloadInvalidLen"), cxlReturnCodeName(22));
    for (unsigned code : {23u, 0x100u, 0xFFFFFFFFu})
        EXPECT_TRUE(cxlReturnCodeName(code).isEmpty()) << code;
}

Decode vendor(int type) {
    return [type](MCTPFieldTable& t, const quint8* b, int n, int o) {
        decodeVendorDefinedMessage(t, b, n, o, type);
    };
}

TEST(MCTPVendorDefined, Identifiers) {
    const struct {
        int type;
        Case c;
    } cases[] = {
        {0x7E, {"empty", {}, 0, {}, {}}},
        {0x7E, {"PCI of one byte", {0x80}, 1, {"+1 Payload=1 bytes"}, {}}},
        {0x7E,
         {"PCI named",
          {0x10, 0xDE, 1, 2, 3, 4, 5, 6, 7, 8},
          3,
          {"+1 PCI Vendor ID[15:8] (0x7E)=10 (10DEh(NVIDIA))", "+2 PCI Vendor ID[7:0]=DE",
           "+3 Payload=8 bytes"},
          {}}},
        {0x7E,
         {"PCI only its own list", {0x01, 0x57}, 2, {"+1 PCI Vendor ID[15:8] (0x7E)=01 (0157h)"}, {"+3"}}},
        {0x7F, {"IANA of three bytes", {0x00, 0x00, 0x01}, 1, {"+1 Payload=3 bytes"}, {}}},
        {0x7F,
         {"IANA named",
          {0x00, 0x00, 0x01, 0x57},
          4,
          {"+1 IANA Enterprise[31:24] (0x7F)=00 (00000157h (BE)(343, Intel))", "+2 IANA Enterprise[23:16]=00",
           "+3 IANA Enterprise[15:8]=01", "+4 IANA Enterprise[7:0]=57"},
          {"+5"}}},
        {0x7F,
         {"IANA unnamed",
          {0x00, 0x00, 0x30, 0x39, 0xAA},
          5,
          {"+1 IANA Enterprise[31:24] (0x7F)=00 (00003039h (BE)(12345))", "+5 Payload=1 bytes"},
          {}}},
        {0x7F,
         {"IANA top bit",
          {0x80, 0x00, 0x00, 0x01},
          4,
          {"+1 IANA Enterprise[31:24] (0x7F)=80 (80000001h (BE)(2147483649))"},
          {}}},
        {0x7F,
         {"IANA only its own list",
          {0x00, 0x00, 0x80, 0x86},
          4,
          {"+1 IANA Enterprise[31:24] (0x7F)=00 (00008086h (BE)(32902))"},
          {}}},
    };
    for (const auto& k : cases)
        checkRows(vendor(k.type), k.c);
}

TEST(MCTPManagementMessages, CommandNaming) {
    const struct {
        int type;
        Bytes body;
        int code;
        const char* name;
    } cases[] = {
        {4, {0x08, 0, 0, 0x01}, 0x101, "NVMSubsysHealthPoll"},
        {4, {0x10, 0, 0, 0x06}, 0x8200, "Identify"},
        {4, {0x88, 0, 0, 0x00}, 0x8100, "NVMe-MI Command"},
        {4, {0x08, 0, 0}, 0x8100, "NVMe-MI Command"},
        {4, {0x18, 0, 0, 0x01}, -1, ""},
        {7, {0, 0, 0, 0x00, 0x51}, 0x5100, "IdentifySwitchDev"},
        {8, {0, 0, 0, 0x00, 0x51}, -1, ""},
        {8, {0, 0, 0, 0x00, 0x40}, 0x4000, "IdentifyMemDev"},
        {8, {0, 0, 0, 0x00}, -1, ""},
    };
    for (const auto& c : cases) {
        int code = 0;
        QString name;
        describeMessageCommand(c.type, c.body.data(), int(c.body.size()), &code, &name);
        EXPECT_EQ(c.code, code) << c.type << " " << c.name;
        EXPECT_EQ(QLatin1String(c.name), name) << c.type;
    }
}

// Both pages of one single-packet message: the integrity-check bit of its
// type byte, with EOM on the packet, sets the check apart from the data.
TEST(MCTPManagementMessages, DetailPages) {
    const struct {
        Bytes body;
        std::vector<const char*> present, absent;
    } cases[] = {
        {{0x84, 0x18, 0, 0, 0x05, 0x11, 0x22, 0x33, 0x44},
         {"MIC[31:24]", "MIC[7:0] (CRC32C)"},
         {"Message Data"}},
        {{0x04, 0x18, 0, 0, 0x05, 0x11, 0x22, 0x33, 0x44}, {"Message Data", "4 bytes"}, {"MIC["}},
        {{0x07, 0x00, 0x05, 0x00, 0x00, 0x51}, {"5100 (IdentifySwitchDev)"}, {"D0"}},
        {{0x08, 0x00, 0x05, 0x00, 0x00, 0x51}, {"Opcode[15:8]"}, {"IdentifySwitchDev"}},
        {{0x7F, 0x00, 0x00, 0x01, 0x57, 0x01}, {"343, Intel"}, {"D0"}},
        {{0x7E, 0x80, 0x86, 0x01}, {"8086h(Intel)"}, {"D0"}},
    };
    for (const auto& c : cases) {
        Capture cap;
        capture(cap, kMCTPOverSMBusCode, segment(smbusPacket(0x2C, 0x10, 0x1D, 0x08, 0xC8, c.body)), nullptr);
        ASSERT_EQ(1u, cap.packets.size());
        ASSERT_EQ(1u, cap.messages.size());
        auto* decoder = static_cast<cPAMCTP_FWData*>(cap.instance.decoder);
        const MCTPSettings* settings = &static_cast<cMCTPParam*>(cap.instance.param)->blob();
        for (PARecordList* list : {&cap.packets, &cap.messages}) {
            QString out;
            ASSERT_TRUE(mctpBuildRecordDetail(decoder, settings, list, 0, &out));
            for (const char* s : c.present)
                EXPECT_TRUE(out.contains(QLatin1String(s))) << s << "\n" << out.toStdString();
            for (const char* s : c.absent)
                EXPECT_FALSE(out.contains(QLatin1String(s))) << s << "\n" << out.toStdString();
        }
    }
}

} // namespace
