#pragma once
// The I3C trigger dialog, also opened for MCTP over I3C and MCTP over
// SMBus/I2C: SCL and SDA on two LA channels or the dedicated I2C port, the
// simple triggers, the SDR and HDR error triggers, the timing-violation
// limits and the state-machine trigger over eight I3C conditions; it builds
// the I2C family's 279-byte trigger command.
#include "triggers/widgets/VirtualClauseTrig_UI.h"

#include <functional>

class I3C_ClauseStruct;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class I3C_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    I3C_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~I3C_Trigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override {}
    bool mappingEnabled() override;
    QStringList portNames() override;
    int mappingBegin() override { return 14; }
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    I3C_ClauseStruct* model() const { return m_pModel; }
    // Registers the dialog for the I3C, MCTP over I3C and MCTP over
    // SMBus/I2C trigger types.
    static void install();
    // Runs the modal sub-dialogs instead of exec when set (tests).
    static std::function<int(QDialog*)> runSubDialog;

    QGroupBox* groupBox_3;
    QRadioButton* raI2CPort;
    QRadioButton* raLaPort;
    QLabel* lbSCK;
    QSpinBox* spSCK;
    QLabel* lbSDA;
    QSpinBox* spSDA;
    QPushButton* bnTimingViolation;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStart;
    QCheckBox* ckRStart;
    QCheckBox* ckStop;
    QGroupBox* gbErrTrig;
    QCheckBox* ckTE[6];
    QCheckBox* ckCRCErr;
    QCheckBox* ckParityErr;
    QCheckBox* ckPreambleErr;
    QCheckBox* ckReadDdrNackErr;
    QGroupBox* gbClauseTrig;
    QCheckBox* ckNACK;
    QCheckBox* ckACK;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_raLaPort_clicked();
    void on_raI2CPort_clicked();
    void on_bnTimingViolation_clicked();

private:
    void buildForm();
    void updatePortControls();
    QList<QCheckBox*> flagBoxes() const;

    I3C_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
