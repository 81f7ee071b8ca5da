#pragma once
// The clock-stretching settings of the I2C-family triggers and settings
// pages: stretch detection, a bus time-out and violation checks.
#include "engine/protocols/i2c/ClkStretchSettings.h"
#include "widgets/foundation/FormControls.h"
#include "widgets/triggers/TriggerButtonRow.h"

#include <QDialog>

class cSetClkStretchingDlg : public QDialog, public TriggerButtons {
    Q_OBJECT
public:
    static constexpr quint32 kMaxTimeoutNs = 67108860;

    // mode 3: no model; every other mode: the I2C (0), SMBus (1) or PMBus (2)
    // clause's ClkStretchSettings. The caller sets the title and deletes it.
    cSetClkStretchingDlg(void* model, int mode, QWidget* parent = nullptr);

    QGroupBox* groupBox;
    QCheckBox* ckTrigClkStretching;
    QCheckBox* ckTrigTimeout;
    QLineEdit* leTimeout;
    QLabel* lbUnit;
    QCheckBox* ckViolation;

public slots:
    void on_bnDefault_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }
    void on_ckTrigTimeout_clicked(bool checked);

private:
    void clearForm();
    // A time-out the edit refuses is marked and keeps OK disabled.
    void checkTimeout();

    ClkStretchSettings* m_model;
};
