#pragma once
// The MCTP address configuration: which 7-bit addresses are MCTP endpoints,
// which are plain static I2C devices, and the binding of each endpoint, from
// the two address maps and the binding choices of the settings record.
struct MCTPSettings;
class cPAMCTP_FWData;

// The type word of an address: "Control", "PLDM", "NCSI", "ETHERNET",
// "NVME", "SPDM", "VENDOR_PCI", "VENDOR_IANA", "StaticI2C" or "Reserved".
// With no endpoint in the settings, the default ranges decide.
const char* mctpAddressTypeFor(const MCTPSettings& settings, int address);
// The default type of an address's range; null outside the ranges.
const char* mctpDefaultAddressType(int address);
bool mctpIsMctpAddressType(const char* type);

// Capture start: the decoder's known-address table, endpoint table and
// address kinds from the settings.
void mctpFillAddressTables(cPAMCTP_FWData* decoder, const MCTPSettings& settings);
