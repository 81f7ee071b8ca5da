#pragma once
// The CAN trigger dialog: the CAN line on an LA channel (CAN L or CAN H) or
// the dedicated CAN port, the nominal bit rate, the CAN FD options (CRC
// kind, data-phase bit rate, sample point), the simple frame events and the
// state-machine trigger over four frame conditions; it builds the 336-byte
// trigger command.
#include "widgets/triggers/VirtualClauseTrig_UI.h"

class CAN_ClauseStruct;
class CAN_TrigObjWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

class CAN_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    CAN_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~CAN_Trigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override;
    bool mappingEnabled() override;
    QStringList portNames() override;
    int mappingBegin() override;
    // channelWord is the nominal bit rate.
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    CAN_ClauseStruct* model() const { return m_pModel; }
    CAN_TrigObjWidget* conditionEditor(int i) const;
    // The text a bit rate is shown as in the rate lists ("83.30K", "1M").
    static QString rateText(quint32 bitRate);
    // Registers the dialog as the editor of the CAN trigger type (8).
    static void install();

    QGroupBox* groupBox_3;
    QRadioButton* raCAN_Port;
    QRadioButton* raLaPort_3;
    QComboBox* cbChInput;
    QSpinBox* spCH;
    QGroupBox* groupBox;
    QComboBox* cbDataRate;
    QGroupBox* m_cbCANFD;
    QRadioButton* raIsoCRC;
    QRadioButton* raNonIsoCRC;
    QGroupBox* groupBox_4;
    QComboBox* cbFDDataRate;
    QLabel* m_txtSamplePoint;
    QSlider* m_sdSamplePoint;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckDataFrame;
    QCheckBox* ckRemoteFrame;
    QCheckBox* ckErrorFrame;
    QCheckBox* ckOverloadFrame;
    QCheckBox* ckAckErrorFrame;
    QCheckBox* ckCRCErrorFrame;
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_raLaPort_3_clicked();
    void on_raCAN_Port_clicked();
    void on_m_sdSamplePoint_sliderMoved(int position);

private:
    void buildForm();
    void updateControls();
    void checkRates();

    CAN_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
