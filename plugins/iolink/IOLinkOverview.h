#pragma once
// The interpretations of the Overview report: direct parameter page values
// and ISDU payloads in IO-Link terms.
#include <cstdint>
#include <string>
#include <vector>

namespace iolink {

// The process-data size of a PD descriptor octet.
int processDataSize(uint8_t d);
// The text of direct parameter address a (0 .. 31) holding v.
std::string pageInterpretation(int a, uint8_t v);
// The text of an ISDU of this index and subindex with payload p; empty for
// indexes without one.
std::string isduInterpretation(uint32_t index, uint32_t subindex, const std::vector<uint8_t>& p);

} // namespace iolink
