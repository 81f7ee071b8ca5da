#pragma once
// One SMBus trigger condition: the shared record, plus what only its editor
// reads back (the command picked from a list or entered as a pattern, the
// protocol choice of the dialog).
#include "engine/triggers/smbus/SMBusFamilyTrigObj.h"

class SMBus_TrigObj : public SMBusFamilyTrigObj, public cTrigEditorSlot<SMBus_TrigObj> {
    Q_OBJECT
public:
    SMBus_TrigObj(int ownerState, int index);

    // The dialog's protocol choice, kept for the editor; not encoded. The
    // editor then rebuilds its command entry through the protocol hook.
    void setMainProtocol(int index);
    void setSubProtocol(int index);
    using ProtocolHook = void (*)(cTrigObjEditor* editor, bool mainProtocol);
    static void setProtocolHook(ProtocolHook hook);

    bool fFreeCommand = false;
    quint8 ucMainProtocol = 0;
    quint8 ucSubProtocol = 0;
    quint16 usCmdIndex = 0;

protected:
    // The record and the host bytes of this condition (indexes out of range
    // read as the nearest valid one).
    void storeRecord(quint8* r, quint8* b) override;
    void loadRecord(quint8* r, const quint8* b) override;
};
