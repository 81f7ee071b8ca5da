#pragma once
// The Serial Wire Debug register vocabulary: the DP registers, the AP
// registers of a MEM-AP and a JTAG-AP with the address tables that reach
// them, a CoreSight ROM table's registers and component classes. Each
// register names the breakdown its data get in a report.
#include <cstdint>

namespace swd {

struct BitField {
    const char* name;
    int shift;
    uint32_t mask;
};

// What a report does with a register's data word.
enum class Breakdown : uint8_t {
    None,
    Rows,         // one row per bit field
    Csw,          // follows the MEM-AP's auto-increment mode and access size, then rows
    Tar,          // follows the transfer address
    Drw,          // an access at the transfer address
    Banked,       // BD0-BD3: an access at the banked address
    Cfg,          // follows the MEM-AP's endian, then rows
    Base,         // follows the debug base address, then rows
    ComponentId1, // rows and the component class
};

struct Register {
    const char* name;
    const BitField* fields;
    int fieldCount;
    Breakdown breakdown;
};

enum ApType { kMemAp = 0, kJtagAp = 1, kOtherAp = 2 };

constexpr int kDpRegisterCount = 8;
// Indexed by the ADDR item's first value plus bits 1-3 of its second.
extern const Register kDpRegisters[kDpRegisterCount];

// The AP table of a type (null for Other) and its register count.
const Register* apRegisters(int apType, int* count);
// 64 entries, one per AP register address / 4: the index into apRegisters.
const uint8_t* apIndexTable(int apType);

constexpr int kRomRegisterCount = 13;
// Indexed by ((low byte of the address) - 0xCC) / 4.
extern const Register kRomRegisters[kRomRegisterCount];
extern const char* const kComponentClasses[16];

struct TarRegion {
    const char* name;
    uint32_t offset; // from the debug base address
};
constexpr int kTarRegionCount = 4;
extern const TarRegion kTarRegions[kTarRegionCount];

} // namespace swd
