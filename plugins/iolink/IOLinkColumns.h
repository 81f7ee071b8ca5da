#pragma once
// The report column sets of the four IO-Link report modes, in order.
#include "plugins/iolink/VkIOLink.h"

namespace iolink {

struct ColumnSet {
    const char* const* names;
    int count;
};
ColumnSet reportColumns(Mode mode);

} // namespace iolink
