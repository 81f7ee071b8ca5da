/*
 * Names MCTP message types by direct indexing, with the two vendor-defined types, which lie far
 * from the rest, mapped by hand to the rows behind them.
 */
#include "engine/protocols/mctp/MctpMessageTypeNames.h"

namespace mctp {

const MctpValueName kMessageTypes[] = {
    {0x00, "MCTP Control", "MCTP Control Message"},
    {0x01, "PLDM", "PLDM over MCTP"},
    {0x02, "NC-SI", "NC-SI over MCTP"},
    {0x03, "Ethernet", "Ethernet over MCTP"},
    {0x04, "NVMe-MI", "NVMe Management Messages over MCTP"},
    {0x05, "SPDM", "SPDM over MCTP"},
    {0x06, "Secured Messages", "Secured Messages using SPDM"},
    {0x07, "CXL FM API", "CXL Fabric Manager API"},
    {0x08, "CXL CCI", "CXL Type3 Device Component Command Interface"},
    {0x09, "PCIe-MI", "PCIe Management Interface over MCTP (DSP0291; DSP0239 v1.11+)"},
    {0x7E, "Vendor PCI", "Vendor Defined - PCI"},
    {0x7F, "Vendor IANA", "Vendor Defined - IANA"},
    {0, nullptr, nullptr}};

const char* messageTypeShortName(int type) {
    if (type >= 0 && type <= 9)
        return kMessageTypes[type].shortName;
    // Rows 10 and 11 are fixed positions: a row inserted for type 0x0A would shift both, so these
    // indexes and the bound 9 above must change with it.
    if (type == 0x7E)
        return kMessageTypes[10].shortName;
    if (type == 0x7F)
        return kMessageTypes[11].shortName;
    return "Reserved";
}

} // namespace mctp
