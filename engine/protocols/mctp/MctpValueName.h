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

} // namespace mctp
