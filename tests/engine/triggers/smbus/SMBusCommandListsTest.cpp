// The command lists of the SMBus condition editor, as one table of items
// against their texts: the Smart Battery list from the SMBus module's table
// with the editor's own spelling, the five SPD lists with their ranges and
// whole texts, and the fallback of an unknown memory type.
#include "engine/triggers/smbus/SMBusCommandLists.h"

#include <gtest/gtest.h>

namespace {

TEST(SMBusCommandLists, ItemsAndTexts) {
    struct Case {
        int list; // -1 SBS, else the memory type
        int item;
        const char* text;
    };
    const Case cases[] = {
        {-1, 0, "XXh"},
        {-1, 1, "ManufacturerAcess (00h)"},
        {-1, 2, "RemaningCapacityAlarm (01h)"},
        {-1, 10, "Voltage (09h)"},
        {-1, 30, "Reserved Cmd (1Dh)"},
        {-1, 42, "Reserved Cmd (29h)"},
        {-1, 48, "OptionalMfgFunction5 (2Fh)"},
        {-1, 64, "OptionalMfgFunction1 (3Fh)"},
        {0, 0, "XXh"},
        {0, 1, "Number of Serial PD Bytes Written/SPD Device Size (00h)"},
        {0, 12, "Module Nominal Votage, VDD (0Bh)"},
        {0, 0x3C + 1, "Connector to SDRAM Bit Mapping (3Ch)"},
        {0, 0x4D + 1, "Connector to SDRAM Bit Mapping (4Dh)"},
        {0, 0x78,
         "Fine Offset for Minimum Activate to Activate Delay Time (tRRD_Smin), different  bank group (77h)"},
        {0, 256, "Reserved/CRC for SPD Block 1, MSB (FFh)"},
        {1, 12, "Medium Timebase Divisor (0Bh)"},
        {1, 0x0D + 1, "Reservd (0Dh)"},
        {2, 10, "SDRAM Cycle at Max.CAS Latency(09h)"},
        {2, 12, "DIMM configuration type (0Bh)"},
        {2, 0x30 + 1, "Thermal Resistance...(30h)"},
        {3, 10, "SDRAM Cycle at Max.CAS Latency(09h)"},
        {3, 0x0F + 1, "CK Delay,Rand. Col Access(tCCD) (0Fh)"},
        {4, 0x29 + 1, "Superset Information (29h)"},
        {4, 256, "Open for customer use (FFh)"},
        {9, 12, "Module Nominal Votage, VDD (0Bh)"},
        {-2, 1, "Number of Serial PD Bytes Written/SPD Device Size (00h)"},
    };
    for (const Case& c : cases) {
        const QStringList items = c.list == -1 ? smbusSbsCommandItems() : smbusSpdCommandItems(c.list);
        ASSERT_EQ(items.size(), c.list == -1 ? 65 : 257) << c.list;
        EXPECT_EQ(items[c.item].toStdString(), c.text) << c.list << " " << c.item;
    }
}

} // namespace
