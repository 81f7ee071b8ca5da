#pragma once
// The Advanced Setting panel of a state: which timer conditions are ANDed to
// the state's condition, and what the state does when its condition holds
// (reset the counters, start the timers from reset). It reads a state's
// control word from the state-machine area of a trigger block and reports
// each change; the dialog writes it back.
#include "widgets/foundation/FormControls.h"

#include <QWidget>

class ClauseAdvSetting : public QWidget {
    Q_OBJECT
public:
    // stateArea: byte 240 of a trigger block (not owned; read on load).
    ClauseAdvSetting(const quint8* stateArea, int state, qint64 sampleRate, QWidget* parent = nullptr);

    void loadState(const quint8* stateArea, int state);
    qint64 psPerTick() const { return m_iPsPerTick; }

    QGroupBox* gbTimerCondition;
    QCheckBox* ckTimer1;
    QComboBox* cbTimer1Cond;
    QLabel* lbTimer1Time;
    QCheckBox* ckTimer2;
    QComboBox* cbTimer2Cond;
    QLabel* lbTimer2Time;
    QGroupBox* gbConditionFit;
    QCheckBox* ckRstCnt1;
    QCheckBox* ckRstCnt2;
    QCheckBox* ckRstTimer1;
    QCheckBox* ckRstTimer2;

signals:
    void sigUpdateAdvSetting(int iTimer1Cond, int iTimer2Cond, int iResetCond);

public slots:
    void on_ckTimer1_clicked() { timerChanged(); }
    void on_ckTimer2_clicked() { timerChanged(); }
    void on_cbTimer1Cond_currentIndexChanged(int) { timerChanged(); }
    void on_cbTimer2Cond_currentIndexChanged(int) { timerChanged(); }
    void on_ckRstCnt1_clicked() { emitUpdate(); }
    void on_ckRstCnt2_clicked() { emitUpdate(); }
    void on_ckRstTimer1_clicked() { emitUpdate(); }
    void on_ckRstTimer2_clicked() { emitUpdate(); }

private:
    void emitUpdate();
    void timerChanged();
    void updateEnables();

    qint64 m_iPsPerTick = 0;
    bool m_fLoading = false;
};
