/*
 * Supplies the CSI-2 rules to the decoder shared with DSI. kRules carries the lookup findDataType,
 * which searches the type table. VkMipiCSI gives kRules to its DSI base and dataConv gives it to
 * the DSI text routine, so decoding and item texts work from the same rules.
 */
#include "plugins/csi_lp/VkMipiCSI.h"

namespace csi {

namespace {
// Types below 0x10 are short packets, the rest long ones.
constexpr dsi::DataType row(uint8_t type, const char* name) {
    // The packet length class follows from the number, so no row has to state it: 0x0F gives
    // false, 0x10 gives true.
    return {type, type >= 0x10, false, name};
}

// Each number appears once, and the lookup does not rely on the order of the rows.
const dsi::DataType kTypes[] = {
    row(0x00, "Frame Start Code"),
    row(0x01, "Frame End Code"),
    row(0x02, "Line Start Code"),
    row(0x03, "Line End Code"),
    row(0x08, "Generic Short Packet Code 1"),
    row(0x09, "Generic Short Packet Code 2"),
    row(0x0A, "Generic Short Packet Code 3"),
    row(0x0B, "Generic Short Packet Code 4"),
    row(0x0C, "Generic Short Packet Code 5"),
    row(0x0D, "Generic Short Packet Code 6"),
    row(0x0E, "Generic Short Packet Code 7"),
    row(0x0F, "Generic Short Packet Code 8"),
    row(0x10, "Null"),
    row(0x11, "Blanking Data"),
    row(0x12, "Embedded 8-bit non Image Data"),
    row(0x18, "YUV420 8-bit"),
    row(0x19, "YUV420 10-bit"),
    row(0x1A, "Legacy YUV420 8-bit"),
    row(0x1C, "YUV420 8-bit (Chroma Shifted Pixel Sampling) "),
    row(0x1D, "YUV420 10-bit (Chroma Shifted Pixel Sampling)"),
    row(0x1E, "YUV422 8-bit"),
    row(0x1F, "YUV422 10-bit"),
    row(0x20, "RGB444"),
    row(0x21, "RGB555"),
    row(0x22, "RGB565"),
    row(0x23, "RGB666"),
    row(0x24, "RGB888"),
    row(0x28, "RAW6"),
    row(0x29, "RAW7"),
    row(0x2A, "RAW8"),
    row(0x2B, "RAW10"),
    row(0x2C, "RAW12"),
    row(0x2D, "RAW14"),
    row(0x2E, "RAW16"),
    row(0x2F, "RAW20"),
    row(0x30, "User Defined 8-bit Data Type 1"),
    row(0x31, "User Defined 8-bit Data Type 2"),
    row(0x32, "User Defined 8-bit Data Type 3"),
    row(0x33, "User Defined 8-bit Data Type 4"),
    row(0x34, "User Defined 8-bit Data Type 5"),
    row(0x35, "User Defined 8-bit Data Type 6"),
    row(0x36, "User Defined 8-bit Data Type 7"),
    row(0x37, "User Defined 8-bit Data Type 8"),
};
} // namespace

// The direction is ignored. The result points into the static table, so it stays valid and the
// caller does not own it: 0x2A finds RAW8, while 0x1B has no row and gives null.
const dsi::DataType* findDataType(int, int type) {
    for (const dsi::DataType& t : kTypes)
        if (t.type == type)
            return &t;
    return nullptr;
}

// No CSI-2 type ends a transmission's packets.
const dsi::LinkRules kRules = {findDataType, -1, true, true, false, false};

int32_t dataConv(DecodeDataSetting* context, uint64_t argument, char* text, int32_t size) {
    return dsi::itemText(kRules, context, argument, text, size);
}

} // namespace csi
