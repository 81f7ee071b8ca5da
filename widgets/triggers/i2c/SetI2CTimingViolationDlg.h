#pragma once
// The eight I2C bus timing checks of the I2C trigger, each with a limit in
// nanoseconds, kept in the clause model in units of 5 ns.
#include "widgets/triggers/TimingLimitRows.h"

#include <QDialog>

class I2C_ClauseStruct;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class SetI2CTimingViolationDlg : public QDialog {
    Q_OBJECT
public:
    // Pairs in the order of the model's limits: tSU;STA, tHD;STA, tSU;DAT,
    // tHD;DAT, tSU;STO, tBUF, tLOW, tHIGH.
    static constexpr int kChecks = TimingLimitRows::kCount;

    SetI2CTimingViolationDlg(I2C_ClauseStruct* model, QWidget* parent = nullptr);

    QCheckBox* check(int k) const { return m_checks[k]; }
    QLineEdit* edit(int k) const { return m_edits[k]; }

    QGroupBox* groupBox;
    QPushButton* bnDefault;
    QPushButton* bnOK;
    QPushButton* bnCancel;

public slots:
    void on_bnOK_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();

private:
    I2C_ClauseStruct* m_pModel;
    QCheckBox* m_checks[kChecks];
    QLineEdit* m_edits[kChecks];
};
