/*
 * Opens the settings dialog on the declared settings, applying the defaults when the context holds
 * no stored block; applying them also sets the role count to 1.
 */
#include "plugins/mc_swi/MC_SWIDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/mc_swi/VkMC_SWI.h"

MC_SWIDlg::MC_SWIDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, mcswi::kSettings, parent) {
    if (!vqplugin::hasStoredSettings(mcswi::kSettings, context))
        onDefault();
}

void MC_SWIDlg::onDefault() {
    if (m_context)
        m_context->roleCount = 1;
    DeclaredSettingsDlg::onDefault();
}
