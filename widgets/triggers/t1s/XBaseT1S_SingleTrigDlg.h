#pragma once
// One 10BASE-T1S frame condition edited outside the state-machine trigger,
// for the protocol-analyzer 10BASE-T1S settings, which keep the 52-byte
// record and the block bytes that go with it: the record moves in and out
// through a scratch trigger block, so the condition reads and writes the
// same bytes as inside the clause trigger.
#include "widgets/triggers/SingleConditionDlg.h"

class XBaseT1S_TrigObj;

class XBaseT1S_SingleTrigDlg : public SingleConditionDlg {
    Q_OBJECT
public:
    static constexpr int kRecordSize = 52;
    static constexpr int kParamSize = 128; // block bytes 112..239
    // In the parameters (block +230): non-zero when the caller holds a
    // condition to show; zero opens a cleared editor.
    static constexpr int kShowFlagAt = 118;

    // Both inputs are copied; a null one counts as zeroed.
    XBaseT1S_SingleTrigDlg(const quint8* condition, const quint8* parameters, QWidget* parent = nullptr);

    // What the last OK gave; before one, the caller's record and
    // parameters.
    const quint8* resultCondition() const { return m_condition; }
    const quint8* resultParameters() const { return m_parameters; }
    XBaseT1S_TrigObj* condition() const { return m_pCondition; }

public slots:
    void on_bnOK_clicked();

private:
    void buildForm();

    XBaseT1S_TrigObj* m_pCondition = nullptr;
    quint8 m_condition[kRecordSize];
    quint8 m_parameters[kParamSize];
};
