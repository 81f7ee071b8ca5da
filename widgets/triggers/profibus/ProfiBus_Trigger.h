#pragma once
// The PROFIBUS trigger dialog: the line on an LA channel or the dedicated
// "UART TX Port", the start-bit level, the bit rate, the simple telegram
// events and errors, the parity and the state-machine trigger over eight
// telegram conditions; it builds the 371-byte trigger command.
#include "widgets/triggers/VirtualClauseTrig_UI.h"

class ProfiBus_ClauseStruct;
class ProfiBus_TrigObjWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class ProfiBus_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    ProfiBus_Trigger(TRIG* block, int reserved, int channelCount, bool hasDedicatedPort, QWidget* parent);
    ~ProfiBus_Trigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override;
    bool mappingEnabled() override;
    QStringList portNames() override;
    int mappingBegin() override;
    // channelWord is the bit rate.
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    ProfiBus_ClauseStruct* model() const { return m_pModel; }
    ProfiBus_TrigObjWidget* conditionEditor(int i) const;
    // Registers the dialog as the editor of the PROFIBUS trigger type (13).
    static void install();

    QGroupBox* groupBox_3;
    QRadioButton* raUART_Port;
    QRadioButton* raLaPort;
    QLabel* lbCH;
    QSpinBox* spCH;
    QGroupBox* groupBox;
    QComboBox* cbInput;
    QGroupBox* groupBox_2;
    QComboBox* cbDataRate;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckChkSumErr;
    QCheckBox* ckSDErr;
    QCheckBox* ckEDErr;
    QCheckBox* ckLEErr;
    QCheckBox* ckDASAErr;
    QCheckBox* ckParityErr;
    QGroupBox* gbParity;
    QComboBox* cbParitySel;
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_ckParityErr_clicked();
    void on_raUART_Port_clicked();
    void on_raLaPort_clicked();

private:
    void buildForm();
    void updateControls();

    ProfiBus_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
    bool m_fHasDedicatedPort;
};
