#pragma once
// The device types of "mctp_address.txt", the file the MCTP plug-in and the
// PA module share: their words as the file writes them, the type the
// built-in address ranges give a 7-bit address, and the file's text. Plain
// C++, no Qt.
#include <cstdio>
#include <string>

namespace mctp {

constexpr const char* kAddressFileName = "mctp_address.txt";

// Types 0-7 (the MCTP message families), then 8, "Reserved".
constexpr const char* kAddressTypeWords[9] = {"Control", "PLDM",       "NCSI",        "ETHERNET", "NVME",
                                              "SPDM",    "VENDOR_PCI", "VENDOR_IANA", "Reserved"};
constexpr unsigned kAddressTypeReserved = 8;

// The type of an address's built-in range; Reserved outside the ranges.
constexpr unsigned defaultAddressType(unsigned address) {
    return address >= 0x2C && address <= 0x2F   ? 0
           : address >= 0x30 && address <= 0x37 ? 1
           : address >= 0x38 && address <= 0x3B ? 2
           : address >= 0x3C && address <= 0x3F ? 3
           : address >= 0x40 && address <= 0x47 ? 4
           : address >= 0x48 && address <= 0x4B ? 5
           : address >= 0x7C && address <= 0x7D ? 6
           : address >= 0x7E && address <= 0x7F ? 7
                                                : kAddressTypeReserved;
}

// The file's text: 128 lines "0xAA,WORD" ended by CR LF, the word of each
// address 0x00-0x7F given by wordOf(address).
template <class WordOf> std::string addressFileText(WordOf wordOf) {
    std::string text;
    text.reserve(128 * 20);
    for (unsigned a = 0; a < 0x80; ++a) {
        char line[48];
        std::snprintf(line, sizeof line, "0x%02X,%s\r\n", a, wordOf(a));
        text += line;
    }
    return text;
}

} // namespace mctp
