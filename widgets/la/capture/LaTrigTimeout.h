#pragma once
// The timeout trigger dialog: fires when the channels of one label hold a
// value for longer than a time. Its controls live on in LA_TIMEOUT_STATE.
#include "widgets/la/capture/LaLabelTimeTrig_UI.h"

class QCheckBox;

class LaTrigTimeout : public LaLabelTimeTrig_UI {
    Q_OBJECT
public:
    static constexpr quint64 kMaxTimeNs = 10000000000ull;

    LA_LABEL_TIME_TRIG_DIALOG(LaTrigTimeout);

    quint64 timeNs() const { return m_timeNs; }
    int timeUnit() const { return m_unit; }
    bool matchOff() const { return m_matchOff; }

public slots:
    void on_bnOK_clicked();
    void on_pbTimeUnit_clicked();
    void on_bnDefault_clicked();
    void on_ckMatch_clicked();

private:
    void buildForm();
    void defaultTimes() override;
    void resetOptions() override;
    void refreshTimes() override;
    void collectTimes() override;
    void updateUnitTexts() override;
    void updatePreview() override;

    quint64 m_timeNs = 10000;
    int m_unit = 2;
    bool m_matchOff = false;

    QCheckBox* m_ckMatch = nullptr;
    QLabel* m_range = nullptr;
};
