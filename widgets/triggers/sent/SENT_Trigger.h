#pragma once
// The SENT trigger dialog: the LA channel of the SENT line, the bus settings
// (clock tick, data nibbles per fast-channel message, version, pause pulse,
// CRC variant), the message format the conditions compare, the simple
// start-of-message triggers, the error triggers and the state-machine
// trigger over eight conditions; it builds the 260-byte trigger command.
#include "engine/triggers/sent/SENT_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/sent/SENT_TrigObjWidget.h"

class VqSpinBox;

class SENT_Trigger : public ProtocolClauseTrig<SENT_ClauseStruct, SENT_TrigObjWidget> {
    Q_OBJECT
public:
    SENT_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

    // Recomputes the tick in samples of the caller's block for its current
    // sample rate first.
    quint8* buildCommand() override;

    // Registers the dialog as the editor of the SENT trigger type (44).
    static void install();

    QGroupBox* gbChannel;
    VqSpinBox* spChannel;
    QCheckBox* ckAUX;
    QGroupBox* gbStartup;
    QComboBox* cbTick;
    QComboBox* cbNumOfNubbles;
    QComboBox* cbVerSENT;
    QComboBox* cbPause;
    QComboBox* cbVerCRC;
    QComboBox* cbMsgFormat;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckTrigFastStart;
    QCheckBox* ckTrigShortStart;
    QCheckBox* ckTrigEnhancedStart;
    QGroupBox* gbErrorTrig;
    QCheckBox* ckTrigSyncErr;
    QCheckBox* ckTrigPauseErr;
    QCheckBox* ckTrigEnhancedCrcErr;
    QCheckBox* ckTrigShortCrcErr;
    QCheckBox* ckTrigFastCrcErr;

public slots:
    void on_bnDefault_clicked() override;
    void on_ckAUX_clicked(bool checked);
    void on_cbVerSENT_currentIndexChanged(int index);
    void on_cbMsgFormat_currentIndexChanged(int index);

protected:
    void syncControls(bool toModel, SENT_ClauseStruct& m) override;

private:
    void buildForm();
    // Every condition compares in format and follows the AUX flag; each
    // editor is laid out for it (serial fields reset) and, with reload,
    // shows its condition again.
    void applyToConditions(int format, bool aux, bool reload);
};
