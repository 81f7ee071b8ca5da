#pragma once
// The SENT trigger dialog: the LA channel of the SENT line, the bus settings
// (clock tick, data nibbles per fast-channel message, version, pause pulse,
// CRC variant), the message format the conditions compare, the simple
// start-of-message triggers, the error triggers and the state-machine
// trigger over eight conditions; it builds the 260-byte trigger command.
#include "widgets/triggers/VirtualClauseTrig_UI.h"

class SENT_ClauseStruct;
class SENT_TrigObjWidget;
class VqSpinBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

class SENT_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    SENT_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~SENT_Trigger() override;

    int commandSize() override;
    // Recomputes the tick in samples of the caller's block for its current
    // sample rate first.
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    // The SENT trigger has no default writer and no bit timing of its own:
    // these keep the block as it is.
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override {}
    bool mappingEnabled() override { return false; }
    QStringList portNames() override;
    int mappingBegin() override { return 0; }
    void writeDefaultsFrom(TRIG*, const qint16*, quint32, bool, const quint8*, int) override {}

    SENT_ClauseStruct* model() const { return m_pModel; }
    SENT_TrigObjWidget* conditionEditor(int i) const;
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
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_ckAUX_clicked(bool checked);
    void on_cbVerSENT_currentIndexChanged(int index);
    void on_cbMsgFormat_currentIndexChanged(int index);

private:
    void buildForm();
    // Every condition compares in format and follows the AUX flag; each
    // editor is laid out for it (serial fields reset) and, with reload,
    // shows its condition again.
    void applyToConditions(int format, bool aux, bool reload);

    SENT_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
