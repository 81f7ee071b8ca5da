#pragma once
// The LIN trigger dialog: the LA channel of the LIN line, the bit rate, the
// LIN version, the simple frame and error events, the checksum kind, and
// the state-machine trigger over eight frame conditions; it builds the
// 269-byte trigger command.
#include "widgets/triggers/VirtualClauseTrig_UI.h"

class LIN_ClauseStruct;
class LIN_TrigObjWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class LIN_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    LIN_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~LIN_Trigger() override;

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

    LIN_ClauseStruct* model() const { return m_pModel; }
    LIN_TrigObjWidget* conditionEditor(int i) const;
    // Registers the dialog as the editor of the LIN trigger type (11).
    static void install();

    QGroupBox* groupBox_3;
    QLabel* lbCH;
    QSpinBox* spCH;
    QGroupBox* groupBox;
    QComboBox* cbDataRate;
    QComboBox* cbLinVersion;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckDataFrame;
    QCheckBox* ckWakeUpFrame;
    QCheckBox* ckSyncFrame;
    QGroupBox* groupBox_4;
    QCheckBox* ckSyncError;
    QCheckBox* ckParityError;
    QCheckBox* ckStopError;
    QCheckBox* ckChkSumError;
    QGroupBox* groupBox_2;
    QRadioButton* raClassic;
    QRadioButton* raEnhanced;
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_cbLinVersion_currentIndexChanged(int index);

private:
    void buildForm();

    LIN_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
