/*
 * Edits the plug-in's settings through the declared dialog, but only on a record that passed a
 * size check at construction. The result, kept in m_recordOk, decides in each later handler
 * whether the record may be touched.
 */
#include "plugins/apml/VqAPMLDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/SettingsDeclaration.h"
#include "plugins/apml/VqAPMLAnalysis.h"

VqAPMLDlg::VqAPMLDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredSettingsDlg(context, apml::kSettings, parent), m_recordOk(recordFits(context)) {
    // The controls already show the defaults of a record without settings.
    if (m_recordOk && !vqplugin::hasStoredSettings(apml::kSettings, context))
        vqplugin::writeDefaultFields(apml::kSettings, context);
}

int VqAPMLDlg::exec() {
    return execIfFits(m_recordOk);
}

void VqAPMLDlg::onDefault() {
    if (!m_recordOk)
        return;
    vqplugin::writeDefaultFields(apml::kSettings, m_context);
    DeclaredSettingsDlg::onDefault();
}

// With a refused record the dialog just closes through QDialog, bypassing the declared settings'
// accept.
void VqAPMLDlg::accept() {
    if (m_recordOk)
        DeclaredSettingsDlg::accept();
    else
        QDialog::accept();
}

void VqAPMLDlg::reject() {
    if (m_recordOk)
        PluginRecordDlg::reject();
    else
        QDialog::reject();
}
