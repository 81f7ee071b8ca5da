#pragma once
// The "Memory Usage" dialog of an LA capture: memory size, trigger position,
// stop condition and the protocol port on the spare channels. It edits one
// LaMemorySetting record and talks to nothing else.
#include <QDialog>
#include <QList>
#include <QString>

struct LaMemorySetting {
    qint32 storageMode = 0;     // 0 stream to PC RAM, the only one offered
    qint64 memory = 0;          // MiB
    quint32 flags = 0;          // bit 1 transitional storage (channels from list B)
    qint32 triggerPosition = 0; // percent: 1, 10, 20, ..., 90, 99
    quint32 channelCount = 0;
    quint32 stopTime = 0; // ms after the trigger, 0..100000
    qint32 mapping = 0;   // -1 none, 0 I2C, 1 CAN, 2 RS485/422, 3 DP Aux, 4 10BASE-T1S
    bool stopWithTime = false;
    qint64 memoryBudget = 0;    // MiB of PC memory a capture may take
    quint32 deviceFeatures = 0; // bit 0 RS485/422, bit 1 CAN, bit 6 DP Aux and 10BASE-T1S
    bool mappingOffered = false;
    QList<qint32> channelsA; // channel counts offered
    qint32 indexA = -1;
    QList<qint32> channelsB; // channel counts with transitional storage
    qint32 indexB = -1;
};

namespace Ui {
class LaConfigDlg;
}

class LaConfigDlg : public QDialog {
    Q_OBJECT
public:
    LaConfigDlg(const LaMemorySetting& setting, QWidget* parent = nullptr);
    ~LaConfigDlg() override;

    LaMemorySetting setting() const { return m_setting; }

    // MiB for the slider's percentage of the budget; never below 16.
    qint64 memorySize() const;
    qint32 selectedChannelCount() const;

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_MemorySliderChange(int iValue);
    void on_raStopCondChanged();
    void on_cbTrigPosChanged(int iValue);
    void on_spStopTimeChanged(int iValue);
    void on_raStoreModeChanged();
    void on_cbMapping_currentIndexChanged(int index);

private:
    void refreshStopTexts();
    void refreshMemoryBar();
    void refreshStopControls();
    bool transitional() const;

    Ui::LaConfigDlg* ui;
    LaMemorySetting m_setting;
    bool m_transitional = false;
};
