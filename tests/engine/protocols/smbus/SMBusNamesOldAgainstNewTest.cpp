// The SMBus family's names as their readers wrote them before they shared
// one table: the old tables, copied here as they stood, against every key of
// the shared tables read through each reader's own spelling.
#include "engine/pa/protocols/smbus/SmartBattery.h"
#include "engine/pa/protocols/smbus/SpdDecode.h"
#include "engine/protocols/pmbus/PMBusCommandNames.h"
#include "engine/protocols/pmbus/PMBusFieldTexts.h"
#include "engine/protocols/pmbus/PMBusStatusNames.h"
#include "engine/triggers/pmbus/PMBusCommandList.h"
#include "engine/triggers/smbus/SMBusCommandLists.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <cstdio>
#include <string>

namespace {

// The condition editor's SPD lists: codes from..to share a name; a whole
// text is shown as it stands.
struct OldSpdRange {
    // Both ends belong to the range, and a single code has the same number twice, as in {0x11,
    // 0x11}. The codes index a list of 256 entries without a check, so neither end may leave 0x00
    // to 0xFF.
    int from, to;
    // Set where the name already ends in its own code, such as "SDRAM Cycle at Max.CAS
    // Latency(09h)". Without it the expected text would get the code a second time, as " (09h)".
    bool whole;
    // Points at a string literal, which lives as long as the program, so the lists built from
    // these rows can copy the pointer.
    const char* name;
};
// These rows cover 0x00 to 0xFF without a gap, which they must, because the DDR4 list is built
// from this table alone. Texts are compared character by character, so spellings like "Votage" and
// the double space in "different  bank group" are part of what is expected.
const OldSpdRange kOldDDR4[] = {
    {0x00, 0x00, false, "Number of Serial PD Bytes Written/SPD Device Size"},
    {0x01, 0x01, false, "SPD Revision"},
    {0x02, 0x02, false, "Key Byte/DRAM Device Type"},
    {0x03, 0x03, false, "Key Byte/Module Type"},
    {0x04, 0x04, false, "SDRAM Density and Banks"},
    {0x05, 0x05, false, "SDRAM Addressing"},
    {0x06, 0x06, false, "Primary SDRAM Package Type"},
    {0x07, 0x07, false, "SDRAM Optional Features"},
    {0x08, 0x08, false, "SDRAM Thermal and Refresh Options"},
    {0x09, 0x09, false, "Other SDRAM Optional Features"},
    {0x0A, 0x0A, false, "Secondary SDRAM Package Type"},
    {0x0B, 0x0B, false, "Module Nominal Votage, VDD"},
    {0x0C, 0x0C, false, "Module Organization"},
    {0x0D, 0x0D, false, "Module Memory Bus Width"},
    {0x0E, 0x0E, false, "Module Thermal Sensor"},
    {0x0F, 0x0F, false, "Extended module type"},
    {0x10, 0x10, false, "Reserved"},
    {0x11, 0x11, false, "Timebases"},
    {0x12, 0x12, false, "SDRAM Minimum Cycle Time (tCKAVGmin)"},
    {0x13, 0x13, false, "SDRAM Maximum Cycle Time (tCKAVGmax)"},
    {0x14, 0x14, false, "CAS Latencies Supported, First Byte"},
    {0x15, 0x15, false, "CAS Latencies Supported, Second Byte"},
    {0x16, 0x16, false, "CAS Latencies Supported, Third Byte"},
    {0x17, 0x17, false, "CAS Latencies Supported, Fourth Byte"},
    {0x18, 0x18, false, "Minimum CAS Latency Time (tAAmin)"},
    {0x19, 0x19, false, "Minimum RAS to CAS Delay Time (tRCDmin)"},
    {0x1A, 0x1A, false, "Minimum Row Precharge Delay Time (tRPmin)"},
    {0x1B, 0x1B, false, "Upper Nibbles for tRASmin and tRCmin"},
    {0x1C, 0x1C, false, "Minimum Active to Precharge Delay Time (tRASmin), LSB"},
    {0x1D, 0x1D, false, "Minimum Active to Active/Refresh Delay Time (tRCmin), LSB"},
    {0x1E, 0x1E, false, "Minimum Refresh Recovery Delay Time (tRFC1min), LSB"},
    {0x1F, 0x1F, false, "Minimum Refresh Recovery Delay Time (tRFC1min), MSB"},
    {0x20, 0x20, false, "Minimum Refresh Recovery Delay Time (tRFC2min), LSB"},
    {0x21, 0x21, false, "Minimum Refresh Recovery Delay Time (tRFC2min), MSB"},
    {0x22, 0x22, false, "Minimum Refresh Recovery Delay Time (tRFC4min), LSB"},
    {0x23, 0x23, false, "Minimum Refresh Recovery Delay Time (tRFC4min), MSB"},
    {0x24, 0x24, false, "Minimum Four Activate Window Time (tFAWmin), Most Significant Nibble"},
    {0x25, 0x25, false, "Minimum Four Activate Window Time (tFAWmin), LSB"},
    {0x26, 0x26, false, "Minimum Activate to Activate Delay Time (tRRD_Smin), different bank group"},
    {0x27, 0x27, false, "Minimum Activate to Activate Delay Time (tRRD_Lmin), same bank group"},
    {0x28, 0x28, false, "Minimum CAS to CAS Delay Time (tCCD_Lmin), same bank group"},
    {0x29, 0x29, false, "Upper Nibble for tWRmin"},
    {0x2A, 0x2A, false, "Minimum Write Recovery Time (tWRmin)"},
    {0x2B, 0x2B, false, "Upper nibbles for tWTRmin"},
    {0x2C, 0x2C, false, "Minimum Write to Read Time (tWTR_Smin), different bank group"},
    {0x2D, 0x2D, false, "Minimum Write to Read Time (tWTR_Lmin), same bank group"},
    {0x2E, 0x3B, false, "Reserved"},
    {0x3C, 0x4D, false, "Connector to SDRAM Bit Mapping"},
    {0x4E, 0x74, false, "Reserved"},
    {0x75, 0x75, false, "Fine Offset for Minimum CAS to CAS Delay Time (tCCD_Lmin), same bank group"},
    {0x76, 0x76, false,
     "Fine Offset for Minimum Activate to Activate Delay Time (tRRD_Lmin), different bank group"},
    {0x77, 0x77, false,
     "Fine Offset for Minimum Activate to Activate Delay Time (tRRD_Smin), different  bank group"},
    {0x78, 0x78, false, "Fine Offset for Minimum Activate to Activate/Refresh Delay Time (tRCmin)"},
    {0x79, 0x79, false, "Fine Offset for Minimum Row Precharge Delay Time (tRPmin)"},
    {0x7A, 0x7A, false, "Fine Offset for Minimum RAS to CAS Delay Time (tRCDmin)"},
    {0x7B, 0x7B, false, "Fine Offset for Minimum CAS Latency Time (tAAmin)"},
    {0x7C, 0x7C, false, "Fine Offset for SDRAM Maximum Cycle Time (tCKAVGmax)"},
    {0x7D, 0x7D, false, "Fine Offset for SDRAM Minimum Cycle Time (tCKAVGmin)"},
    {0x7E, 0x7E, false, "CRC for Base Configuration Section, LSB"},
    {0x7F, 0x7F, false, "CRC for Base Configuration Section MSB"},
    {0x80, 0x80, false, "Raw Card Extension, Module Nominal Height"},
    {0x81, 0x81, false, "Module Maximum Thickness"},
    {0x82, 0x82, false, "Reference Raw Card Used"},
    {0x83, 0x83, false, "Address Mapping from Edge Connector to DRAM/DIMM Attributes"},
    {0x84, 0x84, false, "Reserved/RDIMM/LRDIMM Thermal Heat Spreader Solution"},
    {0x85, 0x85, false, "Reserved/Register Manufacturer ID code, LSB"},
    {0x86, 0x86, false, "Reserved/Register Manufacturer ID code, MSB"},
    {0x87, 0x87, false, "Reserved/Register Revision Number"},
    {0x88, 0x88, false, "Reserved/Address Mapping from Register to DRAM"},
    {0x89, 0x89, false, "Reserved/Register Output Drive Strength for Control and Command & Address"},
    {0x8A, 0x8A, false, "Reserved/Register Output Drive Strength for Clock and Data Buffer"},
    {0x8B, 0x8B, false, "Reserved/Data Buffer Revision Number"},
    {0x8C, 0x8C, false, "Reserved/DRAM VrefDQ for Package Rank 0"},
    {0x8D, 0x8D, false, "Reserved/DRAM VrefDQ for Package Rank 1"},
    {0x8E, 0x8E, false, "Reserved/DRAM VrefDQ for Package Rank 2"},
    {0x8F, 0x8F, false, "Reserved/DRAM VrefDQ for Package Rank 3"},
    {0x90, 0x90, false, "Reserved/Data Buffer VrefDQ for DRAM I/F"},
    {0x91, 0x91, false, "Reserved/Data Buffer MDQ Drive Strength and RTT for data rate <= 1866"},
    {0x92, 0x92, false, "Reserved/Data Buffer MDQ Drive Strength and RTT for 1866 < data rate <= 2400"},
    {0x93, 0x93, false, "Reserved/Data Buffer MDQ Drive Strength and RTT for 2400 < data rate <= 3200"},
    {0x94, 0x94, false, "Reserved/DRAM Drive Strength"},
    {0x95, 0x95, false, "Reserved/DRAM ODT for data rate <= 1866"},
    {0x96, 0x96, false, "Reserved/DRAM ODT for 1866 < data rate <= 2400"},
    {0x97, 0x97, false, "Reserved/DRAM ODT for 2400 < data rate <= 3200"},
    {0x98, 0x98, false, "Reserved/DRAM ODT (RTT_PARK) for data rate <= 1866"},
    {0x99, 0x99, false, "Reserved/DRAM ODT (RTT_PARK) for 1866 < data rate <= 2400"},
    {0x9A, 0x9A, false, "Reserved/DRAM ODT (RTT_PARK) for 2400 < data rate <= 3200"},
    {0x9B, 0x9B, false, "Reserved/Data Buffer VrefDQ for DRAM I/F Range"},
    {0x9C, 0x9C, false, "Reserved/Data Buffer DQ Decision Feedback Equalization"},
    {0x9D, 0xBF, false, "Reserved"},
    {0xC0, 0xC0, false, "Reserved/Module Product Identifier, LSB"},
    {0xC1, 0xC1, false, "Reserved/Module Product Identifier, MSB"},
    {0xC2, 0xC2, false, "Reserved/Non-Volatile Memory Subsystem Controller Manufacturer's ID Code, LSB"},
    {0xC3, 0xC3, false, "Reserved/Non-Volatile Memory Subsystem Controller Manufacturer's ID Code, MSB"},
    {0xC4, 0xC4, false, "Reserved/Non-Volatile Memory Subsystem Controller Product Identifier, LSB"},
    {0xC5, 0xC5, false, "Reserved/Non-Volatile Memory Subsystem Controller Product Identifier, MSB"},
    {0xC6, 0xC6, false, "Reserved/Non-Volatile Memory Subsystem Controller Revision Code"},
    {0xC7, 0xC7, false, "Reserved/Reference Raw Card Used"},
    {0xC8, 0xC8, false, "Reserved/Module Characteristics"},
    {0xC9, 0xCA, false, "Reserved/Hybrid Module Media Types"},
    {0xCB, 0xCB, false, "Reserved/Maximum Non-Volatile Memory Initialization Time"},
    {0xCC, 0xCD, false, "Reserved/Function 0 Format Interface Descriptor"},
    {0xCE, 0xCF, false, "Reserved/Function 1 Format Interface Descriptor"},
    {0xD0, 0xD1, false, "Reserved/Function 2 Format Interface Descriptor"},
    {0xD2, 0xD3, false, "Reserved/Function 3 Format Interface Descriptor"},
    {0xD4, 0xD5, false, "Reserved/Function 4 Format Interface Descriptor"},
    {0xD6, 0xD7, false, "Reserved/Function 5 Format Interface Descriptor"},
    {0xD8, 0xD9, false, "Reserved/Function 6 Format Interface Descriptor"},
    {0xDA, 0xDB, false, "Reserved/Function 7 Format Interface Descriptor"},
    {0xDC, 0xFD, false, "Reserved"},
    {0xFE, 0xFE, false, "Reserved/CRC for SPD Block 1, LSB"},
    {0xFF, 0xFF, false, "Reserved/CRC for SPD Block 1, MSB"},
};

// Leaves gaps, for example 0x27 to 0x74 and 0xB0 to 0xFF, which kOldSpdRuns fills. The last row
// overlaps the run 150 to 175 on purpose of its own wording: the editor's text has
// "Manufacturer's", the run has "Manufacturer".
const OldSpdRange kOldDDR3[] = {
    {0x00, 0x00, false, "SPD Device Size/CRC Coverage"},
    {0x01, 0x01, false, "SPD Revision"},
    {0x02, 0x02, false, "Key Byte/DRAM Device Type"},
    {0x03, 0x03, false, "Key Byte/Module Type"},
    {0x04, 0x04, false, "SDRAM Density and Banks"},
    {0x05, 0x05, false, "SDRAM Addressing"},
    {0x06, 0x06, false, "Module Nominal Voltage(VDD)"},
    {0x07, 0x07, false, "Module Organization"},
    {0x08, 0x08, false, "Module Memory Bus Width"},
    {0x09, 0x09, false, "Fine Timebase Dividend/Divisor"},
    {0x0A, 0x0A, false, "Medium Timebase Dividend"},
    {0x0B, 0x0B, false, "Medium Timebase Divisor"},
    {0x0C, 0x0C, false, "SDRAM Min Cycle Time(tCKmin)"},
    {0x0D, 0x0D, false, "Reservd"},
    {0x0E, 0x0E, false, "CAS Latencies Supported(LSB)"},
    {0x0F, 0x0F, false, "CAS Latencies Supported(MSB)"},
    {0x10, 0x10, false, "CAS Latency Time(tAAmin)"},
    {0x11, 0x11, false, "Write Recovery Time(tWRmin)"},
    {0x12, 0x12, false, "RAS# to CAS# Delay(tRCDmin)"},
    {0x13, 0x13, false, "Row/Row Active Delay(tRRDmin)"},
    {0x14, 0x14, false, "Row Precharge Delay(tRPmin)"},
    {0x15, 0x15, false, "Upper Nibbles for tRAS and tRC"},
    {0x16, 0x16, false, "Precharge Delay(tRASmin LSB)"},
    {0x17, 0x17, false, "Refresh Delay(tRCmin LSB)"},
    {0x18, 0x18, false, "Refresh Rec.Delay(tRFCmin LSB)"},
    {0x19, 0x19, false, "Refresh Rec.Delay(tRFCmin MSB)"},
    {0x1A, 0x1A, false, "Wr/Rd Cmd. Delay(tWTRmin)"},
    {0x1B, 0x1B, false, "Rd/Prec. Cmd.Delay(tRTPmin)"},
    {0x1C, 0x1C, false, "Upper Nibble for tFAW"},
    {0x1D, 0x1D, false, "4 Act.Window Delay(tFAWmin)"},
    {0x1E, 0x1E, false, "SDRAM Optional Features"},
    {0x1F, 0x1F, false, "SDRAM Ther. and Ref. Options"},
    {0x20, 0x20, false, "Module Thermal Sensor"},
    {0x21, 0x21, false, "SDRAM Device Type"},
    {0x22, 0x22, false, "Offset SDRAM Cycle(tCKmin)"},
    {0x23, 0x23, false, "Offset CAS Latency(tAAmin)"},
    {0x24, 0x24, false, "Ofs. RAS#/CAS# Delay(tRCDmin)"},
    {0x25, 0x25, false, "Ofs. Row Prech. Delay(tRPmin)"},
    {0x26, 0x26, false, "Ofs. Active/Ref. Delay(tRCmin)"},
    {0x75, 0x75, false, "Module Manufact. ID Code(LSB)"},
    {0x76, 0x76, false, "Module Manufact. ID Code(MSB)"},
    {0x77, 0x77, false, "Module Manufacturing Location"},
    {0x78, 0x79, false, "Module Manufacturing Date"},
    {0x7E, 0x7F, false, "SPD Cyclical Redundancy Code"},
    {0x92, 0x93, false, "Module Revision Code"},
    {0x94, 0x94, false, "DRAM Manufact. ID Code(LSB)"},
    {0x95, 0x95, false, "DRAM Manufact. ID Code(MSB)"},
    {0x96, 0xAF, false, "Manufacturer's Specific Data"},
};

// The base for memory types 2, 3 and 4. It names every code from 0x00 to 0xFF, so the tables laid
// over it need to hold only the codes that differ.
const OldSpdRange kOldDDR[] = {
    {0x00, 0x00, false, "Number of SPD Bytes written"},
    {0x01, 0x01, false, "Total num. of Bytes in SPD device"},
    {0x02, 0x02, false, "Fundamental Memory Type"},
    {0x03, 0x03, false, "Num.of Row Addr. on assembly"},
    {0x04, 0x04, false, "Num.of Col.Addr. on assembly"},
    {0x05, 0x05, false, "Number of DIMM Ranks"},
    {0x06, 0x06, false, "Data Width of this assembly"},
    {0x07, 0x07, false, "Data Width of Assembly(cont.)"},
    {0x08, 0x08, false, "Volt Int. Level of this assembly"},
    {0x09, 0x09, true, "SDRAM Cycle at Max.CAS Latency(09h)"},
    {0x0A, 0x0A, false, "SDRAM Access from Clock"},
    {0x0B, 0x0B, false, "DIMM configuration type"},
    {0x0C, 0x0C, false, "Refresh Rate/Type"},
    {0x0D, 0x0D, false, "Primary SDRAM Width"},
    {0x0E, 0x0E, false, "Error Checking SDRAM Width"},
    {0x0F, 0x0F, false, "CK Delay,Rand. Col Access(tCCD)"},
    {0x10, 0x10, false, "Burst Lengths Supported"},
    {0x11, 0x11, false, "Num. of Banks on SDRAM Device"},
    {0x12, 0x12, false, "CAS Latency"},
    {0x13, 0x13, false, "CS Latency"},
    {0x14, 0x14, false, "WE Latency"},
    {0x15, 0x15, false, "SDRAM Module Attributes"},
    {0x16, 0x16, false, "SDRAM Device Attributes"},
    {0x17, 0x17, false, "Minimum Clock Cycle at CLX-1"},
    {0x18, 0x18, false, "Max.Data Access(tAC)at CLX-1"},
    {0x19, 0x19, false, "Minimum Clock Cycle at CLX-2"},
    {0x1A, 0x1A, false, "Max. Data Access at CLX-2"},
    {0x1B, 0x1B, false, "Min. Row Precharge Time (tRP)"},
    {0x1C, 0x1C, false, "Min.Row/Row Active delay(tRRD)"},
    {0x1D, 0x1D, false, "Min. RAS to CAS delay (tRCD)"},
    {0x1E, 0x1E, false, "Min. Active to Precharge(tRAS)"},
    {0x1F, 0x1F, false, "Module Rank Density"},
    {0x20, 0x20, false, "Addr./Cmd. Input Setup(tIS)"},
    {0x21, 0x21, false, "Addr./Cmd. Input Hold(tIH)"},
    {0x22, 0x22, false, "Data Input Setup(tDS)"},
    {0x23, 0x23, false, "Data Input Hold(tDH)"},
    {0x24, 0x28, false, "Superset information"},
    {0x29, 0x29, false, "SDRAM Device (tRC)"},
    {0x2A, 0x2A, false, "SDRAM Device (tRFC)"},
    {0x2B, 0x2B, false, "SDRAM Device (tCKmax)"},
    {0x2C, 0x2C, false, "SDRAM Device (tDQSQ)"},
    {0x2D, 0x2D, false, "SDRAM Device (tQHS)"},
    {0x2E, 0x3D, false, "Reserved"},
    {0x3E, 0x3E, false, "SPD Revision"},
    {0x3F, 0x3F, false, "Checksum for Bytes 0-62"},
    {0x40, 0x47, false, "Manufacturer's JEDEC ID Code"},
    {0x48, 0x48, false, "Module Manufacturing Location"},
    {0x49, 0x5A, false, "Module Part Number"},
    {0x5B, 0x5C, false, "Module Revision Code"},
    {0x5D, 0x5E, false, "Module Manufacturing Date"},
    {0x5F, 0x62, false, "Module Serial Number"},
    {0x63, 0x7F, false, "Manufacturer's Specific Data"},
    {0x80, 0xFF, false, "Open for customer use"},
};

// Laid over kOldDDR and incomplete by itself. Code 0x24 changes from "Superset information" to
// "Write recovery time (tWR)", and the single "Reserved" run 0x2E to 0x3D is replaced code by
// code, while 0x29 to 0x2D keep the base names.
const OldSpdRange kOldDDR2[] = {
    {0x07, 0x07, false, "Reserved"},
    {0x0F, 0x0F, false, "Reserved"},
    {0x13, 0x13, false, "DIMM Mechanical Characteristics"},
    {0x14, 0x14, false, "DIMM Type Information"},
    {0x24, 0x24, false, "Write recovery time (tWR)"},
    {0x25, 0x25, false, "Int. Wr/Rd cmd delay (tWTR)"},
    {0x26, 0x26, false, "Int. Rd to prech. cmd delay(tRTP)"},
    {0x27, 0x27, false, "Memory Analysis Probe Charact."},
    {0x28, 0x28, false, "Extension of tRC and tRFC"},
    {0x2E, 0x2E, false, "PLL Relock Time"},
    {0x2F, 0x2F, false, "Tcasemax"},
    {0x30, 0x30, true, "Thermal Resistance...(30h)"},
    {0x31, 0x31, false, "DRAM Case...(DT0/Mode Bits)"},
    {0x32, 0x32, false, "DRAM Case...(DT2N/DT2Q)"},
    {0x33, 0x33, false, "DRAM Case...(DT2P)"},
    {0x34, 0x34, false, "DRAM Case...(DT3N)"},
    {0x35, 0x35, false, "DRAM Case...(DT3Pfast)"},
    {0x36, 0x36, false, "DRAM Case...(DT3Pslow)"},
    {0x37, 0x37, false, "DRAM Case...(DT4R/DT4R4W)"},
    {0x38, 0x38, false, "DRAM Case...(DT5B)"},
    {0x39, 0x39, false, "DRAM Case...(DT7)"},
    {0x3A, 0x3A, false, "PLL from Top to Ambient"},
    {0x3B, 0x3B, false, "Register from Top to Ambient"},
    {0x3C, 0x3C, false, "PLL Case...(DT PLL Active)"},
    {0x3D, 0x3D, false, "Register Case...(DT Register)"},
};

// Also laid over kOldDDR. Its last row replaces five separate names at 0x29 to 0x2D and the whole
// "Reserved" run after them. Codes 0x24 to 0x28 keep the base text, which differs from this row in
// the small i of "information".
const OldSpdRange kOldSPDSDRAM[] = {
    {0x07, 0x07, false, "Data Width Continuation"},
    {0x0F, 0x0F, false, "Minimum Clock Delay"},
    {0x13, 0x13, false, "CS# Latency"},
    {0x14, 0x14, false, "Write Latency"},
    {0x29, 0x3D, false, "Superset Information"},
};

// The DDR3 runs both the module and the editor named.
struct OldSpdRun {
    // Decimal and inclusive, unlike the hex ranges above: 39 here is code 0x27 there.
    int from, to;
    const char* name;
};
// Used in three ways: as the lowest layer of the editor's DDR3 list, as the first place looked up
// for the module's names, and by itself against spdRangeText. A changed row therefore affects the
// expectations of two tests. The runs don't overlap, so their order has no effect on the result.
const OldSpdRun kOldSpdRuns[] = {
    {39, 59, "Reserved"},
    {60, 116, "Module Type Specific Section"},
    {122, 125, "Module Serial Number"},
    {128, 145, "Module Part Number"},
    {150, 175, "Manufacturer Specific Data"},
    {176, 255, "Open for Customer Use"},
};

// The module's DDR3 field rows.
struct OldSpdField {
    // A key to search for and not an index, because the rows jump from 38 to 117 and again later
    // on.
    int byte;
    const char* name;
};
// Together with kOldSpdRuns these rows name every byte from 0 to 255, and no byte stands in both
// tables. A field of two bytes needs two rows here, as with the manufacturing date at 120 and 121.
const OldSpdField kOldSpdFields[] = {
    {0, "Number of Bytes Used/SPD Device Size/CRC Coverage"},
    {1, "SPD Revision"},
    {2, "Key Byte/DRAM Device Type"},
    {3, "Key Byte/Module Type"},
    {4, "SDRAM Density and Banks"},
    {5, "SDRAM Addressing"},
    {6, "Module Nominal Voltage(VDD)"},
    {7, "Module Organization"},
    {8, "Module Memory Bus Width"},
    {9, "Fine Timebase (FTB) Dividend/Divisor"},
    {10, "Medium Timebase (MTB) Dividend"},
    {11, "Medium Timebase (MTB) Divisor"},
    {12, "SDRAM Minimum Cycle Time (tCKmin)"},
    {13, "Reserved"},
    {14, "CAS Latencies Supported(LSB)"},
    {15, "CAS Latencies Supported(MSB)"},
    {16, "Minimum CAS Latency Time(tAAmin)"},
    {17, "Minimum Write Recovery Time(tWRmin)"},
    {18, "Minimum RAS# to CAS# Delay Time(tRCDmin)"},
    {19, "Minimum Row Active to Row Active Delay Time(tRRDmin)"},
    {20, "Minimum Row Precharge Delay Time(tRPmin)"},
    {21, "Upper Nibbles for tRAS and tRC"},
    {22, "Minimum Active to Precharge Delay Time(tRASmin LSB)"},
    {23, "Minimum Active to Active/Refresh Delay Time(tRCmin LSB)"},
    {24, "Minimum Refresh Recovery Delay Time(tRFCmin LSB)"},
    {25, "Minimum Refresh Recovery Delay Time(tRFCmin MSB)"},
    {26, "Minimum Internal Write to Read Command Delay Time(tWTRmin)"},
    {27, "Minimum Internal Read to Precharge Command Delay Time(tRTPmin)"},
    {28, "Upper Nibble for tFAW"},
    {29, "Minimum Four Activate Window Delay Time(tFAWmin)"},
    {30, "SDRAM Optional Features"},
    {31, "SDRAM Thermal and Refresh Options"},
    {32, "Module Thermal Sensor"},
    {33, "SDRAM Device Type"},
    {34, "Fine Offset for SDRAM Minimum Cycle Time(tCKmin)"},
    {35, "Fine Offset for Minimum CAS Latency Time(tAAmin)"},
    {36, "Fine Offset for Minimum RAS# to CAS# Delay Time(tRCDmin)"},
    {37, "Fine Offset for Minimum Row Precharge Delay Time(tRPmin)"},
    {38, "Fine Offset for Minimum Active to Active/Refresh Delay Time(tRCmin)"},
    {117, "Module Manufacturer ID Code(LSB)"},
    {118, "Module Manufacturer ID Code(MSB)"},
    {119, "Module Manufacturing Location"},
    {120, "Module Manufacturing Date"},
    {121, "Module Manufacturing Date"},
    {126, "SPD Cyclical Redundancy Code"},
    {127, "SPD Cyclical Redundancy Code"},
    {146, "Module Revision Code"},
    {147, "Module Revision Code"},
    {148, "DRAM Manufacturer ID Code(LSB)"},
    {149, "DRAM Manufacturer ID Code(MSB)"},
};

// The Smart Battery commands with the module's names.
struct OldSbsRow {
    // Also the position in the editor's list, after adding one for the head item.
    int code;
    // The module's spelling, compared exactly. Reserved codes come as "reserved" or "resreved",
    // depending on the code.
    const char* name;
    // Kept as a flag of its own because the name can't tell: with two spellings a text comparison
    // would miss rows. The flag selects "Reserved Cmd" as the editor's text.
    bool reserved;
};
// One row for each code from 0x00 to 0x3F. These 64 rows plus the head item give the 65 entries
// that the test expects from the editor's list.
const OldSbsRow kOldSbsRows[] = {
    {0x00, "ManufacturerAccess", false},
    {0x01, "RemainingCapacityAlarm", false},
    {0x02, "RemainingTimeAlarm", false},
    {0x03, "BatteryMode", false},
    {0x04, "AtRate", false},
    {0x05, "AtRateTimeToFull", false},
    {0x06, "AtRateTimeToEmpty", false},
    {0x07, "AtRateOK", false},
    {0x08, "Temperature", false},
    {0x09, "Voltage", false},
    {0x0A, "Current", false},
    {0x0B, "AverageCurrent", false},
    {0x0C, "MaxError", false},
    {0x0D, "RelativeStateOfCharge", false},
    {0x0E, "AbsoluteStateOfCharge", false},
    {0x0F, "RemainingCapacity", false},
    {0x10, "FullChargeCapacity", false},
    {0x11, "RunTimeToEmpty", false},
    {0x12, "AverageTimeToEmpty", false},
    {0x13, "AverageTimeToFull", false},
    {0x14, "ChargingCurrent", false},
    {0x15, "ChargingVoltage", false},
    {0x16, "BatteryStatus", false},
    {0x17, "CycleCount", false},
    {0x18, "DesignCapacity", false},
    {0x19, "DesignVoltage", false},
    {0x1A, "SpecificationInfo", false},
    {0x1B, "ManufactureDate", false},
    {0x1C, "SerialNumber", false},
    {0x1D, "reserved", true},
    {0x1E, "reserved", true},
    {0x1F, "reserved", true},
    {0x20, "ManufacturerName", false},
    {0x21, "DeviceName", false},
    {0x22, "DeviceChemistry", false},
    {0x23, "ManufacturerData", false},
    {0x24, "reserved", true},
    {0x25, "reserved", true},
    {0x26, "reserved", true},
    {0x27, "reserved", true},
    {0x28, "reserved", true},
    {0x29, "resreved", true},
    {0x2A, "reserved", true},
    {0x2B, "reserved", true},
    {0x2C, "reserved", true},
    {0x2D, "resreved", true},
    {0x2E, "reserved", true},
    {0x2F, "OptionalMfgFunction5", false},
    {0x30, "resreved", true},
    {0x31, "reserved", true},
    {0x32, "resreved", true},
    {0x33, "reserved", true},
    {0x34, "resreved", true},
    {0x35, "reserved", true},
    {0x36, "resreved", true},
    {0x37, "resreved", true},
    {0x38, "resreved", true},
    {0x39, "reserved", true},
    {0x3A, "reserved", true},
    {0x3B, "resreved", true},
    {0x3C, "OptionalMfgFunction4", false},
    {0x3D, "OptionalMfgFunction3", false},
    {0x3E, "OptionalMfgFunction2", false},
    {0x3F, "OptionalMfgFunction1", false},
};

struct OldSpdName {
    // Null means that no table has named this code. The test stops on a null before it makes a
    // string from it.
    const char* name = nullptr;
    // Copied along with the name, so a row laid over another replaces both and can't inherit the
    // other row's flag.
    bool whole = false;
};
using OldSpdList = std::array<OldSpdName, 256>;

// Taking the table by reference to an array lets the compiler deduce N, so the loop covers every
// row without a count to keep up to date.
template <int N> void putOld(OldSpdList& names, const OldSpdRange (&rows)[N]) {
    // Rows overwrite whatever the list already holds, and this is how one table is laid over
    // another: the last call wins. A row such as {0x40, 0x47} writes eight entries with the same
    // name.
    for (const OldSpdRange& r : rows)
        for (int code = r.from; code <= r.to; ++code)
            names[size_t(code)] = {r.name, r.whole};
}

// Builds the 256 expected names for one memory type by laying tables over each other, the general
// one first and the special one last. Exchanging two calls within a case would bring the general
// names back on top.
OldSpdList oldEditorList(int memoryType) {
    OldSpdList names;
    switch (memoryType) {
    case 1:
        // The runs come first since the DDR3 rows must win where both name a code. At 0x96, which
        // is 150, the run writes "Manufacturer Specific Data" and the next step replaces it with
        // "Manufacturer's Specific Data".
        for (const OldSpdRun& r : kOldSpdRuns)
            for (int code = r.from; code <= r.to; ++code)
                names[size_t(code)] = {r.name, false};
        // Fills the codes between the runs too, such as 0x00 to 0x26 and 0x75 to 0x79. Only both
        // steps together leave no null name.
        putOld(names, kOldDDR3);
        break;
    case 2:
        putOld(names, kOldDDR);
        // Has to follow the base table: code 0x0F then reads "Reserved" and no longer "CK
        // Delay,Rand. Col Access(tCCD)".
        putOld(names, kOldDDR2);
        break;
    case 3:
        // The base table without a layer on top, which works because it has no gaps.
        putOld(names, kOldDDR);
        break;
    case 4:
        putOld(names, kOldDDR);
        // Changes 0x07, 0x0F, 0x13, 0x14 and 0x29 to 0x3D. All other codes keep the names of the
        // base table.
        putOld(names, kOldSPDSDRAM);
        break;
    // Takes type 0 and every number outside 1 to 4, so the test's -1 and 5 give the same list as
    // 0.
    default:
        putOld(names, kOldDDR4);
        break;
    }
    return names;
}

std::string oldItem(const char* name, int code) {
    // The longest text for a code up to 0xFF is a space, a bracket, two digits, the h and a
    // bracket, which is 6 characters and the zero, so 8 bytes are enough. snprintf keeps to the
    // size in any case.
    char hex[8];
    // Two digits with a leading zero and capital letters: code 9 gives " (09h)" and code 26 gives
    // " (1Ah)". The cast is there because %X takes an unsigned argument.
    std::snprintf(hex, sizeof hex, " (%02Xh)", unsigned(code));
    return std::string(name) + hex;
}

const char* oldSpdRunName(int byte) {
    // A linear search with both ends included: 59 still gives "Reserved" and 60 already "Module
    // Type Specific Section".
    for (const OldSpdRun& r : kOldSpdRuns)
        if (byte >= r.from && byte <= r.to)
            return r.name;
    // Reached for single-field bytes such as 38 or 117 and for numbers outside 0 to 255. Callers
    // must test for null before they use the result as text.
    return nullptr;
}

const char* oldModuleSpdName(int byte) {
    // A byte within a run gets the run's name. Otherwise the field rows are searched, so null from
    // the run lookup means "look further" and not "no name".
    if (const char* run = oldSpdRunName(byte))
        return run;
    for (const OldSpdField& f : kOldSpdFields)
        if (f.byte == byte)
            return f.name;
    // The two tables leave no gap between 0 and 255, so only numbers outside that range come here,
    // like the -2, -1, 256 and 257 that the test tries.
    return "Unknown";
}

// The editor's own names of PMBus codes, as its lookup wrote them over the
// command table.
std::string oldPMBusEditorName(int code) {
    // The codes listed here are the ones whose editor text is written out in this test: 0x1A, 0x67
    // and 0x83 to 0x85. They must be decided before the command table is asked.
    switch (code) {
    case 0x1A:
        return "QUERT";
    case 0x67:
        return "Reserved (Used In Rev. 1.0)";
    // Three codes share one text through the fall-through. They still differ in the list, since
    // oldItem adds the code: "Reserved (83h)", "Reserved (84h)" and "Reserved (85h)".
    case 0x83:
    case 0x84:
    case 0x85:
        return "Reserved";
    default:
        // For the remaining codes the expected text is taken from the shared command table. A
        // renamed command there changes the expectation and is compared with what the editor's
        // list shows.
        return pmbusCommandName(unsigned(code));
    }
}

} // namespace

