#pragma once
// The frame of a dialog that edits one trigger condition outside the
// state-machine trigger (for a protocol analyzer's settings): the condition
// decoded from a scratch block with its editor in a frame, OK held back
// while an entry is invalid, Default clearing the editor and Cancel keeping
// what the caller passed. The subclass builds the form and stores on OK.
#include "widgets/triggers/TriggerButtonRow.h"

#include <QDialog>
#include <QHash>
#include <QSize>

#include <memory>

class cTrigObj;
class QFrame;
struct TRIG;

class SingleConditionDlg : public QDialog, public TriggerButtons {
    Q_OBJECT
public:
    ~SingleConditionDlg() override;

    QFrame* frame = nullptr;

public slots:
    void on_bnDefault_clicked();
    void on_bnCancel_clicked() { reject(); }

protected:
    explicit SingleConditionDlg(QWidget* parent);

    // Takes ownership of condition (and with it its editor), decodes it from
    // block, shows its editor in the frame, fixed at frameSize, and sizes the
    // dialog; then the editor shows the condition (show) or its defaults.
    void adoptCondition(cTrigObj* condition, TRIG* block, QSize frameSize, bool show);
    // Whether OK may store: no entry is invalid.
    bool okAllowed() const;
    static std::unique_ptr<TRIG> zeroedBlock();

private:
    void onEditValueErr(QObject* edit, bool error);

    cTrigObj* m_pCondition = nullptr;
    QHash<QObject*, bool> m_editErrors;
};
