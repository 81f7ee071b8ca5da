#pragma once
// The ConfigDialog export of a decoder plug-in with a settings dialog:
// VQ_PLUGIN_DIALOG_EXPORT(CI2cDlg) at file scope, the dialog built as
// Dialog(context, parent) and run modal. A host without widgets (a console
// program, a test on QCoreApplication) gets the dialog cancelled instead.
#include "engine/plugins/PluginInterface.h"

#include <QApplication>

namespace vqplugin {

template <class Dialog> void runConfigDialog(DecodeDataSetting* context) {
    if (!context)
        return;
    try {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            // Only a record of the full size has the result word.
            if (context->size == VQ_DECODE_DATA_SETTING_SIZE)
                context->dialogResult = VQ_DIALOG_CANCELLED; // no GUI to ask in
            return;
        }
        Dialog dialog(context, QApplication::activeWindow());
        dialog.exec();
    } catch (...) {
    }
}

} // namespace vqplugin

#define VQ_PLUGIN_DIALOG_EXPORT(Dialog)                                                                      \
    extern "C" VQ_PLUGIN_EXPORT void ConfigDialog(DecodeDataSetting* context) {                              \
        vqplugin::runConfigDialog<Dialog>(context);                                                          \
    }
