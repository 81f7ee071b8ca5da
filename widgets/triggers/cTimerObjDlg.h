#pragma once
// Editor of a timer object: a delay time with a unit that a button cycles
// through ns, us, ms and S. The time is kept in whole nanoseconds and
// converted with exact decimal arithmetic, so showing it in another unit and
// reading it back never changes it.
#include "widgets/triggers/TrigObjEditorPane.h"

class QLabel;
class QLineEdit;
class QPushButton;

class cTimerObjDlg : public TrigObjEditorPane {
    Q_OBJECT
public:
    explicit cTimerObjDlg(cTimerObj* owner, QWidget* parent = nullptr);

    // Writes the time into edTime in the current unit, the unit into pbTimeUnit.
    void showTime();
    // edTime in the current unit, in nanoseconds; 0 for a text that is not a
    // non-negative number (ns takes whole numbers only).
    quint64 parseTime() const;
    // Shows 5 ns; the owner is not changed.
    void clearTime();
    // Time and step from the owner, the unit that shows it best.
    void loadTime();

    int unit() const { return m_iUnit; }
    quint64 time() const { return m_ui64Time; }
    double step() const { return m_dStep; }

    // Only an edited time reaches the owner, so OK leaves a block from a
    // file as it came; but a timer a state uses sends the time shown, which
    // for a timer not set is the 5 ns default.
    void commitToOwner() override {
        if (m_fEdited || (m_pOwner && m_pOwner->inUse() && !m_pOwner->isSet()))
            on_edTime_editingFinished();
    }
    void clearValue() override {
        clearTime();
        m_fEdited = true;
    }
    void loadFromOwner() override { loadTime(); }

    // The largest unit that divides the time exactly; 0 for a time of 0.
    static int unitOfTime(quint64 ns);
    static QString timeText(quint64 ns, int unit);
    // The exact value of text in unit, in nanoseconds; false when it is no
    // number. A value beyond 64 bits gives the largest time.
    static bool parseTimeText(const QString& text, int unit, quint64* ns);

    QLabel* label;
    QLineEdit* edTime;
    QPushButton* pbTimeUnit;
    QLabel* lbMin;
    QLabel* lbMax;
    QLabel* lbStep;

public slots:
    void OnBnClickedOk();
    void onTimeUnitClicked();
    void on_edTime_editingFinished();

private:
    cTimerObj* m_pOwner;
    qint32 m_iUnit = 0;
    quint64 m_ui64Time = 0;
    double m_dStep = 5.0;
    bool m_fEdited = false;
    bool m_fShowing = false;
};
