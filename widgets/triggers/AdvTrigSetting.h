#pragma once
// Timer and counter adjustments after each capture, loaded from the user's
// settings when built and written back on OK. Reached only from the about box.
#include "engine/triggers/AdvTrigRecord.h"
#include "widgets/foundation/FormControls.h"

#include <QDialog>

class AdvTrigSetting : public QDialog {
    Q_OBJECT
public:
    explicit AdvTrigSetting(QWidget* parent = nullptr);
    ~AdvTrigSetting() override;

    static AdvTrigRecord loadSettings() { return loadAdvTrigRecord(); }
    bool saveSettings() { return saveAdvTrigRecord(m_rec); }
    void showSettings();
    void updateControls();

    const AdvTrigRecord& record() const { return m_rec; }
    int minTimeUnit() const { return m_iMinUnit; }
    int maxTimeUnit() const { return m_iMaxUnit; }
    int stepUnit() const { return m_iStepUnit; }

public slots:
    void on_bnMinTimeUnit_clicked();
    void on_bnMaxTimeUnit_clicked();
    void on_bnTimeStepUnit_clicked();
    void on_bnOK_clicked();
    void on_bnCancel_clicked() { reject(); }
    void on_ckRandomTime_clicked() { updateControls(); }
    void on_ckRandCounter_clicked() { updateControls(); }

private:
    struct Form;
    // Marks enabled time fields without a number and keeps OK off meanwhile.
    void checkTimes();

    Form* ui;
    AdvTrigRecord m_rec;
    int m_iMinUnit = kAdvTrigUnitNs;
    int m_iMaxUnit = kAdvTrigUnitNs;
    int m_iStepUnit = kAdvTrigUnitNs;
};
