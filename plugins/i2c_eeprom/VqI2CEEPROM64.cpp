// The exports of the I2C EEPROM decoder plug-in: decode, item texts, report
// columns and the settings dialog. No quick set-up and no display name: the
// host's fall-backs apply.
#include "engine/plugins/PluginExports.h"
#include "engine/plugins/paBuildReport.h"
#include "plugins/i2c_eeprom/CVkI2CEEPROM.h"
#include "plugins/i2c_eeprom/I2CEEPROMDlg.h"
#include "widgets/plugins/PluginDialogExport.h"

namespace {
// Created at start-up, deleted (its last report section closed) at exit.
VQ_PLUGIN_DECODER(CVkI2CEEPROM, g_decoder)

const char* const kRoles[] = {"SCL", "SDA"};
const vqplugin::PluginExports g_exports = {
    {0x4000009Cu, 2, 64, "I2C(EEPROM)", i2c_eeprom::columnWidthTable},
    vqplugin::decoderAnalysis<&g_decoder>,
    {kRoles, 2, nullptr},
    {i2c_eeprom::writeDefaults, i2c_eeprom::dataConv, i2c_eeprom::reportColumnText},
    {0, 0, 0}};
} // namespace

VQ_PLUGIN_EXPORTS(g_exports)
VQ_PLUGIN_DIALOG_EXPORT(I2CEEPROMDlg)
VQ_PLUGIN_MESSAGE_EXPORT()
VQ_PLUGIN_NO_DRAWING_EXPORTS()

// One routine with DrawIt and DeleteNotify: nothing to search.
extern "C" VQ_PLUGIN_EXPORT int32_t SearchPattern(DecodeDataSetting*) {
    return 1;
}
