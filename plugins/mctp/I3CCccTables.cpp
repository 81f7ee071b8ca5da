#include "I3CCccTables.h"

namespace i3c {

const CccEntry& cccEntry(uint32_t code, bool) {
    static CccEntry reserved{0, kCccReserved, "Resv.", "Reserved"};
    (void)code;
    return reserved;
}

const DefiningByteEntry* definingByteTable(uint32_t) {
    return nullptr;
}

const char* setxtimeSubCommandName(uint32_t) {
    return "Reserved";
}

const char* dcrDeviceType(uint32_t) {
    return "";
}

} // namespace i3c
