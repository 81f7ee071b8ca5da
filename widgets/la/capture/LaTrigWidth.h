#pragma once
// The width trigger dialog: fires on how long the channels of one label hold
// a value, compared with T1 or the range T1..T2. Its controls live on in
// LA_WIDTH_STATE.
#include "widgets/la/capture/LaLabelTimeTrig_UI.h"

class LaTrigWidth : public LaLabelTimeTrig_UI {
    Q_OBJECT
public:
    static constexpr quint64 kMaxTimeNs = 100000000000ull;

    LA_LABEL_TIME_TRIG_DIALOG(LaTrigWidth);
    void rebuildSetting() override;

    quint64 t1Ns() const { return m_t1Ns; }
    quint64 t2Ns() const { return m_t2Ns; }
    int t1Unit() const { return m_unit1; }
    int t2Unit() const { return m_unit2; }
    int condition() const { return m_condition; }

    // Comparison code and the two times handed to the builder per condition.
    static quint32 conditionCode(int condition, quint64 t1, quint64 t2, quint64* first, quint64* second);

public slots:
    void on_bnOK_clicked();
    void on_pbTimeUnit_clicked();
    void on_bnDefault_clicked();
    void on_pbTimeUnit_2_clicked();
    void on_edTimeValue_2_textChanged(const QString& arg1);
    void on_cbCondition_currentIndexChanged(int index);

private:
    void buildForm();
    void defaultTimes() override;
    void refreshTimes() override;
    void collectTimes() override;
    void updateUnitTexts() override;
    void updateRangeVisibility();
    bool rangeShown() const;
    void markTimes();
    void updatePreview() override;

    quint64 m_t1Ns = 10000;
    quint64 m_t2Ns = 20000;
    int m_unit1 = 2;
    int m_unit2 = 2;
    int m_condition = 0;

    QComboBox* m_cbCondition = nullptr;
    QLabel* m_lbTime1 = nullptr;
    QLabel* m_lbTime2 = nullptr;
    QLineEdit* m_edTime2 = nullptr;
    QPushButton* m_pbUnit2 = nullptr;
};
