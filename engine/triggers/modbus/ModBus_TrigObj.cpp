/*
 * Sets up a Modbus condition on top of the UART one and passes the frame mode to its editor
 * through a single hook shared by all conditions.
 */
#include "engine/triggers/modbus/ModBus_TrigObj.h"

namespace {
ModBus_TrigObj::RtuModeHook g_rtuModeHook = nullptr;

constexpr quint8 kClearedByte0Bits = 0x60;
} // namespace

void ModBus_TrigObj::setRtuModeHook(RtuModeHook hook) {
    g_rtuModeHook = hook;
}

ModBus_TrigObj::ModBus_TrigObj(int ownerState, int index)
    : UART_TrigObj(ownerState, index, kClearedByte0Bits) {
    installEditor(cTrigEditorSlot<ModBus_TrigObj>::editorFactory());
}

// Has no effect while the editor or the hook is absent.
void ModBus_TrigObj::setRtuMode(bool rtu) {
    if (cTrigObjEditor* e = editor())
        if (g_rtuModeHook)
            g_rtuModeHook(e, rtu);
}
