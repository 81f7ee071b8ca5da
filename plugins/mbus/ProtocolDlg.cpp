#include "plugins/mbus/ProtocolDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "plugins/mbus/MBusReport.h"
#include "widgets/plugins/Gen2SettingsDlg.h"

#include <QTranslator>

VQ_PLUGIN_DIALOG_TRANSLATOR(ProtocolDlg, ":/mbus/lang/mbus_")

ProtocolDlg::ProtocolDlg(DecodeDataSetting* context, QWidget* parent)
    : DeclaredBoxesDlg(context, mbus::kSettings, mbus::kSettingsLayout, parent, translator(), "ProtocolDlg") {
    setObjectName(QStringLiteral("ProtocolDlg"));
    showRecord();
}

void ProtocolDlg::storeHook(const std::vector<int32_t>& values) {
    m_context->roleCount = values[size_t(mbus::kSetSlave)] ? 2 : 1;
}
