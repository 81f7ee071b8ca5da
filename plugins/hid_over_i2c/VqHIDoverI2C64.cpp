// The exports of the HID over I2C decoder plug-in that a decode needs: the
// second-generation adapters over one HidOverI2cDecoder made when the library
// loads. The host's working folder (SetMsgInfo type 0) locates the custom
// format file.
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/PluginExports.h"
#include "plugins/hid_over_i2c/HidItemText.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

VQ_PLUGIN_DECODER(hidi2c::HidOverI2cDecoder, g_decoder)

uint32_t g_widths[] = {100, 80, 300, 800, 0};

int32_t pluginInfo(PluginInfo* info) {
    return vqplugin::gen2Info(info, "HIDoverI2C", g_widths, 3);
}

void defaults(vqplugin::DecodeParams* b) {
    b->roles[0] = 0;
    b->roles[1] = 1;
    b->roles[2] = 2;
    b->settingWords[hidi2c::kWordRange] = 0;
    b->settingWords[hidi2c::kWordColours] = int32_t(hidi2c::kDefaultColourWord);
    b->settingWords[hidi2c::kWordMode] = int32_t(hidi2c::kDefaultModeWord);
    b->dialogAccepted = 1;
}

int32_t analysis(vqplugin::DecodeParams* b, int64_t** positions, uint32_t** codes) {
    if (!g_decoder || !g_decoder->runAnalysis(b))
        return 0;
    *positions = g_decoder->resultPositions.data();
    *codes = g_decoder->resultCodes.data();
    const int64_t n = g_decoder->resultCodes.count();
    return n < INT32_MAX ? int32_t(n) : INT32_MAX;
}

void report(vqplugin::DecodeParams* b, int64_t*, uint32_t*, int32_t) {
    if (g_decoder)
        g_decoder->buildHidReport(b);
}

// Before the first decode the field names are the fixed ones.
const hidi2c::CustomFormats& fieldNames() {
    static const hidi2c::CustomFormats fixed = [] {
        hidi2c::CustomFormats f;
        f.writeFixedNames();
        return f;
    }();
    return g_decoder && g_decoder->formats().namesInUse() > 0 ? g_decoder->formats() : fixed;
}

int32_t text(vqplugin::DecodeParams* b, const DataConvCodeList* list, char* out, int32_t size,
             int32_t* colour) {
    int palette = -1;
    const bool shown = hidi2c::describeItem(b, fieldNames(), list, out, size, &palette);
    *colour = palette;
    return shown ? 1 : 0;
}

bool columns(vqplugin::DecodeParams* b, char* out, int32_t size) {
    const std::string names = hidi2c::reportColumns(uint32_t(b->settingWords[hidi2c::kWordMode]));
    if (names.size() >= size_t(size))
        return false;
    memcpy(out, names.c_str(), names.size() + 1);
    return true;
}

const char* const kRoles[] = {"CLK", "DAT", "ATTN"};
constexpr auto channelName = vqplugin::gen2RoleNames<kRoles, 3>;
constexpr auto quickSet = vqplugin::gen2QuickSet<3, 1600, 0>;

const vqplugin::Gen2Decoder g_table = {pluginInfo,  nullptr,  defaults, analysis, report, text,
                                       channelName, quickSet, nullptr,  nullptr,  columns};

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)
VQ_PLUGIN_COMMON_EXPORTS("HID over I2C")
