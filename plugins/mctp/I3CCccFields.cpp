// The report rows of CCC names, ENTAS intervals and CCC data fields. Every
// text goes into the Information cell (5); the first row a data byte writes
// also carries the cells the report pass set for that byte.
#include "cVqI3CAnalysis.h"

#include "I3CCccTables.h"
#include "I3CInfoRow.h"
#include "engine/plugins/Gen2Helpers.h"

#include <cstdarg>
#include <cstdio>

using namespace i3c;

namespace {

// Cell index for writeActivityInterval, which fills the cell directly and leaves writing the row
// to its caller. writeCccName puts its text in cell 2 instead.
constexpr int kInfo = 5;

// A row of no Information text (the byte's own cells only).
void plainRow() {
    // Used where a byte has no decoded meaning at its position, so that the byte still gets a line
    // in the report.
    vqplugin::reportWriteRow();
}

// "[label]" left in 8 characters, then the text.
void field(const char* label, const char* text) {
    // The labels used here have at most five characters, so the texts of one byte line up in a
    // column. The text is passed as an argument and not as the format, so a percent sign in it
    // would print as it stands.
    infoRow("%-8s%s", label, text);
}

// The text of bit n of b: set or clear.
void bitField(const char* label, uint32_t b, int n, const char* set, const char* clear) {
    // The shift comes before the mask, so n counts from 0 at the least significant bit.
    field(label, (b >> n) & 1u ? set : clear);
}

// Shared by the enable codes (0x00, 0x80) and the disable codes (0x01, 0x81) of
// writeCccDataFields, which differ only in the prefixes they pass. The raw bit is printed in both
// cases: b = 0x09 gives 1 for bit 3, 0 for bit 1 and 1 for bit 0.
void enableFields(uint32_t b, const char* hj, const char* cr, const char* intr) {
    field("[7:4]", "Reserved");
    infoRow("%-8s%s%s", "[3]", hj, b & 8 ? "1" : "0");
    field("[2]", "Reserved");
    infoRow("%-8s%s%s", "[1]", cr, b & 2 ? "1" : "0");
    infoRow("%-8s%s%s", "[0]", intr, b & 1 ? "1" : "0");
}

// The MLANE lane configuration of bits 2:0, with the coding of bits 7:3
// for the dual and quad lanes.
void laneRow(uint32_t b) {
    // b = 0x0B has lanes 3 and coding 1, so it reads "QUAD Lane configuration with Coding 1".
    // Values 2 and 4 to 7 are reserved, and for these and the single lane the coding bits are not
    // shown.
    const uint32_t lanes = b & 7;
    if (lanes == 1 || lanes == 3)
        infoRow("%s with Coding %d", lanes == 1 ? "DUAL Lane configuration" : "QUAD Lane configuration",
                int(b >> 3));
    else
        infoRow("%s", lanes == 0 ? "SINGLE Lane configuration" : "Reserved");
}

// The ML mode a byte names; empty for the other values.
const char* mlMode(uint32_t b, const char* bt) {
    // The caller passes the text for value 35 because the two lists in mlaneFields word it
    // differently. An empty result still leads to a row, one with an empty text.
    switch (b) {
    case 0:
        return "SDR-ML Mode";
    case 32:
        return "HDR-DDR-ML Mode";
    case 33:
        return "HDR-TSP-ML Mode";
    case 35:
        return bt;
    default:
        return "";
    }
}

// Takes the whole byte and uses bits 2:0 only, so callers need not mask and the index stays inside
// the eight entries. For example, 0x0A gives index 2, "6 MHz".
const char* dataRate(uint32_t b) {
    static const char* const kRates[8] = {"fSCL Max", "8 MHz",    "6 MHz",    "4 MHz",
                                          "2 MHz",    "Reserved", "Reserved", "Reserved"};
    return kRates[b & 7];
}

// Takes the same whole byte as dataRate but reads bits 5:3, so one MaxRd byte feeds both: 0x1A
// gives "<= 11 ns" here (index 3) and "6 MHz" there (index 2).
const char* turnaround(uint32_t b) {
    static const char* const kTimes[8] = {"<= 8 ns",  "<= 9 ns",  "<= 10 ns", "<= 11 ns",
                                          "<= 12 ns", "Reserved", "Reserved", "> 12 ns"};
    return kTimes[(b >> 3) & 7];
}

// The defining byte d decides how the data byte b is read. 0x7F and 0xF7 share one bit layout with
// different texts, 0xFC takes the whole byte as a single code, and other values get a plain row.
void endXferFields(uint32_t b, uint32_t d) {
    if (d == 0x7F || d == 0xF7) {
        static const char* const kPatterns[4] = {"One Early Termination Patternafter every 64 Data Words",
                                                 "One Early Termination Patternafter every 32 Data Words",
                                                 "One Early Termination Pattern after every 16 Data Words",
                                                 "No Early Termination"};
        static const char* const kCrc[4] = {"Reserved", "CRC Word follows Early Termination request",
                                            "Reserved", "No CRC Word follows Early Termination request"};
        // From here on d is one of two values, so this flag alone picks the wording. With d = 0xF7
        // and b = 0x60, bits 7:6 are 1 (a CRC word follows), bit 5 is set (disabled) and bit 4 is
        // clear (enabled).
        const bool ddr = d == 0xF7;
        // The table is chosen before it is indexed: GCC 12 with -fsanitize=shift
        // evaluates a shifted index under one arm of a subscripted ?: only, and
        // the other arm read entry 0.
        const char* const* texts = ddr ? kCrc : kPatterns;
        field("[7:6]", texts[b >> 6 & 3]);
        // The sense is inverted in this bit and the next: a set bit means disabled, a clear bit
        // enabled.
        infoRow("%-8s%s%s", "[5]", ddr ? "WRITE Early Termination Request" : "Early Termination Request",
                b & 0x20 ? " Disabled" : " Enabled");
        infoRow("%-8s%s%s", "[4]", ddr ? "ACK/NACK Capability for WRITE Command" : "ACK/NACK Capability",
                b & 0x10 ? " Disabled" : " Enabled");
        field("[3:0]", "Reserved");
        return;
    }
    if (d != 0xFC) {
        plainRow();
        return;
    }
    // Values outside the list below keep this empty text, and the row is still written for them.
    const char* text = "";
    switch (b) {
    case 0:
        text = "Enable monitoring Device's Early Termination capability on all modes";
        break;
    case 1:
        text = "Enable monitoring Device's Early Termination capability on SDR mode";
        break;
    case 2:
        text = "Enable monitoring Device's Early Termination capability on HDR-DDR mode";
        break;
    case 3:
        text = "Enable monitoring Device's Early Termination capability on HDR-TSP and HDR-TSL modes";
        break;
    case 0xFC:
        text = "Disable monitoring Device's Early Termination capability on HDR-TSP and HDR-TSL mode";
        break;
    case 0xFD:
        text = "Disable monitoring Device's Early Termination capability on HDR-DDR mode";
        break;
    case 0xFE:
        text = "Disable monitoring Device's Early Termination capability on SDR mode";
        break;
    case 0xFF:
        text = "Disable monitoring Device's Early Termination capability on all modes";
        break;
    default:
        break;
    }
    infoRow("%s", text);
}

// d picks the layout and i is the position of the byte in the data. The first four values of d
// equal the mode numbers mlMode knows (0, 32, 33 and 35). They carry one lane byte, and later
// bytes get a plain row.
void mlaneFields(uint32_t b, uint32_t i, uint32_t d) {
    switch (d) {
    case 0x00:
    case 0x20:
    case 0x21:
    case 0x23:
        if (i == 0)
            laneRow(b);
        else
            plainRow();
        return;
    case 0x9B: {
        if (i != 0) {
            plainRow();
            return;
        }
        static const char* const kGroup[4] = {"Target does not support separate Group ML configuration",
                                              "Target supports separate Group ML configuration", "Reserved",
                                              "Reserved"};
        field("[7:6]", "Reserved");
        // b = 0x0D has 3 in bits 5:2 and 1 in bits 1:0, so it reports three assigned group
        // addresses and support for a separate group configuration.
        infoRow("%-8s%s%d%s", "[5:2]", "Currently assigned to ", int(b >> 2 & 0xF), " Group Address(es)");
        field("[1:0]", kGroup[b & 3]);
        return;
    }
    case 0x9C:
        // One count byte, then groups of three: address, mode, lanes. Index 0 must be tested
        // first, because 0 % 3 is 0 and would otherwise be read as a lane byte. Indexes 1, 2 and 3
        // form the first group, and index 4 starts the next.
        if (i == 0)
            infoRow("%d%s", int(b), " Group ML configurations");
        else if (i % 3 == 1)
            infoRow("Group Address(%02X)", unsigned(b >> 1));
        else if (i % 3 == 2)
            infoRow("%s", mlMode(b, "HDR-BT-ML-ML Mode"));
        else
            laneRow(b);
        return;
    // Pairs with no count byte in front: even indexes name the mode, odd ones give its lanes.
    case 0xFF:
        if (i % 2 == 0)
            infoRow("%s", mlMode(b, "HDR-BT-ML Mode"));
        else
            laneRow(b);
        return;
    default:
        plainRow();
        return;
    }
}

// The status is two bytes, the most significant first. Only the defining bytes 0x00 and 0x91 have
// a layout here. Any other value, or an index past 1, gets a plain row.
void getStatusFields(uint32_t b, uint32_t i, uint32_t d) {
    if ((d != 0x00 && d != 0x91) || i > 1) {
        plainRow();
        return;
    }
    if (i == 0) {
        infoRow("MSB(%02X)", unsigned(b));
        field("[7:0]", "Vendor Reserved");
        return;
    }
    infoRow("LSB(%02X)", unsigned(b));
    // The test at the top let only 0x00 and 0x91 through, so the else branch means 0x91. A further
    // defining byte would need both places changed.
    if (d == 0x00) {
        infoRow("%-8s%s%d%s", "[7:6]", "Activity Mode(", int(b >> 6 & 3), ")");
        bitField("[5]", b, 5, "The target detected a protocol error since last Status read",
                 "No protocol error detected");
        field("[4]", "Reserved");
        const uint32_t pending = b & 0xF;
        // The count is at most 15, so two digits and the terminating null fit.
        char count[8];
        snprintf(count, sizeof count, "%u", unsigned(pending));
        // Zero reads "No pending interrupts", 1 reads "1 pending interrupt" and 3 reads "3 pending
        // interrupts".
        infoRow("%-8s%s%s%s", "[3:0]", pending ? count : "No", " pending interrupt", pending == 1 ? "" : "s");
    } else {
        field("[7:2]", "Vendor Reserved");
        bitField("[1]", b, 1, "Device is currently processing DEFTGTS CCC (or DEFGRPA CCC)",
                 "Device is not processing Broadcast data");
        bitField("[0]", b, 0, "Device has entered a \"deep sleep\" state",
                 "Device has not entered a \"deep sleep\" state");
    }
}

// With d = 0x00 the bytes are the write speed, the read speed and three turnaround bytes (indexes
// 2 to 4), which are shown in hex one by one and not joined into a number. With d = 0x91 each byte
// is named by its position, and the first has field rows as well.
void getMxdsFields(uint32_t b, uint32_t i, uint32_t d) {
    if (d == 0x00) {
        if (i == 0) {
            infoRow("MaxWr(%02X)", unsigned(b));
            field("[7:4]", "Reserved");
            bitField("[3]", b, 3, "Support Defining Byte", "Does not support Defining Byte");
            // b = 0x0A has bit 3 set and rate index 2, so the rows say that a defining byte is
            // supported and that the rate is 6 MHz.
            infoRow("%-8s%s%s", "[2:0]", "Maximum Sustained Data Rate for non-CCC Messages: ", dataRate(b));
        } else if (i == 1) {
            infoRow("MaxRd(%02X)", unsigned(b));
            field("[7]", "Reserved");
            bitField("[6]", b, 6, "The Target permits the Write-to-Read to be split by a STOP",
                     "STOP would cancel the Read");
            infoRow("%-8s%s%s", "[5:3]", "Clock to Data Turnaround Time ", turnaround(b));
            infoRow("%-8s%s%s", "[2:0]", "Maximum Sustained Data Rate for non-CCC Messages: ", dataRate(b));
        } else if (i <= 4) {
            infoRow("MaxRdTurn(%02X)", unsigned(b));
        } else {
            plainRow();
        }
    } else if (d == 0x91) {
        infoRow("CRHDLY%d(%02X)", int(i + 1), unsigned(b));
        // The name row above is written for any index. The delay byte at index 0 is the only one
        // with bit fields.
        if (i == 0) {
            field("[7:3]", "Reserved");
            infoRow("%-8s%s%s", "[2]", "The Active Controller should ",
                    b & 4 ? "set the Bus to the Activity State indicated by bits 1:0"
                          : "not set the Bus to any Activity State");
            infoRow("%-8s%s%d%s", "[1:0]", "This I3C device initially acts according to Activity State ",
                    int(b & 3), " after becoming Active Controller on Bus");
        }
    } else {
        plainRow();
    }
}

// "The device " + may/shall not ... + the rest of a CRCAPS text.
void deviceField(const char* label, uint32_t b, int n, const char* set, const char* clear, const char* rest) {
    // The set and clear texts supply just the verb, so one sentence serves both states: a clear
    // bit with "may" and "does not" reads "The device does not support Hot-Join".
    infoRow("%-8s%s%s%s", label, "The device ", (b >> n) & 1u ? set : clear, rest);
}

// Each known defining byte first writes a row with the name, the position counted from 1 and the
// raw value, then the field rows for the indexes that have a layout. Bytes past those indexes keep
// the name row alone.
void getCapsFields(uint32_t b, uint32_t i, uint32_t d) {
    switch (d) {
    case 0x00:
        infoRow("GETCAPS%d(%02X)", int(i + 1), unsigned(b));
        if (i == 0) {
            // Counts down so that the rows run from the top bit to the lowest. n has to be signed,
            // since an unsigned counter would never fail the test n >= 0.
            for (int n = 7; n >= 0; --n) {
                char label[8];
                // A label such as "[7]" takes four characters with its null, well within the
                // buffer.
                snprintf(label, sizeof label, "[%d]", n);
                infoRow("%-8sHDR Mode %d = %d", label, n, int(b >> n & 1));
            }
        } else if (i == 1) {
            static const char* const kGroups[4] = {
                "Does not support Group Address function", "Can be assigned one Group Address",
                "Can be assigned two Group Address", "Can be assigned three or more Group Address"};
            bitField("[7]", b, 7, "Target is capable of emitting CRC Word in HDR-DDR mode",
                     "Target is not capable of emitting CRC Word in HDR-DDR mode");
            bitField("[6]", b, 6, "Target is capable of issuing the Write Abort in HDR-DDR mode",
                     "Target is not capable of issuing the Write Abort in HDR-DDR mode");
            field("[5:4]", kGroups[b >> 4 & 3]);
            // The low four bits are appended straight after "1.", so a value of 1 reads "I3C 1.1".
            infoRow("%-8s%s%d%s", "[3:0]", "Device complies to I3C 1.", int(b & 0xF), " specification");
        } else if (i == 2) {
            field("[7]", "Reserved");
            bitField("[6]", b, 6, "Device can send IBI requests with a specific range of MDB values",
                     "Device can not send IBI requests with a specific range of MDB values");
            bitField("[5]", b, 5, "Device supports CRC-32 data integrity verification",
                     "Device does not support CRC-32 data integrity verification");
            bitField("[4]", b, 4, "Device supports an optional Defining Byte for GETSTATUS CCC",
                     "Device does not support optional Defining Byte for GETSTATUS CCC");
            bitField("[3]", b, 3, "Device supports an optional Defining Byte for GETCAPS CCC",
                     "Device does not support optional Defining Byte for GETCAPS CCC");
            bitField("[2]", b, 2, "Device initiates a D2D Transfer using IBI with MDB",
                     "Device does not initiate a D2D Transfer using IBI with MDB");
            bitField("[1]", b, 1, "Device supports D2D Transfers", "Device does not support D2D Transfers");
            bitField("[0]", b, 0, "Device supports Multi-Lane (ML) Data Transfers",
                     "Device does not support Multi-Lane (ML) Data Transfers");
        } else if (i == 3) {
            for (int n = 7; n >= 0; --n) {
                char label[8];
                snprintf(label, sizeof label, "[%d]", n);
                // A null name marks a mode number with no name. That mode is still listed as
                // reserved, so this byte has eight field rows for any value.
                if (const char* mode = hdrModeName(uint32_t(n)))
                    infoRow("%-8sHDR Mode %d: %s CCCs Supported = %d", label, n, mode, int(b >> n & 1));
                else
                    infoRow("%-8sHDR Mode %d (Reserved) = %d", label, n, int(b >> n & 1));
            }
        }
        return;
    // Test pattern bytes have no fields; the position and the hex value are all there is to show.
    case 0x5A:
        infoRow("TESTPAT%d(%02X)", int(i + 1), unsigned(b));
        return;
    case 0x91:
        infoRow("CRCAPS%d(%02X)", int(i + 1), unsigned(b));
        if (i == 0) {
            field("[7:3]", "Reserved");
            // The calls in this case choose between "may", "shall" and their negatives bit by bit,
            // so the pair has to be checked against the rest of each sentence when a text is
            // changed.
            deviceField("[2]", b, 2, "may", "shall not", " use the MLANE CCC to change ML configuration");
            deviceField("[1]", b, 1, "may", "does not",
                        " support Group Address handoff or management capabilities");
            deviceField("[0]", b, 0, "may", "does not", " support Hot-Join");
        } else if (i == 1) {
            field("[7:4]", "Reserved");
            deviceField("[3]", b, 3, "may", "does not",
                        " need additional time to process BROADCAST CCC data sent from Active Controller");
            infoRow("%-8s%s%s", "[2]", "The device ",
                    b & 4 ? "may enter a deep sleep state"
                          : "shall remain active and continue to monitor the I3C Bus");
            deviceField("[1]", b, 1, "shall", "shall not",
                        " automatically pass the Controller Role back to the former Active Controller");
            infoRow("%-8s%s%s", "[0]", "The device ",
                    b & 1 ? "may choose to accept an IBI request" : "shall not accept any IBI request");
        }
        return;
    case 0x93:
        infoRow("VTCAPS%d(%02X)", int(i + 1), unsigned(b));
        if (i == 0) {
            static const char* const kKinds[8] = {
                "Device does not support any Virtual Target capabilities",
                "Device is a Bridge Device and uses SETBRGTGT CCC to configure its virtualized targets",
                "Device is a Bridge Device, but does not require the use of SETBRGTGT CCC",
                "Device is a Routing Device and uses SETROUTE CCC to configure its Routes",
                "Device is a mixed-function Debug Virtual Target",
                "Device supports multiple Virtual Target Addresses with shared Peripheral logic",
                "Device is a Hub that supports pass-through transactions to other Target Devices",
                "Reserved"};
            field("[7:6]", "Reserved");
            bitField("[5]", b, 5,
                     "Device uses shared Peripheral logic and support the Virtual Target Detection",
                     "Device does not use shared Peripheral logic");
            bitField("[4]", b, 4,
                     "Configuration CCCs sent to this Virtual Target may impact other Virtual Targets",
                     "No impact on other Virtual Targets supported by this device");
            field("[3]", "Reserved");
            // Three masked bits cover exactly the eight entries, so the table must keep its length
            // if a text is changed.
            field("[2:0]", kKinds[b & 7]);
        } else if (i == 1) {
            static const char* const kConfig[4] = {
                "Device manages all downstream Device configuration automatically",
                "Device will re-broadcast any context and event enable/disable commands to all downstream "
                "Devices",
                "Device will cache previously broadcast context and event enable/disable commands",
                "Reserved"};
            static const char* const kInterrupts[4] = {
                "Device may coalesce or route interrupt requests from any downstream Devices",
                "Device must coalesce interrupt requests from downstream Devices",
                "Device must route interrupt requests from downstream Devices using their Virtual Target "
                "Addresses",
                "Device may do either coalesce or route when forwarding interrupts from downstream Devices"};
            field("[7:5]", "Reserved");
            // b = 0x15 has 2 in bits 4:3 (commands are cached), bit 2 set (addresses are
            // re-mapped) and 1 in bits 1:0 (interrupt requests must be coalesced).
            field("[4:3]", kConfig[b >> 3 & 3]);
            bitField("[2]", b, 2,
                     "Device will transparently re-map address of downstream Devices to mask them from Bus",
                     "Device pass address of downstream Devices as they are assigned");
            field("[1:0]", kInterrupts[b & 3]);
        }
        return;
    case 0xD7:
        infoRow("DBGCAPS%d(%02X)", int(i + 1), unsigned(b));
        return;
    default:
        plainRow();
        return;
    }
}

// Bits 4 to 1 of a GETXTIME byte: Async Modes 3 to 0, supported or enabled.
void asyncModeRows(uint32_t b, bool state) {
    // Bit n stands for mode n - 1, because bit 0 belongs to the sync mode and is written by the
    // caller. b = 0x06 marks modes 1 and 0.
    for (int n = 4; n >= 1; --n) {
        char label[8];
        snprintf(label, sizeof label, "[%d]", n);
        const bool set = (b >> n) & 1u;
        // The support byte and the state byte have the same bit positions, so the flag changes
        // only the wording.
        if (state)
            infoRow("%-8sAsync Mode %d %s", label, n - 1, set ? "Enabled" : "Disabled");
        else
            infoRow("%-8s%sAsync Mode %d", label, set ? "Support " : "Does not support ", n - 1);
    }
}

// The four bytes have fixed positions and no defining byte is involved: supported modes, current
// state, frequency, inaccuracy.
void getXTimeFields(uint32_t b, uint32_t i) {
    switch (i) {
    case 0:
        infoRow("Support Modes Byte(%02X)", unsigned(b));
        field("[7:5]", "Reserved");
        asyncModeRows(b, false);
        bitField("[0]", b, 0, "Support Sync Mode", "Does not support Sync Mode");
        break;
    case 1:
        infoRow("State Byte(%02X)", unsigned(b));
        bitField("[7]", b, 7, "Overflow occurs", "No overflow");
        field("[6:5]", "Reserved");
        asyncModeRows(b, true);
        bitField("[0]", b, 0, "Sync Mode Enabled", "Sync Mode Disabled");
        break;
    case 2:
        infoRow("Frequency Byte(%02X)", unsigned(b));
        // Zero is a special value for 32 kHz and not a frequency of 0. Other values count in steps
        // of 0.5 MHz, so 24 reads 12.0 MHz.
        if (b == 0)
            infoRow("Frequency: 32 kHz");
        else
            infoRow("Target Interal Oscillator Frequency: %.1f MHz", b * 0.5);
        break;
    case 3:
        infoRow("Inaccuracy Byte(%02X)", unsigned(b));
        // The byte counts tenths of a percent, so 15 reads 1.5%.
        infoRow("Maximum Frequency Variation: %.1f%%", b * 0.1);
        break;
    default:
        break; // later bytes get no row of their own
    }
}

} // namespace

