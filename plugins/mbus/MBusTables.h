#pragma once
// The code tables of the M-Bus report: names, units and multipliers of the
// link and application fields, as static data indexed by the field value.
// Texts are UTF-8 and kept as the meters' documentation words them.
#include <cstdint>

namespace mbus {

// A quantity: its name, unit text and multiplier.
struct Quantity {
    const char* name;
    const char* unit;
    double multiplier;
};

// Empty for values without a name.
const char* cFieldName(uint8_t c);
const char* ciFieldName(uint8_t ci);
// Application-reset telegram type (bits 7-4 of the subcode).
const char* resetTelegramType(int index);
const char* mediumName(int index);        // 0..15
const char* fixedUnitName(int index);     // 0..63
const char* applicationStatus(int index); // 0..3
const char* difFunction(int index);       // 0..3
const char* difDataType(int index);       // 0..15
const char* applicationError(uint8_t code);
const char* timeUnit(int index); // 0..3

// Primary VIF (bits 6-0 at most 0x7A): false above 0x7A.
bool primaryVif(int v, Quantity* out);
// The VIFE texts of VIF 0xFD (index = VIFE bits 6-0).
const char* vifExtensionFd(int index);
// The quantity of a VIFE after VIF 0xFB (index = VIFE bits 6-0).
Quantity vifExtensionFb(int index);
// Combinable VIFE: the action table (master to slave) or the record-error
// table (slave to master); they differ in entries 0x00-0x1F.
const char* combinableVife(int index, bool masterToSlave);

} // namespace mbus
