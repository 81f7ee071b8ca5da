#pragma once
// The eight I2C bus timing checks of the I2C trigger, each with a limit in
// nanoseconds, kept in the clause model in units of 5 ns.
#include "widgets/foundation/FormControls.h"
#include "widgets/triggers/TimingLimitRows.h"
#include "widgets/triggers/TriggerButtonRow.h"

class I2C_ClauseStruct;

class SetI2CTimingViolationDlg : public TimingLimitDialog<I2C_ClauseStruct>, public TriggerButtons {
    Q_OBJECT
public:
    // Pairs in the order of the model's limits: tSU;STA, tHD;STA, tSU;DAT,
    // tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH.
    static constexpr int kChecks = TimingLimitRows::kCount;

    SetI2CTimingViolationDlg(I2C_ClauseStruct* model, QWidget* parent = nullptr);

    QGroupBox* groupBox;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }
    void on_bnDefault_clicked() { applyDefaultRows(); }
};
