#pragma once
// One I3C trigger condition edited outside the state-machine trigger: the
// 18-byte device record and the per-condition bytes that go with it, for
// the protocol-analyzer I3C and MCTP settings, which keep both and send the
// record to the instrument.
#include "widgets/triggers/SingleConditionDlg.h"

class I3C_TrigObj;

class I3C_SingleTrigDlg : public SingleConditionDlg {
    Q_OBJECT
public:
    static constexpr int kRecordSize = 18;
    static constexpr int kExtrasSize = 128;

    // record: the condition as the caller holds it; extras: trigger block
    // bytes 112..239 of condition 0 as the last OK gave them (null: none).
    I3C_SingleTrigDlg(const quint8* record, const quint8* extras, QWidget* parent = nullptr);

    // What the last OK gave; before one, what the caller passed.
    const quint8* record() const { return m_record; }
    const quint8* extras() const { return m_extras; }
    I3C_TrigObj* condition() const { return m_condition; }

public slots:
    void on_bnOK_clicked();

private:
    void buildForm();

    I3C_TrigObj* m_condition = nullptr;
    quint8 m_record[kRecordSize];
    quint8 m_extras[kExtrasSize];
};
