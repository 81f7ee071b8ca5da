#pragma once
// The I2C trigger dialog: SCL and SDA on two LA channels or the dedicated
// I2C port, the simple trigger events, the clock-stretching and
// timing-violation checks, and the state-machine trigger over eight I2C
// conditions; it builds the 279-byte trigger command.
#include "triggers/widgets/VirtualClauseTrig_UI.h"

#include <functional>

class I2C_ClauseStruct;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

class I2C_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    I2C_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~I2C_Trigger() override;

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

    I2C_ClauseStruct* model() const { return m_pModel; }
    // Registers the dialog as the editor of the I2C trigger type (9).
    static void install();
    // Runs the clock-stretching and timing-violation dialogs (exec when unset).
    static std::function<int(QDialog*)> runSubDialog;

    QGroupBox* groupBox_3;
    QRadioButton* raI2CPort;
    QRadioButton* raLaPort;
    QLabel* lbSCK;
    QSpinBox* spSCK;
    QLabel* lbSDA;
    QSpinBox* spSDA;
    QPushButton* bnTimingViolation;
    QCheckBox* ckClkStretching;
    QToolButton* bnClkStretching;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStart;
    QCheckBox* ckRStart;
    QCheckBox* ckStop;
    QCheckBox* ckACK;
    QCheckBox* ckNACK;
    QGroupBox* gbClauseTrig;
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
    void on_ckClkStretching_clicked(bool checked);
    void on_bnClkStretching_clicked();

private:
    void buildForm();
    void updatePortControls();
    void clearStretchOptions();

    I2C_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
