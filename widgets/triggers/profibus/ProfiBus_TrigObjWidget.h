#pragma once
// The editor of one PROFIBUS telegram condition: the telegram kind by its
// start delimiter, then one edit per telegram byte in telegram order (the
// header fields and data units editable, the bytes the kind fixes shown
// disabled), and the data offset.
#include "widgets/triggers/TrigObjEditorWidget.h"

class ProfiBus_TrigObj;

class ProfiBus_TrigObjWidget : public TrigObjEditorOf<ProfiBus_TrigObj, ProfiBus_TrigObjWidget> {
    Q_OBJECT
public:
    static constexpr int kFields = 18;

    SXA_TRIG_EDITOR_OPERATIONS(ProfiBus_TrigObjWidget, ProfiBus_TrigObj);

    // Shows the fields of the chosen telegram kind; resetTexts puts "XXh"
    // into its editable fields. Nothing happens when that kind is shown.
    void applySdLayout(bool resetTexts);
    void updateFieldLabels();
    int appliedLayout() const { return m_iLayout; }

    QLabel* label_2;
    QComboBox* cbSDSel;
    QFrame* line;
    QCheckBox* ckAnyOfs;
    QSpinBox* spOffset;
    // ed_1 .. ed_18 and lb_1 .. lb_18: field n of a telegram is in edits[n - 1].
    QLineEdit* edits[kFields];
    QLabel* labels[kFields];

public slots:
    void on_cbSDSel_currentIndexChanged(int index);
    void on_ckAnyOfs_clicked();
    void on_spOffset_valueChanged(int arg1);

private:
    int layoutIndex() const;
    void applyLayout(int k, bool resetTexts);

    int m_iLayout = -1;
    int m_iHeaderFields = 0;
    bool m_fBusy = false;
};
