#pragma once
// The MIPI CSI-2 decoder core: the DSI decoding of one D-PHY lane (and its HS
// lanes) with the CSI-2 rules: an HS clock edge counts once its level holds a
// sample, an HS byte begins on a rising edge, and the data types are CSI-2's.
#include "plugins/dsi_lp/VkMipiDSI.h"

namespace csi {

// The CSI-2 data type, the same in both directions; null for a reserved one.
const dsi::DataType* findDataType(int direction, int type);
extern const dsi::LinkRules kRules;
int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size);

} // namespace csi

class VkMipiCSI : public VkMipiDSI {
public:
    VkMipiCSI() : VkMipiDSI(csi::kRules) {}
};
