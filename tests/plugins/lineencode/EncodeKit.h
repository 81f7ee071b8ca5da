#pragma once
// Lines of bits held for 10 samples each on the fake host's channel 0, the
// encoder run over them at a fixed data rate, and its items written
// compactly ("1@0 0@10 ... U@179": level or N for No Data, U for the end).
#include "engine/plugins/PluginInterface.h"
#include "plugins/lineencode/VkEncode.h"
#include "tests/plugins/linecode/LineCode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace enctest {

constexpr int64_t kUnit = 10;

struct Encoded {
    std::vector<uint32_t> codes;
    std::vector<int64_t> positions;
    int32_t count = 0; // what Analysis returned
    int64_t bitTime = 0;
};

// A line of `bits` ('0'/'1'), then the opposite of the last bit for three
// units so that every bit ends at a transition.
void installBits(const std::string& bits, int64_t idleBefore = 0, int idleLevel = 0);
// The encoder over the installed line with output code `code`; a data rate
// of sampleRate / kUnit unless `rate` is given (Auto-Detect off), or
// Auto-Detect with `autoDetect`.
Encoded encode(int code, int32_t rate = 10000000, bool autoDetect = false, uint32_t rangeWord = 0,
               int64_t cursorA = 0, int64_t cursorB = 0);
std::string describe(const Encoded& e);

} // namespace enctest
