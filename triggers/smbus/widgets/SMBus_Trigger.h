#pragma once
// The SMBus trigger dialog: SMBCLK and SMBDAT on two LA channels or the
// dedicated I2C port, the protocol the command codes follow (SMBus, Smart
// Battery, SPD with a memory type), clock stretching, the simple trigger
// events and the state-machine trigger over eight SMBus conditions; it
// builds the I2C family's 279-byte trigger command.
#include "triggers/widgets/VirtualClauseTrig_UI.h"

#include <functional>

class SMBus_ClauseStruct;
class SMBus_TrigObjWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class SMBus_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    SMBus_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~SMBus_Trigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override {}
    bool mappingEnabled() override;
    QStringList portNames() override;
    int mappingBegin() override;
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    SMBus_ClauseStruct* model() const { return m_pModel; }
    SMBus_TrigObjWidget* conditionEditor(int i) const;
    // Registers the dialog as the editor of the SMBus trigger type (27).
    static void install();
    // Runs the clock-stretching dialog (exec when unset).
    static std::function<int(QDialog*)> runSubDialog;

    QGroupBox* groupBox_3;
    QRadioButton* raI2CPort;
    QRadioButton* raLaPort;
    QLabel* lbSCK;
    QSpinBox* spSCK;
    QLabel* lbSDA;
    QSpinBox* spSDA;
    QGroupBox* gbSelProtocols;
    QComboBox* cbMainProtocols;
    QComboBox* cbSubProtocols;
    QCheckBox* ckClkStretching;
    QToolButton* bnClkStretching;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStart;
    QCheckBox* ckRStart;
    QCheckBox* ckStop;
    QCheckBox* ckACK;
    QCheckBox* ckNACK;
    QCheckBox* ckPEC;
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_raI2CPort_clicked();
    void on_raLaPort_clicked();
    void on_cbMainProtocols_currentIndexChanged(int index);
    void on_cbSubProtocols_currentIndexChanged(int index);
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

private:
    void buildForm();
    void updatePortControls();
    void clearStretchOptions();

    SMBus_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
