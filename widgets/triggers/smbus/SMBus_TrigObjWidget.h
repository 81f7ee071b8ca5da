#pragma once
// The editor of one SMBus trigger condition: the address with its R/W bit
// and acknowledge, the command as a pattern (plain SMBus) or picked from the
// Smart Battery or an SPD list, and up to four data bytes with their
// acknowledges at any or a fixed offset.
#include "widgets/triggers/smbus/SMBusFamilyTrigObjWidget.h"

class SMBus_TrigObj;

class SMBus_TrigObjWidget
    : public TrigObjEditorOf<SMBus_TrigObj, SMBus_TrigObjWidget, SMBusFamilyTrigObjWidget> {
    Q_OBJECT
public:
    SXA_TRIG_EDITOR_OPERATIONS(SMBus_TrigObjWidget, SMBus_TrigObj);
    // The command entry after the dialog's protocol or memory type changed.
    void rebuildForMainProtocol();
    void rebuildForSubProtocol();

    // Every SMBus condition built from now on gets this editor, which
    // follows the dialog's protocol choice.
    static void install();

    QLineEdit* leCmd;

private:
    void clearForm();
    void showCommandList(bool list);
    void fillCommandList(int mainProtocol, int subProtocol);
    int keptCommand() const;
};
