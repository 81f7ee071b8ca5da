#include "engine/pa/protocols/usb_pd/USB_PDNames.h"

#include "engine/pa/framework/PAReportColumns.h"

#include <QString>

namespace {

const char* const kNames[kUSBPDNameCount] = {
    "Hard Reset", "Cable Reset", nullptr,
    // 0-7: SOP* kinds
    "SOP", "SOP'", "SOP''", "SOP'_Debug", "SOP''_Debug", "Hard Reset", "Cable Reset", "Unknown SOP",
    // 8-15: extended flag, cable plug, revision
    "N", "Y", "From a DFP or UFP", "From a Cable Plug", "1.0", "2.0", "3.0", "Reserved",
    // 16-47: control messages
    "Reserved", "GoodCRC", "GotoMin", "Accept", "Reject", "Ping", "PS_RDY", "Get_Source_Cap", "Get_Sink_Cap",
    "DR_Swap", "PR_Swap", "VCONN_Swap", "Wait", "Soft_Reset", "Data_Reset", "Data_Reset_Complete",
    "Not_Supported", "Get_Source_Cap_Extended", "Get_Status", "FR_Swap", "Get_PPS_Status",
    "Get_Country_Codes", "Get_Sink_Cap_Extended", "Get_Source_Info", "Get_Revision", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    // 48-79: data messages
    "Reserved", "Source_Capabilities", "Request", "BIST", "Sink_Capabilities", "Battery_Status", "Alert",
    "Get_Country_Info", "Enter_USB", "EPR_Request", "EPR_Mode", "Source_Info", "Revision", "Reserved",
    "Reserved", "Vendor_Defined(VDM)", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved",
    // 80-111: extended messages
    "Reserved", "Source_Capabilities_Extended", "Status", "Get_Battery_Cap", "Get_Battery_Status",
    "Battery_Capabilities", "Get_Manufacturer_Info", "Manufacturer_Info", "Security_Request",
    "Security_Response", "Firmware_Update_Request", "Firmware_Update_Response", "PPS_Status", "Country_Info",
    "Country_Codes", "Sink_Capabilities_Extended", "Extended_Control", "EPR_Source_Capabilities",
    "EPR_Sink_Capabilities", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Reserved",
    "Reserved", "Reserved", "Reserved", "Reserved", "Reserved", "Vendor_Defined_Extended", "Reserved"};

// Record kind of message codes 16-111.
const quint8 kKinds[96] = {
    // 16-31
    6, 2, 2, 2, 1, 2, 2, 8, 8, 2, 2, 2, 2, 2, 2, 2,
    // 32-47
    6, 8, 8, 2, 8, 8, 8, 8, 8, 6, 6, 6, 6, 6, 6, 6,
    // 48-63
    6, 3, 3, 3, 3, 3, 3, 9, 3, 3, 3, 3, 3, 6, 6, 9,
    // 64-79
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    // 80-95
    6, 4, 4, 13, 13, 4, 13, 4, 4, 4, 4, 4, 4, 4, 4, 4,
    // 96-111
    4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 4, 6};

// format, value type, name, width, stretch; the extended message header
// column, where there is one, comes before the data objects.
#define USBPD_COLUMNS(...)                                                                                   \
    kPATimestampColumn, {2, 1, "Sequence", 200, false}, {10, 9, "Message Type", 200, false},                 \
        {2, 1, "Port Data/Power Role", 130, false}, {10, 9, "Cable Plug", 80, false},                        \
        {10, 9, "Rev.", 40, false}, {1, 2, "Message ID", 80, false}, {1, 2, "Object(s) Count", 100, false},  \
        {10, 9, "Extended", 60, false}, __VA_ARGS__{3, 4, "Data Object(s)", 120, true},                      \
        {2, 1, "Error", 70, false}, paInformationColumn(200), {}

const PAColumnInfo kColumns13[] = {USBPD_COLUMNS({2, 1, "Extended Msg Hdr", 130, false}, )};
const PAColumnInfo kColumns12[] = {USBPD_COLUMNS()};
#undef USBPD_COLUMNS

const char* const kErrorNames[5] = {"", "SOP", "EOP", "CRC-32", "Chunked Bit"};

} // namespace

const int kUSBPDColumnOrder[8] = {7, 0, 1, 2, 3, 7, 8, 10};

const char* usbPdNameText(int index) {
    return index >= 0 && index < kUSBPDNameCount && kNames[index] ? kNames[index] : "";
}

QString usbPdNameEntry(int index) {
    if (index < 0 || index >= kUSBPDNameCount || !kNames[index])
        return QString();
    return QString::fromLatin1(kNames[index]);
}

QString usbPdCodeName(int code) {
    return code >= 0 && code < kUSBPDCodeCount ? usbPdNameEntry(code + 3) : QString();
}

const char* usbPdErrorText(int code) {
    return code >= 0 && code < 5 ? kErrorNames[code] : "";
}

QString usbPdErrorName(int code) {
    return code >= 0 && code < 5 ? QString::fromLatin1(kErrorNames[code]) : QString();
}

int usbPdMessageKind(int code) {
    return code >= 16 && code < 112 ? kKinds[code - 16] : 15;
}

const PAColumnInfo* usbPdColumnTable(bool withExtendedHeader) {
    return withExtendedHeader ? kColumns13 : kColumns12;
}
