#include "widgets/plugins/PluginRecordDlg.h"

#include "engine/plugins/PluginInterface.h"

PluginRecordDlg::PluginRecordDlg(DecodeDataSetting* context, const QString& title, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void PluginRecordDlg::reject() {
    if (m_context)
        m_context->dialogResult = VQ_DIALOG_CANCELLED;
    QDialog::reject();
}
