#pragma once
// Logic threshold of the instrument's inputs: −6 V..+6 V in 100 mV steps,
// set by slider or by a supply-voltage preset.
#include "widgets/foundation/FormControls.h"

#include <QWidget>

class QProgressBar;

class cThresWidget : public QWidget {
    Q_OBJECT
public:
    explicit cThresWidget(QWidget* parent = nullptr);

    int threshold() const;
    void setThreshold(short mV);
    void setThresholdEnabled(bool on);

    // "1.60V" style text of a threshold in millivolts.
    static QString thresholdText(int mV);

    QGroupBox* m_GPThres;
    QSlider* m_ThresSlider;
    QProgressBar* m_ThresProgress;
    QComboBox* m_CBSelectThres;
    QToolButton* m_bnSchmitt;
    QCheckBox* m_ckSchmitt;

signals:
    void sig_m_ThresSlider_valueChanged();

public slots:
    void on_m_ThresSlider_valueChanged(int value);
    void on_m_CBSelectThres_currentIndexChanged(int index);
    void on_m_CBSelectThres_activated(int index);
    void on_m_bnSchmitt_clicked();
    void on_m_ckSchmitt_clicked(bool checked);

protected:
    void changeEvent(QEvent* e) override;

private:
    void retranslate();
    void updateText();
    void applyPreset(int index);
};
