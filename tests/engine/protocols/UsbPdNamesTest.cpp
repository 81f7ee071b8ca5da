// USB PD's names as each reader had them in a table of its own, against the
// one table read through each reader's declared spelling: every key of every
// old table, letter for letter.
#include "engine/protocols/usb_pd/UsbPdNames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using usb_pd::MessageClass;
using usb_pd::NameReader;

// The PA module's name list: "Hard Reset", "Cable Reset", a null entry, then
// cell codes 0..111 (SOP* kinds, the extended flag, the cable plug, the
// revision, then 32 control, data and extended message types).
const char* const kOldModuleNames[115] = {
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

// The plug-in's header-field value tables.
const char* const kOldPluginControl[32] = {"Reserved(0_0000)",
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
// The index is the five-bit message type. Entries 1, 4 and 15 have spaces where the module's list
// has underscores, so "Source Capabilities" and "Source_Capabilities" are two expected answers for
// one type. A reserved entry spells its own index in binary, one digit, an underscore, then four:
// 13 is "Reserved(0_1101)". Moved to another slot, it would no longer match its text.
const char* const kOldPluginData[32] = {"Reserved(0_0000)",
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
// Entry 1 mixes a space with an underscore, and entry 6 differs from the module's text for the
// same type, so both have to stay exactly as they stand for the comparison. The named types are
// not one unbroken run: 19 to 29 are reserved, 30 has a name again and 31 is reserved.
const char* const kOldPluginExtended[32] = {"Reserved(0_0000)",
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
// Just the first two slots hold role names, yet the array needs all 32: the test walks it with one
// index from 0 to 31, together with the revision, power role and cable plug tables. A shorter
// array would be read past its end. The closing slash belongs to the expected text.
const char* const kOldPluginDataRole[32] = {"UFP(SNK->SRC)/",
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
// Entry 3 reads "Reserved(11b)" here and plain "Reserved" in the module's list, where it is cell
// code 15. Because of that one difference the lookup has to be told the reader.
const char* const kOldPluginRevision[32] = {"1.0", "2.0", "3.0", "Reserved(11b)",
                                            "",    "",    "",    "",
                                            "",    "",    "",    "",
                                            "",    "",    "",    "",
                                            "",    "",    "",    "",
                                            "",    "",    "",    "",
                                            "",    "",    "",    "",
                                            "",    "",    "",    ""};
const char* const kOldPluginPowerRole[32] = {"SNK", "SRC", "", "", "", "", "", "", "", "", "",
                                             "",    "",    "", "", "", "", "", "", "", "", "",
                                             "",    "",    "", "", "", "", "", "", "", ""};
// Both named values are worded differently from the module's cells 10 and 11: value 0 is "DFP or
// UFP" here and "From a DFP or UFP" there, and value 1 mentions the VPD, which the module's text
// does not.
const char* const kOldPluginCablePlug[32] = {"DFP or UFP", "Cable Plug or VPD",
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
// The position is the index given to the lookup, in the same order as the module's cell codes 0 to
// 6. The module has an eighth text, "Unknown SOP" at 7, which this table lacks, so a loop over it
// must stop after 6.
const char* const kOldPluginOrderedSets[7] = {"SOP",         "SOP'",       "SOP''",      "SOP'_Debug",
                                              "SOP''_Debug", "Hard Reset", "Cable Reset"};

// The trigger editor's ordered sets after "Any".
const char* const kOldTriggerSops[7] = {"SOP",         "SOP'",       "SOP''",      "SOP'_Debug",
                                        "SOP''_Debug", "Hard Reset", "Cable Reset"};

// The PA filter panel's message list, by cell code (-1: the reserved row).
struct OldFilterRow {
    const char* name;
    // Cell code in the module's numbering: 16 plus 32 times the class plus the type.
    // Source_Capabilities_Extended is class 2, type 1, so 16 + 64 + 1 = 81. For a negative code no
    // lookup is made.
    int code;
};
// The list is a selection, not a full range: it goes from 29 to 32 without the two data reset
// messages, and from 35 to 49 without the later control types. Codes it leaves out are not
// compared for the Filter reader. At 63 the text is "Vendor_Defined", where the module adds
// "(VDM)", so this type is spelled in a different way for each of the three readers.
const OldFilterRow kOldFilterRows[] = {
    {"Reserved", -1},
    {"GoodCRC", 17},
    {"GotoMin", 18},
    {"Accept", 19},
    {"Reject", 20},
    {"Ping", 21},
    {"PS_RDY", 22},
    {"Get_Source_Cap", 23},
    {"Get_Sink_Cap", 24},
    {"DR_Swap", 25},
    {"PR_Swap", 26},
    {"VCONN_Swap", 27},
    {"Wait", 28},
    {"Soft_Reset", 29},
    {"Not_Supported", 32},
    {"Get_Source_Cap_Extended", 33},
    {"Get_Status", 34},
    {"FR_Swap", 35},
    {"Source_Capabilities", 49},
    {"Request", 50},
    {"BIST", 51},
    {"Sink_Capabilities", 52},
    {"Battery_Status", 53},
    {"Alert", 54},
    {"Vendor_Defined", 63},
    {"Source_Capabilities_Extended", 81},
    {"Status", 82},
    {"Get_Battery_Cap", 83},
    {"Get_Battery_Status", 84},
    {"Battery_Capabilities", 85},
    {"Get_Manufacturer_Info", 86},
    {"Manufacturer_Info", 87},
    {"Security_Request", 88},
    {"Security_Response", 89},
    {"Firmware_Update_Request", 90},
    {"Firmware_Update_Response", 91},
};

// Gives a name as std::string so that comparisons are made on text. EXPECT_EQ on two char pointers
// would compare addresses, which may differ for equal text.
std::string str(const char* s) {
    // Building a std::string from a null pointer is undefined, so a null becomes a visible word
    // and shows up in the failure message. Two nulls compare equal.
    return s ? s : "(null)";
}

// A cell code 16..111 of the module as the class and type it names.
std::string moduleMessageName(int code, NameReader reader) {
    // Takes off the 16 cells that precede the messages; the quotient by 32 is then the class and
    // the remainder the type. Code 63 gives m = 47, so class 1 and type 15, the vendor-defined
    // data message. A code below 16 would make m negative and the unsigned type a huge number, so
    // callers keep to 16 and above.
    const int m = code - 16;
    // The cast relies on MessageClass counting control, data and extended as 0, 1 and 2, the order
    // of the blocks in the module's list.
    return str(usb_pd::messageTypeName(MessageClass(m / 32), uint32_t(m % 32), reader));
}

} // namespace

TEST(UsbPdNames, ModuleNamesAsTheOldList) {
    for (int code = 0; code < 112; ++code) {
        SCOPED_TRACE(code);
        // The first three list entries lie before cell code 0, hence the shift by 3. Code 17 reads
        // entry 20, "GoodCRC", and the last code, 111, reads entry 114, the end of the 115
        // entries.
        const std::string old = str(kOldModuleNames[code + 3]);
        // Each branch takes off its block's first code to get the lookup's own index: code 14
        // lands in the revision branch as 14 - 12 = 2 and expects "3.0". The order of the branches
        // matters, since each one checks just the upper bound. Cable plug and revision are looked
        // up without a reader here and must then give the module's wording.
        if (code < 8)
            EXPECT_EQ(old, str(usb_pd::orderedSetName(uint32_t(code))));
        else if (code < 10)
            EXPECT_EQ(old, str(usb_pd::extendedFlagName(uint32_t(code - 8))));
        else if (code < 12)
            EXPECT_EQ(old, str(usb_pd::cablePlugName(uint32_t(code - 10))));
        else if (code < 16)
            EXPECT_EQ(old, str(usb_pd::revisionName(uint32_t(code - 12))));
        else
            EXPECT_EQ(old, moduleMessageName(code, NameReader::Module));
    }
    // The two leading entries repeat the texts of ordered sets 5 and 6, so they are checked
    // against the same lookup. The null entry after them names nothing and is left out.
    EXPECT_EQ(str(kOldModuleNames[0]), str(usb_pd::orderedSetName(5)));
    EXPECT_EQ(str(kOldModuleNames[1]), str(usb_pd::orderedSetName(6)));
}

TEST(UsbPdNames, PluginNamesAsItsOldTables) {
    const struct {
        // A bare pointer carries no length. The loop below reads 32 entries through it, so a table
        // added here needs all 32.
        const char* const* old;
        MessageClass cls;
    } messages[] = {{kOldPluginControl, MessageClass::Control},
                    {kOldPluginData, MessageClass::Data},
                    {kOldPluginExtended, MessageClass::Extended}};
    for (const auto& m : messages)
        for (uint32_t v = 0; v < 32; ++v) {
            // Prints class and type as numbers; "1/15" stands for data message 15.
            SCOPED_TRACE(testing::Message() << int(m.cls) << "/" << v);
            EXPECT_EQ(str(m.old[v]), str(usb_pd::messageTypeName(m.cls, v, NameReader::Plugin)));
        }
    // One index serves four lookups, though the roles and the cable plug have two named values and
    // the revision four. The higher values pin what the lookups return beyond their names.
    for (uint32_t v = 0; v < 32; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(str(kOldPluginDataRole[v]), str(usb_pd::dataRoleName(v)));
        EXPECT_EQ(str(kOldPluginPowerRole[v]), str(usb_pd::powerRoleName(v)));
        EXPECT_EQ(str(kOldPluginRevision[v]), str(usb_pd::revisionName(v, NameReader::Plugin)));
        EXPECT_EQ(str(kOldPluginCablePlug[v]), str(usb_pd::cablePlugName(v, NameReader::Plugin)));
    }
    for (uint32_t k = 0; k < 7; ++k)
        EXPECT_EQ(str(kOldPluginOrderedSets[k]), str(usb_pd::orderedSetName(k)));
    // This list is compared with the text array itself and not through orderedSetName, so the test
    // fixes the array's order as well.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(str(kOldTriggerSops[k]), str(usb_pd::kOrderedSetTexts[k]));
}

TEST(UsbPdNames, FilterRowsAsTheOldList) {
    for (const OldFilterRow& r : kOldFilterRows) {
        SCOPED_TRACE(r.code);
        // The reserved row has no cell code to look up: -1 would give m = -17 in
        // moduleMessageName, outside the messages. So just the row's own text is checked. For the
        // other rows the right-hand side is a std::string, which makes EXPECT_EQ compare text
        // although r.name is a pointer.
        if (r.code < 0)
            EXPECT_STREQ(r.name, "Reserved");
        else
            EXPECT_EQ(r.name, moduleMessageName(r.code, NameReader::Filter));
    }
}

TEST(UsbPdNames, OutsideTheTables) {
    // 32 is the first value past the five-bit type range. EXPECT_STREQ against a literal fails on
    // a null result, so these lookups have to return a string even for an index outside their
    // names.
    EXPECT_STREQ("", usb_pd::messageTypeName(MessageClass::Data, 32, NameReader::Plugin));
    // Index 7 still has a name, "Unknown SOP", so 8 is the first one outside.
    EXPECT_STREQ("", usb_pd::orderedSetName(8));
    EXPECT_STREQ("", usb_pd::revisionName(4));
    // Reserved data types are not simply the tail from 13 on: 13 and 14 are reserved, 15 is the
    // vendor-defined message, and 16 to 31 are reserved again. The pair of checks keeps a plain
    // "13 and above" rule from passing.
    EXPECT_TRUE(usb_pd::messageTypeReserved(MessageClass::Data, 13));
    EXPECT_FALSE(usb_pd::messageTypeReserved(MessageClass::Data, 15));
}