// Sets the name cell without writing a row, and returns 1 when reportSetCell reports success,
// otherwise 0. debugNames is handed on to the table lookup.
int32_t cVqI3CAnalysis::writeCccName(uint32_t code, bool debugNames) {
    const CccEntry& e = cccEntry(code, debugNames);
    char text[160];
    // A reserved entry is shown by its long name with no "Broadcast" or "Direct" in front. The
    // buffer bounds both forms, and snprintf would cut a longer text.
    if (e.kind == kCccReserved)
        snprintf(text, sizeof text, "%s (%02X)", e.longName, unsigned(e.code));
    else
        snprintf(text, sizeof text, "%s %s (%02X)", e.kind == kCccBroadcast ? "Broadcast" : "Direct",
                 e.shortName, unsigned(e.code));
    return vqplugin::reportSetCell(2, text) ? 1 : 0;
}

// Only the codes 0x02 to 0x05 and 0x82 to 0x85 have an interval. For any other code the cell is
// left as it was.
void cVqI3CAnalysis::writeActivityInterval(uint32_t code) {
    static const char* const kIntervals[4] = {
        "Minimum Bus Activity Interval: 1 us, Latency-free operation",
        "Minimum Bus Activity Interval: 100 us", "Minimum Bus Activity Interval: 2 ms",
        "Minimum Bus Activity Interval: 50 ms, Lowest-activity operation"};
    // Masking off bit 7 maps both ranges onto the same four texts: 0x84 becomes 4, then index 2,
    // "2 ms". The range test has to come first, as it keeps the index between 0 and 3.
    if ((code >= 0x02 && code <= 0x05) || (code >= 0x82 && code <= 0x85))
        vqplugin::reportSetCell(kInfo, kIntervals[(code & 0x7F) - 2]);
}

