#include "widgets/plugins/PluginMessageBox.h"

namespace vqplugin {

namespace {
MessageBoxHook g_hook = nullptr;
}

void setMessageBoxHook(MessageBoxHook hook) {
    g_hook = hook;
}

QMessageBox::StandardButton messageBox(QWidget* parent, const QString& title, const QString& text,
                                       QMessageBox::StandardButtons buttons) {
    if (g_hook)
        return g_hook(parent, title, text, buttons);
    QMessageBox box(QMessageBox::Information, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace vqplugin
