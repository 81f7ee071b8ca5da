// The exports of the I2C decoder plug-in.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "widgets/plugins/PluginDialogExport.h"
#include "plugins/i2c/CI2cDlg.h"
#include "plugins/i2c/VkI2C.h"

namespace {
// The table below takes the address of g_decoder as a template argument, so this has to come first
// and the object needs static storage.
VQ_PLUGIN_DECODER(VkI2C, g_decoder)

const char* const kRoles[] = {"CLK", "DATA"};
// Filled by position, so entries must keep the member order of PluginExports. kRoles is indexed by
// role: CLK is 0 and DATA is 1, matching SCL and SDA in the decoder.
const vqplugin::PluginExports g_exports = {{0x400000DCu, 2, 2, "I2C", i2c::columnWidthTable},
                                           vqplugin::decoderAnalysis<&g_decoder>,
                                           {kRoles, 2, nullptr},
                                           {i2c::writeDefaults, i2c::dataConv, i2c::reportColumnText},
                                           {2, 1600, 50000000}};
} // namespace

// Stays in this source file because g_exports, in the unnamed namespace, has internal linkage.
VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_QUICKSET_EXPORT(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(CI2cDlg)
VQ_PLUGIN_COMMON_EXPORTS("I2C")
