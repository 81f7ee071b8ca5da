#pragma once
// The Modbus trigger dialog: the UART trigger's channel, baud-rate and
// clause groups over a Modbus serial line (7 to 9 data bits, no, odd or even
// parity, ASCII or RTU frames); it builds the UART trigger's 388-byte command.
#include "widgets/triggers/VirtualClauseTrig_UI.h"

class ModBus_ClauseStruct;
class ModBus_TrigObjWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class ModBus_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    ModBus_Trigger(TRIG* block, int reserved, int channelCount, bool hasDedicatedPort, QWidget* parent);
    ~ModBus_Trigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override {}
    bool mappingEnabled() override;
    QStringList portNames() override;
    int mappingBegin() override { return 14; }
    // channelWord is the baud rate; a channel list that ends (-1) before
    // both lines keeps the default channel of the missing line.
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    ModBus_ClauseStruct* model() const { return m_pModel; }
    ModBus_TrigObjWidget* conditionEditor(int i) const;
    // Registers the dialog as the editor of the Modbus trigger type (33).
    static void install();

    QGroupBox* groupBox_3;
    QRadioButton* raUART_Port;
    QRadioButton* raLaPort;
    QComboBox* cbChInput;
    QLabel* lbTx;
    QSpinBox* spTx;
    QLabel* lbRx;
    QSpinBox* spRx;
    QGroupBox* groupBox;
    QComboBox* cbDataRate;
    QGroupBox* groupBox_2;
    QComboBox* cbDataBits;
    QComboBox* cbParity;
    QComboBox* cbMode;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckParityError;
    QCheckBox* ckBreakFrame;
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

signals:
    // Bits per data item of the condition patterns.
    void setDataWidth(int iDataWidth);

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_raUART_Port_clicked();
    void on_raLaPort_clicked();
    void on_cbMode_currentIndexChanged(int index);

private:
    void buildForm();
    void updateControls();

    ModBus_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
    bool m_fHasDedicatedPort;
};
