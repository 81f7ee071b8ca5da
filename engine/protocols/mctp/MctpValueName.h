#pragma once
// A value of an MCTP field with its names: the short one item texts and the
// PA module show, the long one the plug-in's report writes. Tables end at a
// null short name.
#include <cstdint>

namespace mctp {

struct MctpValueName {
    uint32_t code;
    const char* shortName; // null ends a table
    const char* longName;
};

// The entry of a table whose codes may be wider than a byte; null when none.
inline const MctpValueName* findCode(const MctpValueName* table, uint32_t code) {
    for (const MctpValueName* v = table; v->shortName; ++v)
        if (v->code == code)
            return v;
    return nullptr;
}

} // namespace mctp
