// The message header's fields and the three message-type name tables, and
// the continuation row every multi-row object text uses.
#include "engine/plugins/paReportWriter.h"
#include "plugins/usb_pd/UsbPdReport.h"

#include <cstdarg>
#include <cstdio>

namespace usb_pd {

const char* const kControlMessageNames[32] = {"Reserved(0_0000)",
                                              "GoodCRC",
                                              "GotoMin",
                                              "Accept",
                                              "Reject",
                                              "Ping",
                                              "PS_RDY",
                                              "Get_Source_Cap",
                                              "Get_Sink_Cap",
                                              "DR_Swap",
                                              "PR_Swap",
                                              "VCONN_Swap",
                                              "Wait",
                                              "Soft Reset",
                                              "Data Reset",
                                              "Data_Reset_Complete",
                                              "Not_Supported",
                                              "Get_Source_Cap_Extended",
                                              "Get_Status",
                                              "FR_Swap",
                                              "Get_PPS_Status",
                                              "Get_Country_Codes",
                                              "Get_Sink_Cap_Extended",
                                              "Get_Source_Info",
                                              "Get_Revision",
                                              "Reserved(1_1001)",
                                              "Reserved(1_1010)",
                                              "Reserved(1_1011)",
                                              "Reserved(1_1100)",
                                              "Reserved(1_1101)",
                                              "Reserved(1_1110)",
                                              "Reserved(1_1111)"};

const char* const kDataMessageNames[32] = {"Reserved(0_0000)",
                                           "Source Capabilities",
                                           "Request",
                                           "BIST",
                                           "Sink Capabilities",
                                           "Battery_Status",
                                           "Alert",
                                           "Get_Country_Info",
                                           "Enter_USB",
                                           "EPR_Request",
                                           "EPR_Mode",
                                           "Source_Info",
                                           "Revision",
                                           "Reserved(0_1101)",
                                           "Reserved(0_1110)",
                                           "Vendor Defined(VDM)",
                                           "Reserved(1_0000)",
                                           "Reserved(1_0001)",
                                           "Reserved(1_0010)",
                                           "Reserved(1_0011)",
                                           "Reserved(1_0100)",
                                           "Reserved(1_0101)",
                                           "Reserved(1_0110)",
                                           "Reserved(1_0111)",
                                           "Reserved(1_1000)",
                                           "Reserved(1_1001)",
                                           "Reserved(1_1010)",
                                           "Reserved(1_1011)",
                                           "Reserved(1_1100)",
                                           "Reserved(1_1101)",
                                           "Reserved(1_1110)",
                                           "Reserved(1_1111)"};

const char* const kExtendedMessageNames[32] = {"Reserved(0_0000)",
                                               "Source Capabilities_Extended",
                                               "Status",
                                               "Get_Battery_Cap",
                                               "Get_Battery_Status",
                                               "Battery_Capabilities",
                                               "Get_Manufactures_Info",
                                               "Manufacturer_Info",
                                               "Security_Request",
                                               "Security_Response",
                                               "Firmware_Update_Request",
                                               "Firmware_Update_Response",
                                               "PPS_Status",
                                               "Country_Info",
                                               "Country_Codes",
                                               "Sink_Capabilities_Extended",
                                               "Extended_Control",
                                               "EPR_Source_Capabilities",
                                               "EPR_Sink_Capabilities",
                                               "Reserved(1_0011)",
                                               "Reserved(1_0100)",
                                               "Reserved(1_0101)",
                                               "Reserved(1_0110)",
                                               "Reserved(1_0111)",
                                               "Reserved(1_1000)",
                                               "Reserved(1_1001)",
                                               "Reserved(1_1010)",
                                               "Reserved(1_1011)",
                                               "Reserved(1_1100)",
                                               "Reserved(1_1101)",
                                               "Vendor_Defined_Extended",
                                               "Reserved(1_1111)"};

namespace {

// Value texts of the two-valued and revision fields; the slots not named are empty.
const char* const kDataRoleNames[32] = {"UFP(SNK->SRC)/",
                                        "DFP(SRC->SNK)/",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        "",
                                        ""};
const char* const kRevisionNames[32] = {"1.0", "2.0", "3.0", "Reserved(11b)",
                                        "",    "",    "",    "",
                                        "",    "",    "",    "",
                                        "",    "",    "",    "",
                                        "",    "",    "",    "",
                                        "",    "",    "",    "",
                                        "",    "",    "",    "",
                                        "",    "",    "",    ""};
const char* const kPowerRoleNames[32] = {"SNK", "SRC", "", "", "", "", "", "", "", "", "",
                                         "",    "",    "", "", "", "", "", "", "", "", "",
                                         "",    "",    "", "", "", "", "", "", "", ""};
const char* const kCablePlugNames[32] = {"DFP or UFP", "Cable Plug or VPD",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           "",
                                         "",           ""};

struct PdFieldRow {
    uint32_t mask, shift, column;
    uint32_t sops[5];
    const char* const* names;
};

const PdFieldRow kPdFieldRows[kHeaderFieldCount] = {
    {0x7000, 12, kColObjectCount, {0, 1, 2, 3, 4}, nullptr},
    {0x001F, 0, kColMessageType, {0, 1, 2, 3, 4}, kControlMessageNames},
    {0x001F, 0, kColMessageType, {0, 1, 2, 3, 4}, kDataMessageNames},
    {0x001F, 0, kColMessageType, {0, 1, 2, 3, 4}, kExtendedMessageNames},
    {0x0020, 5, kColRoles, {0, 7, 7, 7, 7}, kDataRoleNames},
    {0x00C0, 6, kColRevision, {0, 1, 2, 3, 4}, kRevisionNames},
    {0x0100, 8, kColRoles, {0, 7, 7, 7, 7}, kPowerRoleNames},
    {0x0100, 8, kColCablePlug, {1, 2, 7, 7, 7}, kCablePlugNames},
    {0x0E00, 9, kColMessageId, {0, 1, 2, 3, 4}, nullptr},
};

} // namespace

bool HeaderFieldDescriptor::onSop(int sopType) const {
    if (sopType < 0 || sopType >= 7)
        return false;
    for (uint32_t s : sopTypes)
        if (s == uint32_t(sopType))
            return true;
    return false;
}

void initHeaderFields(HeaderFieldDescriptor fields[kHeaderFieldCount]) {
    for (int i = 0; i < kHeaderFieldCount; ++i) {
        const PdFieldRow& r = kPdFieldRows[i];
        HeaderFieldDescriptor& f = fields[i];
        f.mask = r.mask;
        f.shift = r.shift;
        f.column = r.column;
        f.names = r.names;
        for (int k = 0; k < 5; ++k)
            f.sopTypes[k] = r.sops[k];
    }
}

void newDetailRow(paReportWriter& writer) {
    writer.setColumnColour(kColInformation, 12);
    writer.setCell(kColInformation, "");
    writer.writeRow();
    for (int c = kColMessageType; c <= kColExtended; ++c) {
        writer.setColumnColour(c, 1);
        writer.setCell(c, "");
    }
    writer.setColumnColour(kColExtendedHeader, 14);
}

void MessageContext::recordPdo(int kind) {
    if (pdoListReset) {
        pdoCount = 0;
        pdoListReset = false;
    }
    lastPdoKind = kind & 3;
    // Positions 1..7 only: an EPR list may bring more objects than a request can select.
    if (pdoCount < 7)
        pdoKinds[++pdoCount] = lastPdoKind;
}

int MessageContext::selectedPdoKind(uint32_t position) const {
    if (position == 0)
        return lastPdoKind;
    if (position <= uint32_t(pdoCount) && position < 8)
        return pdoKinds[position];
    return -1;
}

void MessageContext::appendLine(const char* format, ...) {
    if (lineLength < 0 || lineLength >= kLineTextSize - 1)
        return;
    va_list ap;
    va_start(ap, format);
    const int n = vsnprintf(lineText + lineLength, size_t(kLineTextSize - lineLength), format, ap);
    va_end(ap);
    if (n > 0)
        lineLength = n < kLineTextSize - lineLength ? lineLength + n : kLineTextSize - 1;
}

void MessageContext::clearLine() {
    lineText[0] = 0;
    lineLength = 0;
}

} // namespace usb_pd
