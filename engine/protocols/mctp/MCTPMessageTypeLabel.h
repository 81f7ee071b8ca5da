#pragma once
// The label of an MCTP message type that a PA record's Type cell and the MCTP
// decoder plug-in's report both show: plain C++, no Qt.

// Null for a type each of them names its own way (NVMe-MI, the vendor-defined
// types) and for a type with no label.
inline const char* mctpMessageTypeLabel(unsigned type) {
    switch (type) {
    case 0:
        return "MCTP Control";
    case 1:
        return "PLDM";
    case 2:
        return "NC-SI";
    case 3:
        return "Ethernet";
    case 5:
        return "SPDM";
    case 6:
        return "Secured-SPDM";
    case 7:
        return "CXL FM API";
    case 8:
        return "CXL Type3 CCI";
    case 9:
        return "PCIe-MI";
    default:
        return nullptr;
    }
}