TEST(SMBusNamesOldAgainstNew, SpdListsOfTheConditionEditor) {
    // Every memory type, and the types outside the list that read as DDR4.
    for (int memoryType = -1; memoryType <= 5; ++memoryType) {
        // Puts the memory type into each failure message. The same codes are checked once per
        // type, so the code alone would not tell which list differs.
        SCOPED_TRACE(memoryType);
        const OldSpdList old = oldEditorList(memoryType);
        const QStringList items = smbusSpdCommandItems(memoryType);
        // 256 codes and the head item "XXh" in front of them. This is an ASSERT because the loop
        // below indexes up to 256, which a shorter list would not allow.
        ASSERT_EQ(items.size(), 257);
        EXPECT_EQ(items[0].toStdString(), "XXh");
        for (int code = 0; code < 256; ++code) {
            const OldSpdName& n = old[size_t(code)];
            // Shows that the layers in oldEditorList left no gap. It must stop the test, because
            // making a std::string from a null pointer is undefined.
            ASSERT_NE(n.name, nullptr) << code;
            // The head item moves every code up by one, so code 0x09 stands at index 10. For the
            // DDR types that entry is the whole text with its own "(09h)"; in the other lists the
            // code is appended to the name.
            EXPECT_EQ(items[code + 1].toStdString(), n.whole ? std::string(n.name) : oldItem(n.name, code))
                << code;
        }
    }
}