// Writes seven rows for the eight bits, since the top two form one role field. writeCccDataFields
// uses it for code 0x8E and, after a heading row, for the list of code 0x08.
void cVqI3CAnalysis::writeBcrRows(uint32_t b) {
    static const char* const kRoles[4] = {"I3C Target", "I3C Controller-capable", "Reserved", "Reserved"};
    field("[7:6]", kRoles[b >> 6 & 3]);
    bitField("[5]", b, 5, "Supports optional advanced capabilities",
             "Does not support optional advanced capabilities");
    bitField("[4]", b, 4, "Is a Virtual Target", "Not a Virtual Target");
    bitField("[3]", b, 3, "Device will not always response to I3C Bus commands",
             "Device will always response to I3C Bus commands");
    bitField("[2]", b, 2, "One or more data bytes follow the accepted IBI",
             "No data byte follows the accepted IBI");
    bitField("[1]", b, 1, "IBI request capable", "Not IBI request capable");
    bitField("[0]", b, 0, "Max data speed limitation", "No max data speed limitation");
}

// Shared by the codes 0x08, 0x2B and 0x8F, so a device type reads the same wherever it appears.
void cVqI3CAnalysis::writeDcrRow(uint32_t dcr) {
    infoRow("%s", dcrDeviceType(dcr));
}

