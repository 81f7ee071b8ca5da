/*
 * Turns the address maps of the settings into the decoder's per-address tables. mctpAddressTypeFor
 * gives an address its type word, and mctpFillAddressTables applies it to all 128 addresses,
 * marking endpoints in both tables and static devices in one.
 */
#include "pa/protocols/mctp/MCTPAddressConfig.h"

#include "pa/protocols/mctp/cMCTPParam.h"
#include "pa/protocols/mctp/cPAMCTP_FWData.h"

#include <cstring>

namespace {
const char* const kMctpTypes[] = {"Control", "PLDM", "NCSI",       "ETHERNET",
                                  "NVME",    "SPDM", "VENDOR_PCI", "VENDOR_IANA"};

bool anySet(const quint8 (&map)[16]) {
    for (quint8 b : map)
        if (b)
            return true;
    return false;
}
} // namespace

const char* mctpDefaultAddressType(int a) {
    if (a >= 0x2C && a <= 0x2F)
        return "Control";
    if (a >= 0x30 && a <= 0x37)
        return "PLDM";
    if (a >= 0x38 && a <= 0x3B)
        return "NCSI";
    if (a >= 0x3C && a <= 0x3F)
        return "ETHERNET";
    if (a >= 0x40 && a <= 0x47)
        return "NVME";
    if (a >= 0x48 && a <= 0x4B)
        return "SPDM";
    if (a == 0x7C || a == 0x7D)
        return "VENDOR_PCI";
    if (a == 0x7E || a == 0x7F)
        return "VENDOR_IANA";
    return nullptr;
}

bool mctpIsMctpAddressType(const char* type) {
    if (!type)
        return false;
    for (const char* t : kMctpTypes)
        if (std::strcmp(t, type) == 0)
            return true;
    return false;
}

const char* mctpAddressTypeFor(const MCTPSettings& s, int a) {
    if (mctpMapHas(s.mctpAddrMap, a)) {
        // An endpoint outside the default ranges counts as Control, 10h for example.
        const char* t = mctpDefaultAddressType(a);
        return t ? t : "Control";
    }
    if (mctpMapHas(s.staticI2CAddrMap, a))
        return "StaticI2C";
    // One configured endpoint is enough to switch the default ranges off: 31h is then Reserved
    // unless a map names it, while with both maps empty it is PLDM.
    if (anySet(s.mctpAddrMap))
        return "Reserved";
    const char* t = mctpDefaultAddressType(a);
    return t ? t : "Reserved";
}

void mctpFillAddressTables(cPAMCTP_FWData* d, const MCTPSettings& s) {
    if (!d)
        return;
    std::memset(d->customAddrFlags, 0, sizeof d->customAddrFlags);
    std::memset(d->mctpAddress, 0, sizeof d->mctpAddress);
    for (int a = 0; a < 128; ++a) {
        const char* type = mctpAddressTypeFor(s, a);
        if (mctpIsMctpAddressType(type)) {
            d->mctpAddress[a] = 1;
            d->customAddrFlags[a] = 1;
        } else if (std::strcmp(type, "StaticI2C") == 0) {
            d->customAddrFlags[a] = 1;
        }
    }
    for (int a = 0; a < 128; ++a) {
        // A choice of 1 or 2 in the settings wins. Otherwise mapped endpoints get 1 for the I3C
        // variant and 2 for others; endpoints that come from the default ranges stay at 0.
        const quint8 o = s.addrKindOverride[a];
        if (o == 1 || o == 2)
            d->addressKind[a] = o;
        else if (mctpMapHas(s.mctpAddrMap, a))
            d->addressKind[a] = s.transportVariant == kMCTPVariantI3C ? 1 : 2;
        else
            d->addressKind[a] = 0;
    }
}
