/*
 * Names USB PD message types and header fields for three readers that share one table. A message
 * type is looked up first among the reader's own spellings, then in the common table, where null
 * marks a reserved type, and last in the reserved names. The header fields go through one
 * bounds-checked pick. Returned names are string literals or static text, so nothing is allocated
 * or freed.
 */
#include "engine/protocols/usb_pd/UsbPdNames.h"

namespace usb_pd {

namespace {

// Null where the type is reserved.
const char* const kUsbPdMessageTypes[3][32] = {
    {nullptr,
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
     "Soft_Reset",
     "Data_Reset",
     "Data_Reset_Complete",
     "Not_Supported",
     "Get_Source_Cap_Extended",
     "Get_Status",
     "FR_Swap",
     "Get_PPS_Status",
     "Get_Country_Codes",
     "Get_Sink_Cap_Extended",
     "Get_Source_Info",
     "Get_Revision"},
    {nullptr, "Source_Capabilities", "Request", "BIST", "Sink_Capabilities", "Battery_Status", "Alert",
     "Get_Country_Info", "Enter_USB", "EPR_Request", "EPR_Mode", "Source_Info", "Revision", nullptr, nullptr,
     "Vendor_Defined(VDM)"},
    {nullptr,
     "Source_Capabilities_Extended",
     "Status",
     "Get_Battery_Cap",
     "Get_Battery_Status",
     "Battery_Capabilities",
     "Get_Manufacturer_Info",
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
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     nullptr,
     "Vendor_Defined_Extended"},
};

// One exception to the common table: it applies only when reader, class and type all match, so any
// other reader keeps the table's spelling.
struct UsbPdRespelling {
    NameReader reader;
    MessageClass cls;
    uint8_t type;
    const char* text;
};

// The names a reader spells otherwise than the table.
const UsbPdRespelling kUsbPdRespellings[] = {
    {NameReader::Plugin, MessageClass::Control, 13, "Soft Reset"},
    {NameReader::Plugin, MessageClass::Control, 14, "Data Reset"},
    {NameReader::Plugin, MessageClass::Data, 1, "Source Capabilities"},
    {NameReader::Plugin, MessageClass::Data, 4, "Sink Capabilities"},
    {NameReader::Plugin, MessageClass::Data, 15, "Vendor Defined(VDM)"},
    {NameReader::Plugin, MessageClass::Extended, 1, "Source Capabilities_Extended"},
    {NameReader::Plugin, MessageClass::Extended, 6, "Get_Manufactures_Info"},
    {NameReader::Filter, MessageClass::Data, 15, "Vendor_Defined"},
};

// The plug-in's reserved names, by the type's five bits.
const char* const kUsbPdReservedByBits[32] = {
    "Reserved(0_0000)", "Reserved(0_0001)", "Reserved(0_0010)", "Reserved(0_0011)", "Reserved(0_0100)",
    "Reserved(0_0101)", "Reserved(0_0110)", "Reserved(0_0111)", "Reserved(0_1000)", "Reserved(0_1001)",
    "Reserved(0_1010)", "Reserved(0_1011)", "Reserved(0_1100)", "Reserved(0_1101)", "Reserved(0_1110)",
    "Reserved(0_1111)", "Reserved(1_0000)", "Reserved(1_0001)", "Reserved(1_0010)", "Reserved(1_0011)",
    "Reserved(1_0100)", "Reserved(1_0101)", "Reserved(1_0110)", "Reserved(1_0111)", "Reserved(1_1000)",
    "Reserved(1_1001)", "Reserved(1_1010)", "Reserved(1_1011)", "Reserved(1_1100)", "Reserved(1_1101)",
    "Reserved(1_1110)", "Reserved(1_1111)"};

const char* usbPdPick(uint32_t value, uint32_t count, const char* const* names) {
    // The value is unsigned, so one comparison covers the range. The count must equal the length
    // of the array passed with it.
    return value < count ? names[value] : "";
}

} // namespace

bool messageTypeReserved(MessageClass cls, uint32_t type) {
    // Rows shorter than 32 are filled up with null, so control types 25 to 31 count as reserved
    // without being listed. Types past 31 count as reserved here too, although messageTypeName
    // doesn't call them that.
    return type >= 32 || !kUsbPdMessageTypes[int(cls)][type];
}

const char* messageTypeName(MessageClass cls, uint32_t type, NameReader reader) {
    if (type >= 32)
        return "";
    // Searched before the table, since a respelled type has a table name as well. Data type 15 is
    // "Vendor Defined(VDM)" for Plugin, "Vendor_Defined" for Filter and, with no entry, the
    // table's "Vendor_Defined(VDM)" for Module.
    for (const UsbPdRespelling& r : kUsbPdRespellings)
        if (r.reader == reader && r.cls == cls && r.type == type)
            return r.text;
    if (const char* name = kUsbPdMessageTypes[int(cls)][type])
        return name;
    // Control type 25, binary 11001, reads "Reserved(1_1001)" in the plug-in and "Reserved"
    // elsewhere.
    return reader == NameReader::Plugin ? kUsbPdReservedByBits[type] : "Reserved";
}

const char* orderedSetName(uint32_t kind) {
    // The kinds are numbered as in classifyOrderedSet's result, so its kNoOrderedSet (7) reads
    // "Unknown SOP".
    return usbPdPick(kind, kOrderedSetNames, kOrderedSetTexts);
}

const char* revisionName(uint32_t revision, NameReader reader) {
    static const char* const kNames[4] = {"1.0", "2.0", "3.0", "Reserved"};
    if (revision == 3 && reader == NameReader::Plugin)
        return "Reserved(11b)";
    return usbPdPick(revision, 4, kNames);
}

const char* cablePlugName(uint32_t bit, NameReader reader) {
    static const char* const kModule[2] = {"From a DFP or UFP", "From a Cable Plug"};
    static const char* const kPlugin[2] = {"DFP or UFP", "Cable Plug or VPD"};
    // Takes the bit shifted down to 0 or 1. The masked header bit itself, 0x100, would be out of
    // range and find no name.
    return usbPdPick(bit, 2, reader == NameReader::Plugin ? kPlugin : kModule);
}

const char* extendedFlagName(uint32_t bit) {
    static const char* const kNames[2] = {"N", "Y"};
    return usbPdPick(bit, 2, kNames);
}

const char* dataRoleName(uint32_t bit) {
    // The trailing slash is there for the power role that follows in the same cell, as in
    // "DFP(SRC->SNK)/SRC".
    static const char* const kNames[2] = {"UFP(SNK->SRC)/", "DFP(SRC->SNK)/"};
    return usbPdPick(bit, 2, kNames);
}

const char* powerRoleName(uint32_t bit) {
    static const char* const kNames[2] = {"SNK", "SRC"};
    return usbPdPick(bit, 2, kNames);
}

} // namespace usb_pd