TEST(SMBusNamesOldAgainstNew, SpdNamesAndRunsOfTheModule) {
    // Goes two steps past each end of 0 to 255, so the answers for numbers that are no byte are
    // compared as well: "Unknown" for the name and null for the run.
    for (int byte = -2; byte <= 257; ++byte) {
        SCOPED_TRACE(byte);
        // Compares the characters and not the pointers, since the shared table and the rows here
        // hold separate strings.
        EXPECT_STREQ(spdByteNameText(byte), oldModuleSpdName(byte));
        // Looked up again because the name alone does not tell whether it came from a run:
        // "Reserved" is the text of byte 13, a single field, and of the run 39 to 59.
        const char* run = oldSpdRunName(byte);
        if (run)
            EXPECT_STREQ(spdRangeText(byte), run);
        else
            EXPECT_EQ(spdRangeText(byte), nullptr);
    }
}

TEST(SMBusNamesOldAgainstNew, SmartBatteryCommandsOfBothReaders) {
    const QStringList items = smbusSbsCommandItems();
    // The head item and 64 commands. The rows index the list up to 0x3F + 1, which is 64, so a
    // shorter list has to end the test here.
    ASSERT_EQ(items.size(), 65);
    for (const OldSbsRow& r : kOldSbsRows) {
        SCOPED_TRACE(r.code);
        // Made anew for every row, so a lookup that writes nothing leaves it empty and can't pass
        // with the name of the row before.
        QByteArray module;
        // Must be true for the reserved codes as well: they count as known commands and have a
        // text of their own.
        EXPECT_TRUE(smartBatteryCommandName(r.code, &module));
        EXPECT_EQ(module.toStdString(), r.name);
        // The editor's texts as its list wrote them.
        const char* editor = r.reserved       ? "Reserved Cmd"
                             : r.code == 0x00 ? "ManufacturerAcess"
                             : r.code == 0x01 ? "RemaningCapacityAlarm"
                                              : r.name;
        // The reserved flag is asked first, then codes 0x00 and 0x01, where the editor spells the
        // name differently from the module; the rest share one name. Code 0x29 gives "resreved"
        // for the module and "Reserved Cmd (29h)" at index 42 of the editor's list.
        EXPECT_EQ(items[r.code + 1].toStdString(), oldItem(editor, r.code));
    }
}

