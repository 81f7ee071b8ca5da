#pragma once
// Editor of a counter object: how many times its state must be passed.
#include "widgets/triggers/TrigObjEditorPane.h"

class QLabel;
class QSpinBox;

class cCnterObjDlg : public TrigObjEditorPane {
    Q_OBJECT
public:
    explicit cCnterObjDlg(cCounterObj* owner, QWidget* parent = nullptr);

    // loops := shown value - 1 into the owner (never below 0); owner set.
    void commitLoopCount();
    // Shows 1; the owner is not changed.
    void clearLoopCount();
    // Shows the owner's loop count + 1.
    void loadLoopCount();
    int loops() const { return m_iLoops; }

    // Only an edited count reaches the owner, so OK leaves a block from a
    // file as it came.
    void commitToOwner() override {
        if (m_fEdited)
            commitLoopCount();
    }
    void clearValue() override {
        clearLoopCount();
        m_fEdited = true;
    }
    void loadFromOwner() override { loadLoopCount(); }

    QLabel* label;
    QSpinBox* spinBox;
    QLabel* label_2;
    QLabel* label_3;
    QLabel* label_4;

private:
    cCounterObj* m_pOwner;
    qint32 m_iLoops = 0;
    bool m_fEdited = false;
};

// The counter and timer objects built from now on get their editors.
void installTrigObjEditors();
