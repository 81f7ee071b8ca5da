#pragma once
// The editor of one PMBus trigger condition: the SMBus-family editor with the
// command always picked from the PMBus command list and an "Extended" byte,
// entered as a pattern, with its own acknowledge.
#include "widgets/triggers/smbus/SMBusFamilyTrigObjWidget.h"

class PMBus_TrigObj;
class QCheckBox;

class PMBus_TrigObjWidget : public SMBusFamilyTrigObjWidget {
    Q_OBJECT
public:
    explicit PMBus_TrigObjWidget(PMBus_TrigObj* condition, QWidget* parent = nullptr);

    // Also leExtCmd and cbExtCmdAck enabled exactly while ckExtended is checked.
    void updateEnabled() override;
    void clearFields() override;
    // The entries into the condition (marked set), and back.
    void saveToCondition() override;
    void loadFromCondition() override;

    // Every PMBus condition built from now on gets this editor.
    static void install();

    QCheckBox* ckExtended;
    QComboBox* cbExtCmdAck;
    QLineEdit* leExtCmd;

public slots:
    void on_ckExtended_clicked(bool) { updateEnabled(); }

private:
    PMBus_TrigObj* m_pCondition;
};
