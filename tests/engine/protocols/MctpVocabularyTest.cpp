// The MCTP vocabulary as the plug-in reads it: the message-type names by
// index and by code agree, and the control and NC-SI lookups give for every
// code what the plug-in's own rules gave before they moved here (copied
// below as they stood).
#include "engine/protocols/mctp/MctpMessageTypeNames.h"
#include "engine/protocols/mctp/MctpPayloadNames.h"

#include <gtest/gtest.h>

#include <string>

// Compares the lookup by index with a plain scan of the table. The range runs from -1 to 0x80, so
// it also takes in a negative index and the first value that needs an eighth bit.
TEST(MctpVocabulary, MessageTypeNamesByIndexAgreeWithTheTable) {
    int named = 0;
    for (int type = -1; type <= 0x80; ++type) {
        const char* fromTable = "Reserved";
        for (const mctp::MctpValueName* e = mctp::kMessageTypes; e->shortName; ++e)
            if (int(e->code) == type)
                fromTable = e->shortName;
        // Adds 1 for each type with a name of its own. The total checked below keeps the test from
        // passing on an empty table, where both sides would answer "Reserved" throughout.
        named += std::string(fromTable) != "Reserved";
        EXPECT_STREQ(mctp::messageTypeShortName(type), fromTable) << type;
    }
    EXPECT_EQ(named, 12);
    EXPECT_STREQ(mctp::messageTypeShortName(6), "Secured Messages");
    EXPECT_STREQ(mctp::messageTypeShortName(0x7F), "Vendor IANA");
}

namespace {

// Lets a missing text be compared as a string: two nulls agree, and a null against a name fails
// with a readable message.
std::string text(const char* s) {
    return s ? s : "<null>";
}

// A reason tied to one command: the upper byte groups the command's reasons and the lower byte
// numbers them, as in 0x0901 to 0x090B for Set Link.
struct OldReason {
    uint32_t reason;
    const char* shortText;
    const char* longText;
};
// The end of this table is marked by a null name and not by code 0, because code 0 is a real
// entry, NO_ERROR.
const mctp::MctpValueName kOldGenericReasons[] = {
    {0x00, "NO_ERROR", "No Error / No Reason Code"},
    {0x01, "INTF_INIT_REQUIRED", "Interface Initialization Required"},
    {0x02, "PARAMETER_IS_INVALID", "Parameter Is Invalid / Unsupported / Out-of-Range"},
    {0x03, "CHANNEL_NOT_READY", "Channel Not Ready"},
    {0x04, "PACKAGE_NOT_READY", "Package Not Ready"},
    {0x05, "INVALID_PAYLOAD_LENGTH", "Invalid Payload Length"},
    {0x06, "INFORMATION_NOT_AVAILABLE", "Information Not Available"},
    {0x07, "INTERVENTION_REQUIRED", "Intervention Required (package not ready, needs manual intervention)"},
    {0x08, "LINK_CMD_FAILED_HW_ACCESS_ERROR", "Link Command Failed-Hardware Access Error"},
    {0x09, "COMMAND_TIMEOUT", "Command Timeout (exceeded allocated T5 time)"},
    {0x0A, "SECONDARY_DEVICE_NOT_POWERED", "Secondary Device Not Powered"},
    {0, nullptr, nullptr}};
// Walked by its array size, so unlike the generic table it needs no closing entry.
const OldReason kOldCommandReasons[] = {
    {0x0901, "Set Link Host OS/Driver Conflict",
     "Set Link received while Host NC driver is operational (DSP0222 Table 48)"},
    {0x0902, "Set Link Media Conflict", "Set Link conflicts with the media type (DSP0222 Table 48)"},
    {0x0903, "Set Link Parameter Conflict",
     "Set Link parameter combination not supported (DSP0222 Table 48)"},
    {0x0904, "Set Link Power Mode Conflict", "Set Link conflicts with current power mode (DSP0222 Table 48)"},
    {0x0905, "Set Link Speed Conflict", "Set Link speed conflict (DSP0222 Table 48)"},
    {0x0906, "Link Command Failed-Hardware Access Error",
     "PHY R/W access failed while executing Set Link (DSP0222 Table 48)"},
    {0x0907, "Set Link SerDes Conflict", "Set Link SerDes conflict (DSP0222 1.2.0 Table 48)"},
    {0x0908, "Set Link FEC Conflict", "Set Link FEC conflict (DSP0222 1.2.0 Table 48)"},
    {0x0909, "Set Link EEE Conflict",
     "Set Link parameters force an unsupported EEE configuration (DSP0222 Table 48)"},
    {0x090A, "Set Link LT Conflict",
     "Set Link parameters force an unsupported link training configuration (DSP0222 Table 48)"},
    {0x090B, "Set Link Parallel Detection Conflict",
     "Set Link parameters force an unsupported parallel detection configuration (DSP0222 Table 48)"},
    {0x0A06, "Link Command Failed/Hardware Access Error",
     "PHY R/W access failed while executing Set Link / Get Link Status (DSP0222 Table 54)"},
    {0x0B07, "VLAN Tag Is Invalid", "VLAN tag of 0x000 is invalid (DSP0222 Table 60)"},
    {0x0E08, "MAC Address Is Zero", "MAC address of all zeros is invalid (DSP0222 Table 71)"},
    {0x1409, "Independent transmit and receive enable/disable control is not supported",
     "Independent TX/RX flow-control enable/disable not supported (DSP0222 Table 85)"},
    {0x4C01, "Abort Transfer", "Transmit Data to NC: transfer aborted (DSP0222 Table 225)"},
    {0x4C02, "Invalid Data Handle", "Transmit Data to NC: invalid data handle (DSP0222 Table 225)"},
    {0x4C03, "Sequence count error", "Transmit Data to NC: sequence count error (DSP0222 Table 225)"},
    {0x4C04, "Insufficient Storage", "Transmit Data to NC: insufficient storage (DSP0222 Table 225)"},
    {0x4D01, "Abort Transfer", "Receive Data from NC: transfer aborted (DSP0222 Table 231)"},
    {0x4D02, "Invalid Handle Value", "Receive Data from NC: invalid handle value (DSP0222 Table 231)"},
    {0x4D03, "Sequence count error", "Receive Data from NC: sequence count error (DSP0222 Table 231)"}};

// The expected answer for a reason code, tried in this order: the unknown-command code, the vendor
// range, the command reasons, then the generic ones. Only 16 bits count, so 0x10901 reads as
// 0x0901, "Set Link Host OS/Driver Conflict".
const char* oldNcsiReason(uint32_t reason, bool longText) {
    reason &= 0xFFFF;
    if (reason == 0x7FFF)
        return "Unknown/Unsupported Command Type";
    // The vendor range begins at 0x8000, just above the special code 0x7FFF, and has one text for
    // both the short and the long form.
    if (reason >= 0x8000)
        return "OEM/Vendor Reason";
    for (const OldReason& r : kOldCommandReasons)
        if (r.reason == reason)
            return longText ? r.longText : r.shortText;
    // Generic reasons need a zero upper byte. Reason 0x0102 is therefore unknown and does not fall
    // back to 0x02.
    if ((reason >> 8) == 0)
        for (const mctp::MctpValueName* v = kOldGenericReasons; v->shortName; ++v)
            if (v->code == reason)
                return longText ? v->longName : v->shortName;
    // Null stands for a code without a text; the caller passes it through text() before comparing.
    return nullptr;
}

} // namespace

