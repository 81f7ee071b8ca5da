#include "widgets/plugins/PluginRecordDlg.h"

#include "engine/plugins/PluginInterface.h"
#include "engine/plugins/PluginUtil.h"

#include <QLabel>
#include <QSpinBox>

PluginRecordDlg::PluginRecordDlg(DecodeDataSetting* context, const QString& title, QWidget* parent)
    : QDialog(parent), m_context(context) {
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void PluginRecordDlg::updateChannelLabel(QSpinBox* spin, QLabel* label) {
    char text[32];
    vqplugin::channelLabel(m_context ? m_context->displayFlags : 0, spin->value(), text, sizeof text);
    label->setText(QString::fromUtf8(text));
}

void PluginRecordDlg::reject() {
    if (m_context)
        m_context->dialogResult = VQ_DIALOG_CANCELLED;
    QDialog::reject();
}
