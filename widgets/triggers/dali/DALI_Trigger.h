#pragma once
// The DALI trigger dialog: the LA channel of the DALI line, the data rate,
// the start and end of frame events (and five hidden event flags kept as the
// block holds them) and the state-machine trigger over eight frame
// conditions; it builds the 172-byte trigger command.
#include "widgets/triggers/VirtualClauseTrig_UI.h"

class DALI_ClauseStruct;
class DALI_TrigObjWidget;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class DALI_Trigger : public VirtualClauseTrig_UI {
    Q_OBJECT
public:
    DALI_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);
    ~DALI_Trigger() override;

    int commandSize() override;
    quint8* buildCommand() override;
    bool syncBlock(bool toBlock) override;
    void writeDefaults(TRIG* block, bool port) override;
    void recomputeTiming() override {}
    bool mappingEnabled() override { return false; }
    QStringList portNames() override;
    int mappingBegin() override;
    void writeDefaultsFrom(TRIG* block, const qint16* channelList, quint32 channelWord, bool portFlag,
                           const quint8* paSettings, int paSettingsLength) override;

    DALI_ClauseStruct* model() const { return m_pModel; }
    DALI_TrigObjWidget* conditionEditor(int i) const;
    // The data rate of a rate text in bit/s (the whole part of a decimal
    // number); 0 for a text that is no rate the block can hold.
    static quint32 parseDataRate(const QString& text);
    // Registers the dialog as the editor of the DALI trigger type (31).
    static void install();

    QGroupBox* groupBox_3;
    QLabel* lbCH;
    QSpinBox* spCCCH;
    QGroupBox* groupBox;
    QLineEdit* leDatRate;
    QGroupBox* gbSimpleTrig;
    QCheckBox* cbTrigStart;
    QCheckBox* cbTrigEnd;
    QCheckBox* cbTrigData;
    QCheckBox* cbDaliLow;
    QCheckBox* cbChkFrame;
    QCheckBox* cbChkIdleF;
    QCheckBox* cbChkIdleB;
    QGroupBox* gbClauseTrig;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

private:
    void buildForm();
    void checkDataRate();

    DALI_ClauseStruct* m_pModel = nullptr;
    int m_iChannelCount;
};
