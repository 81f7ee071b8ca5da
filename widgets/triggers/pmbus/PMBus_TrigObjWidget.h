#pragma once
// The editor of one PMBus trigger condition: the SMBus-family editor with the
// command always picked from the PMBus command list and an "Extended" byte,
// entered as a pattern, with its own acknowledge.
#include "widgets/triggers/smbus/SMBusFamilyTrigObjWidget.h"

class PMBus_TrigObj;
class QCheckBox;

class PMBus_TrigObjWidget
    : public TrigObjEditorOf<PMBus_TrigObj, PMBus_TrigObjWidget, SMBusFamilyTrigObjWidget> {
    Q_OBJECT
public:
    SXA_TRIG_EDITOR_OPERATIONS(PMBus_TrigObjWidget, PMBus_TrigObj);

    // Also leExtCmd and cbExtCmdAck enabled exactly while ckExtended is checked.
    void updateEnabled() override;

    QCheckBox* ckExtended;
    QComboBox* cbExtCmdAck;
    QLineEdit* leExtCmd;

public slots:
    void on_ckExtended_clicked(bool) { updateEnabled(); }
};
