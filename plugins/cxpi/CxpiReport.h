#pragma once
// The CXPI report's column names, shared by the report and GetReportColumnStr.
#include "engine/plugins/DecodeParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cxpi {

// "(h)", "(d)", "(o)", "(b)" or "(a)" by display radix.
const char* radixSuffix(uint32_t radix);
// ID, DLC, NM/CT, D0.., CRC, Error, Information with the radix suffixes.
std::vector<std::string> reportColumns(const vqplugin::DecodeParams* b);

} // namespace cxpi
