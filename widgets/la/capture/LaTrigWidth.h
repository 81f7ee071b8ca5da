#pragma once
// The width trigger dialog: fires on how long the channels of one label hold
// a value, compared with T1 or the range T1..T2. Its controls live on in
// LA_WIDTH_STATE.
#include "widgets/la/capture/VirtualMultiTrig_UI.h"

#include <QVector>

struct LaLabelRow;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class LaTrigWidth : public VirtualMultiTrig_UI {
    Q_OBJECT
public:
    static constexpr quint64 kMaxTimeNs = 100000000000ull;

    LaTrigWidth(TRIG* block, QWidget* parent);
    ~LaTrigWidth() override;

    void setTriggerSetting(const LA_TRIG_SETTING* setting) override;
    LA_TRIG_SETTING* triggerSetting(LA_TRIG_SETTING* out) override;
    void setWaveformArea(WaveformArea* view) override;
    void setDialogState(quint8* area) override;
    void rebuildSetting() override;

    // Registers the dialog as the editor of the width trigger type.
    static void install();

    QString labelName() const { return m_labelName; }
    qint64 value() const { return m_value; }
    quint64 t1Ns() const { return m_t1Ns; }
    quint64 t2Ns() const { return m_t2Ns; }
    int t1Unit() const { return m_unit1; }
    int t2Unit() const { return m_unit2; }
    int labelWidth() const { return m_labelWidth; }
    int condition() const { return m_condition; }

    // Comparison code and the two times handed to the builder per condition.
    static quint32 conditionCode(int condition, quint64 t1, quint64 t2, quint64* first, quint64* second);

public slots:
    void on_bnOK_clicked();
    void on_cbChLabelSel_currentIndexChanged(int index);
    void on_cbChValue_currentIndexChanged(int index);
    void on_edChValue_textChanged(const QString& arg1);
    void on_edTimeValue_textChanged(const QString& arg1);
    void on_pbTimeUnit_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_pbTimeUnit_2_clicked();
    void on_edTimeValue_2_textChanged(const QString& arg1);
    void on_cbCondition_currentIndexChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void resetState();
    void refreshControls();
    void collectControls();
    void updateUnitTexts();
    void updateRangeVisibility();
    bool rangeShown() const;
    void markTimes();
    void updatePreview();
    void lookUpWidth();

    QVector<LaLabelRow>* m_rows;
    QString m_labelName;
    qint64 m_value = 0;
    quint64 m_t1Ns = 10000;
    quint64 m_t2Ns = 20000;
    int m_unit1 = 2;
    int m_unit2 = 2;
    int m_labelWidth = 1;
    int m_condition = 0;
    bool m_restoring = false;

    QComboBox* m_cbLabel = nullptr;
    QComboBox* m_cbCondition = nullptr;
    QComboBox* m_cbValue = nullptr;
    QLineEdit* m_edValue = nullptr;
    QLineEdit* m_edTime = nullptr;
    QPushButton* m_pbUnit = nullptr;
    QLabel* m_lbTime1 = nullptr;
    QLabel* m_lbTime2 = nullptr;
    QLineEdit* m_edTime2 = nullptr;
    QPushButton* m_pbUnit2 = nullptr;
    QLabel* m_preview = nullptr;
    QSpinBox* m_passCount = nullptr;
    QPushButton* m_bnOK = nullptr;
};
