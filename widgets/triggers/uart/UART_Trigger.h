#pragma once
// The UART trigger dialog: Tx and Rx on two LA channels or the dedicated
// UART port, the line settings (idle level, baud rate, data bits, stop bits,
// parity), the simple frame triggers and the state-machine trigger over four
// data conditions; it builds the 388-byte trigger command.
#include "widgets/triggers/VirtualClauseTrig_UI.h"

class UART_ClauseStruct;
class UART_TrigObjWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class UART_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    UART_Trigger(TRIG* block, int reserved, int channelCount, bool hasDedicatedPort, QWidget* parent);
    ~UART_Trigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override;
    bool mappingEnabled() override;
    QStringList portNames() override;
    int mappingBegin() override { return 14; }
    // channelWord is the baud rate; a channel list that ends (-1) before
    // both lines keeps the default channel of the missing line.
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    UART_ClauseStruct* model() const { return m_pModel; }
    UART_TrigObjWidget* conditionEditor(int i) const;
    // Whether the baud-rate text is a baud rate the instrument can take.
    bool baudRateValid() const;
    // The baud rate a rate text gives, 0 for one the instrument cannot take.
    static quint32 parseBaudRate(const QString& text);
    // Paints the rate text red and holds OK of dialog back while it is no
    // baud rate.
    static void checkBaudRate(VirtualClauseTrig_UI* dialog, QComboBox* rate);
    // The Channel and Baud Rate groups both serial trigger dialogs open with.
    struct PortGroups {
        QGroupBox* channel;
        QRadioButton* dedicatedPort;
        QRadioButton* laPort;
        QComboBox* input;
        QLabel* lbTx;
        QSpinBox* spTx;
        QLabel* lbRx;
        QSpinBox* spRx;
        QGroupBox* baud;
        QComboBox* rate;
    };
    static PortGroups buildPortGroups(QWidget* parent);
    // Registers the dialog as the editor of the UART trigger type (15).
    static void install();

    QGroupBox* groupBox_3;
    QRadioButton* raUART_Port;
    QRadioButton* raLaPort_3;
    QComboBox* cbChInput;
    QLabel* lbTx;
    QSpinBox* spTx;
    QLabel* lbRx;
    QSpinBox* spRx;
    QGroupBox* groupBox;
    QComboBox* cbDataRate;
    QGroupBox* groupBox_2;
    QComboBox* cbDataBit;
    QComboBox* cbStopBit;
    QComboBox* cbParity;
    QGroupBox* gbSimpleTrig;
    QCheckBox* ckStartFrame;
    QCheckBox* ckEndFrame;
    QCheckBox* ckBreakFrame;
    QCheckBox* ckParityError;
    QCheckBox* ckStopBitError;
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
    void on_cbDataBit_currentIndexChanged(int index);
    void on_raUART_Port_clicked();
    void on_raLaPort_3_clicked();
    void on_cbParity_currentIndexChanged(int index);

private:
    void buildForm();
    void updateControls();
    void checkBaudRate();
    quint32 baudRate() const;

    UART_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
    bool m_fHasDedicatedPort;
};