// Called for one data byte at a time and keeps nothing between calls: index, counted from 0, is
// the sole clue to what the byte means within its code. A wrong index therefore shifts the meaning
// of the counted lists below.
void cVqI3CAnalysis::writeCccDataFields(uint32_t byte, uint32_t index, uint32_t ccc, uint32_t definingByte) {
    const uint32_t b = byte & 0xFF, i = index, d = definingByte & 0xFF;
    // Codes and defining bytes are cut to eight bits before they are used for lookup, but the
    // index is not, because lists may run long.
    ccc &= 0xFF;
    // A defining byte's table limits how many data bytes get field rows.
    if (const DefiningByteEntry* table = definingByteTable(ccc)) {
        // -1 means no limit. A maximum of 2 lets indexes 0 and 1 through to the switch and gives
        // index 2 and later a plain row.
        const int maximum = table[d].maximum;
        if (maximum != -1 && i >= uint32_t(maximum)) {
            plainRow();
            return;
        }
    }
    // Broadcast and direct forms share a case where their data agree. Their codes do not all
    // differ by just the top bit (0x28 goes with 0x98, 0x2D with 0x9D), so both are listed and
    // masking bit 7 would not do.
    switch (ccc) {
    case 0x00:
    case 0x80:
        enableFields(b, "ENHJ = ", "ENCR = ", "ENINT = ");
        return;
    case 0x01:
    case 0x81:
        enableFields(b, "DISHJ =", "DISCR =", "DISINT =");
        return;
    case 0x08:
        // One count byte, then groups of four: dynamic address, DCR, BCR, static address. It is
        // handled first because 0 % 4 would otherwise fall into the static address case.
        if (i == 0) {
            infoRow("%s = %d", "Count", int(b));
            return;
        }
        {
            // Indexes 1 to 4 describe the active controller and all later groups describe targets.
            // Index 7 is thus a target, and 7 % 4 = 3 makes it the BCR.
            const char* who = i < 5 ? "Active Controller " : "Target ";
            switch (i % 4) {
            // The address sits in bits 7:1, so the shift drops bit 0: 0x12 is shown as 09.
            case 1:
                infoRow("%-8s%s%s(%02X)", "[7:1]", who, "Dynamic Addr.", unsigned(b >> 1));
                break;
            case 2:
                // The heading row has to come before the decoded rows, since the first row is the
                // one that carries the byte's own cells.
                infoRow("%s%s(%02X)", who, "DCR", unsigned(b));
                writeDcrRow(b);
                break;
            case 3:
                infoRow("%s%s(%02X)", who, "BCR", unsigned(b));
                writeBcrRows(b);
                break;
            default:
                infoRow("%-8s%s%s(%02X)", "[7:1]", who, "Static Addr.", unsigned(b >> 1));
                break;
            }
        }
        return;
    case 0x09:
    case 0x89:
    case 0x8B:
    case 0x0A:
    case 0x8A:
    case 0x8C: {
        // These codes carry a two-byte length, most significant byte first, and the two bytes are
        // shown separately. Only the three codes named here have a payload size as a third byte;
        // for the others index 2 gets a plain row.
        const bool readLength = ccc == 0x0A || ccc == 0x8A || ccc == 0x8C;
        if (i == 0)
            infoRow("MSB(%02X)", unsigned(b));
        else if (i == 1)
            infoRow("LSB(%02X)", unsigned(b));
        else if (i == 2 && readLength)
            infoRow("IBI Payload Size = %02X", unsigned(b));
        else
            plainRow();
        return;
    }
    case 0x0B:
        infoRow("%s", b == 0 ? "Exit Test Mode" : b == 1 ? "Vendor Test Mode" : "Reserved");
        return;
    case 0x0C: {
        if (i != 0) {
            plainRow();
            return;
        }
        const char* text = "";
        // With the top two bits clear the byte encodes a version: bits 3:0 follow "v1.", bit 5 is
        // the last number and bit 4 adds "Basic". 0x31 reads "I3C Basic v1.1.1". Zero is kept out
        // because it is reserved and handled below.
        if ((b & 0xC0) == 0 && b != 0) {
            infoRow("I3C%s v1.%d.%d", b & 0x10 ? " Basic" : "", int(b & 0xF), int(b >> 5 & 1));
            return;
        }
        if (b == 0x00)
            text = "Reserved";
        else if (b == 0x80)
            text = "JEDEC SideBand Bus device, compliant to JESD403 Specification v1.0 or later";
        else if (b == 0x81)
            text = "MCTP for system manageability";
        else if (b == 0x82)
            text = "ETSI for Secure Smart Platform Devices";
        else if (b == 0xC0)
            text = "For private, per-vendor use";
        // Values with a top bit set that match none of the above write a row with an empty text.
        infoRow("%s", text);
        return;
    }
    case 0x12:
    case 0x92:
        if (i == 0)
            endXferFields(b, d);
        else
            plainRow();
        return;
    case 0x28:
    case 0x98:
        if (i == 0)
            infoRow("Sub-Command(%02X), %s", unsigned(b), setxtimeSubCommandName(b));
        else
            plainRow();
        return;
    case 0x2B:
        // Group address, descriptor and count come first; from index 3 on, each byte is the
        // address of a member. The count is shown but not compared with the number of addresses
        // that follow.
        if (i == 0) {
            infoRow("%-8s%s%02X%s", "[7:1]", "Group Addr.(", unsigned(b >> 1), ")");
        } else if (i == 1) {
            infoRow("%s(%02X)", "Group Descriptor", unsigned(b));
            // The group descriptor is looked up in the same device type table as a DCR.
            writeDcrRow(b);
        } else if (i == 2) {
            infoRow("%s = %d", "Count", int(b));
        } else {
            infoRow("%-8s%s%02X%s", "[7:1]", "Dynamic Addr.(", unsigned(b >> 1), ")");
        }
        return;
    case 0x2D:
    case 0x9D:
        mlaneFields(b, i, d);
        return;
    case 0x58:
    case 0xD8: {
        // The index plays no part here: each data byte is looked up as an action of its own.
        const DebugActionEntry& a = debugAction(b);
        infoRow("%s(%02X), %s", a.shortName, unsigned(b), a.longName);
        return;
    }
    case 0x87:
    case 0x88:
    case 0x91:
        // Every data byte of these codes is read as an address, whatever its index.
        infoRow("%-8s%s%02X%s", "[7:1]", "Dynamic Addr.(", unsigned(b >> 1), ")");
        return;
    case 0x8E:
        writeBcrRows(b);
        return;
    case 0x8F:
        writeDcrRow(b);
        return;
    case 0x90:
        getStatusFields(b, i, d);
        return;
    case 0x93:
    case 0x96:
        // A count, then groups of three: address and two further bytes. For 0x93 these are the two
        // halves of an ID, for 0x96 an ID and a start count. Index 4 opens the second group, as 4
        // % 3 is 1.
        if (i == 0) {
            infoRow("%s = %d", "Count", int(b));
        } else if (i % 3 == 1) {
            infoRow("%-8s%s(%02X)", "[7:1]", "Dynamic Addr.", unsigned(b >> 1));
        } else if (i % 3 == 2) {
            infoRow("%s(%02X)", ccc == 0x93 ? "ID MSB" : "ID", unsigned(b));
        } else {
            infoRow("%s(%02X)", ccc == 0x93 ? "ID LSB" : "Start Trans Count", unsigned(b));
        }
        return;
    case 0x94:
        getMxdsFields(b, i, d);
        return;
    case 0x95:
        getCapsFields(b, i, d);
        return;
    case 0x99:
        getXTimeFields(b, i);
        return;
    default:
        // A code with no layout here still gets its row, so its data bytes stay visible in the
        // report.
        plainRow();
        return;
    }
}
