#pragma once
// One Modbus trigger condition: a UART condition on the Modbus line, whose
// record keeps bits 5 and 6 of its first byte clear. ASCII frames compare
// seven bits of each character (masks 0x007F), RTU frames whole bytes.
#include "engine/triggers/uart/UART_TrigObj.h"

class ModBus_TrigObj : public UART_TrigObj, public cTrigEditorSlot<ModBus_TrigObj> {
    Q_OBJECT
public:
    ModBus_TrigObj(int ownerState, int index);

    using cTrigEditorSlot<ModBus_TrigObj>::setEditorFactory;
    // The editor's frame-mode hook; the widgets layer installs it together
    // with the editor factory.
    using RtuModeHook = void (*)(cTrigObjEditor* editor, bool rtu);
    static void setRtuModeHook(RtuModeHook hook);

    void setRtuMode(bool rtu);
};