TEST(MctpVocabulary, ControlNamesAsThePluginWroteThem) {
    for (uint32_t x = 0; x <= 0x1FF; ++x) {
        // Codes up to 0x14 are read from the library's own table, so for them the lookup is tested
        // and not the wording. From 0x15 to 0xEF the answer is "Reserved", and from 0xF0 on, even
        // past one byte, "Transport Specific".
        const char* command = x <= 0x14  ? mctp::kControlCommands[x].shortName
                              : x < 0xF0 ? "Reserved"
                                         : "Transport Specific";
        ASSERT_EQ(text(mctp::controlCommandName(x)), command) << x;
        // Commands 4 and 9 have their own text for completion 0x80; 0 and 0x14, the ends of the
        // command table, stand for commands without one.
        for (uint32_t y : {0u, 4u, 9u, 0x14u}) {
            const char* completion = x <= 5                ? mctp::kControlCompletions[x].shortName
                                     : x < 0x80            ? "Reserved"
                                     : x == 0x80 && y == 4 ? "message type number not supported"
                                     : x == 0x80 && y == 9 ? "insufficient space in routing table"
                                                           : "COMMAND_SPECIFIC";
            // The command's own text must be asked for first, with the general name as the
            // fallback. Completion 0x80 reads "message type number not supported" for command 4
            // but "COMMAND_SPECIFIC" for command 0.
            const char* specific = mctp::controlSpecificCompletionName(y, x);
            ASSERT_EQ(text(specific ? specific : mctp::controlCompletionName(int(x))), completion)
                << x << " " << y;
        }
    }
    EXPECT_STREQ(mctp::controlCommandName(0xF0, mctp::ControlReading::Module), "TransportSpecific");
}

// Checks the reason and response lookups against rules worked out here. The first mismatch ends
// the test, which keeps a broken rule from printing a message for each of the 131072 codes.
TEST(MctpVocabulary, NcsiNamesAsThePluginWroteThem) {
    // Runs through the 16-bit codes twice, the second time with bit 16 set, to show that higher
    // bits do not change the answer.
    for (uint32_t code = 0; code <= 0x1FFFF; ++code) {
        for (bool longText : {false, true})
            ASSERT_EQ(text(mctp::ncsiReasonText(code, mctp::NcsiReading::Plugin, longText)),
                      text(oldNcsiReason(code, longText)))
                << code;
        const uint32_t v = code & 0xFFFF;
        const mctp::MctpValueName* e = nullptr;
        // The bound on v sits in the loop condition, so codes from 0x100 to 0x7FFF match no entry
        // and expect null. There is no break, so the last entry with the same low byte would win.
        for (const mctp::MctpValueName* r = mctp::kNcsiResponseCodes; r->shortName && v < 0x100; ++r)
            if ((r->code & 0xFF) == (v & 0xFF))
                e = r;
        ASSERT_EQ(text(mctp::ncsiResponseText(code)),
                  v >= 0x8000 ? "OEM/Vendor Response" : text(e ? e->shortName : nullptr))
            << code;
        // The second argument asks for the long name; vendor codes read the same in both forms.
        ASSERT_EQ(text(mctp::ncsiResponseText(code, true)),
                  v >= 0x8000 ? "OEM/Vendor Response" : text(e ? e->longName : nullptr))
            << code;
    }
    // The module's spelling of the two generic reasons; long texts are the plug-in's alone.
    EXPECT_STREQ(mctp::ncsiReasonText(0x01, mctp::NcsiReading::Module), "INTERFACE_INIT_REQUIRED");
    EXPECT_STREQ(mctp::ncsiReasonText(0x02, mctp::NcsiReading::Module), "PARAMETER_INVALID");
    // Reason 3 is spelled alike by both readers, which shows that the module changes only certain
    // names.
    EXPECT_STREQ(mctp::ncsiReasonText(0x03, mctp::NcsiReading::Module), "CHANNEL_NOT_READY");
}
