#pragma once
// The DALI trigger dialog: the LA channel of the DALI line, the data rate,
// the start and end of frame events (and five hidden event flags kept as the
// block holds them) and the state-machine trigger over eight frame
// conditions; it builds the 172-byte trigger command.
#include "engine/triggers/dali/DALI_ClauseStruct.h"
#include "widgets/triggers/ProtocolClauseTrig.h"
#include "widgets/triggers/dali/DALI_TrigObjWidget.h"

class DALI_Trigger : public ProtocolClauseTrig<DALI_ClauseStruct, DALI_TrigObjWidget> {
    Q_OBJECT
public:
    DALI_Trigger(TRIG* block, int reserved, int channelCount, QWidget* parent);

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

public slots:
    void on_bnDefault_clicked() override;

protected:
    void syncControls(bool toModel, DALI_ClauseStruct& m) override;

private:
    void buildForm();
    void checkDataRate();
};