TEST(SMBusNamesOldAgainstNew, PMBusCommandsOfBothReaders) {
    const QStringList items = pmbusCommandItems();
    // Stops the test before indices up to 256 are used. The list has the same shape as the SPD
    // lists, with a head item in front of code 0.
    ASSERT_EQ(items.size(), 257);
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE(code);
        // The temporary string lives until the whole expression is done, so the pointer from
        // c_str() is valid while oldItem copies it. Code 0x1A is expected as "QUERT (1Ah)" at
        // index 27.
        EXPECT_EQ(items[code + 1].toStdString(), oldItem(oldPMBusEditorName(code).c_str(), code));
    }
}

TEST(SMBusNamesOldAgainstNew, PMBusStatusWordAndCapabilityNamesOfBothReaders) {
    // The module's Detail and the plug-in's description, as each wrote them.
    const char* const oldModuleWordHigh[8] = {"VOUT",       "IOUT/POUT", "INPUT", "MFR _SPECIFIC",
                                              "PG_STATUS#", "FANS",      "OTHER", "UNKNOWN"};
    // Differs from the module's row at index 1, "IOUT or POUT" against "IOUT/POUT", and at index
    // 4, "POWER_GOOD#" against "PG_STATUS#". The space inside "MFR _SPECIFIC" belongs to both
    // expected texts.
    const char* const oldPluginWordHigh[8] = {"VOUT",        "IOUT or POUT", "INPUT", "MFR _SPECIFIC",
                                              "POWER_GOOD#", "FANS",         "OTHER", "UNKNOWN"};
    // Both readers are checked at the same index, so a name moved to another place in either
    // shared table fails here even when its text is unchanged.
    for (int bit = 0; bit < 8; ++bit) {
        EXPECT_STREQ(kPMBusStatusWordHighNames[bit], oldModuleWordHigh[bit]) << bit;
        EXPECT_STREQ(kPMBusPluginStatusWordHigh.at[bit], oldPluginWordHigh[bit]) << bit;
    }
    const char* const oldModuleFormat[2] = {"LINEAR11/ULINEAR16/SLINEAR16/DIRECT",
                                            "IEEE Half Precision Floating Point"};
    // Only the separators of the first text differ between the readers: semicolons here and
    // slashes for the module. The second text is the same for both.
    const char* const oldPluginFormat[2] = {"LINEAR11;ULINEAR16;SLINEAR16;DIRECT",
                                            "IEEE Half Precision Floating Point"};
    // The index runs over the two expected texts of each reader, 0 for the list of formats and 1
    // for half precision.
    for (int v = 0; v < 2; ++v) {
        EXPECT_STREQ(kPMBusCapabilityFormat[v], oldModuleFormat[v]) << v;
        EXPECT_STREQ(kPMBusPluginCapabilityFormat.at[v], oldPluginFormat[v]) << v;
    }
}
