// The exports of the HID over I2C decoder plug-in: the second-generation
// adapters over the one HidOverI2cDecoder of the application object, and the
// settings dialog. The host's working folder (SetMsgInfo type 0) locates the
// custom format file.
#include "engine/plugins/Gen2Exports.h"
#include "engine/plugins/PluginExports.h"
#include "plugins/hid_over_i2c/HidItemText.h"
#include "plugins/hid_over_i2c/HidOverI2cDecoder.h"
#include "plugins/hid_over_i2c/HidSettings.h"
#include "plugins/hid_over_i2c/cVqHIDoverI2CDlg.h"

#include <climits>
#include <cstring>
#include <new>

namespace {

// The library's lifetime: the decoder is made when it loads and, when it
// unloads, gives back its format store and name table, closes the last report
// section and frees its lists before it is deleted. It stays null when there
// was no memory for it, and every export answers as failed then.
class CVqHIDoverI2CApp {
public:
    void InitInstance() {
        try {
            decoder = new (std::nothrow) hidi2c::HidOverI2cDecoder;
        } catch (...) {
            decoder = nullptr;
        }
    }
    void ExitInstance() {
        if (decoder)
            decoder->release();
        delete decoder;
        decoder = nullptr;
    }
    hidi2c::HidOverI2cDecoder* decoder = nullptr;
};
CVqHIDoverI2CApp theApp;
__attribute__((constructor)) void appInit() {
    theApp.InitInstance();
}
__attribute__((destructor)) void appExit() {
    theApp.ExitInstance();
}

constexpr auto dialog = vqplugin::gen2Dialog<cVqHIDoverI2CDlg>;

uint32_t g_widths[] = {100, 80, 300, 800, 0};

int32_t pluginInfo(PluginInfo* info) {
    return vqplugin::gen2Info(info, "HIDoverI2C", g_widths, 3);
}

constexpr auto defaults = vqplugin::gen2AcceptedDefaults<hidi2c::writeDefaultSettings>;

int32_t analysis(vqplugin::DecodeParams* b, int64_t** positions, uint32_t** codes) {
    if (!theApp.decoder || !theApp.decoder->runAnalysis(b))
        return 0;
    *positions = theApp.decoder->resultPositions.data();
    *codes = theApp.decoder->resultCodes.data();
    const int64_t n = theApp.decoder->resultCodes.count();
    return n < INT32_MAX ? int32_t(n) : INT32_MAX;
}

void report(vqplugin::DecodeParams* b, int64_t*, uint32_t*, int32_t) {
    if (theApp.decoder)
        theApp.decoder->buildHidReport(b);
}

// Before the first decode the field names are the fixed ones.
const hidi2c::CustomFormats& fieldNames() {
    static const hidi2c::CustomFormats fixed = [] {
        hidi2c::CustomFormats f;
        f.writeFixedNames();
        return f;
    }();
    return theApp.decoder && theApp.decoder->formats().namesInUse() > 0 ? theApp.decoder->formats() : fixed;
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

const vqplugin::Gen2Decoder g_table = {pluginInfo,  dialog,   defaults, analysis, report, text,
                                       channelName, quickSet, nullptr,  nullptr,  columns};

} // namespace

VQ_PLUGIN_GEN2_EXPORTS(g_table)
VQ_PLUGIN_COMMON_EXPORTS("HID over I2C")
