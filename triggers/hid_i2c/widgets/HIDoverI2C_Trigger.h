#pragma once
// The HID over I2C trigger dialog: SCL and SDA on two LA channels or the
// dedicated I2C port, the simple trigger events and the state-machine
// trigger over eight HID over I2C conditions; it builds the I2C family's
// 279-byte trigger command.
#include "triggers/widgets/VirtualClauseTrig_UI.h"

class HIDoverI2C_ClauseStruct;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class HIDoverI2C_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    HIDoverI2C_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~HIDoverI2C_Trigger() override;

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

    HIDoverI2C_ClauseStruct* model() const { return m_pModel; }
    // Registers the dialog as the editor of the HID over I2C trigger type (29).
    static void install();

    QGroupBox* groupBox_3;
    QRadioButton* raI2CPort;
    QRadioButton* raLaPort;
    QLabel* lbSCK;
    QSpinBox* spSCK;
    QLabel* lbSDA;
    QSpinBox* spSDA;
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
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_raI2CPort_clicked();
    void on_raLaPort_clicked();

private:
    void buildForm();
    void updatePortControls();

    HIDoverI2C_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
