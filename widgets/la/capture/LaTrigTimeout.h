#pragma once
// The timeout trigger dialog: fires when the channels of one label hold a
// value for longer than a time. Its controls live on in LA_TIMEOUT_STATE.
#include "widgets/la/capture/VirtualMultiTrig_UI.h"

#include <QVector>

struct LaLabelRow;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class LaTrigTimeout : public VirtualMultiTrig_UI {
    Q_OBJECT
public:
    static constexpr quint64 kMaxTimeNs = 10000000000ull;

    LaTrigTimeout(TRIG* block, QWidget* parent);
    ~LaTrigTimeout() override;

    void setTriggerSetting(const LA_TRIG_SETTING* setting) override;
    LA_TRIG_SETTING* triggerSetting(LA_TRIG_SETTING* out) override;
    void setWaveformArea(WaveformArea* view) override;
    void setDialogState(quint8* area) override;

    // Registers the dialog as the editor of the timeout trigger type.
    static void install();

    QString labelName() const { return m_labelName; }
    qint64 value() const { return m_value; }
    quint64 timeNs() const { return m_timeNs; }
    int timeUnit() const { return m_unit; }
    int labelWidth() const { return m_labelWidth; }
    bool matchOff() const { return m_matchOff; }

public slots:
    void on_bnOK_clicked();
    void on_cbChLabelSel_currentIndexChanged(int index);
    void on_cbChValue_currentIndexChanged(int index);
    void on_edChValue_textChanged(const QString& arg1);
    void on_edTimeValue_textChanged(const QString& arg1);
    void on_pbTimeUnit_clicked();
    void on_bnCancel_clicked();
    void on_bnDefault_clicked();
    void on_ckMatch_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void resetState();
    void refreshControls();
    void collectControls();
    void updateUnitText();
    void updatePreview();
    void lookUpWidth();

    QVector<LaLabelRow>* m_rows;
    QString m_labelName;
    qint64 m_value = 0;
    quint64 m_timeNs = 10000;
    int m_unit = 2;
    int m_labelWidth = 1;
    bool m_matchOff = false;
    bool m_restoring = false;

    QComboBox* m_cbLabel = nullptr;
    QCheckBox* m_ckMatch = nullptr;
    QComboBox* m_cbValue = nullptr;
    QLineEdit* m_edValue = nullptr;
    QLineEdit* m_edTime = nullptr;
    QPushButton* m_pbUnit = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_range = nullptr;
    QSpinBox* m_passCount = nullptr;
    QPushButton* m_bnOK = nullptr;
};
