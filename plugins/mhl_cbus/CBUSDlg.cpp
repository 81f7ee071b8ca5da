/*
 * Builds the CBUS settings dialog from cbus::kSettings and zeroes the record's role count before
 * the inherited default handling.
 */
#include "plugins/mhl_cbus/CBUSDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/mhl_cbus/VkCBUS.h"

CBUSDlg::CBUSDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, cbus::kSettings, parent) {}

void CBUSDlg::onDefault() {
    if (m_context)
        m_context->roleCount = 0;
    DeclaredSettingsDlg::onDefault();
}
